/*
 * Turns the rolls' diameters into rows of finished text, the most urgent first, with a summary
 * line that counts those due. MakeRollsView takes each roll's state from RollLifeOf, words it once
 * and sorts small keys instead of the rows. RollsCsv writes out that same view, so its order,
 * units and language of headings are those of the table.
 */
#include "rolls_view.h"

#include <algorithm>

#include "history_texts.h"
#include "platform/classic_locale.h"
#include "roll_life_view.h"
#include "spreadsheet_csv.h"
#include "texts/cp1250.h"
#include "texts/filled_text.h"
#include "texts/text_table.h"
#include "words/unit_words.h"

namespace brimtal {
namespace {

// An average month of 30.4375 days, or 2,629,800 seconds; six of them make 15,778,800.
constexpr double kSecondsPerMonth = 365.25 / 12 * 86400;

std::string Text(TextId id, Language language) {
  return std::string(TextTable(id, language));
}

std::string DueText(int months, Language language) {
  return FilledText(txDueWithin, language, {std::to_string(months)});
}

}  // namespace

RollsView MakeRollsView(const std::vector<RollDiameters>& rolls, std::int64_t now, int dueMonths,
                        Language language, LengthUnits units) {
  RollsView view;
  // These five stand in the order in which RollsCsv lists a row's fields, so a column added here
  // needs its field and its flag there.
  view.headings = {Text(txColRoll, language), InUnits(Text(txColDiameter, language), units),
                   Text(txScrapDiameter, language) + InUnits(" [mm]", units),
                   Text(txColGrindsLeft, language), Text(txColScrapExpected, language)};
  const auto length = [units](double mm) {
    return FormatLength(mm, Kept::kMillimetre, units, {.decimals = 3});
  };
  // Sorted by these, then moved: twenty thousand rows of five texts move once.
  struct Sorted {
    int order;  // below scrap, then by date, then without a date
    std::int64_t when;
    std::size_t row;
  };
  std::vector<Sorted> sorted;
  std::vector<RollRow> rows;
  sorted.reserve(rolls.size());
  rows.reserve(rolls.size());
  const auto dueBy = now + static_cast<std::int64_t>(dueMonths * kSecondsPerMonth);
  std::size_t due = 0;
  for (const RollDiameters& roll : rolls) {
    const RollLife life = RollLifeOf(roll.lastGrinds, roll.scrapDiameter, now, roll.recentGrinds);
    RollRow row;
    row.rollId = Utf8ToCp1250(roll.rollId);
    if (life.diameterNow) row.diameter = length(*life.diameterNow);
    if (roll.scrapDiameter) row.scrapDiameter = length(*roll.scrapDiameter);
    if (life.grindsLeft)
      row.grindsLeft = FormatClassic("%lld", static_cast<long long>(*life.grindsLeft));
    // Taken before the push_back below, so the size is the index this row is about to get. Order 2
    // and time 0 remain for a roll without a date.
    Sorted entry{2, 0, rows.size()};
    if (life.belowScrapSince) {
      // Below scrap counts as due however few months are asked for.
      row.belowScrap = row.due = true;
      row.forecast = Text(txBelowScrapSince, language) + " " +
                     LocalTimeText(life.belowScrapSince->time).substr(0, 10);
      entry.order = 0;
      entry.when = life.belowScrapSince->time;
    } else if (life.scrapTime) {
      row.forecast = LocalTimeText(*life.scrapTime).substr(0, 10);
      // A date falling exactly on the limit still counts as due.
      row.due = *life.scrapTime <= dueBy;
      entry.order = 1;
      entry.when = *life.scrapTime;
    } else {
      // Why there is no date: the last thing the forecast lacks, as the roll's life says.
      if (!life.gaps.empty()) row.forecast = RollLifeGapText(life.gaps.back(), language);
    }
    due += row.due;
    rows.push_back(std::move(row));
    sorted.push_back(entry);
  }
  // Rolls without a date all carry the key (2, 0), so only a stable sort keeps them in the order
  // they came in.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.when < b.when;
  });
  view.rows.reserve(rows.size());
  // Each index occurs once in sorted, so no row is moved from twice.
  for (const Sorted& s : sorted) view.rows.push_back(std::move(rows[s.row]));
  view.summary = FormatClassic("%zu ", rolls.size()) + Text(txRollsWord, language) + ", " +
                 FormatClassic("%zu ", due) + DueText(dueMonths, language);
  return view;
}

std::string RollsCsv(const RollsView& view, Language language) {
  std::vector<std::vector<std::string>> rows{view.headings};
  for (const RollRow& row : view.rows) {
    rows.push_back({row.rollId, row.diameter, row.scrapDiameter, row.grindsLeft, row.forecast});
  }
  // One flag for each column in the order of the headings; the two that are set belong to the
  // diameter and the scrap diameter.
  return SpreadsheetCsv(rows, {false, true, true, false, false}, language);
}

}  // namespace brimtal
