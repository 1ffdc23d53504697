#pragma once
// Draws the fitting record on one page of any paged device: the PDF writer of
// RecordPdf.h, or a printer the window opens. The page reads, top to bottom: the heading
// with program, version, date and time and the patient reference; then the right eye on
// the left half and the left eye on the right half, as on screen, each with its inputs,
// radius diagram (first fit), result, order text as "Kopieren" copies it and the account
// ("Rechenweg") in small type. An eye without a result says so.

#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>

#include "record/FittingRecord.h"

namespace record {

// The page the record is laid out for: A4 portrait with margins of 15 mm.
void SetUpRecordPage(QPagedPaintDevice& device);

// Paints the record into the paint area of the painter's device (its width() × height()
// in device pixels at its logical resolution). Long texts wrap; when the page would not
// hold everything the account's type is made smaller, and if that is not enough the whole
// record, so that nothing is cut off. Returns the part of the paint area drawn on, in device
// pixels. Needs a QGuiApplication (fonts).
QRectF PaintFittingRecord(QPainter& painter, const FittingRecord& record);

}  // namespace record
