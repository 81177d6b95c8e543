/*
 * Describes the rows saved with an article; nothing is expanded on the article itself.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig article() {
  RelationConfig config;
  // A component row names two articles, so it is tied to its parent by MainArticleId while
  // ComponentId leads to the part. It is also the only child with cascadeDelete, and its nav is
  // the name deleteRelations returns.
  config.children = {
      child("supplierArticle", "supplierArticle", "ArticleId", {.cascadeSave = true}, {}, {{"ArticleSupplierId", "articleSupplier"}}),
      child("articleTariff", "articleTariff", "ArticleId", {.cascadeSave = true}, {link("ArticleTariffType", "ArticleTariffTypeId", "articleTariffType")}),
      child("componentArticle", "componentArticle", "MainArticleId", {.cascadeSave = true, .nav = "ComponentArticleMainArticles", .cascadeDelete = true}, {link("Component", "ComponentId", "article"), link("Unity", "UnityId", "unity")}),
      child("devicePiece", "devicePiece", "ArticleId", {.cascadeSave = true}),
      child("articleDepot", "articleDepot", "ArticleId", {.cascadeSave = true}, {}, {{"DepotId", "depot"}}),
      child("vehicleStock", "vehicleStock", "ArticleId", {.cascadeSave = true}, {}, {{"VehicleId", "vehicle"}}),
      child("rateAccount", "rateAccount", "ArticleId", {.cascadeSave = true})};
  return config;
}

}  // namespace vorlane::relations::configs
