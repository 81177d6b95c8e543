#include "vorlane/version.hpp"

namespace vorlane {

// The entity catalogue is not built into the core yet.
int entityTypeCount() { return 0; }

}  // namespace vorlane
