// The window snapshot in its byte form, for the WebAssembly binding: every other value
// crosses it as JSON text, while the snapshot of a window holding tens of thousands of
// records goes from one window's core to another's untouched, as bytes.
#pragma once

#include <string>
#include <string_view>

#include "vorlane/api/ops.hpp"

namespace vorlane::api {

std::string buildWindowSnapshotBytes(Session& session);
// null, or InvalidArgument for bytes that are not a whole snapshot (nothing applied then).
Result<Json> applyWindowSnapshotBytes(Session& session, std::string_view bytes);

}  // namespace vorlane::api
