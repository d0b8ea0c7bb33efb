// The next pass's correction table from the window, as the operator writes it: Ctrl+K and
// Enter in the file dialog, or Ctrl+K alone into the grinder's folder; refused in words.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "app/plot_view.h"
#include "correction/format_catalog.h"
#include "correction_table_reader.h"
#include "session/session.h"
#include "settings_bytes.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

class CorrectionWindowTest : public MeasurementTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "corrections");
    for (const char* name : {"csv.format", "equidistant.format"}) {
      std::filesystem::copy_file(std::string(BRIMTAL_CORRECTION_FORMATS) + "/" + name,
                                 dir.path() / "corrections" / name);
    }
  }
  // Every point on both sides, 10 um short of the depth at the ends.
  void MeasureASag() {
    StartMeasuring(U("0.005"), U("W-4711"), U("812"), U("811.5"));
    for (const char* reading :
         {"0", "0", "0.008", "0.008", "0.032", "0.032", "0.073", "0.073", "0.090", "0.090"}) {
      Gauge(U(reading));
    }
  }
  QString Status() const { return Find<QLabel>(window, "lbHelp")->text(); }
  static void CtrlK() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
  }
};

TEST_F(CorrectionWindowTest, CtrlKAndEnterWriteTheTableWhereTheDialogSays) {
  MeasureASag();
  fileDialog->answer = QString::fromStdString(dir / "next pass.csv");
  CtrlK();
  ASSERT_EQ(fileDialog->requests.size(), 1u);
  EXPECT_TRUE(fileDialog->requests[0].proposedName.startsWith(U("W-4711_")));
  EXPECT_TRUE(fileDialog->requests[0].proposedName.endsWith(U(".csv")));
  EXPECT_TRUE(fileDialog->requests[0].filters[0].endsWith(U("(*.csv)")));
  EXPECT_EQ(Status(), U("Correction written: ") + QString::fromStdString(dir / "next pass.csv"));
  const FormatParse csv = ReadTableFormat(dir / "corrections/csv.format");
  const auto read = ReadCorrectionTable(csv.format, ReadFile(dir / "next pass.csv"));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->values.size(), 200u);
  EXPECT_GT(read->values.front(), 5.0);  // the ends, short of their depth, cut deeper
  EXPECT_LT(read->values[100], 1.0);
  // Cancelled: nothing is said to have been written.
  fileDialog->answer.reset();
  const QString before = Status();
  CtrlK();
  EXPECT_EQ(fileDialog->requests.size(), 2u);
  EXPECT_EQ(Status(), before);
}

TEST_F(CorrectionWindowTest, WithTheGrindersFolderCtrlKAloneWritesIt) {
  MeasureASag();
  std::filesystem::create_directories(dir.path() / "cnc");
  CorrectionChoice choice = session->Shop().Correction();
  choice.folder = dir / "cnc";
  choice.format = "equidistant";
  ASSERT_TRUE(session->Shop().SetCorrection(choice));
  CtrlK();
  EXPECT_TRUE(fileDialog->requests.empty());
  std::vector<std::filesystem::path> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "cnc"))
    written.push_back(entry.path());
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].extension(), ".txt");
  EXPECT_TRUE(Status().startsWith(U("Correction written: "))) << Status().toStdString();
  EXPECT_NE(ReadFile(written[0].string()).find("COUNT=200\r\n"), std::string::npos);
}

// Asked for, the plot draws the target deepened by the correction: deeper at the ends the
// sag left short, as deep as the target in the middle; asked again, it goes.
TEST_F(CorrectionWindowTest, CtrlShiftKShowsTheCorrectionInThePlotAndHidesItAgain) {
  MeasureASag();
  const auto* plot = Find<PlotView>(window, "pvCrown");
  ASSERT_TRUE(Find<QCheckBox>(window, "cbShowCorrection")->isVisible());
  EXPECT_TRUE(plot->series().correction.empty());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Find<QCheckBox>(window, "cbShowCorrection")->isChecked());
  const std::vector<PlotPoint>& curve = plot->series().correction;
  ASSERT_GT(curve.size(), 100u);
  EXPECT_DOUBLE_EQ(curve.front().x, -1000);
  EXPECT_GT(curve.front().depth, 0.1 + 0.005);  // the end's target, and more
  const PlotPoint middle = curve[curve.size() / 2];
  EXPECT_NEAR(middle.depth, 0.0, 1e-3);
  EXPECT_EQ(plot->series().texts.correction, "target + correction");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(plot->series().correction.empty());
}

TEST_F(CorrectionWindowTest, TooFewReadingsAreSaidAndNoDialogOpens) {
  StartMeasuring(U("0.005"), U("W-4711"));
  Gauge(U("0.001"));
  Gauge(U("-0.001"));
  CtrlK();
  EXPECT_TRUE(fileDialog->requests.empty());
  EXPECT_EQ(Status(),
            U("Correction not written: too few readings: a correction needs three places"));
}

TEST_F(CorrectionWindowTest, UntilTheInputsAreAcceptedThereIsNoCorrectionToWrite) {
  WriteSettingsFile(SettingsBytes(1, "old.txt"));
  StartWindow();
  EXPECT_FALSE(Find<QPushButton>(window, "btCorrection")->isEnabled());
  CtrlK();
  EXPECT_TRUE(fileDialog->requests.empty());
}

}  // namespace
}  // namespace brimtal::testing
