// The domain code on its own: one field exit, the protocol in memory, the protocol on disk
// beside its floor (the same bytes, one write call, the same flush and rename), and a
// small file read under a large limit beside its floor.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "geometry/point_table_csv.h"
#include "geometry/result_rows.h"
#include "geometry/validation.h"
#include "platform/file_reading.h"
#include "report/protocol.h"
#include "report/protocol_writer.h"
#include "session/row_texts.h"

namespace brimtal {
namespace {

// One exit from a row edit: parse, validate, compose the message, derive the results.
void BM_FieldExit(benchmark::State& state, int tag, const char* text) {
  CrownState crown;
  ValidateRow(crown, kRowL, "2");
  ValidateRow(crown, kRowS, "100");
  for (auto _ : state) {
    RowValidation result = ValidateRow(crown, tag, text);
    std::string message = Zobr4(result.outcome, tag, result.maximum, result.minimum, {kEnglish, 0});
    ResultRows rows = UpdateResultRows(crown);
    ResultRowTexts texts = FormatResultRows(crown);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(message);
    benchmark::DoNotOptimize(rows);
    benchmark::DoNotOptimize(texts);
  }
}
BENCHMARK_CAPTURE(BM_FieldExit, ShowingResults, kRowV, "0,5");
BENCHMARK_CAPTURE(BM_FieldExit, LimitMessage, kRowL, "7");

// L = 6 with M = 10 is the largest table the window accepts (301 rows); M = 1 fills 1000.
void BM_ProtocolToMemory(benchmark::State& state) {
  const ProtocolValues values{6, 0.001, 9000, 750, static_cast<double>(state.range(0))};
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string protocol = FormatProtocol(values, kCzech);
    bytes = protocol.size();
    benchmark::DoNotOptimize(protocol);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_ProtocolToMemory)->Arg(10)->Arg(1)->ArgName("M");

std::string BenchDirectory() {
  const auto dir = std::filesystem::temp_directory_path() / "brimtal-bench";
  std::filesystem::create_directories(dir);
  return dir.string();
}

const ProtocolValues kLargest{6, 0.001, 9000, 750, 10};

void BM_ProtocolToFile(benchmark::State& state) {
  const std::string path = BenchDirectory() + "/protocol.txt";
  for (auto _ : state) {
    if (WriteProtocol(path, kLargest, kCzech)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_ProtocolToFile)->UseRealTime();

// The floor: the same bytes, formatted beforehand, in one write, flushed and renamed.
void BM_ProtocolToFileFloor(benchmark::State& state) {
  const std::string dir = BenchDirectory();
  const std::string path = dir + "/floor.txt", temp = dir + "/.floor.txt.tmp";
  const std::string bytes = FormatProtocol(kLargest, kCzech);
  for (auto _ : state) {
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok =
        fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ok && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      fsync(dirFd);
      close(dirFd);
    }
    if (!ok) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_ProtocolToFileFloor)->UseRealTime();

// A small point table imported under the table file's limit, beside the same file read
// under a limit just above its size: reading must cost what the file holds, not the limit.
void BM_SmallFileRead(benchmark::State& state, std::size_t limit) {
  const std::string path = BenchDirectory() + "/table.csv";
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fputs("x;depth\n-1000;0,1\n0;0\n1000;0,1\n", file);
    std::fclose(file);
  }
  std::string bytes;
  for (auto _ : state) {
    if (ReadFileStart(path, limit, bytes)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK_CAPTURE(BM_SmallFileRead, TableLimit, kLargestTableFile)->UseRealTime();
BENCHMARK_CAPTURE(BM_SmallFileRead, Floor, 64)->UseRealTime();

}  // namespace
}  // namespace brimtal

BENCHMARK_MAIN();
