/*
 * Finds a field's position in a schema by its name. Two kinds of index are built, each once on
 * first use and for the whole schema table: one hashes the name's text, the other the address of
 * its kept string. Both hold one entry per schema in table order, so a schema's offset in the
 * table selects its index. A schema outside the table has no index, and its fields are searched
 * one by one.
 */
#include "vorlane/entities/schema.hpp"

#include <vector>

#include "entities/internal/index.hpp"
#include "entities/internal/tables.hpp"
#include "vorlane/model/member_name.hpp"

namespace vorlane::entities {
namespace internal {

const FieldIndex* fieldIndexOf(const Schema& schema) {
  static const std::vector<FieldIndex> indexes = [] {
    std::vector<FieldIndex> built;
    for (const Schema& s : schemaTable()) {
      FieldIndex& index = built.emplace_back();
      index.reserve(s.fields.size());
      // emplace leaves an existing entry alone, so a repeated name keeps its first position, as
      // the linear search in fieldIndex does.
      for (std::size_t i = 0; i < s.fields.size(); ++i) index.emplace(s.fields[i].name, static_cast<int>(i));
    }
    return built;
  }();
  const auto table = schemaTable();
  // The offset below is meaningful only for an element of the table itself; a copy of a schema
  // gets null.
  if (&schema < table.data() || &schema >= table.data() + table.size()) return nullptr;
  return &indexes[static_cast<std::size_t>(&schema - table.data())];
}

// An open-addressing table with linear probing, compared by pointer: a lookup must bring the
// pointer members::keptName gives, not an equal text.
const KeptFieldIndex* keptFieldIndexOf(const Schema& schema) {
  static const std::vector<KeptFieldIndex> indexes = [] {
    std::vector<KeptFieldIndex> built;
    for (const Schema& s : schemaTable()) {
      KeptFieldIndex& index = built.emplace_back();
      // A power of two, so that the mask can replace a modulo, and at least twice the field count,
      // so that probing always meets an empty slot. 20 fields need 40, hence 64 slots and the mask
      // 63.
      std::size_t capacity = 8;
      while (capacity < 2 * s.fields.size()) capacity *= 2;
      index.mask = capacity - 1;
      index.keys.assign(capacity, nullptr);
      index.positions.assign(capacity, -1);
      for (std::size_t i = 0; i < s.fields.size(); ++i) {
        const std::string* kept = members::keptName(s.fields[i].name);
        // Pushed even when null, so that this list stays aligned with the field positions.
        index.keptOfField.push_back(kept);
        if (!kept) {
          index.complete = false;
          continue;
        }
        std::size_t slot = KeptFieldIndex::hashOf(kept) & index.mask;
        while (index.keys[slot] != nullptr && index.keys[slot] != kept) slot = (slot + 1) & index.mask;
        if (index.keys[slot] == kept) continue;  // a name twice: the first position, as fieldIndexOf keeps
        index.keys[slot] = kept;
        index.positions[slot] = static_cast<int>(i);
      }
    }
    return built;
  }();
  const auto table = schemaTable();
  if (&schema < table.data() || &schema >= table.data() + table.size()) return nullptr;
  return &indexes[static_cast<std::size_t>(&schema - table.data())];
}

}  // namespace internal

// Gives -1 for an unknown name.
int Schema::fieldIndex(std::string_view fieldName) const {
  if (const auto* index = internal::fieldIndexOf(*this)) {
    auto it = index->find(fieldName);
    return it == index->end() ? -1 : it->second;
  }
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == fieldName) return static_cast<int>(i);
  return -1;
}

const FieldDef* Schema::field(std::string_view fieldName) const {
  const int i = fieldIndex(fieldName);
  return i < 0 ? nullptr : &fields[static_cast<std::size_t>(i)];
}

}  // namespace vorlane::entities
