#pragma once
// The keyboard's way through a page: Enter moving on as Tab does (along an Enter order
// where a page sets one, or by a decision made once the field is left), where typing starts
// on a page (its first empty input) and where the focus goes after a reset. Every page and
// the window use it alike.

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

// Where typing starts on a page: its first empty input (a field without text, a list
// without a choice) in Tab order, else its first input, else its first control that takes
// the focus by Tab. Only shown, enabled controls count; nullptr when there is none.
QWidget* FirstEmptyInput(QWidget* page);
// A control that takes typing but where a page's typing does not start (the record's
// patient reference): FirstEmptyInput passes it over.
void PassOverAsEntry(QWidget* control);
// Puts the focus there; false when the page has no such control.
bool FocusFirstEmptyInput(QWidget* page);
// The first of `inputs` that is empty and can take the focus; nullptr when none is.
QWidget* FirstEmptyOf(const std::vector<QWidget*>& inputs);

// Runs a page's reset without leave handling of the field it empties or hides; a page in
// front then has the focus on its first empty input, where the next patient begins.
void RunPageReset(QWidget* page, const std::function<void()>& reset);

// The order Enter walks through a page's controls, which may differ from Tab's: each
// control's next is the following one in `order` that is shown and enabled, after the last
// comes the first again. Controls not in an Enter order move on as Tab does, within their
// page.
void SetEnterOrder(const std::vector<QWidget*>& order);

// Where Enter goes from `from` is decided only after `from` has been left: its leave handling
// runs first (a result may come to be shown by it, a question be answered), then `next`
// names the control to go to. When the leave handling keeps the focus for itself (a value
// refused and emptied), the focus stays there. A nullptr from `next` goes on as Tab does.
void SetEnterDecision(QWidget* from, std::function<QWidget*()> next);

// Enter in a control of `window` moves the focus on: along the page's Enter order, else as
// Tab would, but never off the page (after its last control comes its first). The key still
// reaches the control. Alt and a letter that no shortcut took (a disabled button's) is
// dropped rather than typed into a text field. Installed on the application, it previews
// every key press.
class TEnterAsTab : public QObject {
 public:
  explicit TEnterAsTab(QWidget* window);
  ~TEnterAsTab() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* fWindow;
};
