/*
 * Builds the start page on the given widget and turns clicks on its entries into signals carrying
 * the page index from the table of pages. Calculation entries come in table order with clickable
 * texts. Further entries follow a second prompt, ordered by their place field, and the film entry
 * comes last. fFilm and fFilmLabel are kept so that SetFilmShown can show or hide that last row
 * later.
 */
#include "app/info/InformationPage.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "app/Glyphs.h"
#include "app/Labels.h"
#include "app/PageTable.h"
#include "app/PageTexts.h"
#include "controls/WidgetFactories.h"

TInformationPage::TInformationPage(QWidget* page, QObject* parent) : QObject(parent) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(28, 18, 28, 12);
  v->setSpacing(8);

  auto* heading =
      new TMarkedLabel(QStringLiteral("Willkommen beim QUON -Zavurov"), QStringLiteral("Willkommen beim QUON"), 1, page);
  heading->setObjectName(QStringLiteral("LabelWelcome"));
  heading->setProperty("quonRole", QStringLiteral("heading"));
  heading->setFont(HeadingFont(24));
  heading->SetMarkPixelSize(12);
  v->addWidget(heading);

  auto* intro = NewLabel(PageText("information.intro"), page, QStringLiteral("LabelIntro"));
  intro->setWordWrap(true);
  v->addWidget(intro);
  v->addSpacing(6);

  auto* prompt = NewLabel(PageText("information.prompt"), page, QStringLiteral("LabelPrompt"));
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
  // Only Calculations entries are taken, in table order. Each keeps its table index, so the signal
  // names the page whatever its row here.
  for (const TPageRow& pageRow : PageTable()) {
    const TStartEntry& e = pageRow.entry;
    if (e.group != TStartGroup::Calculations) continue;
    const int index = pageRow.index;
    QToolButton* b = NewPictureButton(e.glyph, 30, e.button, page);
    b->setAccessibleName(entryText(e));
    // Button and text send different signals but the same page index, so a receiver can tell which
    // was clicked.
    connect(b, &QToolButton::clicked, this, [this, index] { emit ButtonClicked(index); });
    // The texts react to clicks over about the same width, so the column reads as a list.
    auto* text = new TClickLabel(entryText(e), page);
    text->setObjectName(QString::fromLatin1(e.label));
    text->setMinimumWidth(400);
    connect(text, &TClickLabel::Clicked, this, [this, index] { emit TextClicked(index); });
    grid->addWidget(b, row, 0);
    grid->addWidget(text, row, 1);
    ++row;
  }
  // The empty third column takes all spare width, keeping buttons and texts packed against the
  // left margin.
  grid->setColumnStretch(2, 1);
  v->addLayout(grid);
  v->addSpacing(8);

  auto* further = NewLabel(PageText("information.further"), page, QStringLiteral("LabelFurther"));
  further->setProperty("quonRole", QStringLiteral("prompt"));
  v->addWidget(further);

  auto* grid2 = new QGridLayout;
  grid2->setContentsMargins(24, 2, 0, 2);
  grid2->setHorizontalSpacing(12);
  grid2->setVerticalSpacing(2);
  // Further entries are gathered as pointers into the table and sorted by place, so the page
  // follows place rather than table order; std::sort keeps no fixed order among equal places.
  std::vector<const TPageRow*> furtherRows;
  for (const TPageRow& pageRow : PageTable())
    if (pageRow.entry.group == TStartGroup::Further) furtherRows.push_back(&pageRow);
  std::sort(furtherRows.begin(), furtherRows.end(),
            [](const TPageRow* a, const TPageRow* b) { return a->entry.place < b->entry.place; });
  // Counts up by one for each further entry that has a markPrefix, so the first gets 2 and the
  // second 3.
  int nextMark = 2;
  row = 0;
  for (const TPageRow* pageRow : furtherRows) {
    const TStartEntry& e = pageRow->entry;
    const int index = pageRow->index;
    QToolButton* b = NewPictureButton(e.glyph, 30, e.button, page);
    // A separate name, when the entry has one, is what screen readers announce; otherwise the
    // displayed text is.
    b->setAccessibleName(e.name ? QString::fromUtf8(e.name) : entryText(e));
    connect(b, &QToolButton::clicked, this, [this, index] { emit ButtonClicked(index); });
    grid2->addWidget(b, row, 0);
    if (e.markPrefix) {
      auto* text = new TMarkedLabel(entryText(e), QString::fromUtf8(e.markPrefix), nextMark++, page);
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
  fFilm = NewPictureButton(TGlyph::Film, 30, "BtnFilm", page);
  fFilm->setAccessibleName(QStringLiteral("Informationsfilm über dieses Programm"));
  // The film button's click is passed on unchanged as FilmClicked, with no page index.
  connect(fFilm, &QToolButton::clicked, this, &TInformationPage::FilmClicked);
  grid2->addWidget(fFilm, row, 0);
  fFilmLabel = NewLabel(QStringLiteral("Informationsfilm über dieses Programm"), page, QStringLiteral("LabelFilm"));
  QFont bold = fFilmLabel->font();
  bold.setBold(true);
  fFilmLabel->setFont(bold);
  grid2->addWidget(fFilmLabel, row, 1);
  grid2->setColumnStretch(2, 1);
  v->addLayout(grid2);
  v->addStretch(1);
}

// Both members are always set by the constructor. Hidden widgets are left out of the grid's
// layout, so hiding them closes up the film row.
void TInformationPage::SetFilmShown(bool shown) {
  fFilmLabel->setVisible(shown);
  fFilm->setVisible(shown);
}
