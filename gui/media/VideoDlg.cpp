/*
 * Runs the video dialog: a black picture panel above a bar with Zurück, Stop, Pause/Weiter,
 * Nochmal zeigen and a progress bar. A new engine is made for each play and is released on
 * failure, on close and before the next play, so at most one player exists and its picture lives
 * in PanelAVI. Showing the dialog queues FormActivate, which plays the film chosen by SetFilm.
 * While a player is running, a 100 ms timer moves the progress bar. Faults found later come
 * through the engine's failure callback and are handled in a queued call that is checked against a
 * generation counter.
 */
#include "media/VideoDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "controls/Messages.h"
#include "media/EngineModule.h"
#include "media/MaterialFiles.h"
#include "media/MediaEngines.h"
#include "media/Placement.h"

namespace {

const QString kPause = QStringLiteral("Pause");
const QString kResume = QStringLiteral("Weiter");

QPushButton* NewButton(const QString& caption, const char* name, const QString& accessibleName, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAccessibleName(accessibleName);
  b->setAutoDefault(false);
  b->setMinimumWidth(96);
  return b;
}

}  // namespace

void media::SelectVideoBackend() {
  // Sets the FFmpeg backend only when no backend has been chosen in the environment; this has to
  // happen before Qt Multimedia picks its backend.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

// A parentless tool window, so its control names stay apart from the main window's; placement and
// the return of the keyboard go through fMainWindow instead of a parent.
TFormVideo::TFormVideo(TMessages& messages, QWidget* mainWindow)
    : QDialog(nullptr, Qt::Tool), fMessages(messages), fMainWindow(mainWindow) {
  setObjectName(QStringLiteral("FormVideo"));
  setWindowTitle(QStringLiteral("Informationsfilme"));
  setSizeGripEnabled(true);
  if (mainWindow) setFont(mainWindow->font());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The area above the bar; PanelAVI fills it while a video plays.
  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("AreaAVI"));
  auto* areaLayout = new QVBoxLayout(area);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  fPanelAVI = new QWidget(area);
  fPanelAVI->setObjectName(QStringLiteral("PanelAVI"));
  fPanelAVI->setAccessibleName(QStringLiteral("Videoanzeige"));
  fPanelAVI->setAttribute(Qt::WA_StyledBackground);
  fPanelAVI->setStyleSheet(QStringLiteral("QWidget#PanelAVI { background: #000000; }"));
  auto* panelLayout = new QVBoxLayout(fPanelAVI);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  fPanelCaption = new QLabel(QStringLiteral("Videoanzeige"), fPanelAVI);
  fPanelCaption->setAlignment(Qt::AlignCenter);
  fPanelCaption->setStyleSheet(QStringLiteral("color: #ffffff;"));
  panelLayout->addWidget(fPanelCaption);
  // Hidden until a player opens a file; ReleasePlayer hides it again and shows the caption.
  fPanelAVI->hide();
  areaLayout->addWidget(fPanelAVI);
  layout->addWidget(area, 1);

  auto* panel2 = new QWidget(this);
  panel2->setObjectName(QStringLiteral("Panel2"));
  panel2->setFixedHeight(44);
  auto* bar = new QHBoxLayout(panel2);
  bar->setContentsMargins(8, 6, 8, 6);
  bar->setSpacing(8);
  fSpeedBtnBack = NewButton(QStringLiteral("Zurück"), "SpeedBtnBack", QStringLiteral("Zurück zum Hauptfenster"), panel2);
  fBtnStop = NewButton(QStringLiteral("Stop"), "BtnStop", QStringLiteral("Wiedergabe stoppen"), panel2);
  fBtnPause = NewButton(kPause, "BtnPause", QString(), panel2);
  fSpeedButton1 = NewButton(QStringLiteral("Nochmal zeigen"), "SpeedButton1",
                            QStringLiteral("Video von Anfang an abspielen"), panel2);
  // Gives the Pause button its spoken name, which NewButton left empty.
  SetPauseCaption(false);
  for (QPushButton* b : {fSpeedBtnBack, fBtnStop, fBtnPause, fSpeedButton1}) bar->addWidget(b);
  fProgressBar1 = new QProgressBar(panel2);
  fProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  fProgressBar1->setAccessibleName(QStringLiteral("Abspielposition"));
  fProgressBar1->setTextVisible(false);
  fProgressBar1->setFixedHeight(8);
  // The range is 1 to 100 until TimerTimer learns the video's length; reset shows no progress.
  fProgressBar1->setRange(1, 100);
  fProgressBar1->reset();
  bar->addWidget(fProgressBar1, 1, Qt::AlignVCenter);
  layout->addWidget(panel2);

  fTimer = new QTimer(this);
  fTimer->setObjectName(QStringLiteral("Timer"));
  // 100 ms gives ten updates of the progress bar each second while the timer runs.
  fTimer->setInterval(100);

  connect(fSpeedBtnBack, &QPushButton::clicked, this, &TFormVideo::SpeedBtnBackClick);
  connect(fBtnStop, &QPushButton::clicked, this, &TFormVideo::BtnStopClick);
  connect(fBtnPause, &QPushButton::clicked, this, &TFormVideo::BtnPauseClick);
  connect(fSpeedButton1, &QPushButton::clicked, this, &TFormVideo::BtnPlayClick);
  connect(fTimer, &QTimer::timeout, this, &TFormVideo::TimerTimer);

  resize(839, 677);
}

TFormVideo::~TFormVideo() {
  // Before the panel that holds its picture goes.
  fMediaPlayer.reset();
}

QString TFormVideo::NoDeviceMessage() { return QStringLiteral("Kein MCI-Gerät geöffnet"); }

void TFormVideo::SetFilm(const QString& value) {
  // A name found in the material folders becomes that file's full path. A name not found is kept
  // relative to the current directory, so the error in BtnPlayClick can still name the file. An
  // empty name clears the film.
  const QString found = media::FindMaterial(value);
  if (!found.isEmpty())
    fFilm = found;
  else
    fFilm = value.isEmpty() ? QString() : QDir::current().filePath(value);
}

int TFormVideo::ShowModal() { return media::ShowModalOver(*this, fMainWindow); }

void TFormVideo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // back from minimized: the video goes on as it was
  media::PlaceOver(*this, fMainWindow);
  // The video starts once the dialog is on screen, not inside the show.
  fActivatePending = true;
  // FormClose clears the flag, so a start still queued when the dialog closes does nothing; the
  // isVisible check covers a dialog hidden before the call runs.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!fActivatePending || !isVisible()) return;
        fActivatePending = false;
        FormActivate();
      },
      Qt::QueuedConnection);
}

// Zurück's close(), Escape and the close box all reach done through reject, so the player is
// released here.
void TFormVideo::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TFormVideo::FormActivate() {
  // Without a file, opening the dialog starts nothing and shows no error; only Nochmal zeigen
  // reports a missing film.
  if (!QFileInfo(fFilm).isFile()) return;
  BtnPlayClick();
  SetPauseCaption(false);
  // The bar stays empty until the first timer tick sets its range from the video's length.
  fProgressBar1->reset();
}

void TFormVideo::BtnPlayClick() {
  if (!QFileInfo(fFilm).isFile()) {
    // Releases any player still running on an earlier film before the error is shown.
    ReleasePlayer();
    fMessages.Error(QStringLiteral("Die Videodatei „%1“ wurde nicht gefunden.").arg(QFileInfo(fFilm).fileName()));
    return;
  }
  // OpenPlayer reports its own errors.
  if (!OpenPlayer()) return;
  fMediaPlayer->Play();
  fTimer->start();
  fPanelAVI->show();
  // The video runs from its start, whatever the button said before.
  SetPauseCaption(false);
}

void TFormVideo::BtnPauseClick() {
  if (!fMediaPlayer) {
    fMessages.Error(NoDeviceMessage());
    return;
  }
  // Pauses a playing video, resumes a paused one, leaves a stopped one alone.
  switch (fMediaPlayer->State()) {
    case TVideoEngine::TState::Playing:
      fMediaPlayer->Pause();
      break;
    case TVideoEngine::TState::Paused:
      fMediaPlayer->Play();
      break;
    case TVideoEngine::TState::Stopped:
      break;
  }
  // The caption follows the button's own text: Pause turns to Weiter, and Weiter turns back to
  // Pause.
  SetPauseCaption(fBtnPause->text() == kPause);
}

void TFormVideo::BtnStopClick() {
  if (!fMediaPlayer) {
    fMessages.Error(NoDeviceMessage());
    return;
  }
  // Stop goes back to the start, but the player and the timer stay; Nochmal zeigen plays the video
  // again.
  fMediaPlayer->Stop();
}

void TFormVideo::SpeedBtnBackClick() { close(); }

void TFormVideo::TimerTimer() {
  if (!fMediaPlayer) return;
  const qint64 length = fMediaPlayer->Length();
  if (length <= 0) return;  // not known yet
  // Capped to int because the bar takes int values. Example: a 90 s video has length 90000, giving
  // a range of 1 to 90000, and position 45000 puts the bar at half. Position 0 is raised to 1, the
  // bar's minimum.
  const int maximum = static_cast<int>(std::min<qint64>(length, std::numeric_limits<int>::max()));
  fProgressBar1->setRange(1, std::max(maximum, 1));
  fProgressBar1->setValue(static_cast<int>(std::clamp<qint64>(fMediaPlayer->Position(), 1, fProgressBar1->maximum())));
}

void TFormVideo::FormClose() {
  fActivatePending = false;
  // Also cancels a start that showEvent queued and that has not run yet.
  ReleasePlayer();
}

bool TFormVideo::OpenPlayer() {
  // The previous player goes first, so a replay builds a fresh engine on the same film.
  ReleasePlayer();
  QString error;
  // The module is loaded on the first call; when it cannot be loaded, error holds the German text
  // for the user.
  fMediaPlayer = media::NewVideoEngine(fPanelAVI, error);
  if (!fMediaPlayer) {
    fMessages.Error(error);
    return false;
  }
  // Checked before the picture joins the panel, so a player without WMV decoding leaves the
  // caption showing.
  if (!fMediaPlayer->Available()) {
    ReleasePlayer();
    fMessages.Error(QStringLiteral("Videos können auf diesem Computer nicht abgespielt werden: Es fehlt die "
                                   "Wiedergabe von Windows-Media-Videos (Qt Multimedia mit FFmpeg)."));
    return false;
  }
  // The picture joins the panel before Open, so a file that fails is released together with it and
  // the caption comes back.
  fPanelAVI->layout()->addWidget(fMediaPlayer->Picture());
  fPanelCaption->hide();
  if (!fMediaPlayer->Open(fFilm)) {
    ReleasePlayer();
    ShowCannotPlay();
    return false;
  }
  // A fault found while the video plays: the player goes, the dialog stays. The player
  // is released after its own call has returned, and only if it is still this one.
  const quint64 generation = ++fGeneration;
  // Each opened player gets a new generation, and a queued failure from a released or replaced
  // player finds a different number and does nothing. Example: player 3 fails, then Nochmal zeigen
  // opens player 4 before the call runs; 3 is not 4, so player 4 stays.
  fMediaPlayer->SetOnFailure([this, generation] {
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
          if (generation != fGeneration || !fMediaPlayer) return;
          ReleasePlayer();
          ShowCannotPlay();
        },
        Qt::QueuedConnection);
  });
  return true;
}

void TFormVideo::ShowCannotPlay() {
  fMessages.Error(QStringLiteral("Das Video „%1“ kann nicht abgespielt werden: Die Datei ist beschädigt, "
                                 "unvollständig oder in einem nicht unterstützten Format gespeichert.")
                      .arg(QFileInfo(fFilm).fileName()));
}

void TFormVideo::ReleasePlayer() {
  fTimer->stop();
  if (fMediaPlayer) {
    fMediaPlayer->Stop();
    fMediaPlayer.reset();  // with its picture
  }
  // Back to the caption and an empty bar, as before the first play.
  fPanelCaption->show();
  fPanelAVI->hide();
  fProgressBar1->reset();
}

void TFormVideo::SetPauseCaption(bool paused) {
  // Weiter while paused and Pause otherwise; the spoken name says what pressing the button does.
  fBtnPause->setText(paused ? kResume : kPause);
  fBtnPause->setAccessibleName(paused ? QStringLiteral("Wiedergabe fortsetzen")
                                      : QStringLiteral("Wiedergabe unterbrechen"));
}
