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
      {.index = kPageFirstFit,
       .name = "TabSheetFirstFit",
       .caption = "Anpassvorschlag",
       .build = [](TMainForm& form, QWidget*) { form.fFirstFitPage = new TFirstFitPage(form, &form); },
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
       .build = [](TMainForm& form, QWidget*) { new TRefitPage(form, &form); },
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
       .build = [](TMainForm& form, QWidget*) { new TTopographyPage(form, &form); },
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
       .build = [](TMainForm& form, QWidget*) { new THsaPage(form, &form); },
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
       .build = [](TMainForm& form, QWidget*) { new TQWertPage(form, &form); },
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
       .build = [](TMainForm& form, QWidget* page) { form.CreateInformationPage(page); },
       .resetOrder = 0,
       .buildOrder = 0,
       .tab = TPageTab::Hidden,
       .entry = {}},
      {.index = kPagePrg,
       .name = "TabSheetPrg",
       .caption = "Informationen zum Programm",
       .build =
           [](TMainForm& form, QWidget* page) {
             form.CreateProgramPage(page);
             form.fLabelVersion->setText(form.fVersionText);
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
       .build = [](TMainForm& form, QWidget* page) { form.CreateContactPage(page); },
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
       .build = [](TMainForm& form, QWidget* page) { form.CreateVideoPage(page); },
       .resetOrder = 0,
       .buildOrder = 3,
       .tab = TPageTab::WithFilm,
       .entry = {}},
  }};
  static_assert(
      [] {
        for (std::size_t i = 0; i < kTable.size(); ++i)
          if (kTable[i].index != static_cast<int>(i)) return false;
        return true;
      }(),
      "the rows stand in the order of their index");
  return kTable;
}
