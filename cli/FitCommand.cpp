// quon-calc fit: the first-fit proposal of one eye, as the page computes it; with
// --explain also how it came about.
#include "QuonCalc.h"
#include "RecordOption.h"
#include "engine/TearLayer.h"
#include "engine/Trace.h"
#include "workflows/FirstFit.h"
#include "workflows/Fluo.h"

namespace firstfit = workflows::firstfit;

namespace cli {

namespace {

// The picture's numbers as quon-calc's JSON writes them: null where the picture has none.
JsonObject TearLayerJson(const workflows::fluo::TearLayerNumbers& n) {
  JsonObject object;
  const auto number = [&object](std::string_view key, const std::optional<double>& value) {
    if (value)
      object.Number(key, *value);
    else
      object.Null(key);
  };
  number("apicalUm", n.apicalUm);
  number("minimumUm", n.minimumUm);
  number("minimumAtMm", n.minimumAtMm);
  number("minimumMeridian", n.minimumMeridian);
  number("edgeUm", n.edgeUm);
  object.Number("edgeLiftMm", n.edgeLiftMm).Number("edgeBandMm", n.edgeBandMm);
  if (!n.reading.empty()) object.String("reading", n.reading);
  if (!n.note.empty()) object.String("note", n.note);
  return object;
}

}  // namespace

int RunFit(const std::vector<std::string>& args, Context& context) {
  const Options options(args,
                        {"rfl", "rst", "aflm", "ecc", "hhd", "sph", "cyl", "axis", "hsa", "prism", "eye", "pdf",
                         "patient", "fluo", "edge-lift", "edge-band"},
                        {"skip-check", "json", "explain"});
  const char sep = context.separator;
  firstfit::EyeInput in;
  // A value that counts as "not set" on the page (-99 in the axis fields) gives no proposal there.
  in.rfl = ReadSetField(options, "rfl", firstfit::kFitRfl, sep);
  in.rst = ReadSetField(options, "rst", firstfit::kFitRst, sep);
  in.aflm = ReadSetField(options, "aflm", firstfit::kFitAflm, sep);
  in.exz = ReadSetField(options, "ecc", firstfit::kFitExz, sep);
  in.hhdia = ReadSetField(options, "hhd", firstfit::kFitHHdia, sep);
  in.sph = ReadSetField(options, "sph", firstfit::kFitSph, sep);
  in.cyl = ReadSetField(options, "cyl", firstfit::kFitCyl, sep);
  in.axis = ReadSetField(options, "axis", firstfit::kFitAxis, sep);
  in.hsa = ReadSetField(options, "hsa", firstfit::kFitHSA, sep);
  const bool prismAnswer = ReadYesNo(options, "prism", false);
  const std::string eye = options.Value("eye").value_or("RA");
  if (eye != "RA" && eye != "LA") throw Failure{kExitInput, "--eye erwartet RA oder LA, nicht \"" + eye + "\""};
  const auto recordRequest = ReadRecordRequest(options);
  // The fluorescein picture's assumption, read as the window's fields read it.
  fluo::EdgeLift edge;
  edge.lift = ReadOptionalField(options, "edge-lift", workflows::fluo::kEdgeLift, sep).value_or(edge.lift);
  edge.band = ReadOptionalField(options, "edge-band", workflows::fluo::kEdgeBand, sep).value_or(edge.band);
  const auto picturePath = ReadFileOption(options, "fluo");

  // The page keeps the flat radius the larger one.
  if (firstfit::RadiiNeedExchange(in.rfl, in.rst)) std::swap(in.rfl, in.rst);

  TKiroCalculate engine;
  firstfit::EyeState state;  // a fresh eye
  firstfit::ProposeOptions proposeOptions;
  proposeOptions.checkSuitability = !options.Flag("skip-check");
  const bool explain = options.Flag("explain");
  const bool json = options.Flag("json");
  TTrace trace;
  // The record holds the account whether or not it is printed.
  if (explain || recordRequest) proposeOptions.trace = &trace;
  const auto outcome = firstfit::ProposeEye(
      engine, in, state, [&](double) { return prismAnswer; }, sep, proposeOptions);

  // No proposal: the page's message, status 3 (the page's own checks refused the data, the
  // refraction cannot be carried to the cornea, or a value lies outside its result field).
  // The account, when asked for, shows where and why.
  if (outcome.status != firstfit::ProposalStatus::Proposed && explain) {
    if (json)
      context.out << JsonObject().Object("explain", ExplainJson(trace, sep)).Text();
    else
      WriteExplain(context.out, trace, sep);
  }
  if (outcome.status == firstfit::ProposalStatus::Incomplete)
    throw Failure{kExitInput, "Die Angaben sind unvollständig."};
  if (outcome.status != firstfit::ProposalStatus::Proposed)
    throw Failure{kExitCheck, outcome.message};

  // The tear layer under the proposal, as the window's "Fluo-Bild" shows it.
  const TKiroContactLensData& lens = engine.Lens;
  const std::optional<fluo::TearLayerInput> tearLayer =
      workflows::fluo::ProposalTearLayer(in, outcome.view, lens.eps, edge);

  if (recordRequest) {
    record::FittingRecord fitting = NewRecord(record::PageKind::FirstFit, *recordRequest, sep);
    record::RecordPart& part = fitting.Part(record::PageKind::FirstFit);
    std::optional<record::EyeRecord>& eyeRecord = eye == "RA" ? part.right : part.left;
    eyeRecord = record::FirstFitEyeRecord(in, outcome.view, eye == "RA", &trace, sep, tearLayer);
    WriteRecord(context, *recordRequest, fitting);
  }
  if (picturePath) {
    if (!tearLayer) throw Failure{kExitCheck, "Zu diesem Vorschlag gibt es kein Fluo-Bild; es wurde nicht gespeichert."};
    if (!context.pictureWriter || !*context.pictureWriter)
      throw Failure{kExitFile, "Das Fluo-Bild (--fluo) ist in dieser Ausgabe von quon-calc nicht verfügbar."};
    if (const auto message = (*context.pictureWriter)(*tearLayer, *picturePath, sep))
      throw Failure{kExitFile, *message};
  }

  if (json) {
    JsonObject object;
    object.Integer("result", 0)
        .String("design", ToString(engine.LensDesign()))
        .String("type", ToString(engine.LensType()))
        .String("typeText", outcome.view.lensType)
        .Number("r0fl", lens.r0fl)
        .Number("r0st", lens.r0st)
        .Number("fv", lens.fv)
        .Number("fvst", lens.fvst)
        .Number("dg", lens.dg)
        .Number("eps", lens.eps)
        .Integer("asw", lens.asw)
        .Number("prs", lens.prs)
        .Number("S", lens.S)
        .Number("C", lens.C)
        .Number("A", lens.A)
        .Bool("optionalPrs", lens.OptionalPrs)
        .Bool("askedPrism", outcome.askedPrism)
        .String("infoMsg", engine.InfoMsg())
        .Integer("errCode", engine.ErrCode())
        .String("errMsg", engine.ErrMsg())
        .Number("sph0", engine.sph0())
        .Number("cyl0", engine.cyl0())
        .Number("axis0", engine.Axis0());
    if (tearLayer) object.Object("tearLayer", TearLayerJson(workflows::fluo::NumbersOf(fluo::TearLayer(*tearLayer), sep)));
    if (explain) object.Object("explain", ExplainJson(trace, sep));
    context.out << object.Text();
    return kExitOk;
  }

  // Plain output: the order text the page's copy button writes for this proposal.
  for (const auto& line : firstfit::OrderLines(eye, outcome.view)) context.out << line << "\n";
  if (explain) {
    context.out << "\n";
    WriteExplain(context.out, trace, sep);
  }
  if (!engine.InfoMsg().empty()) context.err << engine.InfoMsg() << "\n";
  return kExitOk;
}

}  // namespace cli
