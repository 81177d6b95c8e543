/*
 * Builds the vehicle relations: no parents, just the vehicleStock rows saved in cascade, each
 * linked to its article.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig vehicle() {
  RelationConfig config;
  config.children = {
      child("vehicleStock", "vehicleStock", "VehicleId", {.cascadeSave = true}, {link("article", "ArticleId", "article")})};
  return config;
}

}  // namespace vorlane::relations::configs
