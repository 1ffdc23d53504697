/*
 * Shows the simulated fluorescein picture of the proposal an eye shows, in a side window. The
 * source callback supplies the tear-layer inputs. Refresh turns them into a tear layer that the
 * canvas paints, or shows the no-result text when there are none. Two fields set the edge lift and
 * the band. Text as it is typed redraws at once, but only an in-range value that is left becomes
 * the assumption that later invalid text falls back to. The same texts, in the picture's order,
 * form the canvas's accessible description.
 */
#include "pages/FluoView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <utility>

#include "controls/EyeNames.h"
#include "controls/KeyboardFlow.h"
#include "controls/OrvekEdit.h"
#include "controls/RangeReport.h"
#include "controls/SettledButton.h"
#include "controls/WidgetFactories.h"
#include "fields/OrvekValue.h"
#include "fluo/FluoPicture.h"
#include "workflows/FirstFit.h"
#include "workflows/Fluo.h"

// The picture itself, scaled into the room it gets.
class TFluoCanvas : public QWidget {
 public:
  // The picture's own size is the minimum; it grows with the room the layout gives it.
  explicit TFluoCanvas(QWidget* parent) : QWidget(parent) {
    setMinimumSize(static_cast<int>(fluo::kPictureWidth), static_cast<int>(fluo::kPictureHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  // Only the pointer is kept, so Show must be called again whenever the layer it points to is
  // replaced or dropped; Refresh does so after every change.
  void Show(const fluo::TearLayer* layer) {
    fLayer = layer;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // With no layer the canvas stays plain white.
    if (fLayer) fluo::PaintFluoPicture(painter, QRectF(rect()), *fLayer, LocaleDecimalSeparator());
  }

 private:
  const fluo::TearLayer* fLayer = nullptr;
};

TFluoView::TFluoView(QWidget* window, TMessages& messages, const QString& name, const QString& prefix,
                     const QString& title, bool rightEye, TSource source)
    : TSideWindow(window, name, title), fMessages(messages), fSource(std::move(source)), fRightEye(rightEye) {
  // Enter moves on between its fields as it does in the window.
  new TEnterAsTab(this);
  QVBoxLayout* layout = Column();
  fNone = NewLabel(QString(), this, name + QStringLiteral("None"));
  fNone->setWordWrap(true);
  layout->addWidget(fNone);
  fCanvas = new TFluoCanvas(this);
  fCanvas->setObjectName(name + QStringLiteral("Picture"));
  NameForEye(fCanvas, QStringLiteral("Fluo-Bild"), rightEye);
  layout->addWidget(fCanvas, 1);

  auto* row = new QHBoxLayout;
  // Each field gets a label bound to it, a "mm" unit and handlers: textEdited redraws with the
  // text as typed, and leaving the field commits the value.
  const auto field = [&](const orvek::FieldSpec& spec, const QString& label) {
    TOrvekEdit* f = NewField(this, spec, 56, QString());
    f->setObjectName(prefix + Q(spec.name));
    NameForEye(f, QStringLiteral("Annahme ") + Q(spec.displayName) + QStringLiteral(" in mm"), rightEye);
    QLabel* l = NewLabel(label, this);
    l->setBuddy(f);
    row->addWidget(l);
    row->addWidget(f);
    row->addWidget(NewLabel(QStringLiteral("mm"), this));
    row->addSpacing(12);
    connect(f, &TOrvekEdit::OnOutOfRange, this, [this](TOrvekEdit* refused) { ReportOutOfRange(fMessages, refused); });
    connect(f, &TOrvekEdit::OnExit, this, [this, f] { TakeEdge(f, true); });
    connect(f, &QLineEdit::textEdited, this, [this, f] { TakeEdge(f, false); });
    return f;
  };
  fLift = field(workflows::fluo::kEdgeLift, QStringLiteral("&Randabhebung"));
  fBand = field(workflows::fluo::kEdgeBand, QStringLiteral("Rand&zone"));
  row->addStretch(1);
  fClose = NewCloseButton();
  fClose->setAutoDefault(false);
  row->addWidget(fClose);
  layout->addLayout(row);
  ShowEdge();
  resize(760, 480);
}

void TFluoView::ShowEdge() {
  fLift->setText(LocaleFixed(fEdge.lift, workflows::fluo::kEdgeLift.digits));
  fBand->setText(LocaleFixed(fEdge.band, workflows::fluo::kEdgeBand.digits));
}

void TFluoView::ResetEdge() {
  // The shown values and the assumption both return to the default EdgeLift, then the fields and
  // the picture follow.
  fEdge = fAssumed = fluo::EdgeLift{};
  ShowEdge();
  Refresh();
}

void TFluoView::TakeEdge(TOrvekEdit* field, bool leaving) {
  // The field is told apart by pointer; any field other than fLift is treated as the band.
  const bool lift = field == fLift;
  double& shown = lift ? fEdge.lift : fEdge.band;
  double& assumed = lift ? fAssumed.lift : fAssumed.band;
  const std::optional<double> typed = orvek::StringToFloat(field->text().toStdString());
  const std::optional<double> rounded = typed ? orvek::RoundToStep(*typed, field->RoundIt()) : std::nullopt;
  // The value is rounded to the field's step before the range check, so a typed value that rounds
  // into the range is accepted.
  if (rounded && !orvek::IsOutOfRange(*rounded, field->MinValue(), field->MaxValue())) {
    shown = *rounded;
    // Only leaving the field commits the value, so a value that was typed but not left is lost
    // once invalid text follows it.
    if (leaving) assumed = shown;
  } else {
    // While the text is no value in its range the picture keeps the assumption as last
    // left, not a value passed on the way ("0" of "0,4"); a field left so shows it again.
    shown = assumed;
    if (leaving) field->setText(LocaleFixed(assumed, field->Digits()));
  }
  Refresh();
}

void TFluoView::FocusOnOpening() { fClose->setFocus(Qt::OtherFocusReason); }

void TFluoView::Refresh() {
  // A hidden window skips the work and keeps its old layer until it is refreshed while visible.
  if (!isVisible()) return;
  if (const std::optional<fluo::TearLayerInput> input = fSource())
    fLayer.emplace(*input);
  else
    fLayer.reset();
  // The no-result text and the canvas are shown in turn, never together.
  fNone->setText(fLayer ? QString() : Q(workflows::firstfit::NoResultAccount(fRightEye)));
  fNone->setVisible(!fLayer);
  fCanvas->setVisible(fLayer.has_value());
  fCanvas->Show(Shown());
  fCanvas->setAccessibleDescription(Text());
}

QString TFluoView::Text() const {
  if (!fLayer) return Q(workflows::firstfit::NoResultAccount(fRightEye));
  const workflows::fluo::TearLayerTexts t = workflows::fluo::TextsOf(*fLayer, LocaleDecimalSeparator());
  // In the order the picture writes them.
  QStringList lines;
  // Empty texts are skipped; the rest are joined with newlines.
  for (const std::string* line : {&t.refusal, &t.reading, &t.apical, &t.smallest, &t.edge, &t.assumption, &t.stop})
    if (!line->empty()) lines << Q(*line);
  return lines.join(QLatin1Char('\n'));
}

QPushButton* NewFluoButton(QWidget* parent, const QString& name, bool rightEye, TFluoView* view) {
  // The two eyes' buttons carry different Alt letters, "F" and "u".
  auto* button = new QPushButton(rightEye ? QStringLiteral("&Fluo-Bild") : QStringLiteral("Fl&uo-Bild"), parent);
  button->setObjectName(name);
  NameForEye(button, QStringLiteral("Fluo-Bild des Vorschlags"), rightEye);
  button->setToolTip(QStringLiteral("Zeigt, wie die vorgeschlagene Linse auf dieser Hornhaut sitzt (simuliertes Fluoreszeinbild)"));
  // A click opens the eye's view through the settled-button connection.
  ConnectSettledButton(button, [view] { view->Open(); });
  return button;
}
