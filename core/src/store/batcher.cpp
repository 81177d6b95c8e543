// The record-label batcher and the label of a foreign key.
#include "vorlane/store/batcher.hpp"

#include <algorithm>

#include "vorlane/entities/catalogue.hpp"
#include "vorlane/entities/registry.hpp"
#include "vorlane/filters/filter.hpp"
#include "vorlane/labels/language.hpp"
#include "vorlane/store/field_paths.hpp"

namespace vorlane::store {

// One key per record, shared by unavailable_, underWay_ and failures_, so that the same id in two
// stores stays distinct.
std::string EntityRequestBatcher::key(std::string_view store, std::string_view id) {
  std::string out(store);
  out.push_back(':');
  out.append(id);
  return out;
}

bool EntityRequestBatcher::isUnavailable(std::string_view storeName, std::string_view id) const {
  if (storeName.empty() || id.empty()) return false;
  return unavailable_.count(key(storeName, id)) != 0;
}

// Queues a record for the next flush. The class runs no timer itself: a returned delay asks the
// caller to start one and call flush when it fires. An empty answer means no timer is to be
// started, either because there is nothing to fetch or because one is already running.
std::optional<double> EntityRequestBatcher::requestEntityById(std::string_view storeName, std::string_view id,
                                                              const std::vector<std::string>& expandPaths) {
  if (storeName.empty() || id.empty()) return std::nullopt;
  const std::string k = key(storeName, id);
  if (unavailable_.count(k) || underWay_.count(k)) return std::nullopt;
  if (EntityStore* store = stores_.getStoreByName(storeName); store && store->getById(id)) return std::nullopt;
  auto found = pending_.find(storeName);
  if (found == pending_.end()) {
    // The name must enter pendingOrder_ whenever the store enters pending_: flush and state walk
    // pendingOrder_, so a store missing from it would never be fetched.
    pendingOrder_.emplace_back(storeName);
    found = pending_.emplace(std::string(storeName), PendingStore{}).first;
  }
  PendingStore& pending = found->second;
  // The set rejects duplicates, and the list keeps the order in which ids were asked for.
  if (pending.idSet.emplace(id).second) pending.ids.emplace_back(id);
  // Paths are merged per store, so each record of a batch is fetched with the paths asked for by
  // any of them.
  for (const auto& path : expandPaths)
    if (std::find(pending.expand.begin(), pending.expand.end(), path) == pending.expand.end())
      pending.expand.push_back(path);
  // A running timer is not restarted: everything asked for before it fires goes together.
  if (timerRunning_) return std::nullopt;
  timerRunning_ = true;
  return BATCH_FLUSH_DELAY_MS;
}

// Gives a delay only when ids are waiting and no timer runs, so at most one timer exists at a
// time.
std::optional<double> EntityRequestBatcher::armRetry() {
  if (timerRunning_ || pending_.empty()) return std::nullopt;
  timerRunning_ = true;
  return BATCH_RETRY_DELAY_MS;
}

void EntityRequestBatcher::failed(const std::string& store, const std::vector<std::string>& ids) {
  for (const auto& id : ids) {
    const std::string k = key(store, id);
    // Counts failures per record and queues the id again until the limit is reached. Were the
    // limit 3, two failures would lead to a retry and the third would make the record unavailable.
    if (++failures_[k] >= BATCH_MAX_ATTEMPTS) {
      unavailable_.insert(k);
      continue;
    }
    auto found = pending_.find(store);
    if (found == pending_.end()) {
      pendingOrder_.push_back(store);
      found = pending_.emplace(store, PendingStore{}).first;
    }
    if (found->second.idSet.emplace(id).second) found->second.ids.push_back(id);
  }
}

// A null list means the query failed and its ids may be tried again. A list, even an empty one, is
// an answer, and ids absent from it become unavailable without a retry.
void EntityRequestBatcher::endChunk(const Chunk& chunk, const std::vector<std::string>* returned) {
  // Ids must leave underWay_ whatever the outcome, or requestEntityById and flush would go on
  // skipping them.
  for (const auto& id : chunk.ids) underWay_.erase(key(chunk.store, id));
  if (!returned) {
    failed(chunk.store, chunk.ids);
    return;
  }
  // The server answered: what it did not return, it does not know.
  for (const auto& id : chunk.ids)
    if (std::find(returned->begin(), returned->end(), id) == returned->end()) unavailable_.insert(key(chunk.store, id));
}

EntityRequestBatcher::Flush EntityRequestBatcher::flush() {
  // Cleared first, because armRetry at the end starts nothing while a timer is marked as running.
  timerRunning_ = false;
  struct Planned {
    std::string store;
    std::vector<std::string> ids;
    std::vector<std::string> expand;
  };
  std::vector<Planned> planned;
  for (const auto& storeName : pendingOrder_) {
    PendingStore& pending = pending_[storeName];
    EntityStore* store = stores_.getStoreByName(storeName);
    std::vector<std::string> ids;
    // Tested again here, as a record may have arrived or gone into a request since it was queued.
    for (const auto& id : pending.ids)
      if (!underWay_.count(key(storeName, id)) && !(store && store->getById(id))) ids.push_back(id);
    // Were the chunk size 100, 250 ids would give chunks of 100, 100 and 50.
    for (std::size_t start = 0; start < ids.size(); start += BATCH_CHUNK_SIZE) {
      const std::size_t end = std::min(ids.size(), start + BATCH_CHUNK_SIZE);
      planned.push_back({storeName, std::vector<std::string>(ids.begin() + static_cast<std::ptrdiff_t>(start),
                                                             ids.begin() + static_cast<std::ptrdiff_t>(end)),
                         pending.expand});
    }
  }
  // Emptied before any chunk starts: one that fails at once puts its ids back through endChunk,
  // and clearing later would lose them.
  pending_.clear();
  pendingOrder_.clear();

  Flush out;
  if (planned.empty()) return out;
  // Ties the chunks of this flush to one count of open chunks, so that finishChunk can tell when
  // the last has ended.
  const std::uint64_t flushNumber = ++flushes_;
  int open = 0;
  for (Planned& p : planned) {
    Chunk chunk{0, p.store, std::move(p.ids), {}};
    EntityStore* store = stores_.getStoreByName(chunk.store);
    // An unknown store cannot start working by retrying, so its ids become unavailable straight
    // away.
    if (!store) {
      for (const auto& id : chunk.ids) unavailable_.insert(key(chunk.store, id));
      continue;
    }
    for (const auto& id : chunk.ids) underWay_.insert(key(chunk.store, id));
    GetAllParams params;
    // Sized to the number of ids, so that one page can hold every record asked for.
    params.pageSize = static_cast<double>(chunk.ids.size());
    params.page = 1;
    std::vector<Value> idValues(chunk.ids.begin(), chunk.ids.end());
    params.filterTree = filters::flatAnd({*filters::ruleIn("Id", idValues)});
    for (const auto& path : p.expand)
      for (const auto& prefix : pathPrefixes(path)) {
        std::string relation = toPascalPath(prefix);
        if (std::find(params.relations.begin(), params.relations.end(), relation) == params.relations.end())
          params.relations.push_back(std::move(relation));
      }
    // Three outcomes are possible. A request goes to the caller, who must bring its ticket back
    // through finishChunk. A toast counts as a failed attempt. Otherwise the chunk ends at once
    // with the answer at hand, or as failed if there is none.
    QueryStart start = store->beginGetAll(params);
    if (start.request) {
      chunk.ticket = start.ticket;
      chunk.request = std::move(*start.request);
      chunkFlush_[chunk.ticket] = flushNumber;
      // A copy stays behind for finishChunk, since the original is moved out to the caller.
      chunks_.emplace(chunk.ticket, chunk);
      out.chunks.push_back(std::move(chunk));
      ++open;
    } else if (start.toast) {
      endChunk(chunk, nullptr);
    } else {
      endChunk(chunk, start.answer ? &start.answer->itemIds : nullptr);
    }
  }
  // Nothing was sent, so no finishChunk will come to close this batch and it is closed here.
  if (open == 0) {
    ++version_;
    out.batchDone = true;
  } else {
    openChunks_[flushNumber] = open;
  }
  // Chunks that failed at once may have queued their ids again.
  out.retryAfterMs = armRetry();
  return out;
}

EntityRequestBatcher::ChunkEnd EntityRequestBatcher::finishChunk(std::uint64_t ticket, HttpAnswer answer) {
  ChunkEnd out;
  auto found = chunks_.find(ticket);
  // A ticket that is unknown or already finished changes nothing, so a repeated call cannot lower
  // the open count twice.
  if (found == chunks_.end()) return out;
  out.known = true;
  Chunk chunk = std::move(found->second);
  chunks_.erase(found);
  EntityStore* store = stores_.getStoreByName(chunk.store);
  // If the store can no longer be found, the chunk ends as a failed one and its ids count an
  // attempt.
  Result<QueryEnd> end = store ? store->finishGetAll(ticket, std::move(answer)) : Result<QueryEnd>(notFound(chunk.store));
  // This query's own outcome: a failed query answers with its toast.
  if (!end || end->toast)
    endChunk(chunk, nullptr);
  else
    endChunk(chunk, &end->answer.itemIds);
  const std::uint64_t flushNumber = chunkFlush_[ticket];
  chunkFlush_.erase(ticket);
  // version_ goes up once per batch, not per chunk: with three chunks sent, the first two endings
  // only lower the count and the third sets batchDone.
  if (--openChunks_[flushNumber] <= 0) {
    openChunks_.erase(flushNumber);
    ++version_;
    out.batchDone = true;
  }
  out.retryAfterMs = armRetry();
  return out;
}

// A snapshot of the queues as plain data: pending ids stand in the order they were requested, the
// other lists in key order.
Value EntityRequestBatcher::state() const {
  auto list = [](const std::set<std::string, std::less<>>& keys) {
    Value out = Value::array();
    for (const auto& k : keys) out.push_back(k);
    return out;
  };
  Value pending = Value::object();
  for (const auto& storeName : pendingOrder_) {
    Value ids = Value::array();
    for (const auto& id : pending_.at(storeName).ids) ids.push_back(id);
    pending[storeName] = std::move(ids);
  }
  Value failures = Value::object();
  for (const auto& [k, count] : failures_) failures[k] = count;
  return Value{{"pending", pending},
               {"underWay", list(underWay_)},
               {"unavailable", list(unavailable_)},
               {"failures", failures},
               {"version", static_cast<double>(version_)},
               {"timerRunning", timerRunning_}};
}

// ---- Labels.

std::string unavailableLabel(const EntityRequestBatcher& batcher, std::string_view storeName, std::string_view id) {
  // The ellipsis stands for a record that may still arrive; the wording below is used only once
  // the batcher has given up on it.
  if (!batcher.isUnavailable(storeName, id)) return "\xe2\x80\xa6";  // …
  const std::string& language = labels::currentLanguage();
  if (language == "en") return "Not found";
  if (language == "es") return "No encontrado";
  return "Introuvable";
}

// Resolves a foreign key from the store when it can, and otherwise queues a fetch. When startTimer
// is set, the caller has to start that timer, or the queued record is never requested. An id that
// is missing or turns into empty text gives the status empty.
EntityLabel entityLabel(StoreRegistry& stores, EntityRequestBatcher& batcher, std::string_view storeName,
                        const Value& id, std::string_view labelField, const std::vector<std::string>& expandPaths) {
  EntityLabel out;
  const std::string idText = isMissing(id) ? std::string() : toText(id);
  if (idText.empty()) {
    out.status = "empty";
    return out;
  }
  EntityStore* store = stores.getStoreByName(storeName);
  RecordPtr record = store ? store->getById(idText) : nullptr;
  if (record) {
    out.status = "resolved";
    out.item = record;
    // The label is sought in the named field, then in the catalogue's description of the record,
    // and last in unavailableLabel; a later source is used only if the earlier ones left it empty.
    if (!labelField.empty()) {
      const Value& value = member(*record, labelField);
      if (!isMissing(value)) out.label = toText(value);
    }
    if (out.label.empty()) {
      const entities::CatalogueEntry* entry = entities::findByEndpoint(storeName);
      if (entry && !entry->registryName.empty()) out.label = entities::describeItem(entry->registryName, *record);
    }
    if (out.label.empty()) out.label = unavailableLabel(batcher, storeName, idText);
    return out;
  }
  // An unknown store is unavailable at once and nothing is queued for it. In this case, as while
  // loading, the label is left unset.
  const bool unavailable = !store || batcher.isUnavailable(storeName, idText);
  if (!unavailable) out.startTimer = batcher.requestEntityById(storeName, idText, expandPaths);
  out.status = unavailable ? "unavailable" : "loading";
  return out;
}

}  // namespace vorlane::store
