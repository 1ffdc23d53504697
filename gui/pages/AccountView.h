#pragma once
// The account ("Rechenweg") of one eye's result in a window beside the page: read-only
// text a screen reader reads and the keyboard selects and copies, one line of the account
// a paragraph. The window does not block the page: typing goes on there, and the open
// window follows the result (Refresh). Escape closes it and hands the keyboard back to the
// page, where it was.

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "controls/SideWindow.h"

class QPlainTextEdit;
class QPushButton;

class TAccountView : public TSideWindow {
  Q_OBJECT

 public:
  // The account's present lines, asked for whenever the window shows them.
  using TLines = std::function<std::vector<std::string>()>;

  // name: the window's object name, its controls' names begin with it ("RAFitAccount");
  // title: what the account is of, for which eye; spoken: the text's accessible name.
  TAccountView(QWidget* window, const QString& name, const QString& title, const QString& spoken, TLines lines);

  // The account may have changed: an open window shows the present one.
  void Refresh() override;
  // The text shown, one line of the account a line.
  QString Text() const;

 protected:
  void FocusOnOpening() override;

 private:
  TLines fLines;
  QPlainTextEdit* fText = nullptr;
  QPushButton* fCopy = nullptr;
  QPushButton* fClose = nullptr;
};

// The button beside an eye's result that opens its account: "&Rechenweg" (Alt+R) for the
// right eye, "R&echenweg" (Alt+E) for the left. Pressed by its Alt letter, it leaves the
// keyboard where it was, as the copy buttons do.
QPushButton* NewAccountButton(QWidget* parent, const QString& name, const QString& spoken, bool rightEye,
                              TAccountView* view);
