// Runs every golden script through the operation table. Each line of a script is a
// command with the answer it must give under "expect"; the same scripts run through the
// WebAssembly build under Vitest, so both runtimes are held to the same answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vorlane/api/ops.hpp"
#include "vorlane/model/value.hpp"
#include "test_paths.hpp"

namespace {

using vorlane::api::Json;

std::vector<std::filesystem::path> goldenScripts() {
  std::vector<std::filesystem::path> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(vorlane::test_paths::goldenDir()))
    if (entry.path().extension() == ".jsonl") scripts.push_back(entry.path());
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

class GoldenScript : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(GoldenScript, AnswersAsRecorded) {
  std::ifstream in(GetParam());
  ASSERT_TRUE(in) << GetParam();
  vorlane::api::Session session;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    Json command = Json::parse(line);
    ASSERT_TRUE(command.contains("expect")) << GetParam().filename() << ":" << number;
    Json expected = command["expect"];
    command.erase("expect");
    std::string answer = vorlane::api::handleLine(session, command.dump());
    // Answers are compared as text, the expected one printed as the page prints it, so
    // that number printing is checked too.
    EXPECT_EQ(answer, vorlane::toJsonText(expected)) << GetParam().filename() << ":" << number;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenScript, ::testing::ValuesIn(goldenScripts()),
                         [](const auto& info) {
                           std::string name = info.param.stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
