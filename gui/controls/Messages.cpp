#include "controls/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace {

// The window a box belongs to: a modal dialog in front of the window (a media dialog
// reporting its own failure), else the window itself.
QWidget* OwnerOf(QWidget* window) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return window;
}

// Runs a box modal over its window, centred on that window's screen. When it closes,
// the window is made active again and the keyboard goes back to the control that had it,
// so typing continues where it was (a page that wants the focus elsewhere sets it after).
QMessageBox::StandardButton Run(QMessageBox& box, QWidget* window) {
  QWidget* owner = OwnerOf(window);
  const QPointer<QWidget> focused = QApplication::focusWidget();
  if (owner) {
    // A parent makes the window manager keep the box over the window it belongs to.
    box.setParent(owner, box.windowFlags() | Qt::Dialog);
  }
  box.setWindowModality(Qt::ApplicationModal);
  box.adjustSize();
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect frame = box.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    box.move(frame.topLeft());
  }
  box.exec();
  const QMessageBox::StandardButton answer = box.standardButton(box.clickedButton());
  if (owner) {
    owner->activateWindow();
    if (focused && focused->window() == owner->window() && focused->isVisible() &&
        QApplication::focusWidget() != focused)
      focused->setFocus(Qt::ActiveWindowFocusReason);
  }
  return answer;
}

// A question takes its answer from Enter, Escape, Space on a button or Alt and the
// underlined letter, never from a plain letter: one typed a moment too late for the field
// the practitioner was in would otherwise answer the question unseen ("n" for "Nein").
class TNoPlainLetterAnswers : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool plain = !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
      if (plain && !key->text().isEmpty() && key->text().front().isLetterOrNumber()) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

TMessageBoxMessages::TMessageBoxMessages(QWidget* window) : fWindow(window) {}

void TMessageBoxMessages::SetWindow(QWidget* window) { fWindow = window; }

void TMessageBoxMessages::Error(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), text, QMessageBox::Ok);
  Run(box, fWindow);
}

void TMessageBoxMessages::Information(const QString& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok);
  Run(box, fWindow);
}

bool TMessageBoxMessages::Confirm(const QString& text, TAnswer defaultAnswer) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigen"), text,
                  QMessageBox::Yes | QMessageBox::No);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
  box.setDefaultButton(defaultAnswer == TAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
  TNoPlainLetterAnswers noLetters(&box);
  box.installEventFilter(&noLetters);
  return Run(box, fWindow) == QMessageBox::Yes;
}

void TMessageBoxMessages::Beep() { QApplication::beep(); }
