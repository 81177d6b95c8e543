// Record member access and overlay (no allocation per access), number printing, and
// appending lines one after another with positionAfterLast.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "vorlane/calc/positions.hpp"
#include "vorlane/model/value.hpp"

// Counts heap allocations, so that the benchmarks can report them per iteration. GCC sees
// the replaced operator new inlined next to free() and warns of a mismatch that is none.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long long> g_allocations{0};
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using vorlane::Value;

std::string fieldName(int i) { return "FieldNumber" + std::to_string(i) + "Amount"; }

Value hundredMemberRecord() {
  Value record = Value::object();
  record["Id"] = "0190b6a2-7c3e-7a10-9d2f-5b1c2e3f4a5b";
  for (int i = 1; i < 100; ++i) {
    if (i % 3 == 0) record[fieldName(i)] = "text value " + std::to_string(i);
    else record[fieldName(i)] = i * 1.25;
  }
  return record;
}

// 20 numeric fields spread over the record, as a rule's updates are.
Value twentyFieldUpdate() {
  Value fields = Value::object();
  for (int i = 0; i < 20; ++i) {
    int n = 1 + i * 5;
    if (n % 3 == 0) ++n;
    fields[fieldName(n)] = n * 2.5;
  }
  return fields;
}

void BM_OverlayTwentyFieldsOnHundredMemberRecord(benchmark::State& state) {
  Value record = hundredMemberRecord();
  const Value fields = twentyFieldUpdate();
  const long long before = g_allocations.load();
  for (auto _ : state) {
    vorlane::overlay(record, fields);
    benchmark::DoNotOptimize(record);
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OverlayTwentyFieldsOnHundredMemberRecord);

void BM_MemberLookupHundredMemberRecord(benchmark::State& state) {
  const Value record = hundredMemberRecord();
  std::vector<std::string> names;
  for (int i = 1; i < 100; i += 7) names.push_back(fieldName(i));
  const long long before = g_allocations.load();
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(&vorlane::member(record, name));
  }
  state.counters["lookups"] = static_cast<double>(names.size());
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MemberLookupHundredMemberRecord);

void BM_RecordToJsonText(benchmark::State& state) {
  const Value record = hundredMemberRecord();
  for (auto _ : state) benchmark::DoNotOptimize(vorlane::toJsonText(record));
}
BENCHMARK(BM_RecordToJsonText);

// 10,000 lines added one after another to the same group, each at the end.
void BM_TenThousandSequentialPositionAfterLast(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<Value> lines;
    lines.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
      auto key = vorlane::calc::positionAfterLast(lines, Value(nullptr));
      lines.push_back(Value{{"Id", i}, {"ParentId", nullptr}, {"Position", std::move(*key)}});
    }
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_TenThousandSequentialPositionAfterLast)->Unit(benchmark::kMillisecond);

// The same appends when the caller keeps the last key (positionBetween(last, null)).
void BM_TenThousandSequentialKeysFromLast(benchmark::State& state) {
  for (auto _ : state) {
    std::string last;
    for (int i = 0; i < 10000; ++i) {
      auto key = vorlane::calc::positionBetween(i == 0 ? std::nullopt : std::optional<std::string_view>(last), std::nullopt);
      last = std::move(*key);
    }
    benchmark::DoNotOptimize(last);
  }
}
BENCHMARK(BM_TenThousandSequentialKeysFromLast)->Unit(benchmark::kMillisecond);

}  // namespace
