// The encrypted vault without the shell: the salt and install-secret files, snapshots across
// two vault objects (as two runs of the program), sharing within one, wrong passwords, damaged
// and truncated files, the paths the page may name, and no secret in clear on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vorlane/desktop/vault.hpp"

namespace vorlane::desktop::vault_test {
namespace {

namespace fs = std::filesystem;

const std::string kPassword = "0123456789abcdefghijklmno";  // the page's 25-character setting
const std::string kSecretPassword = "Mot-de-passe-S3cret!";
const std::string kDeviceToken = "trusted-device-4f1c2e";

// Records are byte vectors in the vault's interface; these two convert byte for byte, zero bytes
// included.
std::vector<unsigned char> bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string text(const std::vector<unsigned char>& b) { return {b.begin(), b.end()}; }

// A copy of a file's text with bits of the byte at `at` flipped; `at()` refuses an offset past
// its end, so a snapshot shorter than the test expects fails the test instead of writing past it.
std::string flipped(std::string f, std::size_t at, unsigned char bits) {
  f.at(at) = static_cast<char>(f.at(at) ^ bits);
  return f;
}

// A file that cannot be opened reads as an empty string, without an error.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole content, and the stream is closed on return, so a vault opened next sees all
// of it. The parent folder must exist already: a failed open is not reported.
void writeFile(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// When stat fails the zeroed struct gives mode 0, which does not match the 0600 and 0700 that the
// tests expect.
unsigned modeOf(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

// A secret service held in memory. lookup() tells two cases apart: no value means that the service
// cannot be reached, an empty string that it runs but holds nothing yet.
class FakeService final : public InstallSecretStore {
 public:
  bool reachable = true;
  std::string held;
  // Counts the writes, so that a test can tell a secret that was looked up again from one that was
  // stored again.
  int stores = 0;
  std::optional<std::string> lookup() override { return reachable ? std::optional(held) : std::nullopt; }
  bool store(const std::string& secret) override {
    ++stores;
    held = secret;
    return true;
  }
};

// SetUp creates the temporary root and only names the paths below it. The data and config folders
// are left for the vault code to create; a test that writes into one beforehand has to create it
// first.
class VaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vorlane-vault-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    dataDir = root / "data" / "com.vorlane.Vorlane-erp";
    // The install secret lives outside the data folder, so a test can change it while the snapshot
    // and the salt stay the same.
    secretFile = root / "config" / "com.vorlane.Vorlane-erp" / "vault-install-secret";
    snapshot = (dataDir / "credentials.hold").string();
  }
  void TearDown() override { fs::remove_all(root); }

  // A vault as one run of the program sees it; the quickest Argon2 limits keep tests short.
  std::unique_ptr<Vault> vault(const fs::path& secret = {}) {
    VaultOptions o;
    o.dataDir = dataDir.string();
    // Without an argument, successive vaults share secretFile, as runs of one installation do;
    // another path plays a different installation.
    o.installSecretPath = (secret.empty() ? secretFile : secret).string();
    o.opsLimit = 1;
    o.memLimit = 8192;
    // The callback keeps `this`, so the vault must not outlive the fixture. Lines of every vault
    // in a test gather in the same `logged`.
    o.log = [this](const std::string& line) { logged += line + "\n"; };
    return std::make_unique<Vault>(std::move(o));
  }

  // One run that remembers the credentials, as the page's sign-in does.
  void remember(Vault& v) {
    // A failed ASSERT leaves this helper but not the test that called it, which goes on to its own
    // checks.
    ASSERT_TRUE(v.initialize(snapshot, kPassword).ok());
    // A new snapshot has no client yet, so loading must fail before createClient. The helper
    // therefore needs a path without saved credentials and stops here if run twice over the same
    // one.
    ASSERT_FALSE(v.loadClient(snapshot, "vorlane_auth").ok());
    ASSERT_TRUE(v.createClient(snapshot, "vorlane_auth").ok());
    ASSERT_TRUE(v.saveRecord(snapshot, "vorlane_auth", "savedPassword", bytes("\"" + kSecretPassword + "\"")).ok());
    ASSERT_TRUE(v.saveRecord(snapshot, "vorlane_auth", "trustedDeviceToken", bytes("\"" + kDeviceToken + "\"")).ok());
    // "null" is stored as four ordinary bytes and the next record as none at all.
    // CredentialsSurviveARestart checks that neither comes back as a missing record.
    ASSERT_TRUE(v.saveRecord(snapshot, "vorlane_auth", "token", bytes("null")).ok());
    ASSERT_TRUE(v.saveRecord(snapshot, "vorlane_auth", "tokenExpires", {}).ok());
    ASSERT_TRUE(v.save(snapshot).ok());
  }

  // Snapshots that were set aside are found by the start of their name; what follows the last dash
  // is left open. The data folder must exist, or the iterator throws.
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dataDir))
      if (e.path().filename().string().rfind("credentials.hold.illisible-", 0) == 0) out.push_back(e.path());
    return out;
  }

  fs::path root, dataDir, secretFile;
  std::string snapshot, logged;
};

TEST_F(VaultTest, SaltIsCreatedOnceWithMode0600AndReused) {
  const fs::path salt = dataDir / "salt.txt";
  auto first = loadOrCreateSalt(salt.string());
  ASSERT_TRUE(first.ok()) << first.error().message;
  EXPECT_EQ(first->size(), kVaultSaltBytes);
  EXPECT_EQ(modeOf(salt), 0600u);
  // SetUp did not make this folder, so loadOrCreateSalt created it too, closed to other users.
  EXPECT_EQ(modeOf(dataDir), 0700u);
  auto second = loadOrCreateSalt(salt.string());
  ASSERT_TRUE(second.ok());
  // Both calls share nothing but the path, so equal bytes mean that the second call read the file.
  EXPECT_EQ(*first, *second);
}

// The salt goes into the vault key, so a new salt in place of a damaged one would make existing
// snapshots impossible to open. Hence an error, with the file left as it was.
TEST_F(VaultTest, BadSaltFilesAreRefusedAndKept) {
  struct Case { std::string content; std::string says; };
  // Lengths on both sides of 16: a short salt is not padded and a long one is not cut.
  const Case cases[] = {{"", "est vide"}, {"short", "a 5 octets au lieu de 16"}, {std::string(17, 'x'), "a 17 octets"}};
  fs::create_directories(dataDir);
  for (const Case& c : cases) {
    writeFile(dataDir / "salt.txt", c.content);
    auto salt = loadOrCreateSalt((dataDir / "salt.txt").string());
    ASSERT_FALSE(salt.ok()) << c.content.size();
    EXPECT_NE(salt.error().message.find(c.says), std::string::npos) << salt.error().message;
    EXPECT_EQ(readFile(dataDir / "salt.txt"), c.content);
    // The vault passes the error on: it neither opens nor writes a snapshot while the salt is bad.
    auto v = vault();
    EXPECT_FALSE(v->initialize(snapshot, kPassword).ok());
    EXPECT_FALSE(fs::exists(snapshot));
  }
}

// The order of the places matters: an existing file wins, then a reachable service, and a new file
// is the last resort.
TEST_F(VaultTest, InstallSecretPlaces) {
  // No secret service: a mode-0600 file, reused.
  auto a = loadOrCreateInstallSecret(secretFile.string(), nullptr);
  ASSERT_TRUE(a.ok()) << a.error().message;
  EXPECT_EQ(modeOf(secretFile), 0600u);
  auto again = loadOrCreateInstallSecret(secretFile.string(), nullptr);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(a->equals(*again));

  // A running service keeps a new secret, and no file is written.
  FakeService service;
  const fs::path other = root / "other-secret";
  auto kept = loadOrCreateInstallSecret(other.string(), &service);
  ASSERT_TRUE(kept.ok());
  EXPECT_EQ(service.stores, 1);
  EXPECT_FALSE(fs::exists(other));
  auto fromService = loadOrCreateInstallSecret(other.string(), &service);
  ASSERT_TRUE(fromService.ok());
  EXPECT_TRUE(kept->equals(*fromService));
  // Still one write: the second call got its secret from lookup().
  EXPECT_EQ(service.stores, 1);

  // An install that began with a file keeps it, service or not; an unreachable service means the file.
  auto file = loadOrCreateInstallSecret(secretFile.string(), &service);
  ASSERT_TRUE(file.ok());
  // The service already holds the secret made for `other`, so equality with `a` shows that the
  // file takes precedence over it.
  EXPECT_TRUE(file->equals(*a));
  service.reachable = false;
  const fs::path third = root / "third-secret";
  ASSERT_TRUE(loadOrCreateInstallSecret(third.string(), &service).ok());
  EXPECT_TRUE(fs::exists(third));

  // An unreadable secret is an error and is not replaced by a fresh one, which would shut out
  // every snapshot written with the old secret.
  writeFile(third, "not base64 at all!");
  EXPECT_FALSE(loadOrCreateInstallSecret(third.string(), nullptr).ok());
}

TEST_F(VaultTest, CredentialsSurviveARestart) {
  // The temporary vault is destroyed at the end of this statement, so what is read below can only
  // come from the files.
  remember(*vault());
  EXPECT_EQ(modeOf(snapshot), 0600u);
  for (const auto& e : fs::directory_iterator(dataDir))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "left behind: " << e.path();

  auto next = vault();  // a new run: nothing shared but the files
  ASSERT_TRUE(next->initialize(snapshot, kPassword).ok());
  ASSERT_TRUE(next->loadClient(snapshot, "vorlane_auth").ok());
  auto password = next->getRecord(snapshot, "vorlane_auth", "savedPassword");
  ASSERT_TRUE(password.ok() && password->has_value());
  EXPECT_EQ(text(**password), "\"" + kSecretPassword + "\"");
  auto token = next->getRecord(snapshot, "vorlane_auth", "token");
  ASSERT_TRUE(token.ok() && token->has_value());
  EXPECT_EQ(text(**token), "null");
  // An empty record and an absent one are both successes: the first holds a value of zero bytes,
  // the second no value. Callers have to test has_value() and not the size.
  auto empty = next->getRecord(snapshot, "vorlane_auth", "tokenExpires");
  ASSERT_TRUE(empty.ok() && empty->has_value());
  EXPECT_TRUE((*empty)->empty());
  auto absent = next->getRecord(snapshot, "vorlane_auth", "user");
  ASSERT_TRUE(absent.ok());
  EXPECT_FALSE(absent->has_value());
}

TEST_F(VaultTest, OneSnapshotPerPathForEveryWindow) {
  auto v = vault();
  ASSERT_TRUE(v->initialize(snapshot, kPassword).ok());
  ASSERT_TRUE(v->createClient(snapshot, "vorlane_auth").ok());
  ASSERT_TRUE(v->saveRecord(snapshot, "vorlane_auth", "savedUsername", bytes("\"alice\"")).ok());
  // Another window opens the same snapshot: it sees the first window's record at once.
  ASSERT_TRUE(v->initialize(snapshot, kPassword).ok());
  ASSERT_TRUE(v->loadClient(snapshot, "vorlane_auth").ok());
  // No save was made in this test, so the record comes from the state that both windows share in
  // memory.
  auto seen = v->getRecord(snapshot, "vorlane_auth", "savedUsername");
  ASSERT_TRUE(seen.ok() && seen->has_value());
  EXPECT_EQ(text(**seen), "\"alice\"");
  // Creating the client again keeps its records.
  ASSERT_TRUE(v->createClient(snapshot, "vorlane_auth").ok());
  EXPECT_TRUE(v->getRecord(snapshot, "vorlane_auth", "savedUsername")->has_value());
  // The password is compared with the one the open snapshot already uses; a second window cannot
  // switch it.
  auto other = v->initialize(snapshot, "another password");
  ASSERT_FALSE(other.ok());
  EXPECT_NE(other.error().message.find("déjà ouvert avec un autre mot de passe"), std::string::npos);
}

// The order to keep is initialize, then createClient or loadClient, then the records. Each step
// skipped gives its own message, and the exact wording is part of the check.
TEST_F(VaultTest, CallsInTheWrongOrderSayWhy) {
  auto v = vault();
  EXPECT_EQ(v->loadClient(snapshot, "vorlane_auth").error().message, "Le coffre credentials.hold n'est pas ouvert (initialize d'abord)");
  EXPECT_FALSE(v->save(snapshot).ok());
  // The refused empty password leaves nothing half open, as the next initialize on the same vault
  // succeeds.
  EXPECT_EQ(v->initialize(snapshot, "").error().message, "Le mot de passe du coffre est vide");
  ASSERT_TRUE(v->initialize(snapshot, kPassword).ok());
  // "introuvable" means that the snapshot holds no such client; "non chargé", below, that records
  // were used before the client was loaded or created.
  EXPECT_EQ(v->loadClient(snapshot, "vorlane_auth").error().message, "Client vorlane_auth introuvable dans le coffre");
  EXPECT_EQ(v->saveRecord(snapshot, "vorlane_auth", "k", bytes("1")).error().message, "Client vorlane_auth non chargé dans le coffre");
  EXPECT_FALSE(v->getRecord(snapshot, "vorlane_auth", "k").ok());
}

TEST_F(VaultTest, WrongPasswordIsRefusedThenTheFileIsSetAside) {
  remember(*vault());
  const std::string written = readFile(snapshot);
  auto v = vault();
  // As long as kPassword, 25 characters, so the length cannot be what refuses it.
  Status wrong = v->initialize(snapshot, "abcdefghijklmnopqrstuvwxy");
  ASSERT_FALSE(wrong.ok());
  EXPECT_NE(wrong.error().message.find("mot de passe du coffre incorrect"), std::string::npos) << wrong.error().message;
  EXPECT_NE(wrong.error().message.find("mis de côté"), std::string::npos) << wrong.error().message;
  EXPECT_FALSE(v->getRecord(snapshot, "vorlane_auth", "savedPassword").ok());
  // Kept, renamed, logged; the next start opens a new, empty snapshot instead of failing for ever.
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  // The renamed file is byte for byte the one that was written, so the credentials can still be
  // opened with the right password.
  EXPECT_EQ(readFile(aside[0]), written);
  EXPECT_NE(logged.find("kept as"), std::string::npos);
  // The password refused a moment ago now works, because the old file has left this path and a new
  // snapshot starts here. It has no client, as the next line checks.
  ASSERT_TRUE(v->initialize(snapshot, "abcdefghijklmnopqrstuvwxy").ok());
  EXPECT_FALSE(v->loadClient(snapshot, "vorlane_auth").ok());
}

// Password, data folder and salt are the same; only the install secret differs, as a new one is
// made at the other path. That alone changes the derived key.
TEST_F(VaultTest, SnapshotOpensOnlyWithTheInstallSecretThatWroteIt) {
  remember(*vault());
  auto elsewhere = vault(root / "another-install-secret");
  Status refused = elsewhere->initialize(snapshot, kPassword);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().message.find("autre installation"), std::string::npos) << refused.error().message;
}

TEST_F(VaultTest, DamagedSnapshotsFailWholeAndAreSetAside) {
  remember(*vault());
  const std::string good = readFile(snapshot);
  // `says` ties each kind of damage to its own message, so a case cannot pass by failing at a
  // different check.
  struct Case { std::string what; std::function<std::string(std::string)> damage; std::string says; };
  // Offsets follow the snapshot's layout and must move with it: magic at 0, version at 8, limits
  // at 10, key check at 20, nonce at 40, 58 bytes of header, and the tag at the end. Damage to
  // nonce, records or tag shows up as a failed authentication, while a changed key check cannot be
  // told from a wrong password.
  const Case cases[] = {
      {"a byte of the records", [](std::string f) { f[f.size() - 20] ^= 0x01; return f; }, "endommagé ou a été modifié"},
      {"the tag", [](std::string f) { f.back() ^= 0x80; return f; }, "endommagé ou a été modifié"},
      {"the nonce", [](std::string f) { return flipped(std::move(f), 40, 0x01); }, "endommagé ou a été modifié"},
      {"the key check", [](std::string f) { return flipped(std::move(f), 20, 0x01); }, "mot de passe du coffre incorrect"},
      {"the derivation limits", [](std::string f) { f[10] = 99; return f; }, "paramètres de dérivation hors limites"},
      {"the version", [](std::string f) { f[8] = 2; return f; }, "version 2 du coffre non prise en charge"},
      {"the magic", [](std::string f) { f[0] = 'X'; return f; }, "n'est pas un coffre Vorlane2"},
      {"truncated by one byte", [](std::string f) { return f.substr(0, f.size() - 1); }, "endommagé ou a été modifié"},
      {"truncated to its header", [](std::string f) { return f.substr(0, 58); }, "tronqué"},
      {"empty", [](std::string) { return std::string(); }, "tronqué"},
  };
  for (const Case& c : cases) {
    // Files set aside by the previous case are removed, so that the count of one below belongs to
    // this case alone.
    for (const auto& aside : asideFiles()) fs::remove(aside);
    writeFile(snapshot, c.damage(good));
    // A new vault for each case, so no snapshot opened earlier can answer from memory.
    auto v = vault();
    Status opened = v->initialize(snapshot, kPassword);
    ASSERT_FALSE(opened.ok()) << c.what;
    EXPECT_NE(opened.error().message.find(c.says), std::string::npos) << c.what << ": " << opened.error().message;
    EXPECT_FALSE(v->getRecord(snapshot, "vorlane_auth", "savedPassword").ok()) << c.what;  // nothing was read
    EXPECT_EQ(asideFiles().size(), 1u) << c.what;
    EXPECT_FALSE(fs::exists(snapshot)) << c.what;
  }
}

TEST_F(VaultTest, NoSecretInClearOnDisk) {
  remember(*vault());
  auto v = vault();
  // Opening the saved snapshot and saving it again also covers a file that is rewritten, not just
  // the first one.
  ASSERT_TRUE(v->initialize(snapshot, kPassword).ok());
  ASSERT_TRUE(v->save(snapshot).ok());  // written twice, with two nonces
  // The data folder holds the snapshot and the salt, the config folder the install secret.
  for (const auto& dir : {dataDir, secretFile.parent_path()}) {
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string content = readFile(e.path());
      for (const std::string& secret : {kSecretPassword, kDeviceToken, kPassword})
        EXPECT_EQ(content.find(secret), std::string::npos) << secret << " in " << e.path();
    }
  }
}

TEST_F(VaultTest, OnlyHoldFilesOfTheDataFolderMayBeNamed) {
  auto v = vault();
  const std::string dir = dataDir.string();
  struct Case { std::string path; bool allowed; };
  // Allowed are absolute paths to a file directly in the data folder, ending in ".hold", with no
  // leading dot and no space in the name. "/./" stays in the folder and passes; "/../" leaves it
  // and does not.
  const Case cases[] = {
      {dir + "/credentials.hold", true},    {dir + "/./credentials.hold", true},  {dir + "/other-1.hold", true},
      {dir + "/salt.txt", false},           {dir + "/.hidden.hold", false},       {dir + "/sub/credentials.hold", false},
      {dir + "/../credentials.hold", false}, {"credentials.hold", false},          {"/tmp/credentials.hold", false},
      {dir + "/credentials.hold.tmp", false}, {dir + "/a b.hold", false},         {dir, false},
  };
  for (const Case& c : cases) EXPECT_EQ(v->checkedPath(c.path).ok(), c.allowed) << c.path;
  // initialize applies the same rule, and the refusal comes before anything is created at that
  // path.
  EXPECT_FALSE(v->initialize("/tmp/elsewhere.hold", kPassword).ok());
  EXPECT_FALSE(fs::exists("/tmp/elsewhere.hold"));
}

TEST(VaultKey, DependsOnPasswordSaltAndInstallSecret) {
  // One input at a time is changed below while the others stay equal, so each difference in the
  // key has a single cause.
  const std::vector<unsigned char> salt(kVaultSaltBytes, 7), otherSalt(kVaultSaltBytes, 8);
  const SecretBytes secret(std::string(32, 's').data(), 32), otherSecret(std::string(32, 't').data(), 32);
  auto derive = [](std::string_view p, const std::vector<unsigned char>& s, const SecretBytes& i) {
    auto k = deriveVaultKey(p, s, i, 1, 8192);
    EXPECT_TRUE(k.ok());
    return std::move(*k);
  };
  const SecretBytes base = derive("password", salt, secret);
  // The same inputs must give the same key, or a later run could not open the snapshot of an
  // earlier one.
  EXPECT_TRUE(base.equals(derive("password", salt, secret)));
  EXPECT_FALSE(base.equals(derive("passworD", salt, secret)));
  EXPECT_FALSE(base.equals(derive("password", otherSalt, secret)));
  EXPECT_FALSE(base.equals(derive("password", salt, otherSecret)));
}

}  // namespace
}  // namespace vorlane::desktop::vault_test
