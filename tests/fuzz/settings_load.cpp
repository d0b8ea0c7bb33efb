// Any bytes, any length, as the settings file: the loaded record is always usable.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  // Memory-backed where there is such a directory: the file is rewritten for every input.
  static const std::string path = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                  std::string("/brimtal-fuzz-") + std::to_string(getpid()) + ".CFG";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  brimtal::TSettingsRecord settings;
  brimtal::ResetSettings(settings);
  brimtal::LoadSettings(settings, path);
  FUZZ_CHECK(settings.Language <= 2);
  FUZZ_CHECK(settings.UnitSystem == 0);
  FUZZ_CHECK(settings.DataFile[brimtal::kDataFileSize - 1] == '\0');
  FUZZ_CHECK(!settings.DataFileView().empty());
  if (size >= brimtal::kSettingsFileSize) {
    // A full record keeps its path bytes, apart from the repaired last one.
    FUZZ_CHECK(data[8] == '\0' ||
               std::memcmp(settings.DataFile, data + 8, brimtal::kDataFileSize - 1) == 0);
  } else {
    FUZZ_CHECK(settings.DataFileView() == brimtal::DefaultDataFileName);
  }
  const brimtal::TSettingsRecord again = brimtal::DecodeSettings(brimtal::EncodeSettings(settings));
  FUZZ_CHECK(std::memcmp(&again, &settings, sizeof settings) == 0);
  return 0;
}
