// A store write a rule relies on. A rule answers its own record's values and makes its other
// changes through store operations; a refused write of those must not leave the rule going
// on as if it had been made. Thrown, the failure takes the road every failing rule takes: the
// engine restores its state, and the store operation that ran the rule restores the edited
// record and reports the failure to its caller.
#pragma once

#include <string_view>
#include <utility>

#include "vorlane/model/result.hpp"

namespace vorlane::engine {

// Throws the write's error, prefixed with what was written ("the quotation's totals").
[[noreturn]] void throwUnwritten(const Error& error, std::string_view what);

inline void requireWritten(const Status& status, std::string_view what) {
  if (!status) throwUnwritten(status.error(), what);
}

// For the writes that answer something (the ids of created records): that answer.
template <typename T>
T requireWritten(Result<T> result, std::string_view what) {
  if (!result) throwUnwritten(result.error(), what);
  return std::move(result).value();
}

}  // namespace vorlane::engine
