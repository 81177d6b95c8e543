// Where the devserver program is built. An absolute path of the build folder: it lives in one
// small generated source, so that the test that starts the program compiles the same in every
// checkout (shared by the compiler cache) and batches with the other tests.
#pragma once

namespace vorlane::devserver::testing {

const char* devserverBinary();

}  // namespace vorlane::devserver::testing
