/*
 * Factory helpers for the pages that have a column per eye. Each helper names a control `prefix` +
 * name and calls NameForEye for its eye. BuildEyeColumns hands each freshly made column to the
 * page's callback.
 */
#include "pages/EyeColumns.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "controls/ChoiceList.h"
#include "controls/EyeNames.h"
#include "controls/OrvekEdit.h"
#include "controls/WidgetFactories.h"
#include "fields/OrvekValue.h"

TOrvekEdit* NewEyeField(TPageHost& host, QWidget* parent, const QString& prefix, bool right,
                        const orvek::FieldSpec& spec, int width, const QString& spoken) {
  // The spoken name is left empty here because NameForEye sets it just below.
  TOrvekEdit* field = NewField(parent, spec, width, QString());
  field->setObjectName(prefix + Q(spec.name));
  NameForEye(field, spoken.isEmpty() ? Q(spec.displayName) : spoken, right);
  // Only numeric input fields get the out-of-range message; display fields and lists do not.
  host.ConnectOutOfRange(field);
  return field;
}

TOrvekEdit* NewEyeDisplay(QWidget* parent, const QString& prefix, bool right, const QString& name, int width,
                          const QString& spoken) {
  TOrvekEdit* field = NewDisplay(parent, prefix + name);
  field->setFixedWidth(width);
  NameForEye(field, spoken, right);
  return field;
}

TChoiceList* NewEyeList(QWidget* parent, const QString& prefix, bool right, const QString& name,
                        const QString& prompt, const QStringList& items, QLabel* label, const QString& spoken) {
  auto* combo = new TChoiceList(parent);
  combo->setObjectName(prefix + name);
  combo->addItems(items);
  combo->setPlaceholderText(prompt);
  // Index -1 leaves nothing chosen, so the placeholder prompt shows until the user picks an item.
  combo->setCurrentIndex(-1);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  NameForEye(combo, spoken, right);
  // With the buddy set, the label's mnemonic moves the focus to the list.
  label->setBuddy(combo);
  NameForEye(label, spoken, right);
  return combo;
}

void BuildEyeColumns(QWidget* page, QVBoxLayout* layout, const std::function<void(TEye eye, QWidget* column)>& build) {
  auto* columns = new QHBoxLayout;
  columns->setSpacing(10);
  layout->addLayout(columns, 1);
  // The right eye comes first, so its column is added, and so placed, left of the left eye's, and
  // it is built first.
  for (TEye eye : {TEye::Right, TEye::Left}) {
    auto* column = new QWidget(page);
    columns->addWidget(column, 1);
    build(eye, column);
  }
}
