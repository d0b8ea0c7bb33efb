// Writes COUNT files named TAG-N.dfq into FOLDER through ReplaceFile, as one PC writes its
// Q-DAS files into a folder that others share. Says which failed, and exits 1 if any did.
// Usage: shared_folder_writer FOLDER COUNT TAG

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/file_replacement.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: shared_folder_writer FOLDER COUNT TAG\n");
    return 2;
  }
  const std::string folder = argv[1], tag = argv[3];
  const int count = std::atoi(argv[2]);
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    const std::string path = folder + "/" + tag + "-" + std::to_string(i) + ".dfq";
    const std::string bytes = "K0100 1\r\n" + std::string(4000, 'x') + tag + "\r\n";
    if (const std::error_code error =
            brimtal::ReplaceFile(path, bytes, brimtal::InPlaceFallback::kNever)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.message().c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
