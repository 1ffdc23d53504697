/*
 * Builds the vertex-distance page's grid of four input fields and four result displays, then
 * converts on each leave of an input. EditHSAExit reads the field texts, lets the workflow
 * converters decide whether the cylinder needs an axis and whether the inputs are complete, and
 * either writes the converted sphere, cylinder and axis or clears them. The axis field and its
 * label start hidden and appear only when a cylinder calls for them, keeping their grid space
 * meanwhile. A flag, held by a guard for the handler's whole run, drops the second leave that the
 * handler's own focus moves cause.
 */
#include "pages/HsaPage.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <string>

#include "controls/Messages.h"
#include "controls/OrvekEdit.h"
#include "controls/WidgetFactories.h"
#include "workflows/Common.h"
#include "workflows/Converters.h"

namespace convert = workflows::convert;

namespace {

// A field that shows a converted value.
TOrvekEdit* NewResult(QWidget* parent, const QString& name, const QString& spoken) {
  // The result fields share the inputs' width of 64, so each result sits under its input in the
  // same grid column.
  TOrvekEdit* field = NewDisplay(parent, name);
  field->setFixedWidth(64);
  field->setAccessibleName(spoken);
  return field;
}

// The axis fields come and go with the cylinder; the others keep their places meanwhile.
void KeepPlaceWhenHidden(QWidget* w) {
  QSizePolicy policy = w->sizePolicy();
  // sizePolicy returns a copy, so the changed policy has to be set back on the widget.
  policy.setRetainSizeWhenHidden(true);
  w->setSizePolicy(policy);
}

// Sets a flag for the lifetime of the guard.
class TFlagGuard {
 public:
  // The flag goes back to false on every way out of the guarded scope, including the early returns
  // of EditHSAExit.
  explicit TFlagGuard(bool& flag) : fFlag(flag) { fFlag = true; }
  ~TFlagGuard() { fFlag = false; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

 private:
  bool& fFlag;
};

// The workflow converters take plain std::string texts, not QString.
std::string Text(const TOrvekEdit* field) { return field->text().toStdString(); }

}  // namespace

THsaPage::THsaPage(TPageHost& host, QObject* parent) : QObject(parent), host_(host) {
  QWidget* page = host.Page(kPageHSA);
  QVBoxLayout* layout = NewPageLayout(page, QStringLiteral("Umrechnung von Refraktionswerten"), QStringLiteral("LabelHSATitle"), 6);

  auto* box = new QGroupBox(QStringLiteral(" HSA-Umrechnung: "), page);
  box->setObjectName("GroupBoxHSA");
  auto* g = new QGridLayout(box);
  g->setContentsMargins(8, 4, 8, 8);
  g->setHorizontalSpacing(10);
  g->setVerticalSpacing(2);

  EditHSASph = NewField(box, convert::kHsaSph, 64, QStringLiteral("Sphäre"));
  EditHSACyl = NewField(box, convert::kHsaCyl, 64, QStringLiteral("Zylinder"));
  EditHSAAxis = NewField(box, convert::kHsaAxis, 64, QStringLiteral("Achse"));
  EditHSAHSA = NewField(box, convert::kHsaHsa, 64, QStringLiteral("Hornhautscheitelabstand"));
  for (TOrvekEdit* field : {EditHSASph, EditHSACyl, EditHSAAxis, EditHSAHSA}) {
    host.ConnectOutOfRange(field);
    // OnExit hands over the field that was left, so the one handler tells the four inputs apart by
    // sender.
    connect(field, &TOrvekEdit::OnExit, this, [this](TOrvekEdit* s) { EditHSAExit(s); });
  }
  EditHSASph0 = NewResult(box, QStringLiteral("EditHSASph0"), QStringLiteral("Sphäre bei HSA 0"));
  EditHSACyl0 = NewResult(box, QStringLiteral("EditHSACyl0"), QStringLiteral("Zylinder bei HSA 0"));
  EditHSAAxis0 = NewResult(box, QStringLiteral("EditHSAAxis0"), QStringLiteral("Achse bei HSA 0"));
  OrvekEdit8 = NewResult(box, QStringLiteral("OrvekEdit8"), QStringLiteral("HSA der umgerechneten Refraktion"));
  // This field shows the target vertex distance, which stays 0; nothing else here writes to it.
  OrvekEdit8->setText(QStringLiteral("0"));
  LabelHSACyl = NewLabel(QStringLiteral("Zyl."), box, QStringLiteral("LabelHSACyl"));
  LabelHSAAxis = NewLabel(QStringLiteral("Achse"), box, QStringLiteral("LabelHSAAxis"));
  LabelHSAAxis0 = NewLabel(QStringLiteral("Achse"), box, QStringLiteral("LabelHSAAxis0"));

  g->addWidget(NewLabel(QStringLiteral("Sph."), box), 0, 0);
  g->addWidget(LabelHSACyl, 0, 1);
  g->addWidget(LabelHSAAxis, 0, 2);
  g->addWidget(NewLabel(QStringLiteral("HSA"), box), 0, 3);
  g->addWidget(EditHSASph, 1, 0);
  g->addWidget(EditHSACyl, 1, 1);
  g->addWidget(EditHSAAxis, 1, 2);
  g->addWidget(EditHSAHSA, 1, 3);
  g->setRowMinimumHeight(2, 12);
  g->addWidget(NewLabel(QStringLiteral("Auf HSA0 umgerechnete Werte:"), box), 3, 0, 1, 4);
  g->addWidget(NewLabel(QStringLiteral("Sph."), box), 4, 0);
  g->addWidget(NewLabel(QStringLiteral("Zyl."), box), 4, 1);
  g->addWidget(LabelHSAAxis0, 4, 2);
  g->addWidget(NewLabel(QStringLiteral("HSA"), box), 4, 3);
  g->addWidget(EditHSASph0, 5, 0);
  g->addWidget(EditHSACyl0, 5, 1);
  g->addWidget(EditHSAAxis0, 5, 2);
  g->addWidget(OrvekEdit8, 5, 3);
  g->setColumnStretch(4, 1);
  // The casts give the initializer list one element type, since it mixes TOrvekEdit and QLabel
  // pointers.
  for (QWidget* w : {static_cast<QWidget*>(EditHSAAxis), static_cast<QWidget*>(LabelHSAAxis),
                     static_cast<QWidget*>(EditHSAAxis0), static_cast<QWidget*>(LabelHSAAxis0)})
    KeepPlaceWhenHidden(w);
  layout->addWidget(box);
  layout->addStretch(1);

  // The axis is asked for only once a cylinder needs it; its result shows until then.
  EditHSAAxis->hide();
  LabelHSAAxis->hide();

  // Tab order follows the grid; while the axis is hidden, Tab passes from the cylinder straight to
  // the vertex distance.
  QWidget::setTabOrder(EditHSASph, EditHSACyl);
  QWidget::setTabOrder(EditHSACyl, EditHSAAxis);
  QWidget::setTabOrder(EditHSAAxis, EditHSAHSA);
}

void THsaPage::ShowAxisFields(bool shown) {
  EditHSAAxis->setVisible(shown);
  LabelHSAAxis->setVisible(shown);
  EditHSAAxis0->setVisible(shown);
  LabelHSAAxis0->setVisible(shown);
}

void THsaPage::ClearResults() {
  EditHSASph0->clear();
  EditHSACyl0->clear();
  EditHSAAxis0->clear();
}

void THsaPage::EditHSAExit(QObject* sender) {
  // Moving the focus on from the cylinder leaves it once more; that leave changes nothing.
  if (inExit_) return;
  const TFlagGuard guard(inExit_);

  if (sender == EditHSACyl) {
    // CylinderLeft may rewrite the typed cylinder text and reports whether an axis is then needed.
    const convert::CylLeave leave = convert::CylinderLeft(Text(EditHSACyl));
    if (leave.newText) EditHSACyl->setText(Q(*leave.newText));
    // The focus goes on to the axis when the cylinder needs one, else to the vertex
    // distance, unless the user took it elsewhere (back to the sphere, to another page).
    QWidget* now = QApplication::focusWidget();
    // Focus still on the cylinder or on one of the fields after it, or nowhere, counts as moving
    // on.
    const bool onward = !now || now == EditHSACyl || now == EditHSAAxis || now == EditHSAHSA;
    // The axis is shown before it takes the focus, since a hidden widget takes none, and it is
    // hidden only after the focus has moved to the vertex distance.
    if (leave.axisNeeded) ShowAxisFields(true);
    if (onward) (leave.axisNeeded ? EditHSAAxis : EditHSAHSA)->setFocus(Qt::TabFocusReason);
    if (!leave.axisNeeded) ShowAxisFields(false);
  }

  // isHidden reports the explicit hide, so the answer does not depend on whether the page itself
  // is on screen.
  const bool axisShown = !EditHSAAxis->isHidden();
  if (!convert::HsaInputsComplete(Text(EditHSASph), Text(EditHSACyl), Text(EditHSAAxis), axisShown,
                                  Text(EditHSAHSA))) {
    // Results of earlier values do not stay beside incomplete ones.
    ClearResults();
    return;
  }
  const double sph = EditHSASph->ToFloat();
  // A hidden cylinder counts as 0, and a hidden axis as axis 0 as well.
  const double cyl = EditHSACyl->isHidden() ? 0.0 : EditHSACyl->ToFloat();
  const double axis = axisShown ? EditHSAAxis->ToFloat() : 0.0;
  const double hsa = EditHSAHSA->ToFloat();
  // The results are formatted with the locale's decimal separator; an empty result means the
  // conversion failed.
  const auto result = convert::ConvertHSA(calculate1_, sph, cyl, axis, hsa,
                                          LocaleDecimalSeparator());
  if (!result) {
    ClearResults();
    host_.Messages().Error(Q(workflows::kMsgVertexConversion));
    return;
  }
  // The texts are shown just as the workflow formatted them.
  EditHSASph0->setText(Q(result->sphText));
  EditHSACyl0->setText(Q(result->cylText));
  EditHSAAxis0->setText(Q(result->axisText));
}
