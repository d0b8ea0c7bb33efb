/*
 * Converts a grind record to a row of column values and back, and names the columns in the same
 * order. Position is the only link between the three: entry i of kGrindColumns, of the row
 * GrindRowOf builds and of the row GrindOfRow reads must mean the same column. The small helpers
 * at the top settle when a value is null, so that an absent value and an empty or zero one stay
 * distinct.
 */
#include "grind_columns.h"

namespace brimtal {
namespace {

ColumnValue Integer(std::int64_t value) {
  ColumnValue v;
  v.null = false;
  v.integer = value;
  return v;
}

// An absent value leaves the default ColumnValue, which is null; a present 0.0 is stored as a
// number.
ColumnValue Real(std::optional<double> value) {
  ColumnValue v;
  if (!value) return v;
  v.null = false;
  v.real = *value;
  return v;
}

// Text and bytes are null only where the record says nothing: an empty protocol is the
// file as written.
ColumnValue Text(std::string value) {
  ColumnValue v;
  v.null = false;
  v.text = std::move(value);
  return v;
}

ColumnValue OptionalText(const std::optional<std::string>& value) {
  return value ? Text(*value) : ColumnValue{};
}

std::optional<std::string> OptionalTextOf(const ColumnValue& v) {
  return v.null ? std::nullopt : std::optional<std::string>(v.text);
}

std::optional<double> OptionalReal(const ColumnValue& v) {
  return v.null ? std::nullopt : std::optional<double>(v.real);
}

}  // namespace

int SideCode(Side side) {
  return side == Side::kLeft ? 0 : 1;
}

Side SideFromCode(std::int64_t code) {
  // Any code other than 0 reads as right.
  return code == 0 ? Side::kLeft : Side::kRight;
}

// A new column goes at the same position here and in GrindRowOf, with its index in GrindOfRow and
// kGrindColumnCount raised. An array accepts too few entries without an error, leaving the last
// ones with an empty name.
const std::array<GrindColumn, kGrindColumnCount> kGrindColumns = {{
    {"uuid", ColumnKind::kText},
    {"recorded_at", ColumnKind::kInteger},
    {"roll_id", ColumnKind::kText},
    {"grinder", ColumnKind::kText},
    {"operator_name", ColumnKind::kText},
    {"language", ColumnKind::kInteger},
    {"length_l", ColumnKind::kReal},
    {"wheel_width_s", ColumnKind::kReal},
    {"crown_rise_h", ColumnKind::kReal},
    {"spacing_m", ColumnKind::kReal},
    {"circle_d", ColumnKind::kReal},
    {"wheel_rise_vk", ColumnKind::kReal},
    {"dressing_rk", ColumnKind::kReal},
    {"tolerance", ColumnKind::kReal},
    {"diameter_before", ColumnKind::kReal},
    {"diameter_after", ColumnKind::kReal},
    {"shape", ColumnKind::kText},
    {"shape_parameters", ColumnKind::kText},
    {"largest_deviation", ColumnKind::kReal},
    {"largest_deviation_x", ColumnKind::kReal},
    {"largest_deviation_side", ColumnKind::kInteger},
    {"achieved_crown", ColumnKind::kReal},
    {"taper", ColumnKind::kReal},
    {"largest_residual", ColumnKind::kReal},
    {"verdict", ColumnKind::kInteger},
    {"protocol_path", ColumnKind::kText},
    {"protocol", ColumnKind::kBytes},
    {"operator_number", ColumnKind::kText},
    {"grinder_number", ColumnKind::kText},
}};

std::string GrindColumnList() {
  std::string list;
  for (const GrindColumn& column : kGrindColumns) {
    if (!list.empty()) list += ", ";
    list += column.name;
  }
  return list;
}

GrindRow GrindRowOf(const GrindRecord& r) {
  const auto& worst = r.largestDeviation;
  // In the order of kGrindColumns. An entry left out still compiles: those after it move up one
  // column and the last becomes null. The three largest-deviation columns are filled or null
  // together.
  return {Text(r.uuid),
          Integer(r.time),
          Text(r.rollId),
          Text(r.grinder),
          Text(r.operatorName),
          Integer(r.language),
          Real(r.L),
          Real(r.S),
          Real(r.h),
          Real(r.M),
          Real(r.D),
          Real(r.VK),
          Real(r.RK),
          Real(r.tolerance),
          Real(r.diameterBefore),
          Real(r.diameterAfter),
          Text(r.shape),
          Text(r.shapeParameters),
          Real(worst ? std::optional(worst->deviation) : std::nullopt),
          Real(worst ? std::optional(worst->x) : std::nullopt),
          worst ? Integer(SideCode(worst->side)) : ColumnValue{},
          Real(r.achievedCrown),
          Real(r.taper),
          Real(r.largestResidual),
          Integer(VerdictCode(r.verdict)),
          Text(r.protocolPath),
          Text(r.protocolBytes),
          OptionalText(r.operatorNumber),
          OptionalText(r.grinderNumber)};
}

GrindRecord GrindOfRow(const GrindRow& row) {
  GrindRecord r;
  r.uuid = row[0].text;
  r.time = row[1].integer;
  r.rollId = row[2].text;
  r.grinder = row[3].text;
  r.operatorName = row[4].text;
  r.language = static_cast<std::uint32_t>(row[5].integer);
  // The plain numbers sit side by side in columns 6 to 12, so this order must match theirs:
  // numbers[0] is L from length_l, numbers[6] is RK from dressing_rk.
  double* const numbers[] = {&r.L, &r.S, &r.h, &r.M, &r.D, &r.VK, &r.RK};
  for (std::size_t i = 0; i < 7; ++i) *numbers[i] = row[6 + i].real;
  r.tolerance = OptionalReal(row[13]);
  r.diameterBefore = OptionalReal(row[14]);
  r.diameterAfter = OptionalReal(row[15]);
  r.shape = row[16].text;
  r.shapeParameters = row[17].text;
  // The deviation's own column decides for all three; its position and side are read only when it
  // is not null.
  if (!row[18].null) {
    r.largestDeviation = GrindDeviation{row[18].real, row[19].real, SideFromCode(row[20].integer)};
  }
  r.achievedCrown = OptionalReal(row[21]);
  r.taper = OptionalReal(row[22]);
  r.largestResidual = OptionalReal(row[23]);
  // A code VerdictFromCode does not know becomes kNone, so the rest of the record can still be
  // read.
  r.verdict = VerdictFromCode(row[24].integer).value_or(Verdict::kNone);
  r.protocolPath = row[25].text;
  r.protocolBytes = row[26].text;
  // Null comes back as no number, while an empty text stays an empty text.
  r.operatorNumber = OptionalTextOf(row[27]);
  r.grinderNumber = OptionalTextOf(row[28]);
  return r;
}

}  // namespace brimtal
