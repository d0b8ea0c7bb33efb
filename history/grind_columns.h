#pragma once
// The grind table's columns in one list, with how a record fills them and is filled from
// them: both histories write and read a whole grind through it, so that a new column is a
// migration and a line here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "grind_record.h"

namespace brimtal {

enum class ColumnKind { kInteger, kReal, kText, kBytes };

// One column's value as an engine takes it; null where the record has nothing.
struct ColumnValue {
  bool null = true;
  std::int64_t integer = 0;
  double real = 0.0;
  std::string text;  // text, or the bytes of a kBytes column
};

// How a side is kept: 0 left, 1 right.
int SideCode(Side side);
Side SideFromCode(std::int64_t code);

struct GrindColumn {
  std::string_view name;
  ColumnKind kind;
};

inline constexpr std::size_t kGrindColumnCount = 29;
using GrindRow = std::array<ColumnValue, kGrindColumnCount>;

extern const std::array<GrindColumn, kGrindColumnCount> kGrindColumns;

// "uuid, recorded_at, ..., protocol": for INSERT and SELECT alike.
std::string GrindColumnList();

GrindRow GrindRowOf(const GrindRecord& record);
// The record of a row read in the columns' order, without its readings.
GrindRecord GrindOfRow(const GrindRow& row);

}  // namespace brimtal
