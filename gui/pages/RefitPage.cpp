#include "pages/RefitPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "controls/ChoiceList.h"
#include "controls/EyeNames.h"
#include "controls/KeyboardFlow.h"
#include "controls/Messages.h"
#include "controls/OrderClipboard.h"
#include "controls/OrvekEdit.h"
#include "controls/RadioGroup.h"
#include "controls/WidgetFactories.h"
#include "pages/AccountView.h"
#include "pages/EyeColumns.h"
#include "pages/RecordActions.h"

namespace refit = workflows::refit;

namespace {

// A field's text after the reset, its decimal separator the user's.
QString ResetText(const orvek::FieldSpec& spec) {
  const std::string_view text = spec.resetText;
  const auto value = orvek::StringToFloat(text);
  if (text.empty() || !value) return Q(text);
  const auto separator = text.find_first_of(".,");
  const int digits = separator == std::string_view::npos ? 0 : static_cast<int>(text.size() - separator - 1);
  return LocaleFixed(*value, digits);
}

std::vector<std::string_view> FinalMaterialItems() {
  return {refit::kFinalMaterialItems.begin(), refit::kFinalMaterialItems.end()};
}

}  // namespace

TRefitPage::TRefitPage(TPageHost& host, QObject* parent) : QObject(parent), host_(host) {
  QWidget* page = host.Page(kPageRefit);
  QVBoxLayout* layout = NewPageLayout(page, QStringLiteral("Berechnen einer Rezeptlinse"), QStringLiteral("LabelRefitTitle"));

  BuildEyeColumns(page, layout, [this](TEye id, QWidget* column) {
    Eye& eye = EyeAt(id);
    eye.id = id;
    eye.right = id == TEye::Right;
    eye.prefix = eye.right ? QStringLiteral("RA") : QStringLiteral("LA");
    BuildEye(eye, column);
  });
  SetTabOrder();
  // The fitting record of both eyes beside the title, after the columns in Tab order.
  record_ = new TRecordActions(
      host, kPageRefit, record::PageKind::PrescriptionLens, QStringLiteral("Refit"),
      {eyes_[0].GroupBoxFinal, eyes_[1].GroupBoxFinal}, [this](record::RecordPart& part, char separator) { FillRecord(part, separator); }, this);
  record_->PlaceBesideTitle(layout);
  record_->ChainTabOrder(eyes_[1].BtnRefitToClipboard);
  host.SetPageReset(kPageRefit, [this] { BtnResetRefitClick(); });
}

void TRefitPage::SetTabOrder() {
  // Tab walks one eye's column in reading order (trial lens, over-refraction, final lens,
  // result), then the other eye's. Enter walks both eyes' inputs the same way, then goes
  // to the shown results' copy buttons. Hidden controls are passed over.
  std::vector<QWidget*> order;
  std::vector<QWidget*> enter;
  for (const Eye& e : eyes_) {
    const std::vector<QWidget*> inputs = {
        e.ComboBoxMLTyp, e.EditRefitRfl,  e.EditRefitRst,  e.EditRefitDptfl, e.EditRefitDptst, e.EditRefitA,
        e.ComboBoxHLMat, e.EditRefitSph,  e.EditRefitCyl,  e.EditRefitAxis,  e.EditRefitHSA,   e.EditRefitStab,
        e.ComboBoxRZMat, e.CheckBoxSetRst, e.EditRflRZ,    e.EditRstRZ,      e.EditDGRZ};
    order.insert(order.end(), inputs.begin(), inputs.end());
    order.insert(order.end(), {e.BtnRefitAccount, e.RGA, e.RGO, e.BtnRefitToClipboard});
    enter.insert(enter.end(), inputs.begin(), inputs.end());
  }
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  for (const Eye& e : eyes_) enter.insert(enter.end(), {e.BtnRefitToClipboard, e.BtnRefitAccount});
  SetEnterOrder(enter);
}

void TRefitPage::BuildEye(Eye& eye, QWidget* column) {
  const QString p = eye.prefix;
  const bool right = eye.right;
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);

  // A numeric input field with its value rules and the shared out-of-range message;
  // leaving it runs the page's leave handling.
  auto input = [&](QWidget* parent, const orvek::FieldSpec& spec) {
    TOrvekEdit* field = NewEyeField(host_, parent, p, right, spec, 64);
    connect(field, &TOrvekEdit::OnExit, this,
            [this, id = eye.id, field, left = refit::LeftFieldOf(spec.name)] { EditRefitExit(id, field, left); });
    return field;
  };
  // A field that only shows a derived value.
  auto display = [&](QWidget* parent, const orvek::FieldSpec& spec) {
    return NewEyeDisplay(parent, p, right, Q(spec.name), 64, Q(spec.displayName));
  };
  auto list = [&](QWidget* parent, const QString& name, std::string_view prompt, const QStringList& items,
                  QLabel* label, const QString& spoken) {
    return NewEyeList(parent, p, right, name, Q(prompt), items, label, spoken);
  };
  auto grid = [](QWidget* box) {
    auto* g = new QGridLayout(box);
    g->setContentsMargins(8, 2, 8, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    return g;
  };

  // Trial lens
  auto* trial = new QGroupBox(right ? QStringLiteral("Messlinse auf dem rechten Auge:")
                                    : QStringLiteral("Messlinse auf dem linken Auge:"),
                              column);
  trial->setObjectName(p + QStringLiteral("GroupBoxML"));
  QGridLayout* t = grid(trial);
  QStringList types;
  for (auto item : refit::kTrialTypeItems) types << Q(item);
  QLabel* typeLabel = NewLabel(QStringLiteral("Messlinsentyp"), trial);
  eye.LabMaterial = NewLabel(QStringLiteral("KL-Material"), trial, p + QStringLiteral("LabMaterial"));
  eye.ComboBoxMLTyp = list(trial, QStringLiteral("ComboBoxMLTyp"), refit::kTrialTypePrompt, types, typeLabel, QStringLiteral("Messlinsentyp"));
  connect(eye.ComboBoxMLTyp, &QComboBox::activated, this, [this, id = eye.id] { ComboBoxMLTypSelect(id); });
  QStringList trialMaterials;
  for (auto item : refit::TrialMaterialItems(right)) trialMaterials << Q(item);
  std::sort(trialMaterials.begin(), trialMaterials.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  eye.ComboBoxHLMat = list(trial, QStringLiteral("ComboBoxHLMat"), refit::kTrialMaterialPrompt, trialMaterials, eye.LabMaterial,
                           QStringLiteral("Messlinsenmaterial"));
  ConnectMaterialList(eye, eye.ComboBoxHLMat);
  eye.EditRefitRfl = input(trial, refit::kRfl);
  eye.EditRefitRst = input(trial, refit::kRst);
  eye.EditRefitDptfl = input(trial, refit::kDptfl);
  eye.EditRefitDptst = input(trial, refit::kDptst);
  eye.EditRefitA = input(trial, refit::kA);
  eye.LabRefitRfl1 = NewLabel(QStringLiteral("R0"), trial, p + QStringLiteral("LabRefitRfl1"));
  eye.LabRefitRfl2 = NewSubLabel(QStringLiteral("Flach"), trial, p + QStringLiteral("LabRefitRfl2"));
  eye.LabRefitRst1 = NewLabel(QStringLiteral("R0"), trial, p + QStringLiteral("LabRefitRst1"));
  eye.LabRefitRst2 = NewSubLabel(QStringLiteral("Steil"), trial, p + QStringLiteral("LabRefitRst2"));
  eye.LabRefitdptfl1 = NewLabel(QStringLiteral("F´"), trial, p + QStringLiteral("LabRefitdptfl1"));
  eye.LabRefitdptfl2 = NewSubLabel(QStringLiteral("Flach"), trial, p + QStringLiteral("LabRefitdptfl2"));
  eye.LabRefitdptst1 = NewLabel(QStringLiteral("F´"), trial, p + QStringLiteral("LabRefitdptst1"));
  eye.LabRefitdptst2 = NewSubLabel(QStringLiteral("Steil"), trial, p + QStringLiteral("LabRefitdptst2"));
  eye.LabRefitA = NewLabel(QStringLiteral("Achse"), trial, p + QStringLiteral("LabRefitA"));
  // Columns: label, sub-label, field | label, sub-label, field
  t->addWidget(typeLabel, 0, 0, 1, 2);
  t->addWidget(eye.ComboBoxMLTyp, 0, 2, 1, 5);
  t->addWidget(eye.LabRefitRfl1, 1, 0);
  t->addWidget(eye.LabRefitRfl2, 1, 1);
  t->addWidget(eye.EditRefitRfl, 1, 2);
  t->addWidget(eye.LabRefitRst1, 1, 3);
  t->addWidget(eye.LabRefitRst2, 1, 4);
  t->addWidget(eye.EditRefitRst, 1, 5);
  t->addWidget(eye.LabRefitdptfl1, 2, 0);
  t->addWidget(eye.LabRefitdptfl2, 2, 1);
  t->addWidget(eye.EditRefitDptfl, 2, 2);
  t->addWidget(eye.LabRefitdptst1, 2, 3);
  t->addWidget(eye.LabRefitdptst2, 2, 4);
  t->addWidget(eye.EditRefitDptst, 2, 5);
  t->addWidget(eye.LabRefitA, 3, 0, 1, 2);
  t->addWidget(eye.EditRefitA, 3, 2);
  t->addWidget(eye.LabMaterial, 4, 0, 1, 2);
  t->addWidget(eye.ComboBoxHLMat, 4, 2, 1, 5);
  t->setColumnStretch(6, 1);
  v->addWidget(trial);

  // Over-refraction
  auto* over = new QGroupBox(right ? QStringLiteral("Überrefraktion rechtes Auge:")
                                   : QStringLiteral("Überrefraktion linkes Auge:"),
                             column);
  over->setObjectName(p + QStringLiteral("GroupBoxURef"));
  QGridLayout* o = grid(over);
  eye.EditRefitSph = input(over, refit::kSph);
  eye.EditRefitCyl = input(over, refit::kCyl);
  eye.EditRefitAxis = input(over, refit::kAxis);
  eye.EditRefitHSA = input(over, refit::kHSA);
  eye.EditRefitStab = input(over, refit::kStab);
  eye.EditRefitSph0 = display(over, refit::kSph0);
  eye.EditRefitCyl0 = display(over, refit::kCyl0);
  eye.EditRefitHSA0 = display(over, refit::kHSA0);
  eye.EditRefitHSA0->setText(QStringLiteral("0"));
  o->addWidget(NewLabel(QStringLiteral("Sph."), over), 0, 0);
  o->addWidget(NewLabel(QStringLiteral("Zyl."), over), 0, 1);
  o->addWidget(NewLabel(QStringLiteral("Achse"), over), 0, 2);
  o->addWidget(NewLabel(QStringLiteral("HSA"), over), 0, 3);
  o->addWidget(NewLabel(QStringLiteral("Stab."), over, p + QStringLiteral("LabRefitStab")), 0, 4);
  o->addWidget(eye.EditRefitSph, 1, 0);
  o->addWidget(eye.EditRefitCyl, 1, 1);
  o->addWidget(eye.EditRefitAxis, 1, 2);
  o->addWidget(eye.EditRefitHSA, 1, 3);
  o->addWidget(eye.EditRefitStab, 1, 4);
  o->addWidget(eye.EditRefitSph0, 2, 0);
  o->addWidget(eye.EditRefitCyl0, 2, 1);
  o->addWidget(eye.EditRefitHSA0, 2, 3);
  o->setColumnStretch(5, 1);
  v->addWidget(over);

  // Final lens
  auto* final = new QGroupBox(right ? QStringLiteral("Parameter für die zu berechnende, rechte Contactlinse:")
                                    : QStringLiteral("Parameter für die zu berechnende, linke Contactlinse:"),
                              column);
  final->setObjectName(p + QStringLiteral("GroupBoxRZ"));
  QGridLayout* f = grid(final);
  QStringList finalMaterials;
  for (auto item : refit::kFinalMaterialItems) finalMaterials << Q(item);
  QLabel* finalMaterialLabel = NewLabel(QStringLiteral("KL-Material"), final);
  eye.ComboBoxRZMat = list(final, QStringLiteral("ComboBoxRZMat"), refit::kFinalMaterialPrompt, finalMaterials, finalMaterialLabel,
                           QStringLiteral("Material der Rezeptlinse"));
  ConnectMaterialList(eye, eye.ComboBoxRZMat);
  f->addWidget(finalMaterialLabel, 0, 0);
  f->addWidget(eye.ComboBoxRZMat, 0, 1);
  f->setColumnStretch(2, 1);
  // The account of the eye's lens, or why there is none, opens beside the page.
  eye.RefitAccount =
      new TAccountView(column->window(), p + QStringLiteral("RefitAccount"),
                       right ? QStringLiteral("Rechenweg der Rezeptlinse für das rechte Auge")
                             : QStringLiteral("Rechenweg der Rezeptlinse für das linke Auge"),
                       ForEye(QStringLiteral("Rechenweg der Rezeptlinse"), right), [&eye, right] {
                         return eye.account.Lines(!eye.GroupBoxFinal->isHidden(), refit::NoResultAccount(right),
                                                  LocaleDecimalSeparator());
                       });

  eye.PanelRadius = new QWidget(final);
  eye.PanelRadius->setObjectName(p + QStringLiteral("PanelRadius"));
  auto* r = new QGridLayout(eye.PanelRadius);
  r->setContentsMargins(0, 0, 0, 0);
  r->setHorizontalSpacing(6);
  r->setVerticalSpacing(2);
  eye.CheckBoxSetRst = new QCheckBox(QStringLiteral("R0 steil setzen"), eye.PanelRadius);
  eye.CheckBoxSetRst->setObjectName(p + QStringLiteral("CheckBoxSetRst"));
  NameForEye(eye.CheckBoxSetRst, QStringLiteral("R0 steil setzen"), right);
  connect(eye.CheckBoxSetRst, &QCheckBox::toggled, this, [this, id = eye.id] { CheckBoxSetRstClick(id); });
  // The practitioner's click changes the final lens's back surface: the eye is computed
  // again, so the result shown always belongs to the radii shown.
  connect(eye.CheckBoxSetRst, &QCheckBox::clicked, this, [this, &eye] {
    if (!CalculateRefitLens(eye)) ReportCalculationError();
  });
  eye.EditRflRZ = input(eye.PanelRadius, refit::kRflRZ);
  eye.EditRstRZ = input(eye.PanelRadius, refit::kRstRZ);
  eye.EditDGRZ = input(eye.PanelRadius, refit::kDGRZ);
  eye.LabRstRZ1 = NewLabel(QStringLiteral("R0"), eye.PanelRadius, p + QStringLiteral("LabRstRZ1"));
  eye.LabRstRZ2 = NewSubLabel(QStringLiteral("Steil"), eye.PanelRadius, p + QStringLiteral("LabRstRZ2"));
  r->addWidget(eye.CheckBoxSetRst, 0, 0, 1, 6);
  r->addWidget(NewLabel(QStringLiteral("R0"), eye.PanelRadius), 1, 0);
  r->addWidget(NewSubLabel(QStringLiteral("Flach"), eye.PanelRadius), 1, 1);
  r->addWidget(eye.EditRflRZ, 1, 2);
  r->addWidget(eye.LabRstRZ1, 1, 3);
  r->addWidget(eye.LabRstRZ2, 1, 4);
  r->addWidget(eye.EditRstRZ, 1, 5);
  r->addWidget(NewLabel(QStringLiteral("Durchmesser"), eye.PanelRadius), 2, 0, 1, 2);
  r->addWidget(eye.EditDGRZ, 2, 2);
  // Beside the diameter, right above the result: shown whenever a lens can be computed.
  eye.BtnRefitAccount = NewAccountButton(eye.PanelRadius, p + QStringLiteral("BtnRefitAccount"),
                                         QStringLiteral("Rechenweg der Rezeptlinse"), right, eye.RefitAccount);
  r->addWidget(eye.BtnRefitAccount, 2, 3, 1, 4, Qt::AlignRight);
  r->setColumnStretch(6, 1);
  f->addWidget(eye.PanelRadius, 1, 0, 1, 3);
  v->addWidget(final);

  // Result
  eye.GroupBoxFinal = new QGroupBox(right ? QStringLiteral("Rezeptlinse für das rechte Auge:")
                                          : QStringLiteral("Rezeptlinse für das linke Auge:"),
                                    column);
  eye.GroupBoxFinal->setObjectName(p + QStringLiteral("GroupBoxFinal"));
  QGroupBox* box = eye.GroupBoxFinal;
  auto* b = new QVBoxLayout(box);
  b->setContentsMargins(8, 2, 8, 4);
  b->setSpacing(2);
  eye.LabelFinalType = NewLabel(QString(), box, p + QStringLiteral("LabelFinalType"));
  QFont bold = eye.LabelFinalType->font();
  bold.setBold(true);
  eye.LabelFinalType->setFont(bold);
  eye.LabelFinalParams = NewLabel(QString(), box, p + QStringLiteral("LabelFinalParams"));
  eye.LabelFinalParams1 = NewLabel(QString(), box, p + QStringLiteral("LabelFinalParams1"));
  for (QLabel* l : {eye.LabelFinalType, eye.LabelFinalParams, eye.LabelFinalParams1})
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  eye.EditFinalCLTyp = NewDisplay(box, p + QStringLiteral("EditFinalCLTyp"));
  NameForEye(eye.EditFinalCLTyp, QStringLiteral("Typcode der Rezeptlinse"), right);
  eye.EditFinalCLTyp->hide();
  eye.EditFinalMat = NewDisplay(box, p + QStringLiteral("EditFinalMat"));
  NameForEye(eye.EditFinalMat, QStringLiteral("Material im Bestelltext"), right);
  eye.EditFinalMat->hide();
  eye.RGA = new QRadioButton(QStringLiteral("Mit Rückgabe"), box);
  eye.RGA->setObjectName(p + QStringLiteral("RGA"));
  NameForEye(eye.RGA, QStringLiteral("Mit Rückgabe"), right);
  eye.RGA->setChecked(true);
  eye.RGO = new QRadioButton(QStringLiteral("Ohne Rückgabe"), box);
  eye.RGO->setObjectName(p + QStringLiteral("RGO"));
  NameForEye(eye.RGO, QStringLiteral("Ohne Rückgabe"), right);
  // One of the two is always chosen.
  NewRadioGroup({eye.RGA, eye.RGO}, box);
  eye.BtnRefitToClipboard = new QPushButton(CopyCaption(right), box);
  eye.BtnRefitToClipboard->setObjectName(p + QStringLiteral("BtnRefitToClipboard"));
  eye.BtnRefitToClipboard->setToolTip(QStringLiteral("Für Email in Zwischenablage kopieren ..."));
  NameForEye(eye.BtnRefitToClipboard, QStringLiteral("Rezeptlinse kopieren"), right);
  ConnectCopyButton(
      eye.BtnRefitToClipboard, [&eye] { return !eye.GroupBoxFinal->isHidden(); },
      [this, id = eye.id] { BtnRefitToClipboardClick(id); });
  b->addWidget(eye.LabelFinalType);
  b->addWidget(eye.LabelFinalParams);
  b->addWidget(eye.LabelFinalParams1);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addWidget(eye.RGA);
  row->addWidget(eye.RGO);
  row->addStretch(1);
  row->addWidget(eye.BtnRefitToClipboard);
  b->addLayout(row);
  v->addWidget(box);
  v->addStretch(1);
}

void TRefitPage::ConnectMaterialList(Eye& eye, TChoiceList* list) {
  // The eye is computed once the choice is settled; while the keyboard searches the list,
  // the lens of the material chosen before is no longer shown.
  connect(list, &TChoiceList::Chosen, this, [this, id = eye.id] { ComboBoxMatSelect(id); });
  connect(list, &TChoiceList::Moved, this, [this, &eye] { HideResults(eye); });
}

void TRefitPage::ComboBoxMLTypSelect(TEye id) {
  Eye& eye = EyeAt(id);
  QComboBox* list = eye.ComboBoxMLTyp;
  const auto layout = refit::TrialTypeSelected(list->currentIndex());
  if (!layout) return;
  ApplyTrialType(eye, *layout);
  // Choosing a type computes nothing, but the lens shown was computed from the fields of
  // the type before.
  if (eye.appliedType != list->currentIndex()) HideResults(eye);
  eye.appliedType = list->currentIndex();
}

void TRefitPage::ApplyTrialType(Eye& eye, const refit::TrialTypeLayout& layout) {
  // Values typed into fields that become hidden stay in them; hidden fields take no part
  // in the calculation.
  using Widgets = std::initializer_list<QWidget*>;
  for (QWidget* w : Widgets{eye.EditRefitRfl, eye.EditRefitDptfl, eye.LabRefitRfl1, eye.LabRefitRfl2,
                            eye.LabRefitdptfl1, eye.LabRefitdptfl2})
    w->show();
  for (QWidget* w : Widgets{eye.EditRefitRst, eye.LabRefitRst1, eye.LabRefitRst2}) w->setVisible(layout.rstVisible);
  for (QWidget* w : Widgets{eye.EditRefitDptst, eye.LabRefitdptst1, eye.LabRefitdptst2})
    w->setVisible(layout.dptstVisible);
  eye.EditRefitA->setVisible(layout.aVisible);
  eye.LabRefitA->setVisible(layout.aVisible);
  // The trial labels the workflow names, as the eye holds them.
  static constexpr std::pair<std::string_view, QLabel* Eye::*> kTrialLabels[] = {
      {"LabRefitRfl1", &Eye::LabRefitRfl1},     {"LabRefitRfl2", &Eye::LabRefitRfl2},
      {"LabRefitRst1", &Eye::LabRefitRst1},     {"LabRefitRst2", &Eye::LabRefitRst2},
      {"LabRefitdptfl1", &Eye::LabRefitdptfl1}, {"LabRefitdptfl2", &Eye::LabRefitdptfl2},
      {"LabRefitdptst1", &Eye::LabRefitdptst1}, {"LabRefitdptst2", &Eye::LabRefitdptst2},
      {"LabRefitA", &Eye::LabRefitA}};
  for (const auto& c : layout.captions)
    for (const auto& [label, member] : kTrialLabels)
      if (c.label == label) (eye.*member)->setText(Q(c.caption));
  NameTrialFields(eye, layout);
  eye.ComboBoxHLMat->show();
  eye.LabMaterial->show();
}

void TRefitPage::NameTrialFields(Eye& eye, const refit::TrialTypeLayout& layout) {
  const std::pair<TOrvekEdit*, std::string_view> names[] = {
      {eye.EditRefitDptfl, layout.dptflName}, {eye.EditRefitDptst, layout.dptstName}, {eye.EditRefitA, layout.aName}};
  for (const auto& [field, name] : names) {
    field->SetDATField(Q(name));
    NameForEye(field, Q(name), eye.right);
  }
}

void TRefitPage::ShowFinalSteep(Eye& eye, bool shown) {
  eye.EditRstRZ->setVisible(shown);
  eye.LabRstRZ1->setVisible(shown);
  eye.LabRstRZ2->setVisible(shown);
}

bool TRefitPage::EditRefitExit(TEye id, TOrvekEdit* field, refit::LeftField left) {
  Eye& eye = EyeAt(id);
  const char sep = LocaleDecimalSeparator();

  // Radius and power checks of the trial lens.
  const refit::LeaveCheck check = refit::CheckTrialField(
      refit::ContactLensType(eye.ComboBoxMLTyp->currentText().toStdString()), left,
      eye.EditRefitRfl->ToFloat(), eye.EditRefitRst->ToFloat(), eye.EditRefitDptfl->ToFloat(),
      eye.EditRefitDptst->ToFloat());
  if (!check.message.empty()) {
    // The value stays in the field, so the lens shown no longer belongs to the inputs.
    HideResults(eye);
    host_.Messages().Error(Q(check.message));
    field->setFocus(Qt::OtherFocusReason);
    return false;
  }

  // Prefill of the final radii from a changed trial radius; passing through a trial
  // radius leaves final radii set by hand, and "R0 steil setzen", as they are.
  if (left == refit::LeftField::TrialRfl || left == refit::LeftField::TrialRst) {
    double& carried = left == refit::LeftField::TrialRfl ? eye.carriedRfl : eye.carriedRst;
    const double value = field->ToFloat();
    const refit::Prefill prefill =
        refit::PrefillFinalRadii(left, value, carried, !eye.EditRefitRst->isHidden(), sep);
    if (prefill.Carried()) {
      carried = value;
      if (check.showFinalSteep) {
        eye.CheckBoxSetRst->setChecked(true);
        ShowFinalSteep(eye, true);
      }
    }
    if (prefill.rflRZ) eye.EditRflRZ->setText(Q(*prefill.rflRZ));
    if (prefill.rstRZ) eye.EditRstRZ->setText(Q(*prefill.rstRZ));
    if (prefill.showPanel) eye.PanelRadius->show();
  }

  ShowOverRefractionAndCalculate(eye);
  return true;
}

std::array<TOrvekEdit*, 5> TRefitPage::TrialFields(const Eye& eye) {
  return {eye.EditRefitRfl, eye.EditRefitRst, eye.EditRefitDptfl, eye.EditRefitDptst, eye.EditRefitA};
}

bool TRefitPage::HoldsTrialLens(const Eye& eye) {
  if (eye.ComboBoxMLTyp->currentIndex() >= 0 || eye.ComboBoxHLMat->currentIndex() >= 0) return true;
  const auto fields = TrialFields(eye);
  return std::any_of(fields.begin(), fields.end(), [](const TOrvekEdit* f) { return !f->text().trimmed().isEmpty(); });
}

bool TRefitPage::TypeInto(TOrvekEdit* field, const QString& text) {
  field->setText(text);
  field->setModified(true);  // formatted as a typed text is
  return field->Settle();
}

void TRefitPage::TakeTrialLens(TEye id, const workflows::triallens::TrialLensCarry& lens) {
  Eye& eye = EyeAt(id);
  if (!lens.Carried()) {
    host_.Messages().Information(Q(lens.refusal));
    return;
  }
  // What the carry names must be of this eye's lists and trial fields; anything else fills
  // nothing.
  const int typeIndex = eye.ComboBoxMLTyp->findText(Q(lens.trialType));
  const int materialIndex = eye.ComboBoxHLMat->findText(Q(lens.material), Qt::MatchFixedString);
  static constexpr std::pair<const orvek::FieldSpec*, TOrvekEdit * Eye::*> kTrialFieldOf[] = {
      {&refit::kRfl, &Eye::EditRefitRfl},
      {&refit::kRst, &Eye::EditRefitRst},
      {&refit::kDptfl, &Eye::EditRefitDptfl},
      {&refit::kDptst, &Eye::EditRefitDptst},
      {&refit::kA, &Eye::EditRefitA}};
  std::vector<std::pair<TOrvekEdit*, refit::LeftField>> targets;
  for (const workflows::triallens::CarriedField& carried : lens.fields) {
    TOrvekEdit* field = nullptr;
    for (const auto& [spec, member] : kTrialFieldOf)
      if (carried.field && carried.field->name == spec->name) field = eye.*member;
    if (!field) return;
    targets.emplace_back(field, refit::LeftFieldOf(carried.field->name));
  }
  if (typeIndex < 0 || materialIndex < 0) return;

  // The keyboard goes to the eye's trial-type list before the page comes to the front, so
  // that no field of the page is entered on the way, whose leaving would run its handling.
  eye.ComboBoxMLTyp->setFocus(Qt::OtherFocusReason);
  host_.BringToFront(kPageRefit);
  // The question stands over the trial lens it would replace; "Nein" keeps it as it is.
  if (HoldsTrialLens(eye) &&
      !host_.Messages().Confirm(Q(workflows::triallens::ReplaceQuestion(eye.right)), TMessages::TAnswer::No))
    return;

  // The trial lens is replaced as a whole: no value of the one before stays, not even in a
  // field the new type hides, and no lens computed from it stays on screen.
  for (TOrvekEdit* f : TrialFields(eye)) f->clear();
  eye.ComboBoxHLMat->setCurrentIndex(-1);
  HideResults(eye);

  // As a practitioner enters it: the type chosen, each field typed and left in Enter order,
  // the material chosen. A refused value ends it there, as the focus stays on it.
  eye.ComboBoxMLTyp->setCurrentIndex(typeIndex);
  ComboBoxMLTypSelect(id);
  for (size_t i = 0; i < targets.size(); ++i) {
    const auto [field, left] = targets[i];
    const bool inRange = TypeInto(field, Q(lens.fields[i].text));
    // The leave handling runs after a value out of range was reported, as typed.
    if (!EditRefitExit(id, field, left) || !inRange) return;
  }
  eye.ComboBoxHLMat->setCurrentIndex(materialIndex);
  ComboBoxMatSelect(id);
  // On to the first value still to be typed: a carried field left empty, else the sphere
  // of the over-refraction measured over the trial lens, whose value the next key replaces.
  const auto empty =
      std::find_if(targets.begin(), targets.end(), [](const auto& t) { return t.first->text().trimmed().isEmpty(); });
  TOrvekEdit* next = empty != targets.end() ? empty->first : eye.EditRefitSph;
  next->setFocus(Qt::OtherFocusReason);
  next->selectAll();
}

void TRefitPage::ShowOverRefractionAndCalculate(Eye& eye) {
  const double sph = eye.EditRefitSph->ToFloat();
  const double cyl = eye.EditRefitCyl->ToFloat();
  const double axis = eye.EditRefitAxis->ToFloat();
  const double hsa = eye.EditRefitHSA->ToFloat();
  // The values at vertex distance 0 show only while they belong to the typed refraction.
  eye.EditRefitSph0->clear();
  eye.EditRefitCyl0->clear();
  if (!refit::OverRefractionComplete(sph, cyl, axis, hsa)) {
    eye.notConvertible.Forget();
    HideResults(eye);
    return;
  }
  const auto zero = refit::OverRefractionAtZero(calcuToric_, sph, cyl, axis, hsa,
                                                LocaleDecimalSeparator());
  if (!zero) {
    // The guard refused the conversion: the lens would be computed from it, so there is
    // none, and the page says why in the words of the vertex-distance page.
    HideResults(eye);
    ReportNotConvertible(eye);
    return;
  }
  eye.notConvertible.Forget();
  eye.EditRefitSph0->setText(Q(zero->sph0));
  eye.EditRefitCyl0->setText(Q(zero->cyl0));
  if (!CalculateRefitLens(eye)) ReportCalculationError();
}

refit::RefitInputs TRefitPage::ReadInputs(const Eye& eye) const {
  auto read = [](const TOrvekEdit* f) {
    const bool number = orvek::StringToFloat(f->text().toStdString()).has_value();
    return refit::RefitField{f->ToFloat(), !f->isHidden(), !number};
  };
  refit::RefitInputs in;
  in.rightEye = eye.right;
  in.trialTypeText = eye.ComboBoxMLTyp->currentText().toStdString();
  in.trialMaterialText = eye.ComboBoxHLMat->currentText().toStdString();
  in.trialMaterialChosen = refit::MaterialChosen(in.trialMaterialText, refit::TrialMaterialItems(eye.right),
                                                 eye.ComboBoxHLMat->currentIndex() >= 0);
  in.finalMaterialText = eye.ComboBoxRZMat->currentText().toStdString();
  in.finalMaterialChosen = refit::MaterialChosen(in.finalMaterialText, FinalMaterialItems(),
                                                 eye.ComboBoxRZMat->currentIndex() >= 0);
  in.rfl = read(eye.EditRefitRfl);
  in.rst = read(eye.EditRefitRst);
  in.dptfl = read(eye.EditRefitDptfl);
  in.dptst = read(eye.EditRefitDptst);
  in.a = read(eye.EditRefitA);
  in.sph = read(eye.EditRefitSph);
  in.cyl = read(eye.EditRefitCyl);
  in.axis = read(eye.EditRefitAxis);
  in.hsa = read(eye.EditRefitHSA);
  in.stab = read(eye.EditRefitStab);
  in.rflRZ = read(eye.EditRflRZ);
  in.rstRZ = read(eye.EditRstRZ);
  in.dgRZ = read(eye.EditDGRZ);
  return in;
}

bool TRefitPage::CalculateRefitLens(Eye& eye) {
  using Outcome = refit::RefitResult::Outcome;
  const refit::RefitInputs in = ReadInputs(eye);
  // The BTX question is asked once for these inputs; the answer stands while they do.
  const auto ask = [this, &eye](const TBtxQuestion& question) {
    // Behind the question no lens of other inputs stays on screen; a control of the result
    // that had the focus gets it back when the answer's lens is shown.
    QWidget* focused = QApplication::focusWidget();
    if (focused && !eye.GroupBoxFinal->isHidden() && eye.GroupBoxFinal->isAncestorOf(focused))
      eye.resultFocus = focused;
    HideResults(eye);
    return AskBtx(question);
  };
  // The account begins with the checks of the trial lens, which leaving its fields makes.
  TTrace trace;
  if (TTrace checks; refit::CheckTrialLens(in, &checks).message.empty()) trace = std::move(checks);
  const refit::RefitResult r =
      refit::CalculateRefitLens(calcuToric_, in, LocaleDecimalSeparator(), eye.btx.For(in, ask), &trace);
  if (r.outcome == Outcome::Shown) {
    eye.account.Result(std::move(trace));
    ShowResults(eye, r.display);
    return true;
  }
  // Incomplete data, a refused trial lens or a failed calculation: no lens of earlier
  // inputs stays on screen, and the keyboard does not wait for it to come back.
  HideResults(eye);
  if (r.outcome != Outcome::Incomplete) eye.account.Refused(std::move(trace));
  eye.RefitAccount->Refresh();
  eye.resultFocus = nullptr;
  if (r.outcome == Outcome::Unexpected) return false;
  if (r.outcome == Outcome::NotConvertible)
    ReportNotConvertible(eye);
  else if (!r.message.empty())
    host_.Messages().Error(Q(r.message));
  if (r.focusFinalSteep) eye.EditRstRZ->setFocus(Qt::OtherFocusReason);
  return true;
}

void TRefitPage::ShowResults(Eye& eye, const refit::RefitDisplay& display) {
  eye.EditFinalCLTyp->setText(Q(display.typeCode));
  eye.LabelFinalType->setText(Q(display.designText));
  eye.LabelFinalParams->setText(Q(display.geometryLine));
  eye.LabelFinalParams1->setText(Q(display.powerLine));
  eye.EditFinalMat->setText(Q(display.material));
  eye.shown = display;
  eye.GroupBoxFinal->show();
  eye.RefitAccount->Refresh();
  // The keyboard goes back to the result's control it was on before the BTX question.
  if (QWidget* back = eye.resultFocus) {
    eye.resultFocus = nullptr;
    back->setFocus(Qt::OtherFocusReason);
  }
}

void TRefitPage::HideResults(Eye& eye) {
  QWidget* focused = QApplication::focusWidget();
  if (focused && !eye.GroupBoxFinal->isHidden() && eye.GroupBoxFinal->isAncestorOf(focused)) {
    // Hiding the group would pass the focus on to the next control Qt finds, maybe the tab
    // bar. It stays in the eye's column instead, on the final lens's material list, which
    // leaving does not compute.
    eye.ComboBoxRZMat->setFocus(Qt::OtherFocusReason);
  }
  eye.GroupBoxFinal->hide();
  eye.shown.reset();
  eye.EditFinalCLTyp->clear();
  eye.LabelFinalType->clear();
  eye.LabelFinalParams->clear();
  eye.LabelFinalParams1->clear();
  eye.EditFinalMat->clear();
  eye.account.Forget();
  eye.RefitAccount->Refresh();
}

const TTrace* TRefitPage::ShownTrace(int eye) const {
  const Eye& e = eyes_[static_cast<size_t>(eye)];
  return e.GroupBoxFinal->isHidden() ? nullptr : e.account.ResultTrace();
}

bool TRefitPage::AskBtx(const TBtxQuestion& question) {
  return host_.Messages().Confirm(Q(refit::BtxQuestionText(question, LocaleDecimalSeparator())),
                                  TMessages::TAnswer::Yes);
}

void TRefitPage::ReportNotConvertible(Eye& eye) {
  // Once for these values: leaving another field, or the page, says nothing new.
  const std::array<double, 4> values = {eye.EditRefitSph->ToFloat(), eye.EditRefitCyl->ToFloat(),
                                        eye.EditRefitAxis->ToFloat(), eye.EditRefitHSA->ToFloat()};
  if (eye.notConvertible.Due(values)) host_.Messages().Error(Q(workflows::kMsgVertexConversion));
}

void TRefitPage::ReportCalculationError() {
  host_.Messages().Beep();
  host_.Messages().Error(Q(refit::kMsgCalculationError));
}

void TRefitPage::CheckBoxSetRstClick(TEye id) {
  Eye& eye = EyeAt(id);
  ShowFinalSteep(eye, eye.CheckBoxSetRst->isChecked());
}

void TRefitPage::ComboBoxMatSelect(TEye id) {
  Eye& eye = EyeAt(id);
  if (!CalculateRefitLens(eye)) ReportCalculationError();
}

void TRefitPage::BtnResetRefitClick() {
  for (Eye& eye : eyes_) {
    for (QComboBox* list : std::initializer_list<QComboBox*>{eye.ComboBoxMLTyp, eye.ComboBoxHLMat, eye.ComboBoxRZMat})
      list->setCurrentIndex(-1);
    eye.appliedType = -1;
    eye.carriedRfl = eye.carriedRst = workflows::kNoValue;
    eye.btx.Forget();
    eye.notConvertible.Forget();
    eye.resultFocus = nullptr;
    HideResults(eye);
    eye.RGA->setChecked(true);
    eye.PanelRadius->hide();
    eye.ComboBoxHLMat->hide();
    eye.LabMaterial->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{
             eye.EditRefitRfl, eye.EditRefitRst, eye.EditRefitDptfl, eye.EditRefitDptst, eye.EditRefitA,
             eye.LabRefitRfl1, eye.LabRefitRfl2, eye.LabRefitRst1, eye.LabRefitRst2, eye.LabRefitdptfl1,
             eye.LabRefitdptfl2, eye.LabRefitdptst1, eye.LabRefitdptst2, eye.LabRefitA})
      w->hide();
    eye.CheckBoxSetRst->setChecked(false);
    ShowFinalSteep(eye, false);
    for (TOrvekEdit* f : {eye.EditRefitRfl, eye.EditRefitRst, eye.EditRefitDptfl, eye.EditRefitDptst,
                          eye.EditRefitA, eye.EditRefitSph, eye.EditRefitSph0, eye.EditRefitCyl0,
                          eye.EditRefitHSA, eye.EditRflRZ, eye.EditRstRZ})
      f->clear();
    eye.EditRefitCyl->setText(ResetText(refit::kCyl));
    eye.EditRefitAxis->setText(ResetText(refit::kAxis));
    eye.EditRefitStab->setText(ResetText(refit::kStab));
    eye.EditDGRZ->setText(ResetText(refit::kDGRZ));
    eye.EditRefitHSA0->setText(QStringLiteral("0"));
    NameTrialFields(eye, refit::TrialTypeLayout{});  // the fields' own names again
  }
  record_->Reset();
}

void TRefitPage::BtnRefitToClipboardClick(TEye id) {
  Eye& eye = EyeAt(id);
  // The copy is made from what the result group shows; without a result there is nothing.
  if (eye.GroupBoxFinal->isHidden()) return;
  refit::RefitDisplay shown;
  shown.typeCode = eye.EditFinalCLTyp->text().toStdString();
  shown.material = eye.EditFinalMat->text().toStdString();
  shown.geometryLine = eye.LabelFinalParams->text().toStdString();
  shown.powerLine = eye.LabelFinalParams1->text().toStdString();
  CopyLinesToClipboard(host_.ClipBoardBox(), refit::OrderLines(eye.right, shown, eye.RGA->isChecked()));
}

void TRefitPage::FillRecord(record::RecordPart& part, char separator) const {
  for (const Eye& eye : eyes_) {
    if (eye.GroupBoxFinal->isHidden() || !eye.shown) continue;
    (eye.right ? part.right : part.left) = record::RefitEyeRecord(ReadInputs(eye), *eye.shown, eye.RGA->isChecked(),
                                                                  ShownTrace(eye.right ? 0 : 1), separator);
  }
}
