/*
 * Links a bank to its address and its agency, and declares no children.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig bank() {
  RelationConfig config;
  config.expand = {link("address", "AddressId", "address"),
                   link("agency", "AgencyId", "agency")};
  return config;
}

}  // namespace vorlane::relations::configs
