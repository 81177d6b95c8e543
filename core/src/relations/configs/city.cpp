/*
 * Sets one expand path, geographicalArea, and leaves children at its default.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig city() {
  RelationConfig config;
  config.expand = {path("geographicalArea")};
  return config;
}

}  // namespace vorlane::relations::configs
