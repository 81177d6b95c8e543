/*
 * Expands the brand, type and supplier of a measurement device through explicit keys, such as
 * ArticleSupplierId, and sets no children.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig measurementDevice() {
  RelationConfig config;
  config.expand = {link("deviceBrand", "DeviceBrandId", "deviceBrand"),
                   link("deviceType", "DeviceTypeId", "deviceType"),
                   link("articleSupplier", "ArticleSupplierId", "articleSupplier")};
  return config;
}

}  // namespace vorlane::relations::configs
