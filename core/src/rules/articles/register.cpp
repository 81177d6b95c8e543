// The article area's rule modules, in catalogue order.
#include "vorlane/rules/articles.hpp"

namespace vorlane::rules {

// Hands the article, supplier and component line rules to the catalogue. Each accessor returns a
// reference to a rule, and registerArticleRules passes on its address, so an accessor must return
// an object that outlives the catalogue, such as a function-local static. The order of the calls
// is the order in which rules are added.
engine::BusinessRule& UCL_ARTICLE_006_ArticleDefaults();
engine::BusinessRule& UCL_ARTICLE_007_ArticlePriceChain();
engine::BusinessRule& UCL_ARTICLE_008_ArticleTTCCalculation();
engine::BusinessRule& UCL_ARTICLE_009_ArticleTypeDefaults();
engine::BusinessRule& UCL_ARTICLE_010_ArticleFromSupplier();
engine::BusinessRule& UCL_ARTICLE_015_DuplicateArticle();
engine::BusinessRule& UCL_ARTICLE_020_OuvragePriceRedistribution();
engine::BusinessRule& UCL_ARTICLE_021_ArticleFamilySubFamilyReset();
engine::BusinessRule& UCL_FOURNISSEUR_001_SupplierDefaults();
engine::BusinessRule& UCL_FOURNISSEUR_002_PriceModeExclusivity();
engine::BusinessRule& UCL_ARTICLE_001_ComposantDefaults();
engine::BusinessRule& UCL_ARTICLE_002_ComposantPriceCalculation();
engine::BusinessRule& UCL_ARTICLE_003_ComposantFromArticle();
engine::BusinessRule& UCL_ARTICLE_004_ComposantTotalsToArticle();

// Declaring an accessor above is not enough; this function adds only the rules that have a line
// here.
void registerArticleRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// The function's name is also turned into text for the catalogue, so renaming a rule function
// changes its registered name. The kind must be an enumerator of RuleKind.
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE("Article", Commands, UCL_ARTICLE_015_DuplicateArticle);
  VORLANE_RULE("Article", Computations, UCL_ARTICLE_006_ArticleDefaults);
  VORLANE_RULE("Article", Computations, UCL_ARTICLE_007_ArticlePriceChain);
  VORLANE_RULE("Article", Computations, UCL_ARTICLE_008_ArticleTTCCalculation);
  VORLANE_RULE("Article", Computations, UCL_ARTICLE_009_ArticleTypeDefaults);
  VORLANE_RULE("Article", Computations, UCL_ARTICLE_010_ArticleFromSupplier);
  VORLANE_RULE("Article", Computations, UCL_ARTICLE_021_ArticleFamilySubFamilyReset);
  // An effect: it writes the component lines through their own store and returns no change to the
  // article.
  VORLANE_RULE("Article", Effects, UCL_ARTICLE_020_OuvragePriceRedistribution);
  VORLANE_RULE("ArticleSupplier", Computations, UCL_FOURNISSEUR_001_SupplierDefaults);
  VORLANE_RULE("ArticleSupplier", Computations, UCL_FOURNISSEUR_002_PriceModeExclusivity);
  VORLANE_RULE("ComponentArticle", Computations, UCL_ARTICLE_001_ComposantDefaults);
  VORLANE_RULE("ComponentArticle", Computations, UCL_ARTICLE_002_ComposantPriceCalculation);
  VORLANE_RULE("ComponentArticle", Computations, UCL_ARTICLE_003_ComposantFromArticle);
  // The counterpart of rule 020, writing from the lines to the article.
  VORLANE_RULE("ComponentArticle", Effects, UCL_ARTICLE_004_ComposantTotalsToArticle);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
