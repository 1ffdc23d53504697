// The real message boxes, answered from the keyboard as a practitioner answers them: they
// belong to the program's window, Enter presses the default the caller named, and the
// keyboard comes back to the window where it was.
#include "controls/Messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace {

using TAnswer = TMessages::TAnswer;

class MessageBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    window->setObjectName("Window");
    auto* layout = new QVBoxLayout(window.get());
    first = new QLineEdit(window.get());
    first->setObjectName("First");
    second = new QLineEdit(window.get());
    second->setObjectName("Second");
    layout->addWidget(first);
    layout->addWidget(second);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    messages.SetWindow(window.get());
  }

  // Once the next box is up: records how it is shown and presses `key` in it.
  void WhenBoxShows(Qt::Key key) {
    QTimer::singleShot(0, [this, key] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shownParent = box->parentWidget();
      modal = box->isModal();
      defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
      QTest::keyClick(box, key);
    });
  }

  QString Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
  }

  std::unique_ptr<QWidget> window;
  QLineEdit* first = nullptr;
  QLineEdit* second = nullptr;
  TMessageBoxMessages messages;
  QPointer<QWidget> shownParent;
  bool modal = false;
  QString defaultText;
};

TEST_F(MessageBoxes, EnterPressesTheDefaultTheCallerNamed) {
  struct Case {
    TAnswer defaultAnswer;
    bool yes;  // what Enter answers
    const char* button;
  } cases[] = {{TAnswer::No, false, "&Nein"}, {TAnswer::Yes, true, "&Ja"}};
  for (const Case& c : cases) {
    WhenBoxShows(Qt::Key_Return);
    EXPECT_EQ(messages.Confirm(QStringLiteral("Stabilisierungs-Prisma gewünscht?"), c.defaultAnswer), c.yes) << c.button;
    EXPECT_EQ(defaultText, QString::fromUtf8(c.button));
    EXPECT_EQ(shownParent, window.get());
    EXPECT_TRUE(modal);
  }
}

// Letters typed a moment too late for a field land in the question: they answer nothing.
// Alt and the underlined letter does.
TEST_F(MessageBoxes, PlainLettersDoNotAnswerAQuestion) {
  struct Case {
    Qt::KeyboardModifiers modifiers;
    bool yes;
  } cases[] = {{Qt::AltModifier, false}, {Qt::NoModifier, true}};
  for (const Case& c : cases) {
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      // Whatever happens, the box closes in the end.
      QTimer::singleShot(3000, box, [box] { box->reject(); });
      QTest::keyClicks(box, QStringLiteral("on"));  // the end of "Boston", typed on
      QTest::keyClick(box, Qt::Key_J);
      QApplication::processEvents();
      stillOpen = QApplication::activeModalWidget() == box;
      QTest::keyClick(box, c.modifiers == Qt::AltModifier ? Qt::Key_N : Qt::Key_Return, c.modifiers);
    });
    EXPECT_EQ(messages.Confirm(QStringLiteral("BTX als endgültige Linse berechnen?"), TAnswer::Yes), c.yes);
    EXPECT_TRUE(stillOpen);
  }
}

TEST_F(MessageBoxes, KeyboardComesBackWhereItWas) {
  // A question raised while the focus moves on (as Enter leaves a field): afterwards the
  // keyboard is in the field it moved to, and typing goes on there.
  second->setFocus();
  QApplication::processEvents();
  bool asked = false;
  // Runs once, when the field loses the focus.
  struct Watch : QObject {
    std::function<void()> onFocusOut;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::FocusOut && onFocusOut) std::exchange(onFocusOut, nullptr)();
      return false;
    }
  } watch;
  watch.onFocusOut = [&] {
    WhenBoxShows(Qt::Key_Escape);
    messages.Confirm(QStringLiteral("BTX als endgültige Linse berechnen?"), TAnswer::Yes);
    asked = true;
  };
  second->installEventFilter(&watch);
  first->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  second->removeEventFilter(&watch);
  ASSERT_TRUE(asked);
  EXPECT_EQ(shownParent, window.get());
  EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), 2000));
  EXPECT_EQ(Focused(), QStringLiteral("First"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
  EXPECT_EQ(first->text(), QStringLiteral("12"));

  // An error box closes with the keyboard back in the field that had it.
  WhenBoxShows(Qt::Key_Return);
  messages.Error(QStringLiteral("Der angegebene Wert ist außerhalb des zulässigen Bereichs"));
  EXPECT_EQ(shownParent, window.get());
  EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), 2000));
  EXPECT_EQ(Focused(), QStringLiteral("First"));
}

TEST_F(MessageBoxes, DialogInFrontOwnsTheBox) {
  // A modal dialog of the window (a media dialog) reports its own failure over itself.
  QWidget dialog(window.get(), Qt::Dialog);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  WhenBoxShows(Qt::Key_Return);
  messages.Information(QStringLiteral("Die Videodatei wurde nicht gefunden."));
  EXPECT_EQ(shownParent, &dialog);
}

}  // namespace
