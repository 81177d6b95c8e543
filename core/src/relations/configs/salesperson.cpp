/*
 * Expands the address parent through AddressId and sets no children.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig salesperson() {
  RelationConfig config;
  config.expand = {link("address", "AddressId", "address")};
  return config;
}

}  // namespace vorlane::relations::configs
