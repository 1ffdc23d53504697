#pragma once
// The radius diagram: a circle with a cross of reference axes labelled in degrees, the flat
// and the steep meridian as coloured lines at the axis, the horizontal and vertical radius
// as coloured text, the axis as text and the class of the astigmatism (with the rule,
// against the rule, oblique) in one of three wordings. The window's diagram widget and the
// fitting record both paint it with PaintRadiusDiagram, so screen and paper show the same.

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

namespace record {

// What the diagram shows.
struct RadiusDiagramInput {
  double axis = 0.0;  // axis of the flat meridian, degrees
  double rfl = 0.0;   // flat central radius, mm
  double rst = 0.0;   // steep central radius, mm
  std::int32_t langIndex = 0;  // wording of the class: 0, 1 or 2
  QString title;               // above the circle when not empty
  bool darkView = false;
  char separator = '.';        // decimal separator of the radii
};

// How the lines are drawn. Pixels: into a raster picture at its own size, each line the
// pixels from the centre to its end with the end point left out, without smoothing, as
// the window's picture shows it. Vector: scaled to any size on any device (a PDF page, a
// printer), smooth, the geometry of the same picture.
enum class DiagramLines { Pixels, Vector };

// The size the geometry is laid out in: a target of another size is scaled to it.
inline constexpr int kDiagramWidth = 153;
inline constexpr int kDiagramHeight = 161;

enum class AstigClass { WithTheRule, AgainstTheRule, Oblique };
AstigClass ClassOf(double axis);
QString ClassText(AstigClass cls, std::int32_t langIndex);

// A text the diagram drew: its anchor and alignment, colour, font and the cell it took,
// in the diagram's own units.
struct DiagramText {
  QString text;
  QPoint anchor;
  Qt::Alignment align;
  QColor color;
  int pixelSize = 0;
  bool bold = false;
  QRect box;
};

// What the painting found: the radii of the horizontal and vertical meridian, the centre
// of the circle (diagram units) and every text in the order drawn (the class label last).
struct RadiusDiagramDrawing {
  double rh = 0.0;
  double rv = 0.0;
  int x0 = 0;
  int y0 = 0;
  std::vector<DiagramText> texts;
};

// Paints the whole diagram into target: with DiagramLines::Pixels the target's size is the
// diagram's, in pixels; with Vector the 153 × 161 diagram is scaled into target. The
// painter's state is restored afterwards.
RadiusDiagramDrawing PaintRadiusDiagram(QPainter& painter, const QRectF& target,
                                        const RadiusDiagramInput& input, DiagramLines lines);

}  // namespace record
