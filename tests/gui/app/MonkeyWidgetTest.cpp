// A long random use of the whole window: key presses into whatever has the focus (digits,
// both decimal separators, signs, letters, Enter, Tab, Escape, arrows), whole values typed
// into random fields or into all empty fields of a page, clicks on random visible
// controls and page switches, the "Rechenweg" windows opened, used and closed while the
// inputs change, the fitting record saved and printed (into a file, cancelled, or into a
// place that cannot be written) and pages reset, with every message and dialog answered by
// script. It fails when the program crashes, when a sanitizer reports (in a sanitizer
// build), when the window closes, or when a visible text, an open account or a message
// shows a number that is not finite.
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
#include <QPlainTextEdit>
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

#include "ScriptedMessages.h"
#include "ShownNumbers.h"
#include "app/MainForm.h"
#include "controls/OrvekEdit.h"
#include "gui/pages/ScriptedRecordOutput.h"

namespace {

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  bool ok = false;
  const qulonglong v = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? v : fallback;
}

class Monkey {
 public:
  Monkey(TMainForm& form, ScriptedMessages& messages, ScriptedRecordOutput& output, const QString& folder,
         std::uint64_t seed)
      : form_(form), messages_(messages), output_(output), folder_(folder), random_(seed) {}

  // How often an account window was found open, a record offered for saving and printed.
  struct Counts {
    std::uint64_t accountsOpen = 0;
    std::uint64_t saveDialogs = 0;
    std::uint64_t printDialogs = 0;
  };
  Counts Seen() const {
    return {accountsSeen_, static_cast<std::uint64_t>(output_.offered.size()),
            static_cast<std::uint64_t>(output_.printDialogs)};
  }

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
    if (QWidget* account = OpenAccountInFront()) {
      ++accountsSeen_;
      if (Pick(3) != 0) return UseAccount(account);
    }
    const int kind = static_cast<int>(Pick(100));
    if (kind < 36) {
      PressKey();
    } else if (kind < 58) {
      TypeValue();
    } else if (kind < 74) {
      ClickControl();
    } else if (kind < 82) {
      FillPage();
    } else if (kind < 87) {
      SwitchPage();
    } else if (kind < 94) {
      OpenAccount();
    } else if (kind < 99) {
      RecordAction();
    } else {
      QTest::keyClick(Focused(), Qt::Key_F5);  // "Neu rechnen" where the page has it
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
      else if (auto* account = qobject_cast<QPlainTextEdit*>(w)) text = account->toPlainText();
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

  // The "Rechenweg" window in front, if one is open and active.
  QWidget* OpenAccountInFront() const {
    QWidget* active = QApplication::activeWindow();
    return active && active != &form_ && active->isVisible() && active->inherits("TAccountView") ? active : nullptr;
  }

  // An eye's "Rechenweg" opened by its Alt letter, its button, or the button's Space.
  void OpenAccount() {
    const int how = static_cast<int>(Pick(3));
    if (how == 0) {
      QTest::keyClick(Focused(), Pick(2) ? Qt::Key_R : Qt::Key_E, Qt::AltModifier);
      return;
    }
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* b : form_.findChildren<QAbstractButton*>())
      if (b->isVisible() && b->isEnabled() && b->objectName().endsWith(QLatin1String("Account"))) buttons.push_back(b);
    if (buttons.empty()) return PressKey();
    QAbstractButton* b = buttons[Pick(buttons.size())];
    if (how == 1) {
      QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    } else {
      b->setFocus(Qt::TabFocusReason);
      QTest::keyClick(b, Qt::Key_Space);
    }
  }

  // In an open "Rechenweg": read on, select, copy, or close it by Escape, its button or
  // its Alt letter, or go back to the window and type on there.
  void UseAccount(QWidget* account) {
    QWidget* target = account->focusWidget() ? account->focusWidget() : account;
    switch (Pick(9)) {
      case 0: QTest::keyClick(target, Qt::Key_Escape); return;
      case 1: QTest::keyClick(target, Qt::Key_S, Qt::AltModifier); return;
      case 2: QTest::keyClick(target, Qt::Key_K, Qt::AltModifier); return;
      case 3: QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier); return;
      case 4: QTest::keyClick(target, Qt::Key_Tab); return;
      case 5: QTest::keyClick(target, Qt::Key_PageDown); return;
      case 6:
        if (auto* close = account->findChild<QAbstractButton*>(account->objectName() + QLatin1String("Close")))
          QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        return;
      default:
        QApplication::setActiveWindow(&form_);
        if (Pick(2)) TypeValue();
        return;
    }
  }

  // The fitting record saved or printed, by the buttons' keys, into a file, into a place
  // that cannot be written, or with the dialog cancelled.
  void RecordAction() {
    if (Pick(2)) FillPage();  // most often with a result to record
    switch (Pick(3)) {
      case 0: output_.saveAs.reset(); break;
      case 1: output_.saveAs = folder_ + QStringLiteral("/Protokoll.pdf"); break;
      default: output_.saveAs = folder_ + QStringLiteral("/fehlt/Protokoll.pdf"); break;
    }
    output_.printTo = Pick(3) == 0 ? QString() : folder_ + QStringLiteral("/Druck.pdf");
    switch (Pick(3)) {
      case 0: QTest::keyClick(Focused(), Qt::Key_S, Qt::AltModifier); return;
      case 1: QTest::keyClick(Focused(), Qt::Key_D, Qt::AltModifier); return;
      default: QTest::keyClick(Focused(), Qt::Key_P, Qt::ControlModifier); return;
    }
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
  ScriptedRecordOutput& output_;
  QString folder_;
  std::mt19937_64 random_;
  std::uint64_t accountsSeen_ = 0;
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

  Monkey monkey(*form, messages, recordOutput, dir.path(), seed);
  for (std::uint64_t i = 1; i <= events; ++i) {
    monkey.Act();
    if (i % 16 == 0 || i == events) {
      QCoreApplication::processEvents();
      const std::string shown = monkey.NonFiniteShown();
      ASSERT_TRUE(shown.empty()) << "after event " << i << " of seed " << seed << ": " << shown;
      ASSERT_TRUE(form->isVisible()) << "the window closed after event " << i << " of seed " << seed;
    }
  }
  const Monkey::Counts seen = monkey.Seen();
  std::cout << "Events with a Rechenweg window open: " << seen.accountsOpen << ", save dialogs: " << seen.saveDialogs
            << ", print dialogs: " << seen.printDialogs << std::endl;
  form.reset();
  QDir::setCurrent(savedDir);
}

}  // namespace
