#pragma once
// Tests run as our users run: with the process locale set to German, so that any
// conversion between number and text that follows the C library's locale shows up as a
// comma where a point belongs. A missing locale fails loudly instead of testing less.

#include <clocale>
#include <cstdio>
#include <cstdlib>

inline constexpr const char* kTestLocale = "de_DE.UTF-8";

// Sets LANG, LC_ALL and the C library's locale; exits when the locale is not installed.
inline void UseTestLocale() {
  const char* wanted = std::getenv("QUON_TEST_LOCALE");
  if (!wanted || !*wanted) wanted = kTestLocale;
  setenv("LANG", wanted, 1);
  setenv("LC_ALL", wanted, 1);
  if (!std::setlocale(LC_ALL, wanted)) {
    std::fputs("The locale needed by the tests is not installed; run scripts/setup.sh.\n", stderr);
    std::exit(2);
  }
}
