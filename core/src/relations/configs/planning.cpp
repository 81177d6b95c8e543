/*
 * Expands the agency of a planning and attaches its planificationLink rows by PlanningId.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig planning() {
  RelationConfig config;
  config.expand = {path("agency")};
  // technician and planificationTechnician both refer to the technician store, so their paths and
  // keys keep the two roles apart.
  config.children = {
      child("planificationLink", "planificationLink", "PlanningId", {.cascadeSave = true, .nestedSave = true, .nav = "PlanificationLinks"}, {link("residence", "ResidenceId", "residence"), link("geographicalArea", "GeographicalAreaId", "geographicalArea"), link("technician", "TechnicianId", "technician"), link("planificationTechnician", "PlanificationTechnicianId", "technician"), link("contractType", "ContractTypeId", "contractType"), link("analytic", "AnalyticId", "analytic")})};
  return config;
}

}  // namespace vorlane::relations::configs
