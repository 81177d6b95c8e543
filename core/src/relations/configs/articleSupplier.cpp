/*
 * Describes what is loaded with a supplier and the contacts and import prices saved with it.
 * site.address appears both as a nested link and as a path, since linkPaths reads the first and
 * expansionPaths the second.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig articleSupplier() {
  RelationConfig config;
  config.expand = {link("site", "SiteId", "site", {link("address", "AddressId", "address")}),
                   path("site.address"),
                   path("supplierType"),
                   path("paymentMethod"),
                   path("vat"),
                   path("articleFamily"),
                   path("deviceBrand")};
  config.children = {
      child("supplierContact", "supplierContact", "ArticleSupplierId", {.cascadeSave = true}, {link("address", "AddressId", "address")}),
      child("importSupplierPrice", "importSupplierPrice", "ArticleSupplierId", {.cascadeSave = true})};
  return config;
}

}  // namespace vorlane::relations::configs
