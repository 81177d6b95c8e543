/*
 * Builds the technicianUnavailability relations, which are three parents given by path and no
 * child collections.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig technicianUnavailability() {
  RelationConfig config;
  config.expand = {path("technician"),
                   path("timeSlot"),
                   path("unavailabilityReason")};
  return config;
}

}  // namespace vorlane::relations::configs
