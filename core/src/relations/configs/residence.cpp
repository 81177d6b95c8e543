/*
 * Expands a residence's parents, with client reached through PayingClientId, and attaches the
 * clients living under it.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig residence() {
  RelationConfig config;
  config.expand = {path("geographicalArea"),
                   path("vat"),
                   path("managementUnit"),
                   link("client", "PayingClientId", "client")};
  // Each level is keyed by the one above: ResidenceId, then ClientId, then SiteClientId. No level
  // sets cascadeSave.
  config.children = {
      child("client", "client", "ResidenceId", {.loadAllPages = true}, {}, {}, {
           child("siteClient", "siteClient", "ClientId", {.loadAllPages = true}, {}, {}, {
                child("contract", "contract", "SiteClientId", {.loadAllPages = true})})})};
  return config;
}

}  // namespace vorlane::relations::configs
