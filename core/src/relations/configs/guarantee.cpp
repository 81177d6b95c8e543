/*
 * Expands a guarantee's parents with nested links instead of dotted paths: siteClient brings its
 * client, and device brings its brand, type and installer, through keys on the enclosing record.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig guarantee() {
  RelationConfig config;
  config.expand = {link("siteClient", "SiteClientId", "siteClient", {link("client", "ClientId", "client")}),
                   link("device", "DeviceId", "device", {link("deviceBrand", "DeviceBrandId", "deviceBrand"), link("deviceType", "DeviceTypeId", "deviceType"), link("installer", "InstallerId", "installer")}),
                   link("agency", "AgencyId", "agency"),
                   link("articleSupplier", "ArticleSupplierId", "articleSupplier")};
  return config;
}

}  // namespace vorlane::relations::configs
