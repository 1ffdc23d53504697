#pragma once
// Radio buttons of one choice, one of them chosen.

#include <vector>

class QButtonGroup;
class QObject;
class QRadioButton;

// An exclusive group, announced to screen readers as radio buttons. As on every desktop,
// Tab reaches the group once, on the button chosen (also after a choice made by code); the
// arrow keys move the choice, Up and Left to the button before, Down and Right to the next,
// round the group; Space chooses.
QButtonGroup* NewRadioGroup(const std::vector<QRadioButton*>& buttons, QObject* parent);
