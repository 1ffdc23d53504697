#pragma once
// What the pages with a column per eye share: the two columns side by side, and an eye's
// numeric fields, display fields and lists, named for their eye and connected to the
// window's range message. `prefix` is the eye's "RA" or "LA", which begins the object
// names of its controls; `right` says for which eye a screen reader names them.

#include <QString>
#include <QStringList>

#include <functional>

#include "controls/PageHost.h"

class QLabel;
class QVBoxLayout;
class QWidget;
class TChoiceList;
class TOrvekEdit;
namespace orvek {
struct FieldSpec;
}

// An eye's numeric field, named `prefix` + the field's object name, `width` pixels wide,
// with the field's decimals, step and range, named for the eye by `spoken` (else the
// field's display name) and connected to the host's out-of-range message.
TOrvekEdit* NewEyeField(TPageHost& host, QWidget* parent, const QString& prefix, bool right,
                        const orvek::FieldSpec& spec, int width, const QString& spoken = QString());
// An eye's display field `prefix` + name of `width` pixels, named for the eye by `spoken`.
TOrvekEdit* NewEyeDisplay(QWidget* parent, const QString& prefix, bool right, const QString& name, int width,
                          const QString& spoken);
// An eye's list `prefix` + name of `items` that shows `prompt` while nothing is chosen,
// with `label` in front of it. Screen readers on Linux speak a list's chosen item as its
// name and the label that names it as the list's label, so both say `spoken` for the eye.
TChoiceList* NewEyeList(QWidget* parent, const QString& prefix, bool right, const QString& name,
                        const QString& prompt, const QStringList& items, QLabel* label, const QString& spoken);
// The two eyes' columns side by side in `layout`, taking its free height; each column is
// made just before `build` fills it, the right eye's first.
void BuildEyeColumns(QWidget* page, QVBoxLayout* layout, const std::function<void(TEye eye, QWidget* column)>& build);
