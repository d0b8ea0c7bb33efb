// Any bytes as a control's table format file: no crash; a format that is read names a line
// template that places its stations, and a table written in it is bounded by what the
// format's texts can expand to, ends every line, and is the same bytes written twice.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "correction/table_writing.h"
#include "fuzz_check.h"

namespace {

const brimtal::Correction& FixedCorrection() {
  static const brimtal::Correction correction = [] {
    std::vector<brimtal::MeasuringPoint> points;
    std::vector<brimtal::PointReadings> readings;
    for (double x = 0; x <= 500; x += 50) {
      points.push_back({x, 0.0});
      readings.push_back({-0.003 + 1e-5 * x, 0.002 - 2e-8 * x * x});
    }
    return brimtal::MakeCorrection(points, readings, 500, 50, {1.0, 0.05});
  }();
  return correction;
}

// The most a text of the format writes: a placeholder is 3 bytes or more, and none writes
// more than 40 bytes beside the name and the roll.
FUZZ_CHECKER std::size_t MostWritten(std::string_view text, std::size_t names) {
  return text.size() * 14 + names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace brimtal;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const FormatParse parse = ParseTableFormat(text, "fuzz");
  if (!parse.ok()) return 0;
  const TableFormat& format = parse.format;
  FUZZ_CHECK(!format.line.empty() && !format.lineEnd.empty() && !format.name.empty());
  FUZZ_CHECK(format.layout.pointLimit >= kFewestStations &&
             format.layout.pointLimit <= kMostStations);

  // Few stations keep a run fast; the writer's own bound holds for any number.
  const CorrectionTable table = TabulateCorrection(
      FixedCorrection(), format.layout, std::min<std::size_t>(format.layout.pointLimit, 40));
  FUZZ_CHECK(table.size() >= kFewestStations && table.size() <= 40);
  Provenance provenance;
  provenance.roll = "R\n1";
  provenance.filter = FixedCorrection().filter;
  const std::string written = WriteCorrectionTable(format, table, provenance);
  FUZZ_CHECK(written.size() <= kLargestWrittenTable);
  FUZZ_CHECK(written == WriteCorrectionTable(format, table, provenance));
  if (written.empty()) return 0;
  FUZZ_CHECK(std::string_view(written).ends_with(format.lineEnd));

  const std::size_t names = format.name.size() + provenance.roll.size() + 64;
  std::size_t most =
      format.commentPrefix.empty()
          ? 0
          : 12 * (format.commentPrefix.size() + format.lineEnd.size() + 400) + format.name.size();
  for (const std::string& line : format.header) most += MostWritten(line, names);
  for (const std::string& line : format.footer) most += MostWritten(line, names);
  most += table.size() * MostWritten(format.line, names);
  most += (format.header.size() + format.footer.size() + table.size()) * format.lineEnd.size();
  FUZZ_CHECK(written.size() <= most);
  return 0;
}
