#pragma once
// The pictures of the window: the buttons' glyphs (a small amethyst tile with a symbol)
// and the maker's logo, drawn from SVG resources so they stay crisp at any scale.

#include <QIcon>
#include <QToolButton>

enum class TGlyph { Fit, Refit, Topo, HSA, QValue, Contact, Terms, Film, Video, Document };

QIcon GlyphIcon(TGlyph glyph);
// The logo at its size of 150 × 40 pixels, for a screen with this pixel ratio.
QPixmap LogoPixmap(qreal devicePixelRatio);

// A picture button of `size` pixels square with its glyph.
QToolButton* NewPictureButton(TGlyph glyph, int size, const char* name, QWidget* parent);
