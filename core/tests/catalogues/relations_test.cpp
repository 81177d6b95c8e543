// Relation chains across catalogues, relational cell values read through the store caches,
// the relations a list loads, and the columns the configurator offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <thread>
#include <vector>

#include "engine/engine_fixture.hpp"
#include "vorlane/catalogues/configurator.hpp"
#include "vorlane/catalogues/relations.hpp"
#include "vorlane/entities/registry.hpp"
#include "vorlane/labels/labels.hpp"

namespace relations_test {
namespace {

using namespace vorlane::catalogues;
using vorlane::Value;

const TableCatalog& cat(std::string_view name) { return *findCatalogue(name); }

// Catalogues made here, as a screen passes its own.
ColumnDefinition column(std::string_view key, ColumnFactory factory = ColumnFactory::Text) {
  ColumnDefinition c;
  c.key = key;
  c.form = key.find('.') == std::string_view::npos ? KeyForm::Field : KeyForm::Relational;
  c.factory = factory;
  c.type = factory == ColumnFactory::Fk ? ColumnType::Number : ColumnType::Text;
  return c;
}
TableCatalog catalogue(std::string_view name, std::span<const ColumnDefinition> columns,
                       std::span<const FkTarget> fkTargets = {}) {
  TableCatalog c;
  c.name = name;
  c.entity = name;
  c.columns = columns;
  c.fkTargets = fkTargets;
  return c;
}

std::shared_ptr<const RelationChains> chainsOf(std::string_view name) {
  return buildRelationChains(cat(name), name);
}

TEST(RelationChains, FollowTheDeepRelationsOfTheAppointmentAcrossCatalogues) {
  const auto chains = chainsOf("appointment");
  const RelationChain* area = chains->find("siteClient.site.address.geographicalArea");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(*area, (RelationChain{{"siteClient", "SiteClientId"},
                                  {"site", "SiteId"},
                                  {"address", "AddressId"},
                                  {"geographicalArea", "GeographicalAreaId"}}));
  // The planning calendar's three implicit chains.
  for (const char* path : {"siteClient.client.physicalEntity", "siteClient.client.legalEntity",
                           "siteClient.site.address.geographicalArea"})
    EXPECT_TRUE(chains->contains(path)) << path;
}

TEST(RelationChains, TakeTheStoreFromTheRelationTargetWhenTheNameNamesNone) {
  const auto contract = chainsOf("contract");
  ASSERT_TRUE(contract->contains("payingClient"));
  EXPECT_EQ(*contract->find("payingClient"), (RelationChain{{"client", "PayingClientId"}}));
  EXPECT_EQ(*chainsOf("deviceType")->find("emission"), (RelationChain{{"yield", "EmissionId"}}));
  EXPECT_EQ(*chainsOf("appointment")->find("workOrderInvoice"), (RelationChain{{"invoice", "WorkOrderInvoiceId"}}));
  // A relation option without target keeps the store of the field's name.
  EXPECT_EQ(*chainsOf("appointment")->find("constructionSite"), (RelationChain{{"constructionSite", "ConstructionSiteId"}}));
  // The supplier invoice's agency is a company.
  EXPECT_EQ(*chainsOf("supplierInvoice")->find("agency"), (RelationChain{{"company", "AgencyId"}}));
}

TEST(RelationChains, ResolveEverySegmentInTheCatalogueReachedSoFar) {
  // The contract's residence column goes through the site-client's client, then the client's
  // residence, whose hidden number column names no target: the store comes from the name.
  EXPECT_EQ(*chainsOf("contract")->find("siteClient.client.residence"),
            (RelationChain{{"siteClient", "SiteClientId"}, {"client", "ClientId"}, {"residence", "ResidenceId"}}));
  // The guarantee's device columns: the device catalogue has no brand, type or installer column.
  EXPECT_EQ(*chainsOf("guarantee")->find("device.deviceBrand"),
            (RelationChain{{"device", "DeviceId"}, {"deviceBrand", "DeviceBrandId"}}));
  // One step per segment of the schema's foreign keys, even without a column.
  EXPECT_EQ(*chainsOf("anomaly")->find("client"), (RelationChain{{"client", "ClientId"}}));
  EXPECT_EQ(*chainsOf("anomaly")->find("device"), (RelationChain{{"device", "DeviceId"}}));
}

TEST(RelationChains, ResolveSegmentNamesTheStoreInItsOrder) {
  EXPECT_EQ(resolveSegment(cat("quotation"), "payingClient"), (RelationStep{"client", "PayingClientId"}));
  EXPECT_EQ(resolveSegment(cat("quotation"), "siteClient"), (RelationStep{"siteClient", "SiteClientId"}));
  EXPECT_FALSE(resolveSegment(cat("quotation"), "noSuchThing").has_value());
  EXPECT_FALSE(resolveSegment(cat("quotation"), "").has_value());
  // fkTargets comes after the column's own target.
  static const FkTarget targets[] = {{"OwnerId", "technician"}};
  static const ColumnDefinition columns[] = {column("Label")};
  EXPECT_EQ(resolveSegment(catalogue("custom", columns, targets), "owner"), (RelationStep{"technician", "OwnerId"}));
}

TEST(RelationChains, DropAPathWhoseCatalogueOrSegmentCannotBeResolved) {
  // A catalogue passed by a screen: its paths through a store without catalogue stop there.
  static RelationEditConfig toParameter;
  toParameter.targetStore = "parameter";
  static const std::string_view needs[] = {"setting.site", "nothing.here"};
  static ColumnDefinition columns[] = {column("SettingId", ColumnFactory::Fk), column("setting.Name"), column("ghost.Name")};
  columns[0].relation = &toParameter;
  columns[1].needsRelations = needs;
  static const TableCatalog custom = catalogue("custom", columns);
  const auto chains = buildRelationChains(custom, "custom");
  EXPECT_EQ(*chains->find("setting"), (RelationChain{{"parameter", "SettingId"}}));
  EXPECT_FALSE(chains->contains("setting.site"));  // no catalogue of parameters
  EXPECT_FALSE(chains->contains("nothing.here"));
  EXPECT_FALSE(chains->contains("ghost"));
  EXPECT_EQ(chains->size(), 1u);
}

TEST(RelationChains, LeaveOutAStoreNameTheRecordHoldsNoKeyFor) {
  // A supplier has no address of its own: its address is its site's.
  static const ColumnDefinition columns[] = {column("Name"), column("address.City"), column("site.address.City")};
  static TableCatalog supplier = catalogue("supplierLike", columns);
  supplier.entity = "ArticleSupplier";
  const RelationChains chains = computeRelationChains(supplier, "supplierLike");
  EXPECT_FALSE(chains.contains("address"));
  EXPECT_EQ(*chains.find("site.address"), (RelationChain{{"site", "SiteId"}, {"address", "AddressId"}}));
  EXPECT_EQ(chains.unresolved(), (std::vector<std::pair<std::string, std::string>>{{"address.City", "address"}}));
  const std::vector<std::string> keys = {"Name", "address.City", "site.address.City"};
  EXPECT_EQ(relationsToLoad(supplier, chains, keys).relations, (std::vector<std::string>{"Site", "Site.Address"}));
}

// The schema of a model name, walked independently of the catalogues: every segment must be a
// foreign key with a target on the record reached so far, as the server resolves it.
const vorlane::entities::Schema* schemaNamed(std::string_view model) {
  for (const auto& schema : vorlane::entities::schemas())
    if (schema.name == model) return &schema;
  return nullptr;
}
std::string walkInSchemas(std::string_view model, std::string_view path) {
  const vorlane::entities::Schema* schema = schemaNamed(model);
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t dot = std::min(path.find('.', start), path.size());
    std::string fk(path.substr(start, dot - start));
    if (!fk.empty()) fk[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fk[0])));
    fk += "Id";
    if (schema == nullptr) return "no schema before " + fk;
    const vorlane::entities::FieldDef* field = schema->field(fk);
    if (field == nullptr || field->target.empty()) return std::string(schema->name) + " has no foreign key " + fk;
    schema = schemaNamed(field->target);
    start = dot + 1;
  }
  return {};
}

TEST(RelationChains, EveryListColumnReachesItsRecordsThroughTheEntitySchemas) {
  std::size_t catalogues = 0;
  for (const TableCatalog& list : allCatalogues()) {
    ++catalogues;
    ASSERT_NE(schemaNamed(list.entity), nullptr) << list.name;
    const RelationChains chains = computeRelationChains(list, list.name);
    for (const auto& [key, path] : chains.unresolved()) ADD_FAILURE() << list.name << ": " << key << " needs " << path;
    std::vector<std::string> keys;
    for (const ColumnDefinition& c : list.columns) keys.emplace_back(c.key);
    // What a page with every column shown asks of the server.
    for (const std::string& relation : relationsToLoad(list, chains, keys).relations)
      EXPECT_EQ(walkInSchemas(list.entity, relation), "") << list.name << ": " << relation;
  }
  EXPECT_GE(catalogues, 110u);  // the loop saw them all
}

TEST(RelationChains, AreComputedOncePerCatalogueEvenUnderConcurrentCalls) {
  static const ColumnDefinition columns[] = {column("SiteId", ColumnFactory::Fk)};
  static const TableCatalog fresh = catalogue("fresh", columns);
  const std::size_t before = relationChainComputations();
  std::vector<std::shared_ptr<const RelationChains>> results(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([&, i] { results[i] = buildRelationChains(fresh, "fresh"); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(relationChainComputations(), before + 1);
  for (const auto& r : results) EXPECT_EQ(r.get(), results.front().get());
  EXPECT_TRUE(results.front()->contains("site"));
  // Another entity over the same catalogue is a computation of its own.
  buildRelationChains(fresh, "site");
  EXPECT_EQ(relationChainComputations(), before + 2);
}

// ---- Cell values.

struct CellValues : ::testing::Test, vorlane::testing::EngineFixture {
  CellValues() {
    stores.declareEndpoints({"appointment", "siteClient", "site", "address", "geographicalArea", "client"});
    load("siteClient", R"([{"Id":"sc1","SiteId":"s1","ClientId":"c1"},{"Id":"sc2","SiteId":"s2"}])");
    load("site", R"([{"Id":"s1","Name":"Chaufferie","AddressId":"a1"},{"Id":"s2","Name":"Sans adresse","AddressId":null}])");
    load("address", R"([{"Id":"a1","City":"Lyon","GeographicalAreaId":"g1"}])");
    load("geographicalArea", R"([{"Id":"g1","Label":"Rhône"}])");
  }
  Value value(const char* row, std::string_view key) {
    return resolveCellValue(*chainsOf("appointment"), vorlane::testing::json(row), key, stores, &console);
  }
};

TEST_F(CellValues, FollowTheChainThroughTheCachedRecords) {
  EXPECT_EQ(value(R"({"SiteClientId":"sc1"})", "siteClient.site.address.geographicalArea.Label"), Value("Rhône"));
  EXPECT_EQ(value(R"({"SiteClientId":"sc1"})", "siteClient.site.Name"), Value("Chaufferie"));
  EXPECT_EQ(value(R"({"SiteClientId":"sc1","Urgent":true})", "Urgent"), Value(true));
}

TEST_F(CellValues, AreEmptyWhenAKeyIsMissingOrARecordIsNotCached) {
  const char* const rows[] = {R"({"SiteClientId":null})", R"({})", R"({"SiteClientId":""})", R"({"SiteClientId":7})",
                              R"({"SiteClientId":"sc2"})", R"({"SiteClientId":"sc9"})"};
  for (const char* row : rows)
    EXPECT_TRUE(vorlane::isUndefined(value(row, "siteClient.site.address.City"))) << row;
  // A client store never filled holds nothing, and asking requests nothing.
  EXPECT_TRUE(vorlane::isUndefined(value(R"({"SiteClientId":"sc1"})", "siteClient.client.Reference")));
  EXPECT_TRUE(console.messages().empty());
}

TEST_F(CellValues, AKeyWhoseSegmentNamesNothingGivesAnEmptyCell) {
  EXPECT_TRUE(vorlane::isUndefined(value(R"({"SiteClientId":"sc1"})", "nowhere.Label")));
  EXPECT_TRUE(vorlane::isUndefined(value(R"({"SiteClientId":"sc1"})", "siteClient.nowhere.Label")));
  EXPECT_TRUE(vorlane::isUndefined(value(R"({})", "Absent")));
}

TEST_F(CellValues, AStoreThatDoesNotExistIsReportedOnTheConsole) {
  RelationChains chains;
  chains.set("thing", {{"noSuchStore", "ThingId"}});
  const Value v = resolveRelationalValue(chains, vorlane::testing::json(R"({"ThingId":"t1"})"), "thing.Label", stores, &console);
  EXPECT_TRUE(vorlane::isUndefined(v));
  ASSERT_EQ(console.messages().size(), 1u);
  EXPECT_EQ(console.messages()[0].text, "Store not found: noSuchStore");
}

// ---- Relations loaded with each page.

TEST(RelationsToLoad, GatherPrefixesOfVisibleRelationalKeysForeignKeysAndNeeds) {
  const std::vector<std::string> keys = {"DisplayName", "site.address.City", "SiteId", "AgencyId", "Reference"};
  const PageRelations client = relationsToLoad(cat("client"), *chainsOf("client"), keys);
  EXPECT_EQ(client.relations, (std::vector<std::string>{"PhysicalEntity", "LegalEntity", "Site", "Site.Address",
                                                         "Site.Address.GeographicalArea", "Agency"}));
  EXPECT_TRUE(client.navigationToStore.empty());
  const std::vector<std::string> contractKeys = {"PayingClientId", "SiteClientDisplayName", "CreatorUserId"};
  const PageRelations contract = relationsToLoad(cat("contract"), *chainsOf("contract"), contractKeys);
  EXPECT_EQ(contract.relations, (std::vector<std::string>{"PayingClient", "SiteClient", "SiteClient.Client",
                                                          "SiteClient.Client.PhysicalEntity",
                                                          "SiteClient.Client.LegalEntity"}));
  EXPECT_EQ(contract.navigationToStore, (std::vector<std::pair<std::string, std::string>>{{"PayingClient", "client"}}));
}

// ---- The configurator.

const OfferedColumn* offered(const std::vector<OfferedColumn>& columns, std::string_view key) {
  for (const OfferedColumn& c : columns)
    if (c.key == key) return &c;
  return nullptr;
}

TEST(Configurator, HeadsRelationalColumnsWithTheEntityAndColumnLabels) {
  const auto columns = generateRelationalColumns(cat("contract"), *chainsOf("contract"), "fr");
  const OfferedColumn* reference = offered(columns, "payingClient.Reference");
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->alias, "Client - Référence");
  EXPECT_EQ(reference->width, 150);
  EXPECT_EQ(vorlane::toJsonText(toValue(*reference)),
            R"({"key":"payingClient.Reference","excluded":false,"type":"text","width":150,"editable":false,)"
            R"("alias":"Client - Référence"})");
  // A target column with its own alias keeps it after the entity's label.
  EXPECT_EQ(offered(columns, "payingClient.DisplayName")->alias, "Client - Nom");
  // The site-client catalogue's own address column comes first, headed through the site-client;
  // the address catalogue's column of the same key follows and is dropped from the available ones.
  EXPECT_EQ(offered(columns, "siteClient.site.address.City")->alias, "Site client - Adresse - Ville");
  EXPECT_EQ(std::count_if(columns.begin(), columns.end(),
                          [](const OfferedColumn& c) { return c.key == "siteClient.site.address.City"; }),
            2);
  const auto all = getAllAvailableColumns(cat("contract"), *chainsOf("contract"), "fr");
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const OfferedColumn& c) { return c.key == "siteClient.site.address.City"; }),
            1);
  EXPECT_EQ(offered(columns, "siteClient.site.address.DoorCode")->alias, "Adresse - " +
            vorlane::labels::getFieldLabel("address", "DoorCode", "fr"));
}

TEST(Configurator, NeverOffersHiddenColumnsAndOffersRelationalOnesOnlyWithTheirChain) {
  const auto chains = chainsOf("contract");
  const auto columns = generateRelationalColumns(cat("contract"), *chains, "fr");
  EXPECT_EQ(offered(columns, "payingClient.Information"), nullptr);  // hidden in the client catalogue
  EXPECT_EQ(offered(columns, "payingClient.Id"), nullptr);
  // The client's site address needs payingClient.site.address, which the contract lacks.
  ASSERT_FALSE(chains->contains("payingClient.site.address"));
  EXPECT_EQ(offered(columns, "payingClient.site.address.City"), nullptr);
  // The site-client's client reference: siteClient.client exists.
  EXPECT_NE(offered(columns, "siteClient.client.Reference"), nullptr);
  // Columns come in chain order, each chain in its catalogue's order.
  const auto at = [&](std::string_view key) {
    return std::find_if(columns.begin(), columns.end(), [&](const OfferedColumn& c) { return c.key == key; });
  };
  EXPECT_LT(at("siteClient.client.Reference"), at("siteClient.site.Name"));
}

TEST(Configurator, OffersABaseColumnOnceAndLeavesHiddenBaseColumnsOut) {
  const auto chains = chainsOf("vehicleStock");
  const auto all = getAllAvailableColumns(cat("vehicleStock"), *chains, "fr");
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const OfferedColumn& c) { return c.key == "article.Reference"; }), 1);
  EXPECT_NE(offered(all, "article.Reference")->base, nullptr);
  const auto offer = configuratorOffer(cat("vehicleStock"), *chains, "fr");
  EXPECT_EQ(offered(offer, "article.Reference"), nullptr);
  EXPECT_EQ(offered(offer, "ArticleId"), nullptr);
  // The article's label is hidden by the base column of that key; its type is offered.
  EXPECT_EQ(offered(offer, "article.Label"), nullptr);
  EXPECT_NE(offered(offer, "article.Type"), nullptr);
}

TEST(Configurator, ListsNonHiddenBaseColumnsFirst) {
  const auto offer = configuratorOffer(cat("client"), *chainsOf("client"), "fr");
  std::size_t base = 0;
  while (base < offer.size() && offer[base].base) ++base;
  EXPECT_EQ(base, 74u);  // 80 columns, 6 hidden
  for (std::size_t i = base; i < offer.size(); ++i) EXPECT_EQ(offer[i].base, nullptr) << offer[i].key;
  EXPECT_EQ(offer.front().key, "DisplayName");
}

TEST(ColumnHeaders, FollowTheAliasTheFieldOrTheRelatedEntity) {
  EXPECT_EQ(getColumnHeaderLabel("Contract", "SiteClientDisplayName", "Nom", "fr"), "Nom");
  EXPECT_EQ(getColumnHeaderLabel("Article", "Reference", "", "fr"), "Référence");
  EXPECT_EQ(getColumnHeaderLabel("Appointment", "siteClient.client.Reference", "", "fr"), "Client - Référence");
  EXPECT_EQ(getColumnHeaderLabel("Client", "_grouped.Address", "", "fr"), "Address");
}

// A catalogue's fixed header is a French text of the header table, shown in the interface
// language like every other header; a header the table does not hold (one the page wrote in the
// language already) is shown as given.
struct FixedHeaderCase {
  const char* alias;
  const char* language;
  const char* header;
};

class FixedHeaders : public ::testing::TestWithParam<FixedHeaderCase> {};

TEST_P(FixedHeaders, FollowTheInterfaceLanguage) {
  const FixedHeaderCase& c = GetParam();
  EXPECT_EQ(getColumnHeaderLabel("Quotation", "Name", c.alias, c.language), c.header);
}

INSTANTIATE_TEST_SUITE_P(Catalogues, FixedHeaders,
                         ::testing::Values(FixedHeaderCase{"Nom", "fr", "Nom"}, FixedHeaderCase{"Nom", "en", "Name"},
                                           FixedHeaderCase{"Nom", "es", "Nombre"},
                                           FixedHeaderCase{"Libellé", "en", "Label"},
                                           FixedHeaderCase{"Réglé", "es", "Pagado"},
                                           FixedHeaderCase{"Réf. client", "en", "Client ref."},
                                           FixedHeaderCase{"Réf. client", "es", "Ref. cliente"},
                                           FixedHeaderCase{"Nombre del técnico", "es", "Nombre del técnico"}));

TEST(FixedHeaders, HeadEveryAliasedCatalogueColumnFromTheTable) {
  const vorlane::Value& table = vorlane::member(vorlane::labels::labelStore().bundle("fr", "entities"), "_headers");
  ASSERT_TRUE(table.is_object());
  std::set<std::string, std::less<>> french;
  for (auto it = table.begin(); it != table.end(); ++it) french.insert(it.value().get<std::string>());
  std::size_t aliased = 0;
  for (const TableCatalog& catalogue : allCatalogues())
    for (const ColumnDefinition& column : catalogue.columns) {
      if (column.alias.empty()) continue;
      ++aliased;
      EXPECT_TRUE(french.contains(column.alias)) << catalogue.name << "." << column.key << ": " << column.alias;
    }
  EXPECT_GT(aliased, 30u);
  // A related catalogue's alias is shown after the entity's label, translated as well.
  const auto columns = generateRelationalColumns(cat("contract"), *chainsOf("contract"), "en");
  EXPECT_EQ(offered(columns, "payingClient.DisplayName")->alias, "Client - Name");
}

}  // namespace
}  // namespace relations_test
