// What the article area's rule modules share: reading record members the way the rules
// count them (a missing number is 0, an empty text is no reference), whether an article is
// still unsaved, and building a rule record.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/rule.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules::articles {

inline double num(const Value& v) { return numberOf(v).value_or(0); }
inline bool isTrue(const Value& v) { return v.is_boolean() && v.get<bool>(); }
inline std::string text(const Value& v) {
  auto t = textOf(v);
  return t ? std::string(*t) : std::string();
}
// null, absent or the empty text: no value in a reference or code field.
inline bool isEmptyRef(const Value& v) {
  if (isMissing(v)) return true;
  auto t = textOf(v);
  return t && t->empty();
}
inline std::string idOf(const Record& r) { return text(member(r, "Id")); }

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

inline engine::BusinessRule makeRule(std::string entity, std::vector<std::string> triggers, int priority,
                                     engine::ComputeFn compute, std::string commandName = {}) {
  engine::BusinessRule rule;
  rule.entity = std::move(entity);
  rule.triggers = std::move(triggers);
  rule.priority = priority;
  rule.compute = std::move(compute);
  rule.commandName = std::move(commandName);
  return rule;
}

}  // namespace vorlane::rules::articles
