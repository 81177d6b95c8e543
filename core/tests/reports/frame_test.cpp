// The report frame: table rows and their ids, entry lists, parameter reading, agency names and
// the orderings.
#include "vorlane/reports/frame.hpp"

#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports {
namespace {

using testing::json;

// Exercises the report frame on small hand-built values: table assembly, cell and entry handling,
// parameter reading, date and payment labels, agency names and stable sorting. Most tests call the
// functions directly and touch no store; only the agency rules fill a cache first. Table results
// are reduced to their row ids, so one comparison fixes both which rows appear and their order.
std::vector<std::string> ids(const TableItem& item) {
  std::vector<std::string> out;
  for (const auto& r : item.rows) out.push_back(r.id);
  return out;
}

// The cell is filler: the table test compares ids, labels and kinds, so rows need only distinct
// ids.
ReportRow row(std::string id) { return {std::move(id), {{"a", Cell::ofText("x")}}}; }

TEST(ReportTable, RowsGroupByGroupWithHeadersTotalsAndGrandTotals) {
  ReportTable table;
  table.columns = {{"a", "A", 20.0, ""}, {"b", "B", std::nullopt, "right"}};
  // The optional title decides the header: g1 has one and opens with g1__header, while g2 has none
  // and starts directly at r3. Both carry totals, so both close with a __totals row.
  table.groups = {{"g1", std::string("Groupe 1"), {row("r1"), row("r2")}, Cells{{"b", Cell::money(3)}}, std::nullopt},
                  {"g2", std::nullopt, {row("r3")}, Cells{{"b", Cell::money(1)}}, std::string("Totaux")}};
  table.grandTotals = Cells{{"b", Cell::money(4)}};
  const TableItem item = buildReportTableItems(table);
  EXPECT_EQ(item.id, "report");
  EXPECT_EQ(ids(item), (std::vector<std::string>{"g1__header", "r1", "r2", "g1__totals", "r3", "g2__totals", "__grandTotals"}));
  EXPECT_EQ(item.rows[0].label, "Groupe 1");
  // The totals label is nullopt in g1 and falls back to "Total"; g2 gives its own, "Totaux".
  EXPECT_EQ(item.rows[3].label, "Total");
  EXPECT_EQ(item.rows[5].label, "Totaux");
  EXPECT_EQ(item.rows[6].label, "Total général");
  EXPECT_EQ(item.rows[6].kind, TableRowKind::GrandTotals);

  // Without title, totals or grand totals just the data rows remain, and groupId replaces the
  // default item id "report".
  ReportTable plain;
  plain.groupId = "all-items";
  plain.groups = {{"all", std::nullopt, {row("r1"), row("r2")}, std::nullopt, std::nullopt}};
  const TableItem only = buildReportTableItems(plain);
  EXPECT_EQ(only.id, "all-items");
  EXPECT_EQ(ids(only), (std::vector<std::string>{"r1", "r2"}));
}

TEST(ReportCells, EmptyEntriesVanishAndAZeroStays) {
  // Emptiness is judged on the value, not the label: the labelled empty text and date go, while
  // the unlabelled "ligne" stays, and so does a quantity of 0, which is a real figure.
  const auto kept = nonEmptyEntries({{std::string("Tél"), Cell::ofText("")},
                                     {std::string("Qté"), Cell::quantity(0)},
                                     {std::nullopt, Cell::ofText("ligne")},
                                     {std::string("Date"), Cell::date("")}});
  // Must be an ASSERT: the next lines index kept[0] and kept[1].
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].label, std::optional<std::string>("Qté"));
  EXPECT_EQ(kept[1].value.text, "ligne");
  EXPECT_TRUE(nonEmptyEntries({{std::string("x"), Cell::ofText("")}}).empty());

  // A list that always prints its number keeps it, empty; an optional entry goes when empty.
  std::vector<CellEntry> entries;
  addEntry(entries, "Numéro", Cell::ofText(""), false);
  addEntry(entries, "Réf.", Cell::ofText(""), true);
  addEntry(entries, "Objet", Cell::ofText("Entretien"), true);
  EXPECT_EQ(toJsonText(cellJson(Cell::list(entries))),
            R"({"t":"entries","v":[{"label":"Numéro","value":{"t":"text","v":""}},{"label":"Objet","value":{"t":"text","v":"Entretien"}}]})");
}

TEST(ReportParameters, ValuesAreReadDefensively) {
  const Value params = json(R"({"sort":"date","empty":"","number":3,"on":true,"one":1,"text":"true","day":"2026-01-31","blank":""})");
  EXPECT_EQ(choiceParam(params, "sort", "name"), "date");
  // A value of the wrong type falls back to the default just like an empty or absent one; 3 is not
  // turned into "3".
  EXPECT_EQ(choiceParam(params, "number", "name"), "name");
  EXPECT_EQ(choiceParam(params, "empty", "name"), "name");
  EXPECT_EQ(choiceParam(params, "absent", "name"), "name");
  EXPECT_TRUE(booleanParam(params, "on"));
  // Only a JSON true counts; neither 1 nor the string "true" is converted.
  EXPECT_FALSE(booleanParam(params, "one"));
  EXPECT_FALSE(booleanParam(params, "text"));
  EXPECT_EQ(dateParam(params, "day"), std::optional<std::string>("2026-01-31"));
  EXPECT_FALSE(dateParam(params, "blank").has_value());
  EXPECT_FALSE(dateParam(params, "number").has_value());
  // Null parameters give no date rather than an error.
  EXPECT_FALSE(dateParam(Value(), "day").has_value());
}

TEST(ReportConventions, DatesAndPaymentTypes) {
  EXPECT_EQ(reportDate("2026-03-31"), "31/03/2026");
  EXPECT_EQ(reportDate("2026-03-31T10:00:00"), "31/03/2026");
  EXPECT_EQ(reportDate(""), "");
  // Input that is not in year-first form prints empty instead of passing through unchanged.
  EXPECT_EQ(reportDate("31/03/2026"), "");
  EXPECT_EQ(paymentTypeLabel("C"), "Chèque");
  // An unknown code prints as itself unless the caller supplies a fallback label.
  EXPECT_EQ(paymentTypeLabel("Z"), "Z");
  EXPECT_EQ(paymentTypeLabel("Z", "Autre"), "Autre");
  EXPECT_EQ(depositableReceiptTypes(true), (std::vector<std::string>{"C", "S", "H", "T", "E"}));
}

struct Agencies : ::testing::Test, testing::EngineFixture {
  Agencies() { stores.declareEndpoints({"appointment", "agency"}); }
  void add(const char* endpoint, const char* records) {
    const Value list = json(records);
    (void)store(endpoint).addItemsToCache(std::vector<Record>(list.begin(), list.end()));
  }
};

TEST_F(Agencies, FirstRecordAndOnlyAgencyRules) {
  add("agency", R"([{"Id":"a1","Name":"Nord"}])");
  add("appointment", R"([{"Id":"p1","AgencyId":"a1"},{"Id":"p2","AgencyId":"a9"},{"Id":"p3"}])");
  // "gone" is not cached and is skipped, so p1 is the first record found and its agency answers.
  EXPECT_EQ(firstRecordAgencyName(stores, "appointment", {"gone", "p1", "p2"}), "Nord");
  EXPECT_EQ(firstRecordAgencyName(stores, "appointment", {"p2", "p1"}), "");  // agency not cached
  // The first cached record decides alone: p3 has no agency, and the search does not move on to
  // p1.
  EXPECT_EQ(firstRecordAgencyName(stores, "appointment", {"p3", "p1"}), "");
  EXPECT_EQ(onlyAgencyName(stores), "Nord");
  // Nord stays cached beside Sud, and with two agencies there is no single name to give.
  add("agency", R"([{"Id":"a2","Name":"Sud"}])");
  EXPECT_EQ(onlyAgencyName(stores), "");
}

TEST(ReportOrderings, NaturalForNumbersPlainForNamesTiesKeepTheSelectionOrder) {
  struct Item {
    std::string number, name;
  };
  // The names act as witnesses of the order. Natural comparison puts A2 before A10 and F9 before
  // F10; the two A2 items tie, so "d" must stay ahead of "e".
  std::vector<Item> items = {{"F10", "b"}, {"F9", "a"}, {"A10", "c"}, {"A2", "d"}, {"A2", "e"}};
  stableSortByKey(items, [](const Item& i) { return text::textKey(i.number); }, text::compareTextKeysNatural);
  std::vector<std::string> names;
  for (const auto& i : items) names.push_back(i.name);
  EXPECT_EQ(names, (std::vector<std::string>{"d", "e", "c", "a", "b"}));
  // Plain comparison goes character by character: "1" sorts before "2", so A10 precedes A2.
  std::vector<std::string> plain = {"A2", "A10"};
  stableSortByKey(plain, [](const std::string& t) { return text::textKey(t); }, text::compareTextKeys);
  EXPECT_EQ(plain, (std::vector<std::string>{"A10", "A2"}));
}

}  // namespace
}  // namespace vorlane::reports
