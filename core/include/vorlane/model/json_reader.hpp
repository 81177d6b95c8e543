#pragma once

#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::internal {

// Reads one JSON document into `out` as nlohmann's parser would; false on malformed input
// (then `out` holds whatever was read so far). parseJson is the public form.
bool readJson(std::string_view text, Value& out);

}  // namespace vorlane::internal
