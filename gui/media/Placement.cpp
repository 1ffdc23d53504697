/*
 * Places the material dialogs over the main window. PlaceOver centres a dialog on the main
 * window's top-level window and makes the dialog transient for it. ShowModalOver runs the dialog
 * modally and afterwards activates that top-level window again.
 */
#include "media/Placement.h"

#include <QDialog>
#include <QWidget>
#include <QWindow>

namespace media {

void PlaceOver(QWidget& dialog, const QWidget* mainWindow) {
  if (!mainWindow) return;
  const QWidget* owner = mainWindow->window();
  if (QWindow* handle = dialog.windowHandle(); handle && owner->windowHandle())
    handle->setTransientParent(owner->windowHandle());
  QRect frame = dialog.frameGeometry();
  frame.moveCenter(owner->frameGeometry().center());
  dialog.move(frame.topLeft());
}

int ShowModalOver(QDialog& dialog, QWidget* mainWindow) {
  const int result = dialog.exec();
  if (mainWindow) mainWindow->window()->activateWindow();
  return result;
}

}  // namespace media
