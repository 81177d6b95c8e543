/*
 * Links a bottle to its fluid and supplier, and lists its manipulations without cascadeSave, so
 * cascadeChildren returns none of them.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig bottle() {
  RelationConfig config;
  config.expand = {link("fluid", "FluidId", "fluid"),
                   link("articleSupplier", "ArticleSupplierId", "articleSupplier")};
  config.children = {
      child("fluidManipulation", "fluidManipulation", "BottleId", {.pageSize = 500})};
  return config;
}

}  // namespace vorlane::relations::configs
