// The fixtures' helper that reads a JSON text, defined once: two fixtures that each defined it
// could not be compiled in one batch.
#pragma once

#include "vorlane/model/value.hpp"

namespace vorlane::testing {

inline Value json(const char* text) { return Value::parse(text); }

}  // namespace vorlane::testing
