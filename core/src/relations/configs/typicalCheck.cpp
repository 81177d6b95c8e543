/*
 * Builds the typicalCheck relations: two parents by path, and the typicalCheckValue rows keyed by
 * TypicalCheckId and saved in cascade.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig typicalCheck() {
  RelationConfig config;
  config.expand = {path("checkFamily"),
                   path("deviceCategory")};
  config.children = {
      child("typicalCheckValue", "typicalCheckValue", "TypicalCheckId", {.cascadeSave = true})};
  return config;
}

}  // namespace vorlane::relations::configs
