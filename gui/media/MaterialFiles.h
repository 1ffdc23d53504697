#pragma once
// The information material: two videos and six PDF documents that lie as separate files
// beside the program, and where such a file is looked for.
//
// Where the material is looked for, in this order:
//   1. the current working directory,
//   2. the folder of the program file,
//   3. the installed data folder (<prefix>/share/quon-zavurov, found from the program's
//      folder <prefix>/bin, so the install prefix may move).
// The first folder that holds a regular file of the name wins.

#include <QString>
#include <QStringList>

namespace media {

// The program video; whether it is found decides whether the video entries are offered.
inline const QString kProgramVideo = QStringLiteral("QUON_Razerid.wmv");
// The video on the make-up and fitting of the lens.
inline const QString kGeometryVideo = QStringLiteral("QUON_Geometrie.wmv");

// The folders searched for the material, in the order above.
QStringList MaterialFolders();

// The installed data folder (the third of MaterialFolders()); before the application
// object exists, the one of the configured prefix.
QString InstalledMaterialFolder();

// Full path of the first regular file `name` in `folders`; empty when none holds one, or
// when `name` is empty. An absolute `name` is taken as it is.
QString FindMaterial(const QString& name, const QStringList& folders);
// The same over MaterialFolders().
QString FindMaterial(const QString& name);

}  // namespace media
