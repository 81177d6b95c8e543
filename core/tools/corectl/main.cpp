// corectl: drives the core from JSON lines, one command per line on standard input,
// one answer per line on standard output, keeping the session's state throughout.
#include <iostream>
#include <string>

#include "vorlane/api/ops.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  vorlane::api::Session session;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty() || line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << vorlane::api::handleLine(session, line) << '\n' << std::flush;
  }
  return 0;
}
