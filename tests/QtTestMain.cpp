// Entry point of the widget tests: offscreen platform and the German process locale, set
// before the application object exists so that Qt takes its number format from it as it
// does on a user's desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>

#include "TestLocale.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  UseTestLocale();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // The threads Qt's image work started end here, before LeakSanitizer stops the process's
  // threads to look for leaks: one ending meanwhile would end its look.
  QThreadPool::globalInstance()->waitForDone();
  return result;
}
