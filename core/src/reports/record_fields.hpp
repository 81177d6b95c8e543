// Several members of a cached record read in one walk over its members, for the reports that
// read four or five fields of each of a hundred thousand records. Looked up one at a time,
// each read walks the members again and compares the asked name's characters with those of
// the name it remembers (memberOf's lookup, value.cpp): half of a turnover analysis in
// WebAssembly. A name kept by the model (member_name.hpp) has one copy, which every member of
// that name points at, so a member is matched by its name's address; a name that has no kept
// copy can never get one, and the members of that name own their text: those are matched by
// their characters.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "vorlane/model/value.hpp"
#include "vorlane/reports/frame.hpp"

namespace vorlane::reports {

template <std::size_t N>
class RecordFields {
 public:
  explicit RecordFields(const std::array<std::string_view, N>& names) : names_(names) {
    for (std::size_t i = 0; i < N; ++i) kept_[i] = members::keptName(names[i]);
  }

  // The members of the names asked, in the order asked: null for an absent one, and for every
  // one when the record is not an object.
  std::array<const Value*, N> read(const Value& record) const {
    std::array<const Value*, N> found{};
    const auto* members = record.get_ptr<const Value::object_t*>();
    if (!members) return found;
    std::size_t left = N;
    for (const auto& [name, value] : *members) {
      const std::string* kept = name.kept();
      for (std::size_t i = 0; i < N; ++i) {
        if (found[i] || !(kept ? kept == kept_[i] : (!kept_[i] && name.view() == names_[i]))) continue;
        found[i] = &value;
        if (--left == 0) return found;
        break;
      }
    }
    return found;
  }

 private:
  std::array<std::string_view, N> names_;
  std::array<const std::string*, N> kept_{};
};

// The number of a member found, 0 when absent (else amountOf's reading).
inline double amountIn(const Value* v) { return v ? amountValue(*v) : 0; }
// The text of a member found, empty when absent or not a text (sv's reading).
inline std::string_view textIn(const Value* v) {
  if (!v) return {};
  const auto t = textOf(*v);
  return t ? *t : std::string_view();
}

}  // namespace vorlane::reports
