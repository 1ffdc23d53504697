/*
 * Puts an eye's order lines on the clipboard as plain text and as rich text, and remembers the
 * plain text in a function-local static. ForgetCopiedOrder compares the clipboard against that
 * memory, so it only clears what a copy put there. Copy buttons go through ConnectSettledButton,
 * so the copy runs after the edited field is left, or empties the clipboard when no result is
 * shown.
 */
#include "controls/OrderClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

#include "controls/SettledButton.h"
#include "controls/WidgetFactories.h"

namespace {

// The plain text of the order lines put on the clipboard last.
QString& LastCopiedOrder() {
  static QString text;
  return text;
}

}  // namespace

void CopyLinesToClipboard(QTextEdit* staging, const std::vector<std::string>& lines) {
  QString plain;
  // CR LF goes between lines, never after the last: {"a","b"} gives "a\r\nb", and no lines give an
  // empty text.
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
  // The clipboard takes ownership of the mime data.
  QApplication::clipboard()->setMimeData(mime);
  LastCopiedOrder() = plain;
}

void ForgetCopiedOrder() {
  QString& last = LastCopiedOrder();
  // A clipboard that was copied to since then no longer matches and stays as it is.
  if (!last.isEmpty() && QApplication::clipboard()->text() == last) QApplication::clipboard()->clear();
  last.clear();
}

void ConnectCopyButton(QPushButton* button, const std::function<bool()>& shown, const std::function<void()>& copy) {
  ConnectSettledButton(button, [shown, copy] {
    if (shown())
      copy();
    else
      QApplication::clipboard()->clear();
  });
}

QString CopyCaption(bool rightEye) {
  // The & puts the mnemonic on K for the right eye and on p for the left.
  return rightEye ? QStringLiteral("&Kopieren") : QStringLiteral("Ko&pieren");
}
