// Any bytes as a point table's CSV file: no crash; an accepted table written again and
// read back is the same table, and one the session takes; a refused file says where and
// changes nothing in the session.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fuzz_check.h"
#include "geometry/point_table_csv.h"
#include "session/session.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace brimtal;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TableFileImport read = ParsePointTableCsv(bytes);
  if (read.ok()) {
    FUZZ_CHECK(read.table.size() >= kFewestTablePoints && read.table.size() <= kMostTablePoints);
    CrownShape shape;
    shape.kind = ShapeKind::kPointTable;
    shape.table = read.table;
    FUZZ_CHECK(CheckParameters(shape).ok());
    const TableFileImport again = ParsePointTableCsv(FormatPointTableCsv(read.table));
    FUZZ_CHECK(again.ok() && again.table == read.table);
  } else {
    FUZZ_CHECK(read.table.empty());
    FUZZ_CHECK(read.problem == TableFileProblem::kNoPairs ? read.line == 0 : read.line >= 1);
  }

  // Through the session, from a file: only an accepted table changes its shape.
  static const std::string path = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                  std::string("/brimtal-fuzz-") + std::to_string(getpid()) + ".csv";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  static Session session("/nonexistent/brimtal");  // never started: nothing is saved
  const CrownShape before = session.Inputs().shape();
  const ShapeChange change = session.Inputs().ImportPointTable(path);
  FUZZ_CHECK(change.accepted == read.ok());
  if (read.ok()) {
    FUZZ_CHECK(session.Inputs().shape().kind == ShapeKind::kPointTable);
    FUZZ_CHECK(session.Inputs().shape().table == read.table);
  } else {
    FUZZ_CHECK(session.Inputs().shape() == before);
    FUZZ_CHECK(!change.message.empty());
  }
  return 0;
}
