// What the article area's rule modules share beyond the common value readings: whether an
// article is still unsaved and the lines of a composite.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/rule.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

#include "../shared/record_values.hpp"

namespace vorlane::rules::articles {

using shared::idOf;
using shared::isEmptyRef;
using shared::isTrue;
using shared::makeRule;
using shared::num;
using shared::text;

// An article is new from its local creation until it is saved: its id is in the article
// store's created set.
inline bool isNewArticle(engine::RuleContext& ctx, const Record& article) {
  std::string id = idOf(article);
  if (id.empty()) return false;
  store::StoreState articles = ctx.getStore("article");
  return articles && articles.createdItemIds().contains(id);
}

// The cached lines of a composite article (lines whose MainArticleId is its id), in the
// store's order; lines marked for deletion only when asked for.
inline std::vector<const Record*> componentLinesOf(const store::StoreState& lines, std::string_view mainId,
                                                   bool withDeleted) {
  std::vector<const Record*> out;
  for (const auto& entry : lines.itemsCache()) {
    const Value& owner = member(*entry.record, "MainArticleId");
    if (isMissing(owner) || text(owner) != mainId) continue;
    if (!withDeleted && lines.deletedItemIds().contains(entry.id)) continue;
    out.push_back(entry.record.get());
  }
  return out;
}

}  // namespace vorlane::rules::articles
