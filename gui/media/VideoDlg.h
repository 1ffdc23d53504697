#pragma once
// TFormVideo: the modal dialog "Informationsfilme" that plays a video of the information
// material. The picture fills the panel PanelAVI; the bar along the bottom holds
// "Zurück", "Stop", "Pause"/"Weiter", "Nochmal zeigen" and a thin progress bar that a
// 100 ms timer keeps at the playback position.
//
// The player is heavy (a module of its own, decoder threads, video output), so it exists
// only while a video is open: BtnPlayClick creates it and opens the file, FormClose
// releases it. The dialog itself is cheap and lives as long as the main window.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TMessages;
class TVideoEngine;

namespace media {
// Chooses Qt's FFmpeg media backend unless the user has chosen one in QT_MEDIA_BACKEND: it
// plays Windows Media video on its own, also without a sound server, where the GStreamer
// backend needs extra plug-ins and can hang. Call before the application object exists.
void SelectVideoBackend();
}  // namespace media

class TFormVideo : public QDialog {
  Q_OBJECT

 public:
  // The dialog is a window of its own, not a child of the main window, so the names of
  // its controls never meet those of the window's; it opens centred on `mainWindow`.
  explicit TFormVideo(TMessages& messages, QWidget* mainWindow = nullptr);
  ~TFormVideo() override;

  // Full path of the video; property Film.
  QString Film() const { return fFilm; }
  // Looks `value` up among the material's folders; a file found nowhere keeps the path it
  // would have in the working directory. Nothing is opened yet.
  void SetFilm(const QString& value);

  // Shows the dialog modally; the video starts once the dialog is on screen.
  int ShowModal();

  // Event handlers.
  void FormActivate();
  void BtnPlayClick();
  void BtnPauseClick();
  void BtnStopClick();
  void SpeedBtnBackClick();
  void TimerTimer();
  void FormClose();

  // The player while a video is open, otherwise nullptr.
  TVideoEngine* MediaPlayer() const { return fMediaPlayer.get(); }

  // The message of "Stop" and "Pause" while no video is open.
  static QString NoDeviceMessage();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  // Creates the player and opens fFilm; false (and the fault shown) when that fails.
  bool OpenPlayer();
  // Stops playback and deletes the player with its picture.
  void ReleasePlayer();
  void ShowCannotPlay();
  void SetPauseCaption(bool paused);

  TMessages& fMessages;
  QPointer<QWidget> fMainWindow;
  QString fFilm;

  QWidget* fPanelAVI = nullptr;
  QLabel* fPanelCaption = nullptr;
  QPushButton* fSpeedBtnBack = nullptr;
  QPushButton* fBtnStop = nullptr;
  QPushButton* fBtnPause = nullptr;
  QPushButton* fSpeedButton1 = nullptr;
  QProgressBar* fProgressBar1 = nullptr;
  QTimer* fTimer = nullptr;

  std::unique_ptr<TVideoEngine> fMediaPlayer;
  // Counts the players opened, so a late report of a released one is ignored.
  quint64 fGeneration = 0;
  // Set while a shown dialog waits for its first FormActivate.
  bool fActivatePending = false;
};
