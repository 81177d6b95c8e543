// An answer written as JSON text already (a large list written straight from the records it
// shows): toJsonText prints the text as it stands. Made only as an operation's whole result,
// which nothing reads but the printer; the text must be valid JSON.
#pragma once

#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane {

Value writtenJson(std::string_view text);

}  // namespace vorlane
