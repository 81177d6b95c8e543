// An object keyed by record id, as the "store-sync" messages carry records.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::store {

// The object {id: record, ...} of these pairs in their order, built in time linear in their
// number: setMember looks each name up among those already set, which made a message about
// 18,000 records cost 160 million comparisons. An id given twice keeps its first place and
// its last record, as setMember does.
inline Value recordsById(std::vector<std::pair<std::string, Value>> records) {
  Value out = Value::object();
  auto& members = out.get_ref<Value::object_t&>();
  members.reserve(records.size());  // no reallocation: the ids indexed stay where they are
  std::unordered_map<std::string_view, std::size_t> position;
  position.reserve(records.size());
  for (auto& [id, record] : records) {
    auto found = position.find(id);
    if (found != position.end()) {
      (members.begin() + static_cast<std::ptrdiff_t>(found->second))->second = std::move(record);
      continue;
    }
    members.emplace_back(std::move(id), std::move(record));
    position.emplace(members.back().first, members.size() - 1);
  }
  return out;
}

}  // namespace vorlane::store
