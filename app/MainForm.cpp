/*
 * Builds the main window: a button bar, a tab control whose nine tabs follow the TPageIndex order,
 * and a status bar. It fills the information, program, contact and material pages itself and lets
 * the calculation pages build into their own tabs. Navigating controls carry a Tag property
 * holding a page index, which BtnBackClick and LabelClick hand to SetView to bring that page
 * forward and set the bar buttons. ShowPage and SetTabShown raise fChangingPage so that their own
 * tab changes skip PageControlChange. Resets registered by the calculation pages run on "Neu
 * rechnen" and once in FormCreate, after CreatePages.
 */
#include "app/MainForm.h"

#include "pages/ConverterPages.h"
#include "pages/FirstFitPage.h"
#include "pages/PageSupport.h"
#include "pages/TopographyPage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Labels.h"
#include "controls/Messages.h"
#include "app/PageControl.h"
#include "app/Version.h"
#include "controls/OrvekEdit.h"
#include "pages/Common.h"

namespace {

// Name of the dynamic Qt property that stores a control's tag; Tag() and SetTag() read and write
// it.
const char* const kTagProperty = "Tag";

// Maker's details shown on the contact page and in the caption.
const QString kCompany = QStringLiteral("ORVEK Contactlinsen GmbH");

// Object name and tab caption of one page. kPages lists them in TPageIndex order, so entry i
// becomes tab i and Page(i) returns its widget.
struct TPageInfo {
  const char* name;
  const char* caption;
};
const TPageInfo kPages[kPageCount] = {
    {"TabSheetFirstFit", "Anpassvorschlag"},
    {"TabSheetRefit", "Formstabile Rezeptlinse"},
    {"TabSheetTopographie", "HH-Topometrie"},
    {"TabSheetHSA", "HSA-Umrechnung"},
    {"TabSheetQWert", "Umrechnung Q-Wert auf Exzentrizität"},
    {"TabSheetInformation", "Information"},
    {"TabSheetPrg", "Informationen zum Programm"},
    {"TabSheetContact", "Kontakte zu ORVEK"},
    {"TabSheetVideo", "Informationsmaterial"},
};

// The pictures of the buttons: a small amethyst tile with a symbol.
enum class TGlyph { Fit, Refit, Topo, HSA, QValue, Contact, Terms, Film, Video, Document };

// Draws a button picture at runtime: a square of size pixels with a vertical gradient and corners
// of radius size/6, then a light symbol for the glyph. The pen is max(1.5, size/16) wide, so a 56
// px tile draws 3.5 px lines and a 22 px tile stays at 1.5.
QPixmap Picture(TGlyph glyph, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, size);
  g.setColorAt(0, QColor(0x9b, 0x6f, 0xc9));
  g.setColorAt(1, QColor(0x5b, 0x2f, 0x87));
  p.setBrush(g);
  p.setPen(QPen(QColor(0x3f, 0x1d, 0x63), 1));
  p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);

  const QColor ink(0xfb, 0xf7, 0xff);
  p.setPen(QPen(ink, std::max(1.5, size / 16.0)));
  p.setBrush(Qt::NoBrush);
  // The symbol area is inset 22% on each side, so for size 30 it spans 6.6 to 23.4 pixels.
  const QRectF box(size * 0.22, size * 0.22, size * 0.56, size * 0.56);
  const QPointF c = box.center();
  // Text glyphs are centred in the whole tile, not in box. The font's pixel size is size times
  // scale, truncated, e.g. 30 * 0.3 = 9 for HSA.
  auto text = [&](const QString& s, double scale) {
    QFont f(QStringLiteral("Tahoma"));
    f.setBold(true);
    f.setPixelSize(static_cast<int>(size * scale));
    p.setFont(f);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, s);
  };
  switch (glyph) {
    case TGlyph::Fit:  // lens over a cornea
      p.drawEllipse(box);
      // Qt arc angles are in sixteenths of a degree: the arc starts at 20 degrees and sweeps 140,
      // an upper curve inside the ring.
      p.drawArc(box.adjusted(size * 0.1, size * 0.1, -size * 0.1, -size * 0.1), 20 * 16, 140 * 16);
      break;
    case TGlyph::Refit:  // two stacked lenses
      // Each lens is the box moved 6% of size left or right and flattened by 8% top and bottom, so
      // the two ellipses overlap.
      p.drawEllipse(box.translated(-size * 0.06, 0).adjusted(0, size * 0.08, 0, -size * 0.08));
      p.drawEllipse(box.translated(size * 0.06, 0).adjusted(0, size * 0.08, 0, -size * 0.08));
      break;
    case TGlyph::Topo:  // rings of a topography
      // Three concentric rings, each inset a further 10% of size.
      for (double k : {0.0, 0.1, 0.2}) p.drawEllipse(box.adjusted(size * k, size * k, -size * k, -size * k));
      break;
    case TGlyph::HSA:
      text(QStringLiteral("HSA"), 0.3);
      break;
    case TGlyph::QValue:
      text(QStringLiteral("Q"), 0.6);
      break;
    case TGlyph::Contact:
      text(QStringLiteral("@"), 0.55);
      break;
    case TGlyph::Terms:
      text(QStringLiteral("i"), 0.6);
      break;
    case TGlyph::Film:
    case TGlyph::Video: {
      QPainterPath tri;
      // A filled triangle around the box centre: both left corners sit 0.15 size left of it and
      // 0.2 size above or below, and the tip sits 0.22 size to the right.
      tri.moveTo(c + QPointF(-size * 0.15, -size * 0.2));
      tri.lineTo(c + QPointF(size * 0.22, 0));
      tri.lineTo(c + QPointF(-size * 0.15, size * 0.2));
      tri.closeSubpath();
      p.fillPath(tri, ink);
      break;
    }
    case TGlyph::Document:
      // A page outline narrowed by 6% per side, with three text lines at 35%, 50% and 65% of the
      // height.
      p.drawRect(box.adjusted(size * 0.06, 0, -size * 0.06, 0));
      for (double k : {0.35, 0.5, 0.65}) p.drawLine(QPointF(size * 0.36, size * k), QPointF(size * 0.64, size * k));
      break;
  }
  return pm;
}

// Draws the 150 x 40 logo at device ratio 1: a ring, a lighter inner arc, and the bold name text
// in the 110 px to the right of x = 40.
QPixmap Logo() {
  QPixmap pm(150, 40);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x5b, 0x2f, 0x87), 2.5));
  p.drawEllipse(QRectF(4, 6, 28, 28));
  p.setPen(QPen(QColor(0xb3, 0x8b, 0xdb), 2));
  p.drawArc(QRectF(10, 12, 16, 16), 30 * 16, 120 * 16);
  QFont f(QStringLiteral("Tahoma"));
  f.setBold(true);
  f.setPixelSize(24);
  f.setLetterSpacing(QFont::PercentageSpacing, 110);
  p.setFont(f);
  p.setPen(QColor(0x4a, 0x23, 0x72));
  p.drawText(QRectF(40, 0, 110, 40), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("ORVEK"));
  return pm;
}

QFont HeadingFont(int pixelSize) {
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(pixelSize);
  f.setBold(true);
  return f;
}

// Picture buttons are square: the icon is size pixels and the button size + 8, so 30 gives 38 x
// 38. Auto-raise draws no frame until the mouse is over the button.
QToolButton* NewPictureButton(TGlyph glyph, int size, const char* name, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(QIcon(Picture(glyph, size)));
  b->setIconSize(QSize(size, size));
  b->setFixedSize(size + 8, size + 8);
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace

// Options fall back in the initializer list: an empty version record uses kVersionRecord, and an
// empty program file uses the running executable's path.
TMainForm::TMainForm(const TMainFormOptions& options, QWidget* parent)
    : QMainWindow(parent),
      fVersionRecord(options.versionRecord.isEmpty() ? kVersionRecord : options.versionRecord),
      fProgramFile(options.programFile.isEmpty() ? QCoreApplication::applicationFilePath() : options.programFile) {
  // A caller's TMessages is used but not owned. Without one, the window creates and owns a
  // message-box implementation in fOwnMessages, and fMessages points at whichever is in use.
  if (options.messages) {
    fMessages = options.messages;
  } else {
    fOwnMessages = std::make_unique<TMessageBoxMessages>();
    fMessages = fOwnMessages.get();
  }

  setObjectName(QStringLiteral("MainForm"));
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(12);
  setFont(f);

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("ClientArea"));
  // The layout must exist before CreateButtonBar and CreatePageControl, which append their widgets
  // to parent->layout(). This call order puts the bar above the pages.
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CreateButtonBar(central);
  CreatePageControl(central);
  setCentralWidget(central);

  fStatusBar = new QStatusBar(this);
  fStatusBar->setObjectName(QStringLiteral("StatusBar1"));
  fStatusBar->setSizeGripEnabled(false);
  setStatusBar(fStatusBar);

  resize(907, 655);

  // Pages build their controls into the tab widgets and register resets, so this needs the page
  // control built first and must precede FormCreate, which runs those resets.
  CreatePages();
  FormCreate();

  new TEnterAsTab(this);
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateButtonBar(QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setFixedHeight(52);
  auto* bar = new QHBoxLayout(panel);
  bar->setContentsMargins(8, 6, 8, 6);
  bar->setSpacing(8);

  fBtnClose = new QPushButton(QStringLiteral("Beenden"), panel);
  fBtnClose->setObjectName(QStringLiteral("BtnClose"));
  fSpeedBtnBack = new QPushButton(QStringLiteral("Übersicht"), panel);
  fSpeedBtnBack->setObjectName(QStringLiteral("SpeedBtnBack"));
  // Tag 5 sends this button through BtnBackClick to the information page.
  SetTag(fSpeedBtnBack, kPageInformation);
  fBtnReset = new QPushButton(QStringLiteral("Neu rechnen"), panel);
  fBtnReset->setObjectName(QStringLiteral("BtnReset"));
  for (QPushButton* b : {fBtnClose, fSpeedBtnBack, fBtnReset}) {
    b->setMinimumWidth(110);
    b->setFocusPolicy(Qt::NoFocus);  // bar buttons do not take the focus from a field
    bar->addWidget(b);
  }
  bar->addStretch(1);
  auto* logo = new QLabel(panel);
  logo->setObjectName(QStringLiteral("ImageLogo"));
  logo->setPixmap(Logo());
  bar->addWidget(logo);

  connect(fBtnClose, &QPushButton::clicked, this, &TMainForm::BtnCloseClick);
  connect(fSpeedBtnBack, &QPushButton::clicked, this, [this] { BtnBackClick(fSpeedBtnBack); });
  connect(fBtnReset, &QPushButton::clicked, this, &TMainForm::BtnResetClick);

  // The parent must already carry a QVBoxLayout; the static_cast does not check it.
  static_cast<QVBoxLayout*>(parent->layout())->addWidget(panel);
}

void TMainForm::CreatePageControl(QWidget* parent) {
  fPageControl = new TPageControl(parent);
  fPageControl->setObjectName(QStringLiteral("PageControl"));
  fPageControl->setDocumentMode(false);
  fPageControl->setUsesScrollButtons(true);
  for (const TPageInfo& info : kPages) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(info.name));
    page->setProperty("quonPage", true);
    page->setAttribute(Qt::WA_StyledBackground);
    // Tabs are added in kPages order, so each tab index equals the TPageIndex value used for
    // navigation.
    fPageControl->addTab(page, QString::fromUtf8(info.caption));
  }
  // Only the static pages are filled here; the calculation pages are filled later by CreatePages.
  CreateInformationPage(Page(kPageInformation));
  CreateProgramPage(Page(kPagePrg));
  CreateContactPage(Page(kPageContact));
  CreateVideoPage(Page(kPageVideo));
  // Tab changes made by ShowPage or SetTabShown arrive with fChangingPage set and are ignored. Any
  // other change, such as a tab click, updates the bar buttons.
  connect(fPageControl, &QTabWidget::currentChanged, this, [this] {
    if (!fChangingPage) PageControlChange();
  });
  // Stretch 1 gives the pages all the height that the fixed 52 px bar leaves.
  static_cast<QVBoxLayout*>(parent->layout())->addWidget(fPageControl, 1);
}

// Creates a label with a separate mark label, names the mark LabelTM plus markIndex + 1 (index 0
// gives LabelTM1), and records it in fTrademarks for FormCreate to fill. markIndex must be 0 to 5,
// because the array is indexed without a check.
TMarkedLabel* TMainForm::NewMarkedLabel(const QString& text, const QString& prefix, int markIndex, QWidget* parent) {
  auto* label = new TMarkedLabel(text, prefix, parent);
  label->Mark->setObjectName(QStringLiteral("LabelTM%1").arg(markIndex + 1));
  fTrademarks[static_cast<size_t>(markIndex)] = label->Mark;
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
      QStringLiteral("Der Contactlinsenrechner bietet Ihnen auf einfache Weise die Möglichkeit verschiedene "
                     "Berechnungen im Zusammenhang mit der Anpassung formstabiler Contactlinsen durchzuführen. "
                     "Hierzu stehen Ihnen verschiedene Berechnungsfunktionen zur Verfügung."),
      page, "LabelIntro");
  intro->setWordWrap(true);
  v->addWidget(intro);
  v->addSpacing(6);

  auto* prompt = NewLabel(
      QStringLiteral("Was möchten Sie berechnen? Klicken Sie hierzu eine der folgenden Schaltflächen an."), page,
      "LabelPrompt");
  prompt->setProperty("quonRole", QStringLiteral("prompt"));
  v->addWidget(prompt);

  // One row of the calculation list: tag is the page index the row opens, and label is the object
  // name of its text.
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
  // Button and text carry the same tag, so clicking either reaches SetView with that page; e.g.
  // SpeedButton2 and Label85 both open page 3.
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
  // The empty third column takes the spare width, which keeps the buttons and texts at the left.
  grid->setColumnStretch(2, 1);
  v->addLayout(grid);
  v->addSpacing(8);

  auto* further = NewLabel(
      QStringLiteral("Wenn Sie weiterführende Informationen suchen, stehen Ihnen die folgenden Funktionen zur Verfügung:"),
      page, "LabelFurther");
  further->setProperty("quonRole", QStringLiteral("prompt"));
  v->addWidget(further);

  auto* grid2 = new QGridLayout;
  grid2->setContentsMargins(24, 2, 0, 2);
  grid2->setHorizontalSpacing(12);
  grid2->setVerticalSpacing(2);
  QToolButton* contact = NewPictureButton(TGlyph::Contact, 30, "SpeedButton4", page);
  // Tag 7 opens the contact page, and the terms button below uses tag 6 for the program page.
  SetTag(contact, kPageContact);
  contact->setAccessibleName(QStringLiteral("Ansprechpartner bei der ") + kCompany);
  connect(contact, &QToolButton::clicked, this, [this, contact] { BtnBackClick(contact); });
  grid2->addWidget(contact, 0, 0);
  grid2->addWidget(NewLabel(QStringLiteral("Ansprechpartner bei der ") + kCompany, page, "LabelContact"), 0, 1);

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

  // The film row's button and label are kept as members so that SetFilmActive can show or hide
  // them.
  fBtnFilm = NewPictureButton(TGlyph::Film, 30, "BtnFilm", page);
  fBtnFilm->setAccessibleName(QStringLiteral("Informationsfilm über dieses Programm"));
  connect(fBtnFilm, &QToolButton::clicked, this, &TMainForm::BtnFilmClick);
  grid2->addWidget(fBtnFilm, 2, 0);
  fLabelFilm = NewLabel(QStringLiteral("Informationsfilm über dieses Programm"), page, "LabelFilm");
  QFont bold = fLabelFilm->font();
  bold.setBold(true);
  fLabelFilm->setFont(bold);
  grid2->addWidget(fLabelFilm, 2, 1);
  grid2->setColumnStretch(2, 1);
  v->addLayout(grid2);
  v->addStretch(1);
}

// Fills the program page. The version label is created empty and gets its text in FormCreate, once
// GetVersion and BuildDate are known.
void TMainForm::CreateProgramPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(28, 18, 28, 12);
  v->setSpacing(6);
  auto* heading = NewLabel(QStringLiteral("AGBs und Informationen zum Programm"), page, "LabelPrgHeading");
  heading->setFont(HeadingFont(20));
  heading->setProperty("quonRole", QStringLiteral("heading"));
  v->addWidget(heading);
  auto* purpose = NewLabel(
      QStringLiteral("QUON-Zavurov berechnet Anpassvorschläge und Rezeptlinsen aus dem formstabilen "
                     "Linsensortiment von ORVEK sowie HH-Topometriewerte, Refraktionswerte auf HSA 0 und "
                     "Exzentrizitäten aus Q-Werten."),
      page, "LabelPrgPurpose");
  purpose->setWordWrap(true);
  v->addWidget(purpose);
  // Only the file-name part of fProgramFile is shown.
  v->addWidget(NewLabel(QStringLiteral("Programmdatei: ") + QFileInfo(fProgramFile).fileName(), page, "LabelPrgFile"));
  v->addWidget(NewLabel(QStringLiteral("Copyright © 2015 ") + kCompany + QStringLiteral(". Alle Rechte vorbehalten."),
                        page, "LabelCopyright"));
  fLabelVersion = NewLabel(QString(), page, "LabelVersion");
  v->addWidget(fLabelVersion);
  auto* note = NewLabel(
      QStringLiteral("Die Nutzung des Programms ist Kunden von ORVEK zur Anpassung von ORVEK-Contactlinsen "
                     "gestattet. Es gelten die nachstehenden Allgemeinen Geschäftsbedingungen."),
      page, "LabelPrgTerms");
  note->setWordWrap(true);
  v->addWidget(note);
  auto* disclaimer = NewLabel(
      QStringLiteral("Die berechneten Werte sind Vorschläge. Sie ersetzen nicht die Beurteilung der Anpassung "
                     "am Auge durch den Anpasser; ORVEK übernimmt keine Haftung für Schäden, die aus der "
                     "Verwendung der berechneten Werte entstehen."),
      page, "LabelDisclaimer");
  disclaimer->setWordWrap(true);
  v->addWidget(disclaimer);
  // The terms text is read-only plain text and takes the remaining height with stretch 1.
  auto* agb = new QTextEdit(page);
  agb->setObjectName(QStringLiteral("RichEditAGB"));
  agb->setReadOnly(true);
  agb->setPlainText(QStringLiteral(
      "Allgemeine Geschäftsbedingungen\n\n"
      "1. Geltungsbereich: Diese Bedingungen gelten für alle Lieferungen und Leistungen der " ) + kCompany +
                    QStringLiteral(
      " an Augenoptiker, Augenärzte und Contactlinsen-Anpasser.\n"
      "2. Bestellungen: Bestellungen werden schriftlich, per Telefax oder per E-Mail angenommen. "
      "Maßgeblich sind die in der Bestellung angegebenen Linsenparameter.\n"
      "3. Lieferung: Die Lieferung erfolgt auf Rechnung und Gefahr des Bestellers.\n"
      "4. Gewährleistung: Fertigungsfehler werden durch Ersatzlieferung behoben. Für Linsen, die nach "
      "abweichenden Parametern bestellt wurden, besteht kein Anspruch auf Umtausch.\n"
      "5. Software: Das Programm wird ohne Gewähr für die Eignung zu einem bestimmten Zweck überlassen.\n"));
  v->addWidget(agb, 1);
}

void TMainForm::CreateContactPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(28, 18, 28, 12);
  v->setSpacing(10);
  auto* heading = NewLabel(QStringLiteral("Kontakte..."), page, "LabelContactHeading");
  heading->setFont(HeadingFont(20));
  heading->setProperty("quonRole", QStringLiteral("heading"));
  v->addWidget(heading);

  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  auto* address = new QGroupBox(QStringLiteral("Adresse"), page);
  address->setObjectName(QStringLiteral("GroupBoxAddress"));
  auto* a = new QVBoxLayout(address);
  // Empty strings give empty labels, which act as blank lines between the blocks.
  for (const QString& line :
       {kCompany, QStringLiteral("Linsenweg 12"), QStringLiteral("D-64293 Darmstadt"), QString(),
        QStringLiteral("Zentrale: 06151 / 39 60 - 0"), QStringLiteral("Fax: 06151 / 39 60 - 99"), QString(),
        QStringLiteral("Registergericht: Amtsgericht Darmstadt, HRB 12345"),
        QStringLiteral("USt-IdNr.: DE 123 456 789")})
    a->addWidget(new QLabel(line, address));
  a->addStretch(1);
  row->addWidget(address, 1);

  // "&&" shows as one ampersand in a group box title.
  auto* phone = new QGroupBox(QStringLiteral("Telefonnummern && Email"), page);
  phone->setObjectName(QStringLiteral("GroupBoxPhone"));
  auto* t = new QGridLayout(phone);
  const std::pair<const char*, const char*> lines[] = {
      {"Zentrale", "06151 / 39 60 - 0"},
      {"Anpassberatung", pages::kFittingAdviceTelephone},
      {"Bestellannahme", "06151 / 39 60 - 30"},
      {"Email", "info@orvek.de"},
      {"WEB", "www.orvek.de"},
      {"Service-Center", "06151 / 39 60 - 40"},
      {"Bestellannahme", "Fax 06151 / 39 60 - 31"},
  };
  int r = 0;
  for (const auto& [key, value] : lines) {
    t->addWidget(new QLabel(QString::fromUtf8(key) + QStringLiteral(": "), phone), r, 0);
    t->addWidget(new QLabel(QString::fromUtf8(value), phone), r, 1);
    ++r;
  }
  // r is now one past the last entry (7 here); stretching that row keeps the entries at the top of
  // the box.
  t->setRowStretch(r, 1);
  t->setColumnStretch(1, 1);
  row->addWidget(phone, 1);
  v->addLayout(row);
  v->addStretch(1);

  // This editor is created hidden, read-only and without a place in any layout.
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

  const QString hint = QStringLiteral("Anzeigen des Videos durch Klicken mit der linken Maustaste auf dieses Foto...");
  struct TVideo {
    const char* name;
    int tag;
    const char* heading;
    const char* prefix;
    const char* text;
  };
  // The video tags 0 and 1 are not page indexes; ImageClick passes them on to the media hook.
  const TVideo videos[] = {
      {"ImageIntro", 0, "Allgemeine Informationen zum Programm QUON   -Zavurov",
       "Allgemeine Informationen zum Programm QUON",
       "Der Contactlinsenrechner bietet Ihnen auf einfache Weise die Möglichkeit verschiedene Berechnungen im "
       "Zusammenhang mit der Anpassung der QUON-Kontaktlinse durchzuführen. In diesem Video werden Ihnen die "
       "einzelnen Programmfunktionen  vorgestellt."},
      {"ImageQUON", 1, "Allgemeine Informationen zur Anpassung der QUON", "Allgemeine Informationen zur Anpassung der QUON",
       "Hier bekommen sie Informationen zum Aufbau und der Anpassung der QUON-Kontaktlinse"},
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
    // Mark indexes 3 and 4 follow from 3 + row for the two video rows.
    auto* h = NewMarkedLabel(QString::fromUtf8(e.heading), QString::fromUtf8(e.prefix), 3 + row, videoBox);
    QFont bold = h->font();
    bold.setBold(true);
    h->setFont(bold);
    h->SetMarkPixelSize(9);
    auto* text = new QLabel(QString::fromUtf8(e.text), videoBox);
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

  auto* docsHeading = NewLabel(QStringLiteral("Allgemeine Information zu unseren Produkten"), page, "LabelDocuments");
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
  // Slots with a null name are skipped, so the last row holds one entry.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const TDocument& d = documents[r][c];
      if (!d.name) continue;
      QToolButton* b = NewPictureButton(TGlyph::Document, 22, d.name, docsBox);
      b->setAccessibleName(QString::fromUtf8(d.text));
      SetTag(b, d.tag);
      connect(b, &QToolButton::clicked, this, [this, b] { ImagePDFClick(b); });
      QLabel* text;
      // Only the entry with tag 6 gets a mark label, with mark index 5, and its text does not
      // wrap.
      if (d.tag == 6) {
        auto* marked = NewMarkedLabel(QString::fromUtf8(d.text), QString::fromUtf8(d.text), 5, docsBox);
        marked->SetMarkPixelSize(9);
        text = marked;
      } else {
        text = new QLabel(QString::fromUtf8(d.text), docsBox);
      }
      text->setWordWrap(d.tag != 6);
      text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      // Entry c takes button column 2c and text column 2c + 1. The single entry of row 2 spans
      // five columns, 1 to 5, so its long text uses the full width.
      const int span = (r == 2) ? 5 : 1;
      dg->addWidget(b, r, 2 * c);
      dg->addWidget(text, r, 2 * c + 1, 1, span);
    }
  }
  // Only the text columns 1, 3 and 5 stretch; the button columns keep their size.
  for (int c = 0; c < 3; ++c) dg->setColumnStretch(2 * c + 1, 1);
  v->addWidget(docsBox);
  v->addStretch(1);
}

void TMainForm::CreatePages() {
  // Calculation pages build their controls into Page(index) and register their reset
  // here (see MainForm.h).
  fFirstFitPage = new TFirstFitPage(*this, this);
  new TTopographyPage(*this, this);
  new THsaPage(*this, this);
  new TQWertPage(*this, this);
}

// Returns the tab widget for indexes 0 to 8 and nullptr for any other index.
QWidget* TMainForm::Page(int index) const {
  return (index >= 0 && index < kPageCount) ? fPageControl->widget(index) : nullptr;
}

// Only indexes below fPageResets.size(), which is 3 (first fit, refit, topography), are stored; a
// reset for another page is dropped without notice. A later call for the same index replaces the
// earlier reset.
void TMainForm::SetPageReset(int index, TPageReset reset) {
  if (index >= 0 && index < static_cast<int>(fPageResets.size()))
    fPageResets[static_cast<size_t>(index)] = std::move(reset);
}

// A null control, a missing property, or a value that does not convert to int gives -1. Tag 0 is a
// valid tag and opens the first-fit page.
int TMainForm::Tag(const QObject* control) {
  if (!control) return -1;
  bool ok = false;
  const int tag = control->property(kTagProperty).toInt(&ok);
  return ok ? tag : -1;
}

void TMainForm::SetTag(QObject* control, int tag) { control->setProperty(kTagProperty, tag); }

// The flag is set around setCurrentIndex so the currentChanged handler skips PageControlChange for
// this switch made in code.
void TMainForm::ShowPage(int index) {
  fChangingPage = true;
  fPageControl->setCurrentIndex(index);
  fChangingPage = false;
}

void TMainForm::SetTabShown(int index, bool shown) {
  // Hiding the tab in front makes the tab bar pick another page: that is no user click.
  fChangingPage = true;
  fPageControl->setTabVisible(index, shown);
  fChangingPage = false;
}

// Records the view, brings that page to the front and sets the bar: "Übersicht" shows on every
// page but the information page, and "Neu rechnen" only on pages 0 to 2. The unsigned cast turns a
// negative value into a large number, so -1 also hides "Neu rechnen".
void TMainForm::SetView(std::int32_t value) {
  fView = value;
  ShowPage(value);
  fSpeedBtnBack->setVisible(value != kPageInformation);
  fBtnReset->setVisible(static_cast<std::uint32_t>(value) <= 2u);
}

// Shows or hides the film button, its label and the material tab together.
void TMainForm::SetFilmActive(bool value) {
  fFilmActive = value;
  fLabelFilm->setVisible(value);
  fBtnFilm->setVisible(value);
  SetTabShown(kPageVideo, value);
}

// Controls without a tag give -1 and are ignored; LabelClick behaves the same way.
void TMainForm::BtnBackClick(QObject* sender) {
  const int tag = Tag(sender);
  if (tag >= 0) SetView(tag);
}

void TMainForm::LabelClick(QObject* sender) {
  const int tag = Tag(sender);
  if (tag >= 0) SetView(tag);
}

void TMainForm::BtnCloseClick() { close(); }

// Runs the registered reset of the page in front. When no page is current, or the current page is
// 3 or above and so has no reset slot, it does nothing.
void TMainForm::BtnResetClick() {
  const int index = fPageControl->currentIndex();
  if (index < 0 || index >= static_cast<int>(fPageResets.size())) return;
  RunPageReset(Page(index), fPageResets[static_cast<size_t>(index)]);
}

int TMainForm::PageInFront() const { return fPageControl->currentIndex(); }

// Updates the bar after a tab change using the same rules as SetView, but leaves fView unchanged.
void TMainForm::PageControlChange() {
  const int index = fPageControl->currentIndex();
  fSpeedBtnBack->setVisible(index != kPageInformation);
  fBtnReset->setVisible(index >= 0 && index <= 2);
}

void TMainForm::ConnectOutOfRange(TOrvekEdit* field) {
  // Routes the field's out-of-range signal to EditOutOfRange, which reports through the window's
  // TMessages.
  connect(field, &TOrvekEdit::OnOutOfRange, this, &TMainForm::EditOutOfRange);
}

void TMainForm::EditOutOfRange(TOrvekEdit* sender) { ReportOutOfRange(*fMessages, sender); }

// Each media handler does nothing while its hook is unset; the image handlers pass the sender's
// tag, or -1 if it has none.
void TMainForm::BtnFilmClick() {
  if (fMediaHooks.BtnFilmClick) fMediaHooks.BtnFilmClick();
}

void TMainForm::ImageClick(QObject* sender) {
  if (fMediaHooks.ImageClick) fMediaHooks.ImageClick(Tag(sender));
}

void TMainForm::ImagePDFClick(QObject* sender) {
  if (fMediaHooks.ImagePDFClick) fMediaHooks.ImagePDFClick(Tag(sender));
}

QString TMainForm::CopyrightNotice() { return QStringLiteral("© 2015 ") + kCompany; }

QString TMainForm::GetVersion() const { return ReadVersion(fVersionRecord); }

// Uses the modification time of fProgramFile as the build date, in the locale's short date format.
// A missing file or an invalid time gives an empty string.
QString TMainForm::BuildDate() const {
  const QDateTime modified = QFileInfo(fProgramFile).lastModified();
  return modified.isValid() ? QLocale().toString(modified.date(), QLocale::ShortFormat) : QString();
}

void TMainForm::FormCreate() {
  // The first-fit view is set first, and the information view is set after the texts.
  SetView(kPageFirstFit);

  const QString version = GetVersion();
  const QString date = BuildDate();
  setWindowTitle(QStringLiteral("QUON®-Zavurov") + QString(5, QLatin1Char(' ')) + CopyrightNotice() +
                 QString(9, QLatin1Char(' ')) + QStringLiteral("Ver ") + version +
                 QStringLiteral("          Build ") + date);
  fLabelVersion->setText(QStringLiteral("Ver ") + version + QStringLiteral("  vom ") + date);

  SetView(kPageInformation);

  // All three indexes are below 3 and so fit fPageResets; a reset that no page registered is an
  // empty function and is skipped.
  for (int index : {kPageRefit, kPageFirstFit, kPageTopographie})
    if (const TPageReset& reset = fPageResets[static_cast<size_t>(index)]) reset();

  // The information, program, contact and material pages lose their tabs and are reached through
  // the tagged controls, while HSA and Q-value keep theirs.
  SetTabShown(kPageInformation, false);
  SetTabShown(kPagePrg, false);
  SetTabShown(kPageContact, false);
  SetTabShown(kPageHSA, true);
  SetTabShown(kPageQWert, true);
  SetTabShown(kPageVideo, false);
  ShowPage(kPageInformation);

  // The film counts as present when the file exists in the current working directory, which need
  // not be the program's folder. SetFilmActive then shows or hides its row and tab.
  SetFilmActive(QFileInfo(QDir::current().filePath(QStringLiteral("QUON_Razerid.wmv"))).isFile());

  // Each mark registered by NewMarkedLabel gets the registered sign, while unfilled slots stay
  // null and are skipped.
  for (QLabel* mark : fTrademarks)
    if (mark) mark->setText(QStringLiteral("®"));
}

// Only the first show brings the information page to the front again; later shows keep the page
// that is in front.
void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!fShownOnce) {
    fShownOnce = true;
    ShowPage(kPageInformation);
  }
}
