// The vault's commands in the vault family. Every call names its snapshot by `snapshotPath`;
// clients and record keys come as text or as an array of bytes, record values as an array of
// bytes, and get_store_record answers the value's bytes or null. The bodies run on the
// blocking pool: the key derivation and the file writes may take a while.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "vorlane/desktop/shell.hpp"
#include "vorlane/desktop/vault.hpp"

namespace vorlane::desktop {

using nlohmann::json;

namespace {

// Text or an array of bytes, as the page's bindings send names and keys.
Result<std::string> bytesArgument(const CommandCall& call, const char* key) {
  // Text is taken as its own bytes, so "auth" and [97, 117, 116, 104] name the same client or key.
  // An absent key and an explicit null get the same refusal.
  auto it = call.args.find(key);
  if (it == call.args.end() || it->is_null()) return invalidArgs(call, key, std::string("missing required key ") + key);
  if (it->is_string()) return it->get<std::string>();
  if (!it->is_array()) return invalidArgs(call, key, "invalid type: " + std::string(it->type_name()) + ", expected a string or bytes");
  std::string out;
  out.reserve(it->size());
  for (const json& b : *it) {
    // The type test comes first because reading a string or an object as an integer would throw.
    // The range is checked on the 64-bit value, before narrowing: 300 is refused here, where a
    // cast to a byte would have made it 44.
    if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 255)
      return invalidArgs(call, key, "expected an array of bytes (0 to 255)");
    out += static_cast<char>(b.get<int>());
  }
  return out;
}

// Works as bytesArgument does, except that text is refused too: a record value has to arrive as an
// array. An empty array passes and gives an empty value.
Result<std::vector<unsigned char>> valueArgument(const CommandCall& call, const char* key) {
  auto it = call.args.find(key);
  if (it == call.args.end() || it->is_null()) return invalidArgs(call, key, std::string("missing required key ") + key);
  if (!it->is_array()) return invalidArgs(call, key, "invalid type: " + std::string(it->type_name()) + ", expected bytes");
  std::vector<unsigned char> out;
  out.reserve(it->size());
  for (const json& b : *it) {
    if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 255)
      return invalidArgs(call, key, "expected an array of bytes (0 to 255)");
    out.push_back(static_cast<unsigned char>(b.get<int>()));
  }
  return out;
}

// A relative XDG_CONFIG_HOME counts as unset. With HOME=/home/u the fallback is /home/u/.config;
// without a HOME it is built on the root folder.
std::string configHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return config;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/") + "/.config";
}

using Body = std::function<Result<json>(Vault&, const CommandCall&, const std::string& path)>;

// Wraps a command body with what all the vault commands share: the snapshot path is read first,
// and a call without a usable one is answered at once, with no job started. Otherwise the body's
// result, value or error, becomes the call's answer.
void add(Shell& shell, const std::shared_ptr<Vault>& vault, const char* key, Body body) {
  shell.router().add(key, [vault, body](CommandCall& call) {
    auto path = argument<std::string>(call, "snapshotPath");
    if (!path) return call.responder.answer(path.error());
    // The handler may return before the job runs, so the job holds its own copies of the call, the
    // path and the body, and a share in the vault.
    runBlocking([vault, body, moved = call, path = *path] {
      try {
        moved.responder.answer(body(*vault, moved, path));
      } catch (const std::exception& e) {
        // An exception from the body is turned into a refusal, so the page still gets an answer to
        // its call.
        moved.responder.reject(std::string("Le coffre a échoué : ") + e.what());
      }
    });
  });
}

// For commands with nothing to return: success becomes JSON null and an error passes through
// unchanged.
Result<json> status(Status s) {
  if (!s) return s.error();
  return json(nullptr);
}

}  // namespace

// Libsodium has to be ready before the vault is built, so a failure here returns with no vault
// command registered.
Status registerVault(Shell& shell, const std::string& saltPath, InstallSecretStore* service) {
  if (!sodiumReady()) return internalError("libsodium n'a pas pu être initialisée");
  VaultOptions options;
  // The salt file's folder becomes the data folder: /a/b/salt.txt gives /a/b.
  options.dataDir = std::filesystem::path(saltPath).parent_path().string();
  options.installSecretPath = configHome() + "/" + shell.context().configuration.identifier + "/vault-install-secret";
  options.secretService = service;
  options.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  // One vault serves all six commands. Each handler holds a share in it, so it lives as long as
  // the last handler or running job.
  auto vault = std::make_shared<Vault>(std::move(options));

  add(shell, vault, "vault|initialize", [](Vault& v, const CommandCall& c, const std::string& path) -> Result<json> {
    auto password = argument<std::string>(c, "password");
    if (!password) return password.error();
    Status s = v.initialize(path, *password);
    std::fill(password->begin(), password->end(), '\0');
    return status(s);
  });
  add(shell, vault, "vault|load_client", [](Vault& v, const CommandCall& c, const std::string& path) -> Result<json> {
    auto client = bytesArgument(c, "client");
    if (!client) return client.error();
    return status(v.loadClient(path, *client));
  });
  add(shell, vault, "vault|create_client", [](Vault& v, const CommandCall& c, const std::string& path) -> Result<json> {
    auto client = bytesArgument(c, "client");
    if (!client) return client.error();
    return status(v.createClient(path, *client));
  });
  add(shell, vault, "vault|save_store_record", [](Vault& v, const CommandCall& c, const std::string& path) -> Result<json> {
    // Every argument is checked before the vault is touched, so a refused call stores nothing.
    auto client = bytesArgument(c, "client");
    if (!client) return client.error();
    auto key = bytesArgument(c, "key");
    if (!key) return key.error();
    auto value = valueArgument(c, "value");
    if (!value) return value.error();
    // Records live until overwritten: a lifetime is not kept, so it is refused rather than ignored.
    if (auto life = c.args.find("lifetime"); life != c.args.end() && !life->is_null())
      return invalidArgs(c, "lifetime", "records with a lifetime are not supported");
    return status(v.saveRecord(path, *client, *key, *value));
  });
  add(shell, vault, "vault|get_store_record", [](Vault& v, const CommandCall& c, const std::string& path) -> Result<json> {
    auto client = bytesArgument(c, "client");
    if (!client) return client.error();
    auto key = bytesArgument(c, "key");
    if (!key) return key.error();
    // There are three outcomes: an error, no such record (null), or the bytes. A record stored
    // with an empty value answers [], which the page can tell from null.
    auto record = v.getRecord(path, *client, *key);
    if (!record) return record.error();
    if (!*record) return json(nullptr);
    json bytes = json::array();
    for (unsigned char b : **record) bytes.push_back(b);
    return bytes;
  });
  add(shell, vault, "vault|save", [](Vault& v, const CommandCall&, const std::string& path) -> Result<json> {
    return status(v.save(path));
  });
  return okStatus();
}

}  // namespace vorlane::desktop
