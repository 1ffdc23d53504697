#include "fluo/FluoPicture.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <QPolygonF>
#include <QRgb>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fields/OrvekValue.h"
#include "workflows/Fluo.h"

namespace fluo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Colours. The meridians' colours are the radius diagram's on white (flat navy, steep red);
// on the dark map the flat meridian's mark is a light blue.
const QColor kInk(25, 25, 25);
const QColor kMuted(105, 105, 105);
const QColor kGrid(228, 228, 228);
const QColor kField(9, 13, 30);  // the dark field around the lens under cobalt-blue light
const QColor kLensEdge(150, 150, 160);
const QColor kHatchLight(78, 78, 86);  // the lens beyond where the picture stops
const QColor kHatchDark(42, 42, 50);
const QColor kFlat(0, 0, 128);
const QColor kSteep(220, 0, 0);
const QColor kFlatOnMap(150, 185, 255);
const QColor kBand(250, 242, 200);  // the edge band of the assumption
const QColor kBandText(140, 110, 20);
const QColor kThreshold(40, 140, 40);
const QColor kNote(150, 70, 0);

// The fluorescein colours: the faint green where it becomes visible, the saturated one.
constexpr int kFaint[3] = {14, 72, 14};
constexpr int kBright[3] = {175, 255, 95};

// Layout in units of the 520 × 300 picture.
const QRectF kMapSquare(30, 14, 176, 176);
const QRectF kLegendBar(230, 26, 8, 150);
constexpr double kLegendTopUm = 120.0;
const double kLegendTicks[] = {0, 20, 50, 100};
const QRectF kPlot(322, 26, 186, 118);
const QRectF kNumbers(8, 204, 274, 94);
const QRectF kNotes(288, 166, 228, 132);

// Map image sizes: the device's pixels of the map, within these bounds (a PDF's resolution
// would ask for far more than the eye can tell).
constexpr int kMapPixelsMin = 64;
constexpr int kMapPixelsMax = 400;

// Font sizes in layout units.
constexpr int kLabelPx = 9;
constexpr int kTextPx = 10;
constexpr int kReadingPx = 12;

QFont Font(int px, bool bold = false) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(px);
  f.setBold(bold);
  // Without shaping Qt joins no letters into ligatures, so that the text taken from a PDF
  // reads "flach", not "ﬂach"; and the widths are the same on every device.
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// A text to wrap: a number keeps its unit, "Meridian" and "Randzone" their number on the
// same line.
QString Unbroken(QString text) {
  const QChar nbsp(0x00A0);
  text.replace(QStringLiteral(" mm"), QString(nbsp) + QStringLiteral("mm"));
  text.replace(QStringLiteral(" µm"), QString(nbsp) + QStringLiteral("µm"));
  text.replace(QStringLiteral("Meridian "), QStringLiteral("Meridian") + nbsp);
  text.replace(QStringLiteral("Randzone "), QStringLiteral("Randzone") + nbsp);
  return text;
}
QString Fixed(double value, int digits, char separator) {
  return QString::fromStdString(orvek::FormatFixed(value, digits, separator));
}

// A coordinate for the painter: finite, within reach of the layout.
double Safe(double value) { return std::isfinite(value) ? std::clamp(value, -1e5, 1e5) : 0.0; }

int Mix(int from, int to, double f) { return static_cast<int>(std::lround(from + (to - from) * f)); }

// Writes text wrapped into the width from (x, y); returns the height taken.
double Write(QPainter& p, const QString& text, const QFont& font, const QColor& color, double x, double y, double width,
             Qt::Alignment align = Qt::AlignLeft) {
  if (text.isEmpty()) return 0.0;
  const QString shown = Unbroken(text);
  const QFontMetricsF fm(font, p.device());
  const QRectF box = fm.boundingRect(QRectF(0, 0, width, 1e4), Qt::TextWordWrap | align, shown);
  p.setFont(font);
  p.setPen(color);
  p.drawText(QRectF(x, y, width, box.height()), Qt::TextWordWrap | align | Qt::AlignTop, shown);
  return box.height();
}

// One line of text anchored at a point (alignment as in the radius diagram).
void Label(QPainter& p, const QString& text, QPointF anchor, Qt::Alignment align, const QColor& color, int px) {
  const QFont font = Font(px);
  const QFontMetricsF fm(font, p.device());
  const double w = fm.horizontalAdvance(text), h = fm.height();
  double left = anchor.x(), top = anchor.y();
  if (align & Qt::AlignRight) left -= w;
  if (align & Qt::AlignHCenter) left -= w / 2;
  if (align & Qt::AlignBottom) top -= h;
  if (align & Qt::AlignVCenter) top -= h / 2;
  p.setFont(font);
  p.setPen(color);
  p.drawText(QRectF(left, top, w + 1, h), Qt::AlignLeft | Qt::AlignTop, text);
}

// A round top for a scale: steps of 1, 2 or 5 times a power of ten, about five of them.
struct Scale {
  double top = 50.0;
  double step = 10.0;
};
Scale ScaleFor(double largest) {
  Scale s;
  if (!(largest > 40.0) || !std::isfinite(largest)) return s;
  const double rough = largest / 5.0;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough) {
      s.step = m * power;
      break;
    }
  s.top = std::ceil(largest * 1.04 / s.step) * s.step;
  return s;
}

// The device pixels of a length of the layout, as the painter draws it now.
double DevicePixels(const QPainter& p, double length) {
  const QTransform t = p.deviceTransform();
  const double scale = std::hypot(t.m11(), t.m12());
  return std::isfinite(scale) ? length * scale : length;
}

void PaintMap(QPainter& p, const TearLayer& layer, FluoDrawing& drawn, char separator) {
  const QRectF square = kMapSquare;
  const QPointF centre = square.center();
  const double lensRadius = layer.LensRadius();
  const double perMm = lensRadius > 0 ? square.width() / 2 / (lensRadius * kMapFieldPerLens) : 0.0;
  drawn.centre = centre;
  drawn.perMm = perMm;

  const int pixels =
      std::clamp(static_cast<int>(std::lround(DevicePixels(p, square.width()))), kMapPixelsMin, kMapPixelsMax);
  p.drawImage(square, FluoMap(layer, pixels));

  // Degrees around the field, as the radius diagram writes them.
  Label(p, QStringLiteral("0°"), QPointF(square.right() + 3, centre.y()), Qt::AlignLeft | Qt::AlignVCenter, kMuted,
        kLabelPx);
  Label(p, QStringLiteral("90°"), QPointF(centre.x(), square.top() - 1), Qt::AlignHCenter | Qt::AlignBottom, kMuted,
        kLabelPx);
  Label(p, QStringLiteral("180°"), QPointF(square.left() - 3, centre.y()), Qt::AlignRight | Qt::AlignVCenter, kMuted,
        kLabelPx);
  Label(p, QStringLiteral("270°"), QPointF(centre.x(), square.bottom() + 1), Qt::AlignHCenter | Qt::AlignTop, kMuted,
        kLabelPx);
  if (!layer.Computed() || perMm <= 0) return;

  // The lens's edge, and the ring beyond the stop outlined.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kLensEdge, 0.8));
  p.drawEllipse(centre, lensRadius * perMm, lensRadius * perMm);
  if (layer.Stop() != StopCause::None) {
    p.setPen(QPen(kLensEdge, 0.6, Qt::DotLine));
    p.drawEllipse(centre, layer.ShownRadius() * perMm, layer.ShownRadius() * perMm);
  }

  // The flat meridian: dashed across the lens, a little beyond its edge.
  const double a = layer.FlatMeridian() * kPi / 180.0;
  const double reach = lensRadius * perMm * 1.08;
  const QPointF d(std::cos(a) * reach, -std::sin(a) * reach);
  drawn.flatMark = QLineF(centre - d, centre + d);
  p.setPen(QPen(kFlatOnMap, 1.1, Qt::DashLine, Qt::FlatCap));
  p.drawLine(drawn.flatMark);

  // The legend: the colours from 0 to kLegendTopUm, ticks in µm.
  const QRectF bar = kLegendBar;
  const int steps = 120;
  p.setPen(Qt::NoPen);
  for (int i = 0; i < steps; ++i) {
    const double um = kLegendTopUm * (i + 0.5) / steps;
    const double y0 = bar.bottom() - bar.height() * (i + 1) / steps;
    p.setBrush(FluoColour(um));
    p.drawRect(QRectF(bar.left(), y0, bar.width(), bar.height() / steps + 0.3));
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kMuted, 0.6));
  p.drawRect(bar);
  for (const double um : kLegendTicks) {
    const double y = bar.bottom() - bar.height() * um / kLegendTopUm;
    p.setPen(QPen(kMuted, 0.6));
    p.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 3, y));
    Label(p, Fixed(um, 0, separator), QPointF(bar.right() + 5, y), Qt::AlignLeft | Qt::AlignVCenter, kInk, kLabelPx);
  }
  Label(p, QStringLiteral("µm"), QPointF(bar.center().x(), bar.top() - 3), Qt::AlignHCenter | Qt::AlignBottom, kInk,
        kLabelPx);
}

void PaintProfile(QPainter& p, const TearLayer& layer, char separator) {
  const QRectF plot = kPlot;
  const double xTop = layer.LensRadius();
  double largest = 0.0;
  for (const auto* profile : {&layer.FlatProfile(), &layer.SteepProfile()})
    for (const auto& point : *profile)
      if (std::isfinite(point.um)) largest = std::max(largest, point.um);
  const Scale yScale = ScaleFor(largest);
  const auto X = [&](double mm) { return Safe(plot.left() + plot.width() * mm / xTop); };
  const auto Y = [&](double um) { return Safe(plot.bottom() - plot.height() * um / yScale.top); };

  // The edge band of the assumption, and the part of the lens beyond the stop.
  if (layer.BandFrom() < xTop) {
    const QRectF band(QPointF(X(std::max(layer.BandFrom(), 0.0)), plot.top()), QPointF(plot.right(), plot.bottom()));
    p.fillRect(band, kBand);
    // Named above the plot, over the band as far as the plot's edge allows.
    const QString name = QStringLiteral("Annahme");
    const double w = QFontMetricsF(Font(kLabelPx - 1), p.device()).horizontalAdvance(name);
    const double left = std::min(band.center().x() - w / 2, plot.right() - w);
    Label(p, name, QPointF(left, plot.top() - 8), Qt::AlignLeft | Qt::AlignVCenter, kBandText, kLabelPx - 1);
  }
  if (layer.ShownRadius() < xTop) {
    const QRectF beyond(QPointF(X(layer.ShownRadius()), plot.top()), QPointF(plot.right(), plot.bottom()));
    p.fillRect(beyond, QBrush(kMuted, Qt::BDiagPattern));
  }

  // Grid, axes and their labels.
  p.setPen(QPen(kGrid, 0.6));
  for (double um = yScale.step; um <= yScale.top + 1e-9; um += yScale.step)
    p.drawLine(QPointF(plot.left(), Y(um)), QPointF(plot.right(), Y(um)));
  p.setPen(QPen(kInk, 0.8));
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  for (double um = 0; um <= yScale.top + 1e-9; um += yScale.step) {
    p.setPen(QPen(kInk, 0.8));
    p.drawLine(QPointF(plot.left() - 3, Y(um)), QPointF(plot.left(), Y(um)));
    Label(p, Fixed(um, 0, separator), QPointF(plot.left() - 5, Y(um)), Qt::AlignRight | Qt::AlignVCenter, kInk,
          kLabelPx);
  }
  Label(p, QStringLiteral("µm"), QPointF(plot.left() - 5, plot.top() - 4), Qt::AlignRight | Qt::AlignBottom, kInk,
        kLabelPx);
  // The unit stands at the axis's end; a number that would run into it is left out.
  const QFontMetricsF labelMetrics(Font(kLabelPx), p.device());
  const double unitLeft = plot.right() - labelMetrics.horizontalAdvance(QStringLiteral("mm")) - 2;
  for (int mm = 0; mm <= static_cast<int>(std::floor(xTop)) && mm <= 20; ++mm) {
    p.setPen(QPen(kInk, 0.8));
    p.drawLine(QPointF(X(mm), plot.bottom()), QPointF(X(mm), plot.bottom() + 3));
    const QString number = Fixed(mm, 0, separator);
    if (X(mm) + labelMetrics.horizontalAdvance(number) / 2 > unitLeft) continue;
    Label(p, number, QPointF(X(mm), plot.bottom() + 4), Qt::AlignHCenter | Qt::AlignTop, kInk, kLabelPx);
  }
  Label(p, QStringLiteral("mm"), QPointF(plot.right(), plot.bottom() + 4), Qt::AlignRight | Qt::AlignTop, kInk,
        kLabelPx);

  // The visible threshold.
  if (kVisibleFrom < yScale.top) {
    p.setPen(QPen(kThreshold, 0.8, Qt::DashLine, Qt::FlatCap));
    p.drawLine(QPointF(plot.left(), Y(kVisibleFrom)), QPointF(plot.right(), Y(kVisibleFrom)));
    Label(p, QStringLiteral("sichtbar ab ") + Fixed(kVisibleFrom, 0, separator) + QStringLiteral(" µm"),
          QPointF(plot.left() + 3, Y(kVisibleFrom) - 1), Qt::AlignLeft | Qt::AlignBottom, kThreshold, kLabelPx - 1);
  }

  // The two profiles, clipped to the plot.
  p.save();
  p.setClipRect(plot.adjusted(0, -1, 1, 0));
  const auto curve = [&](const std::vector<ProfilePoint>& points, const QColor& colour) {
    QPolygonF line;
    for (const auto& point : points)
      if (std::isfinite(point.mm) && std::isfinite(point.um)) line << QPointF(X(point.mm), Y(point.um));
    p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(line);
  };
  curve(layer.SteepProfile(), kSteep);
  curve(layer.FlatProfile(), kFlat);
  p.restore();

  // Which curve is which, above the plot from its left.
  const QString flat = QStringLiteral("flach ") + Fixed(layer.FlatMeridian(), 0, separator) + QStringLiteral("°");
  const QString steep = QStringLiteral("steil ") + Fixed(layer.SteepMeridian(), 0, separator) + QStringLiteral("°");
  const QFontMetricsF fm(Font(kLabelPx), p.device());
  double left = plot.left() + 12;
  const double y = plot.top() - 8;
  for (const auto& [text, colour] : {std::pair{flat, kFlat}, std::pair{steep, kSteep}}) {
    p.setPen(QPen(colour, 1.5));
    p.drawLine(QPointF(left, y), QPointF(left + 12, y));
    Label(p, text, QPointF(left + 15, y), Qt::AlignLeft | Qt::AlignVCenter, colour, kLabelPx);
    left += 15 + fm.horizontalAdvance(text) + 10;
  }
}

}  // namespace

QColor FluoColour(double um) {
  if (!(um >= kVisibleFrom)) return QColor(0, 0, 0);
  const double f = std::min(1.0, (um - kVisibleFrom) / (kSaturatedFrom - kVisibleFrom));
  // Bright quickly, then saturating.
  const double g = 1.0 - (1.0 - f) * (1.0 - f);
  return QColor(Mix(kFaint[0], kBright[0], g), Mix(kFaint[1], kBright[1], g), Mix(kFaint[2], kBright[2], g));
}

QImage FluoMap(const TearLayer& layer, int size) {
  size = std::clamp(size, 1, 4096);
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(kField);
  const double lensRadius = layer.LensRadius();
  if (!layer.Computed() || !(lensRadius > 0)) return image;
  const double field = lensRadius * kMapFieldPerLens;
  const double mmPerPixel = 2 * field / size;
  const double lens2 = lensRadius * lensRadius;
  // Stripes of the hatch about 1/40 of the map wide.
  const int stripe = std::max(2, size / 40);
  for (int row = 0; row < size; ++row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    const double y = field - (row + 0.5) * mmPerPixel;
    for (int column = 0; column < size; ++column) {
      const double x = (column + 0.5) * mmPerPixel - field;
      if (const std::optional<double> t = layer.Thickness(x, y))
        line[column] = FluoColour(*t).rgb();
      else if (x * x + y * y <= lens2)
        line[column] = (((row + column) / stripe) % 2 ? kHatchLight : kHatchDark).rgb();
    }
  }
  return image;
}

FluoDrawing PaintFluoPicture(QPainter& p, const QRectF& target, const TearLayer& layer, char separator) {
  FluoDrawing drawn;
  const double scale = std::min(target.width() / kPictureWidth, target.height() / kPictureHeight);
  if (!(scale > 0) || !std::isfinite(scale)) return drawn;
  // The picture's own coordinates onto the target, centred.
  QTransform t;
  t.translate(target.center().x(), target.center().y());
  t.scale(scale, scale);
  t.translate(-kPictureWidth / 2, -kPictureHeight / 2);
  p.save();
  p.setTransform(t, true);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);

  const workflows::fluo::TearLayerTexts texts = workflows::fluo::TextsOf(layer, separator);
  PaintMap(p, layer, drawn, separator);
  if (layer.Computed()) PaintProfile(p, layer, separator);

  // Under the map: the reading and the numbers.
  double y = kNumbers.top();
  const auto number = [&](const std::string& text, const QFont& font) {
    y += Write(p, Text(text), font, kInk, kNumbers.left(), y, kNumbers.width()) + 3;
    drawn.lines << Text(text);
  };
  if (layer.Computed()) {
    number(texts.reading, Font(kReadingPx, true));
    for (const auto* text : {&texts.apical, &texts.smallest, &texts.edge}) number(*text, Font(kTextPx));
  }

  // Under the profile (or in its place, why there is no picture): the flat meridian's mark
  // named, the assumption, where the picture stops.
  y = layer.Computed() ? kNotes.top() : kPlot.top();
  const auto note = [&](const std::string& text, const QFont& font, const QColor& colour) {
    if (text.empty()) return;
    y += Write(p, Text(text), font, colour, kNotes.left(), y, kNotes.width()) + 3;
    drawn.lines << Text(text);
  };
  note(texts.refusal, Font(kReadingPx, true), kNote);
  if (layer.Computed()) {
    const QFont font = Font(kLabelPx);
    const double height = QFontMetricsF(font, p.device()).height();
    p.setPen(QPen(kFlat, 1.1, Qt::DashLine, Qt::FlatCap));
    p.drawLine(QPointF(kNotes.left(), y + height / 2), QPointF(kNotes.left() + 18, y + height / 2));
    const QString flat =
        QStringLiteral("flacher Meridian ") + Fixed(layer.FlatMeridian(), 0, separator) + QStringLiteral("°");
    Label(p, flat, QPointF(kNotes.left() + 22, y), Qt::AlignLeft | Qt::AlignTop, kInk, kLabelPx);
    y += height + 3;
  }
  note(texts.assumption, Font(kLabelPx), kInk);
  note(texts.stop, Font(kLabelPx), kNote);
  p.restore();

  // Geometry in the caller's coordinates.
  drawn.centre = t.map(drawn.centre);
  drawn.perMm *= scale;
  drawn.flatMark = t.map(drawn.flatMark);
  return drawn;
}

QImage RenderFluoPicture(const TearLayer& layer, QSize size, char separator) {
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  PaintFluoPicture(p, QRectF(image.rect()), layer, separator);
  p.end();
  return image;
}

}  // namespace fluo
