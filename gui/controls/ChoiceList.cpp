#include "controls/ChoiceList.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>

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
