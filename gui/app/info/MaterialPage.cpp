/*
 * Builds the information-material page on the given widget: a heading, a box with two video
 * entries and a box of document entries. A click on a video or document button is reported as
 * VideoClicked or DocumentClicked with that entry's tag from the two local tables. A tag is not a
 * position: the first row of documents shows tags 6, 1 and 4. Only the picture buttons send
 * signals; their labels do not react to clicks.
 */
#include "app/info/MaterialPage.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "app/Glyphs.h"
#include "app/Labels.h"
#include "app/PageTexts.h"
#include "controls/WidgetFactories.h"

TMaterialPage::TMaterialPage(QWidget* page, QObject* parent) : QObject(parent) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(28, 18, 28, 12);
  v->setSpacing(10);
  auto* heading = new TMarkedLabel(QStringLiteral("Informationen zum Programm und zur Anpassung der QUON"),
                                  QStringLiteral("Informationen zum Programm und zur Anpassung der QUON"), 3, page);
  heading->setObjectName(QStringLiteral("LabelVideoHeading"));
  heading->setProperty("quonRole", QStringLiteral("heading"));
  heading->setFont(HeadingFont(20));
  heading->SetMarkPixelSize(10);
  v->addWidget(heading);

  // The same hint serves as tooltip for both video buttons.
  const QString hint = PageText("video.hint");
  struct TVideo {
    const char* name;
    int tag;
    const char* heading;
    const char* prefix;
    const char* textKey;
  };
  const TVideo videos[] = {
      {"ImageIntro", 0, "Allgemeine Informationen zum Programm QUON   -Zavurov",
       "Allgemeine Informationen zum Programm QUON", "video.intro"},
      {"ImageQUON", 1, "Allgemeine Informationen zur Anpassung der QUON", "Allgemeine Informationen zur Anpassung der QUON",
       "video.quon"},
  };
  auto* videoBox = new QGroupBox(page);
  videoBox->setObjectName(QStringLiteral("GroupBoxVideo"));
  auto* vg = new QGridLayout(videoBox);
  vg->setHorizontalSpacing(14);
  int row = 0;
  for (const TVideo& e : videos) {
    // The video buttons are 56 pixels, larger than the 22-pixel document buttons below.
    QToolButton* b = NewPictureButton(TGlyph::Video, 56, e.name, videoBox);
    b->setToolTip(hint);
    b->setAccessibleName(QString::fromUtf8(e.heading));
    // The tag is captured by value, so each button keeps its own, 0 or 1.
    connect(b, &QToolButton::clicked, this, [this, tag = e.tag] { emit VideoClicked(tag); });
    // The number passed is 4 + row, so 4 for the first video and 5 for the second.
    auto* h = new TMarkedLabel(QString::fromUtf8(e.heading), QString::fromUtf8(e.prefix), 4 + row, videoBox);
    QFont bold = h->font();
    bold.setBold(true);
    h->setFont(bold);
    h->SetMarkPixelSize(9);
    auto* text = new QLabel(PageText(e.textKey), videoBox);
    text->setWordWrap(true);
    auto* col = new QVBoxLayout;
    col->addWidget(h);
    col->addWidget(text);
    col->addStretch(1);
    // The button aligns to the top of its row so it stays beside the heading when the description
    // wraps over several lines.
    vg->addWidget(b, row, 0, Qt::AlignTop);
    vg->addLayout(col, row, 1);
    ++row;
  }
  vg->setColumnStretch(1, 1);
  v->addWidget(videoBox);

  auto* docsHeading = NewLabel(QStringLiteral("Allgemeine Information zu unseren Produkten"), page, QStringLiteral("LabelDocuments"));
  docsHeading->setFont(HeadingFont(14));
  v->addWidget(docsHeading);
  struct TDocument {
    const char* name;
    int tag;
    const char* text;
  };
  // Three rows: tags 6, 1, 4; then 2, 3, 5; then 0.
  const TDocument documents[3][3] = {
      {{"Image19", 6, "Fachinfo zur Anpassung der QUON"},
       {"Image14", 1, "ORVEK-Info  Linsenhochsitz"},
       {"Image17", 4, "VP/VPT: Classic- oder Lenti-Ausführung. Design und Anpassung (Teil 1)"}},
      {{"Image15", 2, "Selektionshilfe für Kontaktlinsen-Materialien"},
       {"Image16", 3, "ORVEK-Info  Linsentiefsitz"},
       {"Image18", 5, "VP/VPT: Classic- oder Lenti-Ausführung. Design und Anpassung (Teil 2)"}},
      {{"ImagePDF1", 0, "Die 10 häufigsten Fragen und Antworten zur formstabilen ZYQ und KIRO-Software"},
       {nullptr, 0, nullptr},
       {nullptr, 0, nullptr}},
  };
  auto* docsBox = new QGroupBox(page);
  docsBox->setObjectName(QStringLiteral("GroupBoxDocuments"));
  auto* dg = new QGridLayout(docsBox);
  dg->setHorizontalSpacing(8);
  // Walks the 3x3 table row by row and skips slots without a name. Buttons go to the even grid
  // columns 0, 2 and 4, and each text to the odd column after its button.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const TDocument& d = documents[r][c];
      if (!d.name) continue;
      QToolButton* b = NewPictureButton(TGlyph::Document, 22, d.name, docsBox);
      b->setAccessibleName(QString::fromUtf8(d.text));
      connect(b, &QToolButton::clicked, this, [this, tag = d.tag] { emit DocumentClicked(tag); });
      QLabel* text;
      // Only tag 6 gets a marked label, and only it does not wrap.
      if (d.tag == 6) {
        auto* marked = new TMarkedLabel(QString::fromUtf8(d.text), QString::fromUtf8(d.text), 6, docsBox);
        marked->SetMarkPixelSize(9);
        text = marked;
      } else {
        text = new QLabel(QString::fromUtf8(d.text), docsBox);
      }
      text->setWordWrap(d.tag != 6);
      text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      // The last row holds one document, so its text spans five columns over the empty slots: r 2,
      // c 0 puts the button in column 0 and the text across columns 1 to 5.
      const int span = (r == 2) ? 5 : 1;
      dg->addWidget(b, r, 2 * c);
      dg->addWidget(text, r, 2 * c + 1, 1, span);
    }
  }
  // Columns 1, 3 and 5 hold texts and share the spare width equally; button columns keep their
  // natural width.
  for (int c = 0; c < 3; ++c) dg->setColumnStretch(2 * c + 1, 1);
  v->addWidget(docsBox);
  v->addStretch(1);
}
