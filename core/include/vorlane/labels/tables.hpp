// The label tables compiled into the core: one JSON text per language, generated at build time
// from core/data/labels/<language>.json ({"entities": ..., "enums": ..., "validation": ...}).
#pragma once

#include <string_view>

namespace vorlane::labels {

// The JSON text of that language ("fr", "en", "es"); empty for any other code.
std::string_view embeddedLabelTable(std::string_view language);

}  // namespace vorlane::labels
