#include "pages/QWertPage.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/OrvekEdit.h"
#include "controls/WidgetFactories.h"
#include "workflows/Converters.h"

namespace convert = workflows::convert;

TQWertPage::TQWertPage(TPageHost& host, QObject* parent) : QObject(parent) {
  QWidget* page = host.Page(kPageQWert);
  QVBoxLayout* layout = NewPageLayout(page, QStringLiteral("Umrechnung Q-Wert auf Exzentrizität"), QStringLiteral("LabelQWertTitle"), 6);

  auto* box = new QGroupBox(QStringLiteral(" Umrechnung : "), page);
  box->setObjectName("GroupBoxQWert");
  auto* g = new QGridLayout(box);
  g->setContentsMargins(8, 4, 8, 8);
  g->setHorizontalSpacing(10);
  g->setVerticalSpacing(4);
  // Values outside the fields' ranges are converted without a message: no range handling.
  q_.field = NewField(box, convert::kQ, 64, QStringLiteral("Q-Wert"));
  exc_.field = NewField(box, convert::kExc, 64, QStringLiteral("Mittlere Exzentrizität"));
  connect(q_.field, &TOrvekEdit::OnExit, this, [this](TOrvekEdit* s) { EditQExit(s); });
  connect(exc_.field, &TOrvekEdit::OnExit, this, [this](TOrvekEdit* s) { EditExcExit(s); });
  q_.field->installEventFilter(this);
  g->addWidget(NewLabel(QStringLiteral("Q-Wert"), box), 0, 0);
  g->addWidget(q_.field, 0, 1);
  g->addWidget(NewLabel(QStringLiteral("Mittlere Exzentrizität"), box), 1, 0);
  g->addWidget(exc_.field, 1, 1);
  g->setColumnStretch(2, 1);
  layout->addWidget(box);
  layout->addStretch(1);
  QWidget::setTabOrder(q_.field, exc_.field);
}

bool TQWertPage::Side::Derived() const { return !written.isEmpty() && field->text() == written; }

template <typename Convert>
void TQWertPage::ConvertInto(Side& from, Side& to, Convert convert) {
  // Passing through a field that shows a converted value changes nothing: converting it
  // back would overwrite the value the user typed with a rounded one (3,16 gives -9,99
  // back, not the -10 typed).
  if (from.Derived()) return;
  const auto value = convert(from.field->ToFloat());
  if (!value) {
    // No value here: what was converted from this field's earlier value goes too.
    if (to.Derived()) {
      to.field->clear();
      to.written.clear();
    }
    return;
  }
  to.written = LocaleFixed(*value, 2);
  to.field->setText(to.written);
  from.written.clear();
}

void TQWertPage::EditQExit(QObject*) { ConvertInto(q_, exc_, convert::QToEccentricity); }

void TQWertPage::EditQKeyDown(QObject*, int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) ConvertInto(q_, exc_, convert::QToEccentricity);
}

void TQWertPage::EditExcExit(QObject*) { ConvertInto(exc_, q_, convert::EccentricityToQ); }

bool TQWertPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == q_.field && event->type() == QEvent::KeyPress)
    EditQKeyDown(watched, static_cast<QKeyEvent*>(event)->key());
  return QObject::eventFilter(watched, event);
}
