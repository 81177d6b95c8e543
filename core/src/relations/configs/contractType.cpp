/*
 * Expands two parents from the interventionType store, told apart by path and key, plus the
 * contractGroup, saleType and analytic paths; children stay unset.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig contractType() {
  RelationConfig config;
  config.expand = {link("interventionType", "InterventionTypeId", "interventionType"),
                   link("intermediateInterventionType", "IntermediateInterventionTypeId", "interventionType"),
                   path("contractGroup"),
                   path("saleType"),
                   path("analytic")};
  return config;
}

}  // namespace vorlane::relations::configs
