/*
 * Expands three parent paths and attaches interventionCheckValue rows by InterventionCheckId;
 * loadAllPages stays unset here, while interventionType() sets it for the same store.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig interventionCheck() {
  RelationConfig config;
  config.expand = {path("interventionType"),
                   path("collectiveContract"),
                   path("deviceCategory")};
  config.children = {
      child("interventionCheckValue", "interventionCheckValue", "InterventionCheckId", {.cascadeSave = true})};
  return config;
}

}  // namespace vorlane::relations::configs
