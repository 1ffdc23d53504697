#include "pages/PageSupport.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

#include "controls/EyeNames.h"
#include "controls/Messages.h"
#include "controls/OrvekEdit.h"
#include "pages/PageHost.h"
#include "workflows/Common.h"

QLabel* NewLabel(const QString& text, QWidget* parent, const QString& name) {
  auto* label = new QLabel(text, parent);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

namespace {

// The font scaled by a factor, whether the style sizes it in points or in pixels.
QFont Scaled(QFont f, double factor) {
  if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * factor);
  else if (f.pixelSize() > 0)
    f.setPixelSize(qMax(1, qRound(f.pixelSize() * factor)));
  return f;
}

}  // namespace

QLabel* NewSubLabel(const QString& text, QWidget* parent, const QString& name) {
  QLabel* label = NewLabel(text, parent, name);
  label->setFont(Scaled(label->font(), 0.85));
  return label;
}

QVBoxLayout* NewPageLayout(QWidget* page, const QString& title, const QString& name, int spacing) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->setSpacing(spacing);
  QLabel* label = NewLabel(title, page, name);
  QFont f = Scaled(label->font(), 1.25);
  f.setBold(true);
  label->setFont(f);
  layout->addWidget(label);
  return layout;
}

TOrvekEdit* NewDisplay(QWidget* parent, const QString& name) {
  auto* field = new TOrvekEdit(parent);
  field->setObjectName(name);
  field->StandardLook();
  field->SetDataType(deText);
  field->setEnabled(false);
  QPalette pal = field->palette();
  pal.setColor(QPalette::Disabled, QPalette::Text, QColor(25, 25, 25));
  pal.setColor(QPalette::Disabled, QPalette::Base, QColor(238, 235, 245));
  field->setPalette(pal);
  return field;
}

TOrvekEdit* NewEyeField(TPageHost& host, QWidget* parent, const QString& prefix, bool right,
                        const orvek::FieldSpec& spec, int width, const QString& spoken) {
  auto* field = new TOrvekEdit(parent);
  field->setObjectName(prefix + Q(spec.name));
  field->ConfigureNumeric(spec);
  field->setFixedWidth(width);
  NameForEye(field, spoken.isEmpty() ? Q(spec.displayName) : spoken, right);
  host.ConnectOutOfRange(field);
  return field;
}

TOrvekEdit* NewEyeDisplay(QWidget* parent, const QString& prefix, bool right, const QString& name, int width,
                          const QString& spoken) {
  TOrvekEdit* field = NewDisplay(parent, prefix + name);
  field->setFixedWidth(width);
  NameForEye(field, spoken, right);
  return field;
}

TChoiceList* NewEyeList(QWidget* parent, const QString& prefix, bool right, const QString& name,
                        const QString& prompt, const QStringList& items, QLabel* label, const QString& spoken) {
  auto* combo = new TChoiceList(parent);
  combo->setObjectName(prefix + name);
  combo->addItems(items);
  combo->setPlaceholderText(prompt);
  combo->setCurrentIndex(-1);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  NameForEye(combo, spoken, right);
  label->setBuddy(combo);
  NameForEye(label, spoken, right);
  return combo;
}

void BuildEyeColumns(QWidget* page, QVBoxLayout* layout, const std::function<void(TEye eye, QWidget* column)>& build) {
  auto* columns = new QHBoxLayout;
  columns->setSpacing(10);
  layout->addLayout(columns, 1);
  for (TEye eye : {TEye::Right, TEye::Left}) {
    auto* column = new QWidget(page);
    columns->addWidget(column, 1);
    build(eye, column);
  }
}

namespace {

// Only the chosen button of a radio group takes the focus by Tab.
void TabStopOnChoice(QAbstractButton* button) {
  button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// The arrow keys of a radio group: the choice moves round the group, with the focus.
class TRadioGroupKeys : public QObject {
 public:
  explicit TRadioGroupKeys(QButtonGroup* group) : QObject(group), fGroup(group) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    int step = 0;
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left) step = -1;
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right) step = 1;
    if (step == 0) return false;
    const QList<QAbstractButton*> buttons = fGroup->buttons();
    const auto at = buttons.indexOf(qobject_cast<QAbstractButton*>(watched));
    if (at < 0) return false;
    const auto n = buttons.size();
    for (qsizetype i = 1; i < n; ++i) {
      QAbstractButton* next = buttons[(at + step * i + n * n) % n];
      if (!next->isEnabled() || next->isHidden()) continue;
      next->setFocus(Qt::TabFocusReason);
      next->click();
      break;
    }
    return true;
  }

 private:
  QButtonGroup* fGroup;
};

}  // namespace

QButtonGroup* NewRadioGroup(const std::vector<QRadioButton*>& buttons, QObject* parent) {
  auto* group = new QButtonGroup(parent);
  group->setExclusive(true);
  auto* keys = new TRadioGroupKeys(group);
  for (QRadioButton* button : buttons) {
    group->addButton(button);
    button->installEventFilter(keys);
    QObject::connect(button, &QRadioButton::toggled, button, [button] { TabStopOnChoice(button); });
    TabStopOnChoice(button);
  }
  return group;
}

void ReportOutOfRange(TMessages& messages, TOrvekEdit* field) {
  if (!field) return;
  messages.Beep();
  messages.Error(Q(workflows::OutOfRangeMessage(field->DATField().toStdString(), field->MinValue(),
                                                field->MaxValue(), LocaleDecimalSeparator(),
                                                field->TakesDioptres())));
  field->clear();
  if (field->isVisible()) {
    // The closed box handed the activation back; make sure the field's window has it.
    field->window()->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
  }
}

namespace {

const char* const kEnterOrderProperty = "quonEnterOrder";

// Whether Tab or Enter may put the focus on a control of `page`, once the page is shown.
bool TakesFocus(const QWidget* w, const QWidget* page) {
  return w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
         !w->isWindow();
}

// Where typing goes: a field that is not read-only, or a list.
constexpr char kNoEntryProperty[] = "quonNoEntry";

bool IsInput(const QWidget* w) {
  if (w->property(kNoEntryProperty).toBool()) return false;
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
  return qobject_cast<const QComboBox*>(w) != nullptr;
}

bool IsEmptyInput(const QWidget* w) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text().trimmed().isEmpty();
  if (const auto* list = qobject_cast<const QComboBox*>(w)) return list->currentIndex() < 0;
  return false;
}

// The page a control stands on: its ancestor that is a page of a page control.
QWidget* PageOf(QWidget* w) {
  for (; w && w->parentWidget(); w = w->parentWidget())
    if (qobject_cast<QStackedWidget*>(w->parentWidget())) return w;
  return nullptr;
}

// The controls of a page that take the focus by Tab, in Tab order.
std::vector<QWidget*> FocusChain(QWidget* page) {
  std::vector<QWidget*> chain;
  // The chain runs through the whole window; its length bounds the walk.
  const int limit = static_cast<int>(page->window()->findChildren<QWidget*>().size()) + 1;
  QWidget* w = page;
  for (int i = 0; i < limit; ++i) {
    w = w->nextInFocusChain();
    if (!w || w == page) break;
    if (page->isAncestorOf(w) && TakesFocus(w, page) &&
        std::find(chain.begin(), chain.end(), w) == chain.end())
      chain.push_back(w);
  }
  return chain;
}

// An Enter order: the controls in the order Enter walks them.
class TEnterOrder : public QObject {
 public:
  TEnterOrder(const std::vector<QWidget*>& order, QObject* parent) : QObject(parent) {
    for (QWidget* w : order) fOrder.emplace_back(w);
  }
  // The next control after `from` that takes the focus; nullptr when there is none.
  QWidget* After(const QWidget* from) const {
    const auto at = std::find(fOrder.begin(), fOrder.end(), from);
    if (at == fOrder.end()) return nullptr;
    const size_t n = fOrder.size();
    const auto start = static_cast<size_t>(at - fOrder.begin());
    for (size_t step = 1; step < n; ++step) {
      QWidget* w = fOrder[(start + step) % n];
      if (w && TakesFocus(w, w->window())) return w;
    }
    return nullptr;
  }

 private:
  std::vector<QPointer<QWidget>> fOrder;
};

const char* const kEnterDecisionProperty = "quonEnterDecision";

// A control's Enter decision (SetEnterDecision).
class TEnterDecision : public QObject {
 public:
  TEnterDecision(std::function<QWidget*()> next, QObject* parent) : QObject(parent), fNext(std::move(next)) {}
  QWidget* Next() const { return fNext(); }

 private:
  std::function<QWidget*()> fNext;
};

TEnterDecision* EnterDecisionOf(const QWidget* w) {
  return dynamic_cast<TEnterDecision*>(w->property(kEnterDecisionProperty).value<QObject*>());
}

// Where Enter takes the focus from `from`; nullptr where it goes as Tab goes.
QWidget* EnterTarget(QWidget* from) {
  if (auto* order = dynamic_cast<TEnterOrder*>(from->property(kEnterOrderProperty).value<QObject*>()))
    if (QWidget* next = order->After(from)) return next;
  QWidget* page = PageOf(from);
  if (!page) return nullptr;
  const std::vector<QWidget*> chain = FocusChain(page);
  if (chain.empty()) return nullptr;
  const auto at = std::find(chain.begin(), chain.end(), from);
  if (at == chain.end() || at + 1 == chain.end()) return chain.front();
  return *(at + 1);
}

}  // namespace

QWidget* FirstEmptyInput(QWidget* page) {
  if (!page) return nullptr;
  const std::vector<QWidget*> chain = FocusChain(page);
  for (QWidget* w : chain)
    if (IsInput(w) && IsEmptyInput(w)) return w;
  for (QWidget* w : chain)
    if (IsInput(w)) return w;
  return chain.empty() ? nullptr : chain.front();
}

void PassOverAsEntry(QWidget* control) { control->setProperty(kNoEntryProperty, true); }

QWidget* FirstEmptyOf(const std::vector<QWidget*>& inputs) {
  for (QWidget* w : inputs) {
    QWidget* page = PageOf(w);
    if (TakesFocus(w, page ? page : w->window()) && IsEmptyInput(w)) return w;
  }
  return nullptr;
}

bool FocusFirstEmptyInput(QWidget* page) {
  QWidget* w = FirstEmptyInput(page);
  if (!w) return false;
  w->setFocus(Qt::TabFocusReason);
  return true;
}

void SetEnterDecision(QWidget* from, std::function<QWidget*()> next) {
  auto* decision = new TEnterDecision(std::move(next), from);
  from->setProperty(kEnterDecisionProperty, QVariant::fromValue(static_cast<QObject*>(decision)));
}

void SetEnterOrder(const std::vector<QWidget*>& order) {
  if (order.empty()) return;
  auto* object = new TEnterOrder(order, order.front());
  for (QWidget* w : order) w->setProperty(kEnterOrderProperty, QVariant::fromValue(static_cast<QObject*>(object)));
}

QString CopyCaption(bool rightEye) {
  return rightEye ? QStringLiteral("&Kopieren") : QStringLiteral("Ko&pieren");
}

void RunPageReset(QWidget* page, const std::function<void()>& reset) {
  if (!reset) return;
  const TOrvekEdit::TExitSuspension quiet;
  reset();
  // Still without leave handling: the field the focus leaves here was just emptied or hidden.
  if (page && page->isVisible()) FocusFirstEmptyInput(page);
}

namespace {

// The plain text of the order lines put on the clipboard last.
QString& LastCopiedOrder() {
  static QString text;
  return text;
}

}  // namespace

void CopyLinesToClipboard(QTextEdit* staging, const std::vector<std::string>& lines) {
  QString plain;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) plain += QStringLiteral("\r\n");
    plain += Q(lines[i]);
  }
  auto* mime = new QMimeData;
  mime->setText(plain);
  if (staging) {
    staging->clear();
    for (const auto& line : lines) staging->append(Q(line));
    staging->selectAll();
    mime->setHtml(staging->document()->toHtml());
  }
  QApplication::clipboard()->setMimeData(mime);
  LastCopiedOrder() = plain;
}

void ForgetCopiedOrder() {
  QString& last = LastCopiedOrder();
  if (!last.isEmpty() && QApplication::clipboard()->text() == last) QApplication::clipboard()->clear();
  last.clear();
}

namespace {

// Notes the control that had the focus when a button's Alt letter was pressed, so that the
// keyboard can go back there once the button has done its work.
class TShortcutOrigin : public QObject {
 public:
  using QObject::QObject;
  QPointer<QWidget> origin;  // set from the Alt letter until the click is handled

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Shortcut) origin = QApplication::focusWidget();
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void ConnectSettledButton(QPushButton* button, const std::function<void()>& action, const QKeySequence& key) {
  button->setFocusPolicy(Qt::TabFocus);
  auto* shortcut = new TShortcutOrigin(button);
  button->installEventFilter(shortcut);
  if (!key.isEmpty()) {
    // Active while the button is shown and enabled, like its Alt letter.
    auto* extra = new QShortcut(key, button);
    extra->installEventFilter(shortcut);
    QObject::connect(extra, &QShortcut::activated, button, &QPushButton::click);
  }
  QObject::connect(button, &QPushButton::clicked, button, [button, shortcut, action] {
    const QPointer<QWidget> origin = std::exchange(shortcut->origin, nullptr);
    // The field being edited is left here: its leave handling runs, questions included.
    if (QApplication::focusWidget() != button && button->isVisible())
      button->setFocus(Qt::MouseFocusReason);
    action();
    // Pressed by its Alt letter, the button hands the keyboard back: typing goes on where it
    // was, not into whatever follows the button.
    if (origin && origin != button && origin->isVisible() && origin->isEnabled())
      origin->setFocus(Qt::ShortcutFocusReason);
  });
}

void ConnectCopyButton(QPushButton* button, const std::function<bool()>& shown, const std::function<void()>& copy) {
  ConnectSettledButton(button, [shown, copy] {
    if (shown())
      copy();
    else
      QApplication::clipboard()->clear();
  });
}

TEnterAsTab::TEnterAsTab(QWidget* window) : QObject(window), fWindow(window) {
  qApp->installEventFilter(this);
}

TEnterAsTab::~TEnterAsTab() {
  if (qApp) qApp->removeEventFilter(this);
}

namespace {

// A control that takes typed text.
bool TakesText(const QWidget* w) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
  if (const auto* edit = qobject_cast<const QTextEdit*>(w)) return !edit->isReadOnly();
  if (const auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return !edit->isReadOnly();
  return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

// Alt and a letter that no shortcut took: the Alt letter of a button that is disabled or
// hidden at the moment. It is no typing.
bool IsUnclaimedAltLetter(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  return mods == Qt::AltModifier && !key.text().isEmpty() && key.text().front().isPrint();
}

}  // namespace

bool TEnterAsTab::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // A shortcut that answers takes its key press before any control sees it; what comes
    // here with Alt is the letter of a button that does not answer now, and it is not typed
    // into the field that has the focus.
    if (widget && widget == QApplication::focusWidget() && widget->window() == fWindow && TakesText(widget) &&
        IsUnclaimedAltLetter(*key))
      return true;
    // Only the first delivery, to the focused control of this window; the key goes on
    // to that control afterwards.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && widget &&
        widget == QApplication::focusWidget() && widget->window() == fWindow) {
      if (const TEnterDecision* decision = EnterDecisionOf(widget)) {
        // The control is left first, onto its page, which takes no typing; its leave
        // handling and questions run. Only when the focus is still parked there does
        // Enter decide where it goes.
        QWidget* park = PageOf(widget);
        if (!park) park = widget->window();
        park->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() != park) return QObject::eventFilter(watched, event);
        if (QWidget* next = decision->Next()) {
          next->setFocus(Qt::TabFocusReason);
          return QObject::eventFilter(watched, event);
        }
      }
      if (QWidget* next = EnterTarget(widget)) {
        next->setFocus(Qt::TabFocusReason);
      } else {
        // focusNextChild is protected; a Tab press does the same through the window.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(fWindow, &tab);
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

TChoiceList::TChoiceList(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this] {
    if (fBrowsing) {
      fPending = true;
      emit Moved();
    } else {
      Settle();
    }
  });
  // A choice set from code (a reset) leaves nothing to settle.
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (!fBrowsing) fPending = false;
  });
}

void TChoiceList::Settle() {
  fPending = false;
  emit Chosen();
}

void TChoiceList::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && fPending) Settle();
  fBrowsing = true;
  QComboBox::keyPressEvent(event);
  fBrowsing = false;
}

void TChoiceList::wheelEvent(QWheelEvent* event) {
  // The wheel passing over the list on its way down the page chooses nothing.
  if (!hasFocus()) {
    event->ignore();
    return;
  }
  fBrowsing = true;
  QComboBox::wheelEvent(event);
  fBrowsing = false;
}

void TChoiceList::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // Opening the list or another window taking the keyboard is no leave.
  const bool left = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
  if (left && fPending) Settle();
}
