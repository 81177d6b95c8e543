// The vault's start-up cost: the Argon2id key derivation with the limits the vault uses (once
// per process, off the interface's thread; the budget is 300 ms on a two-core machine), and
// sealing and opening a snapshot of the remembered credentials.
#include <benchmark/benchmark.h>

#include "vorlane/desktop/vault.hpp"

namespace {

using namespace vorlane::desktop;

const std::vector<unsigned char> kSalt(kVaultSaltBytes, 0x5a);

SecretBytes installSecret() { return SecretBytes(std::string(kInstallSecretBytes, 's').data(), kInstallSecretBytes); }

void BM_DeriveVaultKey(benchmark::State& state) {
  const SecretBytes secret = installSecret();
  for (auto _ : state) {
    auto key = deriveVaultKey("0123456789abcdefghijklmno", kSalt, secret);
    if (!key) state.SkipWithError(key.error().message.c_str());
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(BM_DeriveVaultKey)->Unit(benchmark::kMillisecond)->UseRealTime();

VaultRecords credentials() {
  VaultRecords records;
  auto& store = records["vorlane_auth"];
  auto put = [&store](const std::string& key, const std::string& value) { store.emplace(key, SecretBytes(value.data(), value.size())); };
  put("user", R"({"id":"0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b","userName":"alice","customerId":12,"lastLogin":"2026-10-01T08:00:00Z"})");
  put("token", "\"" + std::string(600, 't') + "\"");
  put("tokenExpires", "\"2026-10-02T08:00:00Z\"");
  put("rememberMe", "true");
  put("savedUsername", "\"alice\"");
  put("savedPassword", "\"S3cret-Mot-de-passe\"");
  put("trustedDeviceToken", "\"" + std::string(64, 'd') + "\"");
  return records;
}

void BM_SealAndOpenSnapshot(benchmark::State& state) {
  auto key = deriveVaultKey("0123456789abcdefghijklmno", kSalt, installSecret(), 1, 8192);
  const VaultRecords records = credentials();
  for (auto _ : state) {
    auto file = sealSnapshot(records, *key, kVaultOpsLimit, kVaultMemLimit);
    auto back = openSnapshot(*file, *key);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_SealAndOpenSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace
