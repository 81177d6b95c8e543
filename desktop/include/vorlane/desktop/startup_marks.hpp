// Marks of the host's own start, for the start-up benchmark: with VORLANE_SMOKE_TEST set to
// "first-paint", each step prints "startup <step> epoch ms: <milliseconds since the epoch>"
// on standard output when it is done; otherwise marks cost one test of a flag.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorlane::desktop {

void startupMark(std::string_view step);

// Whether the marks are printed, for the work done only to report them.
bool startupMarksOn();

// One asset served through the app's scheme: "startup served ms: <ms> <bytes> <path>".
void startupServed(std::string_view path, double ms, std::size_t bytes);

}  // namespace vorlane::desktop
