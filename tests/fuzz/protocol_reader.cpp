// Any bytes as a protocol to reopen. The reader takes only what Brimtal writes: a protocol
// it accepts, written again from what it read, is the same bytes and reads back the same.
// The session reopens it and writes it back the same (its RK line follows the session's
// S, which no protocol holds); a refused file changes nothing in the session.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "geometry/crown_formulas.h"
#include "geometry/validation.h"
#include "platform/file_reading.h"
#include "report/protocol_reader.h"
#include "session/session.h"

namespace {

using namespace brimtal;

std::string ScratchPath(const char* name) {
  return (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/brimtal-fuzz-") +
         std::to_string(getpid()) + name;
}

std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  for (std::size_t end; (end = bytes.find("\r\n")) != std::string_view::npos;) {
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  if (!bytes.empty()) lines.push_back(bytes);
  return lines;
}

// A line of a protocol written before, as this version writes it: a zero's figure without
// its sign ("-0.000" becomes " 0.000") and an asymmetric target row one column longer, its
// bar in the centre line.
std::string AsWrittenNow(std::string_view before) {
  std::string line(before);
  if (line.size() == 48 && line[34] == '|') line.insert(6, 1, ' ');
  for (std::size_t at = line.find("-0.000"); at != std::string::npos;
       at = line.find("-0.000", at + 1)) {
    if ((at == 0 || line[at - 1] == ' ') && (at + 6 == line.size() || line[at + 6] == ' ')) {
      line[at] = ' ';
    }
  }
  return line;
}

// The same lines, apart from the circle's RK line and what older versions wrote otherwise:
// a zero as "-0.000", an asymmetric target row one column short.
bool SameApartFrom(std::string_view written, std::string_view read, bool circle) {
  const std::vector<std::string_view> a = Lines(written), b = Lines(read);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i] || (circle && i == 8)) continue;
    if (a[i] != AsWrittenNow(b[i])) return false;
  }
  return true;
}

struct Snapshot {
  Language language = kCzech;
  std::vector<MeasuringPoint> points;
  std::vector<PointReadings> readings;
  std::optional<double> tolerance;
  CrownShape shape;
  std::vector<std::string> values;  // L, S, h, D, VK, RK, M as the sheet shows them
  bool operator==(const Snapshot&) const = default;
};

Snapshot Of(const Session& session) {
  Snapshot s{session.language(),
             session.Inputs().points(),
             session.Measuring().measurements().readings,
             session.Measuring().measurements().tolerance,
             session.Inputs().shape(),
             {}};
  for (const SheetValue& value : session.Measuring().Sheet().values)
    s.values.push_back(value.number);
  return s;
}

Session& TheSession() {
  static Session session("/nonexistent/brimtal");  // never started: nothing is saved
  static const bool ready = [] {
    session.Inputs().LeaveRow(kRowS, "100");  // Calculate needs S; no protocol holds it
    return true;
  }();
  (void)ready;
  return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<ParsedProtocol> read = ParseProtocol(bytes);
  const bool circle = read && read->shape.kind == ShapeKind::kCircle;
  if (read) {
    FUZZ_CHECK(read->language < kLanguageCount);
    const ProtocolValues values{read->ValL, read->ValV, CrownDiameter(read->ValL, read->ValV),
                                0.0,        read->ValM, read->shape};
    FUZZ_CHECK(read->measurements.readings.size() == ProtocolPoints(values).size());
    const std::string written = FormatProtocol(values, read->language, read->measurements,
                                               read->roll, nullptr, read->summaryForm);
    FUZZ_CHECK(SameApartFrom(written, bytes, circle));
    const std::optional<ParsedProtocol> again = ParseProtocol(written);
    FUZZ_CHECK(
        again && again->language == read->language && again->ValL == read->ValL &&
        again->ValV == read->ValV && again->ValM == read->ValM && again->shape == read->shape &&
        again->measurements.readings == read->measurements.readings &&
        again->measurements.tolerance == read->measurements.tolerance && again->roll == read->roll);
  }

  static const std::string path = ScratchPath(".txt"), out = ScratchPath("-out.txt");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  Session& session = TheSession();
  const Snapshot before = Of(session);
  const Reopening reopened = session.Docs().Reopen(path);
  if (!reopened.opened) {
    FUZZ_CHECK(Of(session) == before);
    FUZZ_CHECK(!reopened.message.empty());
    return 0;
  }
  FUZZ_CHECK(read.has_value());
  FUZZ_CHECK(session.language() == read->language);
  FUZZ_CHECK(session.Inputs().shape().kind == read->shape.kind);
  FUZZ_CHECK(session.Measuring().measurements().readings == read->measurements.readings);
  // What was opened is written again: the same bytes but for the RK line; one written
  // before the next pass was said now says it.
  const WriteOutcome outcome = session.Docs().Calculate(out);
  FUZZ_CHECK(!outcome.error);
  std::string rewritten;
  FUZZ_CHECK(!ReadFileStart(out, 1 << 20, rewritten));
  const ProtocolValues values{read->ValL, read->ValV, CrownDiameter(read->ValL, read->ValV),
                              0.0,        read->ValM, read->shape};
  const std::string now =
      read->summaryForm == SummaryForm::kWithNextPass
          ? std::string(bytes)
          : FormatProtocol(values, read->language, read->measurements, read->roll);
  FUZZ_CHECK(SameApartFrom(rewritten, now, circle));
  return 0;
}
