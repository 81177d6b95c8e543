// The platform shell as the rest of the host sees it: portable declarations only; the GTK +
// WebKitGTK backend lives in gtk_*.cpp files.
#pragma once

#include "vorlane/desktop/assets.hpp"

namespace vorlane::desktop {

// Runs the shell's event loop with the main window on the page of the asset table; returns the
// process exit code.
int runShell(const AssetTable& assets);

}  // namespace vorlane::desktop
