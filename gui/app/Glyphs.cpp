#include "app/Glyphs.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QMap>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>
#include <tuple>
#include <utility>

namespace {

// A glyph drawn from its SVG file when a button first paints it, and kept for the sizes
// and modes asked for. It draws as QIcon's own SVG engine does (the picture scaled into
// the size keeping its proportions, the style's look for the mode), but reads and parses
// the file only then: building the window loads no icon-engine plugin and parses no SVG.
class TGlyphIconEngine : public QIconEngine {
 public:
  explicit TGlyphIconEngine(QString file) : fFile(std::move(file)) {}

  QIconEngine* clone() const override { return new TGlyphIconEngine(*this); }
  QString key() const override { return QStringLiteral("TGlyphIconEngine"); }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    QSize size = rect.size();
    if (painter->device()) size *= painter->device()->devicePixelRatio();
    painter->drawPixmap(rect, pixmap(size, mode, state));
  }

  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const QPixmap pm = pixmap(size, mode, state);
    return pm.isNull() ? QSize() : pm.size();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const auto key = std::make_tuple(size.width(), size.height(), static_cast<int>(mode), static_cast<int>(state));
    if (const auto it = fPixmaps->find(key); it != fPixmaps->end()) return it.value();
    if (!*fRenderer) *fRenderer = std::make_unique<QSvgRenderer>(fFile);
    QSvgRenderer& renderer = **fRenderer;
    QPixmap pm;
    if (renderer.isValid()) {
      QSize actual = renderer.defaultSize();
      if (!actual.isNull()) actual.scale(size, Qt::KeepAspectRatio);
      if (!actual.isEmpty()) {
        QImage image(actual, QImage::Format_ARGB32_Premultiplied);
        image.fill(0x00000000);
        QPainter p(&image);
        renderer.render(&p);
        p.end();
        pm = QPixmap::fromImage(image);
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, pm, &option);
        if (!styled.isNull()) pm = styled;
      }
    }
    fPixmaps->insert(key, pm);
    return pm;
  }

 private:
  QString fFile;
  // Shared by the copies QIcon makes of its engine.
  std::shared_ptr<std::unique_ptr<QSvgRenderer>> fRenderer = std::make_shared<std::unique_ptr<QSvgRenderer>>();
  std::shared_ptr<QMap<std::tuple<int, int, int, int>, QPixmap>> fPixmaps =
      std::make_shared<QMap<std::tuple<int, int, int, int>, QPixmap>>();
};

}  // namespace

QIcon GlyphIcon(TGlyph glyph) {
  const char* file = "document";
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
  return QIcon(new TGlyphIconEngine(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(file))));
}

QPixmap LogoPixmap(qreal devicePixelRatio) {
  const QSize logical(150, 40);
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
