/*
 * Checks the lookup helpers behind forms and lists: information slots, the query for payments a
 * bank deposit can take, contract totals of a residence, technician exclusions and line types.
 * Most of them are fed plain records and their result is compared directly. The exclusion lookup
 * reads its data from stores instead, so its test builds a rule engine with the Stores fixture,
 * declares the endpoints, then loads rows before asking. Queries and id lists are compared as JSON
 * text, which makes their order part of the check.
 */
#include "vorlane/services/lookups.hpp"

#include <gtest/gtest.h>

#include "vorlane/engine/registry.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::services::lookups_test {
namespace {

std::vector<Record> records(const char* text) {
  const Value list = Value::parse(text);
  return {list.begin(), list.end()};
}

TEST(InformationSlots, DefinitionsOfTheLinkTypeByOrderWithTheOwnersValue) {
  // Link types match whatever their case, so d1, d2 and d5 all count as client definitions. d4 is
  // dropped for its empty label and d3 belongs to installers, which leaves three slots.
  const auto definitions = records(R"([
      {"Id":"d1","LinkType":"Client","Label":"Code porte","Order":2},
      {"Id":"d2","LinkType":"client","Label":"Etage"},
      {"Id":"d3","LinkType":"installer","Label":"Agrément","Order":1},
      {"Id":"d4","LinkType":"client","Label":"","Order":0},
      {"Id":"d5","LinkType":"CLIENT","Label":"Accès","Order":0}])");
  // c1 has two values for d1, and the first, x2, is the one shown. Suggestions come from all
  // owners: "B12" appears once though c2 and c3 both have it, and the empty text of x5 is left
  // out.
  const auto values = records(R"([
      {"Id":"x1","AdditionalInformationId":"d1","ClientId":"c2","Label":"B12"},
      {"Id":"x2","AdditionalInformationId":"d1","ClientId":"c1","Label":"A34"},
      {"Id":"x3","AdditionalInformationId":"d1","ClientId":"c1","Label":"later"},
      {"Id":"x4","AdditionalInformationId":"d1","ClientId":"c3","Label":"B12"},
      {"Id":"x5","AdditionalInformationId":"d1","ClientId":"c4","Label":""}])");
  const auto slots = buildClientInformationSlots("c1", definitions, values);
  ASSERT_EQ(slots.size(), 3u);
  // Order 0 (missing counts 0) keeps the given order among equals.
  EXPECT_EQ(slots[0].label, "Etage");
  EXPECT_EQ(slots[1].label, "Accès");
  EXPECT_EQ(slots[2].label, "Code porte");
  EXPECT_EQ(slots[2].order, 2);
  EXPECT_EQ(slots[2].valueId, "x2");
  EXPECT_EQ(slots[2].value, "A34");
  EXPECT_EQ(slots[2].suggestions, (std::vector<std::string>{"A34", "B12", "later"}));
  EXPECT_TRUE(slots[0].valueId.is_null());
  EXPECT_TRUE(slots[0].value.is_null());

  // Without an owner there is no value, yet the suggestions are there, in the caller's order.
  const TextLess reverse = [](const std::string& a, const std::string& b) { return a > b; };
  const auto fresh = buildClientInformationSlots(nullptr, definitions, values, reverse);
  EXPECT_TRUE(fresh[2].valueId.is_null());
  EXPECT_EQ(fresh[2].suggestions, (std::vector<std::string>{"later", "B12", "A34"}));

  // The same definitions serve both kinds of owner; here only the "installer" one remains.
  const auto installer = buildInstallerInformationSlots("i1", definitions, values);
  ASSERT_EQ(installer.size(), 1u);
  EXPECT_EQ(installer[0].definitionId, "d3");
}

// With the flag false the deposit's own id is the filter. The Type "CHQ" adds no rule, so the
// payments already attached are not narrowed further.
TEST(EligiblePayments, AnExistingDepositKeepsItsOwnPayments) {
  const auto q = buildEligiblePaymentsQuery(Record{{"Id", "b1"}, {"Type", "CHQ"}}, false);
  EXPECT_EQ(toJsonText(Value(q)), R"([{"Rule":{"BankDepositId":"b1"}},{"Rule":{"Cancelled":"false"}}])");
}

TEST(EligiblePayments, ANewDepositFiltersOnWhatItSets) {
  // An empty text and a false ForContract count as not set and add no rule, leaving just the two
  // conditions every new deposit starts with.
  const auto bare = buildEligiblePaymentsQuery(Record{{"Type", ""}, {"ForContract", false}}, true);
  EXPECT_EQ(toJsonText(Value(bare)), R"([{"Rule":{"BankDepositId":"null"}},{"Rule":{"Cancelled":"false"}}])");

  // Each field that is set adds its condition. Date adds two: a rule on the payment's own date,
  // and an OR group that accepts a DepositDate up to that day or none at all.
  const auto full = buildEligiblePaymentsQuery(Record{{"Type", "CHQ"},
                                                      {"AgencyId", "ag"},
                                                      {"Date", "2024-05-31"},
                                                      {"VatId", "v"},
                                                      {"AnalyticId", "an"},
                                                      {"ForContract", true}},
                                               true);
  EXPECT_EQ(toJsonText(Value(full)),
            R"([{"Rule":{"BankDepositId":"null"}},{"Rule":{"Cancelled":"false"}},{"Rule":{"Type":"CHQ"}},)"
            R"({"Rule":{"AgencyId":"ag"}},{"Rule":{"Date":"<=2024-05-31"}},)"
            R"({"Group":{"Operator":"OR","Conditions":[{"Rule":{"DepositDate":"<=2024-05-31"}},)"
            R"({"Rule":{"DepositDate":"null"}}]}},{"Rule":{"VatId":"v"}},{"Rule":{"AnalyticId":"an"}},)"
            R"({"Rule":{"ForContract":"true"}}])");
}

// An amount is divided by its number of visits when there is one: 1200 over 12 gives 100, and 100
// over 3 is rounded to 33.33.
TEST(ResidenceContractTotals, CountsAmountsPerVisit) {
  struct Case {
    const char* contracts;
    // Not simply the number of contracts. Beside a paying contract, one at 0 is not counted, so
    // 33.33 is averaged over 1; three contracts, one at 0 and one without amount, count 2. When
    // all are at 0 they all count.
    double count;
    double total;
    // Total over count, with 0 and no division when the list is empty.
    double average;
  } cases[] = {
      {R"([{"AmountWithoutTax":300},{"AmountWithoutTax":0},{}])", 2, 300, 150},
      {R"([{"AmountWithoutTax":300},{"AmountWithoutTax":100}])", 2, 400, 200},
      {R"([{"AmountWithoutTax":1200,"TotalVisitNumber":12}])", 1, 100, 100},
      {R"([{"AmountWithoutTax":100,"TotalVisitNumber":3},{"AmountWithoutTax":0}])", 1, 33.33, 33.33},
      {R"([{"AmountWithoutTax":0},{"AmountWithoutTax":0}])", 2, 0, 0},
      {R"([])", 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto t = computeResidenceContractTotals(records(c.contracts));
    EXPECT_EQ(t.count, c.count) << c.contracts;
    EXPECT_DOUBLE_EQ(t.total, c.total) << c.contracts;
    EXPECT_DOUBLE_EQ(t.average, c.average) << c.contracts;
  }
}

// The order of the members matters: C++ initialises them as declared, and the engine takes
// references to those above it, as the stores do to the engine. Moving one down would hand over an
// object not yet built.
struct Stores {
  // A fixed time and a fixed seed keep runs repeatable.
  FixedClock clock{1700000000000.0};
  SeededRandom random{1};
  engine::RuleRegistry registry;
  engine::StoreEventBus bus;
  engine::ConsoleSink console;
  engine::RuleEngine engine{registry, bus, console, clock, random};
  store::StoreRegistry stores{engine};

  // ASSERT_TRUE needs a function returning void, and a failure leaves only load(), so the calling
  // test carries on.
  void load(const char* endpoint, const char* text) {
    ASSERT_TRUE(stores.getStoreByName(endpoint)->loadRecords(records(text)).ok());
  }
};

TEST(ExcludedTechnicians, AnyMatchingCriterionExcludes) {
  Stores s;
  s.stores.declareEndpoints({"technicianExclusion", "device"});
  engine::RuleContext context(s.engine);
  // Nothing is loaded yet: a declared but empty store excludes nobody.
  EXPECT_TRUE(getExcludedTechnicians(context, Record{{"InterventionTypeId", "it1"}}, "z1").empty());

  // One matching criterion is enough: e1 excludes tA for it1 even though its area is z9. e4 has
  // only nulls and must match nothing, even when the intervention lacks those values too.
  s.load("technicianExclusion", R"([
      {"Id":"e1","TechnicianId":"tA","InterventionTypeId":"it1","GeographicalAreaId":"z9"},
      {"Id":"e2","TechnicianId":"tB","InterventionTypeId":"it9","GeographicalAreaId":"z1"},
      {"Id":"e3","TechnicianId":"tC","DeviceCategoryId":"k1"},
      {"Id":"e4","TechnicianId":"tD","InterventionTypeId":null,"GeographicalAreaId":null,"DeviceCategoryId":null},
      {"Id":"e5","TechnicianId":"tA","GeographicalAreaId":"z1"}])");
  s.load("device", R"([{"Id":"dv1","DeviceCategoryId":"k1"}])");

  const auto byType = getExcludedTechnicians(context, Record{{"InterventionTypeId", "it1"}}, nullptr);
  EXPECT_EQ(toJsonText(Value(byType)), R"(["tA"])");
  // tA matches through both e1 and e5 but is listed once; tB comes from the area alone, its type
  // being it9.
  const auto byArea = getExcludedTechnicians(context, Record{{"InterventionTypeId", "it1"}}, "z1");
  EXPECT_EQ(toJsonText(Value(byArea)), R"(["tA","tB"])");
  // The intervention names only a device; its category k1 is read from the device store and leads
  // to e3.
  const auto byDevice = getExcludedTechnicians(context, Record{{"DeviceId", "dv1"}}, nullptr);
  EXPECT_EQ(toJsonText(Value(byDevice)), R"(["tC"])");
  // dv2 is not in the store, so no category is known and nobody is excluded.
  const auto unloadedDevice = getExcludedTechnicians(context, Record{{"DeviceId", "dv2"}}, nullptr);
  EXPECT_TRUE(unloadedDevice.empty());
}

// A line without a Type counts as not being a piece, the same as type "M".
TEST(LineTypes, OnlyPiecesArePieces) {
  EXPECT_FALSE(isNotPieceType(Record{{"Type", "P"}}));
  EXPECT_TRUE(isNotPieceType(Record{{"Type", "M"}}));
  EXPECT_TRUE(isNotPieceType(Record::object()));
}

}  // namespace
}  // namespace vorlane::services::lookups_test
