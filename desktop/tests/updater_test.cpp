// The updater without a network: versions, manifests, minisign signatures (made by the
// minisign tool itself when it is installed), refused addresses and the install step.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vorlane/desktop/updater.hpp"

namespace vorlane::desktop {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(UpdaterVersion, ParseAndOrder) {
  struct Case { const char* a; const char* b; int order; };
  const Case cases[] = {
      {"2026.9.7", "2026.9.6", 1},       {"2026.9.6", "2026.9.6", 0},        {"2026.10.0", "2026.9.6", 1},
      {"2027.0.0", "2026.99.99", 1},     {"2026.9.6-rc.1", "2026.9.6", -1},  {"2026.9.7-rc.1", "2026.9.6", 1},
      {"2026.9.6-rc.2", "2026.9.6-rc.10", -1}, {"2026.9.6-alpha", "2026.9.6-1", 1}, {"2026.9.6+build.5", "2026.9.6", 0},
      {"2026.9.5", "2026.9.6", -1},
  };
  for (const Case& c : cases) {
    auto a = parseUpdateVersion(c.a), b = parseUpdateVersion(c.b);
    // Both sides must hold a value before the two dereferences below, so the test stops at the
    // first pair that does not parse.
    ASSERT_TRUE(a.ok() && b.ok()) << c.a << " " << c.b;
    const int got = compareVersions(*a, *b);
    // Only the sign of compareVersions matters, so it is reduced to -1, 0 or 1 first: a result of
    // 5 gives 1 - 0 = 1, and -5 gives 0 - 1 = -1.
    EXPECT_EQ((got > 0) - (got < 0), c.order) << c.a << " vs " << c.b;
  }
  // The parser is strict: exactly three parts, no "v", no leading zero (also in a numeric
  // pre-release identifier such as "01"), no empty identifier, no surrounding space and no sign.
  for (const char* bad : {"", "2026.9", "2026.9.7.1", "v2026.9.7", "2026.09.7", "a.b.c", "2026.9.7-", "2026.9.7-rc..1",
                          "2026.9.7-01", " 2026.9.7", "2026.9.-7"}) {
    auto v = parseUpdateVersion(bad);
    ASSERT_FALSE(v.ok()) << bad;
    EXPECT_NE(v.error().message.find("version invalide"), std::string::npos) << bad;
  }
}

// Builds a manifest with linux-x86_64 as its single platform. Tests pass their own entry to drop
// or change one field while the rest stays valid. The signature text only has to be present here,
// since parseManifest is given no key to check it with.
json manifest(const std::string& version, json entry = {{"url", "https://updates.test/vorlane-2026.9.7"}, {"signature", "c2ln"}}) {
  return {{"version", version}, {"notes", "Corrections"}, {"pub_date", "2026-10-01T08:00:00Z"},
          {"platforms", {{"linux-x86_64", entry}}}};
}

TEST(UpdaterManifest, OffersOnlyNewerSignedHttpsUpdates) {
  auto offer = parseManifest(manifest("2026.9.7").dump(), "2026.9.6", "linux-x86_64");
  ASSERT_TRUE(offer.ok()) << offer.error().message;
  // The result has two layers: ok() says that the manifest was understood, has_value() that it
  // offers something newer. Both must hold before (*offer) is read.
  ASSERT_TRUE(offer->has_value());
  EXPECT_EQ((*offer)->version, "2026.9.7");
  EXPECT_EQ((*offer)->body, "Corrections");
  EXPECT_EQ((*offer)->date, "2026-10-01T08:00:00Z");
  EXPECT_EQ((*offer)->url, "https://updates.test/vorlane-2026.9.7");
  EXPECT_EQ((*offer)->rawJson["version"], "2026.9.7");

  // A manifest without "platforms" may carry the url and signature at its top level. Missing notes
  // give an empty body and not an error.
  const json flat = {{"version", "2026.9.8"}, {"url", "https://u.test/v"}, {"signature", "c2ln"}};
  auto flatOffer = parseManifest(flat.dump(), "2026.9.6", "linux-x86_64");
  ASSERT_TRUE(flatOffer.ok() && flatOffer->has_value());
  EXPECT_EQ((*flatOffer)->body, "");

  // An equal, older or pre-release version is a success without a value, so that "up to date" can
  // be told apart from a broken manifest, which is an error.
  for (const char* same : {"2026.9.6", "2026.9.5", "2026.9.6-rc.1"}) {
    auto none = parseManifest(manifest(same).dump(), "2026.9.6", "linux-x86_64");
    ASSERT_TRUE(none.ok()) << same;
    EXPECT_FALSE(none->has_value()) << same;
  }

  struct Case { std::string text; std::string says; };
  // Where a case holds a valid version it is newer than 2026.9.6, so the refusal comes from the
  // field under test. A numeric version counts as a missing one, because only a string is
  // accepted.
  const Case refused[] = {
      {manifest("2026.9.7", {{"url", "https://u.test/v"}}).dump(), "n'a pas de signature pour linux-x86_64"},
      {manifest("2026.9.7", {{"url", "https://u.test/v"}, {"signature", ""}}).dump(), "n'a pas de signature"},
      {manifest("2026.9.7", {{"url", "http://u.test/v"}, {"signature", "c2ln"}}).dump(), "HTTPS seulement"},
      {manifest("nouvelle").dump(), "version invalide : \"nouvelle\""},
      {json{{"version", 2026}}.dump(), "sans version"},
      {json{{"version", "2026.9.7"}, {"platforms", {{"windows-x86_64", {}}}}}.dump(), "ne propose rien pour linux-x86_64"},
      {"<html>not found</html>", "illisible"},
  };
  for (const Case& c : refused) {
    auto r = parseManifest(c.text, "2026.9.6", "linux-x86_64");
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.error().message.find(c.says), std::string::npos) << r.error().message;
  }
}

TEST(UpdaterHttps, PlainHttpAndMissingKeysAreRefusedBeforeAnyRequest) {
  UpdaterOptions options;
  options.currentVersion = "2026.9.6";
  // The expected message is about the scheme and not about a failed connection, which shows that
  // the address is judged first.
  auto plain = httpsGet("http://127.0.0.1:1/vorlane2/update.json", options);
  ASSERT_FALSE(plain.ok());
  EXPECT_NE(plain.error().message.find("HTTPS seulement"), std::string::npos);

  // An HTTPS endpoint gets past the scheme check, which leaves the missing public key as the
  // reason for refusal.
  options.endpoints = {"https://127.0.0.1:1/vorlane2/update.json"};
  auto noKey = checkForUpdate(options);
  ASSERT_FALSE(noKey.ok());
  EXPECT_EQ(noKey.error().message, "aucune clé publique de mise à jour n'est configurée");
  // downloadAndInstall gets an offer filled in by hand, without a signature, and the same keyless
  // options: it has to refuse by itself, whatever the earlier steps did.
  UpdateOffer offer;
  offer.url = "https://127.0.0.1:1/x";
  EXPECT_FALSE(downloadAndInstall(offer, options, [](const json&) {}).ok());
}

// ---- signatures made by the minisign tool

std::string readFile(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, so a missing file shows up in the
  // caller's comparison and not here.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test its own folder with two key pairs, "a" and "b", and a payload. The second pair
// makes signatures that are genuine but come from another key.
class Minisign : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp before `dir` is set; TearDown still runs, and its check for an empty
    // path keeps it from removing anything.
    if (std::system("minisign -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "minisign is not installed";
    char pattern[] = "/tmp/vorlane-minisign-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    // With -W the secret key has no password, so the tool asks nothing and can run unattended.
    ASSERT_EQ(run("minisign -G -W -p " + q(dir / "a.pub") + " -s " + q(dir / "a.key")), 0);
    ASSERT_EQ(run("minisign -G -W -p " + q(dir / "b.pub") + " -s " + q(dir / "b.key")), 0);
    // The temporary stream is closed at the end of the statement, so the payload is complete on
    // disk before the tool signs it.
    std::ofstream(dir / "payload", std::ios::binary) << "#!/bin/sh\necho 2026.9.7\n" << std::string(5000, 'x');
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
  // Plain single quotes are enough for the shell because the paths are made of the mkdtemp pattern
  // and fixed names, none of which holds a quote.
  static std::string q(const fs::path& p) { return "'" + p.string() + "'"; }
  // Input comes from /dev/null so that a prompt ends at once and does not hang the test. Returns
  // the status of std::system, 0 for success.
  static int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1 </dev/null").c_str()); }
  // The signature file of the payload by key `key`, prehashed (minisign's default) or not.
  std::string sign(const std::string& key, bool legacy) {
    // The key and the mode are both part of the name, so one signature does not overwrite another:
    // "a" in legacy mode gives payload.a.legacy.minisig.
    const fs::path out = dir / ("payload." + key + (legacy ? ".legacy" : "") + ".minisig");
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. The
    // -t text is the trusted comment that the test alters later.
    EXPECT_EQ(run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + q(dir / (key + ".key")) + " -m " + q(dir / "payload") +
                  " -x " + q(out) + " -t 'Vorlane2 2026.9.7'"),
              0);
    return readFile(out);
  }
  MinisignKey key(const std::string& name) {
    auto k = parseMinisignPublicKey(readFile(dir / (name + ".pub")));
    EXPECT_TRUE(k.ok()) << (k.ok() ? "" : k.error().message);
    return k.ok() ? *k : MinisignKey{};
  }
  fs::path dir;
};

// Standard base64 with padding, three bytes to four characters. The single byte "x" (120) gives
// 120 >> 2 = 30, "e", then its two low bits, 0, as "A", then two pads: "eA==".
std::string base64(const std::string& text) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    // The casts to unsigned char keep a byte above 127 from being sign-extended over the bits of
    // its neighbours.
    const unsigned n = (static_cast<unsigned char>(text[i]) << 16) |
                       (i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) << 8 : 0) |
                       (i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += i + 1 < text.size() ? alphabet[(n >> 6) & 63] : '=';
    out += i + 2 < text.size() ? alphabet[n & 63] : '=';
  }
  return out;
}

TEST_F(Minisign, SignaturesOfTheToolAreChecked) {
  const std::string payload = readFile(dir / "payload");
  const MinisignKey a = key("a");
  for (bool legacy : {false, true}) {
    const std::string signature = sign("a", legacy);
    EXPECT_TRUE(verifyMinisign(payload, signature, a).ok()) << legacy;
    EXPECT_TRUE(verifyMinisign(payload, base64(signature), a).ok()) << "base64 form " << legacy;

    // One flipped bit leaves the length as it was, so only the signature can reveal the change.
    std::string changed = payload;
    changed[3] ^= 1;
    auto bad = verifyMinisign(changed, signature, a);
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().message.find("n'est pas celui qui a été signé"), std::string::npos) << bad.error().message;

    // Minisign signs the trusted comment separately, together with the payload's signature. The
    // payload still matches here, so the refusal has to come from the comment. Eight characters
    // replace eight.
    std::string comment = signature;
    comment.replace(comment.find("Vorlane2 2026.9.7"), 8, "Vorlane3");
    auto forged = verifyMinisign(payload, comment, a);
    ASSERT_FALSE(forged.ok());
    EXPECT_NE(forged.error().message.find("commentaire de confiance"), std::string::npos);
  }
  // A genuine signature of the unchanged payload, made with the other key: the error must name the
  // key and not blame the payload.
  auto other = verifyMinisign(payload, sign("b", false), a);
  ASSERT_FALSE(other.ok());
  EXPECT_NE(other.error().message.find("autre clé"), std::string::npos);
  for (const std::string& junk : {std::string(), std::string("c2ln"), std::string("untrusted comment: x\nAAAA\n")})
    EXPECT_FALSE(verifyMinisign(payload, junk, a).ok()) << junk;

  // The settings hold the key file in base64, as the release process writes it.
  auto fromSettings = parseMinisignPublicKey(base64(readFile(dir / "a.pub")));
  ASSERT_TRUE(fromSettings.ok());
  EXPECT_EQ(fromSettings->publicKey, a.publicKey);
  EXPECT_FALSE(parseMinisignPublicKey("").ok());
  EXPECT_FALSE(parseMinisignPublicKey(readFile(dir / "a.key")).ok());  // never a secret key
}

TEST(UpdaterInstall, ReplacesTheExecutableKeepingItsMode) {
  char pattern[] = "/tmp/vorlane-install-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path dir = pattern, exe = dir / "vorlane";
  std::ofstream(exe) << "old";
  ::chmod(exe.c_str(), 0751);
  ASSERT_TRUE(replaceExecutable(exe.string(), "new program").ok());
  EXPECT_EQ(readFile(exe), "new program");
  struct stat st {};
  ::stat(exe.c_str(), &st);
  // A newly created file does not get 0751 under the usual umask, so finding it here shows that
  // the mode was carried over from the old program.
  EXPECT_EQ(st.st_mode & 0777, 0751u);
  // Exactly one entry: neither a temporary file nor a backup may stay beside the program.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  // A missing parent folder is reported as an error.
  EXPECT_FALSE(replaceExecutable((dir / "missing-folder" / "vorlane").string(), "x").ok());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vorlane::desktop
