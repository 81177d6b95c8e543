// The encrypted vault: remembered credentials in one snapshot file per path, shared by every
// window of the process. A snapshot holds named clients, each a store of records (a key and
// the bytes of its value); it is opened with the page's vault password and written whole by
// `save`.
//
// Key: Argon2id (libsodium's crypto_pwhash) of the password with the random salt of
// "salt.txt", then keyed BLAKE2b with a random per-install secret that never reaches the page
// (kept in the desktop's secret service, else in a mode-0600 file of the user's configuration
// folder), so that the files and the binary alone do not open the snapshot.
//
// File "credentials.hold" (little-endian):
//   magic "VLNHOLD\n" | version u16 = 1 | Argon2 opslimit u32 | memlimit in KiB u32 |
//   key check 16 bytes | nonce 24 bytes | XChaCha20-Poly1305 ciphertext of the records
// where the header before the ciphertext is the AEAD's additional data, and the key check is
// keyed BLAKE2b of a constant, telling a wrong password from a damaged file. Records:
//   client count u32, then per client: name (u32 length, bytes), record count u32, then per
//   record: key (u32 length, bytes), value (u32 length, bytes).
// Written to a temporary file of the same folder (mode 0600), synced, then renamed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/result.hpp"

namespace vorlane::desktop {

// Bytes in libsodium's guarded memory: guard pages around, a canary before, locked in RAM,
// no access while not in use, zeroed when released.
class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(std::size_t size);
  SecretBytes(const void* data, std::size_t size);
  ~SecretBytes();
  SecretBytes(SecretBytes&& other) noexcept;
  SecretBytes& operator=(SecretBytes&& other) noexcept;
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Opens the bytes for the duration of `use` (read-only, or writable), then closes them again.
  void read(const std::function<void(const unsigned char*, std::size_t)>& use) const;
  void write(const std::function<void(unsigned char*, std::size_t)>& use);
  bool equals(const SecretBytes& other) const;  // in constant time for equal sizes

 private:
  unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

// libsodium's one-time initialisation; false when the library cannot be used.
bool sodiumReady();

// Argon2id limits: two passes over 19 MiB (one lane), the smallest setting OWASP recommends.
// About 0.1 s of one core even on a loaded machine (bench/desktop_vault_bench.cpp), under the
// 300 ms start-up budget of a two-core machine with room to spare; libsodium's "interactive"
// 64 MiB took 0.4 s there. The derivation runs once per process, off the interface's thread,
// and each snapshot records the limits it was written with, so they may grow later.
inline constexpr unsigned long long kVaultOpsLimit = 2;
inline constexpr std::size_t kVaultMemLimit = 19u * 1024 * 1024;

inline constexpr std::size_t kVaultSaltBytes = 16;    // crypto_pwhash_SALTBYTES
inline constexpr std::size_t kInstallSecretBytes = 32;
inline constexpr const char* kSnapshotFileName = "credentials.hold";
inline constexpr const char* kSaltFileName = "salt.txt";

// The salt file: created once with exclusive create and mode 0600 (and its folder 0700),
// then read as it is. An empty or short file is an error, never replaced: a new salt would
// lose every snapshot written with the old one.
Result<std::vector<unsigned char>> loadOrCreateSalt(const std::string& saltPath);

// Where the per-install secret is kept. The desktop's secret service when one answers; the
// file otherwise.
class InstallSecretStore {
 public:
  virtual ~InstallSecretStore() = default;
  // Nothing when the store cannot be reached; an empty text when it holds no secret yet.
  virtual std::optional<std::string> lookup() = 0;
  virtual bool store(const std::string& secret) = 0;
};

// The secret of this install: the file's when it exists (an install that began without a
// secret service keeps its file), else the service's, else a new one kept in the service or,
// failing that, in the file (mode 0600, folder 0700).
Result<SecretBytes> loadOrCreateInstallSecret(const std::string& filePath, InstallSecretStore* service);

// The snapshot key from the password, the salt and the install secret.
Result<SecretBytes> deriveVaultKey(std::string_view password, const std::vector<unsigned char>& salt,
                                   const SecretBytes& installSecret, unsigned long long opsLimit = kVaultOpsLimit,
                                   std::size_t memLimit = kVaultMemLimit);

using VaultRecords = std::map<std::string, std::map<std::string, SecretBytes>>;  // client -> key -> value

// Encrypts the records into the file format above, and back. Decryption checks everything
// before it answers: a damaged file gives an error and no record.
Result<std::string> sealSnapshot(const VaultRecords& records, const SecretBytes& key, unsigned long long opsLimit,
                                 std::size_t memLimit);
struct SnapshotHeader {
  unsigned long long opsLimit = 0;
  std::size_t memLimit = 0;
};
Result<SnapshotHeader> readSnapshotHeader(std::string_view file);
Result<VaultRecords> openSnapshot(std::string_view file, const SecretBytes& key);

// Where the vault keeps its files and how it derives keys.
struct VaultOptions {
  std::string dataDir;              // the application's local data folder (salt and snapshots)
  std::string installSecretPath;    // the fallback file of the install secret
  InstallSecretStore* secretService = nullptr;
  unsigned long long opsLimit = kVaultOpsLimit;
  std::size_t memLimit = kVaultMemLimit;
  std::function<void(const std::string&)> log;  // one line per event worth a trace
};

// The process's snapshots, one per path. Every operation is safe from any thread; initialize
// blocks for the key derivation and the file, so callers run it off the interface's thread.
class Vault {
 public:
  explicit Vault(VaultOptions options);
  ~Vault();

  // Opens (or starts) the snapshot at `path` with the password. Already open: the password
  // must be the one it was opened with. An unreadable file is refused with its reason, then
  // moved aside (kept, renamed) so that the next initialize starts a new snapshot.
  Status initialize(const std::string& path, std::string_view password);
  Status loadClient(const std::string& path, const std::string& client);
  Status createClient(const std::string& path, const std::string& client);
  Status saveRecord(const std::string& path, const std::string& client, const std::string& key,
                    const std::vector<unsigned char>& value);
  Result<std::optional<std::vector<unsigned char>>> getRecord(const std::string& path, const std::string& client,
                                                             const std::string& key);
  Status save(const std::string& path);

  // The snapshot paths the page may name: a file of the data folder, "<name>.hold".
  Result<std::string> checkedPath(const std::string& path) const;

 private:
  struct Snapshot;
  Result<Snapshot*> opened(const std::string& path);

  VaultOptions options_;
  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Snapshot>> snapshots_;
  std::optional<SecretBytes> installSecret_;
  SecretBytes processKey_;  // keys the password checks held for snapshots already open
};

class Shell;
// The set-up step's vault registration: the vault of this process for the data folder of
// the salt file, and its commands (initialize, load_client, create_client, save_store_record,
// get_store_record, save) in the vault family. `service` (may be null) outlives the shell.
Status registerVault(Shell& shell, const std::string& saltPath, InstallSecretStore* service);

// The desktop's secret service (libsecret), for the program entry; absent from test builds of
// the portable shell.
InstallSecretStore* desktopSecretService();

}  // namespace vorlane::desktop
