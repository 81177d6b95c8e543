// The page files: served from the folder, index.html for unknown page paths, nothing outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server_fixture.hpp"

namespace vorlane::devserver::testing {
namespace {

namespace fs = std::filesystem;

// Runs a real server on a temporary page folder and checks which targets give a file, which give
// index.html and which give 404; a separate test covers the command-line parser. `secret.txt` lies
// beside `page`, and the server is given `page` alone, so its text "outside" in an answer means
// that a path escaped.
class StaticFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart; a folder left by an
    // earlier process with the same id is cleared first.
    base_ = fs::temp_directory_path() / ("vorlane-static-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_ / "page" / "assets");
    write(base_ / "page" / "index.html", "<html>index</html>");
    write(base_ / "page" / "assets" / "app.js", "console.log(1)");
    write(base_ / "secret.txt", "outside");
    // This path holds no `..`, so its 404 needs the link's destination to be checked, not just the
    // text of the target.
    fs::create_symlink(base_ / "secret.txt", base_ / "page" / "link.txt");
  }
  void TearDown() override { fs::remove_all(base_); }
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  fs::path base_;
};

TEST_F(StaticFilesTest, ServesFilesFallsBackToIndexAndStaysInsideTheFolder) {
  Options o = testOptions();
  o.staticDir = (base_ / "page").string();
  RunningServer server(o);
  struct Case {
    std::string target;
    int status;
    std::string body;
  };
  // %61 is "a", so the escaped name still finds app.js; %2e, %2f and %5c are a dot, a slash and a
  // backslash. /clients/42 names no file and gets the index.
  const std::vector<Case> cases = {
      {"/", 200, "<html>index</html>"},
      {"/assets/app.js", 200, "console.log(1)"},
      {"/assets/%61pp.js", 200, "console.log(1)"},
      {"/clients/42?tab=x", 200, "<html>index</html>"},
      {"/../secret.txt", 404, ""},
      {"/assets/%2e%2e/%2e%2e/secret.txt", 404, ""},
      {"/assets/..%2f..%2fsecret.txt", 404, ""},
      {"/assets/..%5c..%5csecret.txt", 404, ""},
      {"/link.txt", 404, ""},
      {"/bad%zzescape", 404, ""},
      {"/nul%00byte", 404, ""},
  };
  for (const auto& c : cases) {
    HttpResponse r = server.request("GET", c.target);
    EXPECT_EQ(r.status, c.status) << c.target;
    if (c.status == 200) {
      EXPECT_EQ(r.body, c.body) << c.target;
    } else {
      EXPECT_EQ(r.body.find("outside"), std::string::npos) << c.target;
    }
  }
  // Compares the start of the value, so a charset may follow the type.
  EXPECT_EQ(server.request("GET", "/assets/app.js").header("Content-Type")->rfind("text/javascript", 0), 0u);
  // API paths are never answered with the page.
  HttpResponse api = server.request("GET", "/api/nosuchthing");
  // No token is sent, so even an unknown API path answers 401 before any 404.
  EXPECT_EQ(api.status, 401);
  EXPECT_EQ(api.body.find("index"), std::string::npos);
}

TEST(OptionsTest, ParsesFlagsAndRejectsBadValues) {
  const char* ok[] = {"x", "--port", "0", "--db", ":memory:", "--static", "/tmp", "--demo", "small",
                      "--token", "t", "--origin", "http://a", "--origin=http://b"};
  // 14 is the length of `ok`: the program name, six flags with separate values, and one flag
  // joined to its value by "=".
  ParsedOptions p = parseOptions(14, ok);
  ASSERT_FALSE(p.error) << *p.error;
  EXPECT_EQ(p.options.port, 0);
  EXPECT_EQ(p.options.dbPath, ":memory:");
  EXPECT_EQ(*p.options.staticDir, "/tmp");
  EXPECT_EQ(p.options.demo, DemoSize::Small);
  EXPECT_EQ(*p.options.token, "t");
  // A repeated --origin adds to the list, in both spellings and in the order given.
  EXPECT_EQ(p.options.origins, (std::vector<std::string>{"http://a", "http://b"}));

  // 70000 is above the highest port, 65535. 2025 has no 29 February, while 2024, a leap year, does
  // and is accepted below.
  const std::vector<std::vector<const char*>> bad = {
      {"x", "--port", "70000"}, {"x", "--port"}, {"x", "--demo", "huge"}, {"x", "--nosuch", "1"}, {"x", "stray"},
      {"x", "--demo-day", "2025-02-29"}, {"x", "--demo-day", "31/01/2026"}, {"x", "--demo-day", "2026-13-01"}};
  const char* day[] = {"x", "--demo-day", "2024-02-29"};
  EXPECT_EQ(*parseOptions(3, day).options.demoDay, "2024-02-29");
  for (const auto& args : bad) {
    EXPECT_TRUE(parseOptions(static_cast<int>(args.size()), args.data()).error) << args[1];
  }
}

}  // namespace
}  // namespace vorlane::devserver::testing
