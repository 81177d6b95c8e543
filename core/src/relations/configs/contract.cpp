/*
 * Expands a contract upward to its siteClient, paying client and classifying records, and attaches
 * its devices with their siteDevice rows.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig contract() {
  RelationConfig config;
  // payingClient needs a link because its store is client; the two payingClient paths below
  // continue from it. The client under siteClient is reached by a separate route, so the two may
  // be different records.
  config.expand = {path("siteClient"),
                   path("siteClient.site"),
                   path("siteClient.site.address"),
                   path("siteClient.client"),
                   path("siteClient.client.residence"),
                   path("siteClient.client.legalEntity"),
                   path("siteClient.client.physicalEntity"),
                   link("payingClient", "PayingClientId", "client"),
                   path("payingClient.legalEntity"),
                   path("payingClient.physicalEntity"),
                   path("contractType"),
                   path("paymentMethod"),
                   path("contractGroup"),
                   path("vat"),
                   path("cancellationReason"),
                   path("agency")};
  // Devices are matched by ContractId, siteDevice rows by the DeviceId of the device above them.
  // The device level sets cascadeSave, while the siteDevice level leaves it unset.
  config.children = {
      child("device", "device", "ContractId", {.cascadeSave = true, .pageSize = 500}, {link("deviceBrand", "DeviceBrandId", "deviceBrand"), link("deviceType", "DeviceTypeId", "deviceType"), link("deviceCategory", "DeviceCategoryId", "deviceCategory"), link("deviceEnergy", "DeviceEnergyId", "deviceEnergy"), link("fluid", "FluidId", "fluid"), link("installer", "InstallerId", "installer"), link("tariff", "TariffId", "tariff"), link("vat", "VatId", "vat")}, {}, {
           child("siteDevice", "siteDevice", "DeviceId", {.pageSize = 500})})};
  return config;
}

}  // namespace vorlane::relations::configs
