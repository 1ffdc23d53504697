#pragma once
// A stand-in for the main window as the page widgets see it: its empty pages in a tab
// widget, scripted messages, the shared range handling, the quiet reset, Enter moving on,
// the topography transfer to the first-fit page among its children and the record's
// dialogs (scripted), exactly as the window uses them.

#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <ostream>

#include "controls/OrvekEdit.h"
#include "pages/FirstFitPage.h"
#include "pages/PageHost.h"
#include "pages/PageSupport.h"
#include "ScriptedMessages.h"
#include "gui/pages/ScriptedRecordOutput.h"

class TTestPageHost : public QWidget, public TPageHost {
 public:
  explicit TTestPageHost(ScriptedMessages& scripted) : messages(scripted) {
    auto* layout = new QVBoxLayout(this);
    fTabs = new QTabWidget(this);
    layout->addWidget(fTabs);
    for (int i = 0; i < kPageCount; ++i) fTabs->addTab(new QWidget, QString::number(i));
    fClipBoard = new QTextEdit(this);
    fClipBoard->setObjectName(QStringLiteral("EditClipBoard"));
    fClipBoard->hide();
    new TEnterAsTab(this);
    resize(907, 655);
  }

  TMessages& Messages() override { return messages; }
  QWidget* Page(int index) const override { return fTabs->widget(index); }
  void SetPageReset(int index, TPageReset reset) override { fResets[static_cast<size_t>(index)] = std::move(reset); }
  void ConnectOutOfRange(TOrvekEdit* field) override {
    QObject::connect(field, &TOrvekEdit::OnOutOfRange, this, [this](TOrvekEdit* f) { ReportOutOfRange(messages, f); });
  }
  void BringToFront(int index) override { fTabs->setCurrentIndex(index); }
  int PageInFront() const override { return fTabs->currentIndex(); }
  QTextEdit* ClipBoardBox() override { return fClipBoard; }
  void TransferKeratometry(TEye eye, const TKeratometry& values) override {
    if (auto* firstFit = findChild<TFirstFitPage*>()) firstFit->TakeKeratometry(eye, values);
  }
  TRecordOutput& RecordOutput() override { return recordOutput; }

  // "Neu rechnen" on the page in front.
  void Reset() {
    const int index = PageInFront();
    RunPageReset(Page(index), fResets[static_cast<size_t>(index)]);
  }
  // The reset at program start, without the focus rules of "Neu rechnen".
  void ResetAtStart(int index) {
    if (fResets[static_cast<size_t>(index)]) fResets[static_cast<size_t>(index)]();
  }

  template <typename T = QWidget>
  T* FindControl(const QString& name) const {
    return findChild<T*>(name);
  }

  ScriptedMessages& messages;
  ScriptedRecordOutput recordOutput;

 private:
  QTabWidget* fTabs = nullptr;
  QTextEdit* fClipBoard = nullptr;
  std::array<TPageReset, kPageCount> fResets;
};

// Test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
