#pragma once
// The next pass's correction table for the grinder's control: made from what is measured
// now with the shop's gain and largest correction, in the format the shop chose, and
// written where the control reads it (the shop's correction folder, named by the roll and
// the time) or where the operator chooses.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "correction/correction_table.h"
#include "correction/format_catalog.h"
#include "crown_inputs.h"
#include "history/history_store.h"
#include "measurement.h"
#include "measuring_sheet.h"
#include "program_settings.h"
#include "session_paths.h"
#include "shop_preferences.h"

namespace brimtal {

// A table made and ready to write, or why none can be (Windows-1250).
struct CorrectionFile {
  std::string bytes;        // in the format's encoding: what the control reads
  std::string fileName;     // UTF-8: the roll and the time, the format's extension
  std::string extension;    // ".csv"
  std::string formatName;   // UTF-8, for the file dialog's filter
  std::string refusal;      // Windows-1250; "" when the table is made
  double extraStock = 0.0;  // the lift, mm on the radius: the least extra stock it costs
  // What the history keeps with the grind once the table is written; no uuid for a
  // measurement without a roll, which the history has no grind of.
  CorrectionKept kept;
  bool ok() const { return refusal.empty(); }
};

// The target a correction is made for, as the roll's next grind must match it to say how
// much it helped: the shape, its parameters, h and L.
std::string CorrectionTarget(const CrownInputs& inputs);

// What became of a table written.
struct CorrectionWritten {
  bool written = false;
  std::string path;    // UTF-8, where it went
  std::string status;  // Windows-1250: "Correction written: <path>" or why not
};

class GrinderCorrection {
 public:
  GrinderCorrection(const SessionPaths& paths, const ProgramSettings& settings,
                    const ShopPreferences& shop, const CrownInputs& inputs,
                    const Measurement& measurement, std::function<LocalHistory*()> local);

  // Shipped: in the data folder or beside the program; the shop's own beside the settings.
  std::vector<std::string> FormatFolders() const;
  std::vector<CatalogFormat> Formats() const;

  // The correction of what is measured now, with the shop's gain and largest correction;
  // refused while the inputs or the readings give none.
  Correction Current() const;

  // The target deepened by that correction, relative to the middle, as the plot draws it
  // (mm, x signed); empty while none can be made.
  std::vector<PlotPoint> Curve() const;

  // The table for the chosen format at now (seconds since 1970, UTC), with where it came
  // from in the format's comments.
  CorrectionFile Make(std::int64_t now) const;

  // Into the shop's correction folder, through a temporary file and a rename, under a name
  // nothing has yet. The folder: "" when none is set, and the window asks for a file.
  std::string Folder() const;
  CorrectionWritten WriteIntoFolder(const CorrectionFile& file) const;
  // A table written at path (UTF-8) by other means, the file dialog's, through the
  // documents' own safe write: problem "" when it was written. What the status line says.
  std::string Written(const CorrectionFile& file, const std::string& path,
                      const std::string& problem) const;

 private:
  std::string RefusalOf(const Correction& correction) const;
  std::string WrittenStatus(const CorrectionFile& file, const std::string& path,
                            const std::string& problem) const;
  // Kept with its grind in this PC's history, where the grind is there: a correction
  // written before its grind was recorded is the file's alone.
  void Keep(const CorrectionFile& file) const;

  const SessionPaths& paths_;
  const ProgramSettings& settings_;
  const ShopPreferences& shop_;
  const CrownInputs& inputs_;
  const Measurement& measurement_;
  std::function<LocalHistory*()> local_;
};

}  // namespace brimtal
