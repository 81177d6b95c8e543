// A saved quotation of 500 lines in a window's stores (application rules and validators),
// one line edited, and its nested save played as the page plays it: the save begun, the
// guard's count answered, the PATCH of the header with its whole line collection handed out,
// then its answer applied. Shared by the native benchmark and the WebAssembly timing.
#pragma once

#include <string>
#include <vector>

#include "store_scenario.hpp"
#include "vorlane/save/save.hpp"

namespace vorlane::bench {

struct SaveScenario {
  StoreScenario stores;
  std::string quotationId = uuid(6, 1);
  int lines = 0;

  explicit SaveScenario(int lineCount) : lines(lineCount) {
    std::vector<Record> quotation{serverRecord("quotation", {{"Id", quotationId}, {"Label", "Rénovation chaufferie"}})};
    (void)stores.store("quotation").loadRecords(quotation);
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(lineCount));
    for (int i = 0; i < lineCount; ++i)
      records.push_back(serverRecord("quotationLine", {{"Id", uuid(11, i)},
                                                       {"QuotationId", quotationId},
                                                       {"Position", "a" + std::to_string(100000 + i)},
                                                       {"ArticleId", uuid(12, i % 40)},
                                                       {"Label", "Ligne " + std::to_string(i)},
                                                       {"Quantity", 1 + i % 5},
                                                       {"SalePrice", 10.5 + i}}));
    (void)stores.store("quotationLine").loadRecords(records);
    (void)stores.core.takeChanges();
  }

  void editLine(int round) {
    (void)stores.store("quotationLine")
        .updateItemLocally(uuid(11, round % lines), Value{{"Quantity", 100 + round}}, nullptr, {.skipRules = true});
  }

  // Begins the save and answers the count: the PATCH body's size once handed out.
  std::size_t buildPatch(save::StorePlan& plan) {
    plan.start(save::save(plan, "quotation", quotationId));
    std::vector<save::PlanRequest> count = plan.takeRequests();
    if (count.size() != 1) return 0;
    store::HttpAnswer answer;
    answer.status = 200;
    answer.body = Value{{"Page", 1}, {"PageSize", 1}, {"TotalItems", lines}, {"TotalPages", lines}, {"Data", Value::array()}};
    (void)plan.answer(count.front().ticket, std::move(answer));
    std::vector<save::PlanRequest> patch = plan.takeRequests();
    if (patch.size() != 1 || patch.front().request.method != "PATCH") return 0;
    patch_ = patch.front().ticket;
    return patch.front().request.body[0]["QuotationLines"].size();
  }

  bool applyAnswer(save::StorePlan& plan) {
    store::HttpAnswer answer;
    answer.status = 200;
    answer.body = Value{{"IsSuccess", true}, {"SyncedModels", Value::array({Value{{"Id", quotationId}}})}};
    (void)plan.answer(patch_, std::move(answer));
    (void)stores.core.takeChanges();
    return plan.done() && plan.outcome()["ok"] == true;
  }

 private:
  std::uint64_t patch_ = 0;
};

}  // namespace vorlane::bench
