/*
 * Turns the outcome of reading a point table into one message, and brings pasted text into the
 * form the CSV parser takes.
 */
#include "table_file_texts.h"

#include <algorithm>

#include "geometry/crown_shape.h"
#include "platform/classic_locale.h"
#include "texts/text_table.h"

namespace brimtal {

std::string TableFileProblemText(const TableFileImport& read, TextChoice texts) {
  const auto text = [&](TextId id) { return std::string(TextTable(id, texts.language)); };
  std::string reason;
  switch (read.problem) {
    case TableFileProblem::kNone:
      // A table that was read leaves at once, so no line number is put before an empty reason.
      return {};
    case TableFileProblem::kNoPairs:
      reason = text(txTableNoPairs);
      break;
    case TableFileProblem::kNotTwoFields:
      reason = text(txTableNotTwoFields);
      break;
    case TableFileProblem::kNotANumber:
      reason = text(txNotANumber);
      break;
    case TableFileProblem::kNotIncreasing:
      reason = text(txTableNotIncreasing);
      break;
    case TableFileProblem::kTooManyPoints:
      // The count problems borrow the shape's own wording, with the limit passed as the number to
      // show.
      reason = ShapeProblemText(
          {ShapeProblem::kTooManyPoints, static_cast<double>(kMostTablePoints)}, texts);
      break;
    case TableFileProblem::kTooFewPoints:
      reason = ShapeProblemText(
          {ShapeProblem::kTooFewPoints, static_cast<double>(kFewestTablePoints)}, texts);
      break;
  }
  return read.line > 0
             ? FormatClassic("%s %zu: %s", text(txTableLine).c_str(), read.line, reason.c_str())
             : reason;
}

TableFileImport ReadPastedTable(std::string_view cp1250Text) {
  std::string csv(cp1250Text);
  // "1,5", a tab and "2" become "1,5;2", two fields with the decimal comma intact.
  std::replace(csv.begin(), csv.end(), '\t', ';');
  return ParsePointTableCsv(csv);
}

}  // namespace brimtal
