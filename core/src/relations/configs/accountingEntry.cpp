/*
 * Expands an accounting entry with its client and analytic; it has no children.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig accountingEntry() {
  RelationConfig config;
  config.expand = {path("client"),
                   path("analytic")};
  return config;
}

}  // namespace vorlane::relations::configs
