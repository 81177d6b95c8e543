/*
 * Links an anomaly model to its type and declares no children.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig anomalyModel() {
  RelationConfig config;
  config.expand = {link("anomalyType", "AnomalyTypeId", "anomalyType")};
  return config;
}

}  // namespace vorlane::relations::configs
