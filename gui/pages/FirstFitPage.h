#pragma once
// The page "Anpassvorschlag": keratometry and spectacle refraction of both eyes, the
// corneal astigmatism, the radius diagram, the refraction at vertex distance 0 and the
// proposed lens in each eye's result box, which can be edited and copied as order text.
// Every decision and text comes from the plain workflow in workflows/FirstFit.h; this class
// only reads and writes the widgets.

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "controls/PageHost.h"
#include "engine/CalculationTORIC.h"
#include "engine/KiroCalculate.h"
#include "engine/TearLayer.h"
#include "pages/Keratometry.h"
#include "record/FittingRecord.h"
#include "workflows/Explain.h"
#include "workflows/FirstFit.h"
#include "workflows/TrialLens.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TAccountView;
class TFluoView;
class TImageRadius;
class TOrvekEdit;
class TRecordActions;

class TFirstFitPage : public QObject {
  Q_OBJECT

 public:
  // Builds the page's controls on the host's first-fit page and registers its reset.
  TFirstFitPage(TPageHost& host, QObject* parent);

  // Per eye (0 right, 1 left): no proposal since the last reset; prism wanted.
  workflows::firstfit::EyeState& State(int eye) { return eyes_[static_cast<size_t>(eye)].state; }
  // The fitting engine of an eye (RACalc, LACalc).
  TKiroCalculate& Engine(TEye eye) { return EyeAt(eye).engine; }

  // Leave handler of every input field of an eye.
  void EditExitFIT(TEye eye);
  // The "Berechnen" buttons: taking the focus is all they do.
  void BtnCalculateClick(QObject* sender);
  void BtnInfoClick(QObject* sender);
  void BitResetFitClick();
  // Leave handler of the prism and diameter fields of an eye's result box.
  void EditFitPrsExit(TEye eye);
  // Copy button of an eye's result box.
  void RABtnfitToClipboardClick(TEye eye);
  // Per eye (0 right, 1 left): how the proposal the eye's result box shows came about;
  // nullptr while it shows none. The eye's "Rechenweg" window writes it out.
  const TTrace* ShownTrace(int eye) const;
  // The fluorescein picture's inputs of the proposal an eye shows, with the edge lift set
  // in its "Fluo-Bild" window; none while the eye shows no proposal.
  std::optional<fluo::TearLayerInput> ShownTearLayer(TEye eye) const;

  // The page's fitting record (patient reference, print and save).
  TRecordActions* RecordActions() const { return record_; }

  // "Als Messlinse übernehmen" of an eye's result box: the proposal shown, as the trial lens
  // of the prescription-lens page (or why it cannot be one).
  void BtnFitToTrialClick(TEye eye);

 signals:
  // An eye's proposal carried into the prescription-lens page as its trial lens.
  void TrialLensForRefit(TEye eye, const workflows::triallens::TrialLensCarry& lens);

 public slots:
  // The topography page's transfer: the eye's radii, eccentricity and axis as if typed and
  // the last of them left, the page in front with the focus on the eye's first empty input.
  void TakeKeratometry(TEye eye, const TKeratometry& values);

 private:
  struct Eye {
    QString prefix;  // "RA" or "LA": begins its controls' names and its order lines
    TKiroCalculate engine;  // the eye's fitting engine (RACalc, LACalc)
    TOrvekEdit* EditFitRfl = nullptr;
    TOrvekEdit* EditFitRst = nullptr;
    TOrvekEdit* EditFitAflm = nullptr;
    TOrvekEdit* EditFitExz = nullptr;
    TOrvekEdit* EditFitHHdia = nullptr;
    TOrvekEdit* EditFitHHAstig = nullptr;
    TOrvekEdit* EditFitSph = nullptr;
    TOrvekEdit* EditFitCyl = nullptr;
    TOrvekEdit* EditFitAxis = nullptr;
    TOrvekEdit* EditFitHSA = nullptr;
    TOrvekEdit* EditFitSph0 = nullptr;
    TOrvekEdit* EditFitCyl0 = nullptr;
    TOrvekEdit* EditFitA0 = nullptr;
    TOrvekEdit* EditFitHSA0 = nullptr;
    TImageRadius* ImageRadFit = nullptr;
    QPushButton* BtnInfo = nullptr;
    QPushButton* BtnCalculate = nullptr;
    QGroupBox* GroupBoxFit = nullptr;
    QPushButton* BtnCopy = nullptr;  // BtnfitToClipboard
    QPushButton* BtnFitToTrial = nullptr;  // "Als Messlinse übernehmen"
    TOrvekEdit* EditFitLensType = nullptr;
    TOrvekEdit* ComboBoxFitMat = nullptr;
    TOrvekEdit* EditFitR0fl = nullptr;
    TOrvekEdit* EditFitR0st = nullptr;
    TOrvekEdit* EditFitDptfl = nullptr;
    TOrvekEdit* EditFitDptst = nullptr;
    TOrvekEdit* EditFitA = nullptr;
    TOrvekEdit* EditFitPrs = nullptr;
    TOrvekEdit* EditFitDg = nullptr;
    QLabel* LabelR0fl1 = nullptr;
    QLabel* LabelR0st = nullptr;
    QLabel* LabelR0st1 = nullptr;
    QLabel* LabelDptst = nullptr;
    QLabel* LabelDptst1 = nullptr;
    QLabel* LabelA = nullptr;
    QLabel* LabelPrs = nullptr;
    workflows::firstfit::EyeState state;  // StartRA/RAPrs, StartLA/LAPrs
    // The account of the eye and what it is of: the inputs it was computed from and the
    // proposal it explains.
    workflows::EyeAccount account;
    workflows::firstfit::EyeInput accountInput;
    workflows::firstfit::ResultView accountView;
    QPushButton* BtnFitAccount = nullptr;
    TAccountView* FitAccount = nullptr;
    // The fluorescein picture of the proposal shown.
    QPushButton* BtnFitFluo = nullptr;
    TFluoView* FitFluo = nullptr;
    // Shown with the proposal, not ordered.
    TOrvekEdit* EditFitTearLens = nullptr;
    TOrvekEdit* EditFitResSph = nullptr;
    TOrvekEdit* EditFitResCyl = nullptr;
    TOrvekEdit* EditFitResA = nullptr;
    QLabel* LabelFitAdvice = nullptr;
    // A refraction that cannot be carried to the cornea is said once for its values.
    workflows::OnceForValues notConvertible;
  };

  void BuildEye(TEye id, QWidget* column);
  void SetTabOrder();
  // Where Enter goes after an eye's last input, once its proposal is computed: the left
  // eye's first empty input after the right eye, else the copy button of the first eye
  // that shows a proposal, else the page's first empty input (nullptr: as Tab goes).
  QWidget* AfterLastInput(TEye eye);
  // The nine input fields of an eye in reading order.
  static std::vector<QWidget*> Inputs(const Eye& eye);
  Eye& EyeAt(TEye eye) { return eyes_[static_cast<size_t>(eye)]; }
  workflows::firstfit::EyeInput ReadInput(const Eye& eye) const;
  void ShowCornea(Eye& eye);
  void ShowRefractionAtZero(Eye& eye);
  enum class EyeOutcome { Shown, Failed, Stop };
  // The proposal of one eye; Stop when the suitability check ends the whole handling.
  EyeOutcome ProposeFor(Eye& eye);
  void ShowResult(Eye& eye, const workflows::firstfit::ResultView& view);
  // Hides the proposal and the cornea display of an eye whose inputs changed from outside.
  void DropDerivedValues(Eye& eye);
  // The account and the glance values follow the result box: an account of other inputs
  // is dropped (and a box still showing their proposal hidden), the open window updated.
  void FollowAccounts();
  // Keeps the account of an eye's proposal (or of its refusal) with the inputs it is of.
  void KeepAccount(Eye& eye, const workflows::firstfit::EyeInput& in, const workflows::firstfit::ProposalOutcome& outcome, TTrace trace);
  // The refraction of an eye cannot be carried to the cornea: said once for its values.
  void ReportNotConvertible(Eye& eye);
  // The proposal as the result box shows it, edits included: what is copied and recorded.
  workflows::firstfit::ResultView ShownView(const Eye& eye) const;
  // The fitting record's eyes: each eye whose result box is shown.
  void FillRecord(record::RecordPart& part, char separator) const;

  TPageHost& host_;
  std::array<Eye, 2> eyes_;
  TRecordActions* record_ = nullptr;  // patient reference, print and save
  TCalculationToric calculate1_;  // Calculate1: only its vertex-distance conversion
};
