// The devserver binary as the run command and end-to-end tests start it: a free port printed
// on stdout, /health answered, a clean exit on SIGTERM and SIGINT.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "http_client.hpp"

extern char** environ;

namespace vorlane::devserver::testing {
namespace {

// A started process and the read end of the pipe on its stdout, which the test closes itself.
struct Child {
  pid_t pid = -1;
  int out = -1;
};

Child spawnDevserver(const std::vector<std::string>& args) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions run in the child in the order they were added: the pipe's write end becomes
  // stdout, then the unused read end is closed.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> all{VORLANE_DEVSERVER_BIN};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of all, so that vector must not change from here until the
  // process is started.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  Child c;
  EXPECT_EQ(posix_spawn(&c.pid, VORLANE_DEVSERVER_BIN, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, readLine would wait forever on a child that died without
  // printing.
  close(fds[1]);
  c.out = fds[0];
  return c;
}

// Reads byte by byte up to the newline, which is dropped; end of file or an error returns what was
// read so far.
std::string readLine(int fd) {
  std::string line;
  char ch;
  while (read(fd, &ch, 1) == 1 && ch != '\n') line += ch;
  return line;
}

// A death by signal comes back negative, -15 for SIGTERM, so it cannot pass for a clean exit.
int waitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class DevserverProcess : public ::testing::TestWithParam<int> {};

TEST_P(DevserverProcess, PrintsFreePortAnswersHealthAndStopsOnSignal) {
  // Port 0 lets the system choose, so the printed line is how the test learns the port.
  Child c = spawnDevserver({"--port", "0", "--db", ":memory:", "--demo", "none"});
  std::string line = readLine(c.out);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(listening on http://127\.0\.0\.1:(\d+))"))) << line;
  int port = std::stoi(m[1]);
  ASSERT_GT(port, 0);

  HttpResponse r = httpRequest(static_cast<uint16_t>(port), "GET", "/health");
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.body.find("Healthy"), std::string::npos);

  kill(c.pid, GetParam());
  // Zero shows that the signal was handled: left to its default action it would have given -15 or
  // -2.
  EXPECT_EQ(waitExit(c.pid), 0);
  close(c.out);
}

INSTANTIATE_TEST_SUITE_P(Signals, DevserverProcess, ::testing::Values(SIGTERM, SIGINT));

TEST(DevserverProcess, RejectsBadFlagWithUsage) {
  Child c = spawnDevserver({"--port", "notaport"});
  EXPECT_EQ(waitExit(c.pid), 2);
  close(c.out);
}

}  // namespace
}  // namespace vorlane::devserver::testing
