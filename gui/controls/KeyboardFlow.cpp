#include "controls/KeyboardFlow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "controls/OrvekEdit.h"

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

void RunPageReset(QWidget* page, const std::function<void()>& reset) {
  if (!reset) return;
  const TOrvekEdit::TExitSuspension quiet;
  reset();
  // Still without leave handling: the field the focus leaves here was just emptied or hidden.
  if (page && page->isVisible()) FocusFirstEmptyInput(page);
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
        // The window's own focus, whether or not the window is active again yet: a question
        // box hands the activation back only later, as the window manager gets to it.
        if (park->window()->focusWidget() != park) return QObject::eventFilter(watched, event);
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
