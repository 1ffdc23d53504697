// Entry point of the tests that draw without widgets (Qt Gui): offscreen platform and the
// German process locale, set before the application object exists.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QThreadPool>

#include "TestLocale.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  UseTestLocale();
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // The threads Qt's image work started end here, before LeakSanitizer stops the process's
  // threads to look for leaks: one ending meanwhile would end its look.
  QThreadPool::globalInstance()->waitForDone();
  return result;
}
