#pragma once
// The page "Kontakte zu ORVEK": the maker's address, telephone numbers and e-mail. It also
// holds the hidden rich-text box through which the copy buttons fill the clipboard.

#include <QObject>

class QTextEdit;
class QWidget;

class TContactPage : public QObject {
  Q_OBJECT

 public:
  // Builds the page's controls on `page`.
  TContactPage(QWidget* page, QObject* parent);

  // The hidden staging box of the clipboard (EditClipBoard).
  QTextEdit* ClipBoardBox() const { return fEditClipBoard; }

 private:
  QTextEdit* fEditClipBoard = nullptr;
};
