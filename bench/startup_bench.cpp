// Start-up to first paint, and peak memory, of probe programs run alternately.
// Usage: startup_bench ROUNDS NAME=PROGRAM [NAME=PROGRAM ...]
// Prints one line per probe: name, median milliseconds, median peak RSS in KiB.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

// Runs every probe once unmeasured, then in rounds of alternating order, and prints medians.
// RunOnce starts a probe with its standard output on a pipe and subtracts its own clock reading
// from the number the probe prints, so a probe must print nanoseconds of CLOCK_MONOTONIC, which
// all processes share. Each successful run adds one entry to both of the probe's vectors, and any
// failure ends the program.
extern char** environ;

namespace {

struct Probe {
  std::string name, program;
  std::vector<double> millis, rssKiB;
};

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool RunOnce(Probe& probe) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  char* argv[] = {probe.program.data(), nullptr};
  pid_t pid = 0;
  const long long start = NowNs();
  const int spawned = posix_spawn(&pid, probe.program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed, or the read loop below would never see the end of the
  // pipe.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return false;
  }
  std::string out;
  char buf[64];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  // Gives the usage of this child alone, where RUSAGE_CHILDREN would keep the largest of all
  // children so far.
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) return false;
  // Subtracted as integers before scaling: 5120000000 printed against a start of 5000000000 gives
  // 120 ms.
  probe.millis.push_back(static_cast<double>(std::atoll(out.c_str()) - start) / 1e6);
  probe.rssKiB.push_back(static_cast<double>(usage.ru_maxrss));
  return true;
}

// Sorts its own copy. The input must not be empty; 10, 20, 30, 40 gives 25.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ROUNDS NAME=PROGRAM...\n", argv[0]);
    return 2;
  }
  // Text that is no number counts as 0 and becomes one round, so the medians have a value.
  const int rounds = std::max(1, std::atoi(argv[1]));
  std::vector<Probe> probes;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // Split at the first '=', so a program's path may contain more.
    const auto eq = arg.find('=');
    if (eq == std::string::npos) return 2;
    probes.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}, {}});
  }
  // One unmeasured round warms the page cache for every probe alike.
  for (Probe& probe : probes) {
    // The copy takes the measurement and is thrown away.
    Probe warm = probe;
    if (!RunOnce(warm)) {
      std::fprintf(stderr, "%s failed to start or paint\n", probe.name.c_str());
      return 1;
    }
  }
  for (int round = 0; round < rounds; ++round) {
    // Alternate the order, so neither probe always runs right after the other.
    for (std::size_t k = 0; k < probes.size(); ++k) {
      // Two probes run as A B, then B A.
      Probe& probe = probes[round % 2 ? probes.size() - 1 - k : k];
      if (!RunOnce(probe)) {
        std::fprintf(stderr, "%s failed\n", probe.name.c_str());
        return 1;
      }
    }
  }
  for (const Probe& probe : probes) {
    std::printf("%s %.2f %.0f\n", probe.name.c_str(), Median(probe.millis), Median(probe.rssKiB));
  }
  return 0;
}
