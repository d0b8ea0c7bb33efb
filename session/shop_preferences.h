#pragma once
// The shop's choices, kept in brimtal.ini beside the settings: who grinds where, the
// window's place, the gauge, the shop's history server, the numbers and the folder for
// quality software, and the last shape and tolerance. Each change is written at once and
// silently, like the settings, around every line of the file it does not change; a file
// that could not be read whole is never written over.

#include <optional>
#include <string>
#include <system_error>

#include "geometry/crown_shape.h"
#include "geometry/length_units.h"
#include "qdas/dfq_file.h"
#include "settings/preferences.h"
#include "texts/text_table.h"

namespace brimtal {

// The gauge on a serial port, as the preferences name it (UTF-8): its port and the id of
// its profile.
struct GaugeChoice {
  std::string port;
  std::string profile;
  bool operator==(const GaugeChoice&) const = default;
};

// Numbers for quality software and where the Q-DAS files go, with their encoding
// ("windows-1252", "windows-1250", "utf-8"); UTF-8, "" for none.
struct QualityChoice {
  std::string grinderNumber, operatorNumber, qdasFolder, qdasEncoding, qdasPart;
  bool operator==(const QualityChoice&) const = default;
};

// The next pass's correction table: the folder the grinder's control reads (UTF-8, "" for
// a file dialog each time), the format's id, the gain and the largest correction (mm).
struct CorrectionChoice {
  std::string folder, format;
  double gain = 1.0, clamp = 0.050;
  bool operator==(const CorrectionChoice&) const = default;
};

class ShopPreferences {
 public:
  // Reads what loadPath holds (missing or damaged: the defaults), or savePath's file once
  // there is one, and keeps every change in savePath from then on; until then nothing is
  // written.
  void Load(const std::string& loadPath, std::string savePath);
  const Preferences& kept() const { return preferences_; }
  const std::string& path() const { return path_; }
  // Why changes are kept for this run only, never written: the file read could not be
  // read whole (errc::file_too_large, or ReadFileStart's error), and a save would lose
  // what it holds. None: they are written.
  std::error_code notSaved() const { return file_.unread; }
  const std::string& readPath() const { return readPath_; }

  // Who grinds where (UTF-8): the user's and the computer's names until they are set.
  std::string OperatorName() const;
  std::string GrinderName() const;
  void SetNames(const std::string& operatorName, const std::string& grinderName);

  // The window's size and place from the last run, if it was kept; written only when it
  // moved or changed its size.
  std::optional<WindowPlace> windowPlace() const { return preferences_.window; }
  void KeepWindowPlace(const WindowPlace& place);

  GaugeChoice Gauge() const;
  void ChooseGauge(const GaugeChoice& choice);

  QualityChoice Quality() const;
  // Keeps them; false, keeping nothing, where a number is not 1 to 9999999999.
  bool SetQuality(const QualityChoice& choice);
  // How this PC writes Q-DAS files: its numbers, the encoding, the window's language.
  DfqOptions QDasOptions(Language language) const;

  CorrectionChoice Correction() const;
  // Keeps it; false, keeping nothing, where the gain is not above 0 to 2 or the largest
  // correction not above 0 to 1 mm, or the format is no format's id.
  bool SetCorrection(const CorrectionChoice& choice);

  // The shop's server's connection string (UTF-8), "" for none.
  std::string HistoryServer() const;
  void KeepHistoryServer(const std::string& conninfo);

  // The language brimtal.ini names, if the program speaks it.
  std::optional<Language> KeptLanguage() const;
  void KeepLanguage(Language language);

  // The units lengths are shown, typed and printed in; millimetres unless inches are kept.
  LengthUnits Units() const;
  // Keeps the choice; millimetres chosen where nothing was kept write nothing.
  void ChooseUnits(LengthUnits units);

  void KeepShape(const CrownShape& shape);
  void KeepTolerance(std::optional<double> tolerance);

 private:
  void Save();

  Preferences preferences_;
  PreferencesFile file_;  // as read or last written: a save keeps what it does not change
  std::string path_, readPath_;
};

}  // namespace brimtal
