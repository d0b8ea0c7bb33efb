#pragma once
// The measuring panel beside the input rows: the tolerance, the reading table, the verdict
// and the crown plot below them in a splitter. It is laid out by Qt's layouts, so it takes
// whatever room the window has: where room is short the table scrolls and the plot
// shrinks. It shows what the session's sheet holds and hands what the operator typed back
// to the session.

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "captions.h"
#include "gauge/line_decoder.h"
#include "geometry/readings.h"
#include "session/measurement.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSplitter;

namespace brimtal {

class GaugeBar;
class PlotView;
class ReadingTable;
class ShapeEditor;
class Session;

class MeasuringPanel : public QWidget {
 public:
  MeasuringPanel(Session& session, QWidget* parent);

  // What the window needs of the panel's fields, without reaching into them: the places
  // Tab and Enter visit, in order (nothing before the panel is built); the captions the
  // window's texts go to; and the key filter its fields go through.
  std::array<QWidget*, 14> TabStops() const;
  std::vector<std::pair<CaptionTarget, QWidget*>> CaptionControls() const;
  void FilterKeysThrough(QObject* filter);
  // A field of the panel was left: true when it was one (checked as its handler says).
  bool LeaveField(QWidget* control);
  // The grind's last field, after which Enter goes to the first reading.
  bool IsLastGrindField(const QWidget* control) const;
  bool IsReadingTable(const QWidget* control) const;
  // Whether its controls are made: they are, when first needed.
  bool Built() const { return lbTolerance != nullptr; }
  // Puts the operator into the table's first reading; false where the table is not shown.
  bool EnterFirstReading();
  // The tolerance as the session holds it now, its refusal cleared.
  void ShowTolerance(const QString& text);
  // The units changed: the tolerance, the diameters and the table are shown in them; a
  // field holding a refused text keeps it.
  void ShowInUnits();

  void EnsureBuilt();
  // The table and the tolerance come and go with the Calculate button.
  // Calculate came or went: the measurement shows with it, as the session says.
  void ShowMeasurement();
  void FillReadingTable();
  void ApplyTexts();
  void ShowPlot();

  // Handlers, public so that tests can drive and trace them.
  void edToleranceExit();
  void edRollExit();
  void edDiameterBeforeExit();
  void edDiameterAfterExit();
  // The shape's fields as the session holds them, and the message of its profile.
  void ShowShape();
  void ShowShapeMessage(const std::string& cp1250Message);
  void ApplyShapeChange(const struct ShapeChange& change);
  bool ReadingEntered(int row, Side side, const QString& text);
  void CopyReadings();
  // A line from the gauge, for the table's current cell; the status and Read as the
  // window has them: a gauge's status builds the panel, no gauge leaves it as it is.
  void TakeGaugeLine(const GaugeLine& line);
  void ShowGaugeState(const QString& status, const QString& port, bool canRequest);

  std::function<void()> onPastLast;      // after the last reading
  std::function<void()> onStateChanged;  // what the documents may show has changed
  std::function<void(QWidget* control)> onControlMade;
  // The shape changed what the rows D, VK, RK and the Calculate button show.
  std::function<void(const struct ShapeChange& change)> onShapeChanged;
  // A CSV file of a point table to import (the window's file dialog); nothing: cancelled.
  std::function<std::optional<QString>()> onChooseTableFile;
  std::function<void()> onBuilt;         // the panel's fields and labels now exist
  std::function<void()> onGaugeRequest;  // Read
  std::function<void(const char* handler, QWidget* control)> traceHandler;

  // The roll's fields as a reopened protocol named them; a refused one keeps its text and
  // says why.
  void ShowReopenedRoll(const struct RollEntries& roll);

 private:
  // Made by EnsureBuilt, when the panel first has something to show.
  QLabel *lbTolerance = nullptr, *lbToleranceUnit = nullptr;
  QLineEdit* edTolerance = nullptr;
  // The grind's identity: the roll ID and the diameters before and after grinding.
  QLabel *lbRoll = nullptr, *lbDiameterBefore = nullptr, *lbDiameterAfter = nullptr;
  QLineEdit *edRoll = nullptr, *edDiameterBefore = nullptr, *edDiameterAfter = nullptr;
  QLabel* lbReadingsPost = nullptr;  // why a reading, the tolerance or a grind field was refused
  QLabel *lbVerdict = nullptr, *lbFit = nullptr;
  QCheckBox* cbShowCorrection = nullptr;  // the next pass's correction in the plot
  ShapeEditor* shapeEditor_ = nullptr;    // the crown's shape and its parameters
  ReadingTable* tbReadings = nullptr;     // made when first shown
  PlotView* pvCrown = nullptr;            // made once L and h are accepted

  // The gauge on a serial port: its state and Read (made with the panel's fields).
  GaugeBar* gaugeBar = nullptr;

  ReadingTable* MakeReadingTable();
  void ShowReadingChange(int row);
  void ShowSummary();
  void ShowSummary(SheetSummary summary);
  void ShowPlot(PlotSeries series);
  void UpdateVisibility();
  void ApplyEntry(QLineEdit* edit, const struct ValueEntry& entry);
  void MakeGaugeBar();

  Session& session_;
  QSplitter* splitter_ = nullptr;
};

}  // namespace brimtal
