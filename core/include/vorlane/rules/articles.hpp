// Article rules: the article's price chain and new-article defaults, the main supplier's
// pricing modes, the supplier record's defaults, and composite articles (component lines,
// their totals on the composite, redistribution of a typed composite price, duplication).
#pragma once

#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::rules {

// Adds the article area's rule modules to the catalogue.
void registerArticleRules(engine::RuleCatalogue& catalogue);

// Whether an article can be duplicated: it has an id (screens enable the action with it).
bool canDuplicateArticle(const Record& article);

}  // namespace vorlane::rules
