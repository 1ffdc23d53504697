#pragma once
// Texts and helpers shared by every calculation page.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/VertexDistance.h"
#include "fields/OrvekValue.h"

namespace workflows {

// The maker's fitting-advice line, named in messages and on the contact page.
inline constexpr const char* kFittingAdviceTelephone = "06151 / 39 60 - 22";

// The refraction cannot be carried to the cornea at the vertex distance given: the
// engines' plausibility guard refused it (a pole, a change of sign, a power beyond what
// can be ordered).
inline constexpr std::string_view kMsgVertexConversion = vertex::kMsgNotConvertible;

// The message shown when a field is left with a value outside its range, with the
// bounds written with two decimals and the given decimal separator. A corneal radius field
// (takesDioptres) adds on a line of its own that it takes keratometer readings too.
std::string OutOfRangeMessage(const orvek::FieldSpec& field, char separator);
std::string OutOfRangeMessage(std::string_view displayName, double minValue, double maxValue,
                              char separator, bool takesDioptres = false);

// What a computed result is, for the message that refuses it.
enum class ResultQuantity {
  Power,     // "Die berechnete Linsenstärke ... dpt"
  Radius,    // "Der berechnete Radius ... mm"
  Diameter,  // "Der berechnete Durchmesser ... mm"
};

// A computed result that lies outside the range of the field that would show it is not
// shown: the message names the value and the range, written with the field's decimals and
// the given separator, e.g. "Die berechnete Linsenstärke von 34,25 dpt liegt außerhalb des
// Bereichs von -30,00 bis 30,00 dpt." A value that is not finite is not named.
std::string ResultOutOfRangeMessage(ResultQuantity quantity, double value,
                                    const orvek::FieldSpec& field, char separator);
// The message when the value, as the field would show it (rounded to its decimals), lies
// outside the field's range; empty when it lies within.
std::optional<std::string> CheckResultRange(ResultQuantity quantity, double value,
                                            const orvek::FieldSpec& field, char separator);

// A value a workflow accepts at its entry: a finite number. Anything else is refused
// there, like an empty field, so that no text can show an empty number, "nan" or "inf".
bool IsNumber(double value);

// Rules two pages share.
// A lens with a stabilising prism is a "Classic" below this total diameter (mm) and a
// "Lenti" from it on; its prism (prism dioptres) follows the class.
inline constexpr long double kLentiFromDiameter = 9.4L;
inline constexpr double kPrismClassic = 1.2;
inline constexpr double kPrismLenti = 1.4;
inline bool IsClassicDiameter(double dg) { return dg < kLentiFromDiameter; }
inline double PrismForDiameter(double dg) { return IsClassicDiameter(dg) ? kPrismClassic : kPrismLenti; }
// Between these axes (degrees) the flat meridian lies vertically; on which side each bound
// lies is the rule of the page that asks.
inline constexpr double kFlatVerticalFrom = 45.0;
inline constexpr double kFlatVerticalTo = 135.0;

// Whether two list texts are the same but for the case of ASCII letters (the choice lists'
// items are ASCII), whatever the C library's locale.
bool SameLetters(std::string_view a, std::string_view b);
// The text without the blanks around it.
std::string_view Trimmed(std::string_view text);

// Value of an empty or unreadable field on the calculation pages.
inline constexpr double kNoValue = -99.0;
// Whether a field's value is a value: not kNoValue, and a number.
inline bool HoldsValue(double value) { return value != kNoValue && IsNumber(value); }

// A refusal said once for one set of values, such as a refraction (sphere, cylinder, axis,
// vertex distance) that cannot be carried to the cornea: leaving another field says
// nothing new, a changed value gets it said again.
class OnceForValues {
 public:
  // Whether the refusal of these values is still to be said; from now on it counts as said.
  bool Due(const std::array<double, 4>& values) {
    if (said_ == values) return false;
    said_ = values;
    return true;
  }
  // The values are accepted, or no longer complete: a later refusal is said again.
  void Forget() { said_.reset(); }

 private:
  std::optional<std::array<double, 4>> said_;
};

}  // namespace workflows
