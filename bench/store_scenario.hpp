// The entity stores of a window with the application's rules and validators: a client store
// of 12,000 records edited one field at a time, and a page of 500 quotations whose client at
// site, site, address, paying client and agency come embedded, applied as the page hands it
// over (a JSON text). Shared by the native benchmark and the WebAssembly timing.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "vorlane/entities/catalogue.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/store/runtime.hpp"
#include "vorlane/validation/validation_service.hpp"

namespace vorlane::bench {

inline std::string uuid(int kind, int n) {
  char text[40];
  std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012d", 0x10000000 + kind, n);
  return text;
}

// A record as the server sends it: every field of its schema present, the given values,
// and the fields its schema requires filled, so that it validates as a saved record does.
inline Record serverRecord(std::string_view endpoint, const Value& fields) {
  Record record = entities::creationDefaults(endpoint);
  overlay(record, fields);
  const entities::CatalogueEntry* entry = entities::findByEndpoint(endpoint);
  if (!entry) return record;
  const validation::ValidationResults results = validation::validateItem(entry->registryName, record);
  for (const auto& [field, result] : results.entries()) {
    for (const auto& error : result.errors) {
      if (error.code != "REQUIRED" || field == "*") continue;
      const bool isKey = field.size() > 2 && field.compare(field.size() - 2, 2, "Id") == 0;
      record[field] = isKey ? Value(uuid(7, static_cast<int>(field.size()))) : Value("x");
    }
  }
  return record;
}

struct StoreScenario {
  store::CoreRuntime core;
  params::ParameterSet parameters;

  StoreScenario() {
    core.stores().setParameters(&parameters);
    core.clock.set(1700000000000.0);
    core.seedIds(1);
  }

  store::EntityStore& store(std::string_view endpoint) { return *core.stores().getStoreByName(endpoint); }

  // ---- One edit in a large store.

  void loadClients(int count) {
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      Record client = serverRecord("client", Value::object());
      client["Id"] = uuid(1, i);
      client["Reference"] = "C" + std::to_string(100000 + i);
      client["Name"] = "Client " + std::to_string(i);
      client["Email"] = "client" + std::to_string(i) + "@example.fr";
      client["AgencyId"] = uuid(9, i % 7);
      client["PhysicalEntityId"] = uuid(8, i);
      client["UnderContract"] = i % 3 == 0;
      client["Balance"] = i * 1.5;
      records.push_back(std::move(client));
    }
    (void)store("client").addItemsToCache(std::move(records));
    (void)core.takeChanges();
  }

  // One field of one client, as a field of its sheet does it; the page then reads the delta.
  bool editClient(int index, int round) {
    const std::string id = uuid(1, index);
    core.beginRootChange();
    const Status status =
        store("client").updateItemLocally(id, Value{{"Name", "Client " + std::to_string(index) + "/" + std::to_string(round)}});
    const Value changes = core.takeChanges();
    return status.ok() && changes["stores"].size() == 1;
  }

  // ---- A page with embedded relations.

  static std::string quotationPage(int count) {
    Value data = Value::array();
    for (int i = 0; i < count; ++i) {
      Value address = serverRecord("address", {{"Id", uuid(5, i)}, {"Street", std::to_string(i) + " rue des Lilas"},
                                               {"PostalCode", "69003"}, {"City", "Lyon"}});
      Value site = serverRecord("site", {{"Id", uuid(4, i)}, {"Label", "Site " + std::to_string(i)}, {"AddressId", uuid(5, i)}});
      site["Address"] = address;
      Value client = serverRecord("client", {{"Id", uuid(3, i)}, {"Name", "Client " + std::to_string(i)},
                                            {"Reference", "C" + std::to_string(i)},
                                            {"PhysicalEntityId", uuid(8, i)}});
      Value siteClient = serverRecord("siteClient", {{"Id", uuid(2, i)}, {"SiteId", uuid(4, i)}, {"ClientId", uuid(3, i)}});
      siteClient["Site"] = site;
      siteClient["Client"] = client;
      Value agency = serverRecord("agency", {{"Id", uuid(9, i % 4)}, {"Label", "Agence " + std::to_string(i % 4)}});
      Value quotation = serverRecord("quotation", {{"Id", uuid(6, i)},
                         {"Reference", "D" + std::to_string(2024000 + i)},
                         {"Label", "Entretien chaudière " + std::to_string(i)},
                         {"Date", "2024-03-05T09:00:00"},
                         {"SiteClientId", uuid(2, i)},
                         {"PayingClientId", uuid(3, (i + 1) % count)},
                         {"AgencyId", uuid(9, i % 4)},
                         {"AmountExclTax", 120.5 + i},
                         {"AmountVat", 24.1},
                         {"AmountInclTax", 144.6 + i},
                         {"Discount", 0},
                         {"Comment", nullptr}});
      quotation["SiteClient"] = siteClient;
      quotation["PayingClient"] = serverRecord("client", {{"Id", uuid(3, (i + 1) % count)}, {"Name", "Payeur"},
                                                                      {"PhysicalEntityId", uuid(8, i)}});
      quotation["Agency"] = agency;
      data.push_back(std::move(quotation));
    }
    Value page = {{"Page", 1}, {"PageSize", count}, {"TotalItems", count}, {"TotalPages", 1}, {"Data", data}};
    return toJsonText(page);
  }

  store::GetAllParams quotationQuery(int count) const {
    store::GetAllParams params;
    params.pageSize = count;
    params.relations = {"siteClient", "siteClient.site", "siteClient.site.address", "siteClient.client", "payingClient",
                        "agency"};
    params.navigationToStore = {{"PayingClient", "client"}};
    return params;
  }

  void clearPageStores() {
    for (const char* endpoint : {"quotation", "siteClient", "site", "address", "client", "agency"}) store(endpoint).reset();
    (void)core.takeChanges();
  }

  // Begins the query and applies its answer, already read from the page's text.
  std::size_t applyParsedPage(Value body, int count) {
    store::QueryStart start = store("quotation").beginGetAll(quotationQuery(count));
    store::HttpAnswer answer;
    answer.status = 200;
    answer.body = std::move(body);
    auto end = store("quotation").finishGetAll(start.ticket, std::move(answer));
    return end ? end->answer.itemIds.size() : 0;
  }

  // The whole way of a page: its JSON text read, applied, and the changes written for the
  // page as text.
  std::size_t applyPage(const std::string& answerText, int count) {
    auto body = parseJson(answerText);
    if (!body) return 0;
    const std::size_t applied = applyParsedPage(std::move(*body), count);
    return core.takeChangesText().empty() ? 0 : applied;
  }
};

}  // namespace vorlane::bench
