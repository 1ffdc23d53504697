#include "media/MaterialFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#if !defined(QUON_DATA_DIR) || !defined(QUON_DATA_FROM_PROGRAM)
#error "QUON_DATA_DIR and QUON_DATA_FROM_PROGRAM must name the installed data folder"
#endif

namespace media {

QString InstalledMaterialFolder() {
  // Found from the program's folder, so that a program installed under another prefix
  // than the configured one reads its own material.
  if (!QCoreApplication::instance()) return QStringLiteral(QUON_DATA_DIR);
  return QDir::cleanPath(
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(QUON_DATA_FROM_PROGRAM)));
}

QStringList MaterialFolders() {
  QStringList folders{QDir::currentPath()};
  // Before the application object exists the program folder is unknown.
  if (QCoreApplication::instance()) folders << QCoreApplication::applicationDirPath();
  folders << InstalledMaterialFolder();
  return folders;
}

QString FindMaterial(const QString& name, const QStringList& folders) {
  if (name.isEmpty()) return {};
  for (const QString& folder : folders) {
    if (folder.isEmpty()) continue;
    const QFileInfo file(QDir(folder).filePath(name));
    if (file.isFile()) return file.absoluteFilePath();
  }
  return {};
}

QString FindMaterial(const QString& name) { return FindMaterial(name, MaterialFolders()); }

}  // namespace media
