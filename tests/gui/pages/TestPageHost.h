#pragma once
// A stand-in for the main window as the page widgets see it: its empty calculation pages in
// a tab widget, scripted messages, the shared range handling, the quiet reset, Enter moving
// on and the record's dialogs (scripted), exactly as the window uses them. A test that
// needs two pages to talk connects their signals as the window's table of pages does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <memory>
#include <ostream>

#include "ScriptedMessages.h"
#include "controls/KeyboardFlow.h"
#include "controls/OrvekEdit.h"
#include "controls/PageHost.h"
#include "controls/RangeReport.h"
#include "gui/WidgetTestSupport.h"
#include "gui/pages/ScriptedRecordOutput.h"

class TTestPageHost : public QWidget, public TPageHost {
 public:
  explicit TTestPageHost(ScriptedMessages& scripted) : messages(scripted) {
    auto* layout = new QVBoxLayout(this);
    fTabs = new QTabWidget(this);
    layout->addWidget(fTabs);
    for (int i = 0; i < kCalculationPageCount; ++i) fTabs->addTab(new QWidget, QString::number(i));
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
  std::array<TPageReset, kCalculationPageCount> fResets;
};

// Test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A test of one page on the stand-in host: the page built, reset at the start and in front,
// with the access to its fields that the page tests share.
template <class Page, int kIndex>
class OnePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TTestPageHost>(messages);
    page = new Page(*form, form.get());
    form->ResetAtStart(kIndex);
    ASSERT_TRUE(ShowActive(form.get()));
    form->BringToFront(kIndex);
  }

  TOrvekEdit* Field(const QString& name) { return ControlNamed<TOrvekEdit>(*form, name); }
  QString Text(const QString& name) { return Field(name)->text(); }
  bool Shown(const QString& name) {
    auto* w = form->FindControl<QWidget>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w && !w->isHidden();
  }
  // Types a value into a field and leaves it with Enter.
  void Type(const QString& name, const QString& text) { TypeAndEnter(Field(name), text); }
  // Chooses an item of a list as a click into the open list does.
  void Choose(const QString& name, const QString& item) {
    auto* list = form->FindControl<QComboBox>(name);
    ASSERT_NE(list, nullptr) << name.toStdString();
    list->setFocus();
    QApplication::processEvents();
    const int index = list->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    list->setCurrentIndex(index);
    emit list->activated(index);
    QApplication::processEvents();
  }

  ScriptedMessages messages;
  std::unique_ptr<TTestPageHost> form;
  Page* page = nullptr;
};
