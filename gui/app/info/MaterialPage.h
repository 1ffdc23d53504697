#pragma once
// The page "Informationsmaterial": the maker's two videos and six documents, each an entry
// with its picture button. A click says which video or document it stands for; the
// window's hooks open it.

#include <QObject>

class QWidget;

class TMaterialPage : public QObject {
  Q_OBJECT

 public:
  // Builds the page's controls on `page`.
  TMaterialPage(QWidget* page, QObject* parent);

 signals:
  // A video entry (tag 0 the program video, 1 the lens's video) or a document entry (tag 0
  // to 6).
  void VideoClicked(int tag);
  void DocumentClicked(int tag);
};
