/*
 * Links a bank deposit to its bank, VAT, analytic and agency; each path equals its store, so
 * navigationToStore returns nothing.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig bankDeposit() {
  RelationConfig config;
  config.expand = {link("bank", "BankId", "bank"),
                   link("vat", "VatId", "vat"),
                   link("analytic", "AnalyticId", "analytic"),
                   link("agency", "AgencyId", "agency")};
  return config;
}

}  // namespace vorlane::relations::configs
