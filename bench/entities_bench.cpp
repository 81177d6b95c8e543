// Checking records against their schema: 10,000 Appointment records (109 fields each),
// every field filled with a valid value of its kind, as a loaded page of appointments.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vorlane/entities/check.hpp"
#include "vorlane/entities/id.hpp"
#include "vorlane/entities/registry.hpp"

namespace {

using namespace vorlane::entities;
using vorlane::Value;

// Picks by kind alone, apart from a text pattern and a number's minimum. A Text field that has a
// pattern gets null, since a made-up text such as "Texte 3" could break the pattern.
Value validValue(const FieldDef& f, vorlane::RandomSource& random, int i) {
  switch (f.kind) {
    case FieldKind::Text: return f.pattern.empty() ? Value("Texte " + std::to_string(i)) : Value(nullptr);
    case FieldKind::Date: return "2024-05-01T08:30:00";
    case FieldKind::Time: return "08:30";
    case FieldKind::Email: return "technicien.nord@chauffage-exemple.fr";
    case FieldKind::Url: return "https://exemple.fr/rdv";
    // The minimum is used as is when the field has one, so the bound is met exactly. Otherwise the
    // number varies by record: record 3 gets 15.5.
    case FieldKind::Number: return f.min ? *f.min : 12.5 + i;
    case FieldKind::Boolean: return (i % 2) == 0;
    case FieldKind::Uuid:
    case FieldKind::Guid: return newId(1718000000000.0 + i, random);
    case FieldKind::Any: return nullptr;
    // Needs at least one listed value, because front() on an empty list is undefined.
    case FieldKind::Enum: return std::string(f.enumValues.front());
  }
  return nullptr;
}

std::vector<Value> appointments(int count) {
  const Schema& schema = *findSchema("appointment");
  // The fixed seed restarts the sequence on each call, so both benchmarks draw from the same
  // random numbers.
  vorlane::SeededRandom random(11);
  std::vector<Value> records;
  records.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Value record = Value::object();
    for (const FieldDef& f : schema.fields) record[std::string(f.name)] = validValue(f, random, i);
    records.push_back(std::move(record));
  }
  return records;
}

void BM_CheckAppointments(benchmark::State& state) {
  const auto records = appointments(10000);
  const Schema& schema = *findSchema("appointment");
  // Stops the benchmark if the schema no longer has 109 fields or the first record raises an
  // issue, because the timing would then describe a different workload. Only record 0 is tested;
  // the others come from the same function with another index.
  if (schema.fields.size() != 109 || !checkSchema(schema, records[0]).empty()) {
    state.SkipWithError("the bench records are not valid appointments");
    return;
  }
  std::size_t issues = 0;
  for (auto _ : state) {
    for (const Value& record : records) issues += checkSchema(schema, record).size();
    // Makes the running sum observable, so the compiler cannot drop the checks as unused work.
    benchmark::DoNotOptimize(issues);
  }
  state.counters["records"] = 10000;
}
BENCHMARK(BM_CheckAppointments)->Unit(benchmark::kMillisecond);

// The same records with one wrong field each, so that issues are built too.
void BM_CheckAppointmentsWithIssues(benchmark::State& state) {
  auto records = appointments(10000);
  // Overwritten before the timed loop, so the cost of spoiling the records is not measured.
  for (Value& record : records) record["Id"] = "not-a-uuid";
  const Schema& schema = *findSchema("appointment");
  std::size_t issues = 0;
  for (auto _ : state) {
    for (const Value& record : records) issues += checkSchema(schema, record).size();
    benchmark::DoNotOptimize(issues);
  }
}
BENCHMARK(BM_CheckAppointmentsWithIssues)->Unit(benchmark::kMillisecond);

}  // namespace
