#include "pages/FirstFitPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "controls/EyeNames.h"
#include "controls/ImageRadius.h"
#include "controls/KeyboardFlow.h"
#include "controls/Messages.h"
#include "controls/OrderClipboard.h"
#include "controls/OrvekEdit.h"
#include "controls/SettledButton.h"
#include "controls/WidgetFactories.h"
#include "pages/AccountView.h"
#include "pages/EyeColumns.h"
#include "pages/FluoView.h"
#include "pages/RecordActions.h"
#include "workflows/Fluo.h"

namespace firstfit = workflows::firstfit;

TFirstFitPage::TFirstFitPage(TPageHost& host, QObject* parent) : QObject(parent), host_(host) {
  QWidget* page = host.Page(kPageFirstFit);
  QVBoxLayout* layout = NewPageLayout(page, QStringLiteral("Berechnen eines Anpassvorschlags"), QStringLiteral("LabelFitTitle"));

  eyes_[0].prefix = QStringLiteral("RA");
  eyes_[1].prefix = QStringLiteral("LA");
  BuildEyeColumns(page, layout, [this](TEye eye, QWidget* column) { BuildEye(eye, column); });
  SetTabOrder();
  // The fitting record of both eyes beside the title, after the columns in Tab order.
  record_ = new TRecordActions(
      host, kPageFirstFit, record::PageKind::FirstFit, QStringLiteral("Fit"),
      {eyes_[0].GroupBoxFit, eyes_[1].GroupBoxFit}, [this](record::RecordPart& part, char separator) { FillRecord(part, separator); }, this);
  record_->PlaceBesideTitle(layout);
  record_->ChainTabOrder(eyes_[1].EditFitA);
  host.SetPageReset(kPageFirstFit, [this] { BitResetFitClick(); });
}

std::vector<QWidget*> TFirstFitPage::Inputs(const Eye& e) {
  return {e.EditFitRfl, e.EditFitRst, e.EditFitAflm, e.EditFitExz, e.EditFitHHdia,
          e.EditFitSph, e.EditFitCyl, e.EditFitAxis, e.EditFitHSA};
}

void TFirstFitPage::SetTabOrder() {
  // Tab walks the right eye's inputs, then the left eye's, and only then the result boxes,
  // each in reading order, so typing on never lands in a result.
  std::vector<QWidget*> order;
  for (const Eye& e : eyes_) {
    const std::vector<QWidget*> inputs = Inputs(e);
    order.insert(order.end(), inputs.begin(), inputs.end());
  }
  for (const Eye& e : eyes_)
    order.insert(order.end(), {e.EditFitR0fl, e.EditFitR0st, e.EditFitDg, e.EditFitDptfl, e.EditFitDptst, e.EditFitPrs,
                               e.BtnFitToTrial, e.BtnCopy, e.BtnFitAccount, e.BtnFitFluo, e.EditFitA});
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  // Enter walks the inputs the same way, then goes to the shown proposals' copy buttons;
  // a changed result field moves on as Tab does.
  std::vector<QWidget*> enter(order.begin(), order.begin() + 18);
  for (const Eye& e : eyes_) enter.insert(enter.end(), {e.BtnCopy, e.BtnFitAccount});
  SetEnterOrder(enter);
  // After an eye's last input Enter waits for the proposal that leaving it computes.
  for (TEye id : {TEye::Right, TEye::Left})
    SetEnterDecision(EyeAt(id).EditFitHSA, [this, id] { return AfterLastInput(id); });
}

QWidget* TFirstFitPage::AfterLastInput(TEye id) {
  // The right eye done, the left eye's typing follows while it has an empty input.
  if (id == TEye::Right)
    if (QWidget* next = FirstEmptyOf(Inputs(EyeAt(TEye::Left)))) return next;
  // Then the first proposal shown, the right eye's before the left eye's: never the
  // buttons of an eye without one.
  for (const Eye& e : eyes_)
    if (!e.GroupBoxFit->isHidden()) return e.BtnCopy;
  // No proposal: where typing is still to be done.
  std::vector<QWidget*> inputs = Inputs(eyes_[0]);
  const std::vector<QWidget*> left = Inputs(eyes_[1]);
  inputs.insert(inputs.end(), left.begin(), left.end());
  return FirstEmptyOf(inputs);
}

void TFirstFitPage::BuildEye(TEye id, QWidget* column) {
  Eye& eye = EyeAt(id);
  const bool right = id == TEye::Right;
  const QString p = eye.prefix;
  const QString side = right ? QStringLiteral("für das rechte Auge: ") : QStringLiteral("für das linke Auge: ");
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);

  // A numeric field with its value rules and the shared out-of-range message.
  auto result = [&](QWidget* parent, const orvek::FieldSpec& spec, const QString& spoken = QString()) {
    return NewEyeField(host_, parent, p, right, spec, 64, spoken);
  };
  // An input field: leaving it recomputes the page.
  auto input = [&](QWidget* parent, const orvek::FieldSpec& spec, const QString& spoken = QString()) {
    TOrvekEdit* field = result(parent, spec, spoken);
    connect(field, &TOrvekEdit::OnExit, this, [this, id] { EditExitFIT(id); });
    return field;
  };
  auto display = [&](QWidget* parent, const QString& name, const QString& spoken) {
    return NewEyeDisplay(parent, p, right, name, 64, spoken);
  };

  // Keratometry
  auto* hh = new QGroupBox(QStringLiteral(" HH-Werte ") + side, column);
  hh->setObjectName(p + QStringLiteral("GroupBoxFitHH"));
  auto* hhRow = new QHBoxLayout(hh);
  hhRow->setContentsMargins(8, 2, 8, 4);
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(1);
  hhRow->addLayout(g);
  eye.EditFitRfl = input(hh, firstfit::kFitRfl);
  eye.EditFitRst = input(hh, firstfit::kFitRst);
  eye.EditFitAflm = input(hh, firstfit::kFitAflm);
  eye.EditFitExz = input(hh, firstfit::kFitExz);
  eye.EditFitHHdia = input(hh, firstfit::kFitHHdia);
  eye.EditFitHHAstig = display(hh, QStringLiteral("EditFitHHAstig"), QStringLiteral("Hornhautastigmatismus"));
  connect(eye.EditFitHHAstig, &TOrvekEdit::OnExit, this, [this, id] { EditExitFIT(id); });
  eye.BtnInfo = new QPushButton(QStringLiteral("?"), hh);
  eye.BtnInfo->setObjectName(right ? "BtnInfoR" : "BtnInfoL");
  eye.BtnInfo->setFixedSize(24, 24);
  eye.BtnInfo->setToolTip(QStringLiteral("Hinweis zur Exzentrizität"));
  NameForEye(eye.BtnInfo, QStringLiteral("Hinweis zur Exzentrizität"), right);
  // Enter and Tab go from field to field; a click still takes the focus (and so leaves the field).
  eye.BtnInfo->setFocusPolicy(Qt::ClickFocus);
  connect(eye.BtnInfo, &QPushButton::clicked, this, [this, b = eye.BtnInfo] { BtnInfoClick(b); });

  g->addWidget(NewLabel(QStringLiteral("Radius"), hh), 0, 0);
  g->addWidget(NewSubLabel(QStringLiteral("Flach"), hh), 0, 1);
  g->addWidget(eye.EditFitRfl, 0, 2);
  g->addWidget(NewLabel(QStringLiteral("Radius"), hh), 1, 0);
  g->addWidget(NewSubLabel(QStringLiteral("Steil"), hh), 1, 1);
  g->addWidget(eye.EditFitRst, 1, 2);
  g->addWidget(NewLabel(QStringLiteral("in"), hh), 2, 1, Qt::AlignRight);
  g->addWidget(eye.EditFitAflm, 2, 2);
  g->addWidget(NewLabel(QStringLiteral("° "), hh), 2, 3);
  g->addWidget(NewLabel(QStringLiteral("Exzentrizität"), hh), 3, 0, 1, 2);
  g->addWidget(eye.EditFitExz, 3, 2);
  g->addWidget(eye.BtnInfo, 3, 3);
  g->addWidget(NewLabel(QStringLiteral("HH-Durchm."), hh), 4, 0, 1, 2);
  g->addWidget(eye.EditFitHHdia, 4, 2);
  g->addWidget(NewLabel(QStringLiteral("Astig."), hh), 5, 0);
  g->addWidget(NewSubLabel(QStringLiteral("HH"), hh), 5, 1);
  g->addWidget(eye.EditFitHHAstig, 5, 2);
  g->setRowStretch(6, 1);
  hhRow->addStretch(1);
  eye.ImageRadFit = new TImageRadius(hh);
  eye.ImageRadFit->setObjectName(p + QStringLiteral("ImageRadFit"));
  NameForEye(eye.ImageRadFit, QStringLiteral("Radiendiagramm"), right);
  eye.ImageRadFit->setFixedSize(153, 161);
  hhRow->addWidget(eye.ImageRadFit, 0, Qt::AlignTop);
  v->addWidget(hh);

  // Spectacle refraction; the left box's caption has two blanks before "für".
  auto* ref = new QGroupBox(right ? QStringLiteral(" Brillenrefraktion für das rechte Auge: ")
                                  : QStringLiteral(" Brillenrefraktion  für das linke Auge: "),
                            column);
  ref->setObjectName(p + QStringLiteral("GroupBoxFitRef"));
  auto* r = new QGridLayout(ref);
  r->setContentsMargins(8, 2, 8, 4);
  r->setHorizontalSpacing(6);
  r->setVerticalSpacing(1);
  eye.EditFitSph = input(ref, firstfit::kFitSph, QStringLiteral("Sphäre"));
  eye.EditFitCyl = input(ref, firstfit::kFitCyl, QStringLiteral("Zylinder"));
  eye.EditFitAxis = input(ref, firstfit::kFitAxis, QStringLiteral("Achse der Brillenrefraktion"));
  eye.EditFitHSA = input(ref, firstfit::kFitHSA, QStringLiteral("Hornhautscheitelabstand"));
  eye.EditFitSph0 = display(ref, QStringLiteral("EditFitSph0"), QStringLiteral("Sphäre bei HSA 0"));
  eye.EditFitCyl0 = display(ref, QStringLiteral("EditFitCyl0"), QStringLiteral("Zylinder bei HSA 0"));
  eye.EditFitA0 = display(ref, QStringLiteral("EditFitA0"), QStringLiteral("Achse bei HSA 0"));
  eye.EditFitHSA0 = display(ref, QStringLiteral("EditFitHSA0"), QStringLiteral("HSA der umgerechneten Refraktion"));
  eye.EditFitHSA0->setText(QStringLiteral("0"));
  eye.BtnCalculate = new QPushButton(QStringLiteral("Berechnen"), ref);
  eye.BtnCalculate->setObjectName(p + QStringLiteral("BtnCalculate"));
  NameForEye(eye.BtnCalculate, QStringLiteral("Berechnen"), right);
  // A click leaves the field being edited, which is all the button does; Enter and Tab do
  // that already and go on to the next input instead.
  eye.BtnCalculate->setFocusPolicy(Qt::ClickFocus);
  connect(eye.BtnCalculate, &QPushButton::clicked, this,
          [this, b = eye.BtnCalculate] { BtnCalculateClick(b); });
  r->addWidget(NewLabel(QStringLiteral("Sph."), ref), 0, 0);
  r->addWidget(NewLabel(QStringLiteral("Zyl."), ref), 0, 1);
  auto* axisLabel = new QHBoxLayout;
  axisLabel->setSpacing(2);
  axisLabel->addWidget(NewLabel(QStringLiteral("Achse"), ref));
  axisLabel->addWidget(NewSubLabel(QStringLiteral("HH"), ref));
  axisLabel->addStretch(1);
  r->addLayout(axisLabel, 0, 2);
  r->addWidget(NewLabel(QStringLiteral("HSA"), ref), 0, 3);
  r->addWidget(eye.EditFitSph, 1, 0);
  r->addWidget(eye.EditFitCyl, 1, 1);
  r->addWidget(eye.EditFitAxis, 1, 2);
  r->addWidget(eye.EditFitHSA, 1, 3);
  r->addWidget(eye.EditFitSph0, 2, 0);
  r->addWidget(eye.EditFitCyl0, 2, 1);
  r->addWidget(eye.EditFitA0, 2, 2);
  r->addWidget(eye.EditFitHSA0, 2, 3);
  r->addWidget(eye.BtnCalculate, 1, 4);
  // The account of the eye's proposal, or why there is none, opens beside the page.
  eye.FitAccount =
      new TAccountView(column->window(), p + QStringLiteral("FitAccount"),
                       right ? QStringLiteral("Rechenweg des Vorschlags für das rechte Auge")
                             : QStringLiteral("Rechenweg des Vorschlags für das linke Auge"),
                       ForEye(QStringLiteral("Rechenweg des Vorschlags"), right), [&eye, right] {
                         return eye.account.Lines(!eye.GroupBoxFit->isHidden(), firstfit::NoResultAccount(right),
                                                  LocaleDecimalSeparator());
                       });
  eye.BtnFitAccount = NewAccountButton(ref, p + QStringLiteral("BtnFitAccount"),
                                       QStringLiteral("Rechenweg des Vorschlags"), right, eye.FitAccount);
  r->addWidget(eye.BtnFitAccount, 2, 4);
  // How the proposed lens would sit, above it.
  eye.FitFluo = new TFluoView(column->window(), host_.Messages(), p + QStringLiteral("FitFluo"), p,
                              right ? QStringLiteral("Fluo-Bild des Vorschlags für das rechte Auge")
                                    : QStringLiteral("Fluo-Bild des Vorschlags für das linke Auge"),
                              right, [this, id] { return ShownTearLayer(id); });
  eye.BtnFitFluo = NewFluoButton(ref, p + QStringLiteral("BtnFitFluo"), right, eye.FitFluo);
  r->addWidget(eye.BtnFitFluo, 0, 4);
  r->setColumnStretch(5, 1);
  v->addWidget(ref);

  // Result box
  eye.GroupBoxFit = new QGroupBox(QStringLiteral(" Vorschlag ") + side, column);
  eye.GroupBoxFit->setObjectName(p + QStringLiteral("GroupBoxFit"));
  QGroupBox* box = eye.GroupBoxFit;
  auto* f = new QGridLayout(box);
  f->setContentsMargins(8, 2, 8, 4);
  f->setHorizontalSpacing(6);
  f->setVerticalSpacing(1);
  eye.EditFitLensType = NewDisplay(box, p + QStringLiteral("EditFitLensType"));
  NameForEye(eye.EditFitLensType, QStringLiteral("Vorschlag CL-Typ"), right);
  eye.ComboBoxFitMat = NewDisplay(box, p + QStringLiteral("ComboBoxFitMat"));
  NameForEye(eye.ComboBoxFitMat, QStringLiteral("Vorschlag Material"), right);
  eye.EditFitR0fl = result(box, firstfit::kFitR0fl, QStringLiteral("Vorschlag R0 flach"));
  eye.EditFitR0st = result(box, firstfit::kFitR0st, QStringLiteral("Vorschlag R0 steil"));
  eye.EditFitDptfl = result(box, firstfit::kFitDptfl, QStringLiteral("Vorschlag Stärke flach"));
  eye.EditFitDptst = result(box, firstfit::kFitDptst, QStringLiteral("Vorschlag Stärke steil"));
  eye.EditFitA = result(box, firstfit::kFitA, QStringLiteral("Vorschlag Achse"));
  eye.EditFitPrs = result(box, firstfit::kFitPrs, QStringLiteral("Vorschlag Prisma"));
  eye.EditFitDg = result(box, firstfit::kFitDg, QStringLiteral("Vorschlag Durchmesser"));
  for (TOrvekEdit* e : {eye.EditFitPrs, eye.EditFitDg})
    connect(e, &TOrvekEdit::OnExit, this, [this, id] { EditFitPrsExit(id); });
  // The picture follows the radii and diameter the box shows, edits included.
  for (TOrvekEdit* e : {eye.EditFitR0fl, eye.EditFitR0st, eye.EditFitDg})
    connect(e, &TOrvekEdit::OnExit, this, [this, id] { EyeAt(id).FitFluo->Refresh(); });
  eye.LabelR0fl1 = NewSubLabel(QStringLiteral("Flach"), box, p + QStringLiteral("LabelR0fl1"));
  eye.LabelR0st = NewLabel(QStringLiteral("R0"), box, p + QStringLiteral("LabelR0st"));
  eye.LabelR0st1 = NewSubLabel(QStringLiteral("Steil"), box, p + QStringLiteral("LabelR0st1"));
  eye.LabelDptst = NewLabel(QStringLiteral("F´"), box, p + QStringLiteral("LabelDptst"));
  eye.LabelDptst1 = NewSubLabel(QStringLiteral("Steil"), box, p + QStringLiteral("LabelDptst1"));
  eye.LabelA = NewLabel(QStringLiteral("Achse"), box, p + QStringLiteral("LabelA"));
  eye.LabelPrs = NewLabel(QStringLiteral("Prs."), box, p + QStringLiteral("LabelPrs"));
  QLabel* labelDg = NewLabel(QStringLiteral("dg"), box, p + QStringLiteral("LabelDg"));
  auto* copy = new QPushButton(CopyCaption(right), box);
  copy->setObjectName(p + QStringLiteral("BtnfitToClipboard"));
  copy->setToolTip(QStringLiteral("Für Email in Zwischenablage kopieren ..."));
  NameForEye(copy, QStringLiteral("Vorschlag kopieren"), right);
  eye.BtnCopy = copy;
  ConnectCopyButton(
      copy, [&eye] { return !eye.GroupBoxFit->isHidden(); }, [this, id] { RABtnfitToClipboardClick(id); });
  // The proposal as the trial lens of the prescription-lens page, in one sitting.
  eye.BtnFitToTrial = new QPushButton(right ? QStringLiteral("Als &Messlinse übernehmen")
                                            : QStringLiteral("Als Mess&linse übernehmen"),
                                      box);
  eye.BtnFitToTrial->setObjectName(p + QStringLiteral("BtnFitToTrial"));
  NameForEye(eye.BtnFitToTrial, QStringLiteral("Vorschlag als Messlinse übernehmen"), right);
  ConnectSettledButton(eye.BtnFitToTrial, [this, id] { BtnFitToTrialClick(id); });

  // Columns: label, sub-label, field | label, sub-label, field | label, field
  f->addWidget(NewLabel(QStringLiteral("CL-Typ"), box), 0, 0, 1, 2);
  f->addWidget(eye.EditFitLensType, 0, 2, 1, 4);
  eye.EditFitLensType->setMaximumWidth(QWIDGETSIZE_MAX);
  f->addWidget(NewLabel(QStringLiteral("Material"), box), 0, 6);
  f->addWidget(eye.ComboBoxFitMat, 0, 7);
  f->addWidget(NewLabel(QStringLiteral("R0"), box), 1, 0);
  f->addWidget(eye.LabelR0fl1, 1, 1);
  f->addWidget(eye.EditFitR0fl, 1, 2);
  f->addWidget(eye.LabelR0st, 1, 3);
  f->addWidget(eye.LabelR0st1, 1, 4);
  f->addWidget(eye.EditFitR0st, 1, 5);
  f->addWidget(labelDg, 1, 6);
  f->addWidget(eye.EditFitDg, 1, 7);
  f->addWidget(NewLabel(QStringLiteral("F´"), box), 2, 0);
  f->addWidget(NewSubLabel(QStringLiteral("Flach"), box), 2, 1);
  f->addWidget(eye.EditFitDptfl, 2, 2);
  f->addWidget(eye.LabelDptst, 2, 3);
  f->addWidget(eye.LabelDptst1, 2, 4);
  f->addWidget(eye.EditFitDptst, 2, 5);
  f->addWidget(eye.LabelPrs, 2, 6);
  f->addWidget(eye.EditFitPrs, 2, 7);
  // At a glance, not ordered: the tear lens under the flat meridian and the residual
  // refraction expected over the lens.
  eye.EditFitTearLens = NewDisplay(box, p + QStringLiteral("EditFitTearLens"));
  NameForEye(eye.EditFitTearLens, QStringLiteral("Tränenlinse unter dem flachen Meridian in dpt"), right);
  eye.EditFitResSph = NewDisplay(box, p + QStringLiteral("EditFitResSph"));
  NameForEye(eye.EditFitResSph, QStringLiteral("Erwartete Restrefraktion Sphäre in dpt"), right);
  eye.EditFitResCyl = NewDisplay(box, p + QStringLiteral("EditFitResCyl"));
  NameForEye(eye.EditFitResCyl, QStringLiteral("Erwartete Restrefraktion Zylinder in dpt"), right);
  eye.EditFitResA = NewDisplay(box, p + QStringLiteral("EditFitResA"));
  NameForEye(eye.EditFitResA, QStringLiteral("Erwartete Restrefraktion Achse in Grad"), right);
  for (TOrvekEdit* e : {eye.EditFitTearLens, eye.EditFitResSph, eye.EditFitResCyl, eye.EditFitResA}) {
    e->setFixedWidth(64);
    e->setToolTip(e->accessibleName());
  }
  eye.LabelFitAdvice = NewLabel(QString(), box, p + QStringLiteral("LabelFitAdvice"));
  eye.LabelFitAdvice->setWordWrap(true);
  eye.LabelFitAdvice->setTextInteractionFlags(Qt::TextSelectableByMouse);
  NameForEye(eye.LabelFitAdvice, QStringLiteral("Hinweis zum Vorschlag"), right);
  eye.LabelFitAdvice->hide();
  // Rows of their own, so that they widen no column of the proposal above.
  auto* tearRow = new QHBoxLayout;
  tearRow->setSpacing(6);
  tearRow->addWidget(NewLabel(QStringLiteral("Tränenlinse"), box));
  tearRow->addWidget(eye.EditFitTearLens);
  tearRow->addStretch(1);
  // Beside the copy button, both narrow: the row widens no column of the box.
  for (QPushButton* b : {eye.BtnFitToTrial, copy}) b->setProperty("quonRole", QStringLiteral("narrow"));
  tearRow->addWidget(eye.BtnFitToTrial);
  tearRow->addWidget(copy);
  auto* restRow = new QHBoxLayout;
  restRow->setSpacing(6);
  QLabel* restLabel = NewLabel(QStringLiteral("Restrefr."), box);
  restLabel->setToolTip(QStringLiteral("Erwartete Restrefraktion über der Linse"));
  restRow->addWidget(restLabel);
  restRow->addWidget(NewSubLabel(QStringLiteral("Sph."), box));
  restRow->addWidget(eye.EditFitResSph);
  restRow->addWidget(NewSubLabel(QStringLiteral("Zyl."), box));
  restRow->addWidget(eye.EditFitResCyl);
  restRow->addWidget(NewSubLabel(QStringLiteral("Achse"), box));
  restRow->addWidget(eye.EditFitResA);
  restRow->addStretch(1);
  f->addLayout(tearRow, 3, 0, 1, 9);
  f->addLayout(restRow, 4, 0, 1, 9);
  f->addWidget(eye.LabelFitAdvice, 5, 0, 1, 9);
  f->addWidget(eye.LabelA, 6, 6);
  f->addWidget(eye.EditFitA, 6, 7);
  f->setColumnStretch(8, 1);
  v->addWidget(box);
  v->addStretch(1);
}

firstfit::EyeInput TFirstFitPage::ReadInput(const Eye& eye) const {
  firstfit::EyeInput in;
  in.rfl = eye.EditFitRfl->ToFloat();
  in.rst = eye.EditFitRst->ToFloat();
  in.aflm = eye.EditFitAflm->ToFloat();
  in.exz = eye.EditFitExz->ToFloat();
  in.hhdia = eye.EditFitHHdia->ToFloat();
  in.sph = eye.EditFitSph->ToFloat();
  in.cyl = eye.EditFitCyl->ToFloat();
  in.axis = eye.EditFitAxis->ToFloat();
  in.hsa = eye.EditFitHSA->ToFloat();
  return in;
}

void TFirstFitPage::EditExitFIT(TEye id) {
  Eye& eye = EyeAt(id);

  // Completeness of both eyes, whichever field was left.
  const bool complete[2] = {firstfit::Complete(ReadInput(eyes_[0])),
                            firstfit::Complete(ReadInput(eyes_[1]))};

  ShowCornea(eye);
  ShowRefractionAtZero(eye);

  bool failed[2] = {false, false};
  for (size_t i = 0; i < 2; ++i) {
    if (!complete[i]) continue;
    const EyeOutcome outcome = ProposeFor(eyes_[i]);
    failed[i] = outcome == EyeOutcome::Failed;
    // No box shows an earlier proposal beside inputs that gave none, even when the
    // handling ends below.
    if (failed[i]) eyes_[i].GroupBoxFit->hide();
    if (outcome == EyeOutcome::Stop) {  // suitability check: the handling ends here
      FollowAccounts();
      return;
    }
  }
  // A box whose proposal just failed is not shown with values of an earlier proposal.
  for (size_t i = 0; i < 2; ++i) eyes_[i].GroupBoxFit->setVisible(complete[i] && !failed[i]);
  FollowAccounts();
}

void TFirstFitPage::ShowCornea(Eye& eye) {
  const firstfit::EyeInput in = ReadInput(eye);
  if (!workflows::HoldsValue(in.rfl) || !workflows::HoldsValue(in.rst) || !workflows::HoldsValue(in.aflm)) {
    // Nothing derived from incomplete radii stays on screen.
    eye.ImageRadFit->hide();
    eye.EditFitHHAstig->clear();
    return;
  }
  double rfl = in.rfl;
  double rst = in.rst;
  if (firstfit::RadiiNeedExchange(rfl, rst)) {
    std::swap(rfl, rst);
    eye.EditFitRfl->setText(LocaleFixed(rfl, 2));
    eye.EditFitRst->setText(LocaleFixed(rst, 2));
  }
  TImageRadius* img = eye.ImageRadFit;
  img->SetDarkView(false);
  img->SetAxis(in.aflm);
  img->SetRfl(rfl);
  img->SetRst(rst);
  img->SetTitle(QString());
  img->Draw();
  const auto astig = firstfit::CornealAstigmatism(rfl, rst);
  eye.EditFitHHAstig->setText(astig ? LocaleFixed(*astig, 2) : QString());
  img->show();
}

void TFirstFitPage::ShowRefractionAtZero(Eye& eye) {
  const firstfit::EyeInput in = ReadInput(eye);
  // The converted refraction shows only while it belongs to the typed one.
  eye.EditFitSph0->clear();
  eye.EditFitCyl0->clear();
  eye.EditFitA0->clear();
  if (!firstfit::RefractionComplete(in)) {
    eye.notConvertible.Forget();
    return;
  }
  const auto zero = firstfit::RefractionAtZero(calculate1_, in, LocaleDecimalSeparator());
  eye.EditFitSph0->setText(Q(zero.sph0));
  eye.EditFitCyl0->setText(Q(zero.cyl0));
  eye.EditFitA0->setText(Q(zero.a0));
  if (!zero.sph0.empty()) eye.notConvertible.Forget();
  if (!zero.message.empty()) ReportNotConvertible(eye);
}

void TFirstFitPage::ReportNotConvertible(Eye& eye) {
  // Once for these values: leaving another field says nothing new.
  const firstfit::EyeInput in = ReadInput(eye);
  if (eye.notConvertible.Due({in.sph, in.cyl, in.axis, in.hsa})) host_.Messages().Error(Q(workflows::kMsgVertexConversion));
}

TFirstFitPage::EyeOutcome TFirstFitPage::ProposeFor(Eye& eye) {
  const char sep = LocaleDecimalSeparator();
  const firstfit::EyeInput in = ReadInput(eye);
  TTrace trace;
  firstfit::ProposeOptions options;
  options.trace = &trace;
  const auto outcome = firstfit::ProposeEye(
      eye.engine, in, eye.state,
      // Enter answers No: moving on with Enter orders no prism.
      [&](double residual) {
        return host_.Messages().Confirm(Q(firstfit::PrismQuestion(residual, sep)), TMessages::TAnswer::No);
      },
      sep, options);
  KeepAccount(eye, in, outcome, std::move(trace));
  switch (outcome.status) {
    case firstfit::ProposalStatus::Unsuitable:
      host_.Messages().Information(Q(firstfit::kMsgUnsuitable));
      return EyeOutcome::Stop;
    case firstfit::ProposalStatus::Failed:
      host_.Messages().Error(QString::fromUtf8(firstfit::kMsgProposeFailed));
      return EyeOutcome::Failed;
    case firstfit::ProposalStatus::NotConvertible: ReportNotConvertible(eye); return EyeOutcome::Failed;
    case firstfit::ProposalStatus::OutOfRange:
      host_.Messages().Error(Q(outcome.message));
      [[fallthrough]];
    case firstfit::ProposalStatus::Incomplete:
      return EyeOutcome::Failed;
    case firstfit::ProposalStatus::Proposed:
      break;
  }
  ShowResult(eye, outcome.view);
  return EyeOutcome::Shown;
}

void TFirstFitPage::ShowResult(Eye& eye, const firstfit::ResultView& view) {
  eye.EditFitLensType->setText(Q(view.lensType));
  eye.EditFitR0st->setVisible(view.r0stShown);
  eye.LabelR0st->setVisible(view.r0stShown);
  eye.LabelR0fl1->setVisible(view.r0stShown);
  eye.LabelR0st1->setVisible(view.r0stShown);
  eye.EditFitDptst->setVisible(view.dptstShown);
  eye.LabelDptst->setVisible(view.dptstShown);
  eye.LabelDptst1->setVisible(view.dptstShown);
  eye.EditFitPrs->setVisible(view.prsShown);
  eye.LabelPrs->setVisible(view.prsShown);
  eye.EditFitA->setVisible(view.aShown);
  eye.LabelA->setVisible(view.aShown);
  eye.LabelDptst->setText(QStringLiteral("F´"));
  eye.EditFitR0fl->setText(Q(view.r0fl));
  eye.EditFitR0st->setText(Q(view.r0st));
  eye.EditFitDptfl->setText(Q(view.dptfl));
  eye.EditFitDptst->setText(Q(view.dptst));
  eye.EditFitA->setText(Q(view.a));
  eye.EditFitPrs->setText(Q(view.prs));
  eye.EditFitDg->setText(Q(view.dg));
  eye.ComboBoxFitMat->setText(Q(view.material));
  eye.EditFitTearLens->setText(Q(view.tearLens));
  eye.EditFitResSph->setText(Q(view.residualSph));
  eye.EditFitResCyl->setText(Q(view.residualCyl));
  eye.EditFitResA->setText(Q(view.residualAxis));
  eye.LabelFitAdvice->setText(Q(view.advice));
  eye.LabelFitAdvice->setVisible(!view.advice.empty());
  // The carrying button says beforehand what it will do, or why it cannot.
  const bool right = &eye == &eyes_[0];
  const auto carry = workflows::triallens::CarryTrialLens(eye.engine.LensDesign(), eye.engine.LensType(), view, right);
  const QString says = carry.Carried() ? QStringLiteral("Bringt diese Linse als Messlinse in die Seite „Formstabile "
                                                        "Rezeptlinse“; dort fehlt dann nur die Überrefraktion.")
                                       : Q(carry.refusal);
  eye.BtnFitToTrial->setToolTip(says);
  eye.BtnFitToTrial->setAccessibleDescription(says);
}

void TFirstFitPage::BtnFitToTrialClick(TEye id) {
  Eye& eye = EyeAt(id);
  // Settling the page may have taken the proposal away.
  if (eye.GroupBoxFit->isHidden()) return;
  emit TrialLensForRefit(id, workflows::triallens::CarryTrialLens(eye.engine.LensDesign(), eye.engine.LensType(),
                                                                  ShownView(eye), id == TEye::Right));
}

void TFirstFitPage::KeepAccount(Eye& eye, const firstfit::EyeInput& in, const firstfit::ProposalOutcome& outcome,
                                TTrace trace) {
  if (outcome.status == firstfit::ProposalStatus::Proposed) {
    // The same proposal from the same inputs keeps the account of how it first came about
    // (with the checks and questions of a fresh eye), rather than that of the repeat.
    const bool same = eye.account.ResultTrace() && eye.accountInput == in && eye.accountView == outcome.view;
    if (!same) eye.account.Result(std::move(trace));
    eye.accountView = outcome.view;
  } else {
    eye.account.Refused(std::move(trace));
  }
  eye.accountInput = in;
}

void TFirstFitPage::FollowAccounts() {
  for (Eye& eye : eyes_) {
    if (!(ReadInput(eye) == eye.accountInput)) {
      // Neither the account nor the box explains inputs other than those typed, also when
      // the handling ended before it came to this eye.
      eye.account.Forget();
      eye.GroupBoxFit->hide();
    }
    if (eye.GroupBoxFit->isHidden()) {
      for (TOrvekEdit* e : {eye.EditFitTearLens, eye.EditFitResSph, eye.EditFitResCyl, eye.EditFitResA}) e->clear();
      eye.LabelFitAdvice->clear();
      eye.LabelFitAdvice->hide();
    }
    eye.FitAccount->Refresh();
    eye.FitFluo->Refresh();
  }
}

std::optional<fluo::TearLayerInput> TFirstFitPage::ShownTearLayer(TEye id) const {
  const Eye& eye = eyes_[static_cast<size_t>(id)];
  if (eye.GroupBoxFit->isHidden()) return std::nullopt;
  return workflows::fluo::ProposalTearLayer(ReadInput(eye), ShownView(eye), eye.engine.Lens.eps, eye.FitFluo->Edge());
}

const TTrace* TFirstFitPage::ShownTrace(int eye) const {
  const Eye& e = eyes_[static_cast<size_t>(eye)];
  return e.GroupBoxFit->isHidden() ? nullptr : e.account.ResultTrace();
}

void TFirstFitPage::BtnCalculateClick(QObject*) {
  // Clicking the button moved the focus, which already ran the field's leave handling.
}

void TFirstFitPage::BtnInfoClick(QObject*) {
  host_.Messages().Information(QString::fromUtf8(firstfit::kMsgEccentricityHint));
}

void TFirstFitPage::DropDerivedValues(Eye& eye) {
  eye.GroupBoxFit->hide();
  eye.ImageRadFit->hide();
  eye.EditFitHHAstig->clear();
}

void TFirstFitPage::BitResetFitClick() {
  for (Eye& eye : eyes_) eye.GroupBoxFit->hide();
  for (Eye& eye : eyes_) {
    eye.EditFitRfl->clear();
    eye.EditFitRst->clear();
    eye.EditFitExz->clear();
    eye.EditFitAflm->setText(Q(firstfit::kFitAflm.resetText));
    eye.EditFitHHdia->setText(Q(firstfit::kFitHHdia.resetText));
  }
  for (Eye& eye : eyes_) {
    eye.ImageRadFit->hide();
    eye.ImageRadFit->SetLangIndex(2);
  }
  for (Eye& eye : eyes_) {
    eye.EditFitSph->clear();
    eye.EditFitCyl->setText(Q(firstfit::kFitCyl.resetText));
    eye.EditFitAxis->setText(Q(firstfit::kFitAxis.resetText));
    eye.EditFitHSA->clear();
    eye.EditFitSph0->clear();
    eye.EditFitCyl0->clear();
    eye.EditFitA0->clear();  // an axis left from an earlier refraction would mislead
    eye.EditFitHHAstig->clear();
  }
  for (Eye& eye : eyes_) eye.state = firstfit::EyeState{};
  for (Eye& eye : eyes_) eye.notConvertible.Forget();
  // The next patient's picture starts from the assumed defaults.
  for (Eye& eye : eyes_) eye.FitFluo->ResetEdge();
  FollowAccounts();
  record_->Reset();
}

void TFirstFitPage::TakeKeratometry(TEye id, const TKeratometry& values) {
  Eye& eye = EyeAt(id);
  const std::pair<TOrvekEdit*, const QString*> copies[] = {{eye.EditFitRfl, &values.rfl},
                                                           {eye.EditFitRst, &values.rst},
                                                           {eye.EditFitExz, &values.exz},
                                                           {eye.EditFitAflm, &values.aflm}};
  for (const auto& [field, text] : copies) field->setText(*text);
  // What was derived from the old values goes, whatever the handling below shows.
  DropDerivedValues(eye);
  // The focus goes to the eye's first empty input before the page comes to the front, so
  // that it moves once and leaves no other field on the way.
  const std::vector<QWidget*> inputs = Inputs(eye);
  QWidget* entry = FirstEmptyOf(inputs);
  (entry ? entry : eye.EditFitRfl)->setFocus(Qt::OtherFocusReason);
  host_.BringToFront(kPageFirstFit);
  // A value the field would refuse (a mean eccentricity beyond its range) gets the shared
  // message and is emptied, as if typed; the focus then stays on it.
  bool refused = false;
  for (const auto& [field, text] : copies)
    if (!field->Settle()) refused = true;
  // As after typing the values and leaving the last of them.
  EditExitFIT(id);
  // A complete eye goes on to its proposal's copy button.
  if (!entry && !refused && !eye.GroupBoxFit->isHidden()) eye.BtnCopy->setFocus(Qt::OtherFocusReason);
}

void TFirstFitPage::EditFitPrsExit(TEye id) {
  Eye& eye = EyeAt(id);
  if (eye.EditFitPrs->ToFloat() == eye.EditFitPrs->DefaultValue()) return;
  const bool shown = !eye.EditFitPrs->isHidden();
  const double prism = eye.EditFitPrs->ToFloat();
  const double dg = eye.EditFitDg->ToFloat();
  const std::string text = eye.EditFitLensType->text().toStdString();
  eye.EditFitLensType->setText(Q(firstfit::UpdateTypeTextForPrism(text, prism, dg, shown)));
}

firstfit::ResultView TFirstFitPage::ShownView(const Eye& eye) const {
  firstfit::ResultView view;
  view.lensType = eye.EditFitLensType->text().toStdString();
  view.material = eye.ComboBoxFitMat->text().toStdString();
  view.r0fl = eye.EditFitR0fl->text().toStdString();
  view.r0st = eye.EditFitR0st->text().toStdString();
  view.dptfl = eye.EditFitDptfl->text().toStdString();
  view.dptst = eye.EditFitDptst->text().toStdString();
  view.a = eye.EditFitA->text().toStdString();
  view.prs = eye.EditFitPrs->text().toStdString();
  view.dg = eye.EditFitDg->text().toStdString();
  view.tearLens = eye.EditFitTearLens->text().toStdString();
  view.residualSph = eye.EditFitResSph->text().toStdString();
  view.residualCyl = eye.EditFitResCyl->text().toStdString();
  view.residualAxis = eye.EditFitResA->text().toStdString();
  view.advice = eye.LabelFitAdvice->text().toStdString();
  view.r0stShown = !eye.EditFitR0st->isHidden();
  view.dptstShown = !eye.EditFitDptst->isHidden();
  view.prsShown = !eye.EditFitPrs->isHidden();
  view.aShown = !eye.EditFitA->isHidden();
  return view;
}

void TFirstFitPage::RABtnfitToClipboardClick(TEye id) {
  const Eye& eye = EyeAt(id);
  const auto lines = firstfit::OrderLines(eye.prefix.toStdString(), ShownView(eye));

  CopyLinesToClipboard(host_.ClipBoardBox(), lines);
}

void TFirstFitPage::FillRecord(record::RecordPart& part, char separator) const {
  for (const Eye& eye : eyes_) {
    if (eye.GroupBoxFit->isHidden()) continue;
    const bool right = &eye == &eyes_[0];
    std::optional<record::EyeRecord>& entry = right ? part.right : part.left;
    entry = record::FirstFitEyeRecord(ReadInput(eye), ShownView(eye), right, ShownTrace(right ? 0 : 1), separator,
                                      ShownTearLayer(right ? TEye::Right : TEye::Left));
  }
}
