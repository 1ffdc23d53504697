#pragma once
// A window beside the page for one eye's result. It does not block the page: typing goes on
// there while it is open, and the open window follows the result (Refresh). Its title stands
// inside it as a heading too, as not every desktop shows the window's own. Escape closes it
// and hands the keyboard back to the page, where it was.

#include <QDialog>

class QPushButton;
class QString;
class QVBoxLayout;

class TSideWindow : public QDialog {
 public:
  // window: the page's window; name: the window's object name, which begins its controls'
  // names; title: what it shows, for which eye.
  TSideWindow(QWidget* window, const QString& name, const QString& title);

  // Shows the window with the present content, or raises it when it is open.
  void Open();
  // The result may have changed: an open window shows the present content.
  virtual void Refresh() = 0;

 protected:
  // The column below the heading, which the window's content fills.
  QVBoxLayout* Column() const { return fColumn; }
  // A new "Schließen" button (Alt+S) that closes the window, for the content to place.
  QPushButton* NewCloseButton();
  // Puts the keyboard where reading or typing starts in a window just opened.
  virtual void FocusOnOpening() = 0;
  void hideEvent(QHideEvent* event) override;

 private:
  QVBoxLayout* fColumn = nullptr;
};
