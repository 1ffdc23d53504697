// The fluorescein picture shows what the model computed: black where the tear layer is
// thinner than the visible threshold, green where it is thick, in the radius diagram's
// orientation, with the flat meridian marked at its axis; and no number that is not one.
#include "fluo/FluoPicture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "ShownNumbers.h"
#include "engine/TearLayer.h"

namespace {

fluo::TearLayerInput Eye(double rfl, double rst, double axis, double ecc, double r0, double eps, double dg = 9.6) {
  return {{rfl, rst, axis, ecc, 11.5}, {r0, r0, eps, dg}, {}};
}

bool IsBlack(const QColor& c) { return c.red() < 8 && c.green() < 8 && c.blue() < 8; }
bool IsGreen(const QColor& c) { return c.green() > 60 && c.green() > c.red() + 40 && c.green() > c.blue() + 40; }

TEST(FluoPicture, ColourFollowsTheThickness) {
  EXPECT_TRUE(IsBlack(fluo::FluoColour(0)));
  EXPECT_TRUE(IsBlack(fluo::FluoColour(fluo::kVisibleFrom - 0.01)));
  EXPECT_TRUE(IsBlack(fluo::FluoColour(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(IsGreen(fluo::FluoColour(fluo::kVisibleFrom)));
  int previous = 0;
  for (double um = fluo::kVisibleFrom; um <= fluo::kSaturatedFrom; um += 5) {
    EXPECT_GT(fluo::FluoColour(um).green(), previous) << um;
    previous = fluo::FluoColour(um).green();
  }
  EXPECT_EQ(fluo::FluoColour(fluo::kSaturatedFrom), fluo::FluoColour(400));
  EXPECT_EQ(fluo::FluoColour(fluo::kSaturatedFrom), fluo::FluoColour(std::numeric_limits<double>::infinity()));
}

// Every pixel of the map against the model's thickness at its centre.
TEST(FluoPicture, MapPixelsAreTheModelsThickness) {
  const fluo::TearLayer layer(Eye(7.80, 7.40, 30, 0.5, 7.85, 0.0));
  constexpr int kSize = 200;
  const QImage map = fluo::FluoMap(layer, kSize);
  ASSERT_EQ(map.size(), QSize(kSize, kSize));
  const double field = layer.LensRadius() * fluo::kMapFieldPerLens;
  int dark = 0, green = 0;
  for (int row = 0; row < kSize; ++row)
    for (int column = 0; column < kSize; ++column) {
      const double x = (column + 0.5) * 2 * field / kSize - field, y = field - (row + 0.5) * 2 * field / kSize;
      const std::optional<double> t = layer.Thickness(x, y);
      if (!t) continue;
      const QColor c = map.pixelColor(column, row);
      if (*t < fluo::kVisibleFrom) {
        EXPECT_TRUE(IsBlack(c)) << column << "," << row << ": " << *t << " µm";
        ++dark;
      } else if (*t > 40) {
        EXPECT_TRUE(IsGreen(c)) << column << "," << row << ": " << *t << " µm";
        ++green;
      }
    }
  // A toric cornea under a spherical lens shows both, plenty of each.
  EXPECT_GT(dark, 4000);
  EXPECT_GT(green, 4000);
}

// In the whole picture: the dark band along the flat meridian at 30° and pooling along the
// steep one at 120°, counter-clockwise from the right as the radius diagram draws axes; the
// flat meridian's mark lies at 30°.
TEST(FluoPicture, FlatMeridianLiesWhereTheRadiusDiagramDrawsItsAxis) {
  const fluo::TearLayer layer(Eye(7.80, 7.40, 30, 0.5, 7.85, 0.0));
  QImage image(1040, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const fluo::FluoDrawing drawn = fluo::PaintFluoPicture(painter, QRectF(image.rect()), layer, ',');
  painter.end();
  ASSERT_GT(drawn.perMm, 0);
  const auto pixelAt = [&](double mm, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return image.pixelColor(qRound(drawn.centre.x() + mm * drawn.perMm * std::cos(a)),
                            qRound(drawn.centre.y() - mm * drawn.perMm * std::sin(a)));
  };
  const auto thickness = [&](double mm, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return layer.Thickness(mm * std::cos(a), mm * std::sin(a)).value_or(-1);
  };
  for (const double mm : {1.0, 2.0, 3.0}) {
    // Beside the dashed mark, which runs along the flat meridian itself.
    for (const double flat : {40.0, 220.0}) {
      ASSERT_LT(thickness(mm, flat), fluo::kVisibleFrom);
      EXPECT_TRUE(IsBlack(pixelAt(mm, flat))) << mm << " mm at " << flat << "°";
    }
    for (const double steep : {120.0, 300.0}) {
      if (thickness(mm, steep) > 40) {
        EXPECT_TRUE(IsGreen(pixelAt(mm, steep))) << mm << " mm at " << steep << "°";
      }
    }
  }
  EXPECT_TRUE(IsGreen(pixelAt(3.5, 120)));
  EXPECT_TRUE(IsGreen(pixelAt(3.5, 300)));

  const double angle = std::atan2(-(drawn.flatMark.p2().y() - drawn.flatMark.p1().y()),
                                  drawn.flatMark.p2().x() - drawn.flatMark.p1().x()) *
                       180 / std::numbers::pi;
  EXPECT_NEAR(std::fmod(angle + 360, 180), 30.0, 1e-9);
  EXPECT_NEAR(drawn.flatMark.center().x(), drawn.centre.x(), 1e-9);
  EXPECT_NEAR(drawn.flatMark.center().y(), drawn.centre.y(), 1e-9);
  // The mark is painted there: light blue on the dark field just beyond the lens's edge.
  int blue = 0;
  for (double mm = 4.85; mm <= 5.1; mm += 0.01) {
    const QColor c = pixelAt(mm, 30);
    blue += c.blue() > 150 && c.blue() > c.red() + 40;
  }
  EXPECT_GT(blue, 3);
}

// The texts written hold finite numbers with the caller's separator, for a picture that
// stops early, the extremes of the ranges and refused inputs alike.
TEST(FluoPicture, TextsHoldNumbersWithTheSeparatorOrSayWhyNot) {
  const struct {
    fluo::TearLayerInput in;
    char separator;
    const char* holds;
  } cases[] = {
      {Eye(7.80, 7.40, 30, 0.5, 7.85, 0.0), ',', "Zentraler Abstand: "},
      {Eye(5.0, 5.0, 0, -1.0, 5.0, 0.0), ',', "Das Bild endet 3,54 mm von der Mitte"},
      {Eye(20.0, 5.0, 180, 1.0, 20.0, 1.0, 11.8), '.', "Annahme: Randabhebung 0.10 mm"},
      {Eye(std::numeric_limits<double>::quiet_NaN(), 7.8, 0, 0.5, 7.85, 0.0), ',', "Kein Fluoreszeinbild: "},
  };
  for (const auto& c : cases) {
    const fluo::TearLayer layer(c.in);
    QImage image(520, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const fluo::FluoDrawing drawn = fluo::PaintFluoPicture(painter, QRectF(image.rect()), layer, c.separator);
    painter.end();
    const QString all = drawn.lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QString::fromUtf8(c.holds))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Annahme: Randabhebung 0")));
    EXPECT_FALSE(ShowsNonFinite(all.toStdString())) << all.toStdString();
    const char other = c.separator == ',' ? '.' : ',';
    EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("\\d\\") + QLatin1Char(other) + QStringLiteral("\\d"))))
        << all.toStdString();
  }
}

}  // namespace
