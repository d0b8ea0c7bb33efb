// What a library loaded on first use costs when it is first used: the time to load it
// (with everything it links) and the memory it adds, in a fresh process with the toolkit
// already started, as in the program. Usage: module_load_probe FILE ENTRY
// Prints: microseconds, KiB of resident memory added.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/loadable_module.h"

namespace {

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE ENTRY\n", argv[0]);
    return 2;
  }
  int qtArgc = 1;
  char* qtArgs[] = {argv[0], nullptr};
  QApplication application(qtArgc, qtArgs);
  const long before = ResidentKiB();
  const auto start = std::chrono::steady_clock::now();
  const brimtal::LoadedModule loaded = brimtal::LoadModule(argv[1], argv[2]);
  const auto took = std::chrono::steady_clock::now() - start;
  if (loaded.table == nullptr) {
    std::fprintf(stderr, "%s\n", loaded.error.c_str());
    return 1;
  }
  std::printf(
      "%lld %ld\n",
      static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()),
      ResidentKiB() - before);
  return 0;
}
