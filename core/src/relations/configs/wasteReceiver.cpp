/*
 * Builds the wasteReceiver relations, a single address parent linked through AddressId.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig wasteReceiver() {
  RelationConfig config;
  config.expand = {link("address", "AddressId", "address")};
  return config;
}

}  // namespace vorlane::relations::configs
