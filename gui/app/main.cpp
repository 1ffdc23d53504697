// Program start: the style, the main window with the Information page in front, the
// dialogs of the information material, the message loop until the window closes.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <iostream>

#include "app/MainForm.h"
#include "app/ProgramInfo.h"
#include "app/Style.h"
#include "controls/Messages.h"
#include "media/MaterialEntries.h"
#include "media/PdfDlg.h"
#include "media/VideoDlg.h"

int main(int argc, char** argv) {
  // --version and --help answer without a display.
  if (const auto status = AnswerInfoOption(argc, argv, std::cout)) return *status;
  media::SelectVideoBackend();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("QUON-Zavurov"));
  SetDesktopIdentity();
  QApplication::setStyle(QStringLiteral("Fusion"));
  // Qt's own dialogs (saving and printing the fitting record) speak the program's German;
  // without Qt's translations installed they stay English.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);

  TMessageBoxMessages messages;
  ApplyStyle(app, kProgramStyle, messages);

  TMainForm form(TMainFormOptions{&messages, {}, {}});
  // Both dialogs live as long as the window; their player and PDF engine are made on
  // first use.
  TFormVideo video(messages, &form);
  TFormPDF pdf(messages, &form);
  form.SetMediaHooks({[&video] { media::OpenProgramFilm(video); },
                      [&video](int tag) { media::OpenVideoEntry(video, tag); },
                      [&pdf](int tag) { media::OpenDocumentEntry(pdf, tag); }});
  form.show();
  return app.exec();
}
