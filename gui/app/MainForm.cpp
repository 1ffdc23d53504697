#include "app/MainForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "app/Glyphs.h"
#include "app/PageControl.h"
#include "app/PageTexts.h"
#include "app/RecordDialogs.h"
#include "app/Version.h"
#include "app/info/ContactPage.h"
#include "controls/KeyboardFlow.h"
#include "controls/Messages.h"
#include "controls/OrderClipboard.h"
#include "controls/OrvekEdit.h"
#include "controls/RangeReport.h"
#include "media/MaterialFiles.h"

namespace {

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp change the page from every
// control of the window, lists and check boxes included, which would otherwise take the
// keys themselves. Installed on the application, it sees each key press first.
class TPageKeys : public QObject {
 public:
  explicit TPageKeys(TMainForm* form) : QObject(form), fForm(form) { qApp->installEventFilter(this); }
  ~TPageKeys() override {
    if (qApp) qApp->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != fForm) return false;
    // Only the first delivery: to the focused control, or to the window when none has it.
    QWidget* focused = QApplication::focusWidget();
    if (widget != focused && !(focused == nullptr && widget == fForm)) return false;
    const int step = Step(*static_cast<QKeyEvent*>(event));
    if (step == 0) return false;
    fForm->StepPage(step);
    return true;
  }

 private:
  static int Step(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
      if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_PageDown) return 1;
      if (key.key() == Qt::Key_PageUp || key.key() == Qt::Key_Backtab) return -1;
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) &&
        (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab))
      return -1;
    return 0;
  }

  TMainForm* fForm;
};

}  // namespace

TMainForm::TMainForm(const TMainFormOptions& options, QWidget* parent)
    : QMainWindow(parent),
      fVersionRecord(options.versionRecord.isEmpty() ? kVersionRecord : options.versionRecord),
      fProgramFile(options.programFile.isEmpty() ? QCoreApplication::applicationFilePath() : options.programFile) {
  if (options.messages) {
    fMessages = options.messages;
  } else {
    fOwnMessages = std::make_unique<TMessageBoxMessages>();
    fMessages = fOwnMessages.get();
  }
  // Every box belongs to this window: modal to it, and the keyboard comes back to it.
  fMessages->SetWindow(this);
  // The fitting record's save and print dialogs, modal to this window.
  if (options.recordOutput) {
    fRecordOutput = options.recordOutput;
  } else {
    fOwnRecordOutput = std::make_unique<TDialogRecordOutput>(this);
    fRecordOutput = fOwnRecordOutput.get();
  }

  setObjectName(QStringLiteral("MainForm"));
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(12);
  setFont(f);

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("ClientArea"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CreateButtonBar(central);
  CreatePageControl(central);
  setCentralWidget(central);

  fStatusBar = new QStatusBar(this);
  fStatusBar->setObjectName(QStringLiteral("StatusBar1"));
  fStatusBar->setSizeGripEnabled(false);
  setStatusBar(fStatusBar);

  resize(907, 655);

  // The version text is there before any page that shows it is built.
  fVersionText = QStringLiteral("Ver ") + GetVersion() + QStringLiteral("  vom ") + BuildDate();
  FormCreate();
  // From now on a page is built when it comes to the front, and the others after the
  // window's first frame (the page control paints in every frame).
  fBuildOnDemand = true;
  BuildPage(fPageControl->currentIndex());
  fPageControl->installEventFilter(this);

  new TEnterAsTab(this);
  new TPageKeys(this);
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateButtonBar(QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setFixedHeight(52);
  auto* bar = new QHBoxLayout(panel);
  bar->setContentsMargins(8, 6, 8, 6);
  bar->setSpacing(8);

  // Each with its own mnemonic (Alt and the underlined letter); the copy buttons of the
  // pages use K and P, the transfer buttons W and T.
  fBtnClose = new QPushButton(QStringLiteral("&Beenden"), panel);
  fBtnClose->setObjectName(QStringLiteral("BtnClose"));
  fSpeedBtnBack = new QPushButton(QStringLiteral("&Übersicht"), panel);
  fSpeedBtnBack->setObjectName(QStringLiteral("SpeedBtnBack"));
  fBtnReset = new QPushButton(QStringLiteral("&Neu rechnen"), panel);
  fBtnReset->setObjectName(QStringLiteral("BtnReset"));
  for (QPushButton* b : {fBtnClose, fSpeedBtnBack, fBtnReset}) {
    b->setMinimumWidth(110);
    // A click does not take the focus from a field; Tab reaches them.
    b->setFocusPolicy(Qt::TabFocus);
    bar->addWidget(b);
  }
  // F5, the usual key for a refresh, as "Neu rechnen" while it is shown.
  auto* refresh = new QShortcut(QKeySequence::Refresh, this);
  connect(refresh, &QShortcut::activated, this, [this] {
    if (fBtnReset->isVisible()) fBtnReset->click();
  });
  bar->addStretch(1);
  auto* logo = new QLabel(panel);
  logo->setObjectName(QStringLiteral("ImageLogo"));
  logo->setPixmap(LogoPixmap(devicePixelRatioF()));
  bar->addWidget(logo);

  connect(fBtnClose, &QPushButton::clicked, this, &TMainForm::BtnCloseClick);
  connect(fSpeedBtnBack, &QPushButton::clicked, this, [this] { BtnBackClick(kPageInformation); });
  connect(fBtnReset, &QPushButton::clicked, this, &TMainForm::BtnResetClick);

  static_cast<QVBoxLayout*>(parent->layout())->addWidget(panel);
}

void TMainForm::CreatePageControl(QWidget* parent) {
  auto* pageControl = new TPageControl(parent);
  fPageControl = pageControl;
  fPageControl->setObjectName(QStringLiteral("PageControl"));
  fPageControl->setDocumentMode(false);
  fPageControl->setUsesScrollButtons(true);
  for (const TPageRow& row : PageTable()) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(row.name));
    page->setProperty("quonPage", true);
    page->setAttribute(Qt::WA_StyledBackground);
    fPageControl->addTab(page, QString::fromUtf8(row.caption));
  }
  // The start page is the one page built with the window.
  MakePage(kPageInformation);
  connect(pageControl, &TPageControl::PageAboutToShow, this, [this](int index) {
    if (fBuildOnDemand) BuildPage(index);
    // Before the page is shown, so that the focus moves once, straight to its entry.
    if (fFocusEntryOnShow && fBuilt[static_cast<size_t>(index)] == TBuild::Built)
      if (QWidget* entry = FirstEmptyInput(fPageControl->widget(index))) entry->setFocus(Qt::TabFocusReason);
  });
  connect(fPageControl, &QTabWidget::currentChanged, this, [this] {
    if (!fChangingPage) PageControlChange();
  });
  static_cast<QVBoxLayout*>(parent->layout())->addWidget(fPageControl, 1);
}

void TMainForm::BuildPage(int index) const {
  if (index < 0 || index >= kPageCount || fBuilt[static_cast<size_t>(index)] != TBuild::NotBuilt) return;
  // Building a page changes no state a caller can see other than completing the page.
  const_cast<TMainForm*>(this)->MakePage(index);
}

void TMainForm::BuildAllPages() const {
  for (int index = 0; index < kPageCount; ++index) BuildPage(index);
}

void TMainForm::MakePage(int index) {
  TBuild& state = fBuilt[static_cast<size_t>(index)];
  state = TBuild::Building;
  QWidget* page = fPageControl->widget(index);
  // Calculation pages build their controls into Page(index) and register their reset.
  fPageObjects[static_cast<size_t>(index)] = PageTable()[static_cast<size_t>(index)].build(*this, page);
  state = TBuild::Built;
  // A hidden page does not pass its new size on to the page stack; the window's minimum
  // size covers every page, built or not yet shown.
  if (QLayout* stack = page->parentWidget() ? page->parentWidget()->layout() : nullptr) stack->invalidate();
  // A calculation page built after the start begins where the start's reset leaves it.
  if (fCreated)
    if (const TPageReset& reset = fPageResets[static_cast<size_t>(index)]) reset();
}

void TMainForm::BuildNextPage() {
  // The page built first after the first frame of those not yet built.
  const TPageRow* next = nullptr;
  for (const TPageRow& row : PageTable())
    if (row.buildOrder > 0 && fBuilt[static_cast<size_t>(row.index)] == TBuild::NotBuilt &&
        (!next || row.buildOrder < next->buildOrder))
      next = &row;
  if (!next) return;
  BuildPage(next->index);
  // Polished now, the page is quicker to show when it is first chosen.
  fPageControl->widget(next->index)->ensurePolished();
  QTimer::singleShot(0, this, &TMainForm::BuildNextPage);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fPageControl && event->type() == QEvent::Paint) {
    fPageControl->removeEventFilter(this);
    // Queued, so the first frame reaches the screen before any page is built.
    QTimer::singleShot(0, this, &TMainForm::BuildNextPage);
  }
  return QMainWindow::eventFilter(watched, event);
}

QWidget* TMainForm::Page(int index) const {
  if (index < 0 || index >= kPageCount) return nullptr;
  BuildPage(index);
  return fPageControl->widget(index);
}

void TMainForm::SetPageReset(int index, TPageReset reset) {
  if (!HasReset(index)) return;
  // A page registers its own reset while it is built; a reset set from outside must not
  // be replaced by that later.
  BuildPage(index);
  fPageResets[static_cast<size_t>(index)] = std::move(reset);
}

bool TMainForm::HasReset(int index) {
  return index >= 0 && index < kPageCount && PageTable()[static_cast<size_t>(index)].resetOrder > 0;
}

void TMainForm::ShowPage(int index, bool focusEntry) {
  fChangingPage = true;
  fFocusEntryOnShow = focusEntry;
  fPageControl->setCurrentIndex(index);
  fFocusEntryOnShow = true;
  fChangingPage = false;
}

void TMainForm::FocusPageEntry() {
  QWidget* page = fPageControl->currentWidget();
  if (FocusFirstEmptyInput(page)) return;
  // A page with nothing to type into: the way back.
  if (fSpeedBtnBack->isVisible()) fSpeedBtnBack->setFocus(Qt::TabFocusReason);
}

void TMainForm::StepPage(int step) {
  const int count = fPageControl->count();
  int index = fPageControl->currentIndex();
  for (int i = 0; i < count; ++i) {
    index = (index + step + count) % count;
    if (fPageControl->isTabVisible(index)) {
      fPageControl->setCurrentIndex(index);
      return;
    }
  }
}

QObject* TMainForm::PageObject(int index) const {
  if (index < 0 || index >= kPageCount) return nullptr;
  BuildPage(index);
  return fPageObjects[static_cast<size_t>(index)];
}

QTextEdit* TMainForm::ClipBoardBox() {
  // The box lives on the contact page.
  auto* contact = qobject_cast<TContactPage*>(PageObject(kPageContact));
  return contact ? contact->ClipBoardBox() : nullptr;
}

void TMainForm::SetTabShown(int index, bool shown) {
  // Hiding the tab in front makes the tab bar pick another page: that is no user click.
  fChangingPage = true;
  fPageControl->setTabVisible(index, shown);
  fChangingPage = false;
}

void TMainForm::SetView(std::int32_t value) {
  fView = value;
  ShowPage(value);
  fSpeedBtnBack->setVisible(value != kPageInformation);
  fBtnReset->setVisible(HasReset(value));
  if (fCreated) FocusPageEntry();
}

void TMainForm::SetFilmActive(bool value) {
  fFilmActive = value;
  SetTabShown(kPageVideo, value);
  emit FilmActiveChanged(value);
}

void TMainForm::BtnBackClick(int page) { SetView(page); }

void TMainForm::LabelClick(int page) { SetView(page); }

void TMainForm::BtnCloseClick() { close(); }

void TMainForm::BtnResetClick() {
  const int index = fPageControl->currentIndex();
  if (!HasReset(index)) return;
  RunPageReset(Page(index), fPageResets[static_cast<size_t>(index)]);
  ForgetCopiedOrder();  // the next patient's work starts without the last order to paste
}

// The page whose widget is in front. While another page is being chosen, the tab bar
// already names it, but until it is shown the old page is still in front (a page built
// then must not act as if it were in front).
int TMainForm::PageInFront() const { return fPageControl->indexOf(fPageControl->currentWidget()); }

void TMainForm::PageControlChange() {
  const int index = fPageControl->currentIndex();
  fSpeedBtnBack->setVisible(index != kPageInformation);
  fBtnReset->setVisible(HasReset(index));
  FocusPageEntry();
}

void TMainForm::ConnectOutOfRange(TOrvekEdit* field) {
  connect(field, &TOrvekEdit::OnOutOfRange, this, &TMainForm::EditOutOfRange);
}

void TMainForm::EditOutOfRange(TOrvekEdit* sender) { ReportOutOfRange(*fMessages, sender); }

void TMainForm::BtnFilmClick() {
  if (fMediaHooks.BtnFilmClick) fMediaHooks.BtnFilmClick();
}

void TMainForm::ImageClick(int tag) {
  if (fMediaHooks.ImageClick) fMediaHooks.ImageClick(tag);
}

void TMainForm::ImagePDFClick(int tag) {
  if (fMediaHooks.ImagePDFClick) fMediaHooks.ImagePDFClick(tag);
}

QString TMainForm::CopyrightNotice() { return QStringLiteral("© 2015 ") + PageText("company"); }

QString TMainForm::GetVersion() const { return ReadVersion(fVersionRecord); }

QString TMainForm::BuildDate() const {
  const QDateTime modified = QFileInfo(fProgramFile).lastModified();
  return modified.isValid() ? QLocale().toString(modified.date(), QLocale::ShortFormat) : QString();
}

void TMainForm::FormCreate() {
  SetView(kPageFirstFit);

  setWindowTitle(QStringLiteral("QUON®-Zavurov") + QString(5, QLatin1Char(' ')) + CopyrightNotice() +
                 QString(9, QLatin1Char(' ')) + QStringLiteral("Ver ") + GetVersion() +
                 QStringLiteral("          Build ") + BuildDate());

  SetView(kPageInformation);

  std::vector<const TPageRow*> resets;
  for (const TPageRow& row : PageTable())
    if (row.resetOrder > 0) resets.push_back(&row);
  std::sort(resets.begin(), resets.end(), [](const TPageRow* a, const TPageRow* b) { return a->resetOrder < b->resetOrder; });
  for (const TPageRow* row : resets)
    if (const TPageReset& reset = fPageResets[static_cast<size_t>(row->index)]) reset();

  // The film's tab waits for the film, below.
  for (const TPageRow& row : PageTable()) SetTabShown(row.index, row.tab == TPageTab::Shown);
  ShowPage(kPageInformation);

  SetFilmActive(!media::FindMaterial(media::kProgramVideo).isEmpty());
  fCreated = true;
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!fShownOnce) {
    fShownOnce = true;
    ShowPage(kPageInformation);
    // A visible focus from the start: on the first entry of the start page.
    FocusPageEntry();
  }
}
