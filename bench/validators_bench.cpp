// The entities' validators over loaded windows of records.
// - RevalidateAfterParameterChange/<key>: a parameter changes, and every loaded record of each
//   entity whose validators read it (entitiesUsingParameter) is validated again, N records per
//   entity, through one context (as the parameter watcher revalidates a store).
// - RevalidateAll/deviceType, /vehicleStock: every row of a store of N rows validated through
//   one context, with the uniqueness check's index built once for the pass.
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "vorlane/entities/registry.hpp"
#include "vorlane/entities/validators/memory_context.hpp"
#include "vorlane/entities/validators/validators.hpp"

namespace {

using vorlane::Value;
using vorlane::validators::MemoryValidatorContext;

std::string id(const char* prefix, int i) { return std::string(prefix) + std::to_string(i); }

// A record that the entity's checks read something of: ids set, some fields left empty.
Value recordOf(const std::string& entity, int i) {
  Value r{{"Id", id("r", i)},           {"SiteClientId", id("sc", i % 97)}, {"AgencyId", "ag1"},
          {"Deadline", "2030-01-01"},  {"Date", "2024-05-15T10:00:00"},   {"PhysicalEntityId", id("p", i)},
          {"PaymentMethodId", "pm1"},  {"PaymentDay", i % 26},            {"HomePhone", "01 23 45 67 89"},
          {"NextMaintenance", "2024-06-01"}, {"Active", true},             {"Type", "P"}};
  if (i % 3 == 0) r["AnalyticId"] = id("an", i % 7);
  if (entity == "appointment") {
    r["InterventionTypeId"] = "it1";
    r["StartDatetime"] = "2024-05-15T08:00:00";
    r["EndDatetime"] = "2024-05-15T10:30:00";
  }
  return r;
}

std::vector<std::string> declaredKeys() {
  std::set<std::string> keys;
  for (const auto& [name, list] : vorlane::validators::builtinValidatorLists())
    for (const auto& v : list)
      for (const auto& k : v.params) keys.insert(k);
  return {keys.begin(), keys.end()};
}

void revalidateAfterParameterChange(benchmark::State& state, const std::string& key) {
  const int n = static_cast<int>(state.range(0));
  const auto entities = vorlane::entities::entitiesUsingParameter(key);
  MemoryValidatorContext ctx;
  ctx.store("paymentMethod").put(Value{{"Id", "pm1"}, {"DiretctDebit", true}});
  ctx.store("interventionType").put(Value{{"Id", "it1"}, {"HourRequired", true}, {"DurationRequired", true}});
  std::vector<std::pair<const vorlane::entities::ValidatorList*, std::vector<Value>>> windows;
  for (const auto& entity : entities) {
    std::vector<Value> records;
    for (int i = 0; i < n; ++i) records.push_back(recordOf(entity, i));
    auto& store = ctx.store(entity);
    for (const auto& r : records) store.put(r);
    windows.emplace_back(vorlane::entities::getModelSchemaEntry(entity)->validators, std::move(records));
  }
  bool on = false;
  std::size_t issues = 0;
  for (auto _ : state) {
    on = !on;
    ctx.setParameter(key, Value(on));
    for (const auto& [list, records] : windows)
      for (const Value& r : records) issues += vorlane::entities::runValidators(*list, r, ctx).size();
  }
  benchmark::DoNotOptimize(issues);
  state.counters["entities"] = static_cast<double>(entities.size());
  state.SetComplexityN(n);
}

void revalidateAll(benchmark::State& state, const std::string& entity) {
  const int n = static_cast<int>(state.range(0));
  MemoryValidatorContext ctx;
  std::vector<Value> rows;
  auto& articles = ctx.store("article");
  for (int i = 0; i < n; ++i) {
    articles.put(Value{{"Id", id("a", i)}, {"Type", "P"}});
    // One row in 50 shares its key with the next, as a duplicate entered by mistake.
    const int key = (i % 50 == 1) ? i - 1 : i;
    if (entity == "deviceType") rows.push_back(Value{{"Id", id("t", i)}, {"ArticleId", id("a", key)}});
    else rows.push_back(Value{{"Id", id("s", i)}, {"VehicleId", id("v", key % 40)}, {"ArticleId", id("a", key)}});
  }
  auto& store = ctx.store(entity);
  for (const auto& r : rows) store.put(r);
  const auto* list = vorlane::entities::getModelSchemaEntry(entity)->validators;
  std::size_t issues = 0;
  for (auto _ : state) {
    // A pass starts after a change of the store: the index is built again, once.
    store.markDeleted("none");
    for (const Value& r : rows) issues += vorlane::entities::runValidators(*list, r, ctx).size();
  }
  benchmark::DoNotOptimize(issues);
  state.SetComplexityN(n);
}

const bool registered = [] {
  for (const std::string& key : declaredKeys())
    benchmark::RegisterBenchmark(("RevalidateAfterParameterChange/" + key).c_str(),
                                 [key](benchmark::State& s) { revalidateAfterParameterChange(s, key); })
        ->Arg(1000)
        ->Arg(2500)
        ->Arg(5000)
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oN);
  for (const char* entity : {"deviceType", "vehicleStock"})
    benchmark::RegisterBenchmark((std::string("RevalidateAll/") + entity).c_str(),
                                 [e = std::string(entity)](benchmark::State& s) { revalidateAll(s, e); })
        ->Arg(1000)
        ->Arg(2500)
        ->Arg(5000)
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oN);
  return true;
}();

}  // namespace
