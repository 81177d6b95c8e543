// corectl: drives the core from JSON lines, one command per line on standard input,
// one answer per line on standard output, keeping the session's state throughout.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "vorlane/api/ops.hpp"
#include "vorlane/version.hpp"

namespace {

constexpr const char* kUsage =
    "usage: corectl [--help] [--version]\n"
    "  Reads one JSON command a line on standard input, {\"op\": NAME, \"args\": [...]}, and\n"
    "  writes one JSON answer a line on standard output, {\"ok\": true, \"result\": ...} or\n"
    "  {\"ok\": false, \"error\": TEXT}; the session's state lasts until the input ends.\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("corectl %s\n", vorlane::kProductVersion);
      return 0;
    }
    std::fprintf(stderr, "corectl: unknown argument %s\n%s", argv[i], kUsage);
    return 2;
  }
  std::ios::sync_with_stdio(false);
  vorlane::api::Session session;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty() || line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << vorlane::api::handleLine(session, line) << '\n' << std::flush;
  }
  return 0;
}
