#pragma once
// TPageHost: what every calculation page gets from the window that hosts it. A page knows
// this interface, never the window: the window implements it, and the page tests put a
// small stand-in in its place. What passes between two pages (the topography's keratometry
// into the first-fit page) goes by their signals and slots, which the window's table of
// pages connects.
//
// How a leave event travels: the field rounds, formats and range-checks its value
// (TOrvekEdit); a value out of range goes to the host's shared range handling, which
// reports and empties it; then the page's leave handler reads its eye's values, calls
// its plain workflow (workflows/<Page>.h) and writes the texts the workflow returns.

#include <QString>

#include <cstdint>
#include <functional>

class QTextEdit;
class QWidget;
class TMessages;
class TOrvekEdit;
class TRecordOutput;

// Index of each calculation page in the window's page control, in the order of its tabs;
// the window's own pages follow them.
enum TPageIndex : int {
  kPageFirstFit = 0,
  kPageRefit = 1,
  kPageTopographie = 2,
  kPageHSA = 3,
  kPageQWert = 4,
};
inline constexpr int kCalculationPageCount = 5;

// The eye a page's controls and handlers are for: the index of its controls in the page's
// per-eye structures (0 right, 1 left).
enum class TEye : std::uint8_t { Right = 0, Left = 1 };

class TPageHost {
 public:
  using TPageReset = std::function<void()>;

  virtual ~TPageHost() = default;

  virtual TMessages& Messages() = 0;
  // The widget of page `index`; a page builds its controls as its children.
  virtual QWidget* Page(int index) const = 0;
  // The page's reset: run at start (prescription lens, first fit, topography, in this
  // order) and by "Neu rechnen" while the page is in front.
  virtual void SetPageReset(int index, TPageReset reset) = 0;
  // Lets a range-checked field's out-of-range signal raise the shared message.
  virtual void ConnectOutOfRange(TOrvekEdit* field) = 0;
  // Brings a page to the front as code does: the tab is not counted as clicked, and the
  // focus is left to the caller.
  virtual void BringToFront(int index) = 0;
  // Index of the page in front.
  virtual int PageInFront() const = 0;
  // The hidden rich-text box through which the copy buttons fill the clipboard.
  virtual QTextEdit* ClipBoardBox() = 0;
  // The save and print dialogs of the fitting record (controls/RecordOutput.h).
  virtual TRecordOutput& RecordOutput() = 0;
};
