#pragma once
// The order text of the lens pages on the clipboard: the copy buttons put an eye's order
// lines there, "Neu rechnen" takes the last order off again.

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTextEdit;

// Puts order lines on the clipboard through the staging box: the plain text with CR LF
// between lines, as order e-mails expect, and the same lines as rich text.
void CopyLinesToClipboard(QTextEdit* staging, const std::vector<std::string>& lines);
// Empties the clipboard while it still holds the order lines a copy button put there, so
// that after "Neu rechnen" no order of the patient before is pasted by mistake; anything
// else on the clipboard stays.
void ForgetCopiedOrder();

// A copy button whose click always arrives (a settled button, controls/SettledButton.h):
// only after every question that leaving the field being edited raises is answered does
// `copy` run, with what the page shows by then. When it shows no result any more (`shown`
// false), the clipboard is emptied rather than keeping an earlier order.
void ConnectCopyButton(QPushButton* button, const std::function<bool()>& shown,
                       const std::function<void()>& copy);

// The caption "Kopieren" of an eye's copy button with that eye's mnemonic, so that both
// eyes' buttons stand side by side: Alt+K for the right eye, Alt+P for the left.
QString CopyCaption(bool rightEye);
