/*
 * Builds an exclusive QButtonGroup from the given radio buttons and installs one key filter, owned
 * by the group, on every button. Each button's focus policy follows its checked state, so Tab
 * lands only on the chosen one. The filter handles the arrow keys by moving the focus to the next
 * usable button, wrapping round, and clicking it.
 */
#include "controls/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

namespace {

// Only the chosen button of a radio group takes the focus by Tab.
void TabStopOnChoice(QAbstractButton* button) {
  // ClickFocus keeps the other buttons clickable with the mouse but out of the Tab chain.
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
    // A key with any modifier other than the keypad one, such as Shift+Down, reaches the button
    // unhandled.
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
      // Adding n*n keeps the index non-negative before the modulo: with n=3, at=0 and step=-1, i=1
      // gives (-1+9)%3=2, the last button.
      QAbstractButton* next = buttons[(at + step * i + n * n) % n];
      // When every other button is disabled or hidden, nothing moves, but the arrow key is still
      // consumed.
      if (!next->isEnabled() || next->isHidden()) continue;
      next->setFocus(Qt::TabFocusReason);
      // click checks the button as a user would, and exclusivity unchecks the old one.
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
    // toggled fires on both the newly checked and the unchecked button, so both update their Tab
    // stop.
    QObject::connect(button, &QRadioButton::toggled, button, [button] { TabStopOnChoice(button); });
    TabStopOnChoice(button);
  }
  return group;
}
