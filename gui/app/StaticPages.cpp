// The window's static pages: the Information page (the start page with its picture
// buttons), the program information with the terms of business, the contact page with
// the hidden clipboard box, and the information material. Their long texts come from the
// resource texts/pages.json (PageText), their pictures from SVG resources (Glyphs.h).
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "app/Glyphs.h"
#include "app/Labels.h"
#include "app/MainForm.h"
#include "app/PageTable.h"
#include "app/PageTexts.h"
#include "pages/PageSupport.h"

namespace {

// Makes a bold Tahoma font sized in pixels rather than points; the pages use 24 for the welcome,
// 20 for page headings and 14 for the documents heading.
QFont HeadingFont(int pixelSize) {
  QFont f(QStringLiteral("Tahoma"));
  f.setBold(true);
  f.setPixelSize(pixelSize);
  return f;
}

}  // namespace

// Creates a marked label and records its mark widget in fTrademarks[markIndex], so markIndex must
// lie inside that array. The mark's object name counts from one, e.g. markIndex 2 gives
// "LabelTM3". The indices used here are 0 for the welcome heading, 1 upward for further entries
// with a prefix, 2 for the material heading, 3 and 4 for the video headings and 5 for one
// document.
TMarkedLabel* TMainForm::NewMarkedLabel(const QString& text, const QString& prefix, int markIndex, QWidget* parent) {
  auto* label = new TMarkedLabel(text, prefix, parent);
  label->Mark->setObjectName(QStringLiteral("LabelTM%1").arg(markIndex + 1));
  fTrademarks[static_cast<size_t>(markIndex)] = label->Mark;
  if (fCreated) label->Mark->setText(QStringLiteral("®"));  // a page built after the start
  return label;
}

// Builds the start page as one column: welcome heading, intro, prompt, the calculation entries, a
// second prompt, the further entries and the film entry, with a closing stretch so everything
// stays at the top.
void TMainForm::CreateInformationPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(28, 18, 28, 12);
  v->setSpacing(8);

  // Mark index 0 belongs to the welcome heading; the further entries below count their marks from
  // 1.
  auto* heading = NewMarkedLabel(QStringLiteral("Willkommen beim QUON -Zavurov"), QStringLiteral("Willkommen beim QUON"),
                                 0, page);
  heading->setObjectName(QStringLiteral("LabelWelcome"));
  heading->setProperty("quonRole", QStringLiteral("heading"));
  heading->setFont(HeadingFont(24));
  heading->SetMarkPixelSize(12);
  v->addWidget(heading);

  // The intro comes from the resource and wraps to the page width; an absent key gives an empty
  // label.
  auto* intro = NewLabel(
      PageText("information.intro"),
      page, QStringLiteral("LabelIntro"));
  intro->setWordWrap(true);
  v->addWidget(intro);
  v->addSpacing(6);

  auto* prompt = NewLabel(
      PageText("information.prompt"), page,
      QStringLiteral("LabelPrompt"));
  prompt->setProperty("quonRole", QStringLiteral("prompt"));
  v->addWidget(prompt);

  // The entries of the pages, from the table of pages.
  const auto entryText = [](const TStartEntry& e) {
    // Fills the "{company}" placeholder with the resource's company text; without a company entry
    // the placeholder is replaced by nothing.
    return QString::fromUtf8(e.text).replace(QStringLiteral("{company}"), PageText("company"));
  };
  auto* grid = new QGridLayout;
  grid->setContentsMargins(24, 2, 0, 2);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(2);
  int row = 0;
  // Only Calculations entries are taken, in table order. Each keeps its table index, so a click
  // opens the page it names whatever its row here.
  for (const TPageRow& pageRow : PageTable()) {
    const TStartEntry& e = pageRow.entry;
    if (e.group != TStartGroup::Calculations) continue;
    const int index = pageRow.index;
    QToolButton* b = NewPictureButton(e.glyph, 30, e.button, page);
    b->setAccessibleName(entryText(e));
    // The picture button goes through BtnBackClick and the text through LabelClick, both with the
    // same page index.
    connect(b, &QToolButton::clicked, this, [this, index] { BtnBackClick(index); });
    // The texts react to clicks over about the same width, so the column reads as a list.
    auto* text = new TClickLabel(entryText(e), page);
    text->setObjectName(QString::fromLatin1(e.label));
    text->setMinimumWidth(400);
    connect(text, &TClickLabel::Clicked, this, [this, index] { LabelClick(index); });
    grid->addWidget(b, row, 0);
    grid->addWidget(text, row, 1);
    ++row;
  }
  // The empty third column takes all spare width, keeping buttons and texts packed against the
  // left margin.
  grid->setColumnStretch(2, 1);
  v->addLayout(grid);
  v->addSpacing(8);

  auto* further = NewLabel(
      PageText("information.further"),
      page, QStringLiteral("LabelFurther"));
  further->setProperty("quonRole", QStringLiteral("prompt"));
  v->addWidget(further);

  auto* grid2 = new QGridLayout;
  grid2->setContentsMargins(24, 2, 0, 2);
  grid2->setHorizontalSpacing(12);
  grid2->setVerticalSpacing(2);
  // Further entries are gathered as pointers into the table and sorted by their place field, so
  // their order on the page follows place, not table order; std::sort keeps no fixed order among
  // entries with equal place.
  std::vector<const TPageRow*> furtherRows;
  for (const TPageRow& pageRow : PageTable())
    if (pageRow.entry.group == TStartGroup::Further) furtherRows.push_back(&pageRow);
  std::sort(furtherRows.begin(), furtherRows.end(),
            [](const TPageRow* a, const TPageRow* b) { return a->entry.place < b->entry.place; });
  // Counts mark indices for the further entries that carry a markPrefix: the first such entry gets
  // 1, the next 2.
  int nextMark = 1;
  row = 0;
  for (const TPageRow* pageRow : furtherRows) {
    const TStartEntry& e = pageRow->entry;
    const int index = pageRow->index;
    QToolButton* b = NewPictureButton(e.glyph, 30, e.button, page);
    // A separate name, when the entry has one, is what screen readers announce; otherwise the
    // displayed text is.
    b->setAccessibleName(e.name ? QString::fromUtf8(e.name) : entryText(e));
    connect(b, &QToolButton::clicked, this, [this, index] { BtnBackClick(index); });
    grid2->addWidget(b, row, 0);
    // Entries with a markPrefix get a marked label with a 9-pixel mark; the others get a plain
    // label named after the entry.
    if (e.markPrefix) {
      auto* text = NewMarkedLabel(entryText(e), QString::fromUtf8(e.markPrefix), nextMark++, page);
      text->setObjectName(QString::fromLatin1(e.label));
      text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      text->SetMarkPixelSize(9);
      grid2->addWidget(text, row, 1);
    } else {
      grid2->addWidget(NewLabel(entryText(e), page, QString::fromLatin1(e.label)), row, 1);
    }
    ++row;
  }

  // The film entry takes the row after the last further entry, e.g. three further entries put it
  // in row 3.
  fBtnFilm = NewPictureButton(TGlyph::Film, 30, "BtnFilm", page);
  fBtnFilm->setAccessibleName(QStringLiteral("Informationsfilm über dieses Programm"));
  connect(fBtnFilm, &QToolButton::clicked, this, &TMainForm::BtnFilmClick);
  grid2->addWidget(fBtnFilm, row, 0);
  fLabelFilm = NewLabel(QStringLiteral("Informationsfilm über dieses Programm"), page, QStringLiteral("LabelFilm"));
  // Starts from the label's own font and only sets bold, so the film entry keeps the page's family
  // and size but stands out.
  QFont bold = fLabelFilm->font();
  bold.setBold(true);
  fLabelFilm->setFont(bold);
  grid2->addWidget(fLabelFilm, row, 1);
  grid2->setColumnStretch(2, 1);
  v->addLayout(grid2);
  v->addStretch(1);
}

void TMainForm::CreateProgramPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(28, 18, 28, 12);
  v->setSpacing(6);
  auto* heading = NewLabel(QStringLiteral("AGBs und Informationen zum Programm"), page, QStringLiteral("LabelPrgHeading"));
  heading->setFont(HeadingFont(20));
  heading->setProperty("quonRole", QStringLiteral("heading"));
  v->addWidget(heading);
  auto* purpose = NewLabel(
      PageText("program.purpose"),
      page, QStringLiteral("LabelPrgPurpose"));
  purpose->setWordWrap(true);
  v->addWidget(purpose);
  // Only the file name of fProgramFile is shown, without its folder.
  v->addWidget(NewLabel(QStringLiteral("Programmdatei: ") + QFileInfo(fProgramFile).fileName(), page, QStringLiteral("LabelPrgFile")));
  v->addWidget(NewLabel(PageText("program.copyright"), page, QStringLiteral("LabelCopyright")));
  // The version label starts empty; this method sets no text on it.
  fLabelVersion = NewLabel(QString(), page, QStringLiteral("LabelVersion"));
  v->addWidget(fLabelVersion);
  auto* note = NewLabel(
      PageText("program.terms"),
      page, QStringLiteral("LabelPrgTerms"));
  note->setWordWrap(true);
  v->addWidget(note);
  auto* disclaimer = NewLabel(
      PageText("program.disclaimer"),
      page, QStringLiteral("LabelDisclaimer"));
  disclaimer->setWordWrap(true);
  v->addWidget(disclaimer);
  auto* agb = new QTextEdit(page);
  agb->setObjectName(QStringLiteral("RichEditAGB"));
  agb->setReadOnly(true);
  // Set as plain text, so any markup in the resource text shows as typed.
  agb->setPlainText(PageText("program.agb"));
  // Stretch factor 1 gives this box all the page's spare height.
  v->addWidget(agb, 1);
}

void TMainForm::CreateContactPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(28, 18, 28, 12);
  v->setSpacing(10);
  auto* heading = NewLabel(QStringLiteral("Kontakte..."), page, QStringLiteral("LabelContactHeading"));
  heading->setFont(HeadingFont(20));
  heading->setProperty("quonRole", QStringLiteral("heading"));
  v->addWidget(heading);

  // Address and phone boxes sit side by side with equal stretch, sharing the width evenly.
  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  auto* address = new QGroupBox(QStringLiteral("Adresse"), page);
  address->setObjectName(QStringLiteral("GroupBoxAddress"));
  auto* a = new QVBoxLayout(address);
  // Each row of contact.address becomes one label from its first element; value(0) yields an empty
  // text for an empty row.
  for (const QStringList& line : PageTextRows("contact.address"))
    a->addWidget(new QLabel(line.value(0), address));
  a->addStretch(1);
  row->addWidget(address, 1);

  // "&&" shows as one ampersand in a group box title.
  auto* phone = new QGroupBox(QStringLiteral("Telefonnummern && Email"), page);
  phone->setObjectName(QStringLiteral("GroupBoxPhone"));
  auto* t = new QGridLayout(phone);
  int r = 0;
  // Each row is a name and a value; a pair ("Email", x) shows "Email: " in column 0 and x in
  // column 1, and a one-element row leaves column 1 empty.
  for (const QStringList& line : PageTextRows("contact.lines")) {
    t->addWidget(new QLabel(line.value(0) + QStringLiteral(": "), phone), r, 0);
    t->addWidget(new QLabel(line.value(1), phone), r, 1);
    ++r;
  }
  // The stretch on the row below the last keeps the lines at the top of the box, and column 1
  // takes the extra width.
  t->setRowStretch(r, 1);
  t->setColumnStretch(1, 1);
  row->addWidget(phone, 1);
  v->addLayout(row);
  v->addStretch(1);

  // A read-only rich-text box, hidden and placed in no layout; it is only a child of the page and
  // is kept in fEditClipBoard.
  fEditClipBoard = new QTextEdit(page);
  fEditClipBoard->setObjectName(QStringLiteral("EditClipBoard"));
  fEditClipBoard->setAcceptRichText(true);
  fEditClipBoard->setReadOnly(true);
  fEditClipBoard->hide();
}

void TMainForm::CreateVideoPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(28, 18, 28, 12);
  v->setSpacing(10);
  // Mark index 2; here the heading text and the prefix are the same string.
  auto* heading = NewMarkedLabel(QStringLiteral("Informationen zum Programm und zur Anpassung der QUON"),
                                 QStringLiteral("Informationen zum Programm und zur Anpassung der QUON"), 2, page);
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
  // Each video's tag is what ImageClick receives, and its name becomes the button's object name.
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
    connect(b, &QToolButton::clicked, this, [this, tag = e.tag] { ImageClick(tag); });
    // Mark index 3 + row, so 3 for the first video and 4 for the second.
    auto* h = NewMarkedLabel(QString::fromUtf8(e.heading), QString::fromUtf8(e.prefix), 3 + row, videoBox);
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
      // ImagePDFClick gets the document's tag, not its position; the middle slot of the first row
      // sends 1.
      connect(b, &QToolButton::clicked, this, [this, tag = d.tag] { ImagePDFClick(tag); });
      QLabel* text;
      // Only tag 6 gets a marked label, with mark index 5, and only it does not wrap.
      if (d.tag == 6) {
        auto* marked = NewMarkedLabel(QString::fromUtf8(d.text), QString::fromUtf8(d.text), 5, docsBox);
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

