// The scheme and host under which the desktop host serves the page
// ("vorlane://localhost/index.html"), and so the Origin its requests carry. The devserver's
// default allowed origins read the same constant: the window the run command opens signs in
// with no flag, and the two cannot drift apart. A header of its own, with no dependency, so
// that the devserver includes nothing else of the host.
#pragma once

namespace vorlane::desktop {

inline constexpr const char* kAppScheme = "vorlane";
inline constexpr const char* kAppOrigin = "vorlane://localhost";

}  // namespace vorlane::desktop
