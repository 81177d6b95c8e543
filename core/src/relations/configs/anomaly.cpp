/*
 * Expands an anomaly with its client as a link and its type as a path.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig anomaly() {
  RelationConfig config;
  config.expand = {link("client", "ClientId", "client"),
                   path("anomalyType")};
  return config;
}

}  // namespace vorlane::relations::configs
