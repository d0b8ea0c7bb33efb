// What the operator feels: each interaction timed together with the repaint it causes,
// on Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/control_chart_painter.h"
#include "app/measuring_panel.h"
#include "app/menu.h"
#include "app/reading_table.h"
#include "gauge/gauge_link.h"
#include "session/session.h"
#include "tests/find_control.h"

namespace brimtal {
namespace {

// Each benchmark builds the real window, drives it with synthetic keys and clicks, and measures
// until the resulting events are processed. Window owns the session and the shown window;
// TimeWithRepaint runs an untimed preparation, then times the interaction plus the draining of the
// event queue. The gauge benchmark keeps its own loop on the same pattern, while the plot, chart
// and PDF benchmarks call their code directly and use the library's clock. Sessions and output
// share the directory made here under the system's temporary path, so what one session stores
// there reaches the next, which the gauge benchmark relies on.
std::filesystem::path Directory() {
  const auto dir = std::filesystem::temp_directory_path() / "brimtal-interaction-bench";
  std::filesystem::create_directories(dir);
  return dir;
}

class Window {
 public:
  Window() : session_((Directory() / "brimtal").string()) {
    window_ = std::make_unique<TWmenu>(session_);
    window_->show();
    window_->activateWindow();
    // Focus and key events need an active window; without one the benchmarks would time nothing
    // real, so the run aborts.
    if (!QTest::qWaitForWindowActive(window_.get())) std::abort();
    // Drains the events of the first showing, so they are not charged to the first interaction.
    Settle();
  }
  Session& session() { return session_; }
  TWmenu& operator*() { return *window_; }
  TWmenu* operator->() { return window_.get(); }
  TWmenu* get() { return window_.get(); }

  // Sets the text whole rather than key by key; the Return afterwards is what commits the field.
  void Enter(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->setText(QString::fromLatin1(text));
    QTest::keyClick(edit, Qt::Key_Return);
  }
  // Runs the posted update requests: the repaint an interaction causes.
  static void Settle() { QApplication::processEvents(); }

 private:
  // Declared before window_, which is built on it, so that the window is destroyed first.
  Session session_;
  std::unique_ptr<TWmenu> window_;
};

// The time is handed over with SetIterationTime, which counts only for benchmarks registered with
// UseManualTime.
template <typename Untimed, typename Timed>
void TimeWithRepaint(benchmark::State& state, Untimed&& before, Timed&& interaction) {
  for (auto _ : state) {
    before();
    // Whatever before() queued is processed here, outside the measured span.
    Window::Settle();
    const auto start = std::chrono::steady_clock::now();
    interaction();
    Window::Settle();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void BM_FieldExitShowingResults(benchmark::State& state) {
  Window w;
  w.Enter(Find<QLineEdit>(w.get(), "edL"), "2");
  w.Enter(Find<QLineEdit>(w.get(), "edS"), "100");
  // Found before the clock runs: only the field's exit is timed.
  QLineEdit* edV = Find<QLineEdit>(w.get(), "edV");
  // Without the emptying, every iteration after the first would re-enter a value over rows already
  // shown.
  TimeWithRepaint(
      state, [&] { w.Enter(edV, ""); },  // hides the rows again
      [&] {
        edV->setFocus();
        edV->setText(QStringLiteral("0,5"));
        QTest::keyClick(edV, Qt::Key_Return);
      });
}
BENCHMARK(BM_FieldExitShowingResults)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LanguageSwitch(benchmark::State& state) {
  Window w;
  bool english = false;
  QPushButton* btEN = Find<QPushButton>(w.get(), "btEN");
  QPushButton* btCZ = Find<QPushButton>(w.get(), "btCZ");
  TimeWithRepaint(
      state, [] {},
      [&] {
        // The target alternates, btEN first and then btCZ, so each click after the first asks for
        // a different language than the one before.
        english = !english;
        QTest::mouseClick(english ? btEN : btCZ, Qt::LeftButton);
      });
}
BENCHMARK(BM_LanguageSwitch)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CalculateClick(benchmark::State& state) {
  Window w;
  w.Enter(Find<QLineEdit>(w.get(), "edL"), "6");
  w.Enter(Find<QLineEdit>(w.get(), "edS"), "500");
  w.Enter(Find<QLineEdit>(w.get(), "edV"), "0.001");
  w.Enter(Find<QLineEdit>(w.get(), "edM"), "10");
  Find<QLineEdit>(w.get(), "edCSV")
      ->setText(QString::fromStdString((Directory() / "protocol.txt").string()));
  QPushButton* btVypocet = Find<QPushButton>(w.get(), "btVypocet");
  TimeWithRepaint(
      state, [] {}, [&] { QTest::mouseClick(btVypocet, Qt::LeftButton); });
  // Checked once, after the loop: the label holds what the last click left there.
  if (Find<QLabel>(w.get(), "lbHelp")->text() != QStringLiteral("Hotovo!"))
    state.SkipWithError("no protocol written");
}
BENCHMARK(BM_CalculateClick)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A gauge's reading accepted in a 301-row table: the row, the marks and the verdict with
// the crown fit over every reading, repainted.
// L 6 m, M 10 mm: the largest table, 301 rows, with a tolerance.
void EnterLargestTable(Window& w) {
  w.Enter(Find<QLineEdit>(w.get(), "edL"), "6");
  w.Enter(Find<QLineEdit>(w.get(), "edS"), "100");
  w.Enter(Find<QLineEdit>(w.get(), "edV"), "1");
  w.Enter(Find<QLineEdit>(w.get(), "edM"), "10");
  w.Enter(Find<QLineEdit>(w.get(), "edTolerance"), "0.05");
}

void BM_ReadingAccepted(benchmark::State& state) {
  Window w;
  EnterLargestTable(w);
  ReadingTable& table = *Find<ReadingTable>(w.get(), "tbReadings");
  if (table.RowCount() != 301) state.SkipWithError("no 301-row table");
  int reading = 0;
  TimeWithRepaint(
      state,
      [&] {
        // The table is sent back only when it has no current reading cell or stands on the last
        // one, row 300 on the right. Otherwise the benchmark relies on the previous Return having
        // moved it on.
        if (!table.CurrentReadingCell() ||
            (table.CurrentRow() == 300 && table.CurrentColumn() == kRightReadingColumn)) {
          table.setFocus();
          table.GoTo(ReadingCell{0, Side::kLeft});
        }
        // Evaluated left to right: reading 1 gives 0.001, 999 gives 0.999 and 1000 wraps to 0.000,
        // so successive readings differ.
        const QString text = QString::number(++reading % 1000 / 1000.0, 'f', 3);
        // The focus widget is asked for anew with each key, so the characters and the timed Return
        // follow the focus wherever typing moves it.
        for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
      },
      [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
  if (Find<QLabel>(w.get(), "lbVerdict")->text().isEmpty()) state.SkipWithError("no verdict shown");
}
BENCHMARK(BM_ReadingAccepted)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A gauge on a serial port, played on a pseudo-terminal: from a line's end written by the
// gauge to its reading's cell painted in a 301-row table, the pseudo-terminal's own delay
// and the event loop's wake-up included. The line's start is sent and read beforehand.
void BM_GaugeLineToCellPainted(benchmark::State& state) {
  int master = -1, slave = -1;
  char name[256] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  // Raw mode keeps the terminal from echoing bytes back to the master or turning the closing \r
  // into \n.
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  // The gauge's link opens this end again by its name; the open master keeps the pseudo-terminal
  // alive meanwhile.
  close(slave);
  std::filesystem::create_directories(Directory() / "gauges");
  std::filesystem::copy_file(BRIMTAL_GAUGE_PROFILES "/plain.gauge",
                             Directory() / "gauges" / "plain.gauge",
                             std::filesystem::copy_options::overwrite_existing);
  {
    // This session stores the choice of gauge and is gone before Window opens its own session on
    // the same path and finds the gauge chosen.
    Session chooser((Directory() / "brimtal").string());
    chooser.Start();
    chooser.Shop().ChooseGauge({name, "plain"});
  }
  {
    Window w;
    EnterLargestTable(w);
    ReadingTable& table = *Find<ReadingTable>(w.get(), "tbReadings");
    QLabel* readingsPost = Find<QLabel>(w.get(), "lbReadingsPost");
    if (table.RowCount() != 301 || w->gauge().state() != GaugeState::kConnected)
      state.SkipWithError("no 301-row table with a gauge");
    const auto send = [master](const std::string& bytes) {
      return write(master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    };
    int reading = 0;
    QString before;
    for (auto _ : state) {
      if (!table.CurrentReadingCell()) table.GoTo(ReadingCell{0, Side::kLeft});
      // Taken before the line is sent, because an accepted reading may move the current cell on.
      const ReadingCell cell = *table.CurrentReadingCell();
      const int row = static_cast<int>(cell.point);
      const int column = cell.side == Side::kLeft ? kLeftReadingColumn : kRightReadingColumn;
      // A change from this text is the sign of arrival. Filled in turn, the 602 cells get values
      // 602 higher modulo 1000 on the next pass, so 0.001 becomes 0.603 and the change shows.
      before = CellText(&table, row, column);
      const int value = ++reading % 1000;
      // The value goes out in two parts: 123 is sent as "+0.1" here and as "23\r" once the clock
      // runs.
      send("+0." + std::to_string(value / 100));
      // Bounded, so that a gauge that never answers fails the run instead of hanging it.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // Polls the event loop until done() holds or time runs out, and returns done()'s final
      // answer. Both waits of an iteration share the one deadline.
      const auto waitFor = [&](const auto& done) {
        while (!done() && std::chrono::steady_clock::now() < deadline)
          QApplication::processEvents();
        return done();
      };
      if (!waitFor([&] { return w->gauge().state() == GaugeState::kReading; })) {
        // SkipWithError does not leave the loop by itself, hence the break.
        state.SkipWithError("the line's start was not read");
        break;
      }
      // Repaints caused by the change to kReading are finished before the clock starts.
      Window::Settle();
      const auto start = std::chrono::steady_clock::now();
      send(std::to_string(value / 10 % 10) + std::to_string(value % 10) + "\r");
      const bool painted = waitFor([&] { return CellText(&table, row, column) != before; });
      // The cell's text can change before its pixels do; this runs the repaint still pending.
      Window::Settle();
      state.SetIterationTime(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      if (!painted || !readingsPost->text().isEmpty()) {
        state.SkipWithError("a reading was refused");
        break;
      }
    }
    w.session().Shop().ChooseGauge({});  // the other benchmarks go without
  }
  // Closed only after the window is gone, so its link does not see the port hang up during the
  // run.
  close(master);
}
BENCHMARK(BM_GaugeLineToCellPainted)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A 301-row measurement with every reading taken, for the plot and the PDF.
void FillLargestTable(Window& w) {
  EnterLargestTable(w);
  MeasuringPanel* panel = Find<MeasuringPanel>(w.get(), "pnMeasuring");
  for (int row = 0; row < 301; ++row) {
    for (int side = 0; side < 2; ++side) {
      // Readings go straight to the panel, without key events. They rise from 0.000 at row 0 left
      // to 0.997 left and 1.000 right at row 300.
      panel->ReadingEntered(row, side == 0 ? Side::kLeft : Side::kRight,
                            QString::number(row / 301.0 + side * 0.003, 'f', 3));
    }
  }
}

void BM_PlotRepaint301(benchmark::State& state) {
  Window w;
  FillLargestTable(w);
  auto* plot = w->findChild<QWidget*>(QStringLiteral("pvCrown"));
  // After SkipWithError the loop below runs no iterations, so a null plot is not dereferenced.
  if (plot == nullptr) state.SkipWithError("no plot");
  // repaint() paints at once instead of posting an update, so no Settle is needed.
  for (auto _ : state) plot->repaint();
}
BENCHMARK(BM_PlotRepaint301)->Unit(benchmark::kMicrosecond);

// A Capability page's individuals chart of a million grinds, painted at a page's size.
void BM_CapabilityChartPaint1M(benchmark::State& state) {
  ControlChartView chart;
  chart.scale = MakeChartScale(-1, 1, 4, "%.2f");
  for (int i = 0; i < 1'000'000; ++i) chart.values.push_back(0.3 * std::sin(i * 0.37));
  // One flag for each value, none of them set.
  chart.marked.assign(chart.values.size(), false);
  QImage image(640, 300, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    // The painter ends with each iteration, before the image is filled again; the fill is part of
    // the measured time.
    QPainter painter(&image);
    PaintControlChart(painter, QRectF(0, 0, 640, 300), chart);
  }
}
BENCHMARK(BM_CapabilityChartPaint1M)->Unit(benchmark::kMicrosecond);

void BM_Pdf301Rows(benchmark::State& state) {
  Window w;
  FillLargestTable(w);
  Find<QLineEdit>(w.get(), "edCSV")
      ->setText(QString::fromStdString((Directory() / "protocol.txt").string()));
  // Called directly, so no mouse event is in the time.
  for (auto _ : state) w->btPdfClick();
  if (Find<QLabel>(w.get(), "lbHelp")->text() != QStringLiteral("Hotovo!"))
    state.SkipWithError("no PDF written");
}
BENCHMARK(BM_Pdf301Rows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimtal

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform when constructed; a platform already
  // set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt is shown only the program's name, leaving the benchmark flags to Initialize. QApplication
  // keeps a reference to this count, so it must outlive the application.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
