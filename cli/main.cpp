#include <iostream>

#include "QuonCalc.h"
#ifdef QUON_RECORD_PDF
#include "RecordPdfWriter.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef QUON_RECORD_PDF
  const cli::RecordWriter writer = cli::WriteRecordPdf;
  return cli::RunQuonCalc(args, std::cout, std::cerr, cli::LocaleDecimalSeparator(), &writer);
#else
  return cli::RunQuonCalc(args, std::cout, std::cerr, cli::LocaleDecimalSeparator());
#endif
}
