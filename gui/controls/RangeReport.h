#pragma once
// The shared reaction to a value out of range, which the window and its pages use alike.

class TMessages;
class TOrvekEdit;

// Beep, the error message naming the field and its bounds with the user's separator (and
// for a corneal radius field, that it takes keratometer readings too), then the field is
// emptied and, when visible, gets the focus back.
void ReportOutOfRange(TMessages& messages, TOrvekEdit* field);
