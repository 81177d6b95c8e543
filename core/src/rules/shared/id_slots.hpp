// A few ids, each with a value, looked up once per record of a large store: the contracts of
// a client, asked for by each of its 2,000 devices. An id is found by its length and its last
// eight characters (where the ids of one store differ: they share their head), and compared
// whole only in that slot. A std::unordered_map hashed every character of the id at each
// lookup and compared it byte by byte in WebAssembly; in a device moved to another contract
// that was a fifth of the work in both runtimes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::rules::shared {

template <typename T>
class IdSlots {
 public:
  // The ids as views (the strings must outlive this), each with `initial`; an id given twice
  // is kept once.
  IdSlots(const std::vector<std::string>& ids, const T& initial) {
    std::size_t size = 8;
    unsigned bits = 3;
    while (size < 2 * ids.size()) {
      size <<= 1;
      ++bits;
    }
    shift_ = 64 - bits;
    mask_ = size - 1;
    table_.assign(size, kEmpty);
    entries_.reserve(ids.size());
    for (const std::string& id : ids) {
      const std::uint64_t k = keyOf(id);
      std::size_t i = slotOf(k);
      bool known = false;
      for (; table_[i] != kEmpty; i = (i + 1) & mask_)
        if (entries_[table_[i]].key == k && entries_[table_[i]].id == id) known = true;
      if (known) continue;
      table_[i] = static_cast<std::uint32_t>(entries_.size());
      entries_.push_back({id, k, initial});
    }
  }

  // The id's value, nullptr when it was not given.
  T* find(std::string_view id) { return find(id, keyOf(id)); }
  // The same with the id's key (keyOf), kept by a caller that asks for the same id again.
  T* find(std::string_view id, std::uint64_t k) {
    for (std::size_t i = slotOf(k); table_[i] != kEmpty; i = (i + 1) & mask_) {
      Entry& entry = entries_[table_[i]];
      if (entry.key == k && entry.id == id) return &entry.value;
    }
    return nullptr;
  }

  bool empty() const { return entries_.empty(); }

  // The last eight characters (all of a shorter id) and the length.
  static std::uint64_t keyOf(std::string_view id) {
    std::uint64_t tail = 0;
    const std::size_t n = id.size() < 8 ? id.size() : 8;
    if (n) std::memcpy(&tail, id.data() + id.size() - n, n);
    return tail ^ (static_cast<std::uint64_t>(id.size()) * 0xff51afd7ed558ccdull);
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xffffffffu;
  struct Entry {
    std::string_view id;
    std::uint64_t key;
    T value;
  };

  std::size_t slotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> shift_);
  }

  std::vector<std::uint32_t> table_;
  std::vector<Entry> entries_;
  unsigned shift_ = 61;
  std::size_t mask_ = 7;
};

}  // namespace vorlane::rules::shared
