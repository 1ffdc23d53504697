/*
 * Paints the radius diagram: a circle with its cross and degree labels, the axis line and the line
 * across it coloured by which radius is flatter, the horizontal and vertical radii, the axis
 * value, an optional bold title and the astigmatism class. In the Pixels mode the target's own
 * pixels are the units, antialiasing is off and lines are walked pixel by pixel, so each pixel
 * gets exactly its role's colour. Otherwise the fixed kDiagramWidth × kDiagramHeight layout is
 * scaled uniformly into the target and centred. Every text is also returned with its box, together
 * with the centre and the chosen radii, as RadiusDiagramDrawing.
 */
#include "record/RadiusDiagram.h"

#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "fields/OrvekValue.h"

namespace record {

namespace {

// Font sizes 7 and 8 point at 96 dpi; the picture has a fixed pixel size, so its text
// is sized in pixels too.
constexpr int kSize7 = 9;
constexpr int kSize8 = 11;

// The colours by role; the dark view swaps to a black ground with orange for flat and silver for
// steep.
struct Scheme {
  QColor background, circle, label, title, flat, steep;
};

Scheme SchemeOf(bool dark) {
  if (dark)
    return {QColor(0, 0, 0), QColor(128, 128, 128), QColor(128, 128, 128), QColor(255, 255, 255),
            QColor(255, 128, 0), QColor(192, 192, 192)};
  return {QColor(255, 255, 255), QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0),
          QColor(0, 0, 128), QColor(255, 0, 0)};
}

QFont DiagramFont(int pixelSize, bool bold, DiagramLines lines) {
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  // Plain pixels on the screen: every glyph pixel carries exactly the colour of its role.
  if (lines == DiagramLines::Pixels) f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

// Pixels of a line from `from` towards `to`, the end point itself left out, as a
// canvas draws a line from the pen position to a new one.
QPolygon LinePixels(QPoint from, QPoint to) {
  QPolygon points;
  int x = from.x(), y = from.y();
  // dy is kept negative so that one error term weighs both axes. From (0,0) to (3,1): dx 3, dy -1,
  // err 2, giving the pixels (0,0), (1,0) and (2,1). Equal end points give no pixel.
  const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
  const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
  int err = dx + dy;
  while (x != to.x() || y != to.y()) {
    points << QPoint(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return points;
}

// Whole pixels of a finite product; anything else counts as 0.
int TruncPixels(double value) {
  // Values beyond a million are treated like NaN, so the cast to int always has an int to produce.
  if (!std::isfinite(value) || std::fabs(value) > 1e6) return 0;
  return static_cast<int>(std::trunc(value));
}

QString Fixed(double value, int digits, char separator) {
  return QString::fromStdString(orvek::FormatFixed(value, digits, separator));
}

}  // namespace

// Axis 0–30 and 150–180 count as with the rule, strictly between 60 and 120 as against it.
// Everything else is oblique, including 31–60, 121–149, values outside 0–180 and NaN, since every
// comparison with NaN fails. For example, 60 is oblique and 61 is against the rule.
AstigClass ClassOf(double axis) {
  if ((axis >= 0 && axis <= 30) || (axis >= 150 && axis <= 180)) return AstigClass::WithTheRule;
  if (axis > 60 && axis < 120) return AstigClass::AgainstTheRule;
  return AstigClass::Oblique;
}

QString ClassText(AstigClass cls, std::int32_t langIndex) {
  static const char* const kTexts[3][3] = {
      {"WTR", "ATR", "Oblique"},
      {"AC direct", "AC invers", "AC Oclicuo"},
      {"Rectus", "Inversus", "Obliquus"},
  };
  // Any language index other than 1 or 2 falls back to the first row. The column is the
  // enumerator's integer value, so the enumerators' order must match the columns.
  const int lang = (langIndex == 1 || langIndex == 2) ? langIndex : 0;
  return QString::fromLatin1(kTexts[lang][static_cast<int>(cls)]);
}

RadiusDiagramDrawing PaintRadiusDiagram(QPainter& p, const QRectF& target, const RadiusDiagramInput& in,
                                        DiagramLines lines) {
  const bool pixels = lines == DiagramLines::Pixels;
  // Geometry in diagram units: the picture's pixels, or the 153 × 161 diagram scaled into
  // the target and centred there.
  const int W = pixels ? static_cast<int>(target.width()) : kDiagramWidth;
  const int H = pixels ? static_cast<int>(target.height()) : kDiagramHeight;
  const Scheme c = SchemeOf(in.darkView);
  RadiusDiagramDrawing drawn;

  p.save();
  if (pixels) {
    p.translate(target.topLeft());
    p.setRenderHint(QPainter::Antialiasing, false);
    // Source composition makes each painted pixel replace the one below, alpha included, instead
    // of blending with it.
    p.setCompositionMode(QPainter::CompositionMode_Source);
  } else {
    const double scale = std::min(target.width() / kDiagramWidth, target.height() / kDiagramHeight);
    p.translate(target.center());
    p.scale(scale, scale);
    p.translate(-kDiagramWidth / 2.0, -kDiagramHeight / 2.0);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
  }

  // The anchor is the left, right or horizontal centre of the text. With AlignBottom the box ends
  // at the anchor, otherwise it starts there. The text is drawn on its baseline at top plus
  // ascent, and its box is recorded.
  auto text = [&](const QString& s, QPoint anchor, Qt::Alignment align, const QColor& color, int pixelSize,
                  bool bold) {
    const QFont f = DiagramFont(pixelSize, bold, lines);
    const QFontMetrics fm(f);
    const int w = fm.horizontalAdvance(s);
    int left = anchor.x();
    if (align & Qt::AlignRight) left = anchor.x() - w;
    if (align & Qt::AlignHCenter) left = anchor.x() - w / 2;
    const int top = (align & Qt::AlignBottom) ? anchor.y() - fm.height() : anchor.y();
    p.setFont(f);
    p.setPen(color);
    p.drawText(QPoint(left, top + fm.ascent()), s);
    drawn.texts.push_back({s, anchor, align, color, pixelSize, bold, QRect(left, top, w, fm.height())});
  };
  auto line = [&](QPoint from, QPoint to, const QColor& color) {
    if (pixels) {
      p.setPen(QPen(color, 0));
      p.drawPoints(LinePixels(from, to));
    } else {
      p.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(from, to);
    }
  };

  // Background and frame in the background colour.
  p.fillRect(QRect(0, 0, W, H), c.background);

  // With a title, the centre sits 40 below the text height plus half of what remains after 60
  // more. For H 161 and a text height of 13, h is 88 and y0 is 97. Without a title, y0 is 85.
  const int x0 = W / 2;
  int y0 = 0;
  if (!in.title.isEmpty()) {
    const int textHeight = QFontMetrics(DiagramFont(kSize8, false, lines)).height();
    const int h = H - textHeight - 60;
    y0 = textHeight + 40 + h / 2;
  } else {
    y0 = H / 2 + 5;
  }
  drawn.x0 = x0;
  drawn.y0 = y0;
  // For the width 153, x0 is 76 and r is 48. If r is not positive the circle is skipped, but the
  // cross is still drawn.
  const int r = x0 - 28;
  const QPoint centre(x0, y0);

  // Circle and cross.
  p.setPen(pixels ? QPen(c.circle, 0) : QPen(c.circle, 1.0));
  p.setBrush(Qt::NoBrush);
  if (r > 0) p.drawEllipse(centre, r, r);
  line(centre, QPoint(x0, y0 + r + 5), c.circle);
  line(centre, QPoint(x0, y0 - r - 5), c.circle);
  line(centre, QPoint(x0 + r + 5, y0), c.circle);
  line(centre, QPoint(x0 - r - 5, y0), c.circle);

  // Degree labels, counter-clockwise from the right.
  text(QStringLiteral("0°"), QPoint(x0 + r + 5, y0), Qt::AlignLeft | Qt::AlignBottom, c.label, kSize7, false);
  text(QStringLiteral("180°"), QPoint(x0 - r - 5, y0), Qt::AlignRight | Qt::AlignBottom, c.label, kSize7, false);
  text(QStringLiteral("90°"), QPoint(x0, y0 - r - 5), Qt::AlignHCenter | Qt::AlignBottom, c.label, kSize7, false);
  text(QStringLiteral("270°"), QPoint(x0, y0 + r + 5), Qt::AlignHCenter | Qt::AlignTop, c.label, kSize7, false);

  // Horizontal and vertical radius: the steep meridian lies vertical for 45 <= axis < 135.
  if (in.axis >= 45 && in.axis < 135) {
    drawn.rh = in.rst;
    drawn.rv = in.rfl;
  } else {
    drawn.rh = in.rfl;
    drawn.rv = in.rst;
  }

  // Screen y grows downwards, hence y0 - dy. The across lines use (dx, dy) turned a quarter: for
  // axis 0 the axis line is horizontal and the across line vertical.
  const double phi = in.axis * 3.1415926535897932385 / 180.0;
  const int dy = TruncPixels(std::sin(phi) * (r + 5));
  const int dx = TruncPixels(std::cos(phi) * (r + 5));
  // The flatter radius keeps the flat colour: if rst exceeds rfl, the axis line turns
  // steep-coloured.
  const bool flatIsFlatter = in.rfl >= in.rst;
  const QColor alongAxis = flatIsFlatter ? c.flat : c.steep;
  const QColor acrossAxis = flatIsFlatter ? c.steep : c.flat;
  line(centre, QPoint(x0 + dx, y0 - dy), alongAxis);
  line(centre, QPoint(x0 - dx, y0 + dy), alongAxis);
  line(centre, QPoint(x0 - dy, y0 - dx), acrossAxis);
  line(centre, QPoint(x0 + dy, y0 + dx), acrossAxis);

  text(QStringLiteral("Axis=") + Fixed(in.axis, 0, in.separator) + QStringLiteral("°"), QPoint(W - 2, H - 2),
       Qt::AlignRight | Qt::AlignBottom, c.label, kSize8, false);

  // Under a title the radii move down to the row at 28.
  const int radiiY = in.title.isEmpty() ? 4 : 28;
  text(QStringLiteral("Rh = ") + Fixed(drawn.rh, 2, in.separator), QPoint(10, radiiY),
       Qt::AlignLeft | Qt::AlignTop, drawn.rh == in.rfl ? c.flat : c.steep, kSize8, false);
  text(QStringLiteral("Rv = ") + Fixed(drawn.rv, 2, in.separator), QPoint(W - 10, radiiY),
       Qt::AlignRight | Qt::AlignTop, drawn.rv == in.rst ? c.steep : c.flat, kSize8, false);

  if (!in.title.isEmpty())
    text(in.title, QPoint(x0, 20), Qt::AlignHCenter | Qt::AlignTop, c.title, kSize8, true);

  const AstigClass cls = ClassOf(in.axis);
  // Oblique axes take the warning colour (red, or orange on dark); the other two classes take
  // navy, or silver on dark.
  const QColor classColor = cls == AstigClass::Oblique ? (in.darkView ? QColor(255, 128, 0) : QColor(255, 0, 0))
                                                       : (in.darkView ? QColor(192, 192, 192) : QColor(0, 0, 128));
  text(ClassText(cls, in.langIndex), QPoint(2, H - 2), Qt::AlignLeft | Qt::AlignBottom, classColor, kSize7, false);

  p.restore();
  return drawn;
}

}  // namespace record
