// How the filter readers of this folder read a member of a stored filter.
#pragma once

#include <string>
#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::filters::internal {

// A text member; empty when absent or not a text.
inline std::string text(const Value& object, std::string_view name) {
  const Value& v = member(object, name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

}  // namespace vorlane::filters::internal
