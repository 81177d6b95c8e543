// The small demo company against the lists and the core: every list catalogue's page, asked
// with the relations its columns need, answers and holds records; every demo record passes its
// entity's schema and validators; the stored totals are what the core's rules compute; the demo
// users have their agencies, their technician and the rights their roles give.
#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_data.hpp"
#include "demo/demo_parts.hpp"
#include "server_fixture.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/price_chain.hpp"
#include "vorlane/catalogues/catalogue.hpp"
#include "vorlane/catalogues/relations.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/entities/catalogue.hpp"
#include "vorlane/entities/validators/memory_context.hpp"
#include "vorlane/model/providers.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/disbursement.hpp"
#include "vorlane/reports/reports.hpp"
#include "vorlane/rules/collective_contracts.hpp"
#include "vorlane/rules/contracts.hpp"
#include "vorlane/rules/invoice.hpp"
#include "vorlane/rules/quotation.hpp"
#include "vorlane/rules/quotation_invoicing.hpp"
#include "vorlane/services/client_park.hpp"
#include "vorlane/services/pricing_summary.hpp"
#include "vorlane/store/entity_store.hpp"
#include "vorlane/validation/validation_service.hpp"

namespace vorlane::devserver::testing::demo_test {
namespace {

const std::string kToken = "demo-test-token";
const std::string kDay = "2026-01-31";  // a Saturday

// The rows of a table as "Id|column|column..." texts, in id order.
std::vector<std::string> tableRows(Database& db, const std::string& table, const std::string& columns) {
  std::vector<std::string> out;
  auto st = db.prepare("SELECT Id, " + columns + " FROM " + quoteIdent(table) + " ORDER BY Id");
  while (st->step()) {
    std::string row = st->getText(0);
    for (int i = 1; i <= static_cast<int>(std::count(columns.begin(), columns.end(), ',')) + 1; ++i) row += "|" + st->getText(i);
    out.push_back(row);
  }
  return out;
}

class SmallDemo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Options o = testOptions();
    o.token = kToken;
    server_ = new RunningServer(std::move(o));
    accounts_ = server_->app().seedDemoAccounts(kPassword);
    before_ = rows();
    written_ = generateDemoData(server_->app().database(), server_->app().store(), DemoSize::Small, kDay);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  static HttpResponse fetch(const std::string& endpoint, const Value& body) {
    return server_->request("POST", "/api/" + endpoint + "/fetch", toJsonText(body),
                            {{"Authorization", "Bearer " + kToken}});
  }

  // Every record of every entity table.
  static size_t rows() {
    size_t n = 0;
    for (const EntityInfo& entity : catalog().entities()) {
      auto count = server_->app().database().prepare("SELECT COUNT(*) FROM " + quoteIdent(entity.table));
      count->step();
      n += static_cast<size_t>(count->getInt(0));
    }
    return n;
  }

  // Every stored record of an entity, as the record routes give it to an administrator.
  static std::vector<Value> records(const EntityInfo& entity) {
    const Principal admin("demo-test", "demo-test", true);
    std::vector<Value> out;
    auto ids = server_->app().database().prepare("SELECT Id FROM " + quoteIdent(entity.table) + " ORDER BY Id");
    while (ids->step()) {
      std::optional<Value> record = server_->app().store().get(entity, ids->getText(0), admin);
      if (record) out.push_back(std::move(*record));
    }
    return out;
  }

  static inline const std::string kPassword = "demo-test-password";
  static RunningServer* server_;
  static std::vector<DemoAccount> accounts_;
  static size_t before_, written_;
};
RunningServer* SmallDemo::server_ = nullptr;
std::vector<DemoAccount> SmallDemo::accounts_;
size_t SmallDemo::before_ = 0;
size_t SmallDemo::written_ = 0;

// Lists whose records the demo leaves out, and why.
const std::set<std::string> kLeftEmpty = {
};

TEST_F(SmallDemo, EveryListAnswersItsRelationPlanWithRecords) {
  std::vector<std::string> empty;
  for (const catalogues::TableCatalog& list : catalogues::allCatalogues()) {
    const std::string name(list.name);
    const auto chains = catalogues::buildRelationChains(list, list.name);
    std::vector<std::string> keys;
    for (const auto& column : list.columns) keys.emplace_back(column.key);
    Value relations = Value::array();
    for (const std::string& r : catalogues::relationsToLoad(list, *chains, keys).relations) relations.push_back(r);
    HttpResponse r = fetch(name, Value{{"Relations", relations}, {"Page", 1}, {"PageSize", 50}});
    ASSERT_EQ(r.status, 200) << name << " " << toJsonText(relations) << ": " << r.body;
    auto parsed = parseJson(r.body);
    ASSERT_TRUE(parsed.ok()) << name;
    const Value page = std::move(parsed).value();
    if (page["TotalItems"].get<double>() == 0) empty.push_back(name);
  }
  std::vector<std::string> unexpected, filled;
  for (const std::string& name : empty)
    if (!kLeftEmpty.count(name)) unexpected.push_back(name);
  for (const std::string& name : kLeftEmpty)
    if (std::find(empty.begin(), empty.end(), name) == empty.end()) filled.push_back(name);
  EXPECT_TRUE(unexpected.empty()) << "empty lists: " << toJsonText(Value(unexpected));
  EXPECT_TRUE(filled.empty()) << "lists said to be empty that hold records: " << toJsonText(Value(filled));
}

TEST_F(SmallDemo, TheSupplierListsReadTheirAddressThroughTheirSite) {
  for (const std::string endpoint : {"articleSupplier", "supplierOrder"}) {
    HttpResponse r = fetch(endpoint, Value{{"Relations", Value::array({"Site", "Site.Address"})}, {"PageSize", 50}});
    ASSERT_EQ(r.status, 200) << endpoint << ": " << r.body;
    const Value page = parseJson(r.body).value();
    ASSERT_FALSE(page["Data"].empty()) << endpoint;
    for (const Value& row : page["Data"])
      EXPECT_TRUE(row["Site"]["Address"]["City"].is_string()) << endpoint << " " << toJsonText(row["Site"]);
  }
}

// A stocked article holds what its depots and vehicles hold, as the server keeps it: its sheet's
// banner and the stock reports read the article's own figures. Each agency receives into a depot.
TEST_F(SmallDemo, AStockedArticleHoldsTheSumOfItsDepotsAndVehicles) {
  std::map<std::string, std::array<double, 4>> sums;  // available, reserved, in order, in vehicles
  for (const Value& d : records(*catalog().byRoute("articleDepot"))) {
    auto& s = sums[d["ArticleId"].get<std::string>()];
    s[0] += d["Available"].get<double>();
    s[1] += d["Reserved"].get<double>();
    s[2] += d["InOrder"].get<double>();
  }
  for (const Value& v : records(*catalog().byRoute("vehicleStock"))) sums[v["ArticleId"].get<std::string>()][3] += v["Available"].get<double>();
  ASSERT_FALSE(sums.empty());
  for (const auto& [id, s] : sums) {
    const Value a = server_->app().store().get(*catalog().byRoute("article"), id, Principal("demo-test", "demo-test", true)).value();
    EXPECT_EQ(a["Available"], s[0]) << a["Reference"];
    EXPECT_EQ(a["Reserved"], s[1]) << a["Reference"];
    EXPECT_EQ(a["InOrder"], s[2]) << a["Reference"];
    EXPECT_EQ(a["AvailableInVehicle"], s[3]) << a["Reference"];
    EXPECT_GT(a["MinimumQuantity"].get<double>(), 0) << a["Reference"];
  }
  for (const Value& agency : records(*catalog().byRoute("agency"))) EXPECT_TRUE(agency["DepotId"].is_string()) << agency["Name"];
}

// A supplier order partly received, or sent and not yet received, was finished first (only a
// finished order is received): both are awaited, as the supplier reminders list them.
TEST_F(SmallDemo, TheOrdersStillToReceiveAreFinished) {
  size_t awaited = 0;
  for (const Value& order : records(*catalog().byRoute("supplierOrder"))) {
    if (order["Closed"] == true) continue;
    EXPECT_EQ(order["Finished"], true) << order["SupplierOrderNumber"];
    ++awaited;
  }
  EXPECT_GE(awaited, 2u);
}

// Each client's turnover is what it was invoiced before tax and its balance what it paid less
// what it was invoiced with tax, as the server keeps them after a saved invoice or receipt:
// written with the demo, not left at nothing until the client's next document.
TEST_F(SmallDemo, EveryClientsTurnoverAndBalanceFollowItsInvoicesAndReceipts) {
  std::map<std::string, std::string> clientOfLink;
  for (const Value& link : records(*catalog().byRoute("siteclient"))) clientOfLink[link["Id"].get<std::string>()] = link["ClientId"].get<std::string>();
  std::map<std::string, double> withoutTax, withTax, paid;
  for (const Value& invoice : records(*catalog().byRoute("invoice"))) {
    const std::string client = invoice.contains("PayingClientId") && invoice["PayingClientId"].is_string()
                                   ? invoice["PayingClientId"].get<std::string>()
                                   : clientOfLink[invoice["SiteClientId"].get<std::string>()];
    withoutTax[client] += invoice["TotalAmountWithoutTax"].get<double>();
    withTax[client] += invoice["TotalAmountIncludingTax"].get<double>();
  }
  for (const Value& receipt : records(*catalog().byRoute("paymentreceipt")))
    if (receipt["Cancelled"] != true) paid[receipt["ClientId"].get<std::string>()] += receipt["Amount"].get<double>();
  const auto cents = [](double x) { return std::round(x * 100) / 100; };
  size_t invoicedClients = 0;
  for (const Value& client : records(*catalog().byRoute("client"))) {
    const std::string id = client["Id"].get<std::string>();
    ASSERT_TRUE(client["ClientTurnover"].is_number()) << client["Reference"];
    EXPECT_DOUBLE_EQ(client["ClientTurnover"].get<double>(), cents(withoutTax[id])) << client["Reference"];
    EXPECT_DOUBLE_EQ(client["Balance"].get<double>(), cents(paid[id] - withTax[id])) << client["Reference"];
    if (withoutTax[id] != 0) ++invoicedClients;
    if (client["Reference"] == "C00003") EXPECT_DOUBLE_EQ(client["ClientTurnover"].get<double>(), 2833.54);
  }
  EXPECT_GT(invoicedClients, 5u);
}

TEST_F(SmallDemo, EveryRecordPassesItsEntitysValidators) {
  ASSERT_GT(written_, 0u);
  size_t checked = 0;
  for (const EntityInfo& entity : catalog().entities()) {
    for (const Value& record : records(entity)) {
      const validation::ValidationResults results =
          validation::validateItem(entity.registryName, record, &entities::emptyValidatorContext(), "fr");
      for (const validation::ValidationError& e : validation::getAllErrors(results))
        if (e.severity == "error")
          ADD_FAILURE() << entity.route << " " << record["Id"] << ": " << e.field << " " << e.code << " " << e.message;
      ++checked;
    }
  }
  EXPECT_EQ(checked, before_ + written_);
}

// A quotation turned into a client order asks for a works site when its sale type says so, and
// the works sites offered are those its payer pays. Collective works are ordered once their
// works site is made from the quotation; maintenance, repairs and a home's installation are done
// at the client's own site, and every client orders them without one.
TEST_F(SmallDemo, EveryClientOrdersMaintenanceAndRepairsWithoutAWorksSite) {
  validators::MemoryValidatorContext context;
  const std::vector<Value> saleTypes = records(*catalog().byRoute("saletype"));
  for (const Value& saleType : saleTypes) context.store("saleType").put(saleType);
  const std::vector<Value> clients = records(*catalog().byRoute("client"));
  ASSERT_FALSE(clients.empty());
  for (const char* label : {"Entretien sous contrat", "Dépannage", "Installation neuve"}) {
    auto saleType = std::find_if(saleTypes.begin(), saleTypes.end(), [&](const Value& t) { return t["Label"] == label; });
    ASSERT_NE(saleType, saleTypes.end()) << label;
    for (const Value& client : clients) {
      const Value order{{"Id", "q-order"}, {"CustomerOrder", true}, {"SaleTypeId", (*saleType)["Id"]}, {"PayingClientId", client["Id"]}};
      for (const validation::ValidationError& e : validation::getAllErrors(validation::validateItem("quotation", order, &context, "fr")))
        EXPECT_FALSE(e.field == "ConstructionSiteId") << label << " for " << client["Reference"] << ": " << e.message;
    }
  }
}

// The core's rules on the demo's records, as the page holds them after loading every store.
struct CoreRules {
  FixedClock clock{1769817600000.0};  // 2026-01-31T00:00:00Z
  SeededRandom random{7};
  engine::RuleRegistry registry;
  engine::StoreEventBus bus;
  engine::ConsoleSink console;
  engine::RuleEngine engine{registry, bus, console, clock, random};
  store::StoreRegistry stores{engine};
  params::ParameterSet parameters;

  CoreRules() {
    std::vector<std::string> endpoints;
    for (const auto& entry : entities::catalogue()) endpoints.emplace_back(entry.endpoint);
    stores.declareEndpoints(endpoints);
    stores.setParameters(&parameters);
    for (const engine::RuleModule* module : engine::applicationRuleCatalogue().modules()) registry.registerAll(*module);
  }
  store::EntityStore* store(std::string_view endpoint) { return stores.getStoreByName(endpoint); }
  Value record(std::string_view endpoint, std::string_view id) {
    store::EntityStore* s = store(endpoint);
    auto r = s ? s->getById(id) : nullptr;
    return r ? *r : Value(nullptr);
  }
};

// Each stored figure of the record against the one the rules gave; a failure names the record.
void expectSameFigures(const char* what, const Value& stored, const Value& computed, const std::vector<const char*>& fields) {
  std::string number;
  for (const char* key : {"QuotationNumber", "InvoiceNumber", "DeliveryNoteNumber", "ContractNumber"})
    if (stored.value(key, Value(nullptr)).is_string()) number = stored[key].get<std::string>();
  for (const char* field : fields)
    EXPECT_EQ(computed.value(field, Value(nullptr)), stored.value(field, Value(nullptr)))
        << what << " " << number << " (" << stored["Id"] << "): " << field;
}

TEST_F(SmallDemo, TheStoredTotalsAreWhatTheCoreRulesCompute) {
  // The figures under test are blanked in the core's copy, so that each one compared is one
  // the rules wrote.
  const std::map<std::string, std::vector<const char*>> figures = {
      {"quotation", {"TotalAmountExcludingTax", "TotalVatAmount", "TotalAmountIncludingTax", "AmountToInvoice", "Invoiced"}},
      {"invoice", {"TotalAmountWithoutTax", "TotalVatAmount", "TotalAmountIncludingTax", "NetToPay"}},
      {"deliveryNote", {"TotalAmountExcludingTax", "TotalAmountVat", "TotalAmountIncludingTax"}},
      {"contract", {"AmountVat", "AmountIncludingTax"}}};
  auto blanked = [&](const std::string& endpoint, Value record) {
    if (auto it = figures.find(endpoint); it != figures.end())
      for (const char* field : it->second) record[field] = nullptr;
    return record;
  };
  CoreRules core;
  std::map<std::string, std::vector<Value>> byEndpoint;
  for (const EntityInfo& entity : catalog().entities()) {
    store::EntityStore* s = core.store(entity.registryName);
    if (!s) continue;
    std::vector<Value> all = records(entity), loaded;
    for (const Value& record : all) loaded.push_back(blanked(entity.registryName, record));
    ASSERT_TRUE(s->loadRecords(loaded).ok()) << entity.registryName;
    byEndpoint[entity.registryName] = std::move(all);
  }
  ASSERT_FALSE(byEndpoint["quotation"].empty());
  ASSERT_FALSE(byEndpoint["invoice"].empty());
  ASSERT_FALSE(byEndpoint["contract"].empty());

  // Quotations: the totals engine, as the page runs it after a line changes.
  for (const Value& quotation : byEndpoint["quotation"]) {
    core.engine.executeCommandRule("quotation", blanked("quotation", quotation), rules::QUOTATION_RECALC_COMMAND);
    expectSameFigures("quotation", quotation, core.record("quotation", quotation["Id"].get<std::string>()),
                      figures.at("quotation"));
  }
  // Invoices: the totals from the lines, with the net to pay after what was paid.
  for (const Value& invoice : byEndpoint["invoice"]) {
    {
      engine::RuleContext context(core.engine);
      auto txn = core.engine.openTransaction();
      ASSERT_TRUE(txn);
      rules::invoiceTotalsRecalc(context, *txn, blanked("invoice", invoice));
    }
    expectSameFigures("invoice", invoice, core.record("invoice", invoice["Id"].get<std::string>()), figures.at("invoice"));
  }
  // Delivery notes: their totals, recomputed when one of their lines is edited.
  std::map<std::string, Value> firstLines;
  for (const Value& line : byEndpoint["deliveryNoteLine"]) firstLines.try_emplace(line["DeliveryNoteId"].get<std::string>(), line);
  ASSERT_FALSE(byEndpoint["deliveryNote"].empty());
  for (const Value& note : byEndpoint["deliveryNote"]) {
    const std::string id = note["Id"].get<std::string>();
    ASSERT_TRUE(firstLines.count(id)) << id;
    const Value& line = firstLines.at(id);
    core.engine.applyBusinessRules("deliveryNoteLine", line, Value{{"TotalAmount", line["TotalAmount"]}});
    expectSameFigures("delivery note", note, core.record("deliveryNote", id), figures.at("deliveryNote"));
  }
  // Contracts: a type that sets the amount by hand takes its VAT on it; the others sum the
  // devices they cover.
  size_t byHand = 0, fromDevices = 0;
  for (const Value& contract : byEndpoint["contract"]) {
    const Value type = contract["ContractTypeId"].is_string()
                           ? core.record("contractType", contract["ContractTypeId"].get<std::string>())
                           : Value(nullptr);
    Value computed = Value::object();
    if (type.is_object() && type.value("SetContractAmount", false)) {
      ++byHand;
      computed = core.engine
                     .applyBusinessRules("contract", blanked("contract", contract),
                                         Value{{"AmountWithoutTax", contract["AmountWithoutTax"]}})
                     .mergedUpdates;
    } else {
      ++fromDevices;
      const rules::ContractAmounts sums = rules::sumContractDeviceAmounts(
          contract["Id"].get<std::string>(), store::StoreState(core.store("device")), store::StoreState(core.store("vat")));
      computed = Value{{"AmountWithoutTax", sums.withoutTax}, {"AmountVat", sums.vat}, {"AmountIncludingTax", sums.includingTax}};
    }
    expectSameFigures("contract", contract, computed, {"AmountWithoutTax", "AmountVat", "AmountIncludingTax"});
  }
  EXPECT_GT(byHand, 0u);
  EXPECT_GT(fromDevices, 0u);
}

// A demo article chosen on a quotation line prices it as the article price chain would have
// priced it from its sheet: the line's cost price is the article's (the demo's sale types add
// no piece overheads), its sale price the sale type's margin over that cost, so the line shows
// neither a cost of 0 nor overheads of -100 % and its margin is not 100 %.
TEST_F(SmallDemo, AQuotationLineTakesItsDemoArticlesCostAndSalePrices) {
  CoreRules core;
  for (const EntityInfo& entity : catalog().entities())
    if (store::EntityStore* s = core.store(entity.registryName)) ASSERT_TRUE(s->loadRecords(records(entity)).ok());
  std::string quotationId, saleTypeId;
  for (const Value& q : records(*catalog().byRoute("quotation")))
    if (q.value("SaleTypeId", Value(nullptr)).is_string()) {
      quotationId = q["Id"].get<std::string>();
      saleTypeId = q["SaleTypeId"].get<std::string>();
      break;
    }
  ASSERT_FALSE(quotationId.empty());
  const double pieceMargin = core.record("saleType", saleTypeId).value("PieceMarginRate", 0.0);
  store::EntityStore* lines = core.store("quotationLine");
  size_t priced = 0;
  for (const Value& article : records(*catalog().byRoute("article"))) {
    if (article.value("Type", std::string()) != "P" || priced == 12) continue;
    ++priced;
    const double purchase = article.value("PurchaseUnitPrice", 0.0);
    const double cost = article.value("CostPrice", 0.0);
    EXPECT_EQ(cost, calc::applyRateMarkup(purchase, article.value("OverheadCost", 0.0))) << article["Reference"];
    auto id = lines->createItemLocally(Value{{"QuotationId", quotationId}, {"Position", "a0"}});
    ASSERT_TRUE(id.ok());
    ASSERT_TRUE(lines->updateItemLocally(*id, Value{{"ArticleId", article["Id"]}}).ok());
    const Value line = core.record("quotationLine", *id);
    EXPECT_GT(line.value("CostPrice", 0.0), 0) << article["Reference"];
    EXPECT_NEAR(line.value("CostPrice", 0.0), cost, 1e-9) << article["Reference"];
    EXPECT_GE(line.value("OverheadCost", 0.0), 0) << article["Reference"];
    EXPECT_NEAR(line.value("SalePrice", 0.0), calc::roundMoney(cost * (1 + pieceMargin / 100)), 0.011) << article["Reference"];
  }
  EXPECT_EQ(priced, 12u);
}

// The boiler replacement the quotation screens are shown on: a composite holding its members,
// a sub-total, and the two invoices of the quotation, the advance deducted by the final one.
TEST_F(SmallDemo, TheBoilerQuotationHoldsACompositeASubTotalAnAdvanceAndTheFinalInvoice) {
  auto all = [](const char* route) { return records(*catalog().byRoute(route)); };
  auto textOf = [](const Value& r, const char* key) {
    const auto it = r.find(key);
    return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto flag = [](const Value& r, const char* key) {
    const auto it = r.find(key);
    return it != r.end() && it->is_boolean() && it->get<bool>();
  };
  std::string quotation;
  for (const Value& q : all("quotation"))
    if (textOf(q, "QuotationNumber") == "D2026900") quotation = textOf(q, "Id");
  ASSERT_FALSE(quotation.empty());
  std::vector<Value> lines, invoices;
  for (const Value& l : all("quotationline"))
    if (textOf(l, "QuotationId") == quotation) lines.push_back(l);
  for (const Value& i : all("invoice"))
    if (textOf(i, "QuotationId") == quotation) invoices.push_back(i);
  std::string composite;
  size_t members = 0, subTotals = 0;
  for (const Value& l : lines) {
    if (textOf(l, "Type") == "O") composite = textOf(l, "Id");
    if (flag(l, "SubTotal")) ++subTotals;
  }
  for (const Value& l : lines)
    if (!composite.empty() && textOf(l, "ParentId") == composite) ++members;
  EXPECT_EQ(members, 2u);
  EXPECT_EQ(subTotals, 1u);
  ASSERT_EQ(invoices.size(), 2u);
  std::vector<Value> advanceOnly;
  for (const Value& i : invoices)
    if (flag(i, "AdvanceInvoice")) advanceOnly.push_back(i);
  ASSERT_EQ(advanceOnly.size(), 1u);
  // The advance alone is offered to deduct; with the final invoice, it is already deducted.
  const auto offer = rules::quotationDepositOffer(advanceOnly, quotation);
  ASSERT_TRUE(offer.has_value());
  EXPECT_EQ(offer->amount, 1000);
  EXPECT_EQ(offer->invoiceNumber, "F2026900");
  EXPECT_FALSE(rules::quotationDepositOffer(invoices, quotation).has_value());
}

// The demo users: what the screens read of a user (the agencies and the default one, the
// technician a user is) and the rights of their roles on the record routes.
// A collective contract's duration is its length in months, as its end date is computed from it:
// a renewal restarts it for that many months, never for as many months as it lasts years.
TEST_F(SmallDemo, EveryCollectiveContractLastsItsDurationInMonths) {
  const std::vector<Value> contracts = records(*catalog().byRoute("collectivecontract"));
  ASSERT_FALSE(contracts.empty());
  for (const Value& c : contracts)
    EXPECT_EQ(rules::computeContractEndDate(c["ContractStartDate"].get<std::string>(), c["Duration"].get<double>()),
              c["ContractEndDate"].get<std::string>().substr(0, 10))
        << c["CollectiveContractNumber"];
}

// A maintenance visit of a contract client is planned with a type that is both maintenance and
// under contract: the appointment then takes the client's contract, and a planning campaign
// offers the type.
TEST_F(SmallDemo, AMaintenanceTypeIsUnderContract) {
  const std::vector<Value> types = records(*catalog().byRoute("interventiontype"));
  EXPECT_TRUE(std::any_of(types.begin(), types.end(), [](const Value& t) {
    return t.value("Maintenance", false) == true && t.value("UnderContract", false) == true;
  }));
}

TEST_F(SmallDemo, TheDemoUsersHaveTheirAgenciesTheirTechnicianAndTheRightsOfTheirRoles) {
  const std::map<std::string, bool> administrators = {
      {demo::kClaireMartin, false}, {demo::kJulienBernard, false}, {demo::kAdmin, true}, {demo::kSuperadmin, true}};
  ASSERT_EQ(accounts_.size(), administrators.size());
  std::map<std::string, std::pair<int, int>> agencies;  // user: links, primary ones
  for (const Value& link : records(*catalog().byRoute("useragency"))) {
    auto& [links, primary] = agencies[link["UserId"].get<std::string>()];
    ++links;
    if (link["IsPrimary"].get<bool>()) ++primary;
  }
  for (const DemoAccount& account : accounts_) {
    SCOPED_TRACE(account.userName);
    ASSERT_TRUE(administrators.count(account.userId));
    const std::optional<Principal> who = server_->app().auth().principalOf(account.userId);
    ASSERT_TRUE(who.has_value());
    EXPECT_EQ(who->admin, administrators.at(account.userId));
    // A default agency: one link marked primary among them.
    EXPECT_GE(agencies[account.userId].first, 1);
    EXPECT_EQ(agencies[account.userId].second, 1);
  }
  EXPECT_EQ(agencies.size(), accounts_.size()) << "agency links of a user who is not a demo account";
  EXPECT_EQ(agencies[demo::kClaireMartin].first, 2);

  // julien.bernard is a technician of his own agency.
  std::vector<Value> his;
  for (const Value& technician : records(*catalog().byRoute("technician")))
    if (technician.value("UserId", Value(nullptr)) == demo::kJulienBernard) his.push_back(technician);
  ASSERT_EQ(his.size(), 1u);
  for (const Value& link : records(*catalog().byRoute("useragency")))
    if (link["UserId"] == demo::kJulienBernard && link["IsPrimary"].get<bool>()) {
      EXPECT_EQ(his[0]["AgencyId"], link["AgencyId"]);
    }

  // Signed in, claire.martin may neither write what only administrators write (the agencies,
  // as the parameter page does) nor read their secrets; admin and superadmin may do both.
  const std::vector<Value> agencyRecords = records(*catalog().byRoute("agency"));
  ASSERT_FALSE(agencyRecords.empty());
  const Value agency = agencyRecords.front();
  auto asUser = [&](const std::string& userName) {
    HttpResponse login = server_->request("POST", "/auth/api/auth/login",
                                          toJsonText(Value{{"Email", userName}, {"Password", kPassword}}));
    EXPECT_EQ(login.status, 200) << userName << ": " << login.body;
    const auto signedIn = parseJson(login.body);
    const std::vector<std::pair<std::string, std::string>> bearer = {
        {"Authorization", "Bearer " + (signedIn ? signedIn->value("token", std::string()) : std::string())}};
    const Value secret{{"Operator", "AND"}, {"Conditions", Value::array({Value{{"Rule", Value{{"BatigestPassword", "%s"}}}}})}};
    const int read = server_->request("POST", "/api/agency/fetch", toJsonText(Value{{"Filters", secret}}), bearer).status;
    const int write = server_->request("PATCH", "/api/agency",
                                       toJsonText(Value::array({Value{{"Id", agency.at("Id")}, {"Code", agency.at("Code")}}})), bearer)
                          .status;
    return std::pair{write, read};
  };
  EXPECT_EQ(asUser("claire.martin"), (std::pair{403, 400}));
  for (const char* administrator : {"admin", "superadmin"}) EXPECT_EQ(asUser(administrator), (std::pair{200, 200})) << administrator;
}

TEST_F(SmallDemo, TheWeeksAroundTheDayHoldWorkAndTheSameDayGivesTheSameRecords) {
  Database& db = server_->app().database();
  const std::string columns = "StartDatetime, TechnicianId, AppointmentStateId, InterventionTypeId, SiteClientId";
  const std::vector<std::string> appointments = tableRows(db, "e_appointment", columns);
  size_t around = 0, unassigned = 0, thisWeek = 0;
  std::set<std::string> technicians, hours;
  for (const std::string& row : appointments) {
    const std::string start = row.substr(row.find('|') + 1, 19);
    if (start < "2026-01-17" || start > "2026-02-28T23:59:59") continue;
    ++around;
    if (start >= "2026-01-26" && start < "2026-01-31") ++thisWeek;
    const std::string technician = row.substr(row.find('|', row.find('|') + 1) + 1, 36);
    if (technician.front() == '|') ++unassigned; else technicians.insert(technician);
    hours.insert(start.substr(11, 5));
  }
  EXPECT_GE(around, 60u);
  EXPECT_GE(thisWeek, 10u);
  EXPECT_GT(unassigned, 0u);
  EXPECT_GE(technicians.size(), 5u);
  EXPECT_GE(hours.size(), 5u);
  auto supports = db.prepare("SELECT COUNT(*) FROM \"e_interventionSupportTechnician\"");
  supports->step();
  EXPECT_GT(supports->getInt(0), 0);

  // A second company from the same day, and one from another day.
  auto again = [&](const std::string& day) {
    Options o = testOptions();
    RunningServer other(std::move(o));
    generateDemoData(other.app().database(), other.app().store(), DemoSize::Small, day);
    return tableRows(other.app().database(), "e_appointment", columns);
  };
  EXPECT_EQ(again(kDay), appointments);
  const std::vector<std::string> later = again("2026-06-15");
  EXPECT_NE(later, appointments);
  // The records of the first part are the same whatever the day.
  size_t shared = 0;
  for (const std::string& row : later)
    if (std::find(appointments.begin(), appointments.end(), row) != appointments.end()) ++shared;
  EXPECT_GE(shared, 20u);
}

// Every demo record of an endpoint, by its registry name.
std::map<std::string, std::vector<Value>> demoRecordsByEndpoint(const std::function<std::vector<Value>(const EntityInfo&)>& records) {
  std::map<std::string, std::vector<Value>> out;
  for (const EntityInfo& entity : catalog().entities()) out[entity.registryName] = records(entity);
  return out;
}

std::string textIn(const Value& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The boiler replacement, as the page holds it: it saves as it stands (its sale type asks no
// works site of the order), its purchase dialog offers the two pieces bought for the job, and
// its analysis gives the margin its lines' costs leave: 3,300.00 sold for 2,362.00 of costs.
TEST_F(SmallDemo, TheBoilerQuotationSavesOffersItsPiecesToOrderAndShowsItsMarginRate) {
  const auto all = demoRecordsByEndpoint([](const EntityInfo& e) { return records(e); });
  validators::MemoryValidatorContext context;
  for (const auto& [endpoint, list] : all)
    for (const Value& record : list) context.store(endpoint).put(record);
  const auto quotation = std::find_if(all.at("quotation").begin(), all.at("quotation").end(),
                                      [](const Value& q) { return textIn(q, "QuotationNumber") == "D2026900"; });
  ASSERT_NE(quotation, all.at("quotation").end());
  std::vector<Value> lines;
  for (const Value& l : all.at("quotationLine"))
    if (textIn(l, "QuotationId") == textIn(*quotation, "Id")) lines.push_back(l);
  for (const Value& record : [&] { std::vector<Value> v{*quotation}; v.insert(v.end(), lines.begin(), lines.end()); return v; }()) {
    const std::string endpoint = record.contains("QuotationNumber") ? "quotation" : "quotationLine";
    for (const validation::ValidationError& e : validation::getAllErrors(validation::validateItem(endpoint, record, &context, "fr")))
      if (e.severity == "error") ADD_FAILURE() << endpoint << " " << textIn(record, "Label") << ": " << e.field << " " << e.message;
  }

  std::vector<const Value*> ordered;
  for (const Value& l : lines) ordered.push_back(&l);
  std::vector<std::string> toOrder;
  for (const Value& row : rules::buildPurchaseRows(ordered, {})) toOrder.push_back(row["Label"].get<std::string>());
  EXPECT_EQ(toOrder, (std::vector<std::string>{"Chaudière murale à condensation 25 kW", "Kit de raccordement et ventouse"}));

  // The quotation's analysis print and its "Calculs" tab.
  const reports::DisbursementKind total = reports::disbursementTotal(reports::computeDisbursement(ordered));
  EXPECT_EQ(total.sale, 3300);
  EXPECT_EQ(total.cost, 2362);
  EXPECT_NEAR(reports::markupRate(total), 938.0 * 100 / 2362, 1e-9);
  const services::PriceTriple calculated = services::buildPricingSummaryTree(lines, services::LabourPricingMode::Margin).total.total;
  EXPECT_EQ(calculated.pv, 3300);
  EXPECT_EQ(services::marginAmount(calculated), 938);
  EXPECT_NEAR(services::marginRateOnCost(calculated), 938.0 * 100 / 2362, 1e-9);
}

// Every demo quotation and order, in the lists of the report catalogue, names its client; the
// contract list gives each contract's client address.
TEST_F(SmallDemo, TheQuotationListsNameEveryClientAndTheContractListItsAddress) {
  CoreRules core;
  std::vector<std::string> quotations;
  for (const EntityInfo& entity : catalog().entities())
    if (store::EntityStore* s = core.store(entity.registryName)) ASSERT_TRUE(s->loadRecords(records(entity)).ok());
  for (const Value& q : records(*catalog().byRoute("quotation"))) quotations.push_back(textIn(q, "Id"));
  std::vector<std::string> contracts;
  for (const Value& c : records(*catalog().byRoute("contract"))) contracts.push_back(textIn(c, "Id"));
  const std::pair<const char*, const char*> kCells[] = {{"quotation-list", "client"}, {"customer-order-list", "client"},
                                                        {"quotation-analysis-list", "client"}, {"contract-list", "address"}};
  for (const auto& cell : kCells) {
    const char* report = cell.first;
    const std::string column = cell.second;
    const bool ofContracts = std::string(report) == "contract-list";
    const reports::ReportInput input{ofContracts ? contracts : quotations, Value::object(), "2026-01-31", "fr", core.stores};
    const auto document = reports::buildReport(report, input);
    ASSERT_TRUE(document.ok()) << report;
    size_t rows = 0, withSalesperson = 0;
    for (const reports::ReportItem& item : document->items)
      for (const reports::TableRow& row : item.table.rows) {
        if (row.kind != reports::TableRowKind::Data) continue;
        ++rows;
        const auto client = std::find_if(row.cells.begin(), row.cells.end(), [&](const auto& c) { return c.first == column; });
        ASSERT_NE(client, row.cells.end()) << report;
        const bool named = !client->second.entries.empty() && !client->second.entries.front().value.text.empty();
        EXPECT_TRUE(named) << report << " " << row.id;
        if (client->second.entries.size() > 1 && client->second.entries[1].label == std::optional<std::string>("Commercial")) ++withSalesperson;
      }
    EXPECT_GT(rows, 0u) << report;
    // The quotations made for the clients name their salesperson too.
    if (std::string(report) == "quotation-list") EXPECT_GE(withSalesperson, 15u);
  }
}

// The installed base: every client's park (its own sites, as the tab opens) lists devices, each
// with what the park's cells show; every device at a site is placed there once; the contracts
// priced from their devices cover some.
TEST_F(SmallDemo, EveryClientsParkListsItsDevicesWithTheirWarrantyAndContract) {
  const auto all = demoRecordsByEndpoint([](const EntityInfo& e) { return records(e); });
  std::vector<const Value*> links, placements;
  for (const Value& l : all.at("siteClient")) links.push_back(&l);
  for (const Value& p : all.at("siteDevice")) placements.push_back(&p);
  std::map<std::string, const Value*> devices;
  for (const Value& d : all.at("device")) devices[textIn(d, "Id")] = &d;
  std::map<std::string, size_t> openPlacements;
  for (const Value* p : placements)
    if (textIn(*p, "ExitDate").empty()) {
      const auto device = devices.find(textIn(*p, "DeviceId"));
      ASSERT_NE(device, devices.end()) << textIn(*p, "DeviceId");
      EXPECT_EQ(textIn(*device->second, "SiteId"), textIn(*p, "SiteId"));
      ++openPlacements[device->first];
    }
  for (const auto& [id, device] : devices)
    if (!textIn(*device, "SiteId").empty()) {
      EXPECT_EQ(openPlacements[id], 1u) << textIn(*device, "SerialNumber");
    }

  std::string boilers;  // the category whose maintenance the boiler tariff prices
  for (const Value& c : all.at("deviceCategory"))
    if (textIn(c, "Label") == "Chaudière") boilers = textIn(c, "Id");
  ASSERT_FALSE(boilers.empty());
  std::set<std::string> withSite;
  for (const Value* l : links) withSite.insert(textIn(*l, "ClientId"));
  size_t parks = 0;
  for (const Value& client : all.at("client")) {
    if (!withSite.count(textIn(client, "Id"))) continue;
    const services::ParkScope park = services::clientParkScope(textIn(client, "Id"), links, placements, true);
    EXPECT_FALSE(park.deviceIds.empty()) << textIn(client, "Reference");
    ++parks;
    for (const std::string& id : park.deviceIds) {
      const Value& device = *devices.at(id);
      for (const char* field : {"SerialNumber", "DeviceBrandId", "DeviceTypeId", "DeviceCategoryId", "CommissioningDate", "EndGuaranteeDate"})
        EXPECT_FALSE(textIn(device, field).empty()) << textIn(client, "Reference") << " " << textIn(device, "SerialNumber") << " " << field;
      if (textIn(device, "DeviceCategoryId") == boilers) EXPECT_FALSE(textIn(device, "TariffId").empty()) << textIn(device, "SerialNumber");
    }
  }
  EXPECT_GT(parks, 30u);

  std::map<std::string, bool> byHand;
  for (const Value& type : all.at("contractType")) byHand[textIn(type, "Id")] = type.value("SetContractAmount", false);
  for (const Value& contract : all.at("contract")) {
    if (byHand[textIn(contract, "ContractTypeId")]) continue;
    const bool covers = std::any_of(devices.begin(), devices.end(), [&](const auto& d) {
      return textIn(*d.second, "ContractId") == textIn(contract, "Id") && openPlacements[d.first] == 1;
    });
    EXPECT_TRUE(covers) << textIn(contract, "ContractNumber");
  }
}

// The margin an invoice's banner shows is its sale less its lines' costs: every demo invoice but
// the advance one carries its costs, so none shows its whole amount as a margin at 0 %.
TEST_F(SmallDemo, EveryInvoiceButAnAdvanceShowsTheMarginItsCostsLeave) {
  const auto all = demoRecordsByEndpoint([](const EntityInfo& e) { return records(e); });
  std::map<std::string, std::vector<Value>> lines;
  for (const Value& l : all.at("invoiceLine")) lines[textIn(l, "InvoiceId")].push_back(l);
  size_t checked = 0;
  for (const Value& invoice : all.at("invoice")) {
    // The sales by sale type file each under its type.
    EXPECT_FALSE(textIn(invoice, "SaleTypeId").empty()) << textIn(invoice, "InvoiceNumber");
    if (invoice.value("AdvanceInvoice", false)) continue;
    const double sale = invoice.value("TotalAmountWithoutTax", 0.0);
    const services::DocumentMargin m = services::marginFromPrices(lines[textIn(invoice, "Id")], sale, {});
    EXPECT_LT(m.margin, sale) << textIn(invoice, "InvoiceNumber");
    EXPECT_NE(m.marginPercent, 0) << textIn(invoice, "InvoiceNumber");
    ++checked;
  }
  EXPECT_GT(checked, 12u);

  // The sales by salesperson read the invoice lines' salesperson: the demo's three share them.
  CoreRules core;
  for (const EntityInfo& entity : catalog().entities())
    if (store::EntityStore* s = core.store(entity.registryName)) ASSERT_TRUE(s->loadRecords(records(entity)).ok());
  std::vector<std::string> invoices;
  for (const Value& i : all.at("invoice")) invoices.push_back(textIn(i, "Id"));
  const auto document = reports::buildReport("invoice-ca-salespersons", {invoices, Value::object(), "2026-01-31", "fr", core.stores});
  ASSERT_TRUE(document.ok());
  std::set<std::string> salespeople;
  for (const reports::ReportItem& item : document->items)
    for (const reports::TableRow& row : item.table.rows)
      for (const auto& [key, cell] : row.cells)
        if (key == "salesperson" && row.kind == reports::TableRowKind::Data && cell.text != "Sans commercial") salespeople.insert(cell.text);
  EXPECT_EQ(salespeople.size(), 3u);
}

// The articles are priced as a heating firm sells them, by family (a gasket a few euros, a
// board some hundreds, a boiler thousands), bought below their sale price with the overheads
// their cost price adds; the supplier orders buy them at that purchase price.
TEST_F(SmallDemo, TheArticlesArePricedByTheirFamilyThroughTheirPriceChain) {
  const struct {
    const char* family;
    double low, high;
  } kFamilies[] = {{"Joint fibre", 1, 10},           {"Purgeur automatique", 5, 40},  {"Sonde extérieure", 15, 120},
                   {"Carte électronique", 100, 800}, {"Chaudière gaz", 1500, 6000},  {"Pompe à chaleur", 5000, 15000},
                   {"Climatiseur mural", 600, 3000}};
  std::map<std::string, double> purchases;
  size_t checked = 0;
  for (const Value& article : records(*catalog().byRoute("article"))) {
    const std::string label = textIn(article, "Label");
    const double price = article.value("SaleUnitPrice", 0.0), purchase = article.value("PurchaseUnitPrice", 0.0);
    const double cost = article.value("CostPrice", 0.0);
    purchases[textIn(article, "Id")] = purchase;
    // Labour is not kept in stock.
    if (textIn(article, "Type") == "M") EXPECT_FALSE(article.value("ProcessedInStock", false)) << label;
    EXPECT_GT(purchase, 0) << label;
    EXPECT_LT(purchase, cost) << label;
    EXPECT_LE(cost, price) << label;
    EXPECT_EQ(cost, calc::applyRateMarkup(purchase, article.value("OverheadCost", 0.0))) << label;
    EXPECT_EQ(article.value("MarginRate", 0.0), calc::marginRateFromPrices(price, cost)) << label;
    for (const auto& f : kFamilies)
      if (label.rfind(f.family, 0) == 0) {
        EXPECT_GE(price, f.low) << label;
        EXPECT_LE(price, f.high) << label;
        ++checked;
      }
  }
  EXPECT_GT(checked, 5u);
  size_t ordered = 0;
  for (const Value& purchase : records(*catalog().byRoute("purchase"))) {
    if (textIn(purchase, "SupplierOrderId").empty()) continue;
    EXPECT_EQ(purchase.value("Price", 0.0), purchases[textIn(purchase, "ArticleId")]) << textIn(purchase, "Id");
    ++ordered;
  }
  EXPECT_GT(ordered, 0u);
}

// Every person's civility goes with their first name.
TEST_F(SmallDemo, EveryPersonsCivilityGoesWithTheirFirstName) {
  const std::set<std::string> kWomen = {"Marie", "Sophie", "Isabelle", "Nathalie", "Catherine", "Claire", "Camille",
                                        "Anne",  "Lucie", "Inès",     "Léa",      "Zoé",       "Emma"};
  size_t people = 0;
  for (const Value& person : records(*catalog().byRoute("physicalentity"))) {
    const std::string first = textIn(person, "FirstName");
    EXPECT_EQ(textIn(person, "Civility"), kWomen.count(first) ? "Mme" : "M.") << textIn(person, "LastName") << " " << first;
    ++people;
  }
  EXPECT_GT(people, 20u);
}

// The contract tariffs and the warranty replacements, printed over every appointment, list the
// maintenance lines of the devices by their tariff and the pieces replaced under warranty.
TEST_F(SmallDemo, TheContractTariffsAndTheWarrantyReplacementsPrintTheirLines) {
  CoreRules core;
  for (const EntityInfo& entity : catalog().entities())
    if (store::EntityStore* s = core.store(entity.registryName)) ASSERT_TRUE(s->loadRecords(records(entity)).ok());
  std::vector<std::string> appointments;
  for (const Value& a : records(*catalog().byRoute("appointment"))) appointments.push_back(textIn(a, "Id"));
  const auto column = [&](const char* report, const std::string& key) {
    std::vector<std::string> texts;
    const auto document = reports::buildReport(report, {appointments, Value::object(), "2026-01-31", "fr", core.stores});
    EXPECT_TRUE(document.ok()) << report;
    if (!document.ok()) return texts;
    for (const reports::ReportItem& item : document->items)
      for (const reports::TableRow& row : item.table.rows)
        for (const auto& [name, cell] : row.cells)
          if (name == key && row.kind == reports::TableRowKind::Data) texts.push_back(cell.text);
    return texts;
  };
  const std::vector<std::string> tariffs = column("contract-tariff-stats", "tariff");
  EXPECT_NE(std::find(tariffs.begin(), tariffs.end(), "Forfait entretien chaudière"), tariffs.end());
  const std::vector<std::string> kinds = column("warranty-replacements", "warranty");
  EXPECT_EQ(std::set<std::string>(kinds.begin(), kinds.end()), (std::set<std::string>{"Sous garantie", "Échange", "Remboursement"}));
}

}  // namespace
}  // namespace vorlane::devserver::testing::demo_test
