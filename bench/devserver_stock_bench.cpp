// Stock screens: the movement list's "Réservations à préparer" quick filter over 100,000
// movements, converted by the core and paged 50 rows at a time through the devserver's HTTP
// stack; and a 500-line supplier order reception recomputing one row and the received amount
// after each edit, with the JSON the page exchanges with the core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>

#include "app/app.hpp"
#include "store/catalog.hpp"
#include "http_client.hpp"
#include "http/http_server.hpp"
#include "vorlane/catalogues/filter_catalogue.hpp"
#include "vorlane/rules/stock.hpp"

namespace {

using namespace vorlane;
using namespace vorlane::devserver;

constexpr int kMovements = 100000;

struct StockServer {
  StockServer() {
    Options o;
    o.dbPath = ":memory:";
    o.token = "bench";
    o.origins = defaultOrigins();
    app = std::make_unique<App>(o);
    EntityStore& store = app->store();
    const EntityInfo& types = *catalog().byRoute("movementtype");
    const EntityInfo& movements = *catalog().byRoute("movement");
    const char* ids[] = {"T-IN", "T-OUT", "T-RES", "T-BUY"};
    const char* directions[] = {"E", "S", "E", "A"};
    for (int t = 0; t < 4; ++t)
      (void)store.insert(types, Value{{"Id", ids[t]}, {"Label", ids[t]}, {"Direction", directions[t]}, {"Reserved", t == 2}});
    app->database().exec("BEGIN");
    for (int i = 0; i < kMovements; ++i) {
      const int t = i % 4;
      char day[16];
      std::snprintf(day, sizeof day, "2026-%02d-%02d", 1 + i % 12, 1 + i % 28);
      (void)store.insert(movements, Value{{"Id", "M" + std::to_string(i)}, {"MovementTypeId", ids[t]}, {"Date", day},
                                          {"Quantity", 1 + i % 5}, {"Price", 10.5}, {"Amount", 10.5 * (1 + i % 5)},
                                          {"Reserved", t == 2 || i % 7 == 0}, {"PreparedReservation", i % 3 == 0},
                                          {"Label", "Mouvement " + std::to_string(i)}});
    }
    app->database().exec("COMMIT");
    HttpServerOptions http;
    http.threads = 2;
    server = std::make_unique<HttpServer>(http, [this](const HttpRequest& r) { return app->handle(r); });
    server->listen();
    thread = std::thread([this] { server->run(); });
  }
  ~StockServer() {
    server->stop();
    thread.join();
  }
  HttpResponse call(const std::string& target, const std::string& body) {
    return testing::httpRequest(server->port(), "POST", target, body, {{"Authorization", "Bearer bench"}});
  }
  std::unique_ptr<App> app;
  std::unique_ptr<HttpServer> server;
  std::thread thread;
};

StockServer& server() {
  static StockServer s;
  return s;
}

// The list's active filter converted by the core, then one page of 50 asked for, pages 1 to 5.
void BM_ReservationsToPreparePageOf50Of100kMovements(benchmark::State& state) {
  StockServer& s = server();
  const catalogues::FilterCatalog& catalog = *catalogues::findFilterCatalogue("movement");
  const Value active = Value::parse(R"([{"key":"predefined","value":5}])");
  int page = 0;
  for (auto _ : state) {
    const Value tree = catalogues::convertFilters(catalog, active, catalogues::ConversionContext{});
    const Value body{{"Filters", tree}, {"OrderBy", "Date-desc"}, {"Page", 1 + page++ % 5}, {"PageSize", 50}};
    HttpResponse r = s.call("/api/movement/fetch", toJsonText(body));
    if (r.status != 200) state.SkipWithError("fetch failed");
  }
}
BENCHMARK(BM_ReservationsToPreparePageOf50Of100kMovements)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One edit of a 500-line reception: the row recomputed, then the received amount over every
// row, from and to JSON text as the page calls the core.
void BM_Reception500LinesTotalPerEdit(benchmark::State& state) {
  Value rows = Value::array();
  for (int i = 0; i < 500; ++i) rows.push_back(Value{{"received", 1 + i % 4}, {"price", 3.35 + i % 17}});
  const std::string rowsText = toJsonText(rows);
  int edit = 0;
  for (auto _ : state) {
    const Value row = rules::receptionRow(4, Value(edit++ % 6 - 1));
    Value parsed = Value::parse(rowsText);
    parsed[static_cast<size_t>(edit % 500)]["received"] = row["received"];
    benchmark::DoNotOptimize(toJsonText(Value(rules::receptionReceivedTotal(parsed))));
  }
}
BENCHMARK(BM_Reception500LinesTotalPerEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
