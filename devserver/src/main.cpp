// vorlane-devserver: the local stand-in for the business server.
#include <cstdio>
#include <exception>
#include <iostream>

#include "app.hpp"
#include "demo_data.hpp"
#include "http_server.hpp"
#include "options.hpp"

int main(int argc, char** argv) {
  using namespace vorlane::devserver;
  ParsedOptions parsed = parseOptions(argc, argv);
  if (parsed.help) {
    std::cout << usageText();
    return 0;
  }
  if (parsed.error) {
    std::cerr << "vorlane-devserver: " << *parsed.error << "\n" << usageText();
    return 2;
  }
  try {
    App app(parsed.options);
    if (!parsed.options.token) {
      std::cerr << "vorlane-devserver: no --token (or VORLANE_DEV_TOKEN) given: API requests will be refused\n";
    }
    size_t demo = generateDemoData(app.database(), app.store(), parsed.options.demo);
    if (demo) std::cerr << "vorlane-devserver: " << demo << " demo records written\n";
    HttpServerOptions http;
    http.port = parsed.options.port;
    http.threads = parsed.options.threads;
    http.stopOnSignals = true;
    HttpServer server(http, [&app](const HttpRequest& r) { return app.handle(r); });
    server.listen();
    std::cout << "listening on http://127.0.0.1:" << server.port() << std::endl;
    server.run();
    std::cout << "stopped" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "vorlane-devserver: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
