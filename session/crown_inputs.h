#pragma once
// The crown's inputs: the rows L, S, h and M as each is left, the shape with its
// parameters, and the measuring points they give. The values derived from them (D, VK,
// RK) and the rows' texts come from here; the readings taken at the points live in the
// measurement, which is told when the points change.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry/crown_shape.h"
#include "geometry/crown_state.h"
#include "geometry/result_rows.h"
#include "geometry/validation.h"
#include "program_settings.h"
#include "report/protocol.h"
#include "row_texts.h"
#include "shop_preferences.h"
#include "texts/text_table.h"

namespace brimtal {

// Leaving a row edit: what the validation shows, then the result rows.
struct RowExit {
  RowValidation validation;
  std::string message;         // Windows-1250 text of the row's message label
  ResultRows results;          // meaningful only when validation.validated
  ResultRowTexts texts;        // D, VK and RK as shown, when results.computed
  bool pointsChanged = false;  // a new table of points: the readings were cleared
  std::string shapeMessage;    // Windows-1250: the shape's problem at this L and h; "" clears
};

// The shape was chosen, a parameter field left, or a point table entered or imported.
struct ShapeChange {
  bool accepted = false;
  std::string shown;     // Windows-1250: what the parameter field shows now
  std::string message;   // Windows-1250: why the value, the file or the profile is refused
  ResultRows results;    // the rows D, VK and RK, and the Calculate button
  ResultRowTexts texts;  // as the rows show them, when results.computed
  bool pointsChanged = false;
};

// The shape's fields as the panel shows them (Windows-1250).
struct ShapeFields {
  ShapeKind kind = ShapeKind::kCircle;
  std::string angle;
  std::array<std::string, 5> coefficients;  // in the units chosen
  std::vector<TablePoint> table;            // kept: millimetres
  std::string message;                      // the profile's problem at the accepted L and h; ""
};

// The rows as a new choice of units shows them: each accepted row's value in its new
// units, a refused one's message naming its bound in them (its text stays as typed).
struct RowsShown {
  std::array<std::optional<std::string>, kRowCount> text;  // Windows-1250; nothing: as it is
  std::array<std::string, kRowCount> message;
  ResultRows results;
  ResultRowTexts texts;
  std::string shapeMessage;
};

class CrownInputs {
 public:
  // settings: the session's, read for the language and units of every text. The shape
  // is kept in shop's preferences as it changes. pointsChanged is called whenever the
  // measuring points change, before the change is reported.
  CrownInputs(const ProgramSettings& settings, ShopPreferences& shop,
              std::function<void()> pointsChanged);

  // Takes the shape the preferences hold (a shape they do not hold whole is the circle).
  void Start();

  // The row with this tag was left holding editText (Windows-1250).
  RowExit LeaveRow(int tag, std::string_view editText);

  // The crown's shape. Each parameter is checked as its field is left; the whole profile
  // once L and h are accepted, and again when they change. While a parameter is refused or
  // the profile is, no document is written.
  ShapeChange ChooseShape(ShapeKind kind);
  ShapeChange SetShapeAngle(std::string_view text);
  ShapeChange SetShapeCoefficient(std::size_t index, std::string_view text);
  ShapeChange SetPointTable(std::vector<TablePoint> table);
  // A CSV file of pairs (UTF-8 path); a file that is no such table changes nothing and the
  // message names its line and why.
  ShapeChange ImportPointTable(std::string_view pathText);
  void RevertShapeField();  // a refused parameter's text was put back
  // What the shape makes the rows show now, in the current language; changes nothing.
  ShapeChange ShapeNow();
  ShapeFields ShapeFieldTexts() const;
  // A point table's x or depth as its cell shows it in the units chosen, and a cell's text
  // read back to millimetres: a figure of the table held, where the cell shows it as it
  // stands; nothing where it is no number.
  std::string TableFigureText(double kept) const;
  std::optional<double> ReadTableFigure(std::string_view text, bool depth) const;
  // Pairs as pasted or imported, in the units chosen, in millimetres.
  std::vector<TablePoint> KeptTable(std::vector<TablePoint> shown) const;

  const CrownShape& shape() const { return shape_; }
  const CrownState& crown() const { return crown_; }
  // Whether Calculate is offered, and with it the measurement: L, S, h and M accepted.
  bool CalculateOffered() const {
    return crown_.OkL == 1 && crown_.OkS == 1 && crown_.OkV == 1 && crown_.OkM == 1;
  }
  const ShapeProfile& profile() const { return profile_; }
  // The measuring points of the accepted L, h and M (empty until all three are).
  const std::vector<MeasuringPoint>& points() const { return points_; }
  // The whole profile holds at the accepted L and h.
  bool ProfileAccepted() const { return profileCheck_.ok(); }
  // Whether the crown's plot has a target to draw: L and h accepted, and the profile holds.
  bool PlotOffered() const { return crown_.OkL == 1 && crown_.OkV == 1 && ProfileAccepted(); }
  // Every row and shape field shows what is held, and the profile holds.
  bool AllAccepted() const;
  ProtocolValues Values() const;
  // The language and units every text of the rows is in.
  TextChoice Texts() const;
  // The rows in the units chosen now, as last left.
  RowsShown RowsNow();

  // A protocol's L, h and M (their texts as the fields would show them in its units) and
  // shape, taken
  // only where every row accepts them; S stays. The rows as they show the protocol's
  // values in its language, or nothing where a row refused one.
  std::optional<std::pair<ResultRows, ResultRowTexts>> Reopen(
      const std::array<std::pair<int, std::string>, 3>& rows, const CrownShape& shape,
      Language language, LengthUnits units = LengthUnits::kMetric);

 private:
  // The rows D, VK and RK as the crown gives them, in this shape's and language's words.
  std::pair<ResultRows, ResultRowTexts> ResultsNow(ShapeKind kind, Language language);
  std::pair<ResultRows, ResultRowTexts> ResultsNow(ShapeKind kind, Language language,
                                                   LengthUnits units);
  void FollowTheShape();
  // The row's kept value in full, in metric units, where its edit shows it as it stands.
  std::optional<std::string> KeptWhereShown(int tag, std::string_view editText) const;
  // Whether the points changed, which clears the readings.
  bool FollowThePoints();
  ShapeChange ShapeChanged(bool keep);
  ShapeChange RefusedShape(std::string_view text, std::string message);
  ShapeChange Unchanged(std::string message);

  const ProgramSettings& settings_;
  ShopPreferences& shop_;
  std::function<void()> pointsChanged_;
  CrownState crown_;
  CrownShape shape_;
  ShapeProfile profile_;
  ShapeCheck profileCheck_;
  bool shapeFieldRefused_ = false;
  std::vector<MeasuringPoint> points_;
  std::array<RowValidation, kRowCount> left_{};  // how each row was last left
};

}  // namespace brimtal
