/*
 * Expands the measurementType path and attaches additionalInformation rows by DeviceCategoryId,
 * marked cascadeSave.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig deviceCategory() {
  RelationConfig config;
  config.expand = {path("measurementType")};
  config.children = {
      child("additionalInformation", "additionalInformation", "DeviceCategoryId", {.cascadeSave = true})};
  return config;
}

}  // namespace vorlane::relations::configs
