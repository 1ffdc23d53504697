#include "media/EngineModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#ifndef QUON_ENGINES_FROM_PROGRAM
#error "QUON_ENGINES_FROM_PROGRAM must name the installed folder of the engine module relative to the program's"
#endif
#ifndef QUON_ENGINES_BUILD_DIR
#error "QUON_ENGINES_BUILD_DIR must name the build folder of the engine module"
#endif

namespace media {

namespace {

const QString kModuleName = QStringLiteral("quon_media_engines");

// The loaded module, or nullptr when it cannot be found or loaded. Tried once; the
// module then stays loaded until the program ends.
QLibrary* Module() {
  static QLibrary* module = [] () -> QLibrary* {
    for (const QString& folder : EngineModuleFolders()) {
      auto* library = new QLibrary(QDir(folder).filePath(kModuleName));
      if (library->load()) return library;
      delete library;
    }
    return nullptr;
  }();
  return module;
}

template <typename TFactory>
TFactory Resolve(const char* name, QString& error) {
  QLibrary* module = Module();
  auto factory = module ? reinterpret_cast<TFactory>(module->resolve(name)) : nullptr;
  if (!factory)
    error = QStringLiteral("Ein Programmteil fehlt oder ist beschädigt: „%1“ wurde nicht gefunden. Bitte "
                           "installieren Sie das Programm neu.")
                .arg(kModuleName);
  return factory;
}

}  // namespace

QStringList EngineModuleFolders() {
  QStringList folders;
  // Before the application object exists the program folder, and so the installed
  // folder, is unknown.
  if (QCoreApplication::instance()) {
    const QDir program(QCoreApplication::applicationDirPath());
    folders << program.path()
            << QDir::cleanPath(program.filePath(QStringLiteral(QUON_ENGINES_FROM_PROGRAM)));
  }
  // A program in the build tree finds no installed folder beside it and takes the build's
  // module; an installed one finds its own module first, never an older build's.
  folders << QStringLiteral(QUON_ENGINES_BUILD_DIR);
  return folders;
}

std::unique_ptr<TVideoEngine> NewVideoEngine(QWidget* parent, QString& error) {
  const auto factory = Resolve<TNewVideoEngine>(kNewVideoEngine, error);
  return std::unique_ptr<TVideoEngine>(factory ? factory(parent) : nullptr);
}

std::unique_ptr<TPdfEngine> NewPdfEngine(QWidget* parent, QString& error) {
  const auto factory = Resolve<TNewPdfEngine>(kNewPdfEngine, error);
  return std::unique_ptr<TPdfEngine>(factory ? factory(parent) : nullptr);
}

}  // namespace media
