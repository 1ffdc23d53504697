/*
 * Paints the radius diagram into an off-screen image the size of the widget and keeps the
 * diagram's geometry and placed texts from that drawing. It then repaints the widget by copying
 * that image.
 */
#include "controls/ImageRadius.h"

#include <QPainter>

#include <algorithm>

#include "controls/OrvekEdit.h"

TImageRadius::TImageRadius(QWidget* parent) : QWidget(parent) { setFixedSize(153, 161); }

TImageRadius::TAstigClass TImageRadius::ClassOf(double axis) { return record::ClassOf(axis); }

QString TImageRadius::ClassText(TAstigClass cls, std::int32_t langIndex) { return record::ClassText(cls, langIndex); }

// The picture is painted by the same code as the fitting record's diagram.
void TImageRadius::Draw() {
  const int W = width();
  const int H = height();
  // A zero width or height still yields a 1×1 image, because a zero-sized QImage is null and would
  // then never be shown.
  fPicture = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
  QPainter p(&fPicture);
  const record::RadiusDiagramDrawing drawn = record::PaintRadiusDiagram(
      p, QRectF(0, 0, W, H), {fAxis, fRfl, fRst, fLangIndex, fTitle, fDarkView, LocaleDecimalSeparator()},
      record::DiagramLines::Pixels);
  p.end();

  Rh = drawn.rh;
  Rv = drawn.rv;
  x0 = drawn.x0;
  y0 = drawn.y0;
  fTexts.clear();
  for (const auto& t : drawn.texts) fTexts.push_back({t.text, t.anchor, t.color, t.bold, t.box});
  // update() only schedules a paintEvent, which then copies the new image onto the widget.
  update();
}

void TImageRadius::paintEvent(QPaintEvent*) {
  if (fPicture.isNull()) return;
  QPainter p(this);
  p.drawImage(QPoint(0, 0), fPicture);
}
