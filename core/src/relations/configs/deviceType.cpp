/*
 * Expands the parents of a device type and sets no children.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig deviceType() {
  RelationConfig config;
  // emission and yield share the yield store, so emission is a link that names its own key,
  // EmissionId.
  config.expand = {path("deviceBrand"),
                   path("deviceCategory"),
                   path("yield"),
                   link("emission", "EmissionId", "yield"),
                   path("article")};
  return config;
}

}  // namespace vorlane::relations::configs
