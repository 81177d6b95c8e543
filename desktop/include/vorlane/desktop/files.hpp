// Files the host keeps in the user's data folder: folders made for the user alone, whole-file
// reads, replacement that a crash cannot leave half-written, and files set aside when they
// cannot be read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "vorlane/model/result.hpp"

namespace vorlane::desktop {

// "<what> <path> : <the system's reason>", from errno.
std::string systemError(const std::string& what, const std::string& path);

// The folder and its missing parents; a folder made here is the user's alone (mode 0700).
Status ensureFolder(const std::filesystem::path& dir);

// The whole file; nothing when it does not exist.
Result<std::optional<std::string>> readWholeFile(const std::string& path);

bool writeAll(int fd, const void* data, std::size_t size);

// Replaces the file by a complete new one (mode 0600): written beside it, synced, renamed
// over, and the folder synced, so that a crash leaves the old file or the new one, never a
// mix. `halfWritten` (tests) runs once half the bytes are in the file beside.
Status replaceFile(const std::string& path, const std::string& bytes, const std::function<void()>& halfWritten = {});

// Removes what a replaceFile of `path` cut short by a crash left beside it (its
// "<path>.tmp-XXXXXX" files); the file itself is not touched.
void removeInterruptedWrites(const std::string& path);

// The current UTC time as 20260925T081500Z.
std::string utcStamp();

// Renames an unreadable file to "<path>.illisible-<UTC stamp>" (a number added when that
// name is taken) so that it is kept while a new one starts; its new name, or nothing when it
// could not be moved.
std::optional<std::string> setAside(const std::string& path);

}  // namespace vorlane::desktop
