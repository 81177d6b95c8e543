/*
 * Expands the analytic, saleType and return type of an intervention type, and attaches its
 * accounts, statistic codes and checks.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig interventionType() {
  RelationConfig config;
  // returnInterventionType refers back to the interventionType store, so it needs a link with its
  // own key.
  config.expand = {path("analytic"),
                   path("saleType"),
                   link("returnInterventionType", "ReturnInterventionTypeId", "interventionType")};
  // Check values hang below interventionCheck because their key is the check's id, not the type's.
  config.children = {
      child("costTypeAccount", "costTypeAccount", "InterventionTypeId", {.cascadeSave = true}, {}, {{"VatId", "vat"}}),
      child("interventionStatisticCode", "interventionStatisticCode", "InterventionTypeId", {.cascadeSave = true}),
      child("interventionCheck", "interventionCheck", "InterventionTypeId", {.cascadeSave = true, .loadAllPages = true}, {}, {}, {
           child("interventionCheckValue", "interventionCheckValue", "InterventionCheckId", {.cascadeSave = true, .loadAllPages = true})})};
  return config;
}

}  // namespace vorlane::relations::configs
