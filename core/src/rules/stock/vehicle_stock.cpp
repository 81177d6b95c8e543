// A vehicle's stock lines: the defaults of a new line and the copy of another vehicle's
// stock definition.
#include <set>
#include <string>
#include <vector>

#include "stock_helpers.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules {

using namespace stock;

// Returns only the fields that were missing, so values given at creation are kept. The copy
// command below relies on this for source lines without a minimum.
BusinessRule& UCL_VEHICULE_001_VehicleStockDefaults() {
  static BusinessRule rule =
      makeRule("vehicleStock", {creation()}, 0,
               [](const Record& r, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 if (isMissing(member(r, "Minimum"))) out["Minimum"] = 1;
                 if (isMissing(member(r, "Available"))) out["Available"] = 0;
                 return out;
               });
  return rule;
}

// Copies articles and minimums, not quantities: each new line starts with 0 available. Lines the
// target already has are left unchanged, and a vehicle cannot be copied onto itself.
BusinessRule& UCL_VEHICULE_004_DuplicateVehicleStock() {
  static BusinessRule rule = makeRule(
      "vehicle", {command()}, 0,
      [](const Record& target, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        const std::string sourceId = paramText(params, "sourceVehicleId");
        const std::string targetId = idOf(target);
        store::StoreState lines = ctx.getStore("vehicleStock");
        if (sourceId.empty() || targetId.empty() || sourceId == targetId || !lines) return Value::object();
        // Articles the target already holds. Its deleted lines are left out, so their articles can
        // be copied again.
        std::set<std::string> held;
        for (const auto& entry : lines.itemsCache())
          if (refOf(*entry.record, "VehicleId") == targetId && !lines.deletedItemIds().contains(entry.id))
            held.insert(refOf(*entry.record, "ArticleId"));
        std::vector<Record> planned;
        for (const auto& entry : lines.itemsCache()) {
          const Record& line = *entry.record;
          if (refOf(line, "VehicleId") != sourceId) continue;
          const std::string articleId = refOf(line, "ArticleId");
          // The insertion fails for an article the target holds and for one already planned in
          // this loop. A source with articles A, A and B, for a target holding B, gives one new
          // line, for A.
          if (articleId.empty() || !held.insert(articleId).second) continue;
          // A source line without minimum passes null, which the new line's defaults make 1.
          planned.push_back(Record{{"VehicleId", targetId},
                                   {"ArticleId", articleId},
                                   {"Minimum", orNull(member(line, "Minimum"))},
                                   {"Available", 0}});
        }
        // Counted now because the list is moved into the store just below and its size can no
        // longer be relied on.
        const int count = static_cast<int>(planned.size());
        if (!planned.empty())
          engine::requireWritten(lines.createItemsLocally(std::move(planned), &txn), "the vehicle's planned stock");
        return Record{{"_createdCount", count}};
      },
      "duplicate-vehicle-stock");
  return rule;
}

}  // namespace vorlane::rules
