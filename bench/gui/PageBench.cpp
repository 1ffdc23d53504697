// Speed of the first-fit page as the user drives it: a field is left, the field formats
// itself and the page recomputes both eyes (corneal astigmatism, radius diagram,
// refraction at vertex distance 0, the proposals and their result boxes). The whole
// window runs offscreen, as in the widget tests.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QString>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/MainForm.h"
#include "app/Style.h"
#include "controls/Messages.h"
#include "controls/OrvekEdit.h"

namespace {

// The fastest of the repetitions: on a machine shared with other work, the best estimate
// of the time on a quiet one.
double MinOf(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// Messages count instead of showing a box; a confirmation is answered no.
class TCountedMessages : public TMessages {
 public:
  void SetWindow(QWidget*) override {}
  void Error(const QString&) override { ++errors; }
  void Information(const QString&) override { ++informations; }
  bool Confirm(const QString&, TAnswer) override {
    ++confirmations;
    return false;
  }
  void Beep() override {}
  int errors = 0;
  int informations = 0;
  int confirmations = 0;
};

// The window with both eyes of the first-fit page filled in and proposed.
struct FirstFitWindow {
  TCountedMessages messages;
  std::unique_ptr<TMainForm> form;

  FirstFitWindow() {
    form = std::make_unique<TMainForm>(TMainFormOptions{&messages, {}, {}});
    form->show();
    QApplication::setActiveWindow(form.get());
    (void)QTest::qWaitForWindowActive(form.get());
    form->SetView(kPageFirstFit);
    const char* const values[][2] = {
        {"EditFitRfl", "7,80"}, {"EditFitRst", "7,60"},  {"EditFitAflm", "0"},  {"EditFitExz", "0,45"},
        {"EditFitHHdia", "11,5"}, {"EditFitSph", "-3,00"}, {"EditFitCyl", "-1,00"}, {"EditFitAxis", "180"},
        {"EditFitHSA", "12"}};
    for (const char* eye : {"RA", "LA"})
      for (const auto& [name, text] : values) Leave(Field(QString::fromLatin1(eye) + QLatin1String(name)), text);
  }

  TOrvekEdit* Field(const QString& name) const { return form->FindControl<TOrvekEdit>(name); }

  // Types a text into a field and leaves it for the field beside it.
  void Leave(TOrvekEdit* field, const char* text) {
    field->setFocus(Qt::TabFocusReason);
    field->setText(QString::fromLatin1(text));
    Field(QStringLiteral("RAEditFitR0fl"))->setFocus(Qt::TabFocusReason);
  }
};

// Leaving the right eye's vertex-distance field with a new value: formatting, range check
// and the page's recompute of both eyes, without the repaint that follows.
void BM_FirstFitPageLeave(benchmark::State& state) {
  FirstFitWindow w;
  TOrvekEdit* hsa = w.Field(QStringLiteral("RAEditFitHSA"));
  const char* const values[] = {"12", "13"};
  size_t i = 0;
  for (auto _ : state) w.Leave(hsa, values[i++ % 2]);
  if (w.messages.errors || w.messages.informations)
    state.SkipWithError("the page showed a message");
  if (w.form->FindControl(QStringLiteral("RAGroupBoxFit"))->isHidden() ||
      w.form->FindControl(QStringLiteral("LAGroupBoxFit"))->isHidden())
    state.SkipWithError("the page shows no proposal");
}
BENCHMARK(BM_FirstFitPageLeave)->ComputeStatistics("min", MinOf)->Unit(benchmark::kMicrosecond);

// The same, and the window repainted afterwards, as the user sees it.
void BM_FirstFitPageLeaveAndPaint(benchmark::State& state) {
  FirstFitWindow w;
  TOrvekEdit* hsa = w.Field(QStringLiteral("RAEditFitHSA"));
  const char* const values[] = {"12", "13"};
  size_t i = 0;
  for (auto _ : state) {
    w.Leave(hsa, values[i++ % 2]);
    w.form->repaint();
  }
}
BENCHMARK(BM_FirstFitPageLeaveAndPaint)->ComputeStatistics("min", MinOf)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  TCountedMessages styleMessages;
  ApplyStyle(app, kProgramStyle, styleMessages);
  // Numbers as a German user types and reads them.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
