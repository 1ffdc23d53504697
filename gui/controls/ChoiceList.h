#pragma once
// A list whose choice counts once it is settled: picked in the open list, or, after letters,
// arrow keys or the wheel moved the selection of the closed list, once Enter is pressed or
// the list is left. The wheel moves it only while it has the focus. Keyboard search
// ("Boston…") thus starts no calculation, and asks no question, letter by letter; Moved()
// says that the shown choice is no longer the settled one.

#include <QComboBox>

class QFocusEvent;
class QKeyEvent;
class QWheelEvent;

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
