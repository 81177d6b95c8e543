// Devserver on the large demo set: a "%text" search on the articles' display field with a
// page of 15, and a nested quotation PATCH of 500 lines, through the real HTTP stack.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "app/app.hpp"
#include "demo/demo_data.hpp"
#include "http/http_server.hpp"
#include "http_client.hpp"

namespace {

using namespace vorlane;
using namespace vorlane::devserver;

// Owns the whole stack the benchmarks call: the application on an in-memory database, the HTTP
// server in front of it and the thread that runs it. The handler captures this, so an instance
// must stay where it was built.
struct Server {
  Server() {
    Options o;
    o.dbPath = ":memory:";
    o.token = "bench";
    o.origins = defaultOrigins();
    app = std::make_unique<App>(o);
    generateDemoData(app->database(), app->store(), DemoSize::Large);
    HttpServerOptions http;
    http.threads = 2;
    server = std::make_unique<HttpServer>(http, [this](const HttpRequest& r) { return app->handle(r); });
    // Listening comes before the thread starts, so port() can be used as soon as the constructor
    // returns.
    server->listen();
    thread = std::thread([this] { server->run(); });
  }
  // stop() has to come first: join() waits for run() to return, and destroying a thread still
  // joinable would end the process.
  ~Server() {
    server->stop();
    thread.join();
  }
  HttpResponse call(const std::string& method, const std::string& target, const std::string& body) {
    // The bearer token repeats the one given to Options in the constructor; the two change
    // together.
    return testing::httpRequest(server->port(), method, target, body, {{"Authorization", "Bearer bench"}});
  }
  // Members are destroyed in reverse order, so the application outlives the server whose handler
  // calls it.
  std::unique_ptr<App> app;
  std::unique_ptr<HttpServer> server;
  std::thread thread;
};

Server& server() {
  // Built on the first call and shared by the benchmarks here, so the large demo set is generated
  // once and stays out of the timed loops.
  static Server s;
  return s;
}

void BM_ArticleTextSearchPageOf15(benchmark::State& state) {
  Server& s = server();
  const char* words[] = {"%chaud", "%pompe", "%000123", "%vanne 3", "%nothinglikethis"};
  size_t i = 0;
  for (auto _ : state) {
    // The word is spliced into the JSON unescaped, so it must hold no quote or backslash. The
    // words take turns, and the time reported averages over them.
    std::string body = std::string(R"({"Filters":{"Operator":"AND","Conditions":[{"Rule":{"Reference":")") + words[i++ % 5] +
                       R"("}}]},"Relations":[],"Fields":[],"Virtuals":[],"OrderBy":null,"GroupBy":null,"Page":1,"PageSize":15})";
    HttpResponse r = s.call("POST", "/api/article/fetch", body);
    if (r.status != 200) state.SkipWithError("fetch failed");
  }
}
BENCHMARK(BM_ArticleTextSearchPageOf15)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ArticleLabelSearchPageOf15(benchmark::State& state) {
  Server& s = server();
  for (auto _ : state) {
    HttpResponse r = s.call("POST", "/api/article/fetch",
                            R"({"Filters":{"Operator":"AND","Conditions":[{"Rule":{"Label":"%chaudière"}}]},"Page":1,"PageSize":15})");
    if (r.status != 200) state.SkipWithError("fetch failed");
  }
}
BENCHMARK(BM_ArticleLabelSearchPageOf15)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_NestedQuotationPatch500Lines(benchmark::State& state) {
  Server& s = server();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each round: a new quotation with 500 lines, then a PATCH that keeps 200, updates 200,
    // creates 100 and deletes 100. Only the second PATCH is timed.
    std::string q = "bench-q-" + std::to_string(round++);
    Value lines = Value::array();
    for (int i = 0; i < 500; ++i) {
      lines.push_back(Value{{"Id", q + "-l" + std::to_string(i)}, {"Label", "Ligne"}, {"Quantity", 1}, {"SalePrice", 10.5},
                            {"Position", "a" + std::to_string(i)}});
    }
    Value create = Value::array({Value{{"Id", q}, {"QuotationNumber", q}, {"QuotationLines", lines}}});
    s.call("PATCH", "/api/quotation", toJsonText(create));
    Value change = Value::array();
    Value sent = Value::array();
    for (int i = 0; i < 400; ++i) {
      std::string id = q + "-l" + std::to_string(i);
      if (i < 200) sent.push_back(Value{{"Id", id}});
      else sent.push_back(Value{{"Id", id}, {"Quantity", 3}, {"Amount", 31.5}});
    }
    // Without an Id these count as new lines, bringing the request back to 500.
    for (int i = 0; i < 100; ++i) sent.push_back(Value{{"Label", "Nouvelle"}, {"Quantity", 2}, {"Position", "b" + std::to_string(i)}});
    change.push_back(Value{{"Id", q}, {"Name", "modifié"}, {"QuotationLines", sent}});
    std::string body = toJsonText(change);
    state.ResumeTiming();
    HttpResponse r = s.call("PATCH", "/api/quotation", body);
    if (r.status != 200 || r.body.find("\"IsSuccess\":true") == std::string::npos) state.SkipWithError("patch failed");
  }
}
// The fixed count spares the library's trial runs, each of which would restart round at 0 and send
// bench-q-0 again to a server that still holds it.
BENCHMARK(BM_NestedQuotationPatch500Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
