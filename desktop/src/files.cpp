// Files of the user's data folder (see files.hpp).
#include "vorlane/desktop/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace vorlane::desktop {

namespace fs = std::filesystem;

// Reads, replaces and sets aside whole files through POSIX calls, handing failures back as values,
// mostly with the errno text in the message. A replacement is written to a temporary sibling,
// synced, then renamed over the target, so a reader finds either the old bytes or the new ones. A
// temporary left behind by a stopped process is recognised later by the shape of its name. Because
// errno is read while the message is built, the message has to be made before another call can
// change errno.
std::string systemError(const std::string& what, const std::string& path) {
  return what + " " + path + " : " + std::strerror(errno);
}

Status ensureFolder(const fs::path& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return okStatus();
  // Ends the recursion: the root is its own parent, and a bare relative name has none.
  if (!dir.has_parent_path() || dir.parent_path() == dir) return internalError("dossier introuvable : " + dir.string());
  if (Status parent = ensureFolder(dir.parent_path()); !parent) return parent;
  // EEXIST counts as success because another process may create the folder between the check above
  // and this call.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return internalError(systemError("Impossible de créer le dossier", dir.string()));
  return okStatus();
}

Result<std::optional<std::string>> readWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file gives an empty optional, which callers can tell from an empty file, whose
    // result holds an empty string.
    if (errno == ENOENT) return std::optional<std::string>();
    return internalError(systemError("Impossible de lire", path));
  }
  std::string out;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Built before close, which may overwrite errno.
      const std::string message = systemError("Impossible de lire", path);
      ::close(fd);
      return internalError(message);
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return std::optional<std::string>(std::move(out));
}

// One write may take only part of the data, so the pointer and the remaining size advance by what
// was accepted until nothing is left.
bool writeAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The optional callback runs once the first half is in the temporary file and the target is still
// untouched: 5 bytes are written as 2, then 3.
Status replaceFile(const std::string& path, const std::string& bytes, const std::function<void()>& halfWritten) {
  const fs::path dir = fs::path(path).parent_path();
  if (Status made = ensureFolder(dir); !made) return made;
  // The temporary sits in the target's own folder because rename cannot cross filesystems.
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return internalError(systemError("Impossible d'écrire", path));
  const std::size_t half = bytes.size() / 2;
  bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes.data(), half);
  if (ok && halfWritten) halfWritten();
  // The data is synced before the rename, so that a crash cannot leave the final name on unwritten
  // contents.
  ok = ok && writeAll(fd, bytes.data() + half, bytes.size() - half) && ::fsync(fd) == 0;
  std::string message = ok ? std::string() : systemError("Impossible d'écrire", path);
  ::close(fd);
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) message = systemError("Impossible de remplacer", path);
  if (!message.empty()) {
    ::unlink(temp.c_str());
    return internalError(message);
  }
  // Syncing the folder makes the rename itself durable. A failure here is not reported, since the
  // new file is already in place.
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return okStatus();
}

void removeInterruptedWrites(const std::string& path) {
  const fs::path file(path);
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // The 6 is the length of mkostemp's random suffix: for "data.json" the prefix has 14
    // characters, so only names of exactly 20 match.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) fs::remove(entry.path(), ec);
  }
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

std::optional<std::string> setAside(const std::string& path) {
  std::string aside = path + ".illisible-" + utcStamp();
  // rename would silently replace an existing file, so a taken name gets "-1", "-2" and so on.
  for (int i = 1; fs::exists(aside); ++i) aside = path + ".illisible-" + utcStamp() + "-" + std::to_string(i);
  if (::rename(path.c_str(), aside.c_str()) != 0) return std::nullopt;
  return aside;
}

}  // namespace vorlane::desktop
