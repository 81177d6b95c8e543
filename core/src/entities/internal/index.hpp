// Lookup indexes over the generated tables, built once on first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorlane/entities/schema.hpp"

namespace vorlane::entities::internal {

using FieldIndex = std::unordered_map<std::string_view, int>;

// Field name to schema position, for the schemas of the generated table; nullptr for any
// other schema.
const FieldIndex* fieldIndexOf(const Schema& schema);

// The same positions keyed by the kept copy of each field's name (member_name.hpp): a member
// whose name is kept is matched to its field by one pointer, without reading its characters.
// Every name of a kept text points at its one copy, so a kept name found in no slot is no
// field of the schema, unless some field's name has no kept copy (`complete` false), which
// then has to be looked for by its characters.
struct KeptFieldIndex {
  std::vector<const std::string*> keptOfField;  // by position; nullptr when not kept
  std::vector<const std::string*> keys;         // open addressing, a power of two long
  std::vector<int> positions;
  std::size_t mask = 0;
  bool complete = true;

  int find(const std::string* kept) const noexcept {
    for (std::size_t slot = hashOf(kept) & mask;; slot = (slot + 1) & mask) {
      if (keys[slot] == kept) return positions[slot];
      if (keys[slot] == nullptr) return -1;
    }
  }
  static std::size_t hashOf(const std::string* kept) noexcept {
    const auto bits = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(kept) >> 3);
    return static_cast<std::size_t>((bits * 2654435769u) >> 7);
  }
};
// nullptr for a schema outside the generated table.
const KeptFieldIndex* keptFieldIndexOf(const Schema& schema);

}  // namespace vorlane::entities::internal
