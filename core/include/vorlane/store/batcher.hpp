// The record-label batcher: screens ask for records by id (a table of fifty rows asking for
// the technician of each), the batcher gathers the ids asked for within a short window and
// fetches them per store in chunks, and remembers the ids the server does not know.
//
// The core keeps the batcher's state; the page runs its timers. A request tells the page to
// start the flush timer when none runs; the flush hands out one query per chunk, and the
// page hands each query's answer back. Failure is read from each query's own outcome, not
// from the store's shared error, which a concurrent query may have overwritten.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/store/entity_store.hpp"

namespace vorlane::store {

inline constexpr double BATCH_FLUSH_DELAY_MS = 200;
inline constexpr double BATCH_RETRY_DELAY_MS = 2000;
inline constexpr std::size_t BATCH_CHUNK_SIZE = 200;
inline constexpr int BATCH_MAX_ATTEMPTS = 3;

class EntityRequestBatcher {
 public:
  explicit EntityRequestBatcher(StoreRegistry& stores) : stores_(stores) {}

  // Queues the id unless it is cached, under way or known missing. Answers the delay after
  // which the page must call flush, when no flush timer runs yet.
  std::optional<double> requestEntityById(std::string_view storeName, std::string_view id,
                                          const std::vector<std::string>& expandPaths = {});
  bool isUnavailable(std::string_view storeName, std::string_view id) const;
  std::uint64_t getVersion() const { return version_; }

  struct Chunk {
    std::uint64_t ticket = 0;  // the store query's ticket; 0 when it was answered at once
    std::string store;
    std::vector<std::string> ids;
    RequestDescriptor request;
  };
  struct Flush {
    std::vector<Chunk> chunks;  // the queries to send, all at once
    bool batchDone = false;     // every chunk ended already: the version moved, tell the listeners
    std::optional<double> retryAfterMs;
  };
  // The timer fired: cuts the pending ids into chunks and begins their queries.
  Flush flush();

  struct ChunkEnd {
    bool known = false;      // the ticket was one of the batcher's
    bool batchDone = false;  // the last chunk of its flush: the version moved
    std::optional<double> retryAfterMs;  // failed ids wait for a flush started then
  };
  // A chunk's answer: finishes the store's query and reads which ids came back.
  ChunkEnd finishChunk(std::uint64_t ticket, HttpAnswer answer);

  // {pending, underWay, unavailable, failures} for drivers and tests.
  Value state() const;

 private:
  static std::string key(std::string_view store, std::string_view id);
  // Counts a failed attempt for each id: queued again, or unavailable at the last attempt.
  void failed(const std::string& store, const std::vector<std::string>& ids);
  void endChunk(const Chunk& chunk, const std::vector<std::string>* returned);
  std::optional<double> armRetry();

  struct PendingStore {
    std::vector<std::string> ids;
    std::set<std::string, std::less<>> idSet;
    std::vector<std::string> expand;
  };

  StoreRegistry& stores_;
  std::map<std::string, PendingStore, std::less<>> pending_;
  std::vector<std::string> pendingOrder_;
  std::set<std::string, std::less<>> underWay_;
  std::set<std::string, std::less<>> unavailable_;
  std::map<std::string, int, std::less<>> failures_;
  std::map<std::uint64_t, Chunk> chunks_;
  std::map<std::uint64_t, std::uint64_t> chunkFlush_;  // ticket → flush number
  std::map<std::uint64_t, int> openChunks_;            // flush number → chunks not yet ended
  std::uint64_t flushes_ = 0;
  std::uint64_t version_ = 0;
  bool timerRunning_ = false;
};

// The label of a foreign key: {status "empty" | "loading" | "unavailable" | "resolved",
// label, item}. A record neither cached nor known missing is requested through the batcher
// (`startTimer` tells the page to start the flush timer).
struct EntityLabel {
  std::string status;
  std::string label;
  RecordPtr item;
  std::optional<double> startTimer;
};
EntityLabel entityLabel(StoreRegistry& stores, EntityRequestBatcher& batcher, std::string_view storeName,
                        const Value& id, std::string_view labelField = {},
                        const std::vector<std::string>& expandPaths = {});
// "Introuvable" ("Not found", "No encontrado") when the batcher knows the record is missing,
// else "…".
std::string unavailableLabel(const EntityRequestBatcher& batcher, std::string_view storeName, std::string_view id);

}  // namespace vorlane::store
