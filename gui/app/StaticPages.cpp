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

#include "app/Glyphs.h"
#include "app/Labels.h"
#include "app/MainForm.h"
#include "app/PageTexts.h"
#include "pages/PageSupport.h"

namespace {

QFont HeadingFont(int pixelSize) {
  QFont f(QStringLiteral("Tahoma"));
  f.setBold(true);
  f.setPixelSize(pixelSize);
  return f;
}

}  // namespace

TMarkedLabel* TMainForm::NewMarkedLabel(const QString& text, const QString& prefix, int markIndex, QWidget* parent) {
  auto* label = new TMarkedLabel(text, prefix, parent);
  label->Mark->setObjectName(QStringLiteral("LabelTM%1").arg(markIndex + 1));
  fTrademarks[static_cast<size_t>(markIndex)] = label->Mark;
  if (fCreated) label->Mark->setText(QStringLiteral("®"));  // a page built after the start
  return label;
}

void TMainForm::CreateInformationPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(28, 18, 28, 12);
  v->setSpacing(8);

  auto* heading = NewMarkedLabel(QStringLiteral("Willkommen beim QUON -Zavurov"), QStringLiteral("Willkommen beim QUON"),
                                 0, page);
  heading->setObjectName(QStringLiteral("LabelWelcome"));
  heading->setProperty("quonRole", QStringLiteral("heading"));
  heading->setFont(HeadingFont(24));
  heading->SetMarkPixelSize(12);
  v->addWidget(heading);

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

  struct TEntry {
    const char* button;
    TGlyph glyph;
    int tag;
    const char* text;
    const char* label;  // the clickable text, or none
  };
  const TEntry calculations[] = {
      {"SpeedBtnFit", TGlyph::Fit, kPageFirstFit,
       "Einen Anpassvorschlag für eine formstabile Contactlinse berechnen", "Label71"},
      {"SpeedBtnRefit", TGlyph::Refit, kPageRefit,
       "Eine formstabile Rezeptlinse auf Basis einer Messlinse berechnen", "Label72"},
      {"SpeedButton1", TGlyph::Topo, kPageTopographie, "Berechnen von HH-Topometriewerten", "Label82"},
      {"SpeedButton2", TGlyph::HSA, kPageHSA, "Refraktionswerte auf HSA 0 umrechnen", "Label85"},
      {"SpeedButton3", TGlyph::QValue, kPageQWert, "Q-Werte in Exzentrizitäten umrechnen", "Label88"},
  };
  auto* grid = new QGridLayout;
  grid->setContentsMargins(24, 2, 0, 2);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(2);
  int row = 0;
  for (const TEntry& e : calculations) {
    QToolButton* b = NewPictureButton(e.glyph, 30, e.button, page);
    b->setAccessibleName(QString::fromUtf8(e.text));
    SetTag(b, e.tag);
    connect(b, &QToolButton::clicked, this, [this, b] { BtnBackClick(b); });
    // The texts react to clicks over about the same width, so the column reads as a list.
    auto* text = new TClickLabel(QString::fromUtf8(e.text), page);
    text->setObjectName(QString::fromLatin1(e.label));
    text->setMinimumWidth(400);
    SetTag(text, e.tag);
    connect(text, &TClickLabel::Clicked, this, [this, text] { LabelClick(text); });
    grid->addWidget(b, row, 0);
    grid->addWidget(text, row, 1);
    ++row;
  }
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
  QToolButton* contact = NewPictureButton(TGlyph::Contact, 30, "SpeedButton4", page);
  SetTag(contact, kPageContact);
  contact->setAccessibleName(QStringLiteral("Ansprechpartner bei der ") + PageText("company"));
  connect(contact, &QToolButton::clicked, this, [this, contact] { BtnBackClick(contact); });
  grid2->addWidget(contact, 0, 0);
  grid2->addWidget(NewLabel(QStringLiteral("Ansprechpartner bei der ") + PageText("company"), page, QStringLiteral("LabelContact")), 0, 1);

  QToolButton* terms = NewPictureButton(TGlyph::Terms, 30, "SpeedButton5", page);
  SetTag(terms, kPagePrg);
  terms->setAccessibleName(QStringLiteral("AGBs und Informationen zum Programm"));
  connect(terms, &QToolButton::clicked, this, [this, terms] { BtnBackClick(terms); });
  grid2->addWidget(terms, 1, 0);
  auto* termsText = NewMarkedLabel(QStringLiteral("AGBs und Informationen zum Programm QUON   -RAZERID"),
                                   QStringLiteral("AGBs und Informationen zum Programm QUON"), 1, page);
  termsText->setObjectName(QStringLiteral("LabelPrg"));
  termsText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  termsText->SetMarkPixelSize(9);
  grid2->addWidget(termsText, 1, 1);

  fBtnFilm = NewPictureButton(TGlyph::Film, 30, "BtnFilm", page);
  fBtnFilm->setAccessibleName(QStringLiteral("Informationsfilm über dieses Programm"));
  connect(fBtnFilm, &QToolButton::clicked, this, &TMainForm::BtnFilmClick);
  grid2->addWidget(fBtnFilm, 2, 0);
  fLabelFilm = NewLabel(QStringLiteral("Informationsfilm über dieses Programm"), page, QStringLiteral("LabelFilm"));
  QFont bold = fLabelFilm->font();
  bold.setBold(true);
  fLabelFilm->setFont(bold);
  grid2->addWidget(fLabelFilm, 2, 1);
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
  v->addWidget(NewLabel(QStringLiteral("Programmdatei: ") + QFileInfo(fProgramFile).fileName(), page, QStringLiteral("LabelPrgFile")));
  v->addWidget(NewLabel(PageText("program.copyright"), page, QStringLiteral("LabelCopyright")));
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
  agb->setPlainText(PageText("program.agb"));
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
  for (const QStringList& line : PageTextRows("contact.lines")) {
    t->addWidget(new QLabel(line.value(0) + QStringLiteral(": "), phone), r, 0);
    t->addWidget(new QLabel(line.value(1), phone), r, 1);
    ++r;
  }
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

void TMainForm::CreateVideoPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(28, 18, 28, 12);
  v->setSpacing(10);
  auto* heading = NewMarkedLabel(QStringLiteral("Informationen zum Programm und zur Anpassung der QUON"),
                                 QStringLiteral("Informationen zum Programm und zur Anpassung der QUON"), 2, page);
  heading->setObjectName(QStringLiteral("LabelVideoHeading"));
  heading->setProperty("quonRole", QStringLiteral("heading"));
  heading->setFont(HeadingFont(20));
  heading->SetMarkPixelSize(10);
  v->addWidget(heading);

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
    QToolButton* b = NewPictureButton(TGlyph::Video, 56, e.name, videoBox);
    b->setToolTip(hint);
    b->setAccessibleName(QString::fromUtf8(e.heading));
    SetTag(b, e.tag);
    connect(b, &QToolButton::clicked, this, [this, b] { ImageClick(b); });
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
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const TDocument& d = documents[r][c];
      if (!d.name) continue;
      QToolButton* b = NewPictureButton(TGlyph::Document, 22, d.name, docsBox);
      b->setAccessibleName(QString::fromUtf8(d.text));
      SetTag(b, d.tag);
      connect(b, &QToolButton::clicked, this, [this, b] { ImagePDFClick(b); });
      QLabel* text;
      if (d.tag == 6) {
        auto* marked = NewMarkedLabel(QString::fromUtf8(d.text), QString::fromUtf8(d.text), 5, docsBox);
        marked->SetMarkPixelSize(9);
        text = marked;
      } else {
        text = new QLabel(QString::fromUtf8(d.text), docsBox);
      }
      text->setWordWrap(d.tag != 6);
      text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      const int span = (r == 2) ? 5 : 1;
      dg->addWidget(b, r, 2 * c);
      dg->addWidget(text, r, 2 * c + 1, 1, span);
    }
  }
  for (int c = 0; c < 3; ++c) dg->setColumnStretch(2 * c + 1, 1);
  v->addWidget(docsBox);
  v->addStretch(1);
}

