// The yardstick of the program's start: a bare Qt main window with nine empty tabs, the
// size of the program's window, built exactly like the program.
#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* tabs = new QTabWidget(&window);
  for (int i = 1; i <= 9; ++i) tabs->addTab(new QWidget, QStringLiteral("Seite %1").arg(i));
  window.setCentralWidget(tabs);
  window.resize(907, 655);
  window.show();
  return app.exec();
}
