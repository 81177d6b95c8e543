// The encrypted vault on libsodium: guarded secrets, the salt and install-secret files, key
// derivation, the snapshot file format and the process's snapshots (see vault.hpp).
#include "vorlane/desktop/vault.hpp"

#include "vorlane/desktop/files.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <cctype>
#include <new>
#include <utility>

namespace vorlane::desktop {

namespace fs = std::filesystem;

// ---- guarded memory

SecretBytes::SecretBytes(std::size_t size) : size_(size) {
  // With size 0 nothing is allocated, and read() and write() take a null data_ to mean an empty
  // secret.
  if (size == 0) return;
  if (!sodiumReady()) throw std::bad_alloc();
  data_ = static_cast<unsigned char*>(sodium_malloc(size));
  if (!data_) throw std::bad_alloc();
  sodium_memzero(data_, size);
  // Pages stay inaccessible between uses, so a stray pointer into them faults at once. From here
  // on the bytes can be reached only inside a read() or write() callback.
  sodium_mprotect_noaccess(data_);
}

SecretBytes::SecretBytes(const void* data, std::size_t size) : SecretBytes(size) {
  if (size) write([&](unsigned char* p, std::size_t n) { std::memcpy(p, data, n); });
}

SecretBytes::~SecretBytes() {
  if (data_) sodium_free(data_);  // zeroes, unlocks and unmaps, checking the canary
}

// The source is left null and empty, so exactly one object frees the allocation.
SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
  if (this != &other) {
    if (data_) sodium_free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

// An empty buffer is handed on as a valid pointer to no bytes, never as null: the C functions
// it goes to (memcpy, sodium's) declare their buffers non-null even for a length of 0.
namespace {
unsigned char noBytes[1];
}  // namespace

// The pages are opened read-only just for the callback, so the pointer must not be kept after it
// returns. Protection isn't counted: a nested read() or write() on the same object closes the
// pages again when it ends, even though the outer callback is still running.
void SecretBytes::read(const std::function<void(const unsigned char*, std::size_t)>& use) const {
  if (!data_) return use(noBytes, 0);
  sodium_mprotect_readonly(data_);
  use(data_, size_);
  sodium_mprotect_noaccess(data_);
}

void SecretBytes::write(const std::function<void(unsigned char*, std::size_t)>& use) {
  if (!data_) return use(noBytes, 0);
  sodium_mprotect_readwrite(data_);
  use(data_, size_);
  sodium_mprotect_noaccess(data_);
}

// The lengths are compared openly, but the contents go through sodium_memcmp, whose running time
// doesn't depend on where the first difference lies.
bool SecretBytes::equals(const SecretBytes& other) const {
  if (size_ != other.size_) return false;
  if (size_ == 0) return true;
  bool same = false;
  read([&](const unsigned char* a, std::size_t n) {
    other.read([&](const unsigned char* b, std::size_t) { same = sodium_memcmp(a, b, n) == 0; });
  });
  return same;
}

bool sodiumReady() {
  // sodium_init() returns 0 on the first success and 1 if the library was already set up, so both
  // count as ready. The static runs it once, and a failure therefore holds for the rest of the
  // process.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// ---- files

namespace {

// A new file holding `bytes`, mode 0600, that must not exist yet.
Status createExclusive(const std::string& path, const void* bytes, std::size_t size) {
  if (Status dir = ensureFolder(fs::path(path).parent_path()); !dir) return dir;
  // O_EXCL makes creation fail if the path already exists, so of two starts racing for the same
  // file only one writes it and neither overwrites the other.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return internalError(systemError("Impossible de créer", path));
  // The umask can take bits away from the mode given to open(), so fchmod sets it again. Success
  // is reported only after fsync, because losing a salt or install secret that has already been
  // used would make the vault's key impossible to derive again.
  const bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes, size) && ::fsync(fd) == 0;
  // Built before close() and unlink(), since either of them may change errno.
  const std::string message = ok ? std::string() : systemError("Impossible d'écrire", path);
  ::close(fd);
  if (!ok) {
    ::unlink(path.c_str());
    return internalError(message);
  }
  return okStatus();
}

std::string base64(const unsigned char* data, std::size_t size) {
  // The encoded length counts the terminating null, so 32 bytes of input give a buffer of 45
  // characters and a result of 44.
  std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating null
  return out;
}

// Exactly `size` bytes from base64 text (blanks around it ignored).
std::optional<SecretBytes> fromBase64(const std::string& text, std::size_t size) {
  SecretBytes out(size);
  bool ok = false;
  out.write([&](unsigned char* p, std::size_t n) {
    std::size_t decoded = 0;
    const char* end = nullptr;
    // Because an end pointer is passed, libsodium stops at an unexpected character without
    // reporting an error. The two checks that follow are what reject short input and trailing
    // text; input longer than n fails in the call itself.
    ok = sodium_base642bin(p, n, text.data(), text.size(), " \t\r\n", &decoded, &end, sodium_base64_VARIANT_ORIGINAL) == 0 &&
         decoded == n && end == text.data() + text.size();
  });
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

// The salt is created once and then reused, because the same password with another salt gives
// another key. An existing file of the wrong size is refused and not regenerated, since a new salt
// would make the existing snapshots unreadable.
Result<std::vector<unsigned char>> loadOrCreateSalt(const std::string& saltPath) {
  if (!sodiumReady()) return internalError("libsodium n'a pas pu être initialisée");
  auto existing = readWholeFile(saltPath);
  if (!existing) return existing.error();
  if (!*existing) {
    std::vector<unsigned char> salt(kVaultSaltBytes);
    randombytes_buf(salt.data(), salt.size());
    Status created = createExclusive(saltPath, salt.data(), salt.size());
    if (created) return salt;
    // Another start made it first: read that one.
    existing = readWholeFile(saltPath);
    // If there is still nothing to read, the creation failure is the useful error to report.
    if (!existing || !*existing) return created.error();
  }
  const std::string& bytes = **existing;
  if (bytes.empty())
    return failedPrecondition("Le fichier de sel " + saltPath + " est vide : le coffre ne peut pas être ouvert");
  if (bytes.size() != kVaultSaltBytes)
    return failedPrecondition("Le fichier de sel " + saltPath + " a " + std::to_string(bytes.size()) + " octets au lieu de " +
                              std::to_string(kVaultSaltBytes) + " : le coffre ne peut pas être ouvert");
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// Looks in the file first, then in the service, and creates a secret only if neither has one. A
// file or service entry that is present but can't be decoded is an error and is never replaced, as
// a fresh secret would change the derived key.
Result<SecretBytes> loadOrCreateInstallSecret(const std::string& filePath, InstallSecretStore* service) {
  if (!sodiumReady()) return internalError("libsodium n'a pas pu être initialisée");
  auto file = readWholeFile(filePath);
  if (!file) return file.error();
  if (*file) {
    auto secret = fromBase64(**file, kInstallSecretBytes);
    // The base64 text is the secret in clear, so it is wiped before the result is checked, on the
    // failure path too.
    sodium_memzero((*file)->data(), (*file)->size());
    if (!secret) return failedPrecondition("Le secret d'installation " + filePath + " est illisible");
    return std::move(*secret);
  }
  // Two cases are kept apart here: no value means the service is absent or gave no answer, while
  // an empty string means it answered but holds no secret yet.
  std::optional<std::string> held = service ? service->lookup() : std::nullopt;
  if (held && !held->empty()) {
    auto secret = fromBase64(*held, kInstallSecretBytes);
    sodium_memzero(held->data(), held->size());
    if (!secret) return failedPrecondition("Le secret d'installation du trousseau est illisible");
    return std::move(*secret);
  }
  SecretBytes secret(kInstallSecretBytes);
  std::string text;
  secret.write([&](unsigned char* p, std::size_t n) {
    randombytes_buf(p, n);
    text = base64(p, n);
  });
  // The service is written to only if the lookup gave a value, which also proves that the pointer
  // isn't null. If store() fails, the secret goes to the file, where the next start looks first.
  const bool kept = held.has_value() && service->store(text);
  Status written = kept ? okStatus() : createExclusive(filePath, text.data(), text.size());
  sodium_memzero(text.data(), text.size());
  if (!written) return written.error();
  return secret;
}

// Works in two steps: Argon2id stretches the password with the salt, then a BLAKE2b hash keyed
// with the install secret turns the result into the vault key. The same password and salt
// therefore give a different key under another install secret. Changing either step, the salt or a
// limit makes existing snapshots unopenable.
Result<SecretBytes> deriveVaultKey(std::string_view password, const std::vector<unsigned char>& salt,
                                   const SecretBytes& installSecret, unsigned long long opsLimit, std::size_t memLimit) {
  if (!sodiumReady()) return internalError("libsodium n'a pas pu être initialisée");
  if (password.empty()) return invalidArgument("Le mot de passe du coffre est vide");
  if (salt.size() != crypto_pwhash_SALTBYTES) return internalError("sel du coffre de taille inattendue");
  if (installSecret.size() < crypto_generichash_KEYBYTES_MIN) return internalError("secret d'installation trop court");
  SecretBytes stretched(crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
  int rc = -1;
  stretched.write([&](unsigned char* out, std::size_t n) {
    rc = crypto_pwhash(out, n, password.data(), password.size(), salt.data(), opsLimit, memLimit, crypto_pwhash_ALG_ARGON2ID13);
  });
  if (rc != 0) return internalError("La dérivation de la clé du coffre a échoué (mémoire insuffisante)");
  SecretBytes key(crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
  key.write([&](unsigned char* out, std::size_t n) {
    stretched.read([&](const unsigned char* s, std::size_t sn) {
      installSecret.read([&](const unsigned char* i, std::size_t in) { crypto_generichash(out, n, s, sn, i, in); });
    });
  });
  return key;
}

// ---- snapshot format

namespace {

constexpr char kMagic[8] = {'V', 'L', 'N', 'H', 'O', 'L', 'D', '\n'};
constexpr std::uint16_t kFormatVersion = 1;
constexpr std::size_t kCheckBytes = 16;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
// The layout is magic 8, version 2, operations limit 4, memory limit 4, key check 16 and nonce 24,
// which makes 58 bytes. The key check starts at offset 18 and the nonce at 34; openSnapshot relies
// on these offsets.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 2 + 4 + 4 + kCheckBytes + kNonceBytes;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// What a file may ask of the derivation: more would let a crafted file exhaust the machine.
constexpr unsigned long long kMaxOpsLimit = 16;
constexpr std::size_t kMaxMemLimit = 1024u * 1024 * 1024;
constexpr char kCheckLabel[] = "vorlane vault key check";

void putU16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}
// Least significant byte first whatever the host's order: 0x00010002 is written as 02 00 01 00.
void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
std::uint32_t getU32(const unsigned char* p) {
  // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit. The caller must make sure that four bytes are available.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Hashes a fixed label under the vault key. The result can sit in the header in clear, and it lets
// openSnapshot tell a wrong key from damaged contents before decrypting anything.
void keyCheck(const SecretBytes& key, unsigned char out[kCheckBytes]) {
  key.read([&](const unsigned char* k, std::size_t kn) {
    crypto_generichash(out, kCheckBytes, reinterpret_cast<const unsigned char*>(kCheckLabel), sizeof kCheckLabel - 1, k, kn);
  });
}

// Writes a 32-bit length and then the bytes, moving the caller's pointer past both: "ab" becomes
// 02 00 00 00 61 62 and p advances by 6. There is no bounds check here, so the caller must have
// sized the buffer for it.
void putLengthAndBytes(unsigned char*& p, std::string_view bytes) {
  const auto n = static_cast<std::uint32_t>(bytes.size());
  for (int i = 0; i < 4; ++i) *p++ = static_cast<unsigned char>((n >> (8 * i)) & 0xff);
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  p += bytes.size();
}

// A bounded reader of the decrypted records.
struct Reader {
  const unsigned char* p;
  const unsigned char* end;
  bool u32(std::uint32_t& v) {
    if (end - p < 4) return false;
    v = getU32(p);
    p += 4;
    return true;
  }
  bool bytes(const unsigned char*& start, std::uint32_t& n) {
    // The length is compared with what remains, not added to p first, so a huge value can't push
    // the pointer past the buffer. On failure p may already be past the length field, so the
    // caller has to stop reading.
    if (!u32(n) || static_cast<std::size_t>(end - p) < n) return false;
    start = p;
    p += n;
    return true;
  }
};

}  // namespace

Result<std::string> sealSnapshot(const VaultRecords& records, const SecretBytes& key, unsigned long long opsLimit,
                                 std::size_t memLimit) {
  if (!sodiumReady()) return internalError("libsodium n'a pas pu être initialisée");
  if (key.size() != crypto_aead_xchacha20poly1305_ietf_KEYBYTES) return internalError("clé du coffre de taille inattendue");
  // This sum must match the write below field for field, because nothing there checks bounds. One
  // client "ab" with one record "k" of 3 bytes takes 4 + (4+2+4) + (4+1+4+3) = 26 bytes, and the
  // finished file takes 58 + 26 + 16 = 100.
  std::size_t plainSize = 4;
  for (const auto& [client, store] : records) {
    plainSize += 4 + client.size() + 4;
    for (const auto& [k, v] : store) plainSize += 4 + k.size() + 4 + v.size();
  }
  // Keeping the total within 32 bits also guarantees that each count and length fits its 32-bit
  // field.
  if (plainSize > 0xffffffffu) return invalidArgument("coffre trop grand");

  std::string header(kMagic, sizeof kMagic);
  putU16(header, kFormatVersion);
  putU32(header, static_cast<std::uint32_t>(opsLimit));
  // Stored in KiB, so 1 GiB is written as 1048576; readSnapshotHeader multiplies it back.
  putU32(header, static_cast<std::uint32_t>(memLimit / 1024));
  unsigned char check[kCheckBytes];
  keyCheck(key, check);
  header.append(reinterpret_cast<const char*>(check), kCheckBytes);
  unsigned char nonce[kNonceBytes];
  // Drawn afresh for each sealing, because an open vault is saved again and again under the same
  // key and a nonce must not repeat with it. At 24 bytes, random values are long enough for that
  // without keeping a counter.
  randombytes_buf(nonce, sizeof nonce);
  header.append(reinterpret_cast<const char*>(nonce), sizeof nonce);

  // The records are laid out in guarded memory: they hold the secrets in clear.
  SecretBytes plain(plainSize);
  plain.write([&](unsigned char* p, std::size_t) {
    const auto count = static_cast<std::uint32_t>(records.size());
    for (int i = 0; i < 4; ++i) *p++ = static_cast<unsigned char>((count >> (8 * i)) & 0xff);
    for (const auto& [client, store] : records) {
      putLengthAndBytes(p, client);
      const auto n = static_cast<std::uint32_t>(store.size());
      for (int i = 0; i < 4; ++i) *p++ = static_cast<unsigned char>((n >> (8 * i)) & 0xff);
      for (const auto& [k, v] : store) {
        putLengthAndBytes(p, k);
        // The value goes straight from its own guarded buffer into the plaintext buffer, with no
        // copy on the ordinary heap.
        v.read([&](const unsigned char* value, std::size_t size) {
          putLengthAndBytes(p, std::string_view(reinterpret_cast<const char*>(value), size));
        });
      }
    }
  });

  std::string file = header;
  file.resize(header.size() + plainSize + kTagBytes);
  unsigned long long written = 0;
  plain.read([&](const unsigned char* m, std::size_t mn) {
    key.read([&](const unsigned char* k, std::size_t) {
      // The header is passed as associated data: it stays readable but is covered by the tag, so
      // changing any of its bytes makes decryption fail. The ciphertext and its 16-byte tag are
      // written directly behind it.
      crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(file.data()) + header.size(), &written, m, mn,
                                                 reinterpret_cast<const unsigned char*>(header.data()), header.size(), nullptr,
                                                 nonce, k);
    });
  });
  file.resize(header.size() + written);
  return file;
}

Result<SnapshotHeader> readSnapshotHeader(std::string_view file) {
  // Checked before the length, so that a foreign file is reported as not being a vault. A file
  // shorter than the magic is reported as truncated.
  if (file.size() >= sizeof kMagic && std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
    return invalidArgument("le fichier n'est pas un coffre Vorlane2");
  // The minimum is 58 + 16 = 74 bytes. openSnapshot relies on it when it subtracts the header and
  // tag sizes from the file size.
  if (file.size() < kHeaderBytes + kTagBytes) return invalidArgument("le coffre est tronqué");
  const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + sizeof kMagic;
  const unsigned version = p[0] | (p[1] << 8);
  if (version != kFormatVersion) return invalidArgument("version " + std::to_string(version) + " du coffre non prise en charge");
  SnapshotHeader h;
  h.opsLimit = getU32(p + 2);
  h.memLimit = std::size_t(getU32(p + 6)) * 1024;
  // These values are needed to derive the key, so they are used before the tag can be verified.
  // The bounds have to be applied here, ahead of any derivation.
  if (h.opsLimit < crypto_pwhash_OPSLIMIT_MIN || h.opsLimit > kMaxOpsLimit || h.memLimit < crypto_pwhash_MEMLIMIT_MIN ||
      h.memLimit > kMaxMemLimit)
    return invalidArgument("le coffre est endommagé (paramètres de dérivation hors limites)");
  return h;
}

Result<VaultRecords> openSnapshot(std::string_view file, const SecretBytes& key) {
  if (!sodiumReady()) return internalError("libsodium n'a pas pu être initialisée");
  auto header = readSnapshotHeader(file);
  if (!header) return header.error();
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  unsigned char check[kCheckBytes];
  keyCheck(key, check);
  // The 10 stands for the version and the two limits (2 + 4 + 4) that follow the magic.
  if (sodium_memcmp(check, bytes + sizeof kMagic + 10, kCheckBytes) != 0)
    return failedPrecondition("mot de passe du coffre incorrect (ou coffre écrit par une autre installation)");
  const unsigned char* nonce = bytes + sizeof kMagic + 10 + kCheckBytes;
  const std::size_t cipherSize = file.size() - kHeaderBytes;
  SecretBytes plain(cipherSize - kTagBytes);
  int rc = -1;
  unsigned long long plainSize = 0;
  plain.write([&](unsigned char* m, std::size_t) {
    key.read([&](const unsigned char* k, std::size_t) {
      // The header bytes go in as associated data exactly as they stand in the file, matching what
      // sealSnapshot authenticated.
      rc = crypto_aead_xchacha20poly1305_ietf_decrypt(m, &plainSize, nullptr, bytes + kHeaderBytes, cipherSize, bytes,
                                                      kHeaderBytes, nonce, k);
    });
  });
  if (rc != 0) return invalidArgument("le coffre est endommagé ou a été modifié");

  VaultRecords records;
  bool ok = false;
  plain.read([&](const unsigned char* m, std::size_t n) {
    Reader in{m, m + n};
    std::uint32_t clients = 0;
    if (!in.u32(clients)) return;
    // The counts only drive the loops and never size an allocation, so one that is too large
    // simply ends at the first read that doesn't fit. Each early return leaves ok false, and the
    // partly filled records are dropped.
    for (std::uint32_t c = 0; c < clients; ++c) {
      const unsigned char* name = nullptr;
      std::uint32_t nameSize = 0, count = 0;
      if (!in.bytes(name, nameSize) || !in.u32(count)) return;
      auto& store = records[std::string(reinterpret_cast<const char*>(name), nameSize)];
      for (std::uint32_t r = 0; r < count; ++r) {
        const unsigned char *k = nullptr, *v = nullptr;
        std::uint32_t kn = 0, vn = 0;
        if (!in.bytes(k, kn) || !in.bytes(v, vn)) return;
        // If a key appears twice for a client, the later value wins.
        store.insert_or_assign(std::string(reinterpret_cast<const char*>(k), kn), SecretBytes(v, vn));
      }
    }
    // Bytes left over after the last record also count as damage.
    ok = in.p == in.end;
  });
  if (!ok) return invalidArgument("le coffre est endommagé (enregistrements illisibles)");
  return records;
}

// ---- the process's snapshots

struct Vault::Snapshot {
  SecretBytes key;
  SecretBytes passwordCheck;  // keyed hash of the password it was opened with
  // These must be the limits the key was derived with: save() writes them into the header, and the
  // next opening derives the key again from what it finds there.
  unsigned long long opsLimit = kVaultOpsLimit;
  std::size_t memLimit = kVaultMemLimit;
  VaultRecords records;
};

Vault::Vault(VaultOptions options) : options_(std::move(options)) {
  // processKey_ then stays empty, which initialize() checks and reports; a constructor has no
  // status to return.
  if (!sodiumReady()) return;
  processKey_ = SecretBytes(crypto_generichash_KEYBYTES);
  processKey_.write([](unsigned char* p, std::size_t n) { randombytes_buf(p, n); });
}

Vault::~Vault() = default;

namespace {

// Keyed with random bytes drawn for this Vault object, so the result can be compared only within
// it and isn't meant to be stored. It lets a repeated initialize() recognise the password without
// keeping the password itself.
SecretBytes passwordCheckOf(std::string_view password, const SecretBytes& processKey) {
  SecretBytes out(crypto_generichash_BYTES);
  out.write([&](unsigned char* o, std::size_t on) {
    processKey.read([&](const unsigned char* k, std::size_t kn) {
      crypto_generichash(o, on, reinterpret_cast<const unsigned char*>(password.data()), password.size(), k, kn);
    });
  });
  return out;
}

std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace

// Normalises the path as text only, without touching the disk, then requires the file to sit
// directly in the data folder. With a data folder of /d, /d/x/../a.hold becomes /d/a.hold and is
// accepted, while /d/../a.hold becomes /a.hold and is refused. The normalised string is also the
// key in snapshots_, so different spellings of a path share one snapshot.
Result<std::string> Vault::checkedPath(const std::string& path) const {
  const fs::path given = fs::path(path).lexically_normal();
  const fs::path dir = fs::path(options_.dataDir).lexically_normal();
  const std::string name = given.filename().string();
  auto nameOk = [&name] {
    // The length test comes first because the subtraction and front() need a name longer than the
    // extension.
    if (name.size() <= 5 || name.substr(name.size() - 5) != ".hold" || name.front() == '.') return false;
    for (char c : name)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
  };
  if (!given.is_absolute() || given.parent_path() != dir || !nameOk())
    return invalidArgument("Chemin de coffre refusé : " + path + " (seul un fichier .hold du dossier de données de l'application est accepté)");
  return given.string();
}

// Takes no lock, so callers must hold mutex_ and keep holding it while they use the pointer, which
// snapshots_ still owns.
Result<Vault::Snapshot*> Vault::opened(const std::string& path) {
  auto checked = checkedPath(path);
  if (!checked) return checked.error();
  auto it = snapshots_.find(*checked);
  if (it == snapshots_.end()) return failedPrecondition("Le coffre " + fileName(*checked) + " n'est pas ouvert (initialize d'abord)");
  return it->second.get();
}

// Must succeed for a path before any other operation on it. The lock is held through the slow key
// derivation, so other calls wait until it ends.
Status Vault::initialize(const std::string& path, std::string_view password) {
  std::lock_guard lock(mutex_);
  if (!sodiumReady() || processKey_.empty()) return internalError("libsodium n'a pas pu être initialisée");
  auto checked = checkedPath(path);
  if (!checked) return checked.error();
  if (password.empty()) return invalidArgument("Le mot de passe du coffre est vide");
  const std::string name = fileName(*checked);

  // An open vault isn't read again, which would discard records not yet saved. The same password
  // succeeds without a new derivation; another one is refused and the open snapshot stays as it
  // was.
  if (auto it = snapshots_.find(*checked); it != snapshots_.end()) {
    if (it->second->passwordCheck.equals(passwordCheckOf(password, processKey_))) return okStatus();
    return failedPrecondition("Le coffre " + name + " est déjà ouvert avec un autre mot de passe");
  }

  auto salt = loadOrCreateSalt((fs::path(options_.dataDir) / kSaltFileName).string());
  if (!salt) return salt.error();
  if (!installSecret_) {
    auto secret = loadOrCreateInstallSecret(options_.installSecretPath, options_.secretService);
    if (!secret) return secret.error();
    // Kept only after it was obtained, so a failed attempt is tried again on the next call.
    installSecret_ = std::move(*secret);
  }
  auto file = readWholeFile(*checked);
  if (!file) return file.error();

  auto snapshot = std::make_unique<Snapshot>();
  snapshot->opsLimit = options_.opsLimit;
  snapshot->memLimit = options_.memLimit;
  std::optional<Error> unreadable;
  if (*file) {
    auto header = readSnapshotHeader(**file);
    if (!header) {
      unreadable = header.error();
    } else {
      // Uses the limits from the file, not those in options_, because only the ones it was sealed
      // with reproduce its key. A vault thus keeps its limits when the configured ones change.
      auto key = deriveVaultKey(password, *salt, *installSecret_, header->opsLimit, header->memLimit);
      // A failed derivation, for example for lack of memory, says nothing about the file, so this
      // returns without setting it aside.
      if (!key) return key.error();
      auto records = openSnapshot(**file, *key);
      if (!records) {
        unreadable = records.error();
      } else {
        snapshot->key = std::move(*key);
        snapshot->records = std::move(*records);
        snapshot->opsLimit = header->opsLimit;
        snapshot->memLimit = header->memLimit;
      }
    }
  } else {
    // No file yet: the vault starts empty in memory with the configured limits, and nothing is
    // written to its path until save().
    auto key = deriveVaultKey(password, *salt, *installSecret_, snapshot->opsLimit, snapshot->memLimit);
    if (!key) return key.error();
    snapshot->key = std::move(*key);
  }

  if (unreadable) {
    // Left in place, the file would refuse every later start and lock the user out: it is
    // kept under another name and the next initialize starts a new snapshot.
    const std::optional<std::string> movedTo = setAside(*checked);
    const bool moved = movedTo.has_value();
    const std::string aside = movedTo.value_or("");
    if (options_.log)
      options_.log("vault: " + *checked + " could not be opened (" + unreadable->message + ")" +
                   (moved ? "; kept as " + aside + ", a new snapshot will be started" : "; it could not be moved aside"));
    return Error{unreadable->code, "Le coffre " + name + " ne peut pas être ouvert : " + unreadable->message +
                                       (moved ? " ; il a été mis de côté sous " + fileName(aside) + " et un nouveau coffre sera créé"
                                              : "")};
  }
  snapshot->passwordCheck = passwordCheckOf(password, processKey_);
  // Registered last, so that any earlier failure leaves the path not open and initialize() can be
  // called again.
  snapshots_[*checked] = std::move(snapshot);
  if (options_.log) options_.log("vault: " + *checked + " is open");
  return okStatus();
}

// Only checks that the client exists in the open snapshot; nothing is read from disk.
Status Vault::loadClient(const std::string& path, const std::string& client) {
  std::lock_guard lock(mutex_);
  auto snapshot = opened(path);
  if (!snapshot) return snapshot.error();
  if (!(*snapshot)->records.count(client)) return notFound("Client " + client + " introuvable dans le coffre");
  return okStatus();
}

// Changes the snapshot in memory only; save() makes it lasting.
Status Vault::createClient(const std::string& path, const std::string& client) {
  std::lock_guard lock(mutex_);
  auto snapshot = opened(path);
  if (!snapshot) return snapshot.error();
  (*snapshot)->records.try_emplace(client);  // an existing client keeps its records
  return okStatus();
}

Status Vault::saveRecord(const std::string& path, const std::string& client, const std::string& key,
                         const std::vector<unsigned char>& value) {
  std::lock_guard lock(mutex_);
  auto snapshot = opened(path);
  if (!snapshot) return snapshot.error();
  auto it = (*snapshot)->records.find(client);
  if (it == (*snapshot)->records.end()) return failedPrecondition("Client " + client + " non chargé dans le coffre");
  // Replaces any earlier value under the key, in memory only. An empty value is stored as an empty
  // record, which getRecord() returns as an empty vector and not as a missing one.
  it->second.insert_or_assign(key, SecretBytes(value.data(), value.size()));
  return okStatus();
}

// Has three outcomes: an error if the vault isn't open or the client is unknown, an empty optional
// if the key has no record, and otherwise the value. The returned bytes are an ordinary copy
// outside guarded memory, so wiping them is up to the caller.
Result<std::optional<std::vector<unsigned char>>> Vault::getRecord(const std::string& path, const std::string& client,
                                                                  const std::string& key) {
  std::lock_guard lock(mutex_);
  auto snapshot = opened(path);
  if (!snapshot) return snapshot.error();
  auto it = (*snapshot)->records.find(client);
  if (it == (*snapshot)->records.end()) return failedPrecondition("Client " + client + " non chargé dans le coffre");
  auto record = it->second.find(key);
  if (record == it->second.end()) return std::optional<std::vector<unsigned char>>();
  std::vector<unsigned char> out;
  record->second.read([&](const unsigned char* p, std::size_t n) { out.assign(p, p + n); });
  return std::optional(std::move(out));
}

// Seals the whole snapshot again, with all its clients, under the key derived at initialize(), so
// neither the password nor a new derivation is needed.
Status Vault::save(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto snapshot = opened(path);
  if (!snapshot) return snapshot.error();
  Snapshot& s = **snapshot;
  auto sealed = sealSnapshot(s.records, s.key, s.opsLimit, s.memLimit);
  if (!sealed) return sealed.error();
  // Can be dereferenced without a check, because opened() has already accepted the same path.
  const std::string checked = *checkedPath(path);
  return replaceFile(checked, *sealed);
}

}  // namespace vorlane::desktop
