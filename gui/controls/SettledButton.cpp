#include "controls/SettledButton.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

#include <utility>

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
