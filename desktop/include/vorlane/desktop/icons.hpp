// The window icons built into the program: the main window's icon file (a Windows icon file
// holding its sizes as 32-bit PNG images) and the 32 by 32 RGBA default icon of the windows
// that have none of their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/result.hpp"

namespace vorlane::desktop {

inline constexpr int kDefaultWindowIconSize = 32;
inline constexpr std::size_t kDefaultWindowIconBytes = 32 * 32 * 4;

// The icon file's and the default icon's paths in the program's icon table.
inline constexpr const char* kMainWindowIconPath = "/icon.ico";
inline constexpr const char* kDefaultWindowIconPath = "/default-window-icon.rgba";

struct IconImage {
  int width = 0, height = 0;
  std::string_view png;  // within the icon file's bytes
};

// The images of an icon file, in the file's order. Refused whole when the directory, an
// entry's place, or an image that is not a 32-bit RGBA PNG of its entry's size is wrong.
Result<std::vector<IconImage>> readIconFile(std::string_view bytes);

}  // namespace vorlane::desktop
