/*
 * Builds the workDay relations: the technician linked through TechnicianId, and the breakHour rows
 * keyed by WorkDayId and saved in cascade.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig workDay() {
  RelationConfig config;
  config.expand = {link("technician", "TechnicianId", "technician")};
  config.children = {
      child("breakHour", "breakHour", "WorkDayId", {.cascadeSave = true})};
  return config;
}

}  // namespace vorlane::relations::configs
