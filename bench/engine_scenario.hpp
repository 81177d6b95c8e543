// A document of N lines with the rules a sales document has in shape: a line computation
// (quantity → amount) that reads the transaction log back as the price chains do, and a
// post-cascade totals rule guarded once per document that sums every line through a store
// snapshot and writes the document. Shared by the native benchmark and the WebAssembly timing.
#pragma once

#include <deque>
#include <string>

#include "rule_stores.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::bench {

using engine::BusinessRule;
using engine::LogType;
using engine::RuleContext;
using engine::TransactionContext;

struct EngineScenario : RuleStores {
  std::deque<BusinessRule> rules;
  int lines;

  explicit EngineScenario(int lineCount) : RuleStores(1700000000000.0), lines(lineCount) {
    stores.declareEndpoints({"doc", "line"});
    add("line", {"Quantity", "Price"}, 0, [](const Record& item, std::string_view field, RuleContext&,
                                             TransactionContext& txn, const Value&) {
      // The price chains ask whether the field was written by another rule, and read the
      // value from before the user's edit.
      const std::string id = item["Id"].get<std::string>();
      const bool fromRule = txn.findLatest(LogType::CascadeDetected, "line", id, field) != nullptr;
      const auto* edit = txn.findLatest(LogType::Update, "line", id, field);
      (void)edit;
      const double amount = item["Quantity"].get<double>() * item["Price"].get<double>();
      return Value{{"Amount", amount}, {"FromRule", fromRule}};
    });
    add("line", {"Amount", "__CREATION__", "__DELETION__"}, engine::POST_CASCADE_PRIORITY,
        [](const Record& item, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) {
          const std::string& docId = item["DocId"].get_ref<const std::string&>();
          const std::string key = "__totals__:" + docId;
          if (txn.isProcessedKey(key)) return Value::object();
          txn.markProcessedKey(key);
          auto linesStore = ctx.getStore("line");
          double total = 0;
          for (const auto& entry : linesStore.itemsCache()) {
            if (linesStore.deletedItemIds().contains(entry.id)) continue;
            const Record& line = *entry.record;
            if (member(line, "DocId") != item["DocId"]) continue;
            if (auto amount = numberOf(member(line, "Amount"))) total += *amount;
          }
          (void)ctx.getStore("doc").updateItemLocally(docId, Value{{"Total", total}}, &txn);
          return Value::object();
        });
    // Recomputes every line of the document in one transaction (a "recompute all lines").
    add("doc", {"__COMMAND__"}, 0,
        [](const Record& item, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) {
          auto linesStore = ctx.getStore("line");
          for (const auto& entry : linesStore.itemsCache()) {
            const double quantity = (*entry.record)["Quantity"].get<double>();
            (void)linesStore.updateItemLocally(entry.id, Value{{"Quantity", quantity + 1}}, &txn);
          }
          (void)item;
          return Value::object();
        },
        "recompute-all-lines");

    store::EntityStore& docs = *stores.getStoreByName("doc");
    (void)docs.loadRecords({Value{{"Id", "d1"}, {"Total", 0}}});
    std::vector<Record> records;
    for (int i = 0; i < lines; ++i)
      records.push_back(Value{{"Id", lineId(i)}, {"DocId", "d1"}, {"Quantity", 1}, {"Price", 10.5}, {"Amount", 10.5}});
    (void)stores.getStoreByName("line")->loadRecords(records);
  }

  static std::string lineId(int i) { return "0190a1b2-c3d4-7000-8000-" + std::to_string(100000000000 + i); }

  void add(std::string entity, std::vector<std::string> triggers, int priority, engine::ComputeFn compute,
           std::string command = {}) {
    BusinessRule& r = rules.emplace_back();
    r.entity = std::move(entity);
    r.triggers = std::move(triggers);
    r.priority = priority;
    r.compute = std::move(compute);
    r.name = "bench" + std::to_string(rules.size());
    r.commandName = std::move(command);
    registry.registerBusinessRule(r);
  }

  // One user edit of one line's quantity, with its cascade and the totals.
  bool editOneLine(double quantity) {
    return stores.getStoreByName("line")->updateItemLocally(lineId(lines / 2), Value{{"Quantity", quantity}}).ok();
  }

  // Every line changed in one transaction by a command.
  void recomputeAllLines() {
    auto doc = stores.getStoreByName("doc")->getById("d1");
    (void)engine.executeCommandRule("doc", *doc, "recompute-all-lines");
  }

  double total() { return (*stores.getStoreByName("doc")->getById("d1"))["Total"].get<double>(); }
};

}  // namespace vorlane::bench
