// The body of an embedded asset as a GIO stream that decompresses it as it is read
// (gtk_asset_stream.cpp).
#pragma once

#include <gio/gio.h>

#include "vorlane/desktop/assets.hpp"

namespace vorlane::desktop {

// A new stream (the caller owns the reference) of the asset's bytes after decompression. GIO
// runs the reads of a stream that cannot be polled on its worker threads: an asset read by an
// asynchronous reader (WebKit reading a scheme response) is decompressed off the window's
// thread, in pieces that reach the page as they come. A damaged asset fails the read.
GInputStream* newAssetStream(const EmbeddedAsset& asset);

}  // namespace vorlane::desktop
