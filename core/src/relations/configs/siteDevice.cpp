/*
 * Expands the device parent through DeviceId and sets no children.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig siteDevice() {
  RelationConfig config;
  config.expand = {link("device", "DeviceId", "device")};
  return config;
}

}  // namespace vorlane::relations::configs
