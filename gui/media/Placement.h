#pragma once
// Placement of the material dialogs over the main window.

class QDialog;
class QWidget;

namespace media {

// Centres the top-level `dialog` on `mainWindow` and keeps it above that window (transient
// for it). Called while the dialog is being shown; a null `mainWindow` leaves the dialog
// where the platform puts it.
void PlaceOver(QWidget& dialog, const QWidget* mainWindow);

// Shows `dialog` modally; once it is closed the keyboard goes back to `mainWindow` (when
// given), as after a message box, whatever window the platform would activate next.
int ShowModalOver(QDialog& dialog, QWidget* mainWindow);

}  // namespace media
