// Silent printing of a WebKitGTK web view (gtk_printing.cpp).
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "vorlane/desktop/printing.hpp"

namespace vorlane::desktop {

// Starts the print operation of the view's page; `completed` runs once from the operation's
// "finished" signal, or is dropped with the operation if it never finishes.
Status startWebViewPrint(WebKitWebView* view, const SilentPrintSettings& settings,
                         std::function<void(const PrintCompletion&)> completed);

}  // namespace vorlane::desktop
