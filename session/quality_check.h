#pragma once
// What Settings' OK says of the quality numbers and the Q-DAS folder before they are kept:
// a number out of range is refused, never cut or changed, and named with its field; a
// Q-DAS folder that is no folder is said, since the operator would learn it only at the
// next grind, but kept if asked again: the folder is the shop's to make.

#include <string>

#include "shop_preferences.h"
#include "texts/text_table.h"

namespace brimtal {

enum class QualityField { kNone, kOperatorNumber, kGrinderNumber, kQDasFolder };

struct QualityCheck {
  QualityField field = QualityField::kNone;  // where the focus goes; none when all is well
  std::string text;                          // Windows-1250; "" when all is well
  bool refused = false;  // a number: never kept; a folder: kept when OK is pressed again
};

QualityCheck CheckQuality(const QualityChoice& choice, Language language);

// What a folder another program reads from is, said in the texts given for a folder that
// is not there, a file where it should be, and one that cannot be reached (followed by the
// system's reason); "" when it is a folder.
std::string FolderWarningText(const std::string& folder, TextId missing, TextId notAFolder,
                              TextId unreachable, Language language);

}  // namespace brimtal
