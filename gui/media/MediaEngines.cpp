// The module quon_media_engines: the video player on Qt Multimedia and the PDF viewer on
// Qt Pdf, behind the interfaces of MediaEngines.h.
#include "media/MediaEngines.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>
#include <QVideoWidget>

namespace {

// Whether the player, right after opening a file, can play it. The FFmpeg player of Qt
// 6.4 opens a local file at once and reports a file it cannot read as an error; its
// picture thread divides by the video's frame rate, so a video whose frame rate could not
// be read (a file cut short) must never reach a picture: it would end the program.
bool Playable(const QMediaPlayer& player) {
  if (player.error() != QMediaPlayer::NoError || player.mediaStatus() == QMediaPlayer::InvalidMedia) return false;
  if (player.hasVideo() && !(player.metaData().value(QMediaMetaData::VideoFrameRate).toReal() > 0)) return false;
  return true;
}

class TQtVideoEngine final : public TVideoEngine {
 public:
  explicit TQtVideoEngine(QWidget* parent)
      : fPicture(new QVideoWidget(parent)), fPlayer(new QMediaPlayer(fPicture)) {
    fPicture->setObjectName(QStringLiteral("VideoAVI"));
    fPicture->setAspectRatioMode(Qt::KeepAspectRatio);
    fPlayer->setObjectName(QStringLiteral("MediaPlayer1"));
    // The FFmpeg player of Qt 6.4 crashes when given a sound output without a device
    // (no sound server): sound only where there is a device to play it.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!device.isNull()) fPlayer->setAudioOutput(new QAudioOutput(device, fPlayer));
    // Faults reported while the video plays arrive through the event loop, never inside
    // a call into the player; they end with the player.
    const auto failed = [this] {
      if (fOpen && (fPlayer->error() != QMediaPlayer::NoError ||
                    fPlayer->mediaStatus() == QMediaPlayer::InvalidMedia)) {
        fOpen = false;
        if (fOnFailure) fOnFailure();
      }
    };
    QObject::connect(fPlayer, &QMediaPlayer::errorOccurred, fPlayer, failed, Qt::QueuedConnection);
    QObject::connect(fPlayer, &QMediaPlayer::mediaStatusChanged, fPlayer, failed, Qt::QueuedConnection);
  }
  ~TQtVideoEngine() override {
    if (fPlayer) fPlayer->stop();
    delete fPicture.data();  // and the player with it
  }

  bool Available() const override {
    return fPlayer->isAvailable() &&
           QMediaFormat().supportedFileFormats(QMediaFormat::Decode).contains(QMediaFormat::WMV);
  }
  QWidget* Picture() const override { return fPicture; }
  bool Open(const QString& file) override {
    // The file is opened without a picture, so no picture thread starts before the check;
    // the picture joins only a file that passed it.
    fPlayer->setVideoOutput(nullptr);
    fPlayer->setSource(QUrl::fromLocalFile(file));
    fOpen = Playable(*fPlayer);
    if (fOpen) {
      fPlayer->setVideoOutput(fPicture.data());
    } else {
      fPlayer->setSource(QUrl());
    }
    return fOpen;
  }
  void Play() override { fPlayer->play(); }
  void Pause() override { fPlayer->pause(); }
  void Stop() override { fPlayer->stop(); }
  TState State() const override {
    switch (fPlayer->playbackState()) {
      case QMediaPlayer::PlayingState:
        return TState::Playing;
      case QMediaPlayer::PausedState:
        return TState::Paused;
      case QMediaPlayer::StoppedState:
        break;
    }
    return TState::Stopped;
  }
  qint64 Position() const override { return fPlayer->position(); }
  qint64 Length() const override { return fPlayer->duration(); }
  void SetPosition(qint64 position) override { fPlayer->setPosition(position); }
  bool AtEnd() const override { return fPlayer->mediaStatus() == QMediaPlayer::EndOfMedia; }
  void SetOnFailure(std::function<void()> onFailure) override { fOnFailure = std::move(onFailure); }

 private:
  // Guarded: the parent widget may have deleted them already.
  QPointer<QVideoWidget> fPicture;
  QPointer<QMediaPlayer> fPlayer;
  bool fOpen = false;
  std::function<void()> fOnFailure;
};

class TQtPdfEngine final : public TPdfEngine {
 public:
  explicit TQtPdfEngine(QWidget* parent) : fViewer(new QPdfView(parent)) {
    fViewer->setObjectName(QStringLiteral("AcroPDF1"));
    fViewer->setAccessibleName(QStringLiteral("PDF-Dokument"));
    fViewer->setFocusPolicy(Qt::StrongFocus);
    // Page after page, each scaled to fit the view whole.
    fViewer->setPageMode(QPdfView::PageMode::MultiPage);
    fViewer->setZoomMode(QPdfView::ZoomMode::FitInView);
    // A frame of the same width in both states, so the focus shows without a jump.
    fViewer->setStyleSheet(QStringLiteral("QPdfView#AcroPDF1 { border: 2px solid transparent; }"
                                          "QPdfView#AcroPDF1:focus { border-color: #4b2676; }"));
  }
  ~TQtPdfEngine() override {
    // The viewer's renderer may still use the document: the viewer goes first.
    delete fViewer.data();
    delete fDocument;
  }

  QWidget* Viewer() const override { return fViewer; }
  bool Load(const QString& file) override {
    // A document is read on its own first, so a damaged one never replaces the one shown.
    {
      QPdfDocument probe;
      if (probe.load(file) != QPdfDocument::Error::None || probe.pageCount() <= 0) return false;
    }
    if (!fDocument) {
      fDocument = new QPdfDocument;
      fDocument->setObjectName(QStringLiteral("PdfDocument"));
      fViewer->setDocument(fDocument);
    }
    if (fDocument->load(file) != QPdfDocument::Error::None) return false;  // changed since
    fViewer->verticalScrollBar()->setValue(0);
    return true;
  }
  int PageCount() const override { return fDocument ? fDocument->pageCount() : 0; }

 private:
  QPointer<QPdfView> fViewer;  // guarded: the parent widget may have deleted it already
  QPdfDocument* fDocument = nullptr;
};

}  // namespace

extern "C" Q_DECL_EXPORT TVideoEngine* QuonNewVideoEngine(QWidget* parent) { return new TQtVideoEngine(parent); }
extern "C" Q_DECL_EXPORT TPdfEngine* QuonNewPdfEngine(QWidget* parent) { return new TQtPdfEngine(parent); }
