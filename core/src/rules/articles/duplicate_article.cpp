// The "duplicate-article" command: a new unsaved article with six of the source's fields
// and copies of its component lines, whose totals then reach the new article.
#include <optional>
#include <string>
#include <vector>

#include "article_helpers.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/articles.hpp"

namespace vorlane::rules {
namespace {

using articles::componentLinesOf;
using articles::idOf;
using articles::makeRule;
using articles::num;
using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;

constexpr const char* kCopiedFields[] = {
    "Type", "ArticleFamilyId", "Reference", "ArticleSubFamilyId", "AdditionalInformation", "Label"};

}  // namespace

bool canDuplicateArticle(const Record& article) { return !idOf(article).empty(); }

BusinessRule& UCL_ARTICLE_015_DuplicateArticle() {
  static BusinessRule rule = makeRule(
      "article", {std::string(engine::TRIGGERS::COMMAND)}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState articles = ctx.getStore("article");
        store::StoreState lines = ctx.getStore("componentArticle");
        if (!canDuplicateArticle(r) || !articles || !lines) return Value::object();
        const std::string sourceId = idOf(r);
        // Only these fields: the creation rules give the rest its new-article defaults.
        Record copy = Value::object();
        for (const char* f : kCopiedFields)
          if (const Value* v = findMember(r, f); v && !isUndefined(*v)) copy[f] = *v;
        auto created = articles.createItemLocally(std::move(copy), &txn);
        if (!created) return Value::object();
        const std::string newId = *created;

        // The copies are made without rules, so that no creation rule rewrites what was
        // copied; one quantity is held back and set afterwards, and that single change
        // runs the line's chain and sums every copied line onto the new article.
        std::vector<Record> copies;
        std::optional<std::size_t> triggerLine;
        Value keptQuantity;
        for (const Record* line : componentLinesOf(lines, sourceId, true)) {
          Record c = *line;
          c["Id"] = ctx.newRecordId();
          c["MainArticleId"] = newId;
          if (!triggerLine && num(member(*line, "Quantity")) != 0) {
            triggerLine = copies.size();
            keptQuantity = member(*line, "Quantity");
            removeMember(c, "Quantity");
          }
          copies.push_back(std::move(c));
        }
        if (!copies.empty()) {
          const std::string triggerId = triggerLine ? idOf(copies[*triggerLine]) : std::string();
          store::LocalOptions noRules;
          noRules.skipRules = true;
          auto made = lines.createItemsLocally(std::move(copies), &txn, noRules);
          if (made && triggerLine)
            engine::requireWritten(lines.updateItemLocally(triggerId, Record{{"Quantity", keptQuantity}}, &txn),
                                   "the kept quantity of the line");
        }
        return Record{{"_createdEntity", "article"}, {"_createdId", newId}};
      },
      "duplicate-article");
  return rule;
}

}  // namespace vorlane::rules
