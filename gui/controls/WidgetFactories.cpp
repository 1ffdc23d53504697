/*
 * Builds the widgets that pages share: labels that may carry an object name, a smaller sub-label,
 * the page layout headed by a bold, enlarged title, numeric fields set up from their field rules,
 * and disabled fields that only show text. Each factory makes the widget a child of the given
 * parent, which owns it. The sub-label and the title both start as a NewLabel and then get their
 * font rescaled through Scaled.
 */
#include "controls/WidgetFactories.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include "controls/OrvekEdit.h"
#include "fields/OrvekValue.h"

QLabel* NewLabel(const QString& text, QWidget* parent, const QString& name) {
  auto* label = new QLabel(text, parent);
  // An empty name sets nothing, so the label keeps Qt's empty object name.
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

namespace {

// The font scaled by a factor, whether the style sizes it in points or in pixels.
QFont Scaled(QFont f, double factor) {
  // A font is sized either in points or in pixels, and the other size reads as not set, so only
  // the one in use is scaled. Example: 12 px times 0.85 is 10.2, which rounds to 10 px; qMax keeps
  // a very small font at least 1 px.
  if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * factor);
  else if (f.pixelSize() > 0)
    f.setPixelSize(qMax(1, qRound(f.pixelSize() * factor)));
  return f;
}

}  // namespace

QLabel* NewSubLabel(const QString& text, QWidget* parent, const QString& name) {
  QLabel* label = NewLabel(text, parent, name);
  label->setFont(Scaled(label->font(), 0.85));
  return label;
}

QVBoxLayout* NewPageLayout(QWidget* page, const QString& title, const QString& name, int spacing) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->setSpacing(spacing);
  // The title is the layout's first item, so whatever the caller adds comes below it.
  QLabel* label = NewLabel(title, page, name);
  QFont f = Scaled(label->font(), 1.25);
  f.setBold(true);
  label->setFont(f);
  layout->addWidget(label);
  return layout;
}

TOrvekEdit* NewField(QWidget* parent, const orvek::FieldSpec& spec, int width, const QString& spoken) {
  auto* field = new TOrvekEdit(parent);
  field->setObjectName(Q(spec.name));
  field->ConfigureNumeric(spec);
  field->setFixedWidth(width);
  field->setAccessibleName(spoken);
  return field;
}

TOrvekEdit* NewDisplay(QWidget* parent, const QString& name) {
  auto* field = new TOrvekEdit(parent);
  field->setObjectName(name);
  field->StandardLook();
  field->SetDataType(deText);
  // Disabled, so the field takes no focus or typing; the palette below sets dark text on a light
  // base for the disabled state, so the text is not greyed out.
  field->setEnabled(false);
  QPalette pal = field->palette();
  pal.setColor(QPalette::Disabled, QPalette::Text, QColor(25, 25, 25));
  pal.setColor(QPalette::Disabled, QPalette::Base, QColor(238, 235, 245));
  field->setPalette(pal);
  return field;
}
