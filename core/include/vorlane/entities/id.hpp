// Ids of records created in the client: version 7 UUIDs (RFC 9562), time-ordered, in
// canonical lower-case 36-character form.
#pragma once

#include <string>

#include "vorlane/model/providers.hpp"

namespace vorlane::entities {

// 48 bits of milliseconds since the epoch from the clock, 74 random bits.
std::string newId(double nowUtcMs, RandomSource& random);
std::string newId(const Clock& clock, RandomSource& random);
// On the machine's clock and entropy.
std::string newId();

// The same function under the name the store and rules use.
inline std::string newRecordId(const Clock& clock, RandomSource& random) { return newId(clock, random); }
inline std::string newRecordId() { return newId(); }

}  // namespace vorlane::entities
