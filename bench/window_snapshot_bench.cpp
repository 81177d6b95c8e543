// The snapshot a starting detached window takes over from the main window, natively: 20,000
// cached clients, 50 of them edited, set up through the operations the page calls. Built by
// the main window's core in its byte form; applied by a fresh detached core, with the
// changes read back as the page reads them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "vorlane/api/ops.hpp"
#include "vorlane/api/window_snapshot_bytes.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/runtime.hpp"

namespace {

using vorlane::api::Json;
using vorlane::api::Session;

std::string hex(unsigned long long n, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*llx", width, n);
  std::string out = buffer;
  return out.size() > static_cast<std::size_t>(width) ? out.substr(out.size() - width) : out;
}

std::string uuid(int i) { return hex(i, 8) + "-0000-4000-8000-" + hex(static_cast<unsigned long long>(i) * 7919, 12); }

std::string padded(int n, int width) {
  std::string text = std::to_string(n);
  return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0, '0') + text;
}

// The same fields as the WebAssembly bench's clients.
Json client(int i) {
  Json c = Json::object();
  c["Id"] = uuid(i);
  c["Code"] = "CL" + padded(i, 6);
  c["Name"] = "Client " + std::to_string(i);
  c["FirstName"] = "Prénom " + std::to_string(i % 97);
  c["Email"] = "client" + std::to_string(i) + "@exemple.fr";
  c["Phone"] = "04 7" + std::to_string(i % 10) + " " + padded(i % 100, 2) + " 12 34";
  c["Mobile"] = "06 1" + std::to_string(i % 10) + " " + padded(i % 100, 2) + " 56 78";
  c["CommentAboutClient"] = i % 3 == 0 ? Json("Rappeler avant passage") : Json(nullptr);
  c["CreationDate"] = "2019-" + padded(i % 12 + 1, 2) + "-1" + std::to_string(i % 10);
  c["IsProspect"] = i % 5 == 0;
  c["IsArchived"] = false;
  c["AgencyId"] = uuid(900000 + i % 4);
  c["ClientTypeId"] = uuid(910000 + i % 3);
  return c;
}

// One call as the binding makes it: arguments parsed from text, the answer written as text.
std::string call(Session& session, const std::string& op, const std::string& argsText) {
  const Json args = Json::parse(argsText);
  auto result = vorlane::api::callOp(session, op, args);
  if (!result) throw std::runtime_error(op + ": " + result.error().message);
  return vorlane::toJsonText(Json{{"ok", true}, {"value", std::move(result).value()}});
}

void startWindow(Session& session, const char* label) {
  call(session, "setLanguage", R"(["fr"])");
  call(session, "setWindowLabel", std::string(R"([")") + label + R"("])");
}

struct MainWindow {
  Session session;
  explicit MainWindow(int count) {
    startWindow(session, "main");
    Json records = Json::array();
    for (int i = 0; i < count; ++i) records.push_back(client(i));
    call(session, "loadRecords", vorlane::toJsonText(Json::array({"client", std::move(records)})));
    call(session, "setKnownTotalItems", R"(["client",)" + std::to_string(count) + "]");
    for (int i = 0; i < 50; ++i)
      call(session, "updateItemLocally",
           vorlane::toJsonText(Json::array({"client", uuid(i * 397), {{"CommentAboutClient", "Modifié " + std::to_string(i)}}})));
    session.core->takeChangesText();
  }
};

void BM_BuildWindowSnapshot(benchmark::State& state) {
  MainWindow main(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string snapshot = vorlane::api::buildWindowSnapshotBytes(main.session);
    bytes = snapshot.size();
    benchmark::DoNotOptimize(snapshot.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildWindowSnapshot)->Arg(20000)->Unit(benchmark::kMillisecond);

// Applied, and the changes read back as the page reads them (JSON text).
void BM_ApplyWindowSnapshot(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  MainWindow main(count);
  const std::string snapshot = vorlane::api::buildWindowSnapshotBytes(main.session);
  std::size_t changes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto detached = std::make_unique<Session>();
    startWindow(*detached, "detached-1");
    detached->core->takeChangesText();
    state.ResumeTiming();
    if (!vorlane::api::applyWindowSnapshotBytes(*detached, snapshot)) state.SkipWithError("snapshot refused");
    changes = detached->core->takeChangesText().size();
    state.PauseTiming();
    const std::string modified = call(*detached, "modifiedItemIds", R"(["client"])");
    if (Json::parse(modified)["value"].size() != 50) state.SkipWithError("the edits did not arrive");
    detached.reset();
    state.ResumeTiming();
  }
  state.counters["changeBytes"] = static_cast<double>(changes);
}
BENCHMARK(BM_ApplyWindowSnapshot)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
