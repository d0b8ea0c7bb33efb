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
#include "roll_life.h"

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
  // Every roll with what its forecast needs (its newest grinds' diameters, how many of
  // its grinds lie in the pace's days before now), in ID order: the shop's list of rolls.
  virtual HistoryResult AllRolls(std::int64_t now, std::vector<RollDiameters>& out) = 0;
};

// A file a grind owes a watched folder: its name there and its bytes, as they were due
// when the grind was recorded.
struct OwedFile {
  std::string uuid;    // the grind's
  std::string folder;  // UTF-8
  std::string name;
  std::string bytes;
  bool operator==(const OwedFile&) const = default;
};

// A correction table written from a grind, as the PC's history keeps it with the grind.
struct CorrectionKept {
  std::string uuid;  // the grind it was made from
  std::int64_t writtenAt = 0;
  std::string format;                             // the format's id
  double gain = 1.0, clamp = 0.05, cutoff = 0.0;  // cutoff: the smoothing's sigma, mm
  std::string target;           // the target it was made for: shape, parameters, h and L
  double residualBefore = 0.0;  // RMS of target - reading of the grind, mm
  bool operator==(const CorrectionKept&) const = default;
};

// A correction the roll's next grind to the same target followed: by how much it helped,
// on the grinder that made the corrected grind.
struct CorrectionEffect {
  std::string grinder;
  std::int64_t time = 0;  // the corrected grind's
  double gain = 1.0;
  double residualBefore = 0.0, residualAfter = 0.0;  // RMS, mm
  bool operator==(const CorrectionEffect&) const = default;
};

// A PC's own history, which also remembers the grinds the shop's server has not confirmed
// and the Q-DAS files its grinds still owe.
class LocalHistory : public HistoryStore {
 public:
  // Every grind recorded is unsent until MarkSent. Oldest first.
  virtual HistoryResult UnsentGrinds(std::size_t limit, std::vector<std::string>& uuids) = 0;
  virtual HistoryResult CountUnsent(std::size_t& count) = 0;
  virtual HistoryResult MarkSent(std::string_view uuid) = 0;

  // Record, and the file the grind owes, in the same transaction.
  virtual HistoryResult RecordOwingFile(const GrindRecord& record, const OwedFile& file) = 0;
  // The files still owed, oldest grind first.
  virtual HistoryResult OwedFiles(std::size_t limit, std::vector<OwedFile>& out) = 0;
  virtual HistoryResult CountOwedFiles(std::size_t& count) = 0;
  // The grind's file is where it was owed: it is never written again.
  virtual HistoryResult MarkFileWritten(std::string_view uuid) = 0;

  // A whole copy of the history in a new file at path, consistent, made while no other
  // program may use the history: for moving it, before this store is used for anything.
  virtual HistoryResult CopyInto(const std::string& path) = 0;

  // The correction written from a grind in the history, kept with it; written again from
  // the same grind, the newest is kept and waits for its next grind anew.
  virtual HistoryResult RecordCorrection(const CorrectionKept& kept) = 0;
  // A grind was recorded: if the roll's newest grind before it to the same target had a
  // correction written that no grind followed yet, this grind follows it.
  virtual HistoryResult FollowCorrection(const GrindRecord& next, std::string_view target,
                                         double residualRms) = 0;
  // Every correction a grind followed, oldest first.
  virtual HistoryResult CorrectionEffects(std::vector<CorrectionEffect>& out) = 0;
};

}  // namespace brimtal
