// A long random use of the whole window: key presses into whatever has the focus (digits,
// both decimal separators, signs, letters, Enter, Tab, Escape, arrows), whole values typed
// into random fields or into all empty fields of a page, clicks on random visible
// controls and page switches, with every message answered by script. It fails when the program crashes, when a sanitizer reports
// (in a sanitizer build), or when a visible text or a message shows a number that is not
// finite.
//
// The seed is printed; QUON_MONKEY_SEED=<seed> repeats a run, QUON_MONKEY_EVENTS=<n> sets
// the number of events (default 4000).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "controls/OrvekEdit.h"
#include "ScriptedMessages.h"
#include "ShownNumbers.h"
#include "gui/pages/ScriptedRecordOutput.h"

namespace {

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  bool ok = false;
  const qulonglong v = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? v : fallback;
}

class Monkey {
 public:
  Monkey(TMainForm& form, ScriptedMessages& messages, std::uint64_t seed)
      : form_(form), messages_(messages), random_(seed) {}

  // One random event.
  void Act() {
    KeepAnswersScripted();
    if (QWidget* popup = QApplication::activePopupWidget()) {
      // An open list: move in it, choose or close it.
      const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_Escape};
      QWidget* target = popup->focusWidget() ? popup->focusWidget() : popup;
      QTest::keyClick(target, keys[Pick(4)]);
      return;
    }
    const int kind = static_cast<int>(Pick(100));
    if (kind < 40) {
      PressKey();
    } else if (kind < 65) {
      TypeValue();
    } else if (kind < 85) {
      ClickControl();
    } else if (kind < 95) {
      FillPage();
    } else {
      SwitchPage();
    }
  }

  // The first visible text or message that shows a non-finite number, as "where: text".
  std::string NonFiniteShown() {
    for (const auto& e : messages_.log)
      if (ShowsNonFinite(e.text.toStdString())) return "message: " + e.text.toStdString();
    messages_.Clear();
    for (QWidget* w : form_.findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      QString text;
      if (auto* edit = qobject_cast<QLineEdit*>(w)) text = edit->text();
      else if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
      else if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
      else if (auto* list = qobject_cast<QComboBox*>(w)) text = list->currentText();
      else if (auto* box = qobject_cast<QGroupBox*>(w)) text = box->title();
      if (ShowsNonFinite(text.toStdString())) return w->objectName().toStdString() + ": " + text.toStdString();
    }
    return std::string();
  }

 private:
  size_t Pick(size_t n) { return static_cast<size_t>(random_() % n); }

  // Every confirmation gets an answer, yes or no at random.
  void KeepAnswersScripted() {
    while (messages_.answers.size() < 8) messages_.answers.push_back(Pick(2) == 0);
  }

  QWidget* Focused() const {
    QWidget* w = QApplication::focusWidget();
    return w ? w : &form_;
  }

  void PressKey() {
    // Digits most often; letters that cannot spell a non-finite word themselves.
    static const char kChars[] = "0123456789012345678901234567890123456789,,..--+eEqx";
    const int special = static_cast<int>(Pick(20));
    QWidget* target = Focused();
    switch (special) {
      case 0: QTest::keyClick(target, Qt::Key_Return); return;
      case 1: QTest::keyClick(target, Qt::Key_Enter); return;
      case 2: QTest::keyClick(target, Qt::Key_Tab); return;
      case 3: QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier); return;
      case 4: QTest::keyClick(target, Qt::Key_Escape); return;
      case 5: QTest::keyClick(target, Qt::Key_Backspace); return;
      case 6: QTest::keyClick(target, Pick(2) ? Qt::Key_Down : Qt::Key_Up); return;
      default: QTest::keyClick(target, kChars[Pick(sizeof kChars - 1)]); return;
    }
  }

  // A value for a field, written with its decimals and either separator: half the time
  // one an eye typically has (so that whole calculations run through), else any value of
  // the field's range or an odd text.
  QString ValueFor(const TOrvekEdit* field) {
    static const char* const kOdd[] = {"0", "-0", "1e1", "99", "-99", "0,001", "1.2.3", "+-", "7-", ",5", "1e-9", ""};
    if (Pick(5) == 0) return QString::fromLatin1(kOdd[Pick(std::size(kOdd))]);
    const QString name = field->objectName();
    struct Typical {
      const char* part;  // of the object name
      double low, high;
    };
    static const Typical kTypical[] = {{"Rfl", 7.4, 8.4}, {"Rst", 7.0, 8.0}, {"Rs", 7.4, 8.6}, {"RZ", 7.2, 8.2},
                                       {"Exz", 0.25, 0.6}, {"Sph", -8, 5}, {"Dpt", -8, 5}, {"Cyl", -4, 0.5},
                                       {"HSA", 10, 16}, {"Dg", 9, 10.5}, {"DG", 9, 10.5}, {"HHdia", 11, 12.5},
                                       {"Mw", 25, 35}, {"Stab", -15, 15}, {"EditQ", -1, 0.2}, {"Exc", 0, 0.9}};
    double low = field->MinValue();
    double high = field->MaxValue();
    if (Pick(2))
      for (const Typical& t : kTypical)
        if (name.contains(QLatin1String(t.part))) {
          low = t.low;
          high = t.high;
          break;
        }
    const double step = field->RoundIt();
    const double v = low + (high - low) * static_cast<double>(Pick(10001)) / 10000.0;
    QString text = QString::number(std::round(v / step) * step, 'f', field->Digits());
    if (Pick(2)) text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
  }

  // Clicks into a field, replaces its text and leaves it with Enter or Tab. When leaving
  // the field before refused its value, the focus went back there: nothing is typed.
  void Type(TOrvekEdit* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    if (QApplication::focusWidget() != field) return;
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Pick(2) ? Qt::Key_Return : Qt::Key_Tab);
  }

  std::vector<TOrvekEdit*> OpenFields() const {
    std::vector<TOrvekEdit*> fields;
    for (TOrvekEdit* f : form_.findChildren<TOrvekEdit*>())
      if (f->isVisible() && f->isEnabled() && !f->isReadOnly()) fields.push_back(f);
    return fields;
  }

  // A whole value typed into a random field.
  void TypeValue() {
    const std::vector<TOrvekEdit*> fields = OpenFields();
    if (fields.empty()) return PressKey();
    TOrvekEdit* field = fields[Pick(fields.size())];
    Type(field, ValueFor(field));
  }

  // The user fills in the page in front: a choice in every list that has none, a value in
  // nearly every empty field, so that the page's calculations run to their results.
  void FillPage() {
    for (QComboBox* list : form_.PageControl()->currentWidget()->findChildren<QComboBox*>()) {
      if (!list->isVisible() || list->currentIndex() >= 0 || Pick(8) == 0) continue;
      list->setFocus(Qt::TabFocusReason);
      for (size_t n = 1 + Pick(static_cast<size_t>(list->count())); n > 0; --n) QTest::keyClick(list, Qt::Key_Down);
    }
    for (TOrvekEdit* field : OpenFields())
      if (field->text().isEmpty() && Pick(10) != 0) Type(field, ValueFor(field));
  }

  void ClickControl() {
    std::vector<QWidget*> controls;
    for (QWidget* w : form_.findChildren<QWidget*>()) {
      if (!w->isVisible() || !w->isEnabled()) continue;
      if (w->objectName() == QLatin1String("BtnClose")) continue;  // would end the run
      if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
          w->inherits("TClickLabel"))
        controls.push_back(w);
    }
    if (controls.empty()) return;
    QWidget* w = controls[Pick(controls.size())];
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  }

  void SwitchPage() {
    QTabBar* bar = form_.PageControl()->tabBar();
    std::vector<int> shown;
    for (int i = 0; i < bar->count(); ++i)
      if (bar->isTabVisible(i)) shown.push_back(i);
    if (Pick(4) == 0) {
      QTest::keyClick(Focused(), Qt::Key_Tab, Qt::ControlModifier);
    } else if (!shown.empty()) {
      const int tab = shown[Pick(shown.size())];
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
  }

  TMainForm& form_;
  ScriptedMessages& messages_;
  std::mt19937_64 random_;
};

TEST(MonkeyTest, RandomUseOfTheWholeWindowShowsOnlyFiniteNumbers) {
  const std::uint64_t seed = EnvNumber("QUON_MONKEY_SEED", std::random_device{}());
  const std::uint64_t events = EnvNumber("QUON_MONKEY_EVENTS", 4000);
  std::cout << "Monkey seed " << seed << ", " << events << " events (QUON_MONKEY_SEED=" << seed
            << " repeats this run)" << std::endl;
  RecordProperty("seed", std::to_string(seed));

  // The program video in the working directory, so its page and entries are there too.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString savedDir = QDir::currentPath();
  QDir::setCurrent(dir.path());
  {
    QFile video(dir.filePath(QStringLiteral("QUON_Razerid.wmv")));
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
  }

  ScriptedMessages messages;
  // The fitting record is saved and printed into the working directory, whatever the pages show.
  ScriptedRecordOutput recordOutput;
  recordOutput.saveAs = dir.filePath(QStringLiteral("Protokoll.pdf"));
  recordOutput.printTo = dir.filePath(QStringLiteral("Druck.pdf"));
  auto form = std::make_unique<TMainForm>(TMainFormOptions{&messages, {}, {}, &recordOutput});
  form->show();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

  Monkey monkey(*form, messages, seed);
  for (std::uint64_t i = 1; i <= events; ++i) {
    monkey.Act();
    if (i % 16 == 0 || i == events) {
      QCoreApplication::processEvents();
      const std::string shown = monkey.NonFiniteShown();
      ASSERT_TRUE(shown.empty()) << "after event " << i << " of seed " << seed << ": " << shown;
      ASSERT_TRUE(form->isVisible()) << "the window closed after event " << i << " of seed " << seed;
    }
  }
  form.reset();
  QDir::setCurrent(savedDir);
}

}  // namespace
