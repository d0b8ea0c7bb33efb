/*
 * Turns grind summaries, history results and server facts into list cells, a CSV export, file
 * names and messages. HistoryHeadings and HistoryRow fill the same columns in the same order, and
 * FormatHistoryCsv sets the headings above one row per grind. Problems go through the two
 * HistoryProblemText forms: one picks a fixed sentence for a problem, the other takes a whole
 * result and adds the detail of a library that failed to load; both server texts build on the
 * second. UTF-8 names and engine messages become Windows-1250 on the way. The functions share no
 * state.
 */
#include "history_texts.h"

#include "library_texts.h"
#include "measuring_sheet.h"
#include "spreadsheet_csv.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/classic_locale.h"
#include "report/protocol.h"
#include "texts/cp1250.h"
#include "texts/text_table.h"
#include "words/grind_words.h"
#include "words/signed_zero.h"

namespace brimtal {
namespace {

// A figure that was not recorded gives an empty cell, so the list tells it apart from a measured
// zero. With sign set, the format is asked for a sign, as the taper column does.
std::string Optional(const std::optional<double>& value, LengthUnits units, bool sign = false) {
  return value ? LengthWithoutNegativeZero(*value, Kept::kMillimetre, units,
                                           {.decimals = 3, .sign = sign})
               : std::string();
}

// Roll IDs, grinders and operators are UTF-8 in the history; the lists show Windows-1250.
std::string AsCp1250(const std::string& utf8) {
  return Utf8ToCp1250(utf8);
}

}  // namespace

std::array<std::string, kHistoryColumns> HistoryHeadings(Language language, LengthUnits units) {
  // The order here is the column order: HistoryRow must return its cells in the same one, and the
  // header's column constants count along it.
  const TextId ids[kHistoryColumns] = {
      txColRoll,         txColTime, txColGrinder, txColOperator, txColDiameterAfter,
      txColStockRemoved, txColH,    txColCrown,   txColTaper,    txColVerdict};
  std::array<std::string, kHistoryColumns> headings;
  for (std::size_t i = 0; i < kHistoryColumns; ++i) {
    headings[i] = std::string(TextTable(ids[i], language));
  }
  // In millimetres the headings stay as they always were; the inch figures say so.
  if (units != LengthUnits::kMetric) {
    // Columns 4 to 8 are the five lengths, from the diameter after to the taper. FormatHistoryCsv
    // marks the same range as numeric, so a column added or moved changes both loops.
    for (std::size_t i = 4; i <= 8; ++i) {
      headings[i] += " [" + std::string(UnitTable(unSmall, UnitColumn(units))) + "]";
    }
  }
  return headings;
}

std::array<std::string, kHistoryColumns> HistoryRow(const GrindSummary& grind, Language language,
                                                    LengthUnits units) {
  // The figures are converted from millimetres by the same units that name the headings; a caller
  // passes the same units to both. h is formatted directly, while the other four figures may be
  // absent and go through Optional.
  return {AsCp1250(grind.rollId),
          LocalTimeText(grind.time),
          AsCp1250(grind.grinder),
          AsCp1250(grind.operatorName),
          Optional(grind.diameterAfter, units),
          Optional(grind.stockRemoved, units),
          FormatLength(grind.h, Kept::kMillimetre, units, {.decimals = 3}),
          Optional(grind.achievedCrown, units),
          Optional(grind.taper, units, true),
          std::string(TextTable(VerdictText(grind.verdict), language))};
}

std::string LocalTimeText(std::int64_t secondsSinceEpoch) {
  const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
#ifdef _WIN32
  // The Windows call takes the result first and returns zero on success; the POSIX one takes the
  // time first and returns null on failure. Either failure gives an empty text.
  if (localtime_s(&local, &time) != 0) return {};
#else
  if (localtime_r(&time, &local) == nullptr) return {};
#endif
  // A time another program stored may lie billions of years ahead: tm_year then fits an
  // int, the calendar year does not.
  return FormatClassic("%04lld-%02d-%02d %02d:%02d", static_cast<long long>(local.tm_year) + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

std::string ExportFileName(const std::vector<GrindSummary>& listed, const std::string& rollId,
                           const std::string& extension) {
  std::string name = rollId;
  // A chosen roll names the file by itself; the period is used only without one. No grinds listed
  // leaves plain "grinds".
  if (name.empty()) {
    name = "grinds";
    if (!listed.empty()) {
      // The lists are newest first; the date is the local day's, as the lists show it.
      const std::string oldest = LocalTimeText(listed.back().time).substr(0, 10);
      const std::string newest = LocalTimeText(listed.front().time).substr(0, 10);
      name += "-" + oldest;
      // The newest day is added only when it differs: grinds of 2026-10-01 alone give
      // "grinds-2026-10-01".
      if (newest != oldest) name += "-" + newest;
    }
  }
  for (char& c : name) {
    // isalnum is undefined for a negative char, hence the cast. The test against 0x80 keeps out
    // bytes that a locale might call letters, so each byte of a longer UTF-8 character becomes its
    // own underscore: "Č1" (C4 8C 31) gives "__1".
    const auto u = static_cast<unsigned char>(c);
    if (!(u < 0x80 && std::isalnum(u)) && c != '-' && c != '_' && c != '.') c = '_';
  }
  // A name of dots alone would be a folder's.
  if (name.find_first_not_of('.') == std::string::npos) name = "grinds";
  // The extension is added after the replacement and goes in as the caller gave it, its dot
  // included.
  return name + extension;
}

std::string HistoryProblemText(HistoryProblem problem, Language language) {
  switch (problem) {
    case HistoryProblem::kNone:
      return {};
    case HistoryProblem::kCannotOpen:
      return std::string(TextTable(txHistoryCannotOpen, language));
    case HistoryProblem::kDamaged:
      return std::string(TextTable(txHistoryDamaged, language));
    case HistoryProblem::kNewerSchema:
      return std::string(TextTable(txHistoryNewerSchema, language));
    case HistoryProblem::kReadOnly:
      return std::string(TextTable(txHistoryReadOnly, language));
    case HistoryProblem::kBusy:
      return std::string(TextTable(txHistoryBusy, language));
    case HistoryProblem::kDiskFull:
      return std::string(TextTable(txHistoryDiskFull, language));
    case HistoryProblem::kUnreachable:
      return std::string(TextTable(txServerUnreachable, language));
    case HistoryProblem::kLoginRefused:
      return std::string(TextTable(txServerLoginRefused, language));
    case HistoryProblem::kNotAllowed:
      return std::string(TextTable(txServerNotAllowed, language));
    case HistoryProblem::kSchemaMissing:
      return std::string(TextTable(txServerSchemaMissing, language));
    case HistoryProblem::kBadServerSetting:
      return std::string(TextTable(txServerBadSetting, language));
    case HistoryProblem::kUntrusted:
      return std::string(TextTable(txServerUntrusted, language));
    case HistoryProblem::kLibraryMissing:
      return std::string(TextTable(txLibraryNotLoaded, language));
    // These two have no sentence of their own and leave the switch for the general one, as a value
    // not listed here would.
    case HistoryProblem::kNotFound:
    case HistoryProblem::kOther:
      break;
  }
  return std::string(TextTable(txHistoryOther, language));
}

std::string HistoryProblemText(const HistoryResult& result, Language language) {
  // Which library, and the system's reason: what IT needs to mend the install.
  if (result.problem == HistoryProblem::kLibraryMissing) {
    return LibraryNotLoadedText(result.detail, language);
  }
  return HistoryProblemText(result.problem, language);
}

namespace {

// An engine's message on one line of a label: libpq adds a hint on a line of its own.
std::string OneLine(std::string_view utf8) {
  std::string text = Utf8ToCp1250(utf8);
  // A CR LF pair ends as one space, since the line feed is replaced and the carriage return
  // dropped: "a\r\nb" becomes "a b".
  std::replace(text.begin(), text.end(), '\n', ' ');
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

}  // namespace

std::string ServerTestText(const HistoryResult& result, const ServerFacts& facts,
                           Language language) {
  if (!result.ok()) {
    std::string text = HistoryProblemText(result, language);
    // For a missing library HistoryProblemText has already put the detail in parentheses; adding
    // it here would say it twice.
    if (result.problem != HistoryProblem::kLibraryMissing && !result.detail.empty()) {
      text.append(": ").append(OneLine(result.detail));
    }
    return text;
  }
  // A line counts as encrypted or local only when the facts say exactly that; anything else is
  // reported as unencrypted, so a doubtful state never reads as the better one.
  const TextId line = facts.line == ServerLine::kEncrypted     ? txServerEncrypted
                      : facts.line == ServerLine::kLocalSocket ? txServerLocalSocket
                                                               : txServerUnencrypted;
  return std::string(TextTable(txServerAnswers, language)) + " " + Utf8ToCp1250(facts.version) +
         ", " + std::string(TextTable(txServerSchema, language)) + " " +
         std::to_string(facts.schema) + "; " + std::string(TextTable(line, language));
}

std::string ServerRefusalText(const HistoryResult& lastSend, Language language) {
  // An unreachable server gave no answer to quote, so it is as silent here as success.
  if (lastSend.ok() || lastSend.problem == HistoryProblem::kUnreachable) return {};
  // A statement the server refused is its own words; a refused login or line is named first.
  std::string text = "; ";
  // Both openings are followed by the detail; the colon is added here only to the problem's
  // sentence.
  text += lastSend.problem == HistoryProblem::kOther
              ? std::string(TextTable(txServerSays, language))
              : HistoryProblemText(lastSend, language) + ":";
  if (!lastSend.detail.empty()) text.append(" ").append(OneLine(lastSend.detail));
  return text;
}

std::string FormatHistoryCsv(const std::vector<GrindSummary>& grinds, Language language,
                             LengthUnits units) {
  const auto cells = [](const std::array<std::string, kHistoryColumns>& row) {
    return std::vector<std::string>(row.begin(), row.end());
  };
  // The headings are the first row, so the export has this one line even for an empty list.
  std::vector<std::vector<std::string>> rows{cells(HistoryHeadings(language, units))};
  for (const GrindSummary& grind : grinds) {
    rows.push_back(cells(HistoryRow(grind, language, units)));
  }
  // The diameter after, the stock removed, h, the achieved crown and the taper.
  std::vector<bool> numeric(kHistoryColumns, false);
  for (std::size_t i = 4; i <= 8; ++i) numeric[i] = true;
  return SpreadsheetCsv(rows, numeric, language);
}

}  // namespace brimtal
