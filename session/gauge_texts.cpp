/*
 * Words the gauge's state, a refused reading and a profile's trouble as single lines in the
 * language asked for. Three switches turn an enum value into a text table ID, and the functions
 * after them join that wording to the details at hand. Port names, IDs, paths and fault details
 * come in as UTF-8 and are converted before they are joined, while a gauge's line and a reading
 * are appended as they are. Nothing is kept between calls, so their order does not matter.
 */
#include "gauge_texts.h"

#include "file_texts.h"
#include "gauge/profile_catalog.h"
#include "texts/cp1250.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// kNone shares the failed wording only to complete the switch: GaugeStateText returns before
// asking for it. Without a default label, a compiler that checks enum switches can point out a
// state added later.
TextId StateText(GaugeState state) {
  switch (state) {
    case GaugeState::kConnected:
      return txGaugeConnected;
    case GaugeState::kReading:
      return txGaugeReading;
    case GaugeState::kWaiting:
      return txGaugeWaiting;
    case GaugeState::kNoAnswer:
      return txGaugeNoAnswer;
    case GaugeState::kGone:
      return txGaugeGone;
    case GaugeState::kBusy:
      return txGaugeBusy;
    case GaugeState::kNotFound:
      return txGaugeNotFound;
    case GaugeState::kNoProfile:
      return txGaugeNoProfile;
    case GaugeState::kNone:
    case GaugeState::kFailed:
      break;
  }
  return txGaugeFailed;
}

// Expects a line that was refused: kNone would be worded as a line that matched no pattern.
TextId RefusalText(GaugeRefusal refusal) {
  switch (refusal) {
    case GaugeRefusal::kOtherUnit:
      return txGaugeOtherUnit;
    case GaugeRefusal::kErrorCode:
      return txGaugeErrorCode;
    case GaugeRefusal::kCut:
      return txGaugeCut;
    case GaugeRefusal::kNoise:
      return txGaugeNoise;
    case GaugeRefusal::kLate:
      return txGaugeLate;
    case GaugeRefusal::kNone:
    case GaugeRefusal::kNoMatch:
      break;
  }
  return txGaugeNoMatch;
}

TextId FaultText(ProfileFault fault) {
  switch (fault) {
    case ProfileFault::kNotKeyValue:
      return txProfileNotKeyValue;
    case ProfileFault::kUnknownKey:
      return txProfileUnknownKey;
    case ProfileFault::kBadValue:
      return txProfileBadValue;
    case ProfileFault::kBadPattern:
      return txProfileBadPattern;
    case ProfileFault::kMissingPattern:
      return txProfileMissingPattern;
    case ProfileFault::kBadGroup:
      return txProfileBadGroup;
    case ProfileFault::kUnreadable:
      return txCannotBeRead;
    case ProfileFault::kTooLarge:
      break;
  }
  return txProfileTooLarge;
}

}  // namespace

// The result is a view into port, so it lives no longer than the caller's text. In "/dev/ttyUSB0"
// the last slash is at 4 and the name starts at 5; a port ending in a slash gives "".
std::string_view ShortPortName(std::string_view port) {
  const std::size_t slash = port.find_last_of("/\\");
  return slash == std::string_view::npos ? port : port.substr(slash + 1);
}

std::string GaugeStateText(GaugeState state, std::string_view port, std::string_view profile,
                           Language language) {
  if (state == GaugeState::kNone) return {};
  std::string text(TextTable(txGauge, language));
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on " " + string.
  if (!port.empty()) {
    text += ' ';
    text += Utf8ToCp1250(ShortPortName(port));
  }
  // Each optional part brings its own leading space, so a profile without a port still reads
  // "Gauge (plain): ".
  if (!profile.empty()) {
    text += " (";
    text += Utf8ToCp1250(profile);
    text += ')';
  }
  text += ": ";
  text += TextTable(StateText(state), language);
  return text;
}

std::string GaugeRefusalText(const GaugeLine& line, Language language) {
  std::string text = std::string(TextTable(txGaugeRefused, language)) + ": " +
                     std::string(TextTable(RefusalText(line.refusal), language));
  if (!line.shown.empty()) text += ": " + line.shown;  // printable ASCII
  return text;
}

std::string NoCellText(std::string_view reading, Language language) {
  std::string text(TextTable(txGaugeRefused, language));
  text += ": ";
  text += TextTable(txGaugeNoCell, language);
  text += ": ";
  // Not converted: it is Windows-1250 already, and a second conversion would take its bytes for
  // UTF-8.
  text += reading;
  return text;
}

std::string MissingProfileText(std::string_view id, const std::vector<std::string>& folders,
                               Language language) {
  std::string text = Utf8ToCp1250(id) + kGaugeProfileExtension + ": ";
  text += TextTable(txProfileNotFound, language);
  text += "; ";
  text += TextTable(txProfileFolders, language);
  text += ": ";
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // The separator goes before each folder but the first, so a single folder is followed by
    // nothing.
    if (i > 0) text += "; ";
    text += Utf8ToCp1250(folders[i]);
  }
  return text;
}

std::string UnusableProfileText(std::string_view path, std::error_code error, Language language) {
  std::string text = Utf8ToCp1250(path);
  text += ' ';
  text += ReadProblemText(error, language);
  return text;
}

std::string ProfileProblemText(std::string_view id, const ProfileProblem& problem,
                               Language language) {
  std::string text = Utf8ToCp1250(id) + kGaugeProfileExtension;
  if (problem.line > 0) {
    text +=
        ", " + std::string(TextTable(txProfileLine, language)) + " " + std::to_string(problem.line);
  }
  text += ": " + std::string(TextTable(FaultText(problem.fault), language));
  // A detail given with kTooLarge is dropped; the fault's own wording stands alone.
  if (!problem.detail.empty() && problem.fault != ProfileFault::kTooLarge)
    text += ": " + Utf8ToCp1250(problem.detail);
  return text;
}

}  // namespace brimtal
