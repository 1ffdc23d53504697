#pragma once
// What the widget tests do alike: show a window and wait until it is active, type into a
// field and leave it with Enter as a practitioner does, find a control by its object name,
// name the control that has the focus, read the clipboard.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTest>
#include <QWidget>

// Shows `window`, makes it the active window and waits until it is.
inline ::testing::AssertionResult ShowActive(QWidget* window) {
  window->show();
  QApplication::setActiveWindow(window);
  if (QTest::qWaitForWindowActive(window)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the window did not become active";
}

// The control `name` below `root`; a missing control fails the test that asked for it.
template <typename T = QWidget>
T* ControlNamed(const QObject& root, const QString& name) {
  auto* control = root.findChild<T*>(name);
  EXPECT_NE(control, nullptr) << name.toStdString();
  return control;
}

// Types `text` into the focused control and leaves it with Enter.
inline void TypeHereAndEnter(const QString& text) {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  QTest::keyClicks(focused, text);
  QTest::keyClick(focused, Qt::Key_Return);
  QApplication::processEvents();
}

// Types `text` into `field` as a practitioner does (the focus into it, its text selected
// and deleted, the new text typed) and leaves it with Enter.
inline void TypeAndEnter(QLineEdit* field, const QString& text) {
  ASSERT_NE(field, nullptr);
  field->setFocus();
  QApplication::processEvents();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  TypeHereAndEnter(text);
}

// The object name of the control that has the focus; empty when none has it.
inline QString FocusedName() {
  QWidget* focused = QApplication::focusWidget();
  return focused ? focused->objectName() : QString();
}

inline QString ClipboardText() { return QApplication::clipboard()->text(); }

// A control's accessible name ends with the eye it belongs to (an object name beginning with
// "RA" or ending with "R" is the right eye's) and is none of `seen`, which it then joins.
inline void ExpectNamedForItsEye(QWidget* w, QSet<QString>& seen) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  ASSERT_NE(a, nullptr);
  const QString name = a->text(QAccessible::Name);
  const bool right = w->objectName().startsWith(QStringLiteral("RA")) || w->objectName().endsWith(u'R');
  EXPECT_TRUE(name.endsWith(right ? QStringLiteral(", rechtes Auge") : QStringLiteral(", linkes Auge")))
      << w->objectName().toStdString() << ": " << name.toStdString();
  EXPECT_FALSE(seen.contains(name)) << name.toStdString();
  seen.insert(name);
}
