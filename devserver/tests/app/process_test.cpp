// The devserver binary as the run command and end-to-end tests start it: a free port printed
// on stdout, /health answered, a clean exit on SIGTERM and SIGINT, the generated demo
// passwords kept out of its output.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "devserver_binary.hpp"
#include "http_client.hpp"
#include "vorlane/desktop/app_origin.hpp"
#include "vorlane/model/value.hpp"

// The tests spawn the real binary with spawnDevserver, read its pipes with readLine or readAll,
// and reap it with waitExit. Those that need a running server pass --port 0 and learn the port
// from the first line on stdout, which also tells them the server is ready, so that line is read
// before any request. They then send HTTP requests, signal the child and check its exit status.
// The others expect the child to stop by itself, and read its output to the end before they reap
// it. Order matters throughout: readAll and waitExit both block until the child is gone, so a
// child that keeps serving must be signalled first.
extern char** environ;

namespace vorlane::devserver::testing {
namespace {

// A spawned process and the parent's read ends of its pipes; -1 means not opened. Nothing is
// released on destruction: the test closes the descriptors and reaps the pid with waitExit.
struct Child {
  pid_t pid = -1;
  int out = -1;
  int err = -1;  // when asked for
};

// stdout (and stderr when asked) on pipes; the devserver's own variables are left out of the
// environment so that the flags alone decide.
Child spawnDevserver(const std::vector<std::string>& args, bool captureErr = false) {
  // errFds stays at -1 unless stderr is captured; without capture the child writes to the test's
  // own stderr.
  int fds[2], errFds[2] = {-1, -1};
  EXPECT_EQ(pipe(fds), 0);
  if (captureErr) {
    EXPECT_EQ(pipe(errFds), 0);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child runs these actions in the order they are added: the write end becomes its stdout,
  // then its copy of the read end is closed.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  if (captureErr) {
    posix_spawn_file_actions_adddup2(&actions, errFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, errFds[0]);
  }
  std::vector<std::string> all{devserverBinary()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv holds pointers into the strings of all, so all must not grow or change between here and
  // the spawn.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) {
    // rfind from position 0 can match only at the start, so this is a prefix test: VORLANE_DEV_X=1
    // is dropped, MY_VORLANE_DEV_X=1 is kept.
    if (std::string(*e).rfind("VORLANE_DEV_", 0) != 0) env.push_back(*e);
  }
  env.push_back(nullptr);
  Child c;
  // posix_spawn takes the binary's path as it is, with no search of PATH, and returns an error
  // number instead of setting errno.
  EXPECT_EQ(posix_spawn(&c.pid, devserverBinary(), &actions, nullptr, argv.data(), env.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its copies of the write ends: while it held one, the pipe would never
  // reach end of file and readAll would block even after the child's exit.
  close(fds[1]);
  c.out = fds[0];
  if (captureErr) {
    close(errFds[1]);
    c.err = errFds[0];
  }
  return c;
}

// Reads until end of file, which comes once the child has exited and its write end is gone; a read
// error ends the loop the same way. On a child still serving this blocks.
std::string readAll(int fd) {
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}

// Takes one byte at a time so that nothing after the newline is consumed, and drops the newline.
// If the child dies before printing one, the text so far, perhaps empty, comes back and the
// caller's match fails instead of hanging.
std::string readLine(int fd) {
  std::string line;
  char ch;
  while (read(fd, &ch, 1) == 1 && ch != '\n') line += ch;
  return line;
}

// Waits for the child and reaps it, so it is called once per pid. A child killed by a signal gives
// the negated signal number, -15 for SIGTERM on Linux, which cannot be mistaken for an exit
// status.
int waitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// The parameter is the signal that has to stop the server.
class DevserverProcess : public ::testing::TestWithParam<int> {};

TEST_P(DevserverProcess, PrintsFreePortAnswersHealthAndStopsOnSignal) {
  Child c = spawnDevserver({"--port", "0", "--db", ":memory:", "--demo", "none"});
  std::string line = readLine(c.out);
  std::smatch m;
  // regex_match covers the whole line, so extra text around the address fails. The match keeps
  // iterators into line, which must therefore outlive m.
  ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(listening on http://127\.0\.0\.1:(\d+))"))) << line;
  int port = std::stoi(m[1]);
  ASSERT_GT(port, 0);

  HttpResponse r = httpRequest(static_cast<uint16_t>(port), "GET", "/health");
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.body.find("Healthy"), std::string::npos);

  kill(c.pid, GetParam());
  // 0 proves that the server handled the signal and returned; death by the signal's default action
  // would give a negative number here.
  EXPECT_EQ(waitExit(c.pid), 0);
  close(c.out);
}

INSTANTIATE_TEST_SUITE_P(Signals, DevserverProcess, ::testing::Values(SIGTERM, SIGINT));

TEST(DevserverProcess, ABadDemoOptionStopsAtStartWithOneLineAndWritesNothing) {
  // The pid keeps test processes running side by side apart, and remove_all clears what an earlier
  // process with the same pid may have left.
  const auto dir = std::filesystem::temp_directory_path() / ("vorlane-demo-options-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string db = (dir / "demo.sqlite").string();
  // Each entry pairs the flags with the option the message has to name: a well-formed date that
  // does not exist, a word, a month of one digit given in the --option=value form, and an unknown
  // data size.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--demo-day", "2026-02-30"}, "--demo-day"},
      {{"--demo-day", "demain"}, "--demo-day"},
      {{"--demo-day=2026-1-31"}, "--demo-day"},
      {{"--demo", "huge"}, "--demo"},
  };
  for (const auto& [flags, option] : cases) {
    std::vector<std::string> args{"--port", "0", "--db", db, "--demo", "small"};
    // The case's flags follow a valid set, so "--demo huge" comes after "--demo small" and must
    // still be refused.
    args.insert(args.end(), flags.begin(), flags.end());
    Child c = spawnDevserver(args, true);
    // Drained before the wait, so a child with much to say cannot block on a full pipe while the
    // parent waits for it.
    const std::string err = readAll(c.err);
    EXPECT_EQ(waitExit(c.pid), 2) << flags[0];
    EXPECT_EQ(readAll(c.out), "");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The message must start with this text. The space after the option tells --demo from
    // --demo-day.
    EXPECT_EQ(err.rfind("vorlane-devserver: " + option + " ", 0), 0u) << err;
    close(c.out);
    close(c.err);
  }
  // Looked at after the loop, so one check covers the four starts.
  EXPECT_FALSE(std::filesystem::exists(db));
  std::filesystem::remove_all(dir);
}

TEST(DevserverProcess, GeneratedDemoPasswordsGoToAnOwnerOnlyFileNotToTheLog) {
  const auto dir = std::filesystem::temp_directory_path() / ("vorlane-devserver-test-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Child c = spawnDevserver({"--port", "0", "--db", (dir / "demo.sqlite").string(), "--demo", "none"}, true);
  std::smatch m;
  std::string line = readLine(c.out);
  ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(listening on http://127\.0\.0\.1:(\d+))"))) << line;
  const auto port = static_cast<uint16_t>(std::stoi(m[1]));

  const auto file = dir / "demo-passwords.txt";
  struct stat st {};
  // There is no retry: the password file has to exist by the time the listening line is printed.
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(file);
  std::vector<std::string> passwords;
  std::string name, password;
  // The file is read as pairs of name and password separated by white space. One account signs in,
  // to show that the file holds working passwords and not just text.
  while (in >> name >> password) {
    passwords.push_back(password);
    if (name != "claire.martin") continue;
    HttpResponse r = httpRequest(port, "POST", "/auth/api/auth/login",
                                 toJsonText(Value{{"Email", name}, {"Password", password}}), {{"Content-Type", "application/json"}});
    EXPECT_EQ(r.status, 200) << r.body;
  }
  EXPECT_EQ(passwords.size(), 4u);

  kill(c.pid, SIGTERM);
  EXPECT_EQ(waitExit(c.pid), 0);
  // stderr reaches end of file only after the exit, so the log is read here and also covers the
  // sign-in above.
  const std::string log = readAll(c.err);
  // Finding the account's name shows that the log was captured and does speak of the accounts;
  // otherwise an empty log would pass the password checks below.
  EXPECT_NE(log.find("claire.martin"), std::string::npos) << log;
  for (const auto& p : passwords) EXPECT_EQ(log.find(p), std::string::npos) << p;
  close(c.out);
  close(c.err);
  std::filesystem::remove_all(dir);
}

// The whole file, unconverted; one that cannot be opened gives an empty string.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The run command started while one runs: the second devserver finds the port taken and
// stops before it opens the database, so the first one's demo passwords (generated at each
// start) and records stay as they are and its signed-in users keep signing in.
TEST(DevserverProcess, ASecondStartOnABusyPortStopsWithoutTouchingTheFirstOnesDatabase) {
  const auto dir = std::filesystem::temp_directory_path() / ("vorlane-second-start-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string db = (dir / "demo.sqlite").string();
  Child first = spawnDevserver({"--port", "0", "--db", db, "--demo", "small"}, true);
  std::smatch m;
  const std::string line = readLine(first.out);
  ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(listening on http://127\.0\.0\.1:(\d+))"))) << line;
  const std::string port = m[1];
  const auto passwords = dir / "demo-passwords.txt";
  const std::string passwordsBefore = fileBytes(passwords);
  std::string password;
  {
    std::istringstream in(passwordsBefore);
    std::string name, p;
    while (in >> name >> p)
      if (name == "claire.martin") password = p;
  }
  EXPECT_FALSE(password.empty()) << passwordsBefore;
  // Every file in the directory is kept, not just the database, so whatever SQLite puts beside it
  // is compared too.
  std::map<std::string, std::string> filesBefore;
  for (const auto& f : std::filesystem::directory_iterator(dir)) filesBefore[f.path().filename()] = fileBytes(f.path());

  Child second = spawnDevserver({"--port", port, "--db", db, "--demo", "small"}, true);
  const std::string said = readAll(second.err);
  // 3 stands for the busy port, apart from the 2 that bad options give.
  EXPECT_EQ(waitExit(second.pid), 3) << said;
  EXPECT_EQ(readAll(second.out), "");
  EXPECT_NE(said.find("port " + port), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  close(second.out);
  close(second.err);

  // Taken before the sign-in below, which may itself write to the database.
  std::map<std::string, std::string> filesAfter;
  for (const auto& f : std::filesystem::directory_iterator(dir)) filesAfter[f.path().filename()] = fileBytes(f.path());
  EXPECT_EQ(filesAfter.size(), filesBefore.size());
  // The size check catches added files; a file that is gone reads as empty here. EXPECT_TRUE keeps
  // the raw database bytes out of a failure message.
  for (const auto& [name, bytes] : filesBefore) EXPECT_TRUE(filesAfter[name] == bytes) << name << " changed";
  // Uses the password read before the second start, so it fails if the stored passwords were
  // generated anew.
  const HttpResponse r = httpRequest(static_cast<uint16_t>(std::stoi(port)), "POST", "/auth/api/auth/login",
                                     toJsonText(Value{{"Email", "claire.martin"}, {"Password", password}}),
                                     {{"Content-Type", "application/json"}});
  EXPECT_EQ(r.status, 200) << r.body;

  kill(first.pid, SIGTERM);
  EXPECT_EQ(waitExit(first.pid), 0);
  close(first.out);
  close(first.err);
  std::filesystem::remove_all(dir);
}

// The run command starts the devserver with no --origin: the desktop host's page must pass
// the sign-in's preflight all the same, and an origin nobody listed must not.
TEST(DevserverProcess, WithoutOriginFlagsTheDesktopHostsOriginPassesThePreflight) {
  Child c = spawnDevserver({"--port", "0", "--db", ":memory:", "--demo", "none"});
  std::smatch m;
  const std::string line = readLine(c.out);
  ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(listening on http://127\.0\.0\.1:(\d+))"))) << line;
  const auto port = static_cast<uint16_t>(std::stoi(m[1]));
  // Sends what a browser asks before a cross-origin POST with a JSON body.
  const auto preflight = [port](const std::string& origin) {
    return httpRequest(port, "OPTIONS", "/auth/api/auth/login", "",
                       {{"Origin", origin}, {"Access-Control-Request-Method", "POST"},
                        {"Access-Control-Request-Headers", "content-type"}});
  };
  // Checked without an ASSERT, which would leave the child running (and CTest waiting on it).
  HttpResponse host = preflight(vorlane::desktop::kAppOrigin);
  EXPECT_EQ(host.status, 204);
  // header gives a null pointer when the header is absent; "(none)" turns that into a readable
  // failure.
  const std::string* allowed = host.header("Access-Control-Allow-Origin");
  EXPECT_EQ(allowed ? *allowed : "(none)", vorlane::desktop::kAppOrigin);
  for (const char* other : {"vorlane://app", "http://evil.example"}) EXPECT_EQ(preflight(other).status, 403) << other;
  kill(c.pid, SIGTERM);
  EXPECT_EQ(waitExit(c.pid), 0);
  close(c.out);
}

// Both answer at once, without a port, a database or demo data.
TEST(DevserverProcess, HelpAndVersionAnswerWithoutStartingAnything) {
  const std::pair<const char*, std::string> cases[] = {{"--version", "vorlane-devserver 2026.9.6\n"}, {"--help", "usage: vorlane-devserver"}};
  for (const auto& [flag, starts] : cases) {
    // The database path lies in a directory that is not expected to exist, so an attempt to open
    // it would fail instead of going unnoticed.
    Child c = spawnDevserver({flag, "--db", "/nonexistent/dir/never.sqlite"});
    const std::string out = readAll(c.out);
    EXPECT_EQ(waitExit(c.pid), 0) << flag;
    // Only the start is compared: the version line is given whole with its newline, the help text
    // by its first words.
    EXPECT_EQ(out.rfind(starts, 0), 0u) << out;
    close(c.out);
  }
}

// Status 2 is the refusal checked here; stderr is not captured, so the message goes to the test's
// own output.
TEST(DevserverProcess, RejectsBadFlagWithUsage) {
  Child c = spawnDevserver({"--port", "notaport"});
  EXPECT_EQ(waitExit(c.pid), 2);
  close(c.out);
}

}  // namespace
}  // namespace vorlane::devserver::testing
