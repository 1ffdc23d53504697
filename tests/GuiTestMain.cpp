// Entry point of the tests that draw without widgets (Qt Gui): offscreen platform and the
// German process locale, set before the application object exists.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "TestLocale.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  UseTestLocale();
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
