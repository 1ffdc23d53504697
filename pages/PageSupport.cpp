/*
 * Holds helpers shared by the pages: labels and bold titles with scaled fonts, read-only display
 * fields, the out-of-range report, a reset runner that keeps focus on the page, copying lines to
 * the clipboard, and an event filter that turns Enter into Tab within one window.
 */
#include "pages/PageSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "controls/Messages.h"
#include "controls/OrvekEdit.h"
#include "pages/Common.h"

QLabel* NewLabel(const QString& text, QWidget* parent, const QString& name) {
  auto* label = new QLabel(text, parent);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

namespace {

// The font scaled by a factor, whether the style sizes it in points or in pixels.
QFont Scaled(QFont f, double factor) {
  // A font set in pixels reports a point size of -1, so its pixel size is scaled instead and kept
  // at one pixel or more. Example: 12 px at 0.85 gives 10 px.
  if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * factor);
  else if (f.pixelSize() > 0)
    f.setPixelSize(qMax(1, qRound(f.pixelSize() * factor)));
  return f;
}

}  // namespace

QLabel* NewSubLabel(const QString& text, QWidget* parent, const QString& name) {
  QLabel* label = NewLabel(text, parent, name);
  label->setFont(Scaled(label->font(), 0.85));
  return label;
}

QVBoxLayout* NewPageLayout(QWidget* page, const QString& title, const QString& name, int spacing) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->setSpacing(spacing);
  QLabel* label = NewLabel(title, page, name);
  QFont f = Scaled(label->font(), 1.25);
  f.setBold(true);
  label->setFont(f);
  layout->addWidget(label);
  return layout;
}

TOrvekEdit* NewDisplay(QWidget* parent, const QString& name) {
  auto* field = new TOrvekEdit(parent);
  field->setObjectName(name);
  field->StandardLook();
  field->SetDataType(deText);
  // Disabled so the value cannot be typed over; the palette keeps disabled text dark on a tinted
  // base so it stays readable.
  field->setEnabled(false);
  QPalette pal = field->palette();
  pal.setColor(QPalette::Disabled, QPalette::Text, QColor(25, 25, 25));
  pal.setColor(QPalette::Disabled, QPalette::Base, QColor(238, 235, 245));
  field->setPalette(pal);
  return field;
}

// Beeps, names the field's allowed range in the message, then clears the field so the rejected
// value is not kept. A null field does nothing.
void ReportOutOfRange(TMessages& messages, TOrvekEdit* field) {
  if (!field) return;
  messages.Beep();
  messages.Error(Q(pages::OutOfRangeMessage(field->DATField().toStdString(), field->MinValue(),
                                            field->MaxValue(), LocaleDecimalSeparator())));
  field->clear();
  if (field->isVisible()) {
    // The closed box handed the activation back; make sure the field's window has it.
    field->window()->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
  }
}

namespace {

void FocusFirstControl(QWidget* page) {
  // Walks the focus chain from the page until it wraps back to it and takes the first visible,
  // enabled descendant that accepts Tab focus. If there is none, focus stays where it is.
  for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
    if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

}  // namespace

void RunPageReset(QWidget* page, const std::function<void()>& reset) {
  if (!reset) return;
  QWidget* before = QApplication::focusWidget();
  // The suspension object is held for the whole of reset() and released when this function
  // returns.
  const TOrvekEdit::TExitSuspension quiet;
  reset();
  // If the reset hid the control that had focus on this page, focus moves to the page's first
  // reachable control.
  if (page && before && page->isAncestorOf(before) && !before->isVisible()) FocusFirstControl(page);
}

void CopyLinesToClipboard(QTextEdit* staging, const std::vector<std::string>& lines) {
  QString plain;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The plain text joins the lines with CR LF. A staging editor, when given, is refilled and its
    // HTML added as a second format for rich targets.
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
}

void ConnectCopyButton(QPushButton* button, const std::function<bool()>& shown,
                       const std::function<void()>& copy) {
  button->setFocusPolicy(Qt::TabFocus);
  QObject::connect(button, &QPushButton::clicked, button, [button, shown, copy] {
    // The field being edited is left here: its leave handling runs, questions included.
    if (QApplication::focusWidget() != button && button->isVisible())
      button->setFocus(Qt::MouseFocusReason);
    // When the content is not shown, the clipboard is emptied rather than left holding older text.
    if (shown())
      copy();
    else
      QApplication::clipboard()->clear();
  });
}

TEnterAsTab::TEnterAsTab(QWidget* window) : QObject(window), fWindow(window) {
  // Filtering the whole application catches key presses before any widget. The destructor removes
  // the filter unless the application object is already gone.
  qApp->installEventFilter(this);
}

TEnterAsTab::~TEnterAsTab() {
  if (qApp) qApp->removeEventFilter(this);
}

bool TEnterAsTab::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only the first delivery, to the focused control of this window; the key goes on
    // to that control afterwards.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && widget &&
        widget == QApplication::focusWidget() && widget->window() == fWindow) {
      // focusNextChild is protected; a Tab press does the same through the window.
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      // The synthetic Tab moves the focus, and returning the base result still lets the Enter
      // reach the control.
      QCoreApplication::sendEvent(fWindow, &tab);
    }
  }
  return QObject::eventFilter(watched, event);
}
