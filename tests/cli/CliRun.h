#pragma once
// Runs quon-calc in-process and collects its exit status and output; the worked first fit
// as a command line.

#include <sstream>
#include <string>
#include <vector>

#include "QuonCalc.h"

struct CliRun {
  int status;
  std::string out, err;
};

inline CliRun Calc(const std::vector<std::string>& args, char separator = ',') {
  std::ostringstream out, err;
  const int status = cli::RunQuonCalc(args, out, err, separator);
  return {status, out.str(), err.str()};
}

// The worked first fit of one eye on the command line, followed by `extra`.
inline std::vector<std::string> FitArgs(std::vector<std::string> extra = {}) {
  std::vector<std::string> a{"fit",   "--rfl", "7.80",  "--rst", "7.60", "--aflm", "0",
                             "--ecc", "0.45",  "--hhd", "11.5",  "--sph", "-3.00", "--cyl",
                             "-1.00", "--axis", "180",  "--hsa", "12"};
  a.insert(a.end(), extra.begin(), extra.end());
  return a;
}
