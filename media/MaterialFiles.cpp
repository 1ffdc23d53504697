/*
 * Finds a material file by name in an ordered list of folders and returns the absolute path of the
 * first regular file there, or an empty string. By default the list is the working folder, then
 * the program folder, then the data folder fixed at build time.
 */
#include "media/MaterialFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef QUON_DATA_DIR
#error "QUON_DATA_DIR must name the installed data folder"
#endif

namespace media {

QString InstalledMaterialFolder() { return QStringLiteral(QUON_DATA_DIR); }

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
    // An empty entry would resolve against the working folder.
    if (folder.isEmpty()) continue;
    const QFileInfo file(QDir(folder).filePath(name));
    if (file.isFile()) return file.absoluteFilePath();
  }
  return {};
}

QString FindMaterial(const QString& name) { return FindMaterial(name, MaterialFolders()); }

}  // namespace media
