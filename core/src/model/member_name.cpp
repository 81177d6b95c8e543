#include "vorlane/model/member_name.hpp"

#include <atomic>
#include <mutex>

namespace vorlane::members {

const std::string kEmptyName;

namespace {

// Member names are short ("CreationDate", "InvoiceLineId"); a longer key is most likely data
// (a text used as a key), kept by its own object instead.
constexpr std::size_t kLongestKept = 48;
// Distinct names kept: far more than the records' names, few enough that keys made of data
// (ids as keys) cannot grow the table without bound. Past it, new names are owned.
constexpr std::size_t kSlots = 1u << 14;
constexpr std::size_t kMostKept = kSlots / 2;

std::uint32_t hashOf(std::string_view text) noexcept {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// Open addressing, written under a lock and read without one: a slot's name is published
// (release) after its hash and never changes, so a reader that sees a name sees it whole,
// and one that sees none takes the lock and looks again before adding it.
struct KeptNames {
  std::atomic<std::uint32_t> hashes[kSlots] = {};
  std::atomic<const std::string*> names[kSlots] = {};
  std::size_t count = 0;
  std::mutex adding;

  const std::string* find(std::string_view text, std::uint32_t hash, std::size_t& slot) const noexcept {
    for (slot = hash & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1)) {
      const std::string* name = names[slot].load(std::memory_order_acquire);
      if (!name) return nullptr;
      if (hashes[slot].load(std::memory_order_relaxed) == hash && *name == text) return name;
    }
  }
};

KeptNames& keptNames() {
  static KeptNames* table = new KeptNames();  // never destroyed: names outlive every record
  return *table;
}

}  // namespace

const std::string* keptName(std::string_view text) {
  if (text.empty()) return &kEmptyName;  // the one copy every empty name points at
  if (text.size() > kLongestKept) return nullptr;
  KeptNames& table = keptNames();
  const std::uint32_t hash = hashOf(text);
  std::size_t slot = 0;
  if (const std::string* name = table.find(text, hash, slot)) return name;
  std::lock_guard<std::mutex> lock(table.adding);
  if (const std::string* name = table.find(text, hash, slot)) return name;
  if (table.count >= kMostKept) return nullptr;
  const std::string* name = new std::string(text);
  table.hashes[slot].store(hash, std::memory_order_relaxed);
  table.names[slot].store(name, std::memory_order_release);
  ++table.count;
  return name;
}

const std::string* foundKeptName(std::string_view text) {
  if (text.empty()) return &kEmptyName;
  if (text.size() > kLongestKept) return nullptr;
  std::size_t slot = 0;
  return keptNames().find(text, hashOf(text), slot);
}

}  // namespace vorlane::members
