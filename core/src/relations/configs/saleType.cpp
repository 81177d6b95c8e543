/*
 * Expands the analytic parent and attaches costTypeAccount rows by SaleTypeId, with VatId as a
 * lookup into vat.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig saleType() {
  RelationConfig config;
  config.expand = {link("analytic", "AnalyticId", "analytic")};
  config.children = {
      child("costTypeAccount", "costTypeAccount", "SaleTypeId", {.cascadeSave = true}, {}, {{"VatId", "vat"}})};
  return config;
}

}  // namespace vorlane::relations::configs
