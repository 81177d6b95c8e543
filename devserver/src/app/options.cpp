// Parsing of the devserver's flags.
#include "app/options.hpp"

#include <cstdlib>
#include <sstream>

#include "vorlane/desktop/app_origin.hpp"

namespace vorlane::devserver {

// The page's development and preview servers, and the desktop host's own origin.
std::vector<std::string> defaultOrigins() {
  return {"http://localhost:5173", "http://127.0.0.1:5173", "http://localhost:4173", "http://127.0.0.1:4173",
          vorlane::desktop::kAppOrigin};
}

std::string defaultDbPath() {
  std::string base;
  // A variable that is set but empty counts as absent, here and for HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    // With neither variable the database lies under the working directory, at
    // ./vorlane/devserver.sqlite3.
    base = ".";
  }
  return base + "/vorlane/devserver.sqlite3";
}

const char* usageText() {
  // One literal, joined by the compiler from adjacent pieces. Nothing ties it to parseOptions, so
  // a flag added there must be described here by hand.
  return "usage: vorlane-devserver [--help] [--version] [--port N] [--db PATH|:memory:] [--static DIR]\n"
         "                         [--demo small|large|none] [--demo-day YYYY-MM-DD]\n"
         "                         [--token T] [--origin ORIGIN]...\n"
         "                         [--threads N] [--demo-password P] [--test-hooks]\n"
         "                         [--updates DIR] [--outbox DIR] [--tls-cert PEM --tls-key PEM]\n"
         "  --demo-day places the demo's appointments from two weeks before that day to\n"
         "  four weeks after it (default: today); the same day gives the same records.\n"
         "  The dates the server writes itself (a contract's invoice, a stamp, a creation\n"
         "  date, a new number's year) are then that day's, at the machine's time of day.\n"
         "  --updates serves the files of DIR under /vorlane2/ (the update manifest\n"
         "  /vorlane2/update.json and the files it names), as the update host does.\n"
         "  --tls-cert and --tls-key make every connection TLS (https://, wss://).\n"
         "  --outbox keeps each mail the server is asked to send (a quotation sent by\n"
         "  email, a password reset) as one .eml file in DIR; by default in the folder\n"
         "  \"outbox\" beside the database. With --db :memory: and no --outbox, no mail is sent.\n"
         "  --demo-password (better VORLANE_DEV_DEMO_PASSWORD, which no process list shows)\n"
         "  sets the password of every demo account; without it each start generates new\n"
         "  ones, shown when stderr is a terminal, else written to demo-passwords.txt (owner\n"
         "  only) beside the database.\n"
         "  --test-hooks serves the session and hub hooks of end-to-end tests under\n"
         "  /api/_devserver/ (loopback peers and the --token bearer only).\n"
         "  Roots: business API /api/ (live-data hub /api/hubs/customerListLiveData),\n"
         "  authentication service /auth/ (REST under /auth/api/, hub /auth/hubs/auth).\n"
         "  --port 0 picks a free loopback port; the chosen address is printed as\n"
         "  'listening on http://127.0.0.1:<port>'.\n"
         "  Environment: VORLANE_DEV_PORT, VORLANE_DEV_DB, VORLANE_DEV_TOKEN,\n"
         "  VORLANE_DEV_ORIGINS (comma-separated), VORLANE_DEV_DEMO_PASSWORD.\n";
}

namespace {

// Accepts digits only: no sign, space or suffix. Leading zeros are harmless, "0080" gives 80.
// parseOptions also uses it to read the thread count.
std::optional<uint16_t> parsePort(const std::string& s) {
  // Five digits reach 99999 at most, so the sum below cannot overflow before it is compared with
  // 65535.
  if (s.empty() || s.size() > 5) return std::nullopt;
  unsigned long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<unsigned long>(c - '0');
  }
  if (v > 65535) return std::nullopt;
  return static_cast<uint16_t>(v);
}

std::vector<std::string> splitComma(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string item;
  // Empty items are dropped: "a,,b" gives two entries, and "," gives an empty list.
  while (std::getline(in, item, ',')) {
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

}  // namespace

bool isCalendarDate(const std::string& text) {
  // The fixed length and the two dashes are checked first, so the substr calls below stay within
  // the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (char c : text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2))
    if (c < '0' || c > '9') return false;
  // The characters are known to be digits by now, so stoi cannot throw.
  const int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(5, 2)), day = std::stoi(text.substr(8, 2));
  // The month must be in range before it indexes kDays.
  if (year < 1900 || year > 2999 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // By this rule 2024 and 2000 are leap years, 2100 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // For 2024-02-29 the limit is 28 + 1, so it passes; 2023-02-29 fails against 28.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Fills the options in three layers, each overwriting the one before: defaults, environment,
// flags. Parsing stops at the first error, and the caller must look at error, help and version
// before using the options, which may be only partly filled.
ParsedOptions parseOptions(int argc, const char* const* argv) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  o.dbPath = defaultDbPath();
  o.origins = defaultOrigins();
  if (const char* v = std::getenv("VORLANE_DEV_PORT"); v && *v) {
    auto p = parsePort(v);
    if (!p) {
      // A bad port in the environment ends the parse before any flag is read.
      parsed.error = "VORLANE_DEV_PORT is not a port number";
      return parsed;
    }
    o.port = *p;
  }
  if (const char* v = std::getenv("VORLANE_DEV_DB"); v && *v) o.dbPath = v;
  if (const char* v = std::getenv("VORLANE_DEV_TOKEN"); v && *v) o.token = std::string(v);
  // The list replaces the default origins instead of adding to them.
  if (const char* v = std::getenv("VORLANE_DEV_ORIGINS"); v && *v) o.origins = splitComma(v);
  if (const char* v = std::getenv("VORLANE_DEV_DEMO_PASSWORD"); v && *v) o.demoPassword = std::string(v);

  // Lets the first --origin clear the defaults or the environment's list, while later ones add to
  // it: two --origin flags leave exactly those two.
  bool originsFromFlags = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool hasValue = false;
    // "--port=8080" is split at the first '=', so a value may itself contain one, as in
    // "--token=ab=cd". Only arguments that start with "--" are split.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    // Gives the value after '=' if there was one, else consumes the following argument by
    // advancing the loop's own i. It must therefore be called once per flag.
    auto next = [&]() -> std::optional<std::string> {
      if (hasValue) return value;
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      return parsed;
    }
    if (arg == "--version") {
      parsed.version = true;
      return parsed;
    }
    // Flags without a value have to be dealt with before next() runs, or they would swallow the
    // argument after them.
    if (arg == "--test-hooks") {
      o.testHooks = true;
      continue;
    }
    auto v = next();
    if (!v) {
      // Reached only when nothing follows the argument. An unknown one that is followed by
      // something is reported at the end of the chain instead.
      parsed.error = arg.rfind("--", 0) == 0 ? "missing value for " + arg : "unknown argument " + arg;
      return parsed;
    }
    if (arg == "--port") {
      auto p = parsePort(*v);
      if (!p) {
        parsed.error = "--port needs a number from 0 to 65535";
        return parsed;
      }
      o.port = *p;
    } else if (arg == "--db") {
      o.dbPath = *v;
    } else if (arg == "--static") {
      o.staticDir = *v;
    } else if (arg == "--demo") {
      if (*v == "none") o.demo = DemoSize::None;
      else if (*v == "small") o.demo = DemoSize::Small;
      else if (*v == "large") o.demo = DemoSize::Large;
      else {
        parsed.error = "--demo takes small, large or none, not '" + *v + "'";
        return parsed;
      }
    } else if (arg == "--demo-day") {
      if (!isCalendarDate(*v)) {
        parsed.error = "--demo-day takes a date written YYYY-MM-DD, not '" + *v + "'";
        return parsed;
      }
      o.demoDay = *v;
    } else if (arg == "--token") {
      o.token = *v;
    } else if (arg == "--origin") {
      if (!originsFromFlags) o.origins.clear();
      originsFromFlags = true;
      o.origins.push_back(*v);
    } else if (arg == "--demo-password") {
      // An empty value can arrive as "--demo-password=" or as a quoted empty argument.
      if (v->empty()) {
        parsed.error = "--demo-password needs a password";
        return parsed;
      }
      o.demoPassword = *v;
    } else if (arg == "--updates") {
      o.updatesDir = *v;
    } else if (arg == "--outbox") {
      if (v->empty()) {
        parsed.error = "--outbox needs a folder";
        return parsed;
      }
      o.outboxDir = *v;
    } else if (arg == "--tls-cert") {
      o.tlsCertificateFile = *v;
    } else if (arg == "--tls-key") {
      o.tlsKeyFile = *v;
    } else if (arg == "--threads") {
      // parsePort serves as a plain digit parser here; the narrower range of 1 to 64 is checked on
      // top of it.
      auto p = parsePort(*v);
      if (!p || *p == 0 || *p > 64) {
        parsed.error = "--threads takes 1 to 64";
        return parsed;
      }
      o.threads = *p;
    } else {
      parsed.error = "unknown argument " + arg;
      return parsed;
    }
  }
  // Checked after the loop because the two flags may come in either order. Both empty is accepted,
  // and so is both given.
  if (o.tlsCertificateFile.empty() != o.tlsKeyFile.empty()) parsed.error = "--tls-cert and --tls-key go together";
  return parsed;
}

}  // namespace vorlane::devserver
