/*
 * Builds the technician relations. Address and vehicle are given as links that name their foreign
 * key, the other parents as plain paths, and the child collections are keyed by TechnicianId and
 * saved in cascade.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig technician() {
  RelationConfig config;
  config.expand = {link("address", "AddressId", "address"),
                   link("vehicle", "VehicleId", "vehicle"),
                   path("agency"),
                   path("technicianGroup"),
                   path("measurementDevice"),
                   path("detector"),
                   path("geographicalArea"),
                   path("interventionType"),
                   path("technicianRight")};
  // The empty braces in the fifth place leave the child's own links blank, so that the pair after
  // them is read as a lookup.
  config.children = {
      child("technicianArea", "technicianArea", "TechnicianId", {.cascadeSave = true}, {}, {{"GeographicalAreaId", "geographicalArea"}}),
      child("technicianCertificate", "technicianCertificate", "TechnicianId", {.cascadeSave = true}),
      child("technicianIndividualRight", "technicianIndividualRight", "TechnicianId", {.cascadeSave = true}, {}, {{"TechnicianRightId", "technicianRight"}}),
      child("technicianCommission", "technicianCommission", "TechnicianId", {.cascadeSave = true}, {}, {{"InterventionTypeId", "interventionType"}})};
  return config;
}

}  // namespace vorlane::relations::configs
