// Command-line and environment options of the devserver.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::devserver {

enum class DemoSize { None, Small, Large };

struct Options {
  uint16_t port = 5080;
  std::string dbPath;  // ":memory:" for a private in-memory database
  std::optional<std::string> staticDir;
  DemoSize demo = DemoSize::None;
  // "YYYY-MM-DD", the day the demo's work is placed around and the server's clock's day; today when absent
  std::optional<std::string> demoDay;
  std::optional<std::string> token;
  std::vector<std::string> origins;
  int threads = 4;
  bool testHooks = false;                   // the /api/_devserver/ hooks that act on sessions and hubs
  std::optional<std::string> demoPassword;  // every demo account's password; generated when absent
  std::optional<std::string> updatesDir;    // served under /vorlane2/, as the update host serves releases
  std::optional<std::string> outboxDir;     // where mails are kept; "outbox" beside the database when absent
  std::string tlsCertificateFile;           // PEM; with the key, the server speaks only TLS
  std::string tlsKeyFile;
  // Not flags: tests shorten the hubs' timing and the password hash cost.
  std::chrono::milliseconds hubPingInterval{15000};
  std::chrono::milliseconds hubClientTimeout{30000};
  bool lightPasswordHash = false;
};

// The page's development and preview origins and the desktop host's scheme origin.
std::vector<std::string> defaultOrigins();

// A per-user data folder: $XDG_DATA_HOME/vorlane, else ~/.local/share/vorlane.
std::string defaultDbPath();

struct ParsedOptions {
  Options options;
  std::optional<std::string> error;
  bool help = false;
  bool version = false;
};

// Flags win over the environment (VORLANE_DEV_PORT, VORLANE_DEV_DB, VORLANE_DEV_TOKEN,
// VORLANE_DEV_ORIGINS comma-separated), which wins over the defaults.
ParsedOptions parseOptions(int argc, const char* const* argv);

const char* usageText();

// Whether a text is a calendar date written "YYYY-MM-DD" (years 1900 to 2999).
bool isCalendarDate(const std::string& text);

}  // namespace vorlane::devserver
