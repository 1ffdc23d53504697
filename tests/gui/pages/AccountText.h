#pragma once
// The account ("Rechenweg") as quon-calc --explain prints it and as a page's window shows it.

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTest>

#include <string>

#include "pages/AccountView.h"

// The lines quon-calc prints under "Rechenweg:", without their indent, one a line.
inline QString ExplainBlock(const std::string& out) {
  const std::string head = "Rechenweg:\n";
  const auto at = out.find(head);
  if (at == std::string::npos) return {};
  QStringList lines;
  for (const QString& line : QString::fromStdString(out.substr(at + head.size())).split(u'\n', Qt::SkipEmptyParts))
    lines << (line.startsWith(QStringLiteral("  ")) ? line.mid(2) : line);
  return lines.join(u'\n');
}

// The text the open account window shows; empty when it is not open.
inline QString ShownAccount(const TAccountView* view) {
  if (!view || !view->isVisible()) return {};
  const auto* text = view->findChild<QPlainTextEdit*>(view->objectName() + QStringLiteral("Text"));
  return text ? text->toPlainText() : QString();
}
