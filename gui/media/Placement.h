#pragma once
// Placement of the material dialogs over the main window.

class QWidget;

namespace media {

// Centres the top-level `dialog` on `mainWindow` and keeps it above that window (transient
// for it). Called while the dialog is being shown; a null `mainWindow` leaves the dialog
// where the platform puts it.
void PlaceOver(QWidget& dialog, const QWidget* mainWindow);

}  // namespace media
