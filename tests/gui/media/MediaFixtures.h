#pragma once
// Shared fixtures of the media tests: a temporary working directory, the committed
// one-second Windows Media video, PDF documents written on the spot, and whether the
// media backend can play the video at all.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QTemporaryDir>

#include "media/EngineModule.h"
#include "media/MediaEngines.h"
#include "media/VideoDlg.h"

#ifndef QUON_MEDIA_TEST_DATA
#error "QUON_MEDIA_TEST_DATA must name the folder of the media test files"
#endif

namespace mediatest {

// The program's choice of media backend, made before main() creates the application.
inline const bool kVideoBackendChosen = (media::SelectVideoBackend(), true);

// The committed video: one second of 160 x 120 wmv2 video at 10 frames per second with
// wmav2 sound.
inline QString OneSecondVideo() { return QStringLiteral(QUON_MEDIA_TEST_DATA "/OneSecond.wmv"); }

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

inline QString WriteBytes(const QString& path, const QByteArray& content) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(content);
  return path;
}

// Writes an A4 PDF document of `pages` pages, each with its number.
inline QString WritePdf(const QString& path, int pages) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  QPainter painter(&writer);
  for (int i = 0; i < pages; ++i) {
    if (i > 0) writer.newPage();
    painter.drawText(QRect(200, 200, 4000, 400), Qt::AlignLeft, QStringLiteral("Seite %1").arg(i + 1));
  }
  return path;
}

// Whether the media backend decodes Windows Media files; without it no video plays.
inline bool CanPlayWindowsMedia() {
  QString error;
  const std::unique_ptr<TVideoEngine> engine = media::NewVideoEngine(nullptr, error);
  return engine && engine->Available();
}

// A test run in an empty temporary working directory.
class InWorkingDir : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    savedDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
  }
  void TearDown() override { QDir::setCurrent(savedDir); }

  QString Path(const QString& name) const { return dir.filePath(name); }

  QTemporaryDir dir;
  QString savedDir;
};

}  // namespace mediatest
