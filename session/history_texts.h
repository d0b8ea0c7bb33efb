#pragma once
// The grind history in words: the lines of its lists, their headings and the CSV export,
// and why a history could not be used, in the session's language. Windows-1250 unless a
// function says otherwise.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/length_units.h"
#include "history/grind_summary.h"
#include "history/history_server.h"
#include "history/history_store.h"
#include "texts/text_table.h"

namespace brimtal {

inline constexpr std::size_t kHistoryColumns = 10;
// Where the roll and the operator stand among them.
inline constexpr int kHistoryRollColumn = 0, kHistoryOperatorColumn = 3, kHistoryHColumn = 6;

// Roll, date and time (local), grinder, operator, diameter after, stock removed, h,
// achieved crown, taper, verdict.
// The figures in units (the history keeps millimetres), the headings naming them.
std::array<std::string, kHistoryColumns> HistoryHeadings(Language language,
                                                         LengthUnits units = LengthUnits::kMetric);
std::array<std::string, kHistoryColumns> HistoryRow(const GrindSummary& grind, Language language,
                                                    LengthUnits units = LengthUnits::kMetric);

// Seconds since the epoch as this computer's local date and time, "2026-12-15 14:03".
std::string LocalTimeText(std::int64_t secondsSinceEpoch);

// The name an export of the listed grinds proposes, UTF-8: the roll's when a roll is
// chosen ("W-4711.dfq"), else the period's ("grinds-2026-10-01-2026-12-31.dfq"); only
// letters, digits, '-', '_' and '.' so that it is a file name on every system.
std::string ExportFileName(const std::vector<GrindSummary>& listed, const std::string& rollId,
                           const std::string& extension);

// Why the history could not be used; "" for no problem.
std::string HistoryProblemText(HistoryProblem problem, Language language);
// The same, naming the library and the system's reason where one could not be loaded.
std::string HistoryProblemText(const HistoryResult& result, Language language);

// What Test connection says: the server's answer, its schema and how the line runs ("The
// server answers: 15.5, schema 4; the line is encrypted"), plainly so where it is not
// encrypted, or why it failed with the engine's own reason.
std::string ServerTestText(const HistoryResult& result, const ServerFacts& facts,
                           Language language);
// Why the last send stopped, where the server answered and refused: "; the server says:
// ..." with its own words for a statement it refused, "; the server refused the login: ..."
// and the like for a login or a line; "" where it could not be reached (waiting is all there
// is to say) or nothing failed.
std::string ServerRefusalText(const HistoryResult& lastSend, Language language);

// The list as a CSV file (UTF-8 with a byte-order mark, CR LF), in the protocol CSV's
// format for the language: ';' and ',' for Czech and German, ',' and '.' for English.
std::string FormatHistoryCsv(const std::vector<GrindSummary>& grinds, Language language,
                             LengthUnits units = LengthUnits::kMetric);

}  // namespace brimtal
