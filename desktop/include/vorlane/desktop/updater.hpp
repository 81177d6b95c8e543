// The updater: the update manifest fetched over HTTPS (certificates checked), versions
// compared with the running one, and the new executable downloaded, checked against its
// minisign signature (Ed25519, with the public key of the updater's settings) and only then
// written beside the running one and renamed over it. `process|restart` then starts it.
//
// Manifest (JSON): {"version": "2026.9.7", "notes": "...", "pub_date": "<ISO date>",
//   "platforms": {"linux-x86_64": {"url": "https://...", "signature": "..."}}}
// or the same with "url" and "signature" at the top level. A signature is the text of a
// minisign signature file, or that text in base64; the public key likewise (the settings hold
// the base64 form of the two-line public key file).
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vorlane/model/result.hpp"

namespace vorlane::desktop {

struct UpdaterOptions {
  std::vector<std::string> endpoints;  // manifest addresses, tried in order
  std::string pubkey;                  // minisign public key (base64 of the file, or the file's text)
  std::string currentVersion;
  std::string target = "linux-x86_64";
  std::string executable;              // the file an install replaces
  std::string caFile;                  // tests: the one authority trusted instead of the system's
  long connectTimeoutSeconds = 20;
  std::size_t maxDownloadBytes = 512u * 1024 * 1024;
};

// Semantic versions: MAJOR.MINOR.PATCH with an optional pre-release and build suffix.
struct Version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre;
};
Result<Version> parseUpdateVersion(const std::string& text);
int compareVersions(const Version& a, const Version& b);  // <0, 0, >0

struct MinisignKey {
  std::array<unsigned char, 8> keyId{};
  std::array<unsigned char, 32> publicKey{};
};
Result<MinisignKey> parseMinisignPublicKey(const std::string& text);
// Checks the signature of `data` and its trusted comment; the error says why it is refused.
Status verifyMinisign(const std::string& data, const std::string& signature, const MinisignKey& key);

struct UpdateOffer {
  std::string version, date, body, url, signature;
  nlohmann::json rawJson;
};
// The offer of a manifest: nothing when its version is not newer than `current`.
Result<std::optional<UpdateOffer>> parseManifest(const std::string& text, const std::string& current,
                                                 const std::string& target);

// One HTTPS GET; `onStart` gets the announced length (none when the server sends none),
// `onChunk` each chunk of the body.
struct DownloadHandlers {
  std::function<void(std::optional<std::uint64_t>)> onStart;
  std::function<void(std::size_t)> onChunk;
};
Result<std::string> httpsGet(const std::string& url, const UpdaterOptions& options, const DownloadHandlers& handlers = {});

Result<std::optional<UpdateOffer>> checkForUpdate(const UpdaterOptions& options);

// Downloads the offer with its events ({"event": "Started", "data": {"contentLength": n}},
// {"event": "Progress", "data": {"chunkLength": n}}, {"event": "Finished"}, the last once the
// signature holds), then replaces the executable. A bad signature replaces nothing.
Status downloadAndInstall(const UpdateOffer& offer, const UpdaterOptions& options,
                          const std::function<void(const nlohmann::json&)>& onEvent);

// Replaces `executable` by `bytes`: a new file beside it (its mode), synced, renamed over.
Status replaceExecutable(const std::string& executable, const std::string& bytes);

struct ApplicationContext;
// The updater's settings in the context, with this program as the executable.
UpdaterOptions updaterOptionsFromContext(const ApplicationContext& context);

class Shell;
// The updater family's commands `check` ({} -> null or {"rid", "currentVersion", "version",
// "date", "body", "rawJson"}; always null in a build without a public key) and
// `download_and_install` ({"rid"} -> null once installed, its events sent to the calling
// window as "vorlane://update-progress").
Status registerUpdater(Shell& shell, UpdaterOptions options);

}  // namespace vorlane::desktop
