// The radius diagram drawn as vectors for the record is the window's picture scaled: the
// same texts, anchors, colours and centre, and the meridians where the picture has them.
#include "record/RadiusDiagram.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {

using record::DiagramLines;
using record::PaintRadiusDiagram;

QImage Blank(int scale) {
  QImage image(record::kDiagramWidth * scale, record::kDiagramHeight * scale, QImage::Format_RGB32);
  image.fill(Qt::gray);
  return image;
}

TEST(RadiusDiagram, VectorDrawingIsThePictureScaled) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double axis, rfl, rst;
    char separator;
    bool dark;
  } cases[] = {{0, 7.8, 7.6, ',', false}, {30, 7.8, 7.6, '.', false}, {90, 7.6, 7.8, ',', true},
               {135.5, 8.1, 7.2, ',', false}, {nan, nan, 7.6, '.', false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis);
    const record::RadiusDiagramInput in{c.axis, c.rfl, c.rst, 2, QString(), c.dark, c.separator};
    QImage picture = Blank(1), paper = Blank(3);
    QPainter onPicture(&picture), onPaper(&paper);
    const auto pixels = PaintRadiusDiagram(onPicture, QRectF(picture.rect()), in, DiagramLines::Pixels);
    const auto vector = PaintRadiusDiagram(onPaper, QRectF(paper.rect()), in, DiagramLines::Vector);
    EXPECT_EQ(vector.x0, pixels.x0);
    EXPECT_EQ(vector.y0, pixels.y0);
    if (!std::isnan(c.rfl)) {
      EXPECT_EQ(vector.rh, pixels.rh);
      EXPECT_EQ(vector.rv, pixels.rv);
    }
    ASSERT_EQ(vector.texts.size(), pixels.texts.size());
    for (size_t i = 0; i < pixels.texts.size(); ++i) {
      EXPECT_EQ(vector.texts[i].text, pixels.texts[i].text);
      EXPECT_EQ(vector.texts[i].anchor, pixels.texts[i].anchor);
      EXPECT_EQ(vector.texts[i].align, pixels.texts[i].align);
      EXPECT_EQ(vector.texts[i].color, pixels.texts[i].color);
    }
  }
}

TEST(RadiusDiagram, VectorMeridiansLieWhereThePictureHasThem) {
  // Axis 0, flat radius the larger: the horizontal meridian in the flat colour (navy), the
  // vertical one in the steep colour (red), three times the picture's size.
  QImage paper = Blank(3);
  QPainter painter(&paper);
  const auto drawn = PaintRadiusDiagram(painter, QRectF(paper.rect()), {0, 7.8, 7.6, 2, QString(), false, ','},
                                        DiagramLines::Vector);
  painter.end();
  for (const int d : {10, 30, 45}) {
    const QColor flat = paper.pixelColor(3 * (drawn.x0 + d), 3 * drawn.y0);
    const QColor steep = paper.pixelColor(3 * drawn.x0, 3 * (drawn.y0 - d));
    EXPECT_GT(flat.blue(), 100) << d;
    EXPECT_LT(flat.red(), 60) << d;
    EXPECT_GT(steep.red(), 200) << d;
    EXPECT_LT(steep.blue(), 60) << d;
  }
  // White ground within the diagram, away from every line and text.
  EXPECT_EQ(paper.pixelColor(3 * (drawn.x0 + 25), 3 * (drawn.y0 + 25)), QColor(Qt::white));
}

}  // namespace
