// What a walk over every record of a store read of each one, kept by slot of the store's cache
// from one walk to the next: a rule that walks thousands of records at each edit (a client's
// devices, a document's lines) reads members again only from the records that changed since.
// A cached record never changes (an edit puts a new record in its place), and the record read
// is held, so no other record can take its address: a slot that still holds it reads the same,
// and views into it stay valid.
#pragma once

#include <cstddef>
#include <vector>

#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules::shared {

template <typename Read>
class SlotReads {
 public:
  // What was read of `record`, the walk's record in slot `i`; read again, by
  // `readOf(const Record&, Read&)` into a fresh Read, when the slot last held another record.
  template <typename ReadOf>
  const Read& at(std::size_t i, const store::RecordPtr& record, ReadOf&& readOf) {
    if (i >= slots_.size()) slots_.resize(i + 1);
    Slot& slot = slots_[i];
    if (slot.record.get() != record.get()) {
      slot.record = record;
      slot.read = Read{};
      readOf(*record, slot.read);
    }
    return slot.read;
  }

  // The store now has `count` slots: those past it are let go, with the records they hold.
  void keep(std::size_t count) {
    if (count < slots_.size()) slots_.resize(count);
  }

 private:
  struct Slot {
    store::RecordPtr record;
    Read read;
  };
  std::vector<Slot> slots_;
};

}  // namespace vorlane::rules::shared
