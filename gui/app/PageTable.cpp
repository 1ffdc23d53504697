// The table of the window's pages, in the order of their tabs (and of their indices). The
// one place of the window's floor that knows the page classes: it builds them and connects
// what passes between them (the topography's keratometry into the first-fit page, the
// first-fit page and the prescription-lens page as one sitting), and the information
// pages' entries to the window's navigation and media hooks.
#include "app/PageTable.h"

#include <QObject>

#include <array>

#include "app/MainForm.h"
#include "app/info/ContactPage.h"
#include "app/info/InformationPage.h"
#include "app/info/MaterialPage.h"
#include "app/info/ProgramPage.h"
#include "pages/FirstFitPage.h"
#include "pages/HsaPage.h"
#include "pages/Keratometry.h"
#include "pages/QWertPage.h"
#include "pages/RecordActions.h"
#include "pages/RefitPage.h"
#include "pages/TopographyPage.h"

namespace {

// The tab sheet is ignored: the page gets the window as its host. The lambda looks up the
// first-fit page at each transfer, so that page need not exist when the topography page is built.
// The window, as the connection's context, ends the connection when it goes.
QObject* BuildTopography(TMainForm& form, QWidget*) {
  auto* topography = new TTopographyPage(form, &form);
  // The first-fit page takes the transfer, built first if need be.
  QObject::connect(topography, &TTopographyPage::KeratometryForFirstFit, &form,
                   [&form](TEye eye, const TKeratometry& values) {
                     // PageObject() builds the first-fit page if it is not built yet. If what it
                     // returns is no first-fit page, the cast gives nullptr and the values are
                     // dropped.
                     if (auto* firstFit = qobject_cast<TFirstFitPage*>(form.PageObject(kPageFirstFit)))
                       firstFit->TakeKeratometry(eye, values);
                   });
  return topography;
}

// The prescription-lens page joins the first-fit page (built first if need be) in one
// sitting: the proposal carried in as the trial lens, one patient reference, one record.
QObject* BuildRefit(TMainForm& form, QWidget*) {
  auto* refit = new TRefitPage(form, &form);
  // Unlike in the topography row, the lookup happens once, while the refit page is built, so
  // building it builds the first-fit page first. If no first-fit page comes back, the refit page
  // stands alone, with no trial lens carried in and no joined record.
  if (auto* firstFit = qobject_cast<TFirstFitPage*>(form.PageObject(kPageFirstFit))) {
    QObject::connect(firstFit, &TFirstFitPage::TrialLensForRefit, refit, &TRefitPage::TakeTrialLens);
    TRecordActions::JoinSitting(*firstFit->RecordActions(), *refit->RecordActions());
  }
  return refit;
}

QObject* BuildInformation(TMainForm& form, QWidget* page) {
  // The information pages are handed their tab sheet `page` together with the window; the
  // calculation pages ignore that argument.
  auto* information = new TInformationPage(page, &form);
  QObject::connect(information, &TInformationPage::ButtonClicked, &form, &TMainForm::BtnBackClick);
  QObject::connect(information, &TInformationPage::TextClicked, &form, &TMainForm::LabelClick);
  QObject::connect(information, &TInformationPage::FilmClicked, &form, &TMainForm::BtnFilmClick);
  QObject::connect(&form, &TMainForm::FilmActiveChanged, information, &TInformationPage::SetFilmShown);
  // The connection carries only later changes of the film state. Setting the current state once
  // here keeps a page built after the video was looked for from missing the state already reached.
  information->SetFilmShown(form.FilmActive());
  return information;
}

QObject* BuildMaterial(TMainForm& form, QWidget* page) {
  auto* material = new TMaterialPage(page, &form);
  // The entries' numbers go to the window's handlers, which call the hooks given with
  // SetMediaHooks().
  QObject::connect(material, &TMaterialPage::VideoClicked, &form, &TMainForm::ImageClick);
  QObject::connect(material, &TMaterialPage::DocumentClicked, &form, &TMainForm::ImagePDFClick);
  return material;
}

}  // namespace

// A function-local constexpr array, returned by reference for the program's life. From its rows,
// only Information (0) is built with the window, then Prg 1, Contact 2, Video 3, FirstFit 4, Refit
// 5, Topographie 6, HSA 7, QWert 8. At the start the resets run Refit 1, FirstFit 2, Topographie
// 3; the other pages have 0, so "Neu rechnen" is hidden while they are in front.
const std::array<TPageRow, kPageCount>& PageTable() {
  // In the Further block Contact (place 0) stands above Prg (place 1), against the table's order.
  // Information and Video have no start-page entry, and Video's tab shows only while the film is
  // found.
  static constexpr std::array<TPageRow, kPageCount> kTable = {{
      {.index = kPageFirstFit,
       .name = "TabSheetFirstFit",
       .caption = "Anpassvorschlag",
       .build = [](TMainForm& form, QWidget*) -> QObject* { return new TFirstFitPage(form, &form); },
       .resetOrder = 2,
       .buildOrder = 4,
       .tab = TPageTab::Shown,
       .entry = {.group = TStartGroup::Calculations,
                 .button = "SpeedBtnFit",
                 .glyph = TGlyph::Fit,
                 .text = "Einen Anpassvorschlag für eine formstabile Contactlinse berechnen",
                 .label = "Label71"}},
      {.index = kPageRefit,
       .name = "TabSheetRefit",
       .caption = "Formstabile Rezeptlinse",
       .build = BuildRefit,
       .resetOrder = 1,
       .buildOrder = 5,
       .tab = TPageTab::Shown,
       .entry = {.group = TStartGroup::Calculations,
                 .button = "SpeedBtnRefit",
                 .glyph = TGlyph::Refit,
                 .text = "Eine formstabile Rezeptlinse auf Basis einer Messlinse berechnen",
                 .label = "Label72"}},
      {.index = kPageTopographie,
       .name = "TabSheetTopographie",
       .caption = "HH-Topometrie",
       .build = BuildTopography,
       .resetOrder = 3,
       .buildOrder = 6,
       .tab = TPageTab::Shown,
       .entry = {.group = TStartGroup::Calculations,
                 .button = "SpeedButton1",
                 .glyph = TGlyph::Topo,
                 .text = "Berechnen von HH-Topometriewerten",
                 .label = "Label82"}},
      {.index = kPageHSA,
       .name = "TabSheetHSA",
       .caption = "HSA-Umrechnung",
       .build = [](TMainForm& form, QWidget*) -> QObject* { return new THsaPage(form, &form); },
       .resetOrder = 0,
       .buildOrder = 7,
       .tab = TPageTab::Shown,
       .entry = {.group = TStartGroup::Calculations,
                 .button = "SpeedButton2",
                 .glyph = TGlyph::HSA,
                 .text = "Refraktionswerte auf HSA 0 umrechnen",
                 .label = "Label85"}},
      {.index = kPageQWert,
       .name = "TabSheetQWert",
       .caption = "Umrechnung Q-Wert auf Exzentrizität",
       .build = [](TMainForm& form, QWidget*) -> QObject* { return new TQWertPage(form, &form); },
       .resetOrder = 0,
       .buildOrder = 8,
       .tab = TPageTab::Shown,
       .entry = {.group = TStartGroup::Calculations,
                 .button = "SpeedButton3",
                 .glyph = TGlyph::QValue,
                 .text = "Q-Werte in Exzentrizitäten umrechnen",
                 .label = "Label88"}},
      {.index = kPageInformation,
       .name = "TabSheetInformation",
       .caption = "Information",
       .build = BuildInformation,
       .resetOrder = 0,
       .buildOrder = 0,
       .tab = TPageTab::Hidden,
       .entry = {}},
      {.index = kPagePrg,
       .name = "TabSheetPrg",
       .caption = "Informationen zum Programm",
       .build = [](TMainForm& form, QWidget* page) -> QObject* {
         // The program file and version text are read from the window at the moment this row
         // builds the page.
         return new TProgramPage(page, form.ProgramFile(), form.VersionText(), &form);
       },
       .resetOrder = 0,
       .buildOrder = 1,
       .tab = TPageTab::Hidden,
       .entry = {.group = TStartGroup::Further,
                 .place = 1,
                 .button = "SpeedButton5",
                 .glyph = TGlyph::Terms,
                 .text = "AGBs und Informationen zum Programm QUON   -RAZERID",
                 .label = "LabelPrg",
                 .name = "AGBs und Informationen zum Programm",
                 .markPrefix = "AGBs und Informationen zum Programm QUON"}},
      {.index = kPageContact,
       .name = "TabSheetContact",
       .caption = "Kontakte zu ORVEK",
       .build = [](TMainForm& form, QWidget* page) -> QObject* { return new TContactPage(page, &form); },
       .resetOrder = 0,
       .buildOrder = 2,
       .tab = TPageTab::Hidden,
       .entry = {.group = TStartGroup::Further,
                 .place = 0,
                 .button = "SpeedButton4",
                 .glyph = TGlyph::Contact,
                 .text = "Ansprechpartner bei der {company}",
                 .label = "LabelContact"}},
      {.index = kPageVideo,
       .name = "TabSheetVideo",
       .caption = "Informationsmaterial",
       .build = BuildMaterial,
       .resetOrder = 0,
       .buildOrder = 3,
       .tab = TPageTab::WithFilm,
       .entry = {}},
  }};
  // Checked at compile time: each row's index must equal its position, so kTable[i] is page i and
  // the table can be indexed by page number. Moving HSA's row behind QWert's without swapping
  // their indices fails at i = 3.
  static_assert(
      [] {
        for (std::size_t i = 0; i < kTable.size(); ++i)
          if (kTable[i].index != static_cast<int>(i)) return false;
        return true;
      }(),
      "the rows stand in the order of their index");
  return kTable;
}
