// quon-calc-manpage FILE DATE: writes the manual page of quon-calc for the build.
#include <fstream>
#include <iostream>

#include "ManPage.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Aufruf: quon-calc-manpage DATEI DATUM\n";
    return 2;
  }
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  cli::WriteManPage(file, argv[2]);
  file.close();
  if (!file) {
    std::cerr << "quon-calc-manpage: " << argv[1] << " lässt sich nicht schreiben\n";
    return 1;
  }
  return 0;
}
