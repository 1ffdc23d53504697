#pragma once
// Draws the fitting record on the pages of any paged device: the PDF writer of RecordPdf.h,
// or a printer the window opens. A page reads, top to bottom: the heading with program,
// version, date and time and the patient reference; then each part of the sitting (the
// first fit, the prescription lens) with the right eye on the left half and the left eye on
// the right half, as on screen, each with its inputs, radius diagram and fluorescein picture
// (first fit), result, order text as "Kopieren" copies it and the account ("Rechenweg") in
// small type. An eye without a result says so. The parts share one page where they fit,
// else each part has a page of its own.

#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>

#include "record/FittingRecord.h"

namespace record {

// The page the record is laid out for: A4 portrait with margins of 15 mm.
void SetUpRecordPage(QPagedPaintDevice& device);

// Paints the record into the paint area of the painter's device (its width() × height()
// in device pixels at its logical resolution), starting a new page of a paged device for
// each further page. Long texts wrap; when a page would not hold everything the account's
// type is made smaller, then the parts go on pages of their own, and if that is not enough
// the whole page is drawn smaller, so that nothing is cut off. Returns the part of the
// paint area drawn on (over all pages), in device pixels. Needs a QGuiApplication (fonts).
QRectF PaintFittingRecord(QPainter& painter, const FittingRecord& record);

}  // namespace record
