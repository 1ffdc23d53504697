// Entry point of the plain tests: the German process locale, then GoogleTest.
#include <gtest/gtest.h>

#include "TestLocale.h"

int main(int argc, char** argv) {
  UseTestLocale();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
