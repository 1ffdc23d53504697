#pragma once
// Fitting records as the window and quon-calc fill them: each eye computed through the
// page workflows with its account, then put in the record by the builders.

#include <ostream>
#include <string>
#include <vector>

#include "engine/CalculationTORIC.h"
#include "engine/KiroCalculate.h"
#include "record/FittingRecord.h"
#include "workflows/FirstFit.h"
#include "workflows/Fluo.h"
#include "workflows/Refit.h"

namespace record_cases {

inline workflows::firstfit::EyeInput FitEye(double rfl, double rst, double aflm, double exz, double hhdia, double sph,
                                 double cyl, double axis, double hsa) {
  workflows::firstfit::EyeInput in;
  in.rfl = rfl;
  in.rst = rst;
  in.aflm = aflm;
  in.exz = exz;
  in.hhdia = hhdia;
  in.sph = sph;
  in.cyl = cyl;
  in.axis = axis;
  in.hsa = hsa;
  return in;
}

// A proposed first-fit eye; prism: the answer to the prism question.
inline record::EyeRecord FitRecord(const workflows::firstfit::EyeInput& in, bool rightEye, char separator,
                                   bool prism = false) {
  TKiroCalculate engine;
  workflows::firstfit::EyeState state;
  TTrace trace;
  workflows::firstfit::ProposeOptions options;
  options.trace = &trace;
  const auto outcome = workflows::firstfit::ProposeEye(engine, in, state, [prism](double) { return prism; }, separator, options);
  if (outcome.status != workflows::firstfit::ProposalStatus::Proposed) return {};
  // The fluorescein picture as the page records it, with the assumed defaults.
  return record::FirstFitEyeRecord(in, outcome.view, rightEye, &trace, separator,
                                   workflows::fluo::ProposalTearLayer(in, outcome.view, engine.Lens.eps, fluo::EdgeLift{}));
}

// The trial lens of the refit page's example: SPH 7,80 / -3,00 in Boston-EQ-UV, over-refraction
// -0,50 at 12 mm, final radii 7,80 / 7,40.
inline workflows::refit::RefitInputs RefitEye(bool rightEye) {
  namespace refit = workflows::refit;
  refit::RefitInputs in;
  in.rightEye = rightEye;
  in.trialTypeText = std::string(refit::kTrialTypeItems[4]);
  in.trialMaterialText = "Boston-EQ-UV";
  in.trialMaterialChosen = true;
  in.finalMaterialText = "Boston-EQ-UV";
  in.finalMaterialChosen = true;
  in.rfl = {7.80};
  in.rst = {workflows::kNoValue, false};
  in.dptfl = {-3.00};
  in.dptst = {workflows::kNoValue, false};
  in.a = {workflows::kNoValue, false};
  in.sph = {-0.50};
  in.cyl = {0.0};
  in.axis = {0.0};
  in.hsa = {12.0};
  in.stab = {0.0};
  in.rflRZ = {7.80};
  in.rstRZ = {7.40};
  in.dgRZ = {9.6};
  return in;
}

// The same trial lens as a front-toric VPT: sphere, cylinder and axis.
inline workflows::refit::RefitInputs VptEye(bool rightEye) {
  namespace refit = workflows::refit;
  refit::RefitInputs in = RefitEye(rightEye);
  in.trialTypeText = std::string(refit::kTrialTypeItems[3]);
  in.dptst = {-1.00};
  in.a = {90.0};
  in.cyl = {-0.50};
  in.axis = {80.0};
  in.finalMaterialText = "Boston-ES-UV";
  in.rstRZ = {workflows::kNoValue, false};
  in.dgRZ = {9.3};
  return in;
}

inline record::EyeRecord RefitRecord(const workflows::refit::RefitInputs& in, bool withReturn, char separator) {
  TCalculationToric engine;
  TTrace trace;
  const auto r = workflows::refit::CalculateRefitLens(engine, in, separator, {}, &trace);
  if (r.outcome != workflows::refit::RefitResult::Outcome::Shown) return {};
  return record::RefitEyeRecord(in, r.display, withReturn, &trace, separator);
}

inline record::FittingRecord Record(record::PageKind kind, char separator) {
  record::FittingRecord r;
  r.programName = "QUON-Zavurov";
  r.version = "9.8.7.6 BETA";
  r.time = {2026, 3, 5, 9, 7};
  r.separator = separator;
  r.Part(kind);
  return r;
}

// A named record for the tables of the tests.
struct Case {
  std::string name;
  record::FittingRecord record;
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

inline std::vector<Case> Cases() {
  using record::PageKind;
  std::vector<Case> cases;
  {
    Case c{"FirstFitRightOnlyComma", Record(PageKind::FirstFit, ',')};
    c.record.parts[0].right = FitRecord(FitEye(7.80, 7.60, 0, 0.45, 11.5, -3, -1, 180, 12), true, ',');
    c.record.patient = "Müller, Hans";
    cases.push_back(std::move(c));
  }
  {
    Case c{"FirstFitBothEyesPoint", Record(PageKind::FirstFit, '.')};
    c.record.parts[0].right = FitRecord(FitEye(7.80, 7.60, 0, 0.45, 11.1, -3, -2.25, 180, 12), true, '.', true);
    c.record.parts[0].left = FitRecord(FitEye(8.00, 7.40, 10, 0.5, 12.0, -2, -2.5, 10, 12), false, '.');
    cases.push_back(std::move(c));
  }
  {
    // Both eyes with the engine's advice on a VPT.
    Case c{"FirstFitBothEyesAdviceComma", Record(PageKind::FirstFit, ',')};
    c.record.parts[0].right = FitRecord(FitEye(7.80, 7.60, 0, 0.45, 11.5, -3, -2.25, 180, 12), true, ',');
    c.record.parts[0].left = FitRecord(FitEye(7.80, 7.60, 0, 0.45, 11.5, -3, -2.25, 180, 12), false, ',');
    c.record.patient = "Weiß";
    cases.push_back(std::move(c));
  }
  {
    Case c{"RefitRightOnlyComma", Record(PageKind::PrescriptionLens, ',')};
    c.record.parts[0].right = RefitRecord(RefitEye(true), true, ',');
    cases.push_back(std::move(c));
  }
  {
    Case c{"RefitBothEyesPoint", Record(PageKind::PrescriptionLens, '.')};
    c.record.parts[0].right = RefitRecord(RefitEye(true), true, '.');
    c.record.parts[0].left = RefitRecord(VptEye(false), false, '.');
    c.record.patient = "K-12/345: Öztürk";
    cases.push_back(std::move(c));
  }
  {
    // The sitting: the first fit and the prescription lens of both eyes in one record.
    Case c{"SittingBothPagesComma", Record(PageKind::FirstFit, ',')};
    c.record.parts[0].right = FitRecord(FitEye(7.80, 7.60, 0, 0.45, 11.5, -3, -1, 180, 12), true, ',');
    c.record.parts[0].left = FitRecord(FitEye(7.80, 7.60, 0, 0.45, 11.5, -3, -2.25, 180, 12), false, ',');
    record::RecordPart& lens = c.record.Part(PageKind::PrescriptionLens);
    lens.right = RefitRecord(RefitEye(true), true, ',');
    lens.left = RefitRecord(VptEye(false), false, ',');
    c.record.patient = "Sitzung 7";
    cases.push_back(std::move(c));
  }
  return cases;
}

}  // namespace record_cases
