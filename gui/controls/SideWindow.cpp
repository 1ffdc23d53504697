/*
 * A modeless dialog on the page's window, laid out as one column that starts with its title in
 * bold. Further content goes into fColumn, and NewCloseButton adds a button that rejects, and so
 * hides, the dialog. Open shows the dialog and runs Refresh and FocusOnOpening only when it was
 * hidden, then raises and activates it each time.
 */
#include "controls/SideWindow.h"

#include <QFont>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/WidgetFactories.h"

TSideWindow::TSideWindow(QWidget* window, const QString& name, const QString& title) : QDialog(window) {
  setObjectName(name);
  setWindowTitle(title);
  setModal(false);
  setAccessibleName(title);
  fColumn = new QVBoxLayout(this);
  QLabel* heading = NewLabel(title, this, name + QStringLiteral("Title"));
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  fColumn->addWidget(heading);
}

QPushButton* TSideWindow::NewCloseButton() {
  auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
  close->setObjectName(objectName() + QStringLiteral("Close"));
  close->setAccessibleName(QStringLiteral("Schließen: ") + windowTitle());
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  return close;
}

void TSideWindow::Open() {
  // Read before show, so that reopening a visible window keeps its content and focus.
  const bool wasOpen = isVisible();
  show();
  if (!wasOpen) {
    Refresh();
    FocusOnOpening();
  }
  raise();
  activateWindow();
}

// Hides coming from the window system leave the activation where it goes.
void TSideWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // The page's window takes the keyboard back, on the control that had it.
  if (!event->spontaneous() && parentWidget()) parentWidget()->window()->activateWindow();
}
