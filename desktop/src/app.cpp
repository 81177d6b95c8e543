// Program entry: the application context is built on a thread of its own with an 8 MiB stack,
// then the platform's shell runs with it. VORLANE_BUSINESS_API_URL and VORLANE_AUTH_API_URL
// point the page at local services (the demo server); only addresses on this machine.
// --automation lets a WebDriver client drive the windows (the end-to-end tests); without it
// the program refuses to be driven.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/desktop/manifest.hpp"
#include "vorlane/desktop/shell.hpp"
#include "vorlane/desktop/startup_marks.hpp"
#include "vorlane/desktop/updater.hpp"
#include "vorlane/desktop/vault.hpp"

namespace vorlane::desktop {
namespace {

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

struct ContextJob {
  std::optional<ApplicationContext> context;
};

void* buildContext(void* arg) {
  auto* job = static_cast<ContextJob*>(arg);
  try {
    job->context = applicationContext(embeddedAssetTable());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "application context: %s\n", e.what());
  }
  return nullptr;
}

constexpr const char* kUsage =
    "usage: vorlane [--automation] [--help] [--version]\n"
    "  Opens the Vorlane2 desktop window (a second start brings the running one forward).\n"
    "  --automation  lets a WebDriver client (WebKitWebDriver) drive the windows, for\n"
    "                end-to-end tests; a normal start refuses it.\n"
    "  Any other argument is ignored (the program takes no options).\n"
    "  Environment: VORLANE_BUSINESS_API_URL and VORLANE_AUTH_API_URL point the page at\n"
    "  services on this machine (the demo server); VORLANE_DEVTOOLS=1 gives the windows the web\n"
    "  inspector (a development start).\n";

struct ProgramOptions {
  bool automation = false;
  std::optional<int> exitNow;  // --help or --version: the status to exit with
};

// The program takes no options of its own: an argument it does not know (a desktop entry's
// field code, a file a launcher passes) is logged and ignored rather than stopping the start.
ProgramOptions readProgramOptions(int argc, char** argv) {
  ProgramOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--automation") {
      options.automation = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      options.exitNow = 0;
    } else if (arg == "--version") {
      std::printf("vorlane %s\n", ApplicationConfiguration{}.version.c_str());
      options.exitNow = 0;
    } else {
      // Control characters are escaped so that an argument cannot forge a line of the log.
      std::string shown;
      for (const unsigned char c : arg) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        shown += c < 0x20 || c == 0x7f ? std::string(escaped) : std::string(1, static_cast<char>(c));
      }
      std::fprintf(stderr, "vorlane: ignoring the unknown argument \"%s\"\n", shown.c_str());
    }
    if (options.exitNow) break;
  }
  return options;
}

}  // namespace

int runApplication(int argc, char** argv) {
  const ProgramOptions options = readProgramOptions(argc, argv);
  if (options.exitNow) return *options.exitNow;
  startupMark("main");
  ContextJob job;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8u * 1024 * 1024);
  pthread_t thread;
  if (pthread_create(&thread, &attr, buildContext, &job) != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack\n");
    std::abort();
  }
  pthread_setname_np(thread, "ctx-generate");
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  startupMark("context");
  if (!job.context) {
    std::fprintf(stderr, "the generated application context panicked during creation\n");
    return 101;
  }
  auto roots = localServiceRootsScript(environment("VORLANE_BUSINESS_API_URL"), environment("VORLANE_AUTH_API_URL"));
  if (!roots) {
    std::fprintf(stderr, "%s\n", roots.error().message.c_str());
    return 2;
  }
  job.context->documentStartScript = *roots;
  job.context->automation = options.automation;
  job.context->developerTools = environment("VORLANE_DEVTOOLS") == std::optional<std::string>("1");
  // The set-up step registers the vault, then the updater, with the settings of the context.
  setVaultHook([](Shell& shell, const std::string& saltPath) { return registerVault(shell, saltPath, desktopSecretService()); });
  setUpdaterHook([](Shell& shell, const std::string&) -> Status {
    if (Status s = registerUpdater(shell, updaterOptionsFromContext(shell.context())); !s) return s;
#ifndef NDEBUG
    // Every command is registered by now: a registry or a grant that left the manifest stops a
    // debug build here rather than answering the page something it does not expect.
    const std::vector<std::string> problems = manifestProblems(shell.router());
    for (const std::string& problem : problems) std::fprintf(stderr, "command manifest: %s\n", problem.c_str());
    if (!problems.empty()) return internalError("the command registry does not match desktop/commands.json");
#endif
    return okStatus();
  });
  return runPlatformShell(std::move(*job.context));
}

}  // namespace vorlane::desktop
