/*
 * Turns an Error into a thrown std::runtime_error that says what was not written.
 */
#include "vorlane/engine/written.hpp"

#include <stdexcept>
#include <string>

namespace vorlane::engine {

void throwUnwritten(const Error& error, std::string_view what) {
  throw std::runtime_error(std::string(what) + " not written: " + error.message);
}

}  // namespace vorlane::engine
