#pragma once
// TMainForm: the program's one window. A button bar ("Beenden", "Übersicht", "Neu
// rechnen", logo), the page control with its pages in table order, and a status
// bar. Its pages are the rows of one table (PageTable.h); it navigates to the page a
// clicked control stands for, reports values out of range and moves the focus on with
// Enter.
//
// Calculation pages plug in through TPageHost (controls/PageHost.h), which this window
// implements: a page builds its controls on Page(index), registers its reset and connects
// its fields to the shared out-of-range handling. What passes between pages, and from the
// information pages to the navigation, goes by signals that the table of pages connects.
//
// Only the start page is built with the window, so the window appears sooner; the other
// pages build their controls (BuildPage() in MainForm.cpp) one by one once the window has
// shown its first frame, or at once when one comes to the front earlier. A calculation
// page built later starts from its reset, as the start leaves the pages built then.
// Nothing outside has to know: Page(index) returns the page with its controls, and
// FindControl() and the other ways into the pages build them all first.
//
// The keyboard: Ctrl+Tab and Ctrl+PageDown bring the next page with a shown tab to the
// front, Ctrl+Shift+Tab and Ctrl+PageUp the one before, from every control; the bar's
// buttons answer to Alt+B ("Beenden"), Alt+Ü ("Übersicht") and Alt+N or F5 ("Neu
// rechnen"). A page coming to the front gets the focus on its first empty input, the
// start page on its first entry.
//
// The video and document entries call the handlers set with SetMediaHooks().

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/PageTable.h"
#include "controls/PageHost.h"

class QPushButton;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class TMessages;
class TOrvekEdit;
class TRecordOutput;

struct TMainFormOptions {
  // Where messages go; nullptr gives modal message boxes.
  TMessages* messages = nullptr;
  // The version record read by GetVersion().
  QString versionRecord;  // empty: the record in the program's resources
  // The file whose modification date the caption shows.
  QString programFile;  // empty: the running program's file
  // The fitting record's save and print dialogs; nullptr gives Qt's dialogs.
  TRecordOutput* recordOutput = nullptr;
};

class TMainForm : public QMainWindow, public TPageHost {
  Q_OBJECT

 public:
  explicit TMainForm(const TMainFormOptions& options = {}, QWidget* parent = nullptr);
  ~TMainForm() override;

  std::int32_t View() const { return fView; }
  void SetView(std::int32_t value);
  bool FilmActive() const { return fFilmActive; }
  void SetFilmActive(bool value);
  QString Version() const { return GetVersion(); }
  QString GetVersion() const;

  // The page host.
  TMessages& Messages() override { return *fMessages; }
  QWidget* Page(int index) const override;
  void SetPageReset(int index, TPageReset reset) override;
  void ConnectOutOfRange(TOrvekEdit* field) override;
  void BringToFront(int index) override { ShowPage(index, false); }
  int PageInFront() const override;
  QTextEdit* ClipBoardBox() override;
  TRecordOutput& RecordOutput() override { return *fRecordOutput; }

  // The page object of page `index` as its row built it (built first if need be), or
  // nullptr for an index out of range.
  QObject* PageObject(int index) const;
  // The program's file, whose modification date the caption shows, and the version text
  // of the program information page ("Ver " + version + "  vom " + date).
  QString ProgramFile() const { return fProgramFile; }
  QString VersionText() const { return fVersionText; }

  // The next page with a shown tab (step 1) or the one before (step -1) to the front, as a
  // click on its tab brings it.
  void StepPage(int step);

  QTabWidget* PageControl() const { return fPageControl; }

  // Handlers of the information material (film button, video and document entries).
  struct TMediaHooks {
    std::function<void()> BtnFilmClick;
    std::function<void(int tag)> ImageClick;     // tag: the video entry's number
    std::function<void(int tag)> ImagePDFClick;  // tag: the document entry's number
  };
  void SetMediaHooks(TMediaHooks hooks) { fMediaHooks = std::move(hooks); }

  // The window's control of that object name, or nullptr. Builds every page first.
  template <typename T = QWidget>
  T* FindControl(const QString& name) const {
    BuildAllPages();
    return findChild<T*>(name);
  }

  // Event handlers.
  // A start-page entry's button or "Übersicht" (BtnBackClick), an entry's text
  // (LabelClick): the page they stand for to the front.
  void BtnBackClick(int page);
  void LabelClick(int page);
  void BtnCloseClick();
  void BtnResetClick();
  void PageControlChange();
  void EditOutOfRange(TOrvekEdit* sender);
  void BtnFilmClick();
  void ImageClick(int tag);
  void ImagePDFClick(int tag);
  void FormCreate();

  // The copyright notice in the window caption.
  static QString CopyrightNotice();

 signals:
  // The program video was looked for: whether its film and page are offered.
  void FilmActiveChanged(bool active);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static bool HasReset(int index);

  void CreateButtonBar(QWidget* parent);
  void CreatePageControl(QWidget* parent);
  // Builds the controls of page `index` unless it has them (logically const: a page is
  // complete for every caller, built or not).
  void BuildPage(int index) const;
  void BuildAllPages() const;
  void MakePage(int index);
  // Builds the next page not yet built and comes back for the one after.
  void BuildNextPage();
  // Brings a page to the front without counting as the user's tab click; focusEntry puts
  // the focus on its first empty input.
  void ShowPage(int index, bool focusEntry = true);
  // The focus to the first empty input of the page in front, or to "Übersicht" on a page
  // without one.
  void FocusPageEntry();
  void SetTabShown(int index, bool shown);
  QString BuildDate() const;

  std::int32_t fView = 0;
  bool fFilmActive = false;

  TMessages* fMessages = nullptr;
  std::unique_ptr<TMessages> fOwnMessages;
  TRecordOutput* fRecordOutput = nullptr;
  std::unique_ptr<TRecordOutput> fOwnRecordOutput;
  QString fVersionRecord;
  QString fProgramFile;
  std::array<TPageReset, kPageCount> fPageResets;
  TMediaHooks fMediaHooks;
  std::array<QObject*, kPageCount> fPageObjects{};  // as the rows built them
  bool fChangingPage = false;
  bool fFocusEntryOnShow = true;  // a page coming to the front gets the focus on its entry
  bool fShownOnce = false;
  enum class TBuild : std::uint8_t { NotBuilt, Building, Built };
  std::array<TBuild, kPageCount> fBuilt{};
  bool fBuildOnDemand = false;  // pages coming to the front are built (after the start)
  bool fCreated = false;        // FormCreate() has run
  QString fVersionText;         // LabelVersion's text

  QTabWidget* fPageControl = nullptr;
  QPushButton* fBtnClose = nullptr;
  QPushButton* fSpeedBtnBack = nullptr;
  QPushButton* fBtnReset = nullptr;
  QStatusBar* fStatusBar = nullptr;
};
