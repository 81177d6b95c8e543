// Folders the tests read their data from. They are absolute paths of this checkout, kept in
// one small generated source (test_paths.cpp in the build folder) so that the tests that read
// them compile the same in any checkout and share the compiler cache and the unity batches.
#pragma once

#include <string>

namespace vorlane::test_paths {

std::string goldenDir();    // core/tests/golden
std::string coreDataDir();  // core/data
std::string testDataDir();  // core/tests/data

}  // namespace vorlane::test_paths
