/*
 * Names four parent paths to expand for a device, its contract among them, and no children.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig device() {
  RelationConfig config;
  config.expand = {path("deviceCategory"),
                   path("deviceBrand"),
                   path("deviceType"),
                   path("contract")};
  return config;
}

}  // namespace vorlane::relations::configs
