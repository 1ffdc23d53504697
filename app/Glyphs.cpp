/*
 * Maps each glyph to an SVG icon in the Qt resources, renders the logo resource into a pixmap, and
 * builds frameless picture buttons with such an icon.
 */
#include "app/Glyphs.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon GlyphIcon(TGlyph glyph) {
  const char* file = "document";
  // Film and Video share the video image. The initial value is the fallback for a value that no
  // case matches.
  switch (glyph) {
    case TGlyph::Fit: file = "fit"; break;
    case TGlyph::Refit: file = "refit"; break;
    case TGlyph::Topo: file = "topo"; break;
    case TGlyph::HSA: file = "hsa"; break;
    case TGlyph::QValue: file = "qvalue"; break;
    case TGlyph::Contact: file = "contact"; break;
    case TGlyph::Terms: file = "terms"; break;
    case TGlyph::Film:
    case TGlyph::Video: file = "video"; break;
    case TGlyph::Document: file = "document"; break;
  }
  return QIcon(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(file)));
}

QPixmap LogoPixmap(qreal devicePixelRatio) {
  const QSize logical(150, 40);
  // The pixmap holds the logical size times the ratio in device pixels, so ratio 2 gives 300 x 80.
  // The SVG is still rendered into the 150 x 40 logical rectangle.
  QPixmap pm(logical * devicePixelRatio);
  pm.setDevicePixelRatio(devicePixelRatio);
  pm.fill(Qt::transparent);
  QSvgRenderer svg(QStringLiteral(":/glyphs/logo.svg"));
  QPainter p(&pm);
  svg.render(&p, QRectF(QPointF(0, 0), logical));
  return pm;
}

QToolButton* NewPictureButton(TGlyph glyph, int size, const char* name, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(GlyphIcon(glyph));
  b->setIconSize(QSize(size, size));
  b->setFixedSize(size + 8, size + 8);
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}
