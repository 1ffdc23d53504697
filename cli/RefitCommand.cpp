// quon-calc refit: the prescription lens of one eye from a trial lens, as the refit page
// computes it; with --explain also how it came about. Values are read as the page's fields
// read them; the page's checks and the calculation's failures end with status 3.

#include <array>
#include <string>
#include <vector>

#include "QuonCalc.h"
#include "RecordOption.h"
#include "engine/Trace.h"
#include "workflows/Refit.h"

namespace cli {

namespace {

namespace refit = workflows::refit;

using workflows::SameLetters;

// Joins with ", ": {"A", "B"} gives "A, B", and an empty list gives "".
std::string JoinItems(const std::vector<std::string_view>& items) {
  std::string s;
  for (auto item : items) {
    if (!s.empty()) s += ", ";
    s += item;
  }
  return s;
}

// The list item a material name stands for (letter case does not matter).
std::string ReadMaterial(const Options& options, std::string_view option,
                         const std::vector<std::string_view>& items, std::string_view listName) {
  // A missing value lists every allowed name in the message.
  const auto value = options.Value(option);
  if (!value)
    throw Failure{kExitInput, "Fehlende Angabe für [" + std::string(listName) + "]: --" +
                                  std::string(option) + " (" + JoinItems(items) + ")"};
  // The first item that matches by SameLetters wins, and the list's own spelling is returned, not
  // the typed one.
  for (auto item : items)
    if (SameLetters(item, *value)) return std::string(item);
  throw Failure{kExitInput, "Unbekanntes " + std::string(listName) + " \"" + *value +
                                "\" (--" + std::string(option) + "); möglich: " + JoinItems(items)};
}

// A trial field: required when the trial type shows it, refused when it hides it.
refit::RefitField ReadTrialField(const Options& options, std::string_view option,
                                 const orvek::FieldSpec& field, bool visible,
                                 std::string_view typeName, char separator) {
  // For a hidden field, giving the option is an error; the field is set to kNoValue and marked not
  // visible.
  if (!visible) {
    if (options.Has(option))
      throw Failure{kExitInput, "Der Messlinsentyp " + std::string(typeName) +
                                    " hat kein Feld [" + std::string(field.displayName) +
                                    "]; --" + std::string(option) + " ist hier nicht zulässig."};
    return {workflows::kNoValue, false};
  }
  return {ReadField(options, option, field, separator), true};
}

// The default applies only when ReadOptionalField yields no value.
double ReadWithDefault(const Options& options, std::string_view option,
                       const orvek::FieldSpec& field, double defaultValue, char separator) {
  const auto v = ReadOptionalField(options, option, field, separator);
  return v ? *v : defaultValue;
}

std::string YesNo(bool v) { return v ? "Ja" : "Nein"; }

}  // namespace

// Reads and checks every option before calculating: eye, trial type, materials, trial fields,
// over-refraction, final lens, flags and the record request. It then runs the page's checks and
// the calculation, writes the record, and prints the result as text or JSON.
int RunRefit(const std::vector<std::string>& args, Context& context) {
  const Options options(args,
                        {"trial-type", "trial-mat", "trial-rfl", "trial-rst", "trial-fl",
                         "trial-st", "trial-a", "stab", "sph", "cyl", "axis", "hsa", "final-rfl",
                         "final-rst", "final-mat", "dg", "btx", "eye", "pdf", "patient"},
                        {"without-return", "json", "explain"});
  const char sep = context.separator;

  // Without --eye the right eye is assumed.
  bool rightEye = true;
  if (const auto eye = options.Value("eye")) {
    if (SameLetters(*eye, "RA"))
      rightEye = true;
    else if (SameLetters(*eye, "LA"))
      rightEye = false;
    else
      throw Failure{kExitInput, "--eye erwartet RA oder LA, nicht \"" + *eye + "\""};
  }

  // Trial type: the list item it names, and what that item shows.
  static constexpr std::array<std::string_view, 5> kTypeCodes{"RT", "BT", "BTX", "VPT", "SPH"};
  const auto typeValue = options.Value("trial-type");
  if (!typeValue)
    throw Failure{kExitInput, "Fehlende Angabe für [Messlinsentyp]: --trial-type (RT, BT, BTX, VPT oder SPH)"};
  // The same index picks the list item (kTrialTypeItems) and the field layout (TrialTypeSelected),
  // so these lists correspond to kTypeCodes by position.
  int typeIndex = -1;
  for (size_t i = 0; i < kTypeCodes.size(); ++i)
    if (SameLetters(*typeValue, kTypeCodes[i])) typeIndex = static_cast<int>(i);
  if (typeIndex < 0)
    throw Failure{kExitInput, "Unbekannter Messlinsentyp \"" + *typeValue +
                                  "\" (--trial-type); möglich: RT, BT, BTX, VPT, SPH"};
  const std::string_view typeName = kTypeCodes[static_cast<size_t>(typeIndex)];
  const auto layout = refit::TrialTypeSelected(typeIndex);

  refit::RefitInputs in;
  in.rightEye = rightEye;
  in.trialTypeText = std::string(refit::kTrialTypeItems[static_cast<size_t>(typeIndex)]);
  // The trial material list depends on the eye, so the eye must be known first.
  in.trialMaterialText = ReadMaterial(options, "trial-mat", refit::TrialMaterialItems(rightEye),
                                      "Messlinsenmaterial");
  in.trialMaterialChosen = true;
  const std::vector<std::string_view> finalItems(refit::kFinalMaterialItems.begin(),
                                                 refit::kFinalMaterialItems.end());
  in.finalMaterialText = ReadMaterial(options, "final-mat", finalItems, "Material der Rezeptlinse");
  in.finalMaterialChosen = true;

  // The flat radius and flat power are always shown, so these two are always required.
  in.rfl = ReadTrialField(options, "trial-rfl", refit::kRfl, true, typeName, sep);
  in.rst = ReadTrialField(options, "trial-rst", refit::kRst, layout->rstVisible, typeName, sep);
  in.dptfl = ReadTrialField(options, "trial-fl", refit::kDptfl, true, typeName, sep);
  in.dptst = ReadTrialField(options, "trial-st", refit::kDptst, layout->dptstVisible, typeName, sep);
  in.a = ReadTrialField(options, "trial-a", refit::kA, layout->aVisible, typeName, sep);

  // Over-refraction; cylinder, axis and rotation start at 0 on the page.
  in.sph = {ReadField(options, "sph", refit::kSph, sep)};
  in.cyl = {ReadWithDefault(options, "cyl", refit::kCyl, 0.0, sep)};
  in.axis = {ReadWithDefault(options, "axis", refit::kAxis, 0.0, sep)};
  in.stab = {ReadWithDefault(options, "stab", refit::kStab, 0.0, sep)};
  in.hsa = {ReadField(options, "hsa", refit::kHSA, sep)};

  // Final lens. Without --final-rst the steep radius is what the page prefills: the trial
  // steep radius when the trial type has one, else the field stays hidden (spherical back).
  in.rflRZ = {ReadField(options, "final-rfl", refit::kRflRZ, sep)};
  // Three cases: an explicit --final-rst; else the trial steep radius when that field is shown
  // (RT, BT, BTX); else the field stays hidden, giving a spherical back.
  if (const auto rst = ReadOptionalField(options, "final-rst", refit::kRstRZ, sep))
    in.rstRZ = {*rst, true};
  else if (in.rst.visible)
    in.rstRZ = {in.rst.value, true};
  else
    in.rstRZ = {workflows::kNoValue, false};
  in.dgRZ = {ReadWithDefault(options, "dg", refit::kDGRZ, refit::kDefaultDiameter, sep)};
  // Without --btx the answer is no; the lambda passed to the calculation gives this same answer to
  // every BTX question.
  const bool btx = ReadYesNo(options, "btx", false);
  const bool withReturn = !options.Flag("without-return");

  const bool explain = options.Flag("explain");
  const bool json = options.Flag("json");
  // Read before any calculation, so a bad --pdf or --patient ends with kExitInput before anything
  // is computed.
  const auto recordRequest = ReadRecordRequest(options);
  TTrace trace;
  // The fitting record holds the account whether or not it is printed.
  TTrace* const account = explain || recordRequest ? &trace : nullptr;
  // The account, when asked for, of a calculation that ended early: where and why.
  auto explainStop = [&] {
    if (!explain) return;
    if (json)
      context.out << JsonObject().Object("explain", ExplainJson(trace, sep)).Text();
    else
      WriteExplain(context.out, trace, sep);
  };

  // The checks the page makes when the trial radii and powers are left.
  if (const auto check = refit::CheckTrialLens(in, account); !check.message.empty()) {
    explainStop();
    throw Failure{kExitCheck, check.message};
  }

  TCalculationToric engine;
  const refit::RefitResult r = refit::CalculateRefitLens(
      engine, in, sep, [btx](const TBtxQuestion&) { return btx; }, account);
  using Outcome = refit::RefitResult::Outcome;
  // Every outcome other than Shown prints the account first, and then one of the switch's cases
  // throws.
  if (r.outcome != Outcome::Shown) explainStop();
  switch (r.outcome) {
    case Outcome::Shown:
      break;
    case Outcome::Incomplete:
      throw Failure{kExitCheck, "Die Angaben sind unvollständig; es wird nichts berechnet."};
    // Any other outcome ends with kExitCheck and the calculation's own message.
    default:
      throw Failure{kExitCheck, r.message};
  }

  // The record is written before any result is printed, so a write failure (kExitFile) leaves out
  // without a result. The trace is complete here because account was set whenever a record was
  // requested.
  if (recordRequest) {
    record::FittingRecord fitting = NewRecord(record::PageKind::PrescriptionLens, *recordRequest, sep);
    record::RecordPart& part = fitting.Part(record::PageKind::PrescriptionLens);
    (rightEye ? part.right : part.left) = record::RefitEyeRecord(in, r.display, withReturn, &trace, sep);
    WriteRecord(context, *recordRequest, fitting);
  }

  // The final lens is read from the engine after CalculateRefitLens has filled it.
  const TContactLensParams& f = engine.FinalLens;
  const std::vector<std::string> order = refit::OrderLines(rightEye, r.display, withReturn);
  // JSON is one object with the order as a single text; the account is nested under "explain" when
  // asked for, and nothing else is printed.
  if (json) {
    JsonObject object;
    object.Integer("result", r.engineResult)
        .String("type", refit::LensTypeName(f.typ))
        .String("typeCode", r.display.typeCode)
        .String("designText", r.display.designText)
        .String("geometryLine", r.display.geometryLine)
        .String("powerLine", r.display.powerLine)
        .Number("Dptfl", f.Dptfl)
        .Number("Dptst", f.Dptst)
        .Number("Sph", f.Sph)
        .Number("Cyl", f.Cyl)
        .Number("A", f.A)
        .Number("AG", f.AG)
        .Number("AGCorr", f.AGCorr)
        .Number("DptflUncorr", engine.Results.DptflUncorr)
        .Number("DptstUncorr", engine.Results.DptstUncorr)
        .Bool("btxAsked", r.btxAsked)
        .String("orderText", refit::OrderText(rightEye, r.display, withReturn));
    if (explain) object.Object("explain", ExplainJson(trace, sep));
    context.out << object.Text();
    return kExitOk;
  }
  context.out << r.display.designText << "\n"
              << r.display.geometryLine << "\n"
              << r.display.powerLine << "\n";
  // This line appears only when the calculation actually asked the BTX question.
  if (r.btxAsked) context.out << "BTX-Rückfrage beantwortet mit: " << YesNo(btx) << "\n";
  context.out << "\nBestelltext:\n";
  for (const auto& line : order) context.out << line << "\n";
  if (explain) {
    context.out << "\n";
    WriteExplain(context.out, trace, sep);
  }
  return kExitOk;
}

}  // namespace cli
