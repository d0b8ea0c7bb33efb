// Any text of up to 5000 bytes in any row, in any state: validation never breaks its
// ranges and the derived values stay finite.
#include <cmath>
#include <string_view>

#include "fuzz_check.h"
#include "geometry/crown_formulas.h"
#include "geometry/result_rows.h"
#include "geometry/validation.h"
#include "session/row_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 2 || size > 5002) return 0;
  using namespace brimtal;
  const int tag = data[0] % 9 - 1;  // -1..7: the rows and two tags no row carries
  const TextChoice texts{kLanguages[data[1] % kLanguageCount],
                         static_cast<std::int32_t>((data[1] >> 2) % 2)};
  CrownState state;
  // Some inputs start from accepted rows, so that the re-check and the formulas run.
  if (data[1] & 0x10) ValidateRow(state, kRowL, (data[1] & 0x20) ? "0.3" : "6");
  if (data[1] & 0x40) ValidateRow(state, kRowS, "500");
  if (data[1] & 0x80) ValidateRow(state, kRowV, "0.001");
  if (data[1] & 0x08) ValidateRow(state, kRowM, "150");

  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const RowValidation result = ValidateRow(state, tag, text);
  const std::string message = Zobr4(result.outcome, tag, result.maximum, result.minimum, texts);
  FUZZ_CHECK(result.validated == (tag == kRowL || tag == kRowS || tag == kRowV || tag == kRowM));
  FUZZ_CHECK(message.size() < 64);
  FUZZ_CHECK((message.empty()) == (result.outcome == kAccepted || result.outcome == kEmpty));
  for (auto flag : {state.OkL, state.OkS, state.OkV, state.OkM}) FUZZ_CHECK(flag <= 1);
  if (state.OkL) FUZZ_CHECK(state.ValL >= 0.1 && state.ValL <= 6.0);
  if (state.OkS) FUZZ_CHECK(state.ValS >= 10.0 && state.ValS <= 500.0);
  if (state.OkV) FUZZ_CHECK(state.ValV >= 0.001 && state.ValV <= 10.0);
  // M may equal the rounded half length, which can lie just above the exact one.
  if (state.OkM && state.OkL && tag == kRowM) FUZZ_CHECK(state.ValM <= SpacingMaximum(state.ValL));
  if (state.OkM) FUZZ_CHECK(state.ValM >= 10.0 && state.ValM <= 3000.0);

  const ResultRows rows = UpdateResultRows(state);
  if (rows.derivedKnown) {
    FUZZ_CHECK(std::isfinite(state.ValR) && state.ValR > 0);
    FUZZ_CHECK(std::isfinite(state.ValVK) && state.ValVK > 0);
    FUZZ_CHECK(std::isfinite(state.ValRK) && state.ValRK > 0);
    const std::string textR = FormatResultRows(state).textR;
    FUZZ_CHECK(textR.size() >= 5 && textR.size() <= 8);
  }
  return 0;
}
