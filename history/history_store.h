#pragma once
// Where grinds are kept: the session records each grind here and the window lists them.
// Made in main() and handed down, so tests hand in a real database file. A grind is never
// updated or deleted; only a roll's scrap diameter may change.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capability.h"
#include "grind_record.h"
#include "grind_summary.h"

namespace brimtal {

// Coarse enough for the window to say in each language what went wrong.
enum class HistoryProblem {
  kNone,
  kCannotOpen,   // nothing usable at the path: a folder, a FIFO, a missing folder
  kDamaged,      // not a history database, or a damaged one
  kNewerSchema,  // written by a newer Brimtal: left alone
  kReadOnly,
  kBusy,  // another program holds the database longer than the busy timeout
  kDiskFull,
  kNotFound,  // no grind with that uuid
  kOther,
  kLibraryMissing,  // the library that reaches this store could not be loaded (detail: which, why)
  // The shop's server:
  kUnreachable,       // no answer in time, refused, or the connection broke
  kLoginRefused,      // a wrong password or an unknown user
  kNotAllowed,        // the account may not do this (a grinder changing a roll, say)
  kSchemaMissing,     // the tables are missing or older, and this account may not make them
  kBadServerSetting,  // a connection string libpq cannot read, or one with a password
  // No encrypted line to the server that its certificate names: one that declined TLS (or
  // whoever answers in its place), a certificate for another name or from another
  // authority, or no root certificate to check it with.
  kUntrusted,
};

struct HistoryResult {
  HistoryProblem problem = HistoryProblem::kNone;
  std::string detail;  // the engine's own message, for the log and the curious

  bool ok() const { return problem == HistoryProblem::kNone; }
};

// Which grinds a capability study takes: one grinder's or all, one shape's or all, made
// from .. to (UTC seconds, both included).
struct CapabilityQuery {
  std::string grinder;  // empty: every grinder
  std::string shape;    // empty: every shape
  std::int64_t from = 0, to = 0;
  bool operator==(const CapabilityQuery&) const = default;
};

class HistoryStore {
 public:
  virtual ~HistoryStore() = default;

  // One transaction: the grind with its readings is there afterwards, or nothing is.
  virtual HistoryResult Record(const GrindRecord& record) = 0;
  // Rolls whose ID begins with prefix, taken literally, in ID order.
  virtual HistoryResult FindRolls(std::string_view prefix, std::size_t limit,
                                  std::vector<RollInfo>& out) = 0;
  // Newest first.
  virtual HistoryResult RollGrinds(std::string_view rollId, std::size_t limit,
                                   std::vector<GrindSummary>& out) = 0;
  // Newest first, of all rolls.
  virtual HistoryResult LastGrinds(std::size_t limit, bool outOfToleranceOnly,
                                   std::vector<GrindSummary>& out) = 0;
  virtual HistoryResult LoadGrind(std::string_view uuid, GrindRecord& out) = 0;
  // The grinds of these UUIDs in the order given, or none and the first problem: what an
  // export reads. A store that can read them together does so.
  virtual HistoryResult LoadGrinds(const std::vector<std::string>& uuids,
                                   std::vector<GrindRecord>& out) {
    out.clear();
    out.reserve(uuids.size());
    for (const std::string& uuid : uuids) {
      out.emplace_back();
      if (HistoryResult result = LoadGrind(uuid, out.back()); !result.ok()) {
        out.clear();
        return result;
      }
    }
    return {};
  }
  // Nothing clears it.
  virtual HistoryResult SetScrapDiameter(std::string_view rollId,
                                         std::optional<double> diameter) = 0;
  virtual HistoryResult ScrapDiameter(std::string_view rollId, std::optional<double>& out) = 0;
  // The grinds that count, oldest first (the order of the control charts), and those left
  // out, oldest first, with their time and roll.
  virtual HistoryResult CapabilityGrinds(const CapabilityQuery& query, CapabilitySample& out) = 0;
  // Every grinder named in the history, in name order.
  virtual HistoryResult Grinders(std::vector<std::string>& out) = 0;
};

// A PC's own history, which also remembers the grinds the shop's server has not confirmed.
class LocalHistory : public HistoryStore {
 public:
  // Every grind recorded is unsent until MarkSent. Oldest first.
  virtual HistoryResult UnsentGrinds(std::size_t limit, std::vector<std::string>& uuids) = 0;
  virtual HistoryResult CountUnsent(std::size_t& count) = 0;
  virtual HistoryResult MarkSent(std::string_view uuid) = 0;
};

}  // namespace brimtal
