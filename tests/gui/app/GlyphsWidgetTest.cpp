#include "app/Glyphs.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

// The buttons' glyphs look exactly as Qt's own SVG icon engine draws their files, at the
// sizes the window uses (and twice them, for a screen with twice the pixel density) and in
// every mode a button shows.
TEST(Glyphs, DrawnAsQtsSvgIconsDrawThem) {
  const struct {
    TGlyph glyph;
    const char* file;
  } glyphs[] = {{TGlyph::Fit, "fit"},         {TGlyph::Refit, "refit"},     {TGlyph::Topo, "topo"},
                {TGlyph::HSA, "hsa"},         {TGlyph::QValue, "qvalue"},   {TGlyph::Contact, "contact"},
                {TGlyph::Terms, "terms"},     {TGlyph::Film, "video"},      {TGlyph::Video, "video"},
                {TGlyph::Document, "document"}};
  for (const auto& g : glyphs) {
    const QIcon ours = GlyphIcon(g.glyph);
    const QIcon qts(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(g.file)));
    ASSERT_FALSE(qts.isNull()) << g.file;
    for (int size : {22, 30, 56, 60})
      for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        const QImage a = ours.pixmap(QSize(size, size), mode).toImage();
        const QImage b = qts.pixmap(QSize(size, size), mode).toImage();
        EXPECT_FALSE(a.isNull()) << g.file << " " << size;
        EXPECT_EQ(a, b) << g.file << " at " << size << " in mode " << mode;
      }
    EXPECT_EQ(ours.actualSize(QSize(30, 30)), qts.actualSize(QSize(30, 30))) << g.file;
  }
}

}  // namespace
