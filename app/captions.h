#pragma once
// The window's captions that follow the language, in the order the window sets them: the
// window's own list of its controls, named as they are in it. Plain data, no Qt.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/length_units.h"
#include "texts/text_table.h"

namespace brimtal {

enum class CaptionTarget {
  lbCSV,
  btCSV,
  btVypocet,
  lbLpre,
  lbSpre,
  lbVpre,
  lbRpre,
  lbVKpre,
  lbRKpre,
  lbMpre,
  lbLunit,
  lbSunit,
  lbVunit,
  lbRunit,
  lbVKunit,
  lbRKunit,
  lbMunit,
  lbLpost,
  lbSpost,
  lbVpost,
  lbRpost,
  lbVKpost,
  lbRKpost,
  lbMpost,
  lbCSVpost,
  lbTolerance,
  lbToleranceUnit,
  lbReadingsPost,
  btOpen,
  btPdf,
  btPrint,
  lbRoll,
  lbDiameterBefore,
  lbDiameterAfter,
  btHistory,
  btSettings,
  lbShape,
  lbShapeAngle,
  lbShapeCoefficients,
  btShapeTable,
  btShapeImport,
  btRead,
  btCorrection,
};

struct Caption {
  CaptionTarget target;
  std::string_view text;  // Windows-1250
};

inline constexpr std::size_t kCaptionCount = 43;

// Every caption of the window for a language, in the order of CaptionTarget. Unit labels
// are always metric; message labels empty.
std::array<Caption, kCaptionCount> ApplyTexts(Language language,
                                              LengthUnits units = LengthUnits::kMetric);

// The language a language button's Tag names (btCZ 0, btEN 1, btD 2); none for a tag no
// button has.
std::optional<Language> LanguageOfTag(int tag);

// The object name of a language's button: "bt" and its letters ("btCZ"), German's "btD",
// the name it has always had.
std::string LanguageButtonName(Language language);

}  // namespace brimtal
