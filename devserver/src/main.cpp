// vorlane-devserver: the local stand-in for the business server.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/app.hpp"
#include "vorlane/version.hpp"
#include "demo/demo_data.hpp"
#include "http/http_server.hpp"
#include "app/options.hpp"

namespace {

using vorlane::devserver::DemoAccount;
using vorlane::devserver::Options;

// Writes `text` to a file that only its owner may read; false when it cannot.
bool writePrivateFile(const std::filesystem::path& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && ok;
}

// Names and roles always go to stderr. Generated passwords are shown only to the person at the
// terminal: a redirected stderr is a log, so they then go to an owner-only file beside the
// database instead. A password given by the caller is never repeated.
void announceDemoAccounts(const std::vector<DemoAccount>& accounts, const Options& o) {
  const bool generated = !o.demoPassword;
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  std::ostringstream passwords;
  std::cerr << "vorlane-devserver: demo accounts (sign in with the name or the email)"
            << (generated ? ", passwords generated for this start" : ", with the password given at start") << ":\n";
  for (const auto& a : accounts) {
    std::cerr << "  " << a.userName << " <" << a.email << ">  role " << a.role << (a.twoFactor ? ", two-factor" : "")
              << ", customers: " << a.customers;
    if (generated && terminal) std::cerr << "  password: " << a.password;
    std::cerr << "\n";
    passwords << a.userName << " " << a.password << "\n";
  }
  if (!generated || terminal) return;
  if (o.dbPath != ":memory:") {
    std::filesystem::path file = std::filesystem::path(o.dbPath).parent_path() / "demo-passwords.txt";
    if (writePrivateFile(file, passwords.str())) {
      std::cerr << "  their passwords are in " << file.string() << " (readable by its owner only)\n";
      return;
    }
  }
  std::cerr << "  their passwords are not shown outside a terminal: set VORLANE_DEV_DEMO_PASSWORD to choose one\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vorlane::devserver;
  ParsedOptions parsed = parseOptions(argc, argv);
  if (parsed.help) {
    std::cout << usageText();
    return 0;
  }
  if (parsed.version) {
    std::cout << "vorlane-devserver " << vorlane::kProductVersion << "\n";
    return 0;
  }
  if (parsed.error) {
    // One line, before anything is opened or written: the database is left as it was.
    std::cerr << "vorlane-devserver: " << *parsed.error << " (--help lists the options)\n";
    return 2;
  }
  try {
    // The port is taken before the database is opened: a second start while one runs (the run
    // command started twice) must stop on the busy port without touching the first one's
    // database, whose demo passwords it would otherwise generate anew under the running server.
    // Connections that come before the database is ready wait in the listening queue.
    std::unique_ptr<App> app;
    HttpServerOptions http;
    http.port = parsed.options.port;
    http.threads = parsed.options.threads;
    http.stopOnSignals = true;
    http.tlsCertificateFile = parsed.options.tlsCertificateFile;
    http.tlsKeyFile = parsed.options.tlsKeyFile;
    HttpServer server(
        http, [&app](const HttpRequest& r) { return app->handle(r); },
        [&app](const HttpRequest& r, const std::shared_ptr<WebSocketChannel>& channel, HttpResponse& refusal) {
          return app->acceptWebSocket(r, channel, refusal);
        });
    try {
      server.listen();
    } catch (const std::exception& e) {
      const std::string why = e.what();
      std::cerr << "vorlane-devserver: " << why;
      if (why.rfind("cannot listen", 0) == 0)
        std::cerr << " (another devserver, or another program, is using port " << parsed.options.port << ")";
      std::cerr << "; its database was not opened\n";
      return 3;
    }
    app = std::make_unique<App>(parsed.options);
    if (!parsed.options.token) {
      std::cerr << "vorlane-devserver: no --token (or VORLANE_DEV_TOKEN) given: only the tokens of signed-in"
                   " accounts are accepted, and no test hook\n";
    }
    size_t demo = generateDemoData(app->database(), app->store(), parsed.options.demo, parsed.options.demoDay);
    if (demo) std::cerr << "vorlane-devserver: " << demo << " demo records written\n";
    announceDemoAccounts(app->seedDemoAccounts(parsed.options.demoPassword), parsed.options);
    if (parsed.options.testHooks) std::cerr << "vorlane-devserver: test hooks on under /api/_devserver/\n";
    const std::string scheme = server.tls() ? "https" : "http";
    app->auth().setPublicRoot(scheme + "://127.0.0.1:" + std::to_string(server.port()) + "/auth/");
    std::cout << "listening on " << scheme << "://127.0.0.1:" << server.port() << std::endl;
    std::cerr << "vorlane-devserver: business API root " << scheme << "://127.0.0.1:" << server.port()
              << "/api/, authentication root " << scheme << "://127.0.0.1:" << server.port() << "/auth/\n";
    if (const auto& outbox = app->outbox().dir())
      std::cerr << "vorlane-devserver: mails are kept in " << outbox->string() << " (one .eml file each), not sent\n";
    else
      std::cerr << "vorlane-devserver: no mail outbox (in-memory database, no --outbox): mails are refused\n";
    if (parsed.options.updatesDir)
      std::cerr << "vorlane-devserver: update manifest " << scheme << "://127.0.0.1:" << server.port() << "/vorlane2/update.json\n";
    server.run();
    app->stopHubs();
    std::cout << "stopped" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "vorlane-devserver: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
