// Entry point of the widget tests: offscreen platform and the German process locale, set
// before the application object exists so that Qt takes its number format from it as it
// does on a user's desktop.
#include <gtest/gtest.h>

#include <QApplication>

#include "TestLocale.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  UseTestLocale();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
