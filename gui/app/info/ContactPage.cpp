/*
 * Builds the contact page's controls on the given widget: a heading, then side by side an address
 * box and a grid of named lines, both filled from the page texts. The read-only rich-text box at
 * the end is created hidden and kept in fEditClipBoard, which ClipBoardBox returns. It belongs to
 * the page widget but is put into no layout.
 */
#include "app/info/ContactPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "app/Labels.h"
#include "app/PageTexts.h"
#include "controls/WidgetFactories.h"

TContactPage::TContactPage(QWidget* page, QObject* parent) : QObject(parent) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(28, 18, 28, 12);
  v->setSpacing(10);
  auto* heading = NewLabel(QStringLiteral("Kontakte..."), page, QStringLiteral("LabelContactHeading"));
  heading->setFont(HeadingFont(20));
  heading->setProperty("quonRole", QStringLiteral("heading"));
  v->addWidget(heading);

  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  auto* address = new QGroupBox(QStringLiteral("Adresse"), page);
  address->setObjectName(QStringLiteral("GroupBoxAddress"));
  auto* a = new QVBoxLayout(address);
  for (const QStringList& line : PageTextRows("contact.address"))
    a->addWidget(new QLabel(line.value(0), address));
  a->addStretch(1);
  row->addWidget(address, 1);

  // "&&" shows as one ampersand in a group box title.
  auto* phone = new QGroupBox(QStringLiteral("Telefonnummern && Email"), page);
  phone->setObjectName(QStringLiteral("GroupBoxPhone"));
  auto* t = new QGridLayout(phone);
  int r = 0;
  // The name of each row gets ": " appended in column 0 and the value goes to column 1; a
  // one-element row leaves the value empty, since value(1) then yields an empty string.
  for (const QStringList& line : PageTextRows("contact.lines")) {
    t->addWidget(new QLabel(line.value(0) + QStringLiteral(": "), phone), r, 0);
    t->addWidget(new QLabel(line.value(1), phone), r, 1);
    ++r;
  }
  // The stretch on the row below the last keeps the lines at the top of the box.
  t->setRowStretch(r, 1);
  t->setColumnStretch(1, 1);
  row->addWidget(phone, 1);
  v->addLayout(row);
  v->addStretch(1);

  fEditClipBoard = new QTextEdit(page);
  fEditClipBoard->setObjectName(QStringLiteral("EditClipBoard"));
  fEditClipBoard->setAcceptRichText(true);
  fEditClipBoard->setReadOnly(true);
  fEditClipBoard->hide();
}
