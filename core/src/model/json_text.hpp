// JSON text pieces for the core's own writers of large answers (deltas, sync messages),
// which write records straight from the store instead of building a value around them.
#pragma once

#include <string>
#include <string_view>

namespace vorlane {

// A text as JSON.stringify writes it, as appendJsonText writes a string value.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace vorlane
