/*
 * Holds the crown's rows and shape and brings what follows from them up to date when either
 * changes. A validated row or an accepted shape goes through FollowTheShape, which rebuilds the
 * profile and its check, and then through FollowThePoints, which makes the measuring points from
 * them and calls pointsChanged_ if they differ. That order matters, since the points depend on the
 * check. A refused shape entry leaves the held shape alone and brings back a message with the
 * current result rows.
 */
#include "crown_inputs.h"

#include <tuple>

#include "file_texts.h"
#include "geometry/crown_formulas.h"
#include "geometry/field_number.h"
#include "geometry/point_table_csv.h"
#include "geometry/shape_text.h"
#include "geometry/shape_units.h"
#include "platform/classic_locale.h"
#include "platform/file_reading.h"
#include "platform/path_text.h"
#include "program_language.h"
#include "report/protocol_path.h"
#include "table_file_texts.h"
#include "texts/text_table.h"

namespace brimtal {

CrownInputs::CrownInputs(const ProgramSettings& settings, ShopPreferences& shop,
                         std::function<void()> pointsChanged)
    : settings_(settings), shop_(shop), pointsChanged_(std::move(pointsChanged)) {}

// Brings only the profile and its check up to date; FollowThePoints is not run, so pointsChanged_
// is not called from here.
void CrownInputs::Start() {
  if (const Preferences& kept = shop_.kept(); kept.shape) {
    if (auto shape = ParseShape(*kept.shape, kept.shapeParameters.value_or(""))) {
      shape_ = std::move(*shape);
    }
  }
  FollowTheShape();
}

RowExit CrownInputs::LeaveRow(int tag, std::string_view editText) {
  RowExit exit;
  // A row left as it shows its kept value is validated from that value, in metric units.
  const std::optional<std::string> kept = KeptWhereShown(tag, editText);
  exit.validation = kept ? ValidateRow(crown_, tag, *kept, LengthUnits::kMetric)
                         : ValidateRow(crown_, tag, editText, shop_.Units());
  if (exit.validation.validated) {
    const RowValidation& v = exit.validation;
    // Kept for RowsNow, which words the row again from it after a change of units.
    left_[static_cast<std::size_t>(tag)] = v;
    // With its entry emptied, RowsNow gives M neither a text nor a message until M is validated
    // again.
    if (v.mRechecked) left_[kRowM] = {};
    exit.message = Zobr4(v.outcome, tag, v.maximum, v.minimum, Texts());
    std::tie(exit.results, exit.texts) = ResultsNow(shape_.kind, ProgramLanguage(settings_));
    // Must come before FollowThePoints, which would otherwise use the profile of the previous L
    // and h.
    FollowTheShape();
    exit.pointsChanged = FollowThePoints();
    exit.shapeMessage = ShapeFieldTexts().message;
  }
  return exit;
}

// To be run after each change of shape_, L or h: the points, the plot's offer and the shape's
// message all read what it leaves in profile_ and profileCheck_.
void CrownInputs::FollowTheShape() {
  profile_ = ShapeProfile(shape_, crown_.ValL, crown_.ValV);
  // The whole profile needs its length and rise; until then its parameters alone.
  profileCheck_ =
      crown_.OkL == 1 && crown_.OkV == 1 ? CheckProfile(profile_) : CheckParameters(shape_);
}

// Called once shape_ holds the new shape. It lifts an earlier refusal, and accepted is true even
// where the message names a problem of the whole profile. keep says whether the shape is written
// to the preferences.
ShapeChange CrownInputs::ShapeChanged(bool keep) {
  ShapeChange change;
  change.accepted = true;
  shapeFieldRefused_ = false;
  FollowTheShape();
  change.message = ShapeFieldTexts().message;
  std::tie(change.results, change.texts) = ResultsNow(shape_.kind, ProgramLanguage(settings_));
  change.pointsChanged = FollowThePoints();
  if (keep) shop_.KeepShape(shape_);
  return change;
}

// shape_ keeps its last good value while the field goes on showing the text as typed. The flag
// holds AllAccepted at false until RevertShapeField, an accepted shape or a reopened protocol
// clears it.
ShapeChange CrownInputs::RefusedShape(std::string_view text, std::string message) {
  shapeFieldRefused_ = true;
  ShapeChange change = Unchanged(std::move(message));
  change.shown = std::string(text);
  return change;
}

// accepted stays false, but shapeFieldRefused_ is not touched: a table that could not be taken
// does not by itself hold back AllAccepted.
ShapeChange CrownInputs::Unchanged(std::string message) {
  // The rows, the button and the table stay as they are: only the reason is new.
  ShapeChange change;
  change.message = std::move(message);
  std::tie(change.results, change.texts) = ResultsNow(shape_.kind, ProgramLanguage(settings_));
  return change;
}

ShapeChange CrownInputs::ChooseShape(ShapeKind kind) {
  // Choosing the same kind again still lifts a refusal and refreshes the rows, but there is
  // nothing new to keep.
  if (kind == shape_.kind) return ShapeChanged(false);
  shape_.kind = kind;
  return ShapeChanged(true);
}

ShapeChange CrownInputs::SetShapeAngle(std::string_view text) {
  const std::optional<double> angle = ParseReading(text);
  if (!angle)
    return RefusedShape(text, std::string(TextTable(txNotANumber, ProgramLanguage(settings_))));
  CrownShape candidate = shape_;
  candidate.angle = *angle;
  // The angle is checked as a cosine's whichever kind is chosen; only the angle is taken over
  // below, so the chosen kind stays.
  candidate.kind = ShapeKind::kCosine;
  const ShapeCheck check = CheckParameters(candidate);
  if (!check.ok()) {
    return RefusedShape(text, ShapeProblemText(check, Texts()));
  }
  shape_.angle = *angle;
  ShapeChange change = ShapeChanged(true);
  change.shown = ShortestNumber(*angle);
  return change;
}

// Only a text that is no number is refused here. Whether the profile holds with the new
// coefficient is found in ShapeChanged, so the value can be accepted and still bring a message.
ShapeChange CrownInputs::SetShapeCoefficient(std::size_t index, std::string_view text) {
  if (index >= shape_.coefficients.size()) return {};
  // An empty coefficient is a term the drawing leaves out.
  const bool empty = SetWorkText(text).find_first_not_of(' ') == std::string::npos;
  const ShapeFigure figure = CoefficientFigure(index);
  const double before = shape_.coefficients[index];
  const std::optional<double> value =
      empty ? std::optional<double>(0.0)
            : ReadShapeFigure(text, figure, shop_.Units(), std::span(&before, 1));
  if (!value)
    return RefusedShape(text, std::string(TextTable(txNotANumber, ProgramLanguage(settings_))));
  shape_.coefficients[index] = *value;
  ShapeChange change = ShapeChanged(true);
  change.shown = ShapeFigureText(*value, figure, shop_.Units());
  return change;
}

// Takes millimetres. The kind changes together with the table, so an accepted table also selects
// the point table shape, and a refused one leaves both the kind and the old table.
ShapeChange CrownInputs::SetPointTable(std::vector<TablePoint> table) {
  CrownShape candidate = shape_;
  candidate.kind = ShapeKind::kPointTable;
  candidate.table = std::move(table);
  const ShapeCheck check = CheckParameters(candidate);
  if (!check.ok()) {
    return Unchanged(ShapeProblemText(check, Texts()));
  }
  shape_ = std::move(candidate);
  return ShapeChanged(true);
}

ShapeChange CrownInputs::ImportPointTable(std::string_view pathText) {
  std::string bytes;
  const CheckedPath checked = CheckProtocolPath(pathText);
  if (checked.problem != PathProblem::kNone) {
    return Unchanged(std::string(TextTable(txTableFileUnreadable, ProgramLanguage(settings_))));
  }
  if (const std::error_code unread =
          ReadFileStart(FileSystemPath(checked.path), kLargestTableFile, bytes)) {
    return Unchanged(UnreadableFileText(checked.path, unread, ProgramLanguage(settings_)));
  }
  const TableFileImport read = ParsePointTableCsv(bytes);
  if (!read.ok()) {
    return Unchanged(TableFileProblemText(read, Texts()));
  }
  // The file's figures are in the units chosen, while SetPointTable checks and keeps millimetres,
  // so they are converted first.
  return SetPointTable(KeptTable(read.table));
}

std::string CrownInputs::TableFigureText(double kept) const {
  return ShapeFigureText(kept, kTableLength, shop_.Units());
}

// The cell's row is not known here, so all kept figures of its column, depths or x, go along for
// the text to be matched against.
std::optional<double> CrownInputs::ReadTableFigure(std::string_view text, bool depth) const {
  std::vector<double> before;
  before.reserve(shape_.table.size());
  for (const TablePoint& p : shape_.table) before.push_back(depth ? p.depth : p.x);
  return ReadShapeFigure(text, kTableLength, shop_.Units(), before);
}

std::vector<TablePoint> CrownInputs::KeptTable(std::vector<TablePoint> shown) const {
  for (TablePoint& p : shown) {
    p.x = KeptShapeFigure(p.x, kTableLength, shop_.Units());
    p.depth = KeptShapeFigure(p.depth, kTableLength, shop_.Units());
  }
  return shown;
}

// accepted tells only whether a parameter field stands refused; a problem of the profile shows in
// the message alone.
ShapeChange CrownInputs::ShapeNow() {
  ShapeChange now;
  now.accepted = !shapeFieldRefused_;
  now.message = ShapeFieldTexts().message;
  // Derives D, VK and RK again: the same values.
  std::tie(now.results, now.texts) = ResultsNow(shape_.kind, ProgramLanguage(settings_));
  return now;
}

// shape_ never took the refused value, so dropping the flag is enough.
void CrownInputs::RevertShapeField() {
  shapeFieldRefused_ = false;
}

// The message words the check as FollowTheShape last left it, in the language and units of now.
ShapeFields CrownInputs::ShapeFieldTexts() const {
  ShapeFields fields;
  fields.kind = shape_.kind;
  fields.angle = ShortestNumber(shape_.angle);
  for (std::size_t i = 0; i < shape_.coefficients.size(); ++i) {
    fields.coefficients[i] =
        ShapeFigureText(shape_.coefficients[i], CoefficientFigure(i), shop_.Units());
  }
  fields.table = shape_.table;
  fields.message = ShapeProblemText(profileCheck_, Texts());
  return fields;
}

bool CrownInputs::AllAccepted() const {
  return crown_.OkL == 1 && crown_.OkS == 1 && crown_.OkV == 1 && crown_.OkM == 1 &&
         !shapeFieldRefused_ && profileCheck_.ok();
}

ProtocolValues CrownInputs::Values() const {
  return ProtocolValues{crown_.ValL, crown_.ValV, crown_.ValR,  crown_.ValRK,
                        crown_.ValM, shape_,      shop_.Units()};
}

std::optional<std::string> CrownInputs::KeptWhereShown(int tag, std::string_view editText) const {
  // A row left as it shows its kept value keeps that value to the last bit: a figure shown
  // in the other units and left again never drifts by their rounding.
  const std::uint8_t accepted = tag == kRowL   ? crown_.OkL
                                : tag == kRowS ? crown_.OkS
                                : tag == kRowV ? crown_.OkV
                                : tag == kRowM ? crown_.OkM
                                               : 0;
  // Both are needed: the row accepted, and its text exactly as RowValueText shows it. One
  // character changed and the text is validated as typed.
  if (accepted == 1 && editText == RowValueText(crown_, tag, shop_.Units())) {
    // The last branch can only be M, since a tag other than the four rows got 0 above.
    const double kept = tag == kRowL   ? crown_.ValL
                        : tag == kRowS ? crown_.ValS
                        : tag == kRowV ? crown_.ValV
                                       : crown_.ValM;
    // 17 significant digits bring any double back exactly: 0.1 is written 0.10000000000000001 and
    // reads as the same value. LeaveRow therefore validates this text as metric, whatever units
    // are shown.
    return FormatClassic("%.17g", kept);
  }
  return std::nullopt;
}

TextChoice CrownInputs::Texts() const {
  return {ProgramLanguage(settings_), UnitColumn(shop_.Units())};
}

RowsShown CrownInputs::RowsNow() {
  RowsShown shown;
  for (int tag : {kRowL, kRowS, kRowV, kRowM}) {
    // The outcome and its bounds are remembered, so a refusal can be worded in new units without
    // validating the row again.
    const RowValidation& v = left_[static_cast<std::size_t>(tag)];
    if (!v.validated) continue;
    const std::size_t at = static_cast<std::size_t>(tag);
    if (v.outcome == kAccepted) {
      shown.text[at] = RowValueText(crown_, tag, shop_.Units());
    } else {
      shown.message[at] = Zobr4(v.outcome, tag, v.maximum, v.minimum, Texts());
    }
  }
  std::tie(shown.results, shown.texts) = ResultsNow(shape_.kind, ProgramLanguage(settings_));
  shown.shapeMessage = ShapeFieldTexts().message;
  return shown;
}

std::pair<ResultRows, ResultRowTexts> CrownInputs::ResultsNow(ShapeKind kind, Language language) {
  return ResultsNow(kind, language, shop_.Units());
}

// Language and units are passed in because Reopen shows a protocol's values in the protocol's own,
// not the session's. The texts stay empty where the results are not computed.
std::pair<ResultRows, ResultRowTexts> CrownInputs::ResultsNow(ShapeKind kind, Language language,
                                                              LengthUnits units) {
  std::pair<ResultRows, ResultRowTexts> now;
  now.first = UpdateResultRows(crown_);
  if (now.first.computed) now.second = FormatResultRows(crown_, kind, language, units);
  return now;
}

// While L, h or M is not accepted the points stay as they were and false is returned.
bool CrownInputs::FollowThePoints() {
  // The points follow L, h, M and the shape alone; D is what they give, whatever S is.
  if (crown_.OkL != 1 || crown_.OkV != 1 || crown_.OkM != 1) return false;
  // A profile refused at this length shows no targets at all rather than stale ones.
  std::vector<MeasuringPoint> points;
  if (profileCheck_.ok()) points = MeasuringPoints(profile_, crown_.ValL, crown_.ValM);
  // Equal points end here, so leaving a row without changing it does not cost the operator the
  // readings.
  if (points == points_) return false;
  // A protocol must never mix readings with another table.
  points_ = std::move(points);
  pointsChanged_();
  return true;
}

std::optional<std::pair<ResultRows, ResultRowTexts>> CrownInputs::Reopen(
    const std::array<std::pair<int, std::string>, 3>& rows, const CrownShape& shape,
    Language language, LengthUnits units) {
  // Validated on a copy: a protocol whose values the fields would refuse changes nothing.
  CrownState crown = crown_;
  std::array<RowValidation, kRowCount> left = left_;
  for (const auto& [row, text] : rows) {
    // Each row is validated on the copy the rows before it have changed, so their order in the
    // array can matter.
    left[static_cast<std::size_t>(row)] = ValidateRow(crown, row, text, units);
    if (left[static_cast<std::size_t>(row)].outcome != kAccepted) return std::nullopt;
  }
  crown_ = crown;
  left_ = left;
  // Reads crown_, so it has to follow the copy back. It takes the protocol's kind, as shape_ is
  // still the old one.
  auto results = ResultsNow(shape.kind, language, units);
  shapeFieldRefused_ = false;
  // A circle's protocol keeps the other shapes' parameters the operator set.
  CrownShape reopened = shape_;
  if (shape.kind == ShapeKind::kCircle) {
    reopened.kind = ShapeKind::kCircle;
  } else {
    reopened = shape;
  }
  if (reopened != shape_) {
    shape_ = std::move(reopened);
    shop_.KeepShape(shape_);
  }
  // Rows and shape are both in place by now, so pointsChanged_ is called at most once for the
  // whole protocol.
  FollowTheShape();
  FollowThePoints();
  return results;
}

}  // namespace brimtal
