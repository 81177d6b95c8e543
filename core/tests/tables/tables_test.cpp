// The table configuration service, cell keys and the column rules tables apply.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "vorlane/catalogues/configurator.hpp"
#include "vorlane/tables/cells.hpp"
#include "vorlane/tables/columns.hpp"
#include "vorlane/tables/table_config.hpp"

namespace vorlane::tables {
namespace {

// Checks what tables rely on before they show or write a cell: the configuration made per entity,
// the list of columns on offer, the keys that name a cell, widths, and the rule for linked
// records. The configuration tests load catalogues by entity name and compare the result as JSON,
// or by address where sharing matters. The others call plain functions with tables of inputs and
// expected results. The helper dereferences the parse result unchecked, so it is meant for valid
// literals.
Value parse(std::string_view text) { return *parseJson(text); }

TEST(TableConfig, JoinsTheCatalogueTheDefaultViewAndTheChains) {
  auto config = loadConfig("quotation");
  ASSERT_TRUE(config.ok()) << config.error().message;
  // The first dereference opens the result, the second the pointer it holds to the shared
  // configuration.
  const Value v = toValue(**config);
  EXPECT_EQ(v["entity"], "Quotation");
  EXPECT_TRUE(v["columns"].is_array());
  EXPECT_FALSE(v["defaultView"]["columns"].empty());
  // A foreign key named after its role reaches the store its column names.
  EXPECT_EQ(toJsonText(v["relationChains"]["payingClient"]), R"([{"store":"client","fk":"PayingClientId"}])");
}

TEST(TableConfig, IsMadeOncePerEntityEvenUnderConcurrentCalls) {
  // The count covers the whole process, so it is read first and only the difference is judged.
  const std::size_t before = configurationsMade();
  std::vector<const TableConfiguration*> seen(6, nullptr);
  std::vector<std::thread> threads;
  // Each thread writes its own slot of a vector that is not resized, so the slots need no lock;
  // the joins below make them readable here.
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = loadConfig("invoice")->get(); });
  for (std::thread& t : threads) t.join();
  for (const TableConfiguration* c : seen) EXPECT_EQ(c, seen[0]);
  // At most one more, not exactly one, because another test in the same process may have made the
  // invoice configuration already.
  EXPECT_LE(configurationsMade(), before + 1);
  EXPECT_EQ(loadConfig("invoice")->get(), seen[0]);
}

TEST(TableConfig, AnEntityWithoutCatalogueFailsAndIsLogged) {
  engine::ConsoleSink console;
  // The failure is reported twice: the returned error carries the full message, while the console
  // gets a shorter line naming the entity.
  auto config = loadConfig("nothingHere", &console);
  ASSERT_FALSE(config.ok());
  EXPECT_EQ(config.error().message, "Catalogue introuvable pour l'entité: nothingHere (attendu: nothingHere.catalog)");
  ASSERT_EQ(console.messages().size(), 1u);
  EXPECT_EQ(console.messages()[0].text, "Failed to load config for nothingHere:");
}

TEST(TableConfig, FilterConfigurationNeverFails) {
  // An entity without filters and one that doesn't exist look the same to the caller: no value and
  // no error.
  EXPECT_FALSE(loadFilterConfig("address").has_value());
  EXPECT_FALSE(loadFilterConfig("nothingHere").has_value());
  const auto contracts = loadFilterConfig("collectiveContract");
  ASSERT_TRUE(contracts.has_value());
  const Value v = toValue(*contracts);
  EXPECT_EQ(v["entity"], "collectiveContract");
  EXPECT_EQ(v["defaultFilters"][0], "predefined");
  EXPECT_EQ(toJsonText(v["defaultFilterValues"]), R"([{"key":"predefined","value":"active"}])");
  // Without factory values the member is left out, as the page's undefined.
  EXPECT_FALSE(toValue(*loadFilterConfig("anomaly")).contains("defaultFilterValues"));
}

TEST(TableConfig, AvailableColumnsListBaseColumnsThenOfferedOnesOnce) {
  auto config = loadConfig("appointment");
  ASSERT_TRUE(config.ok());
  const auto all = getAllAvailableColumns(**config, "fr");
  const auto& columns = (*config)->catalogue->columns;
  // Without at least one column beyond the base ones the else branch below would never run and the
  // test would prove little.
  ASSERT_GT(all.size(), columns.size());
  std::set<std::string> keys;
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_TRUE(keys.insert(all[i].key).second) << all[i].key << " twice";
    if (i < columns.size()) {
      // An address comparison: the entry points into the catalogue's own column list, so the
      // configuration must stay alive while the list is used.
      EXPECT_EQ(all[i].base, &columns[i]);
    } else {
      // Stops the test here on a null target, as the next line reads through it.
      ASSERT_NE(all[i].target, nullptr);
      EXPECT_FALSE(all[i].target->excluded) << all[i].key;
      EXPECT_NE(all[i].alias.find(" - "), std::string::npos) << all[i].key;
    }
  }
}

TEST(TableConfig, RelationalKeys) {
  EXPECT_TRUE(isRelationalColumn("site.address.City"));
  EXPECT_FALSE(isRelationalColumn("City"));
  // The split is at the last dot: the path keeps "site.address" and the field is "City". A key
  // with no dot has no path and gives no value.
  const auto key = parseRelationalKey("site.address.City");
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->entityPath, "site.address");
  EXPECT_EQ(key->field, "City");
  EXPECT_FALSE(parseRelationalKey("City").has_value());
}

TEST(ColumnHeaders, PseudoGroupsShowTheBareField) {
  // An empty label falls back to the part after the dot; a label that is given wins, as the next
  // line shows.
  EXPECT_EQ(catalogues::getColumnHeaderLabel("SiteClient", "_sc.RoleClient", "", "fr"), "RoleClient");
  EXPECT_EQ(catalogues::getColumnHeaderLabel("SiteClient", "_sc.RoleClient", "Rôle", "fr"), "Rôle");
}

TEST(CellKeys, JoinAndSplitAtTheOneSeparator) {
  EXPECT_EQ(makeCellKey("r1", "site.address.City"), "r1::site.address.City");
  struct Case {
    std::string key;
    std::optional<CellKey> parsed;
  };
  // The row id must not be empty but the column may be, so "r1::" parses and "::Name" does not. A
  // second separator makes the split ambiguous and is refused, as is a single colon.
  const std::vector<Case> cases = {
      {"r1::Name", CellKey{"r1", "Name"}},
      {"r1::", CellKey{"r1", ""}},
      {"::Name", std::nullopt},
      {"r1::a::b", std::nullopt},
      {"r1:Name", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseCellKey(c.key), c.parsed) << c.key;
}

TEST(ColumnWidths, UserWidthThenColumnWidthThenTheDefault) {
  struct Case {
    Value user;
    Value column;
    double pixels;
  };
  // A width may be a number or a pixel text. "wide" can't be read as a width and gives the default
  // 128, and an empty user width counts as not set, so the column's 200 applies.
  const std::vector<Case> cases = {
      {nullptr, nullptr, 128}, {nullptr, "150px", 150}, {nullptr, 90, 90},
      {"60px", "150px", 60},   {nullptr, "wide", 128},  {"", "200px", 200},
  };
  for (const Case& c : cases)
    EXPECT_EQ(columnWidthPixels(c.user, c.column), c.pixels) << toJsonText(c.user) << " " << toJsonText(c.column);
}

TEST(RelationWrites, AcceptOnlyARecordOfTheRowsParent) {
  // The lenient rule leaves out both options; the strict one requires a parent on the row and
  // excludes unassigned records. Running the same rows through both shows what the options change.
  const Value brand = parse(R"({"parentField":"BrandId","targetField":"BrandId"})");
  const Value strict = parse(R"({"parentField":"BrandId","targetField":"BrandId","requireParent":true,"includeUnassigned":false})");
  const Record rowWithBrand = parse(R"({"BrandId":"b1"})");
  const Record rowWithout = parse(R"({"BrandId":null})");
  const Record sameBrand = parse(R"({"Id":"t1","BrandId":"b1"})");
  const Record otherBrand = parse(R"({"Id":"t2","BrandId":"b2"})");
  const Record noBrand = parse(R"({"Id":"t3"})");
  // The value is what would be written to the cell and chosen the record it refers to; a null
  // chosen stands for a record that isn't loaded.
  struct Case {
    const char* name;
    const Value* dependsOn;
    const Record* row;
    Value value;
    const Record* chosen;
    bool accepted;
  };
  const Value none = nullptr;
  // Clearing is accepted before brands are compared: null and "" pass although the chosen record
  // has b2 and the row b1. A record that isn't loaded passes even under the strict rule, as there
  // is no brand to compare. With both brands known they must be equal, so b1 against b2 is refused
  // even by the lenient rule.
  const std::vector<Case> cases = {
      {"no rule", &none, &rowWithBrand, "t2", &otherBrand, true},
      {"clearing the cell", &brand, &rowWithBrand, nullptr, &otherBrand, true},
      {"an empty text", &brand, &rowWithBrand, "", &otherBrand, true},
      {"row without parent", &brand, &rowWithout, "t2", &otherBrand, true},
      {"row without parent, parent required", &strict, &rowWithout, "t2", &otherBrand, false},
      {"chosen record not loaded", &strict, &rowWithBrand, "t9", nullptr, true},
      {"chosen record unassigned", &brand, &rowWithBrand, "t3", &noBrand, true},
      {"chosen record unassigned, unassigned excluded", &strict, &rowWithBrand, "t3", &noBrand, false},
      {"same parent", &strict, &rowWithBrand, "t1", &sameBrand, true},
      {"another parent", &brand, &rowWithBrand, "t2", &otherBrand, false},
      // Two missing brands are not one brand: the strict rule skips such a row.
      {"neither has a parent, strict", &strict, &rowWithout, "t3", &noBrand, false},
      {"neither has a parent, lenient", &brand, &rowWithout, "t3", &noBrand, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(relationWriteAccepted(*c.dependsOn, *c.row, c.value, c.chosen), c.accepted) << c.name;
}

}  // namespace
}  // namespace vorlane::tables
