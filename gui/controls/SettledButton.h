#pragma once
// A button whose click always arrives and finds the page settled: a click takes no focus
// from the field being edited, so no question that leaving the field raises can swallow it;
// the click then leaves that field itself (its rounding, checks, calculation and
// questions run), and only after every question is answered its action runs, with what the
// page shows by then. The keyboard reaches the button with Tab and presses it with Space,
// or with its Alt letter from anywhere on the page, which then leaves the keyboard where it
// was.

#include <QKeySequence>

#include <functional>

class QPushButton;

// `key`, when given, presses the button too while it is shown and enabled (Ctrl+P for
// printing) and, like the Alt letter, leaves the keyboard where it was.
void ConnectSettledButton(QPushButton* button, const std::function<void()>& action,
                          const QKeySequence& key = QKeySequence());
