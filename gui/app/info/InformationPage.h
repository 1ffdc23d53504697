#pragma once
// The start page "Information": a welcome, and the entries of the pages the table of pages
// lists on it (picture button and text), the calculations first, then the further
// information, and the film about the program while it is found. A click on an entry says
// which page it stands for; the window brings that page to the front.

#include <QObject>

class QLabel;
class QToolButton;
class QWidget;

class TInformationPage : public QObject {
  Q_OBJECT

 public:
  // Builds the page's controls on `page`.
  TInformationPage(QWidget* page, QObject* parent);

  // The film's entry shows while the program video is found.
  void SetFilmShown(bool shown);

 signals:
  // An entry's picture button (ButtonClicked) or text (TextClicked): the page it opens.
  void ButtonClicked(int page);
  void TextClicked(int page);
  void FilmClicked();

 private:
  QToolButton* fFilm = nullptr;
  QLabel* fFilmLabel = nullptr;
};
