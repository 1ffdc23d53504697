// The video dialog: its controls, the film it opens, playback with pause, resume, stop,
// "Nochmal zeigen" and the progress bar, closing, and files it cannot play.
//
// Playback is real: the committed one-second video plays through the program's media
// backend on the offscreen platform without sound output. Tests that need the backend
// skip only when it cannot decode Windows Media video at all.
#include "media/VideoDlg.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ScriptedMessages.h"
#include "gui/media/MediaFixtures.h"
#include "media/MediaEngines.h"

namespace {

using mediatest::InWorkingDir;

const QString kNoDevice = QStringLiteral("Kein MCI-Gerät geöffnet");

class VideoDlgTest : public InWorkingDir {
 protected:
  void SetUp() override {
    InWorkingDir::SetUp();
    dlg = std::make_unique<TFormVideo>(messages);
  }
  void TearDown() override {
    dlg.reset();
    InWorkingDir::TearDown();
  }

  template <typename T = QWidget>
  T* Control(const char* name) const {
    T* w = dlg->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
  }
  QString PauseCaption() const { return Control<QPushButton>("BtnPause")->text(); }
  QProgressBar* Progress() const { return Control<QProgressBar>("ProgressBar1"); }
  bool PanelShown() const { return !Control("PanelAVI")->isHidden(); }
  QTimer* Timer() const { return Control<QTimer>("Timer"); }
  using TState = TVideoEngine::TState;
  TState State() const { return dlg->MediaPlayer() ? dlg->MediaPlayer()->State() : TState::Stopped; }
  // The Qt player object inside the engine, found by its name.
  QObject* QtPlayer() const { return dlg->findChild<QObject*>(QStringLiteral("MediaPlayer1")); }

  // Copies the committed video into the working directory under `name` and sets it.
  void SetCopiedFilm(const QString& name, const QByteArray& content = mediatest::ReadAll(mediatest::OneSecondVideo())) {
    mediatest::WriteBytes(Path(name), content);
    dlg->SetFilm(name);
  }
  // Waits until the playing video has moved on from its start.
  bool WaitForProgress() {
    return QTest::qWaitFor([&] { return dlg->MediaPlayer() && dlg->MediaPlayer()->Position() > 0; }, 5000);
  }

  ScriptedMessages messages;
  std::unique_ptr<TFormVideo> dlg;
};

#define REQUIRE_BACKEND()                                                              \
  if (!mediatest::CanPlayWindowsMedia()) GTEST_SKIP() << "the media backend cannot decode Windows Media video"

TEST_F(VideoDlgTest, ControlsAtStartAndNoPlayerBeforeTheFirstVideo) {
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Informationsfilme"));
  EXPECT_EQ(dlg->size(), QSize(839, 677));
  const struct {
    const char* name;
    const char* caption;
  } buttons[] = {{"SpeedBtnBack", "Zurück"}, {"BtnStop", "Stop"}, {"BtnPause", "Pause"}, {"SpeedButton1", "Nochmal zeigen"}};
  for (const auto& b : buttons) {
    auto* button = Control<QPushButton>(b.name);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
    EXPECT_FALSE(button->accessibleName().isEmpty()) << b.name;
    EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0) << b.name;
  }
  EXPECT_EQ(Control("Panel2")->height(), 44);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(Progress()->isTextVisible());
  EXPECT_EQ(Timer()->interval(), 100);
  EXPECT_FALSE(Timer()->isActive());
  // The player and its picture are made for the first video only.
  EXPECT_EQ(dlg->MediaPlayer(), nullptr);
  EXPECT_EQ(QtPlayer(), nullptr);
}

TEST_F(VideoDlgTest, StopAndPauseWithoutAVideoReportTheMissingDevice) {
  dlg->BtnStopClick();
  dlg->BtnPauseClick();
  EXPECT_EQ(messages.Texts(ScriptedMessages::Kind::Error), (std::vector<QString>{kNoDevice, kNoDevice}));
  EXPECT_EQ(PauseCaption(), QStringLiteral("Pause"));
}

TEST_F(VideoDlgTest, AMissingFilmOpensNothingAndNochmalZeigenSaysSo) {
  dlg->SetFilm(QStringLiteral("QUON_Geometrie.wmv"));
  EXPECT_EQ(dlg->Film(), Path(QStringLiteral("QUON_Geometrie.wmv")));
  dlg->FormActivate();
  EXPECT_EQ(dlg->MediaPlayer(), nullptr);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(messages.log.empty());

  dlg->BtnPlayClick();
  EXPECT_EQ(dlg->MediaPlayer(), nullptr);
  EXPECT_EQ(messages.Texts(ScriptedMessages::Kind::Error),
            (std::vector<QString>{QStringLiteral("Die Videodatei „QUON_Geometrie.wmv“ wurde nicht gefunden.")}));
}

TEST_F(VideoDlgTest, PauseAndWeiterAlternateAndFollowThePlayer) {
  REQUIRE_BACKEND();
  SetCopiedFilm(QStringLiteral("QUON_Geometrie.wmv"));
  dlg->FormActivate();
  ASSERT_NE(dlg->MediaPlayer(), nullptr);
  EXPECT_NE(QtPlayer(), nullptr);
  EXPECT_EQ(State(), TState::Playing);
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(Timer()->isActive());
  EXPECT_EQ(PauseCaption(), QStringLiteral("Pause"));

  QTest::mouseClick(Control("BtnPause"), Qt::LeftButton);
  EXPECT_EQ(State(), TState::Paused);
  EXPECT_EQ(PauseCaption(), QStringLiteral("Weiter"));
  EXPECT_EQ(Control("BtnPause")->accessibleName(), QStringLiteral("Wiedergabe fortsetzen"));
  const qint64 pausedAt = dlg->MediaPlayer()->Position();
  QTest::qWait(300);
  EXPECT_EQ(dlg->MediaPlayer()->Position(), pausedAt);

  QTest::mouseClick(Control("BtnPause"), Qt::LeftButton);
  EXPECT_EQ(State(), TState::Playing);
  EXPECT_EQ(PauseCaption(), QStringLiteral("Pause"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->MediaPlayer()->Position() > pausedAt; }, 5000));

  // "Stop" halts; "Pause" then changes only its caption.
  QTest::mouseClick(Control("BtnStop"), Qt::LeftButton);
  EXPECT_EQ(State(), TState::Stopped);
  QTest::mouseClick(Control("BtnPause"), Qt::LeftButton);
  EXPECT_EQ(State(), TState::Stopped);
  EXPECT_EQ(PauseCaption(), QStringLiteral("Weiter"));

  // "Nochmal zeigen" plays from the start, and the button says "Pause" again.
  QTest::mouseClick(Control("SpeedButton1"), Qt::LeftButton);
  EXPECT_EQ(State(), TState::Playing);
  EXPECT_LT(dlg->MediaPlayer()->Position(), 200);
  EXPECT_EQ(PauseCaption(), QStringLiteral("Pause"));
  EXPECT_TRUE(messages.log.empty());
}

TEST_F(VideoDlgTest, TheProgressBarFollowsThePosition) {
  REQUIRE_BACKEND();
  SetCopiedFilm(QStringLiteral("QUON_Razerid.wmv"));
  dlg->FormActivate();
  ASSERT_NE(dlg->MediaPlayer(), nullptr);
  // Empty before playback catches up.
  EXPECT_LT(Progress()->value(), Progress()->minimum());

  // The timer moves the bar while the video plays.
  ASSERT_TRUE(WaitForProgress());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Progress()->value() > 1; }, 5000));
  EXPECT_EQ(Progress()->minimum(), 1);
  EXPECT_EQ(Progress()->maximum(), dlg->MediaPlayer()->Length());
  EXPECT_NEAR(dlg->MediaPlayer()->Length(), 1000, 150);

  // At a position of the paused video the bar shows exactly it.
  dlg->BtnPauseClick();
  dlg->MediaPlayer()->SetPosition(500);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->MediaPlayer()->Position() == 500; }, 5000));
  dlg->TimerTimer();
  EXPECT_EQ(Progress()->value(), 500);
}

TEST_F(VideoDlgTest, AVideoPlaysToItsEndAndCanBeShownAgain) {
  REQUIRE_BACKEND();
  SetCopiedFilm(QStringLiteral("QUON_Razerid.wmv"));
  dlg->FormActivate();
  ASSERT_NE(dlg->MediaPlayer(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return dlg->MediaPlayer()->AtEnd(); }, 8000));
  EXPECT_EQ(State(), TState::Stopped);
  // The device stays open: "Stop" and "Pause" raise no error.
  dlg->BtnStopClick();
  dlg->BtnPauseClick();
  EXPECT_TRUE(messages.log.empty());
  dlg->BtnPlayClick();
  EXPECT_EQ(State(), TState::Playing);
}

TEST_F(VideoDlgTest, ZurueckDuringPlaybackReleasesThePlayerAndReopeningStartsAfresh) {
  REQUIRE_BACKEND();
  SetCopiedFilm(QStringLiteral("QUON_Geometrie.wmv"));
  // Opened modally: the video starts once the dialog is on screen.
  QPointer<QObject> played;
  bool wasPlaying = false;
  bool hadPlayer = false;
  QTimer::singleShot(0, dlg.get(), [&] {
    wasPlaying = WaitForProgress();
    played = QtPlayer();
    hadPlayer = !played.isNull();
    dlg->BtnPauseClick();  // leaves "Weiter" on the button
    QTest::mouseClick(Control("SpeedBtnBack"), Qt::LeftButton);
  });
  dlg->ShowModal();
  EXPECT_TRUE(wasPlaying);
  EXPECT_TRUE(hadPlayer);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(played.isNull());  // deleted, with its decoder and picture
  EXPECT_EQ(dlg->MediaPlayer(), nullptr);
  EXPECT_FALSE(Timer()->isActive());
  EXPECT_FALSE(PanelShown());

  // Reopened: "Pause" and an empty bar, and the video runs from its start.
  QString caption;
  int value = 0;
  qint64 position = -1;
  QTimer::singleShot(0, dlg.get(), [&] {
    (void)QTest::qWaitFor([&] { return dlg->MediaPlayer() != nullptr; }, 5000);
    caption = PauseCaption();
    value = Progress()->value();
    position = dlg->MediaPlayer() ? dlg->MediaPlayer()->Position() : -1;
    dlg->close();  // the frame's close box
  });
  dlg->ShowModal();
  EXPECT_EQ(caption, QStringLiteral("Pause"));
  EXPECT_LT(value, Progress()->minimum());
  EXPECT_GE(position, 0);
  EXPECT_LT(position, 300);
  EXPECT_EQ(dlg->MediaPlayer(), nullptr);

  // With no video open, "Stop" reports the missing device again.
  dlg->BtnStopClick();
  EXPECT_EQ(messages.Texts(ScriptedMessages::Kind::Error), (std::vector<QString>{kNoDevice}));
}

// Files the player cannot play: a clear message, no player left behind, and the dialog
// still plays a good video afterwards.
TEST_F(VideoDlgTest, AnUnplayableVideoIsReportedAndTheDialogStaysUsable) {
  REQUIRE_BACKEND();
  const QByteArray good = mediatest::ReadAll(mediatest::OneSecondVideo());
  const struct {
    const char* what;
    QByteArray content;
  } cases[] = {
      {"not a video", QByteArray("Dies ist kein Video.\n")},
      {"empty file", QByteArray()},
      {"cut within the header", good.left(400)},
      // Header complete, frame rate unknown: Qt 6.4's FFmpeg player would crash on it.
      {"cut after a few frames", good.left(4000)},
  };
  const QString expected = QStringLiteral(
      "Das Video „QUON_Geometrie.wmv“ kann nicht abgespielt werden: Die Datei ist beschädigt, unvollständig "
      "oder in einem nicht unterstützten Format gespeichert.");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    messages.Clear();
    SetCopiedFilm(QStringLiteral("QUON_Geometrie.wmv"), row.content);
    dlg->FormActivate();
    QTest::qWait(200);  // late reports of the player arrive through the event loop
    EXPECT_EQ(messages.Texts(ScriptedMessages::Kind::Error), (std::vector<QString>{expected}));
    EXPECT_EQ(dlg->MediaPlayer(), nullptr);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Timer()->isActive());

    SetCopiedFilm(QStringLiteral("QUON_Razerid.wmv"));
    dlg->BtnPlayClick();
    EXPECT_EQ(State(), TState::Playing);
    dlg->FormClose();
  }
}

// Qt 6.4's FFmpeg player divides by the frame rate in its picture thread; a thread
// started for a file without one ends the program when it draws, depending on timing.
// Its own log says when that thread starts.
TEST_F(VideoDlgTest, AVideoWithoutAFrameRateNeverStartsAPictureThread) {
  REQUIRE_BACKEND();
  static QStringList started;
  started.clear();
  QLoggingCategory::setFilterRules(QStringLiteral("qt.multimedia.ffmpeg.videoRenderer.debug=true"));
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (context.category && qstrcmp(context.category, "qt.multimedia.ffmpeg.videoRenderer") == 0 &&
        text.contains(QLatin1String("starting video renderer")))
      started << text;
  });
  const QByteArray good = mediatest::ReadAll(mediatest::OneSecondVideo());

  SetCopiedFilm(QStringLiteral("QUON_Geometrie.wmv"), good.left(4000));
  dlg->FormActivate();
  QTest::qWait(200);
  const qsizetype afterBrokenFile = started.size();
  dlg->FormClose();

  SetCopiedFilm(QStringLiteral("QUON_Razerid.wmv"));
  dlg->FormActivate();
  QTest::qWait(200);
  const qsizetype afterGoodFile = started.size();
  dlg->FormClose();

  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules(QString());
  if (afterGoodFile == 0) GTEST_SKIP() << "the media backend is not Qt's FFmpeg player";
  EXPECT_EQ(afterBrokenFile, 0);
  EXPECT_EQ(afterGoodFile, 1);
}

TEST_F(VideoDlgTest, AVideoCutShortNearItsEndPlaysWhatIsThere) {
  REQUIRE_BACKEND();
  const QByteArray good = mediatest::ReadAll(mediatest::OneSecondVideo());
  SetCopiedFilm(QStringLiteral("QUON_Geometrie.wmv"), good.left(16000));
  dlg->FormActivate();
  ASSERT_NE(dlg->MediaPlayer(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return !dlg->MediaPlayer() || dlg->MediaPlayer()->AtEnd(); }, 8000));
  EXPECT_TRUE(messages.log.empty());
}

}  // namespace
