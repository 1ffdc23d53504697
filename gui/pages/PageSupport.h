#pragma once
// Pieces every page widget and every page host uses alike: labels and display fields,
// the shared out-of-range reaction, the quiet page reset, the clipboard copy of order
// lines, lists whose choice counts once settled, and the keyboard's way through a page:
// Enter moving on, and the focus where typing starts.

#include <QComboBox>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QFocusEvent;
class QKeyEvent;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QWheelEvent;
class QTextEdit;
class QVBoxLayout;
class QWidget;
class TChoiceList;
class TMessages;
class TOrvekEdit;
class TPageHost;
enum class TEye : std::uint8_t;
namespace orvek {
struct FieldSpec;
}

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QLabel* NewLabel(const QString& text, QWidget* parent, const QString& name = QString());
// A small second line beside or under a label, such as "Flach" beside "Radius".
QLabel* NewSubLabel(const QString& text, QWidget* parent, const QString& name = QString());
// The page's layout with its bold title on top.
QVBoxLayout* NewPageLayout(QWidget* page, const QString& title, const QString& name, int spacing = 2);
// A field that only shows text (lens type, material, derived values): disabled, but easy
// to read.
TOrvekEdit* NewDisplay(QWidget* parent, const QString& name);

// The builders of the per-eye pages. `prefix` is the eye's "RA" or "LA", which begins
// the object names of its controls; `right` says for which eye a screen reader names them.
// An eye's numeric field, named `prefix` + the field's object name, `width` pixels wide,
// with the field's decimals, step and range, named for the eye by `spoken` (else the
// field's display name) and connected to the host's out-of-range message.
TOrvekEdit* NewEyeField(TPageHost& host, QWidget* parent, const QString& prefix, bool right,
                        const orvek::FieldSpec& spec, int width, const QString& spoken = QString());
// An eye's display field `prefix` + name of `width` pixels, named for the eye by `spoken`.
TOrvekEdit* NewEyeDisplay(QWidget* parent, const QString& prefix, bool right, const QString& name, int width,
                          const QString& spoken);
// An eye's list `prefix` + name of `items` that shows `prompt` while nothing is chosen,
// with `label` in front of it. Screen readers on Linux speak a list's chosen item as its
// name and the label that names it as the list's label, so both say `spoken` for the eye.
TChoiceList* NewEyeList(QWidget* parent, const QString& prefix, bool right, const QString& name,
                        const QString& prompt, const QStringList& items, QLabel* label, const QString& spoken);
// The two eyes' columns side by side in `layout`, taking its free height; each column is
// made just before `build` fills it, the right eye's first.
void BuildEyeColumns(QWidget* page, QVBoxLayout* layout, const std::function<void(TEye eye, QWidget* column)>& build);

// Radio buttons of one choice, one of them chosen: an exclusive group, announced to screen
// readers as radio buttons. As on every desktop, Tab reaches the group once, on the button
// chosen (also after a choice made by code); the arrow keys move the choice, Up and Left to
// the button before, Down and Right to the next, round the group; Space chooses.
QButtonGroup* NewRadioGroup(const std::vector<QRadioButton*>& buttons, QObject* parent);

// A value out of range: beep, the error message naming the field and its bounds with the
// user's separator, then the field is emptied and, when visible, gets the focus back.
void ReportOutOfRange(TMessages& messages, TOrvekEdit* field);

// Runs a page's reset without leave handling of the field it empties or hides; a page in
// front then has the focus on its first empty input, where the next patient begins.
void RunPageReset(QWidget* page, const std::function<void()>& reset);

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

// Puts order lines on the clipboard through the staging box: the plain text with CR LF
// between lines, as order e-mails expect, and the same lines as rich text.
void CopyLinesToClipboard(QTextEdit* staging, const std::vector<std::string>& lines);
// Empties the clipboard while it still holds the order lines a copy button put there, so
// that after "Neu rechnen" no order of the patient before is pasted by mistake; anything
// else on the clipboard stays.
void ForgetCopiedOrder();

// A copy button whose click always arrives: a click takes no focus from the field being
// edited, so no question that leaving the field raises can swallow it. The click then
// leaves that field itself (its rounding, checks, calculation and questions run), and
// only after every question is answered `copy` runs with what the page shows by then.
// When it shows no result any more (`shown` false), the clipboard is emptied rather than
// keeping an earlier order. The keyboard reaches the button with Tab and presses it with
// Space, or with its Alt letter from anywhere on the page, which then leaves the keyboard
// where it was.
void ConnectCopyButton(QPushButton* button, const std::function<bool()>& shown,
                       const std::function<void()>& copy);

// A button whose click always arrives and finds the page settled, as a copy button's does:
// it leaves the field being edited, and `action` runs once every question is answered. `key`,
// when given, presses it too while it is shown and enabled (Ctrl+P for printing) and, like
// the Alt letter, leaves the keyboard where it was.
void ConnectSettledButton(QPushButton* button, const std::function<void()>& action,
                          const QKeySequence& key = QKeySequence());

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

// The caption "Kopieren" of an eye's copy button with that eye's mnemonic, so that both
// eyes' buttons stand side by side: Alt+K for the right eye, Alt+P for the left.
QString CopyCaption(bool rightEye);

// A list whose choice counts once it is settled: picked in the open list, or, after letters,
// arrow keys or the wheel moved the selection of the closed list, once Enter is pressed or
// the list is left. The wheel moves it only while it has the focus. Keyboard search ("Boston…") thus starts no calculation, and asks no
// question, letter by letter; Moved() says that the shown choice is no longer the settled
// one.
class TChoiceList : public QComboBox {
  Q_OBJECT

 public:
  explicit TChoiceList(QWidget* parent = nullptr);

 signals:
  void Chosen();
  void Moved();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Settle();

  bool fBrowsing = false;  // a key or the wheel is being handled on the closed list
  bool fPending = false;   // the selection moved and is not yet settled
};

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
