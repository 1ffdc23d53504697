// The table of the window's pages, in the order of their tabs (and of TPageIndex).
#include "app/PageTable.h"

#include <QLabel>

#include <array>

#include "app/MainForm.h"
#include "pages/ConverterPages.h"
#include "pages/FirstFitPage.h"
#include "pages/RefitPage.h"
#include "pages/TopographyPage.h"

const std::array<TPageRow, kPageCount>& TMainForm::PageTable() {
  static constexpr std::array<TPageRow, kPageCount> kTable = {{
      {kPageFirstFit, "TabSheetFirstFit", "Anpassvorschlag",
       [](TMainForm& form, QWidget*) { form.fFirstFitPage = new TFirstFitPage(form, &form); }, 2, 4, TPageTab::Shown,
       {TStartGroup::Calculations, 0, "SpeedBtnFit", TGlyph::Fit,
        "Einen Anpassvorschlag für eine formstabile Contactlinse berechnen", "Label71"}},
      {kPageRefit, "TabSheetRefit", "Formstabile Rezeptlinse",
       [](TMainForm& form, QWidget*) { new TRefitPage(form, &form); }, 1, 5, TPageTab::Shown,
       {TStartGroup::Calculations, 0, "SpeedBtnRefit", TGlyph::Refit,
        "Eine formstabile Rezeptlinse auf Basis einer Messlinse berechnen", "Label72"}},
      {kPageTopographie, "TabSheetTopographie", "HH-Topometrie",
       [](TMainForm& form, QWidget*) { new TTopographyPage(form, &form); }, 3, 6, TPageTab::Shown,
       {TStartGroup::Calculations, 0, "SpeedButton1", TGlyph::Topo, "Berechnen von HH-Topometriewerten", "Label82"}},
      {kPageHSA, "TabSheetHSA", "HSA-Umrechnung", [](TMainForm& form, QWidget*) { new THsaPage(form, &form); }, 0, 7,
       TPageTab::Shown,
       {TStartGroup::Calculations, 0, "SpeedButton2", TGlyph::HSA, "Refraktionswerte auf HSA 0 umrechnen", "Label85"}},
      {kPageQWert, "TabSheetQWert", "Umrechnung Q-Wert auf Exzentrizität",
       [](TMainForm& form, QWidget*) { new TQWertPage(form, &form); }, 0, 8, TPageTab::Shown,
       {TStartGroup::Calculations, 0, "SpeedButton3", TGlyph::QValue, "Q-Werte in Exzentrizitäten umrechnen",
        "Label88"}},
      {kPageInformation, "TabSheetInformation", "Information",
       [](TMainForm& form, QWidget* page) { form.CreateInformationPage(page); }, 0, 0, TPageTab::Hidden, {}},
      {kPagePrg, "TabSheetPrg", "Informationen zum Programm",
       [](TMainForm& form, QWidget* page) {
         form.CreateProgramPage(page);
         form.fLabelVersion->setText(form.fVersionText);
       },
       0, 1, TPageTab::Hidden,
       {TStartGroup::Further, 1, "SpeedButton5", TGlyph::Terms, "AGBs und Informationen zum Programm QUON   -RAZERID",
        "LabelPrg", "AGBs und Informationen zum Programm", "AGBs und Informationen zum Programm QUON"}},
      {kPageContact, "TabSheetContact", "Kontakte zu ORVEK",
       [](TMainForm& form, QWidget* page) { form.CreateContactPage(page); }, 0, 2, TPageTab::Hidden,
       {TStartGroup::Further, 0, "SpeedButton4", TGlyph::Contact, "Ansprechpartner bei der {company}", "LabelContact"}},
      {kPageVideo, "TabSheetVideo", "Informationsmaterial",
       [](TMainForm& form, QWidget* page) { form.CreateVideoPage(page); }, 0, 3, TPageTab::WithFilm, {}},
  }};
  static_assert([] {
    for (std::size_t i = 0; i < kTable.size(); ++i)
      if (kTable[i].index != static_cast<int>(i)) return false;
    return true;
  }(), "the rows stand in the order of their index");
  return kTable;
}
