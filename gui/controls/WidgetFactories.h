#pragma once
// The widgets every page builds the same way: labels, the page's titled layout and fields
// that only show text. The per-eye builders of the eye pages stand on these
// (pages/EyeColumns.h).

#include <QString>

#include <string_view>

class QLabel;
class QVBoxLayout;
class QWidget;
class TOrvekEdit;
namespace orvek {
struct FieldSpec;
}

// A text of the plain code (UTF-8) as Qt's.
inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QLabel* NewLabel(const QString& text, QWidget* parent, const QString& name = QString());
// A small second line beside or under a label, such as "Flach" beside "Radius".
QLabel* NewSubLabel(const QString& text, QWidget* parent, const QString& name = QString());
// The page's layout with its bold title on top.
QVBoxLayout* NewPageLayout(QWidget* page, const QString& title, const QString& name, int spacing = 2);
// A numeric field with the decimals, step and range of its field rules, named after them
// (`spec.name`), `width` pixels wide, that a screen reader calls `spoken`.
TOrvekEdit* NewField(QWidget* parent, const orvek::FieldSpec& spec, int width, const QString& spoken);
// A field that only shows text (lens type, material, derived values): disabled, but easy
// to read.
TOrvekEdit* NewDisplay(QWidget* parent, const QString& name);
