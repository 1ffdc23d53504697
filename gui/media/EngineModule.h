#pragma once
// Loads the module with the video player and the PDF viewer (MediaEngines.h) on first
// use and creates engines from it.
//
// The module is looked for, in this order: beside the program file, in the installed
// library folder (<prefix>/lib/quon-zavurov, found from the program's folder
// <prefix>/bin, so the install prefix may move), and where the build put it.

#include <QString>
#include <QStringList>

#include <memory>

#include "media/MediaEngines.h"

class QWidget;

namespace media {

// The folders searched for the module, in the order above.
QStringList EngineModuleFolders();

// A new engine whose widget is a child of `parent`; nullptr when the module cannot be
// loaded, with the German text for the user in `error`.
std::unique_ptr<TVideoEngine> NewVideoEngine(QWidget* parent, QString& error);
std::unique_ptr<TPdfEngine> NewPdfEngine(QWidget* parent, QString& error);

}  // namespace media
