// The containers a store keeps its records and its sets of ids in: the records by id in cache
// order, the sets of created, modified and deleted ids, and where new records are inserted.
#include "vorlane/store/entity_store.hpp"

namespace vorlane::store {

// Finds ids through a slot container that maps an id to a position, with npos for an absent one.
// RecordMap and IdSet both erase by passing a callback that blanks the slot, so a null record or a
// false live flag marks a slot no longer in use. InsertionPositions is a plain list of pairs
// searched from the front, holding one pair for each id.
RecordPtr RecordMap::find(std::string_view id) const {
  const std::size_t at = slots_.find(id);
  return at == Slots::npos ? nullptr : slots_.at(at).record;
}

const Record* RecordMap::get(std::string_view id) const {
  const std::size_t at = slots_.find(id);
  return at == Slots::npos ? nullptr : slots_.at(at).record.get();
}

const RecordMap::Entry* RecordMap::entry(std::string_view id) const {
  const std::size_t at = slots_.find(id);
  return at == Slots::npos ? nullptr : &slots_.at(at);
}

void RecordMap::reserve(std::size_t count) { slots_.reserve(count); }

void RecordMap::set(std::string_view id, RecordPtr record) {
  // A null record is the mark of an erased slot, so storing null has to be an erase.
  if (!record) {
    erase(id);
    return;
  }
  const std::size_t at = slots_.find(id);
  // A known id keeps its place in the order; just its record is replaced.
  if (at != Slots::npos) {
    slots_.writable(at).record = std::move(record);
    return;
  }
  slots_.append(id, {std::string(id), std::move(record)});
}

bool RecordMap::erase(std::string_view id) {
  const std::size_t at = slots_.find(id);
  if (at == Slots::npos) return false;
  slots_.erase(at, [](Entry& slot) {
    slot.record = nullptr;
    slot.id = std::string();
  });
  return true;
}

void RecordMap::clear() { slots_.clear(); }

std::size_t RecordMap::positionOf(std::string_view id) const { return slots_.find(id); }

// Returns whether the id was new, and leaves the set unchanged when it was not.
bool IdSet::insert(std::string_view id) {
  if (slots_.find(id) != Slots::npos) return false;
  slots_.append(id, {std::string(id)});
  return true;
}

bool IdSet::erase(std::string_view id) {
  const std::size_t at = slots_.find(id);
  if (at == Slots::npos) return false;
  slots_.erase(at, [](Slot& slot) {
    slot.live = false;
    slot.id = std::string();
  });
  return true;
}

void IdSet::clear() { slots_.clear(); }

std::vector<std::string> IdSet::ids() const { return {begin(), end()}; }

const std::string* InsertionPositions::find(std::string_view id) const {
  for (const auto& entry : entries_)
    if (entry.first == id) return &entry.second;
  return nullptr;
}

// Replaces the value of a known id in place, which keeps ids unique and lets find() stop at the
// first match.
void InsertionPositions::set(std::string_view id, std::string afterId) {
  for (auto& entry : entries_)
    if (entry.first == id) {
      entry.second = std::move(afterId);
      return;
    }
  entries_.emplace_back(std::string(id), std::move(afterId));
}

bool InsertionPositions::erase(std::string_view id) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->first == id) {
      entries_.erase(it);
      return true;
    }
  return false;
}

}  // namespace vorlane::store
