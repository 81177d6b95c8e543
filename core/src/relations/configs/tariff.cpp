/*
 * Builds the tariff relations: the vat parent by path, and child collections keyed by TariffId
 * that are all saved in cascade. Three of them also link each child row to the record at its other
 * end, such as contractType, while optionCondition and rateAccount stop at the child row.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig tariff() {
  RelationConfig config;
  config.expand = {path("vat")};
  config.children = {
      child("tariffContractType", "tariffContractType", "TariffId", {.cascadeSave = true}, {link("contractType", "ContractTypeId", "contractType")}),
      child("tariffDeviceCategory", "tariffDeviceCategory", "TariffId", {.cascadeSave = true}, {link("deviceCategory", "DeviceCategoryId", "deviceCategory")}),
      child("tariffGeographicalArea", "tariffGeographicalArea", "TariffId", {.cascadeSave = true}, {link("geographicalArea", "GeographicalAreaId", "geographicalArea")}),
      child("optionCondition", "optionCondition", "TariffId", {.cascadeSave = true}),
      child("rateAccount", "rateAccount", "TariffId", {.cascadeSave = true})};
  return config;
}

}  // namespace vorlane::relations::configs
