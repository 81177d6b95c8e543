// A new technician gets one individual-right row per defined right, all refused, so that
// the rights grid shows every right and only granting is left to do.
#include <algorithm>

#include "vorlane/calc/positions.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/technicians.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules {

// Runs when a technician is created and writes the rows to another store in the same transaction,
// so the technician gets no value back. Nothing is seeded when either of the two stores is
// missing.
engine::BusinessRule& UCL_TECHNICIAN_001_SeedIndividualRights() {
  static engine::BusinessRule rule{
      .entity = "technician",
      .triggers = {std::string(engine::TRIGGERS::CREATION)},
      .hasTriggers = true,
      .commandName = {},
      .priority = 0,
      .compute = [](const Record& technician, std::string_view, engine::RuleContext& ctx,
                    engine::TransactionContext& txn, const Value&) -> Record {
        store::StoreState rights = ctx.getStore("technicianRight");
        store::StoreState individual = ctx.getStore("technicianIndividualRight");
        if (!rights || !individual) return Value::object();
        std::vector<std::string> ids;
        for (const auto& entry : rights.itemsCache()) ids.push_back(entry.id);
        // The ids are copied out and sorted so that the rows are created in the order
        // comparePosition gives, whatever the order of the cache.
        std::sort(ids.begin(), ids.end(),
                  [](const std::string& a, const std::string& b) { return calc::comparePosition(a, b) < 0; });
        std::vector<Record> rows;
        rows.reserve(ids.size());
        // One row per cached right: with 12 rights, the new technician gets 12 rows, each with
        // HasRight false.
        for (const std::string& id : ids)
          rows.push_back(
              Record{{"TechnicianId", member(technician, "Id")}, {"TechnicianRightId", id}, {"HasRight", false}});
        // With no right defined there is nothing to create; otherwise all rows go in a single
        // call.
        if (!rows.empty())
          engine::requireWritten(individual.createItemsLocally(std::move(rows), &txn),
                                 "the technician's individual rights");
        return Value::object();
      },
      .name = {}};
  return rule;
}

}  // namespace vorlane::rules
