#include "app/info/ProgramPage.h"

#include <QFileInfo>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "app/Labels.h"
#include "app/PageTexts.h"
#include "controls/WidgetFactories.h"

TProgramPage::TProgramPage(QWidget* page, const QString& programFile, const QString& versionText, QObject* parent)
    : QObject(parent) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(28, 18, 28, 12);
  v->setSpacing(6);
  auto* heading = NewLabel(QStringLiteral("AGBs und Informationen zum Programm"), page, QStringLiteral("LabelPrgHeading"));
  heading->setFont(HeadingFont(20));
  heading->setProperty("quonRole", QStringLiteral("heading"));
  v->addWidget(heading);
  auto* purpose = NewLabel(PageText("program.purpose"), page, QStringLiteral("LabelPrgPurpose"));
  purpose->setWordWrap(true);
  v->addWidget(purpose);
  // Only the file name is shown; QFileInfo::fileName drops the directory part of the path passed
  // in.
  v->addWidget(NewLabel(QStringLiteral("Programmdatei: ") + QFileInfo(programFile).fileName(), page,
                        QStringLiteral("LabelPrgFile")));
  v->addWidget(NewLabel(PageText("program.copyright"), page, QStringLiteral("LabelCopyright")));
  v->addWidget(NewLabel(versionText, page, QStringLiteral("LabelVersion")));
  auto* note = NewLabel(PageText("program.terms"), page, QStringLiteral("LabelPrgTerms"));
  note->setWordWrap(true);
  v->addWidget(note);
  auto* disclaimer = NewLabel(PageText("program.disclaimer"), page, QStringLiteral("LabelDisclaimer"));
  disclaimer->setWordWrap(true);
  v->addWidget(disclaimer);
  auto* agb = new QTextEdit(page);
  agb->setObjectName(QStringLiteral("RichEditAGB"));
  agb->setReadOnly(true);
  agb->setPlainText(PageText("program.agb"));
  // Stretch factor 1 gives the text box all the height the labels leave over, so the labels keep
  // their natural size.
  v->addWidget(agb, 1);
}
