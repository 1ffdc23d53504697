/*
 * Runs the calculator on the arguments after the program name, with the standard streams and the
 * locale's decimal separator; builds with QUON_RECORD_PDF also pass a record writer and a picture
 * writer.
 */
#include <iostream>

#include "QuonCalc.h"
#ifdef QUON_RECORD_PDF
#include "QtWriters.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef QUON_RECORD_PDF
  const cli::RecordWriter writer = cli::WriteRecordPdf;
  const cli::PictureWriter picture = cli::WriteFluoPng;
  return cli::RunQuonCalc(args, std::cout, std::cerr, cli::LocaleDecimalSeparator(), &writer, &picture);
#else
  return cli::RunQuonCalc(args, std::cout, std::cerr, cli::LocaleDecimalSeparator());
#endif
}
