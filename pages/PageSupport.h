#pragma once
// Pieces every page widget and every page host uses alike: labels and display fields,
// the shared out-of-range reaction, the quiet page reset, the clipboard copy of order
// lines, and Enter moving on like Tab.

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class QWidget;
class TMessages;
class TOrvekEdit;

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QLabel* NewLabel(const QString& text, QWidget* parent, const QString& name = QString());
// A small second line beside or under a label, such as "Flach" beside "Radius".
QLabel* NewSubLabel(const QString& text, QWidget* parent, const QString& name = QString());
// The page's layout with its bold title on top.
QVBoxLayout* NewPageLayout(QWidget* page, const QString& title, const QString& name, int spacing = 2);
// A field that only shows text (lens type, material, derived values): disabled, but easy
// to read.
TOrvekEdit* NewDisplay(QWidget* parent, const QString& name);

// A value out of range: beep, the error message naming the field and its bounds with the
// user's separator, then the field is emptied and, when visible, gets the focus back.
void ReportOutOfRange(TMessages& messages, TOrvekEdit* field);

// Runs a page's reset without leave handling of the field it empties or hides; when the
// focused field was hidden, the focus goes to the page's first field.
void RunPageReset(QWidget* page, const std::function<void()>& reset);

// Puts order lines on the clipboard through the staging box: the plain text with CR LF
// between lines, as order e-mails expect, and the same lines as rich text.
void CopyLinesToClipboard(QTextEdit* staging, const std::vector<std::string>& lines);

// A copy button whose click always arrives: a click takes no focus from the field being
// edited, so no question that leaving the field raises can swallow it. The click then
// leaves that field itself (its rounding, checks, calculation and questions run), and
// only after every question is answered `copy` runs with what the page shows by then.
// When it shows no result any more (`shown` false), the clipboard is emptied rather than
// keeping an earlier order. The keyboard reaches the button with Tab and presses it with
// Space.
void ConnectCopyButton(QPushButton* button, const std::function<bool()>& shown,
                       const std::function<void()>& copy);

// Enter in a control of `window` moves the focus on as Tab would; the key still reaches
// the control. Installed on the application, it previews every key press.
class TEnterAsTab : public QObject {
 public:
  explicit TEnterAsTab(QWidget* window);
  ~TEnterAsTab() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* fWindow;
};
