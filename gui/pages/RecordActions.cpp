#include "pages/RecordActions.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

#include "controls/KeyboardFlow.h"
#include "controls/Messages.h"
#include "controls/OrvekEdit.h"
#include "controls/PageHost.h"
#include "controls/RecordOutput.h"
#include "controls/SettledButton.h"
#include "controls/WidgetFactories.h"
#include "record/RecordFileName.h"
#include "record/RecordPainter.h"
#include "record/RecordPdf.h"

namespace {

constexpr std::string_view kProgramName = "QUON-Zavurov";

const QString& PrintFailed() {
  static const QString text =
      QStringLiteral("Das Anpassprotokoll wurde nicht gedruckt: Der Drucker ließ sich nicht ansprechen.");
  return text;
}

// Holds a field to at most `limit` characters (code points; an emoji outside the Basic
// Multilingual Plane is one character of two UTF-16 units), and never half of one. Text typed
// or pasted beyond the limit is cut at its end, where the cursor stands after it, as
// QLineEdit's maxLength does with UTF-16 units.
class TCharacterLimit : public QValidator {
 public:
  TCharacterLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}

  State validate(QString& input, int& pos) const override {
    int excess = static_cast<int>(input.toUcs4().size()) - limit_;
    if (excess <= 0) return Acceptable;
    auto pairAt = [&input](int i) {
      return i > 0 && input.at(i).isLowSurrogate() && input.at(i - 1).isHighSurrogate();
    };
    int start = std::clamp(pos, 0, static_cast<int>(input.size()));
    const int end = start;
    for (; excess > 0 && start > 0; --excess) start -= pairAt(start - 1) ? 2 : 1;
    input.remove(start, end - start);
    pos = start;
    // More than was just put in (a text set before the limit): the end goes.
    int cut = static_cast<int>(input.size());
    for (; excess > 0 && cut > 0; --excess) cut -= pairAt(cut - 1) ? 2 : 1;
    input.truncate(cut);
    pos = std::min(pos, cut);
    return Acceptable;
  }

 private:
  int limit_;
};

// The folder the save dialog opens in: the user's documents, else (none there yet) the home
// folder.
QString DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

}  // namespace

TRecordActions::TRecordActions(TPageHost& host, int pageIndex, record::PageKind kind, const QString& namePrefix,
                               std::vector<QWidget*> results, TFillEyes fillEyes, QObject* parent)
    : QObject(parent),
      host_(host),
      pageIndex_(pageIndex),
      kind_(kind),
      results_(std::move(results)),
      fillEyes_(std::move(fillEyes)) {
  QWidget* page = host.Page(pageIndex);
  row_ = new QWidget(page);
  row_->setObjectName(namePrefix + QStringLiteral("RecordRow"));
  auto* h = new QHBoxLayout(row_);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(6);

  patient_ = new QLineEdit(row_);
  patient_->setObjectName(QStringLiteral("Edit") + namePrefix + QStringLiteral("Patient"));
  patient_->setValidator(new TCharacterLimit(static_cast<int>(record::kPatientMaxCharacters), patient_));
  patient_->setAccessibleName(QStringLiteral("Patientenbezug für das Anpassprotokoll"));
  patient_->setToolTip(QStringLiteral("Name oder Nummer des Patienten, nur für das Anpassprotokoll"));
  // The style's focus ring; a page's typing starts at its values, not here.
  patient_->setProperty("quonRole", QStringLiteral("text"));
  PassOverAsEntry(patient_);
  patient_->setMinimumWidth(180);
  patient_->setMaximumWidth(320);
  QLabel* label =
      NewLabel(QStringLiteral("Pat&ient"), row_, QStringLiteral("Lab") + namePrefix + QStringLiteral("Patient"));
  label->setBuddy(patient_);

  print_ = new QPushButton(QStringLiteral("&Drucken …"), row_);
  print_->setObjectName(QStringLiteral("Btn") + namePrefix + QStringLiteral("Print"));
  print_->setAccessibleName(QStringLiteral("Anpassprotokoll drucken"));
  print_->setToolTip(QStringLiteral("Anpassprotokoll beider Augen drucken (Strg+P)"));
  pdf_ = new QPushButton(QStringLiteral("Als PDF &speichern …"), row_);
  pdf_->setObjectName(QStringLiteral("Btn") + namePrefix + QStringLiteral("Pdf"));
  pdf_->setAccessibleName(QStringLiteral("Anpassprotokoll als PDF speichern"));
  pdf_->setToolTip(QStringLiteral("Anpassprotokoll beider Augen als PDF-Datei speichern"));
  ConnectSettledButton(
      print_, [this] { PrintRecord(); }, QKeySequence(QKeySequence::Print));
  ConnectSettledButton(pdf_, [this] { SaveAsPdf(); });

  h->addWidget(label);
  h->addWidget(patient_, 1);
  h->addSpacing(6);
  h->addWidget(print_);
  h->addWidget(pdf_);

  for (QWidget* result : results_) result->installEventFilter(this);
  FollowResults();
}

void TRecordActions::PlaceBesideTitle(QVBoxLayout* pageLayout) {
  QLayoutItem* title = pageLayout->takeAt(0);
  // As high as the title, so that the line keeps its height.
  if (title) {
    const int height = std::max(title->sizeHint().height(), 20);
    for (QWidget* w : std::initializer_list<QWidget*>{patient_, print_, pdf_}) w->setFixedHeight(height);
    // The style gives such buttons no padding above and below their text.
    for (QPushButton* b : {print_, pdf_}) b->setProperty("quonRole", QStringLiteral("compact"));
  }
  auto* line = new QHBoxLayout;
  line->setSpacing(12);
  if (title) line->addItem(title);
  line->addStretch(1);
  line->addWidget(row_);
  pageLayout->insertLayout(0, line);
}

void TRecordActions::ChainTabOrder(QWidget* last) {
  QWidget::setTabOrder(last, patient_);
  QWidget::setTabOrder(patient_, print_);
  QWidget::setTabOrder(print_, pdf_);
}

void TRecordActions::Reset() {
  // "Neu rechnen" on the page in front: the next patient, on both pages of the sitting. A
  // page brought to its start state as it is built, out of sight, leaves the sitting's
  // reference as it is.
  if (host_.PageInFront() == pageIndex_) patient_->clear();
}

void TRecordActions::JoinSitting(TRecordActions& firstFit, TRecordActions& prescriptionLens) {
  firstFit.sitting_ = &prescriptionLens;
  prescriptionLens.sitting_ = &firstFit;
  // One reference for the window: whatever changes it on one page shows on the other.
  for (const auto& pair : {std::pair{&firstFit, &prescriptionLens}, std::pair{&prescriptionLens, &firstFit}}) {
    QLineEdit* to = pair.second->patient_;
    connect(pair.first->patient_, &QLineEdit::textChanged, to, [to](const QString& text) {
      if (to->text() != text) to->setText(text);
    });
  }
  prescriptionLens.patient_->setText(firstFit.patient_->text());
}

bool TRecordActions::AnyResult() const {
  return std::any_of(results_.begin(), results_.end(), [](const QWidget* w) { return !w->isHidden(); });
}

void TRecordActions::FollowResults() {
  const bool any = AnyResult();
  print_->setEnabled(any);
  pdf_->setEnabled(any);
}

bool TRecordActions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) FollowResults();
  return QObject::eventFilter(watched, event);
}

record::FittingRecord TRecordActions::Record() const {
  record::FittingRecord r;
  r.programName = std::string(kProgramName);
  r.version = QUON_VERSION_TEXT;
  r.time = record::LocalTimeNow();
  r.patient =
      record::FirstCharacters(record::PatientReference(patient_->text().toStdString()), record::kPatientMaxCharacters);
  r.separator = LocaleDecimalSeparator();
  FillPart(r);
  if (sitting_ && sitting_->AnyResult()) sitting_->FillPart(r);
  return r;
}

void TRecordActions::FillPart(record::FittingRecord& r) const {
  fillEyes_(r.Part(kind_), r.separator);
}

void TRecordActions::SaveAsPdf() {
  // Settling the page may have taken the last result away.
  if (!AnyResult()) return;
  const record::FittingRecord r = Record();
  const QString suggested = QDir(DocumentsFolder()).filePath(Q(record::DefaultFileName(r.time, r.patient)));
  const std::optional<QString> path = host_.RecordOutput().PdfFileName(suggested);
  if (!path) return;
  // The name's bytes as the system spells it.
  if (const auto message = record::SaveRecordPdf(r, QFile::encodeName(*path).toStdString()))
    host_.Messages().Error(*message);
}

void TRecordActions::PrintRecord() {
  if (!AnyResult()) return;
  const record::FittingRecord r = Record();
  const std::unique_ptr<QPrinter> printer = host_.RecordOutput().ChoosePrinter();
  if (!printer) return;
  if (const auto message = PrintFittingRecord(*printer, r)) host_.Messages().Error(*message);
}

std::optional<QString> PrintFittingRecord(QPrinter& printer, const record::FittingRecord& record) {
  // Printing into a file is saving it: written whole beside it first, on the printer's page.
  if (!printer.outputFileName().isEmpty())
    return record::SaveRecordPdf(record, QFile::encodeName(printer.outputFileName()).toStdString(),
                                 printer.pageLayout());
  QPainter painter;
  if (!painter.begin(&printer)) return PrintFailed();
  record::PaintFittingRecord(painter, record);
  if (!painter.end()) return PrintFailed();
  return std::nullopt;
}
