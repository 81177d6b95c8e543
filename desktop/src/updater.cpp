// The updater: versions, minisign signatures, the manifest, HTTPS through libcurl, the install
// and the updater family's commands (see updater.hpp).
#include "vorlane/desktop/updater.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "vorlane/desktop/shell.hpp"
#include "vorlane/desktop/vault.hpp"

namespace vorlane::desktop {

using nlohmann::json;

// ---- versions

namespace {

// Digits without a leading zero: "0" and "10" pass, "" and "01" do not. compareVersions relies on
// this when it compares numbers by their length.
bool numeric(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && (s.size() == 1 || s[0] != '0');
}

bool identifier(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-") == std::string::npos;
}

// Empty parts are kept: "1..2" gives three parts and an empty text gives one empty part. The
// version parser needs this to refuse doubled or trailing dots.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

}  // namespace

// Reads MAJOR.MINOR.PATCH with an optional pre-release after '-' and optional build metadata after
// '+'. The metadata is checked for form and then dropped, so it plays no part in comparisons.
Result<Version> parseUpdateVersion(const std::string& text) {
  auto bad = [&] { return invalidArgument("version invalide : \"" + text + "\" (attendu MAJEUR.MINEUR.CORRECTIF)"); };
  std::string core = text.substr(0, text.find('+'));
  if (text.find('+') != std::string::npos) {
    for (const std::string& part : split(text.substr(text.find('+') + 1), '.'))
      if (!identifier(part)) return bad();
  }
  Version v;
  // The first dash starts the pre-release and later ones belong to it: "1.2.3-rc-1" has the single
  // identifier "rc-1". The metadata is already cut off here, so a dash inside it is not mistaken
  // for the start.
  const std::size_t dash = core.find('-');
  if (dash != std::string::npos) {
    v.pre = split(core.substr(dash + 1), '.');
    // An identifier made of digits alone may not have a leading zero, so "rc.1" passes and "rc.01"
    // is refused.
    for (const std::string& part : v.pre)
      if (!identifier(part) || (part.find_first_not_of("0123456789") == std::string::npos && !numeric(part))) return bad();
    core = core.substr(0, dash);
  }
  const std::vector<std::string> parts = split(core, '.');
  if (parts.size() != 3) return bad();
  std::uint64_t* fields[] = {&v.major, &v.minor, &v.patch};
  for (int i = 0; i < 3; ++i) {
    // Eighteen digits fit in 64 bits, so the limit keeps stoull from throwing on a very long
    // number.
    if (!numeric(parts[i]) || parts[i].size() > 18) return bad();
    *fields[i] = std::stoull(parts[i]);
  }
  return v;
}

// Returns -1, 0 or 1 as a is older than, equal to or newer than b. The three numbers decide first,
// and the pre-release identifiers count when those are equal.
int compareVersions(const Version& a, const Version& b) {
  for (auto [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}})
    if (x != y) return x < y ? -1 : 1;
  // A pre-release comes before its release; identifiers compare numerically or by text.
  if (a.pre.empty() || b.pre.empty()) return a.pre.empty() == b.pre.empty() ? 0 : (a.pre.empty() ? 1 : -1);
  for (std::size_t i = 0; i < std::min(a.pre.size(), b.pre.size()); ++i) {
    const bool an = a.pre[i].find_first_not_of("0123456789") == std::string::npos;
    const bool bn = b.pre[i].find_first_not_of("0123456789") == std::string::npos;
    if (an && bn) {
      // Without leading zeros, the longer number is the larger: "9" comes before "10" although
      // text order says otherwise. With equal lengths the text comparison below gives the numeric
      // order, so no conversion is needed and none can overflow.
      if (a.pre[i].size() != b.pre[i].size()) return a.pre[i].size() < b.pre[i].size() ? -1 : 1;
    } else if (an != bn) {
      // A numeric identifier comes before one with letters, so 1.0.0-1 is older than 1.0.0-alpha.
      return an ? -1 : 1;
    }
    if (a.pre[i] != b.pre[i]) return a.pre[i] < b.pre[i] ? -1 : 1;
  }
  // When all shared identifiers are equal the shorter list is older: 1.0.0-rc comes before
  // 1.0.0-rc.1.
  return a.pre.size() == b.pre.size() ? 0 : (a.pre.size() < b.pre.size() ? -1 : 1);
}

// ---- minisign

namespace {

// Decoded bytes are fewer than the base64 characters, so a buffer of the text's size is enough and
// is cut to the real length afterwards. Blanks and line ends are skipped, and end must reach the
// end of the text, so trailing junk is an error.
Result<std::string> decodeBase64(const std::string& text, const char* what) {
  std::string out(text.size(), '\0');
  std::size_t n = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), " \t\r\n", &n, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return invalidArgument(std::string(what) + " : base64 invalide");
  out.resize(n);
  return out;
}

// The lines of a minisign file, given as its text or as the base64 of its text.
Result<std::vector<std::string>> minisignLines(const std::string& given, const char* what) {
  std::string text = given;
  // The plain text is recognised by its first words; anything else is taken for base64 and must
  // begin with the same words once decoded.
  if (text.rfind("untrusted comment:", 0) != 0) {
    auto decoded = decodeBase64(given, what);
    if (!decoded) return decoded.error();
    text = *decoded;
  }
  std::vector<std::string> lines;
  for (std::string& line : split(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Empty lines and carriage returns are dropped, so a final newline or Windows line ends do not
    // upset the line counts that the callers check.
    if (!line.empty()) lines.push_back(std::move(line));
  }
  if (lines.empty() || lines[0].rfind("untrusted comment:", 0) != 0)
    return invalidArgument(std::string(what) + " : ce n'est pas un fichier minisign");
  return lines;
}

}  // namespace

// An empty key is a failed precondition, apart from the invalid-argument errors for a malformed
// one, so a build without a key can be told from one with a damaged key.
Result<MinisignKey> parseMinisignPublicKey(const std::string& text) {
  if (text.empty()) return failedPrecondition("aucune clé publique de mise à jour n'est configurée");
  auto lines = minisignLines(text, "clé publique de mise à jour");
  if (!lines) return lines.error();
  if (lines->size() != 2) return invalidArgument("clé publique de mise à jour : deux lignes attendues");
  auto raw = decodeBase64((*lines)[1], "clé publique de mise à jour");
  if (!raw) return raw.error();
  // The 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the Ed25519 key, which gives
  // the offsets 2 and 10 in the copies below.
  if (raw->size() != 42 || raw->compare(0, 2, "Ed") != 0)
    return invalidArgument("clé publique de mise à jour : ce n'est pas une clé Ed25519 minisign");
  MinisignKey key;
  std::memcpy(key.keyId.data(), raw->data() + 2, 8);
  std::memcpy(key.publicKey.data(), raw->data() + 10, 32);
  return key;
}

// Two signatures must hold: the one over the file, and a second one over the first signature
// joined with the trusted comment. Success is returned only after both.
Status verifyMinisign(const std::string& data, const std::string& signature, const MinisignKey& key) {
  if (!sodiumReady()) return internalError("libsodium n'a pas pu être initialisée");
  auto lines = minisignLines(signature, "signature de la mise à jour");
  if (!lines) return lines.error();
  // The four lines are the untrusted comment, the signature, the trusted comment and the second
  // signature; the untrusted comment is not covered by either.
  if (lines->size() != 4 || (*lines)[2].rfind("trusted comment: ", 0) != 0)
    return invalidArgument("signature de la mise à jour : fichier minisign incomplet");
  auto sig = decodeBase64((*lines)[1], "signature de la mise à jour");
  if (!sig) return sig.error();
  auto global = decodeBase64((*lines)[3], "signature de la mise à jour");
  if (!global) return global.error();
  // The first blob is 2 bytes of algorithm, 8 of key id and 64 of signature, 74 in all; the second
  // is a bare 64-byte signature.
  if (sig->size() != 74 || global->size() != 64) return invalidArgument("signature de la mise à jour : taille inattendue");
  const std::string algorithm = sig->substr(0, 2);
  if (algorithm != "Ed" && algorithm != "ED") return invalidArgument("signature de la mise à jour : algorithme inconnu");
  // The key id merely tells which key was used. Comparing it first gives a clear message for a
  // wrong key, while the proof is left to the signature check.
  if (std::memcmp(sig->data() + 2, key.keyId.data(), 8) != 0)
    return invalidArgument("signature de la mise à jour faite avec une autre clé que celle configurée");
  const auto* signatureBytes = reinterpret_cast<const unsigned char*>(sig->data() + 10);
  int rc;
  if (algorithm == "ED") {
    // Pre-hashed: the signature covers the BLAKE2b-512 digest of the file.
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr, 0);
    rc = crypto_sign_verify_detached(signatureBytes, digest, sizeof digest, key.publicKey.data());
  } else {
    rc = crypto_sign_verify_detached(signatureBytes, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                     key.publicKey.data());
  }
  if (rc != 0) return invalidArgument("signature de la mise à jour invalide : le fichier téléchargé n'est pas celui qui a été signé");
  // The trusted comment is signed too, after the signature itself.
  std::string signedComment(reinterpret_cast<const char*>(signatureBytes), 64);
  // The signed text is the 64 raw signature bytes followed by the comment without its "trusted
  // comment: " prefix; with the prefix left in, the check would fail.
  signedComment += (*lines)[2].substr(std::strlen("trusted comment: "));
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                  reinterpret_cast<const unsigned char*>(signedComment.data()), signedComment.size(),
                                  key.publicKey.data()) != 0)
    return invalidArgument("signature de la mise à jour invalide : commentaire de confiance modifié");
  return okStatus();
}

// ---- manifest

namespace {
bool isHttps(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }
}  // namespace

// There are three results: an error for a manifest that cannot be used, an empty optional when
// there is nothing newer, and otherwise the offer. The version is settled before the download
// entry is read, so a manifest that is not newer needs no entry for this target.
Result<std::optional<UpdateOffer>> parseManifest(const std::string& text, const std::string& current, const std::string& target) {
  // With exceptions switched off, bad JSON gives a discarded value, which is not an object and so
  // meets the same error as a wrong top-level type.
  const json manifest = json::parse(text, nullptr, false);
  if (!manifest.is_object()) return invalidArgument("manifeste de mise à jour illisible (JSON attendu)");
  auto running = parseUpdateVersion(current);
  if (!running) return running.error();
  auto version = manifest.find("version");
  if (version == manifest.end() || !version->is_string()) return invalidArgument("manifeste de mise à jour sans version");
  std::string versionText = version->get<std::string>();
  auto offered = parseUpdateVersion(versionText);
  if (!offered) return Error{offered.error().code, "manifeste de mise à jour : " + offered.error().message};
  // An equal version is no update, and an older one is not offered either, so a manifest cannot
  // take the program back.
  if (compareVersions(*offered, *running) <= 0) return std::optional<UpdateOffer>();

  // Without "platforms" the top level itself holds the url and the signature. With it, the target
  // must have a record of its own, and there is no falling back to the top level.
  const json* entry = &manifest;
  if (auto platforms = manifest.find("platforms"); platforms != manifest.end()) {
    if (!platforms->is_object() || !platforms->contains(target) || !(*platforms)[target].is_object())
      return invalidArgument("le manifeste de mise à jour ne propose rien pour " + target);
    entry = &(*platforms)[target];
  }
  UpdateOffer offer;
  offer.version = std::move(versionText);
  offer.rawJson = manifest;
  // A key that is missing or not a string reads as empty. For the notes and the date this is
  // accepted; an empty signature or url is refused below.
  auto text_of = [](const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  offer.body = text_of(manifest, "notes");
  offer.date = text_of(manifest, "pub_date");
  offer.url = text_of(*entry, "url");
  offer.signature = text_of(*entry, "signature");
  if (offer.signature.empty()) return invalidArgument("le manifeste de mise à jour n'a pas de signature pour " + target);
  if (!isHttps(offer.url)) return invalidArgument("adresse de téléchargement refusée (HTTPS seulement) : " + offer.url);
  return std::optional(std::move(offer));
}

// ---- HTTPS

namespace {

// One transfer's state, kept on httpsGet's stack and handed to onData through CURLOPT_WRITEDATA,
// so it has to last until curl_easy_perform returns.
struct Transfer {
  const DownloadHandlers* handlers;
  CURL* curl;
  std::string body;
  std::size_t limit;
  bool started = false;
  bool tooLarge = false;
};

// curl gives -1 when the server announced no length, and the caller then gets no value instead of
// a false one.
std::optional<std::uint64_t> announcedLength(CURL* curl) {
  curl_off_t length = -1;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) return std::nullopt;
  return static_cast<std::uint64_t>(length);
}

// curl calls this for each piece of the body. The start is reported at the first piece, because
// the length headers have been read by then. Returning a count other than n makes curl stop the
// transfer.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (!t->started) {
    t->started = true;
    if (t->handlers->onStart) t->handlers->onStart(announcedLength(t->curl));
  }
  // The limit is tested before the piece is appended, so the body cannot grow past it: with a
  // limit of 100 and 90 bytes held, a piece of 16 is refused. The flag lets httpsGet tell this
  // stop from other write errors.
  if (t->body.size() + n > t->limit) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  if (t->handlers->onChunk) t->handlers->onChunk(n);
  return n;
}

}  // namespace

Result<std::string> httpsGet(const std::string& url, const UpdaterOptions& options, const DownloadHandlers& handlers) {
  if (!isHttps(url)) return invalidArgument("adresse de mise à jour refusée (HTTPS seulement) : " + url);
  static std::once_flag once;
  // curl_global_init has to come before any handle, and call_once keeps two workers from running
  // it together.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) return internalError("client HTTPS indisponible");
  Transfer t{&handlers, curl, {}, options.maxDownloadBytes};
  char errors[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are followed, up to five, but just to https addresses, so a server cannot move the
  // download to plain HTTP.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) {
    // A given CA file takes the place of the default one, and the null path drops curl's default
    // certificate directory, so the file alone decides who is accepted.
    curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  }
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  // A stalled server ends the transfer rather than holding it for ever.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Together with the limit of one byte per second, a transfer that stays below it for 60 seconds
  // ends. There is no limit on the total time, so a slow but steady download can finish.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  // Downloads run on workers, and curl's signal-based timeouts do not suit a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // An HTTP status of 400 or more becomes an error; otherwise the server's error page would be
  // returned as if it were the file.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  // curl copies string options, so the temporary text may go at the end of the statement. The
  // error buffer below is not copied and must outlive the transfer.
  curl_easy_setopt(curl, CURLOPT_USERAGENT, ("Vorlane2/" + options.currentVersion).c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  const CURLcode rc = curl_easy_perform(curl);
  // An empty body does not reach onData, so the start is reported here and the handler still gets
  // its one call.
  if (rc == CURLE_OK && !t.started && handlers.onStart) handlers.onStart(announcedLength(curl));
  curl_easy_cleanup(curl);
  // This comes before the general error, because stopping in onData also makes rc a failure and
  // would hide the real reason.
  if (t.tooLarge) return invalidArgument("téléchargement refusé : plus de " + std::to_string(options.maxDownloadBytes) + " octets");
  if (rc != CURLE_OK)
    return internalError("échec de la requête " + url + " : " + (errors[0] ? std::string(errors) : curl_easy_strerror(rc)));
  return std::move(t.body);
}

// The key is checked before any request, since an offer could not be verified without it.
Result<std::optional<UpdateOffer>> checkForUpdate(const UpdaterOptions& options) {
  if (auto key = parseMinisignPublicKey(options.pubkey); !key) return key.error();
  if (options.endpoints.empty()) return failedPrecondition("aucune adresse de mise à jour n'est configurée");
  std::optional<Error> last;
  for (const std::string& endpoint : options.endpoints) {
    auto text = httpsGet(endpoint, options);
    if (!text) {
      last = text.error();
      continue;
    }
    // The first endpoint that answers decides. Its manifest is final even when it is malformed or
    // offers nothing; the later endpoints are there for requests that fail.
    return parseManifest(*text, options.currentVersion, options.target);
  }
  // The list is not empty and each request failed, so last holds an error here.
  return *last;
}

// ---- install

Status replaceExecutable(const std::string& executable, const std::string& bytes) {
  namespace fs = std::filesystem;
  struct stat old {};
  // The new file takes the permission bits of the old one, and 0755 if the old one cannot be read.
  // This is needed because mkostemp creates its file with access for the owner alone.
  const mode_t mode = ::stat(executable.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0755;
  // The temporary file lies in the executable's own directory because rename cannot cross file
  // systems. For a program named app the pattern is ".app.update-XXXXXX", and mkostemp fills in
  // the X's.
  std::string temp = (fs::path(executable).parent_path() / ("." + fs::path(executable).filename().string() + ".update-XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return internalError("Impossible d'installer la mise à jour à côté de " + executable + " : " + std::strerror(errno));
  bool ok = ::fchmod(fd, mode) == 0;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  // write may take fewer bytes than asked, so the loop goes on from where it stopped. An
  // interrupted call is repeated and any other failure ends the loop.
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) p += n, left -= static_cast<std::size_t>(n);
  }
  // The content is forced to disk before the rename, so that a crash cannot leave the program's
  // name on a file without its data.
  ok = ok && ::fsync(fd) == 0;
  // The error text is taken before close, which may change errno.
  std::string message = ok ? std::string() : std::string(std::strerror(errno));
  ::close(fd);
  // rename swaps the name in one step, so the path holds either the old program or the complete
  // new one, and the running process keeps its old file.
  if (ok && ::rename(temp.c_str(), executable.c_str()) != 0) ok = false, message = std::strerror(errno);
  if (!ok) {
    ::unlink(temp.c_str());
    return internalError("Impossible d'installer la mise à jour dans " + executable + " : " + message);
  }
  // Syncing the directory makes the rename itself last through a crash. The new program is already
  // in place, so a failure here is not reported.
  if (const int dfd = ::open(fs::path(executable).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return okStatus();
}

// The key and the target path are checked before the download, so a missing setting costs no
// traffic. The whole file is held in memory, verified, and then written from that same memory, so
// what is installed is exactly what was checked.
Status downloadAndInstall(const UpdateOffer& offer, const UpdaterOptions& options, const std::function<void(const json&)>& onEvent) {
  auto key = parseMinisignPublicKey(options.pubkey);
  if (!key) return key.error();
  if (options.executable.empty()) return failedPrecondition("l'exécutable à remplacer est inconnu");
  DownloadHandlers handlers;
  handlers.onStart = [&](std::optional<std::uint64_t> length) {
    json data = json::object();
    // The length is left out when the server did not announce it, so the page can tell "unknown"
    // from zero.
    if (length) data["contentLength"] = *length;
    onEvent({{"event", "Started"}, {"data", data}});
  };
  handlers.onChunk = [&](std::size_t n) { onEvent({{"event", "Progress"}, {"data", {{"chunkLength", n}}}}); };
  auto bytes = httpsGet(offer.url, options, handlers);
  if (!bytes) return bytes.error();
  // Nothing of the download is written, let alone run, before its signature holds.
  if (Status verified = verifyMinisign(*bytes, offer.signature, *key); !verified) return verified;
  // "Finished" means downloaded and verified, not installed: the replacement comes next and can
  // still fail.
  onEvent({{"event", "Finished"}});
  return replaceExecutable(options.executable, *bytes);
}

UpdaterOptions updaterOptionsFromContext(const ApplicationContext& context) {
  UpdaterOptions options;
  const json& settings = context.configuration.pluginSettings.contains("updater") ? context.configuration.pluginSettings["updater"]
                                                                                : json::object();
  if (auto endpoints = settings.find("endpoints"); endpoints != settings.end() && endpoints->is_array())
    for (const json& e : *endpoints)
      if (e.is_string()) options.endpoints.push_back(e.get<std::string>());
  if (auto key = settings.find("pubkey"); key != settings.end() && key->is_string()) options.pubkey = key->get<std::string>();
  options.currentVersion = context.configuration.version;
  // Read now, while it still names this program: once replaced, the link says "(deleted)".
  std::error_code ec;
  // With the error code the call does not throw. On failure the path stays empty, and
  // downloadAndInstall refuses to go on without one.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) options.executable = self.string();
  return options;
}

// ---- commands

namespace {

// Shared by the two commands through a shared_ptr, which also keeps it alive for workers still
// running. The mutex guards next and offers; the options do not change after registration and are
// read without it.
struct UpdaterState {
  UpdaterOptions options;
  std::mutex mutex;
  std::uint32_t next = 1;
  std::map<std::uint32_t, UpdateOffer> offers;
};

}  // namespace

Status registerUpdater(Shell& shell, UpdaterOptions options) {
  auto state = std::make_shared<UpdaterState>();
  state->options = std::move(options);
  shell.router().add("updater|check", [state](CommandCall& call) {
    // A build made without the release's key can verify nothing: it offers no update.
    if (state->options.pubkey.empty()) {
      std::fprintf(stderr, "updater: no public key in this build, no update is offered\n");
      return call.responder.resolve(nullptr);
    }
    // The requests block, so they run on a worker; the copied responder carries the answer back.
    runBlocking([state, responder = call.responder] {
      auto offer = checkForUpdate(state->options);
      if (!offer) return responder.reject(offer.error().message);
      if (!*offer) return responder.resolve(nullptr);
      std::uint32_t rid;
      {
        // Each offer is kept under a new number, starting at 1, which is what the page gets as
        // rid. The page later names the offer by that number, so the address and the signature
        // used are the stored ones and not values sent by the page.
        std::lock_guard lock(state->mutex);
        rid = state->next++;
        state->offers[rid] = **offer;
      }
      const UpdateOffer& o = **offer;
      responder.resolve({{"rid", rid}, {"currentVersion", state->options.currentVersion}, {"version", o.version},
                         {"date", o.date}, {"body", o.body}, {"rawJson", o.rawJson}});
    });
  });
  Platform* platform = &shell.platform();
  EventHub* events = &shell.events();
  shell.router().add("updater|download_and_install", [state, platform, events](CommandCall& call) {
    auto rid = argument<std::uint32_t>(call, "rid");
    if (!rid) return call.responder.answer(rid.error());
    std::optional<UpdateOffer> offer;
    {
      std::lock_guard lock(state->mutex);
      // The offer is copied under the lock, so the long download does not hold it. It also stays
      // in the map, so the page can try again with the same rid after a failure.
      if (auto it = state->offers.find(*rid); it != state->offers.end()) offer = it->second;
    }
    if (!offer) return call.responder.reject("mise à jour inconnue (check d'abord)");
    runBlocking([state, platform, events, responder = call.responder, label = call.windowLabel, offer = std::move(*offer)] {
      // The events go out on the interface's thread, in the order they happened.
      auto emit = [platform, events, label](const json& event) {
        // The closure holds its own copy of the event, because the original is gone by the time
        // the interface's thread gets to it.
        platform->postToUi([events, label, event] { events->emit(label, kUpdateProgressEvent, event); });
      };
      Status done = downloadAndInstall(offer, state->options, emit);
      if (!done) return responder.reject(done.error().message);
      // Answered after the events already queued, so the page has them all when the call ends.
      platform->postToUi([responder] { responder.resolve(nullptr); });
    });
  });
  return okStatus();
}

}  // namespace vorlane::desktop
