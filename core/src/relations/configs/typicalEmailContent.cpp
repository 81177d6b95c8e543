/*
 * Builds the typicalEmailContent relations, a single agency parent given by path.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig typicalEmailContent() {
  RelationConfig config;
  config.expand = {path("agency")};
  return config;
}

}  // namespace vorlane::relations::configs
