#pragma once
// The page "Formstabile Rezeptlinse": for both eyes the trial lens worn on the eye, the
// over-refraction measured over it (also shown at vertex distance 0), the material and
// radii of the final lens, and the computed prescription lens with its order text.
// Every check, decision and result text comes from the plain workflow in pages/Refit.h,
// which quon-calc refit uses as well; this class only reads and writes the widgets.

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

#include "controls/PageHost.h"
#include "engine/CalculationTORIC.h"
#include "record/FittingRecord.h"
#include "workflows/Explain.h"
#include "workflows/Refit.h"
#include "workflows/TrialLens.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TAccountView;
class TChoiceList;
class TOrvekEdit;
class TRecordActions;

class TRefitPage : public QObject {
  Q_OBJECT

 public:
  // Builds the page's controls on the host's prescription-lens page, lets the refit
  // engine ask its BTX question through the host's messages and registers the reset.
  TRefitPage(TPageHost& host, QObject* parent);

  // The prescription-lens calculation of both eyes, as the last one left it.
  const TCalculationToric& CalcuToric() const { return calcuToric_; }

  // Selection in an eye's trial-type list: fields and captions follow the type.
  void ComboBoxMLTypSelect(TEye eye);
  // Leave handler of every numeric input field of an eye: the field left and which of the
  // trial fields it is (Other for the rest). False when a check of the trial lens refused
  // the value: its message is shown and the focus is back on the field.
  bool EditRefitExit(TEye eye, TOrvekEdit* field, workflows::refit::LeftField left);
  // "R0 steil setzen" changed: the final steep radius is shown or hidden.
  void CheckBoxSetRstClick(TEye eye);
  // Selection in one of an eye's material lists: the eye is computed again.
  void ComboBoxMatSelect(TEye eye);
  // Both eyes back to the start state; at program start and by "Neu rechnen".
  void BtnResetRefitClick();
  // Copy button of an eye's result group.
  void BtnRefitToClipboardClick(TEye eye);

  // Per eye (0 right, 1 left): how the lens the eye's result group shows came about;
  // nullptr while it shows none. The eye's "Rechenweg" window writes it out.
  const TTrace* ShownTrace(int eye) const;

  // The page's fitting record (patient reference, print and save).
  TRecordActions* RecordActions() const { return record_; }

 public slots:
  // The first-fit page's proposal as the eye's trial lens ("Als Messlinse übernehmen"). A
  // refused carry only says its sentence (information box); nothing else changes. Otherwise
  // the page comes to the front with the keyboard on the eye's trial-type list; when the
  // eye holds a trial lens already (a type or trial material chosen, a trial field not
  // empty), "Die Messlinse des rechten/linken Auges ersetzen?" is asked, default "Nein",
  // and "Nein" leaves everything as it was. Then the eye's trial lens is replaced as a
  // whole, as a practitioner types it: the type chosen, each carried field typed and left
  // in Enter order (range check, radius and power checks, prefill of the final radii,
  // calculation), the trial material chosen. The keyboard ends on the first carried field
  // left empty, else on the over-refraction's sphere; a value a check refuses ends the
  // typing there, with its message and the focus where the check put it. The other eye is
  // not touched, and nothing but the fields keeps the carried values.
  void TakeTrialLens(TEye eye, const workflows::triallens::TrialLensCarry& lens);

 private:
  struct Eye {
    QString prefix;  // "RA" or "LA": begins its controls' names
    bool right = true;
    TEye id = TEye::Right;
    int appliedType = -1;  // index of the trial type whose fields are shown
    // The trial radii last carried over into the final radii (kNoValue: none yet).
    double carriedRfl = workflows::kNoValue;
    double carriedRst = workflows::kNoValue;
    // The BTX answer given for this eye's present inputs.
    workflows::refit::BtxAnswerMemory btx;
    // The over-refraction (sphere, cylinder, axis, vertex distance) that cannot be carried
    // to the cornea is said once for its values.
    workflows::OnceForValues notConvertible;
    // How the lens shown came about, or why the present inputs gave none.
    workflows::EyeAccount account;
    // The result's control that had the focus when the BTX question hid the result group.
    QPointer<QWidget> resultFocus;
    // Trial lens
    QComboBox* ComboBoxMLTyp = nullptr;
    TOrvekEdit* EditRefitRfl = nullptr;
    TOrvekEdit* EditRefitRst = nullptr;
    TOrvekEdit* EditRefitDptfl = nullptr;
    TOrvekEdit* EditRefitDptst = nullptr;
    TOrvekEdit* EditRefitA = nullptr;
    TChoiceList* ComboBoxHLMat = nullptr;
    QLabel* LabRefitRfl1 = nullptr;
    QLabel* LabRefitRfl2 = nullptr;
    QLabel* LabRefitRst1 = nullptr;
    QLabel* LabRefitRst2 = nullptr;
    QLabel* LabRefitdptfl1 = nullptr;
    QLabel* LabRefitdptfl2 = nullptr;
    QLabel* LabRefitdptst1 = nullptr;
    QLabel* LabRefitdptst2 = nullptr;
    QLabel* LabRefitA = nullptr;
    QLabel* LabMaterial = nullptr;
    // Over-refraction
    TOrvekEdit* EditRefitSph = nullptr;
    TOrvekEdit* EditRefitCyl = nullptr;
    TOrvekEdit* EditRefitAxis = nullptr;
    TOrvekEdit* EditRefitHSA = nullptr;
    TOrvekEdit* EditRefitStab = nullptr;
    TOrvekEdit* EditRefitSph0 = nullptr;
    TOrvekEdit* EditRefitCyl0 = nullptr;
    TOrvekEdit* EditRefitHSA0 = nullptr;
    // Final lens
    TChoiceList* ComboBoxRZMat = nullptr;
    QWidget* PanelRadius = nullptr;
    TOrvekEdit* EditRflRZ = nullptr;
    TOrvekEdit* EditRstRZ = nullptr;
    QLabel* LabRstRZ1 = nullptr;
    QLabel* LabRstRZ2 = nullptr;
    QCheckBox* CheckBoxSetRst = nullptr;
    TOrvekEdit* EditDGRZ = nullptr;
    // Result
    QGroupBox* GroupBoxFinal = nullptr;
    QLabel* LabelFinalType = nullptr;
    QLabel* LabelFinalParams = nullptr;
    QLabel* LabelFinalParams1 = nullptr;
    TOrvekEdit* EditFinalCLTyp = nullptr;
    TOrvekEdit* EditFinalMat = nullptr;
    QRadioButton* RGA = nullptr;  // "Mit Rückgabe"
    QRadioButton* RGO = nullptr;  // "Ohne Rückgabe"
    QPushButton* BtnRefitToClipboard = nullptr;
    QPushButton* BtnRefitAccount = nullptr;
    TAccountView* RefitAccount = nullptr;
    // What the result group shows, while it is shown: the fitting record is built from it.
    std::optional<workflows::refit::RefitDisplay> shown;
  };

  void BuildEye(Eye& eye, QWidget* column);
  // A material list computes its eye once a choice is settled.
  void ConnectMaterialList(Eye& eye, TChoiceList* list);
  void SetTabOrder();
  Eye& EyeAt(TEye eye) { return eyes_[static_cast<size_t>(eye)]; }
  // The trial type's field visibilities, captions and names.
  void ApplyTrialType(Eye& eye, const workflows::refit::TrialTypeLayout& layout);
  // Display and accessible names of the power and axis fields under a trial type.
  void NameTrialFields(Eye& eye, const workflows::refit::TrialTypeLayout& layout);
  void ShowFinalSteep(Eye& eye, bool shown);
  // The five trial-lens fields of an eye, in Enter order.
  static std::array<TOrvekEdit*, 5> TrialFields(const Eye& eye);
  // Whether the eye holds a trial lens: a type or trial material chosen, or a trial field
  // with text.
  static bool HoldsTrialLens(const Eye& eye);
  // Writes a text into a numeric field as typing it and leaving the field do, up to the
  // page's leave handling: rounded to the field's step and written with its decimals, or,
  // out of range or no number, reported and emptied by the shared range handling (false).
  bool TypeInto(TOrvekEdit* field, const QString& text);
  // Step 4 of leaving a field: the over-refraction at vertex distance 0, then the lens.
  void ShowOverRefractionAndCalculate(Eye& eye);
  // The calculation of one eye and what it shows; false when the caller has to report
  // an unexpected failure.
  bool CalculateRefitLens(Eye& eye);
  workflows::refit::RefitInputs ReadInputs(const Eye& eye) const;
  void ShowResults(Eye& eye, const workflows::refit::RefitDisplay& display);
  void HideResults(Eye& eye);
  void ReportCalculationError();
  // The over-refraction cannot be carried to the cornea: said once per set of its values.
  void ReportNotConvertible(Eye& eye);
  // The BTX question in a Yes/No box; Enter answers Yes.
  bool AskBtx(const TBtxQuestion& question);
  // The fitting record's eyes: each eye whose result group is shown.
  void FillRecord(record::RecordPart& part, char separator) const;

  TPageHost& host_;
  std::array<Eye, 2> eyes_;
  TRecordActions* record_ = nullptr;  // patient reference, print and save
  TCalculationToric calcuToric_;  // CalcuToric, the prescription-lens calculation
};
