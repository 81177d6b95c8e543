/*
 * Expands technician and analytic, and attaches cities by GeographicalAreaId with loadAllPages and
 * a pageSize of 500.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig geographicalArea() {
  RelationConfig config;
  config.expand = {path("technician"),
                   path("analytic")};
  config.children = {
      child("city", "city", "GeographicalAreaId", {.cascadeSave = true, .loadAllPages = true, .pageSize = 500})};
  return config;
}

}  // namespace vorlane::relations::configs
