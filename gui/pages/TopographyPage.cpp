#include "pages/TopographyPage.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <vector>

#include "controls/EyeNames.h"
#include "controls/ImageRadius.h"
#include "controls/OrvekEdit.h"
#include "controls/WidgetFactories.h"
#include "pages/EyeColumns.h"

namespace topo = workflows::topo;

namespace {

// Narrow enough that both eyes and the diagrams fit the window side by side.
constexpr int kFieldWidth = 58;

// A control that keeps its place in the layout while hidden, so the page does not jump.
void KeepPlaceWhenHidden(QWidget* w) {
  QSizePolicy policy = w->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  w->setSizePolicy(policy);
}

// The meridians of the sagittal radii under the axis as the field holds it.
std::array<QString, 4> Directions(const TOrvekEdit* axisField) {
  const auto labels = topo::DirectionLabels(axisField->ToFloat());
  std::array<QString, 4> out;
  for (size_t i = 0; i < 4; ++i) out[i] = Q(labels[i]);
  return out;
}

}  // namespace

TTopographyPage::TTopographyPage(TPageHost& host, QObject* parent) : QObject(parent), host_(host) {
  QWidget* page = host.Page(kPageTopographie);
  QVBoxLayout* layout = NewPageLayout(page, QStringLiteral("Berechnen der HH-Exzentrizität"), QStringLiteral("LabelTopoTitle"));

  eyes_[0].prefix = QStringLiteral("RA");
  eyes_[0].right = true;
  eyes_[1].prefix = QStringLiteral("LA");
  eyes_[1].right = false;
  BuildEyeColumns(page, layout,
                  [this](TEye id, QWidget* column) { BuildEye(eyes_[static_cast<size_t>(id)], column); });
  SetTabOrder();
  host.SetPageReset(kPageTopographie, [this] { BtnResetTOPOClick(); });
}

void TTopographyPage::SetTabOrder() {
  // Tab and Enter walk the right eye's inputs in reading order and its transfer button,
  // then the left eye's: each eye's values go over on their own. The disabled steep axis is
  // no stop.
  std::vector<QWidget*> order;
  for (const Eye& e : eyes_) {
    order.insert(order.end(), {e.EditRfl, e.EditAflm, e.EditRst});
    order.insert(order.end(), e.EditRs.begin(), e.EditRs.end());
    order.insert(order.end(), {e.EditMw, e.BtnTransfer});
  }
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void TTopographyPage::BuildEye(Eye& eye, QWidget* column) {
  const QString p = eye.prefix;
  const bool right = eye.right;
  const QString side = right ? QStringLiteral("für das rechte Auge: ") : QStringLiteral("für das linke Auge: ");
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(4);

  // An input field with its value rules and the shared out-of-range message; leaving it
  // recomputes the page.
  auto input = [&](QWidget* parent, const orvek::FieldSpec& spec, const QString& spoken) {
    TOrvekEdit* field = NewEyeField(host_, parent, p, right, spec, kFieldWidth, spoken);
    connect(field, &TOrvekEdit::OnExit, this, [this, right] { EditExitTOPO(right ? TEye::Right : TEye::Left); });
    return field;
  };
  auto display = [&](QWidget* parent, const QString& name, const QString& spoken) {
    return NewEyeDisplay(parent, p, right, name, kFieldWidth, spoken);
  };

  // Input box: central radii with their axes, the sagittal radii, the measuring angle and
  // the radius diagram beside them.
  auto* in = new QGroupBox(QStringLiteral(" Eingabewerte ") + side, column);
  in->setObjectName(right ? "GroupBoxTopoRA" : "GroupBoxTopoLA");
  auto* inRow = new QHBoxLayout(in);
  inRow->setContentsMargins(6, 2, 6, 4);
  inRow->setSpacing(4);
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(4);
  g->setVerticalSpacing(2);
  inRow->addLayout(g);
  eye.EditRfl = input(in, topo::kRfl, QStringLiteral("Radius flach"));
  eye.EditAflm = input(in, topo::kAflm, QStringLiteral("Achse flach"));
  eye.EditRst = input(in, topo::kRst, QStringLiteral("Radius steil"));
  eye.EditAxis1 = display(in, QStringLiteral("EditAxis1"), QStringLiteral("Achse steil"));
  const orvek::FieldSpec* rs[] = {&topo::kRs1, &topo::kRs2, &topo::kRs3, &topo::kRs4};
  for (size_t i = 0; i < 4; ++i) {
    eye.EditRs[i] = input(in, *rs[i], QStringLiteral("Sagittalradius %1").arg(i + 1));
    eye.Label[i] = NewLabel(QString(), in, p + QStringLiteral("Label%1").arg(i + 1));
  }
  eye.EditMw = input(in, topo::kMw, QStringLiteral("Messwinkel"));

  g->addWidget(NewLabel(QStringLiteral("Radius"), in), 0, 0);
  g->addWidget(NewSubLabel(QStringLiteral("Flach"), in), 0, 1);
  g->addWidget(eye.EditRfl, 0, 2);
  g->addWidget(NewLabel(QStringLiteral("in"), in), 0, 3, Qt::AlignRight);
  g->addWidget(eye.EditAflm, 0, 4);
  g->addWidget(NewLabel(QStringLiteral("° "), in), 0, 5);
  g->addWidget(NewLabel(QStringLiteral("Radius"), in), 1, 0);
  g->addWidget(NewSubLabel(QStringLiteral("Steil"), in), 1, 1);
  g->addWidget(eye.EditRst, 1, 2);
  g->addWidget(NewLabel(QStringLiteral("in"), in), 1, 3, Qt::AlignRight);
  g->addWidget(eye.EditAxis1, 1, 4);
  g->addWidget(NewLabel(QStringLiteral("° "), in), 1, 5);
  g->addWidget(NewLabel(QStringLiteral("Eingabe von Sagittalradien:"), in), 2, 0, 1, 6);
  for (int i = 0; i < 4; ++i) {
    g->addWidget(NewLabel(QStringLiteral("Radius"), in), 3 + i, 0, 1, 2);
    g->addWidget(eye.EditRs[static_cast<size_t>(i)], 3 + i, 2);
    g->addWidget(eye.Label[static_cast<size_t>(i)], 3 + i, 3, 1, 3);
  }
  g->addWidget(NewLabel(QStringLiteral("Messwinkel"), in), 7, 0, 1, 2);
  g->addWidget(eye.EditMw, 7, 2);
  g->addWidget(NewLabel(QStringLiteral("° "), in), 7, 3);
  g->setRowStretch(8, 1);
  inRow->addStretch(1);
  eye.ImageRad = new TImageRadius(in);
  eye.ImageRad->setObjectName(p + QStringLiteral("ImageRad"));
  NameForEye(eye.ImageRad, QStringLiteral("Radiendiagramm"), right);
  eye.ImageRad->setFixedSize(153, 161);
  KeepPlaceWhenHidden(eye.ImageRad);
  eye.ImageRad->hide();
  inRow->addWidget(eye.ImageRad, 0, Qt::AlignTop);
  v->addWidget(in);

  // Result box: the cornea's values on the left, the meridional eccentricities on the right.
  auto* out = new QGroupBox(QStringLiteral(" Corneawerte ") + side, column);
  out->setObjectName(p + QStringLiteral("GroupBoxCornea"));
  auto* r = new QGridLayout(out);
  r->setContentsMargins(6, 2, 6, 4);
  r->setHorizontalSpacing(4);
  r->setVerticalSpacing(2);
  eye.EditEm = display(out, QStringLiteral("EditEm"), QStringLiteral("Exzentrizität gesamt"));
  eye.EditToriCentr = display(out, QStringLiteral("EditToriCentr"), QStringLiteral("Torizität zentral"));
  eye.EditToriPeri = display(out, QStringLiteral("EditToriPeri"), QStringLiteral("Torizität peripher"));
  eye.EditHHAstigCentr = display(out, QStringLiteral("EditHHAstigCentr"), QStringLiteral("Hornhautastigmatismus zentral"));
  for (size_t i = 0; i < 4; ++i) {
    eye.EditE[i] = display(out, QStringLiteral("EditE%1").arg(i + 1),
                           QStringLiteral("Exzentrizität Sagittalradius %1").arg(i + 1));
    eye.LabelExz[i] = NewSubLabel(QString(), out, p + QStringLiteral("LabelExz%1").arg(i + 1));
  }
  const struct {
    const char* label;
    const char* sub;
    TOrvekEdit* field;
    const char* unit;
  } rows[] = {{"Exzentr.", "Gesamt", eye.EditEm, ""},
              {"Torizität ", "Zentral", eye.EditToriCentr, "mm"},
              {"Torizität", "Peripher", eye.EditToriPeri, "mm"},
              {"Astig.", "HH zentral", eye.EditHHAstigCentr, "dpt"}};
  for (int i = 0; i < 4; ++i) {
    r->addWidget(NewLabel(QString::fromUtf8(rows[i].label), out), i, 0);
    r->addWidget(NewSubLabel(QString::fromUtf8(rows[i].sub), out), i, 1);
    r->addWidget(rows[i].field, i, 2);
    r->addWidget(NewLabel(QString::fromUtf8(rows[i].unit), out), i, 3);
    r->addWidget(NewLabel(QStringLiteral("Exzentr."), out), i, 5);
    r->addWidget(eye.LabelExz[static_cast<size_t>(i)], i, 6);
    r->addWidget(eye.EditE[static_cast<size_t>(i)], i, 7);
  }
  r->setColumnMinimumWidth(4, 10);
  r->setColumnMinimumWidth(6, 44);
  r->setColumnStretch(8, 1);
  // Alt+W for the right eye, Alt+T for the left.
  eye.BtnTransfer = new QPushButton(right ? QStringLiteral("&Werte übertragen") : QStringLiteral("Werte über&tragen"), out);
  eye.BtnTransfer->setObjectName(right ? "BtnTransferR" : "BtnTransferL");
  eye.BtnTransfer->setToolTip(QStringLiteral("Radien, Achse und Exzentrizität in den Anpassvorschlag übertragen"));
  NameForEye(eye.BtnTransfer, QStringLiteral("Werte in den Anpassvorschlag übertragen"), right);
  KeepPlaceWhenHidden(eye.BtnTransfer);
  eye.BtnTransfer->hide();
  connect(eye.BtnTransfer, &QPushButton::clicked, this, [this, &eye] {
    // Pressed by its mnemonic while a field is being edited, the button first leaves that
    // field, so the values transferred are the ones computed from what was typed.
    if (QApplication::focusWidget() != eye.BtnTransfer && eye.BtnTransfer->isVisible())
      eye.BtnTransfer->setFocus(Qt::OtherFocusReason);
    if (eye.BtnTransfer->isHidden()) return;  // the values are no longer complete
    eye.right ? BtnTransferRClick() : BtnTransferLClick();
  });
  r->addWidget(eye.BtnTransfer, 4, 0, 1, 4, Qt::AlignLeft);
  v->addWidget(out);
  v->addStretch(1);

  ShowDirections(eye, Directions(eye.EditAflm));
}

topo::TopoEye TTopographyPage::ReadEye(const Eye& eye) const {
  topo::TopoEye in;
  in.rfl = eye.EditRfl->ToFloat();
  in.aflm = eye.EditAflm->ToFloat();
  in.rst = eye.EditRst->ToFloat();
  for (size_t i = 0; i < 4; ++i) in.rs[i] = eye.EditRs[i]->ToFloat();
  in.mw = eye.EditMw->ToFloat();
  return in;
}

void TTopographyPage::EditExitTOPO(TEye id) {
  Eye* left = &eyes_[static_cast<size_t>(id)];
  const char sep = LocaleDecimalSeparator();

  const topo::TopoEye in = ReadEye(*left);
  const topo::TopoEyeResult result = topo::UpdateEye(left->cornea, in, sep);
  ShowCentral(*left, in, result.central);
  // A derived value shows only while its group is complete.
  left->EditToriPeri->setText(result.toriPeri ? Q(*result.toriPeri) : QString());

  // Meridional eccentricities of both eyes, the right eye first.
  for (Eye& eye : eyes_) {
    const auto e = &eye == left ? result.eccentricities
                                : topo::MeridionalEccentricities(ReadEye(eye), sep);
    for (size_t i = 0; i < 4; ++i) eye.EditE[i]->setText(Q(e[i]));
  }

  left->EditEm->setText(result.em ? Q(*result.em) : QString());
  // Each eye offers its transfer while its values are complete. Leaving a field of one eye
  // does not take the other's away: after the last field Enter moves into the other eye,
  // and its button would vanish under the mouse as it is clicked.
  for (Eye& eye : eyes_)
    eye.BtnTransfer->setVisible(&eye == left ? result.showTransfer : topo::TransferOffered(ReadEye(eye)));
}

void TTopographyPage::ShowCentral(Eye& eye, const topo::TopoEye& in,
                                  const std::optional<topo::CentralTexts>& central) {
  eye.EditAxis1->setText(Q(topo::SteepAxisText(in.aflm, LocaleDecimalSeparator())));
  // The labels follow the axis alone: they name where each radius is used from the start.
  ShowDirections(eye, Directions(eye.EditAflm));
  if (!central) {
    eye.ImageRad->hide();
    eye.EditToriCentr->clear();
    eye.EditHHAstigCentr->clear();
    return;
  }
  TImageRadius* img = eye.ImageRad;
  img->SetDarkView(false);
  img->SetAxis(in.aflm);
  img->SetRfl(in.rfl);
  img->SetRst(in.rst);
  img->SetTitle(QString());
  img->Draw();
  img->show();
  eye.EditToriCentr->setText(Q(central->toriCentr));
  eye.EditHHAstigCentr->setText(Q(central->hhAstigCentr));
}

void TTopographyPage::ShowDirections(Eye& eye, const std::array<QString, 4>& texts) {
  for (size_t i = 0; i < 4; ++i) {
    eye.Label[i]->setText(texts[i]);
    eye.LabelExz[i]->setText(texts[i]);
    // A screen reader hears the meridian with the field, as the eye sees it beside it.
    eye.EditRs[i]->SetDescription(QStringLiteral("Meridian ") + texts[i]);
    eye.EditE[i]->SetDescription(QStringLiteral("Meridian ") + texts[i]);
  }
}

void TTopographyPage::BtnResetTOPOClick() {
  for (Eye& eye : eyes_) {
    eye.EditRfl->clear();
    eye.EditRst->clear();
    eye.EditAflm->setText(Q(topo::kAflm.resetText));
    eye.EditAxis1->setText(Q(topo::kAxis1.resetText));
    for (TOrvekEdit* rs : eye.EditRs) rs->clear();
    eye.EditMw->setText(Q(topo::kMw.resetText));
    for (TOrvekEdit* shown : {eye.EditEm, eye.EditToriCentr, eye.EditToriPeri, eye.EditHHAstigCentr})
      shown->clear();
    for (TOrvekEdit* e : eye.EditE) e->clear();
    eye.ImageRad->hide();
    eye.ImageRad->SetLangIndex(2);
    // The meridians of the preset axis; the transfer belongs to values that are gone: a
    // transfer now would empty the first-fit page's fields.
    ShowDirections(eye, Directions(eye.EditAflm));
    eye.BtnTransfer->hide();
  }
  if (host_.PageInFront() == kPageTopographie) eyes_[0].EditRfl->setFocus(Qt::OtherFocusReason);
}

void TTopographyPage::Transfer(Eye& eye) {
  TKeratometry values;
  values.rfl = eye.EditRfl->text();
  values.rst = eye.EditRst->text();
  values.exz = eye.EditEm->text();
  values.aflm = eye.EditAflm->text();
  emit KeratometryForFirstFit(eye.right ? TEye::Right : TEye::Left, values);
}
