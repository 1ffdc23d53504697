#pragma once
// The simulated fluorescein picture of one eye (engine/TearLayer.h), painted whole into any
// rectangle of any device, so that the window, the fitting record's PDF and the PNG of the
// command line show the same picture. It reads, left to right:
//   - the map: the lens seen from the front as the practitioner faces the patient, axes as
//     the radius diagram draws them (0° on the right, angles counter-clockwise), in the
//     colour of fluorescein under cobalt-blue light through a yellow filter: black below
//     the visible threshold (fluo::kVisibleFrom), green rising with thickness and
//     saturating towards kSaturatedFrom; the flat meridian marked, a legend in µm; where
//     the picture stops before the lens's edge, the rest of the lens hatched;
//   - the profile: tear layer (µm) against distance from the centre (mm) along the flat and
//     the steep meridian, in the radius diagram's colours for them, the edge band of the
//     assumption shaded and the visible threshold dashed;
//   - the numbers: the reading, the apical, smallest and edge clearance with where they lie
//     (workflows/Fluo.h); under the map the assumption and, when the picture stops
//     early, where and why.
// Inputs refused by the model give the refusal's sentence and the assumption instead.
// Laid out on 520 × 300 units and scaled uniformly into the target: readable at about
// 520 × 300 pixels in the window and in a record cell of about 90 × 55 mm.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QStringList>

#include "engine/TearLayer.h"

namespace fluo {

// The layout's own size; a target of another shape gets the picture centred in it.
inline constexpr double kPictureWidth = 520.0;
inline constexpr double kPictureHeight = 300.0;

// The green of fluorescein saturates from this tear-layer thickness on (µm).
inline constexpr double kSaturatedFrom = 100.0;

// The colour of the tear layer at this thickness (µm): black below kVisibleFrom (and for
// anything that is not a number), then green, brighter with thickness up to kSaturatedFrom.
QColor FluoColour(double um);

// The map alone, size × size pixels: the lens's disc, centred, fills the square but a thin
// margin of the dark field around it (its radius is fluo::TearLayer::LensRadius() ×
// kMapFieldPerLens of the half side).
inline constexpr double kMapFieldPerLens = 1.12;
QImage FluoMap(const TearLayer& layer, int size);

// Where the painting put things, in the painter's coordinates as the call gave them.
struct FluoDrawing {
  QPointF centre;     // the lens's centre
  double perMm = 0;   // length of one millimetre of the eye on the map
  QLineF flatMark;    // the mark of the flat meridian, end to end
  QStringList lines;  // the texts written, in order
};

// Paints the whole picture for one eye into target with the given decimal separator. The
// painter's state is restored afterwards. Needs a QGuiApplication (fonts).
FluoDrawing PaintFluoPicture(QPainter& painter, const QRectF& target, const TearLayer& layer, char separator);

// The picture in an image of the given size on a white ground (for a PNG).
QImage RenderFluoPicture(const TearLayer& layer, QSize size, char separator);

}  // namespace fluo
