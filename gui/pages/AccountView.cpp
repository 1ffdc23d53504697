/*
 * Builds the account window and the button that opens it. The window holds three controls: a
 * read-only text area filled from the `lines` callback, a copy button and a close button. Text()
 * asks the callback afresh on every call and joins the lines. Refresh rewrites the text area only
 * while the window is visible and the text has changed, and it restores the scroll position. The
 * copy button copies Text() itself, so it does not depend on what the text area shows.
 */
#include "pages/AccountView.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

#include "controls/EyeNames.h"
#include "controls/SettledButton.h"
#include "controls/WidgetFactories.h"

TAccountView::TAccountView(QWidget* window, const QString& name, const QString& title, const QString& spoken,
                           TLines lines)
    : TSideWindow(window, name, title), fLines(std::move(lines)) {
  QVBoxLayout* layout = Column();
  fText = new QPlainTextEdit(this);
  fText->setObjectName(name + QStringLiteral("Text"));
  fText->setReadOnly(true);
  fText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  fText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab goes on to the buttons; the text is read, not typed into.
  fText->setTabChangesFocus(true);
  fText->setAccessibleName(spoken);
  layout->addWidget(fText, 1);
  auto* row = new QHBoxLayout;
  fCopy = new QPushButton(QStringLiteral("&Kopieren"), this);
  fCopy->setObjectName(name + QStringLiteral("Copy"));
  fCopy->setAccessibleName(spoken + QStringLiteral(" kopieren"));
  fCopy->setToolTip(QStringLiteral("Rechenweg als Text in die Zwischenablage kopieren"));
  fCopy->setAutoDefault(false);
  // Text() is asked again here, so the clipboard gets the present account.
  connect(fCopy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(Text()); });
  fClose = NewCloseButton();
  fClose->setDefault(true);
  row->addWidget(fCopy);
  row->addStretch(1);
  row->addWidget(fClose);
  layout->addLayout(row);
  resize(760, 440);
}

void TAccountView::FocusOnOpening() {
  fText->moveCursor(QTextCursor::Start);
  fText->setFocus(Qt::OtherFocusReason);
}

void TAccountView::Refresh() {
  // Returning early on identical text also keeps the reader's cursor and selection, because
  // setPlainText would reset them.
  if (!isVisible()) return;
  const QString text = Text();
  if (text == fText->toPlainText()) return;
  // The reader keeps the place in an account that grew or shrank.
  const int scrolled = fText->verticalScrollBar()->value();
  fText->setPlainText(text);
  fText->verticalScrollBar()->setValue(scrolled);
}

QString TAccountView::Text() const {
  // The lines are those of the present account, also while the window is closed.
  QString text;
  for (const std::string& line : fLines()) {
    // A newline goes only between lines: {"a","b"} gives "a\nb", and an empty vector gives an
    // empty string.
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += Q(line);
  }
  return text;
}

QPushButton* NewAccountButton(QWidget* parent, const QString& name, const QString& spoken, bool rightEye,
                              TAccountView* view) {
  // The ampersand sits on a different letter for each eye, so the two buttons get different Alt
  // keys.
  auto* button = new QPushButton(rightEye ? QStringLiteral("&Rechenweg") : QStringLiteral("R&echenweg"), parent);
  button->setObjectName(name);
  NameForEye(button, spoken, rightEye);
  button->setToolTip(QStringLiteral("Zeigt, wie das Ergebnis zustande kommt"));
  ConnectSettledButton(button, [view] { view->Open(); });
  return button;
}
