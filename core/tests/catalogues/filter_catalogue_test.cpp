// The filter catalogues, their converter and the default list configurations.
#include "vorlane/catalogues/filter_catalogue.hpp"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "vorlane/catalogues/catalogue.hpp"

namespace vorlane::catalogues {
namespace {

Value json(const char* text) { return Value::parse(text); }

// One conversion: the active filters of a catalogue and the root conditions expected.
struct Case {
  // Name under which the filter catalogue is looked up.
  const char* catalogue;
  // JSON array of active filters, each with a key and, where needed, an operator, a value or two
  // bounds.
  const char* filters;
  // Expected content of the root's Conditions, also a JSON array; [] means that the filters add
  // nothing.
  const char* conditions;
  // Day in ISO form for the options that depend on the current date. Passing it in keeps those
  // cases independent of the clock, and left empty it stands for a context without a known day.
  const char* today = "";
};

// Runs each case through the catalogue's converter and compares the conditions under the root. The
// base context supplies what the cases share, such as the record lookup, while today always comes
// from the case and replaces whatever base holds.
void expectConversions(const std::vector<Case>& cases, const ConversionContext& base = {}) {
  for (const Case& c : cases) {
    const FilterCatalog* catalog = findFilterCatalogue(c.catalogue);
    // An ASSERT in a helper leaves the helper alone: the remaining cases are skipped, but the
    // calling test goes on.
    ASSERT_NE(catalog, nullptr) << c.catalogue;
    ConversionContext context = base;
    context.today = c.today;
    const Value tree = convertFilters(*catalog, json(c.filters), context);
    EXPECT_EQ(tree.at("Operator"), "AND");
    // The expected text is parsed and printed again, so spaces in the literals do not count and
    // both sides go through the same printer.
    EXPECT_EQ(toJsonText(tree.at("Conditions")), toJsonText(json(c.conditions))) << c.catalogue << " " << c.filters;
  }
}

// Pins the sizes of the filter data. The 594 specs of the constant are the 575 counted here plus
// the 19 of the movement catalogue, which the loop leaves out, so a new movement filter changes
// the constant but not the sum.
TEST(FilterCatalogues, HoldEveryCatalogueAndConfigurationOnce) {
  EXPECT_EQ(allFilterCatalogues().size(), 52u);
  EXPECT_EQ(kFilterCatalogueCount, 52);
  EXPECT_EQ(allDefaultConfigs().size(), 110u);
  EXPECT_EQ(kDefaultConfigurationCount, 110);
  // The movement catalogue belongs to the stock screens; the other 51 hold 575 specs, and
  // 42 of their keys have a conversion of their own, in 17 catalogues.
  std::size_t specs = 0, conversions = 0, withConversions = 0, optionTables = 0;
  for (const FilterCatalog& c : allFilterCatalogues()) {
    if (c.group == "movements") continue;
    specs += c.specs.size();
    conversions += c.conversions.size();
    // Counts catalogues and not conversions: one with several conversions still adds 1.
    withConversions += c.conversions.empty() ? 0 : 1;
    // A predefined spec is a filter with a table of ready-made options.
    for (const Value& s : c.specs) optionTables += s.at("type") == "predefined" ? 1 : 0;
  }
  EXPECT_EQ(specs, 575u);
  EXPECT_EQ(kFilterSpecCount, 594);
  EXPECT_EQ(conversions, 42u);
  EXPECT_EQ(withConversions, 17u);
  EXPECT_EQ(optionTables, 14u);
  // Every listable entity with a column catalogue has its configuration, and back.
  for (const EntityDefaultConfig& config : allDefaultConfigs())
    EXPECT_NE(findCatalogue(config.entity), nullptr) << config.entity;
  // An entity may have columns and no filter catalogue; the loader then reports a failure instead
  // of handing back an empty catalogue.
  EXPECT_FALSE(loadFilterCatalog("deliveryNoteLine").ok());
  EXPECT_EQ(loadDefaultConfig("nowhere").error().message, "Configuration par défaut introuvable pour l'entité: nowhere");
}

// Names the catalogue that changed when the overall sum moves. The lookup result is used directly,
// so each name listed must exist.
TEST(FilterCatalogues, SpecCountsPerCatalogue) {
  const std::vector<std::pair<const char*, std::size_t>> counts = {
      {"accountingEntry", 7}, {"agency", 3},     {"appointment", 62}, {"appointmentLine", 11}, {"article", 40},
      {"call", 14},           {"client", 40},    {"contract", 29},    {"deliveryNote", 15},    {"device", 21},
      {"invoice", 38},        {"purchase", 15},  {"quotation", 41},   {"quotationLine", 13},   {"siteClient", 15},
      {"supplierOrder", 12},  {"technician", 10}, {"movement", 19}};
  for (const auto& [entity, count] : counts) EXPECT_EQ(findFilterCatalogue(entity)->specs.size(), count) << entity;
}

// A text filter becomes one rule whose value is the typed text after a percent sign. The field
// comes from the filter spec and may be a path through relations, as zip on a contract leads to
// siteClient.site.address.Zip. An empty text gives no rule, so a filter that is open but not
// filled in does not narrow the list.
TEST(GenericFilterConverter, TextFilters) {
  expectConversions({
      {"invoice", R"([{"key":"name","operator":"Contains","value":"dupont"}])", R"([{"Rule":{"Name":"%dupont"}}])"},
      // The operator of a text filter plays no part in the tree.
      {"invoice", R"([{"key":"name","operator":"StartWith","value":"dupont"}])", R"([{"Rule":{"Name":"%dupont"}}])"},
      {"invoice", R"([{"key":"name","value":""}])", "[]"},
      {"contract", R"([{"key":"zip","value":"75"}])", R"([{"Rule":{"siteClient.site.address.Zip":"%75"}}])"},
      {"site", R"([{"key":"city","value":"Lyon"}])", R"([{"Rule":{"address.City":"%Lyon"}}])"},
  });
}

// The operator is written in front of the number inside the rule's text: >= and 100 give >=100.
// Equality has no sign, so 100 stands alone, and decimals are kept as in <2.5. A filter with an
// operator but no value adds nothing, even though the spec has a default operator.
TEST(GenericFilterConverter, NumberFilters) {
  expectConversions({
      {"client", R"([{"key":"balance","operator":">=","value":100}])", R"([{"Rule":{"Balance":">=100"}}])"},
      {"client", R"([{"key":"balance","operator":"=","value":100}])", R"([{"Rule":{"Balance":"100"}}])"},
      {"client", R"([{"key":"balance","operator":"!=","value":100}])", R"([{"Rule":{"Balance":"!=100"}}])"},
      // No operator: the filter spec's default (">" for the balance).
      {"client", R"([{"key":"balance","value":100}])", R"([{"Rule":{"Balance":">100"}}])"},
      {"client", R"([{"key":"balance","operator":"<","value":2.5}])", R"([{"Rule":{"Balance":"<2.5"}}])"},
      {"client", R"([{"key":"balance","operator":">"}])", "[]"},
      // The two bounds of a range are two filters on the same field.
      {"invoice", R"([{"key":"netToPayFrom","operator":">=","value":100},{"key":"netToPayTo","operator":"<=","value":500}])",
       R"([{"Rule":{"NetToPay":">=100"}},{"Rule":{"NetToPay":"<=500"}}])"},
  });
}

// For a boolean, false is a real value and gives a rule, while null means not chosen and gives
// none. A multiselect joins its values with commas, so a and b become a,b; a single text is
// accepted as a list of one, and an empty list adds nothing. Numbers of a select are written as
// text in the rule.
TEST(GenericFilterConverter, SelectBooleanAndMultiselectFilters) {
  expectConversions({
      {"collectiveContract", R"([{"key":"collectiveContractType","value":2}])", R"([{"Rule":{"CollectiveContractType":"2"}}])"},
      {"anomaly", R"([{"key":"processed","value":false}])", R"([{"Rule":{"Processed":"false"}}])"},
      {"anomaly", R"([{"key":"processed","value":null}])", "[]"},
      {"client", R"([{"key":"agencyId","value":["a","b"]}])", R"([{"Rule":{"AgencyId":"a,b"}}])"},
      {"client", R"([{"key":"agencyId","value":"a"}])", R"([{"Rule":{"AgencyId":"a"}}])"},
      {"client", R"([{"key":"agencyId","value":[]}])", "[]"},
      {"client", R"([{"key":"technicianId","value":["t1"]}])", R"([{"Rule":{"site.TechnicianId":"t1"}}])"},
      {"article", R"([{"key":"deviceTypeId","value":["d1","d2"]}])", R"([{"Rule":{"DevicePieces.DeviceTypeId":"d1,d2"}}])"},
      // Id filters over UUID keys are chosen among the records, never typed as numbers.
      {"appointment", R"([{"key":"contractId","value":["c-1"]}])", R"([{"Rule":{"ContractId":"c-1"}}])"},
      // Company filters pick the records of the companies' agencies.
      {"invoice", R"([{"key":"companyId","value":["co1","co2"]}])", R"([{"Rule":{"agency.CompanyId":"co1,co2"}}])"},
  });
}

// A day stands for the whole day, so its end is written as strictly before the next one. Equality
// on 2025-01-31 gives >=2025-01-31 and <2025-02-01, and <=2025-12-31 becomes <2026-01-01, which
// keeps records made late on the last day. A time part in the value is dropped before the rule is
// written. The next day is found on the calendar, through month ends, year ends and 29 February.
TEST(GenericFilterConverter, DateFilters) {
  // A Period may have one bound, and each bound given makes its own rule. Bounds without the
  // Period operator are not read. Text that is no ISO date, and a day that does not exist such as
  // 2025-02-30, add nothing instead of producing a rule with a bad date. IsNull needs no value.
  expectConversions({
      {"client", R"([{"key":"creationDateRange","operator":"=","value":"2025-01-31"}])",
       R"([{"Rule":{"CreationDate":">=2025-01-31"}},{"Rule":{"CreationDate":"<2025-02-01"}}])"},
      {"client", R"([{"key":"creationDateRange","operator":"<=","value":"2025-12-31"}])",
       R"([{"Rule":{"CreationDate":"<2026-01-01"}}])"},
      {"client", R"([{"key":"creationDateRange","operator":">","value":"2025-03-01T00:00:00"}])",
       R"([{"Rule":{"CreationDate":">2025-03-01"}}])"},
      {"client", R"([{"key":"creationDateRange","operator":"!=","value":"2025-03-01"}])",
       R"([{"Rule":{"CreationDate":"!=2025-03-01"}}])"},
      {"client", R"([{"key":"creationDateRange","operator":"Period","minValue":"2025-01-01"}])",
       R"([{"Rule":{"CreationDate":">=2025-01-01"}}])"},
      {"client", R"([{"key":"creationDateRange","operator":"Period","minValue":"2024-02-01","maxValue":"2024-02-29"}])",
       R"([{"Rule":{"CreationDate":">=2024-02-01"}},{"Rule":{"CreationDate":"<2024-03-01"}}])"},
      // No operator: the whole day of the value, whatever the filter spec's default.
      {"client", R"([{"key":"creationDateRange","value":"2025-06-30"}])",
       R"([{"Rule":{"CreationDate":">=2025-06-30"}},{"Rule":{"CreationDate":"<2025-07-01"}}])"},
      {"client", R"([{"key":"creationDateRange","maxValue":"2025-06-30"}])", "[]"},
      {"client", R"([{"key":"creationDateRange","operator":"IsNull"}])", R"([{"Rule":{"CreationDate":"null"}}])"},
      {"client", R"([{"key":"creationDateRange","operator":"=","value":"31/01/2025"}])", "[]"},
      {"client", R"([{"key":"creationDateRange","operator":"=","value":"2025-02-30"}])", "[]"},
      {"client", R"([{"key":"creationDateRange","operator":"Period","minValue":"soon"}])", "[]"},
      {"planning", R"([{"key":"startDateSelection","operator":">=","value":"2025-05-01"}])",
       R"([{"Rule":{"StartDateSelection":">=2025-05-01"}}])"},
  });
}

// A picker may send local midnight as a UTC instant, which falls on the evening before. The offset
// is given in minutes and added back: 23:00Z on 30 January plus 60 minutes is midnight on the
// 31st, so the day wanted is the 31st and not the one written in the text.
TEST(GenericFilterConverter, ZonedDatesFallOnTheirLocalDay) {
  // The offset in hand may be an hour off, because it belongs to the page's season and not to the
  // chosen day's. 22:00Z on 30 June plus 60 minutes is 23:00 on the 30th, yet 1 July is expected:
  // an hour short of midnight counts as the next day. The opposite error, an hour past midnight,
  // stays on the right day.
  const std::vector<std::tuple<const char*, int, std::optional<std::string>>> cases = {
      {"2025-01-30T23:00:00.000Z", 60, "2025-01-31"},  // local midnight in Paris, winter
      {"2025-06-30T22:00:00Z", 120, "2025-07-01"},
      // A summer day chosen while the page is on winter time, and the other way round.
      {"2025-06-30T22:00:00Z", 60, "2025-07-01"},
      {"2025-01-30T23:00:00Z", 120, "2025-01-31"},
      {"2025-12-31T23:00:00+00:00", 0, "2026-01-01"},
      {"2025-03-01T00:00:00-0500", -300, "2025-03-01"},
      {"2025-03-01T10:00:00", 60, "2025-03-01"},  // local already: left as written
      {"2025-03-01", -300, "2025-03-01"},
      {"2025-02-30T10:00:00Z", 0, std::nullopt},
  };
  // The second argument applies to text that carries a zone. A plain date or a local time keeps
  // its day even with an offset of -300, and a day that does not exist gives an empty optional
  // even with a zone.
  for (const auto& [text, offset, day] : cases) EXPECT_EQ(normalizeIsoDate(Value(text), offset), day) << text;
  // Shows that the offset of the context reaches the date conversion: the corrected day, 31
  // January, is the one that is then widened to a whole-day range.
  ConversionContext paris;
  paris.utcOffsetMinutes = 60;
  const Value tree = convertFilters(*findFilterCatalogue("client"),
                                    json(R"([{"key":"creationDateRange","operator":"=","value":"2025-01-30T23:00:00.000Z"}])"), paris);
  EXPECT_EQ(toJsonText(tree.at("Conditions")), R"([{"Rule":{"CreationDate":">=2025-01-31"}},{"Rule":{"CreationDate":"<2025-02-01"}}])");
}

// A filter marked isLocalFilter is left out of the tree even when it names a field, as note does
// here, and a key without a spec is skipped without an error. The result is still a full tree with
// its AND operator and an empty list, so callers need no special case.
TEST(GenericFilterConverter, LocalAndUnknownFiltersAddNothing) {
  const Value specs = json(R"([{"key":"__local_modifiedRows","type":"boolean","fieldName":"","isLocalFilter":true},
                               {"key":"note","type":"text","fieldName":"Note","isLocalFilter":true}])");
  const Value tree = convertFilters(specs, Value::object(),
                                    json(R"([{"key":"__local_modifiedRows","value":true},{"key":"note","value":"x"},
                                             {"key":"elsewhere","value":"y"}])"),
                                    {});
  EXPECT_EQ(toJsonText(tree), R"({"Operator":"AND","Conditions":[]})");
}

// Shows the order of decision with small specs made for the test: the key's own conversion is
// asked first, and the filter's type is used when that conversion has no answer. No answer and an
// empty list of conditions are different results and must stay so.
TEST(GenericFilterConverter, CustomConversionsAreFinalUnlessTheyGiveNothing) {
  const Value specs = json(R"([{"key":"state","type":"select","fieldName":"State",
                                "options":[{"value":"A","label":"A","conditions":[{"field":"State","not":"Z"}]}]},
                               {"key":"flag","type":"boolean","fieldName":"Flag"}])");
  // The byType setting sends values outside the option table on to the type's conversion. For
  // flag, the table gives an empty list for true.
  const Value conversions = json(R"({"state":{"kind":"options","valueType":"text","unknown":"byType"},
                                     "flag":{"kind":"boolean","true":[]}})");
  const auto convert = [&](const char* filters) {
    return toJsonText(convertFilters(specs, conversions, json(filters), {}).at("Conditions"));
  };
  // A condition written with not puts an exclamation mark before the value, so Z becomes !Z.
  EXPECT_EQ(convert(R"([{"key":"state","value":"A"}])"), R"([{"Rule":{"State":"!Z"}}])");
  // Outside the table: converted as a select; a number is not an option value at all.
  EXPECT_EQ(convert(R"([{"key":"state","value":"B"}])"), R"([{"Rule":{"State":"B"}}])");
  // The option values are declared as text, so the number 3 matches none; it then passes as a
  // select value and is written as the text 3.
  EXPECT_EQ(convert(R"([{"key":"state","value":3}])"), R"([{"Rule":{"State":"3"}}])");
  // An empty list is the conversion's answer: the type is not tried.
  EXPECT_EQ(convert(R"([{"key":"flag","value":true}])"), "[]");
  // A spec carried by the filter itself is used as it is.
  EXPECT_EQ(convert(R"([{"spec":{"key":"x","type":"text","fieldName":"Label"},"value":"ab"}])"),
            R"([{"Rule":{"Label":"%ab"}}])");
}

// One typed text is searched in several fields at once, joined in an OR group that counts as a
// single condition of the root's AND. Without the group, a client would have to match in each of
// the fields.
TEST(CompositeFilters, NameAddressPhoneAndNoEmail) {
  const char* name = R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"physicalEntity.LastName":"%dupont"}},)"
                     R"({"Rule":{"physicalEntity.FirstName":"%dupont"}},{"Rule":{"legalEntity.Name":"%dupont"}}]}}])";
  // The text is trimmed before the search, so a blank one adds nothing. The field paths depend on
  // the entity: a client reaches its address through site, a technician directly, and a contract
  // finds the client's name through siteClient. For noEmail, true also counts when written as
  // text, while false adds no rule, since it does not mean that an email is required.
  expectConversions({
      {"client", R"([{"key":"clientName","value":"  dupont "}])", name},
      {"client", R"([{"key":"clientName","value":"   "}])", "[]"},
      {"client", R"([{"key":"clientAddress","value":"Lyon"}])",
       R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"site.address.Address1":"%Lyon"}},)"
       R"({"Rule":{"site.address.Zip":"%Lyon"}},{"Rule":{"site.address.City":"%Lyon"}}]}}])"},
      {"technician", R"([{"key":"technicianAddress","value":"Lyon"}])",
       R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"address.Address1":"%Lyon"}},)"
       R"({"Rule":{"address.Zip":"%Lyon"}},{"Rule":{"address.City":"%Lyon"}}]}}])"},
      {"client", R"([{"key":"clientPhone","value":"06"}])",
       R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"HomePhone":"%06"}},{"Rule":{"OfficePhone":"%06"}},)"
       R"({"Rule":{"MobilePhone":"%06"}},{"Rule":{"SecondMobilePhone":"%06"}}]}}])"},
      {"salesperson", R"([{"key":"salespersonPhone","value":"06"}])",
       R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"Phone":"%06"}},{"Rule":{"MobilePhone":"%06"}},)"
       R"({"Rule":{"WorkMobilePhone":"%06"}}]}}])"},
      {"client", R"([{"key":"noEmail","value":true}])", R"([{"Rule":{"Email":"null"}}])"},
      {"technician", R"([{"key":"noEmail","value":"true"}])", R"([{"Rule":{"Email":"null"}}])"},
      {"client", R"([{"key":"noEmail","value":false}])", "[]"},
      // The contract's client-name filter searches the site client's client.
      {"contract", R"([{"key":"clientName","value":"Martin"}])",
       R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"siteClient.client.physicalEntity.LastName":"%Martin"}},)"
       R"({"Rule":{"siteClient.client.physicalEntity.FirstName":"%Martin"}},)"
       R"({"Rule":{"siteClient.client.legalEntity.Name":"%Martin"}}]}}])"},
      {"movement", R"([{"key":"clientName","value":" "}])", "[]"},
      {"movement", R"([{"key":"clientName","value":" Dup "}])",
       R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"siteClient.client.physicalEntity.LastName":"%Dup"}},)"
       R"({"Rule":{"siteClient.client.physicalEntity.FirstName":"%Dup"}},)"
       R"({"Rule":{"siteClient.client.legalEntity.Name":"%Dup"}}]}}])"},
      // The movement list offers companies: one chosen selects the movements of its agencies.
      {"movement", R"([{"key":"agencyId","value":["co1"]}])", R"([{"Rule":{"agency.CompanyId":"co1"}}])"},
  });
}

// Reads the label that the suggestions write, a name and a reference with a long dash between
// them. When a reference follows the dash, the rule is an exact one on that reference. Otherwise
// the trimmed text is searched in the reference and in the three name fields, with the percent
// sign.
TEST(CompositeFilters, PayingClient) {
  // For A — B — C7 the cut is at the last dash, so a name containing one still works and the
  // reference is C7. With Dupont — and nothing after it, the dash stays in the text searched.
  expectConversions({
      {"invoice", R"([{"key":"payingClient","value":"Jean Dupont — C0042"}])", R"([{"Rule":{"PayingClient.Reference":"C0042"}}])"},
      // The last separator counts; a blank part after it searches the whole text.
      {"quotation", R"([{"key":"payingClient","value":"A — B — C7 "}])", R"([{"Rule":{"PayingClient.Reference":"C7"}}])"},
      {"quotation", R"([{"key":"payingClient","value":"Dupont — "}])",
       R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"PayingClient.Reference":"%Dupont —"}},)"
       R"({"Rule":{"PayingClient.physicalEntity.LastName":"%Dupont —"}},)"
       R"({"Rule":{"PayingClient.physicalEntity.FirstName":"%Dupont —"}},)"
       R"({"Rule":{"PayingClient.legalEntity.Name":"%Dupont —"}}]}}])"},
      {"invoice", R"([{"key":"payingClient","value":"Dupont"}])",
       R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"PayingClient.Reference":"%Dupont"}},)"
       R"({"Rule":{"PayingClient.physicalEntity.LastName":"%Dupont"}},)"
       R"({"Rule":{"PayingClient.physicalEntity.FirstName":"%Dupont"}},{"Rule":{"PayingClient.legalEntity.Name":"%Dupont"}}]}}])"},
  });
}

// The ranges run from the first day to the day after the last, which is excluded. Weeks start on
// Monday: 15 June 2025 is a Sunday and belongs to the week of the 9th, while the 16th opens the
// next one. The month of 10 December ends before 1 January of the next year, and the day after 29
// February 2024 is 1 March.
TEST(PredefinedFilters, DaysRelativeToTheGivenToday) {
  // Option 7 of quotation mixes fixed rules with one that holds the given day itself, as a closed
  // limit: a relaunch due on 2025-03-04 is included.
  expectConversions({
      {"appointment", R"([{"key":"predefined","value":"thisWeek"}])",
       R"([{"Rule":{"StartDatetime":">=2025-06-09"}},{"Rule":{"StartDatetime":"<2025-06-16"}}])", "2025-06-15"},
      {"appointment", R"([{"key":"predefined","value":"thisWeek"}])",
       R"([{"Rule":{"StartDatetime":">=2025-06-16"}},{"Rule":{"StartDatetime":"<2025-06-23"}}])", "2025-06-16"},
      {"appointment", R"([{"key":"predefined","value":"thisMonth"}])",
       R"([{"Rule":{"StartDatetime":">=2025-12-01"}},{"Rule":{"StartDatetime":"<2026-01-01"}}])", "2025-12-10"},
      {"appointment", R"([{"key":"predefined","value":"today"}])",
       R"([{"Rule":{"StartDatetime":">=2024-02-29"}},{"Rule":{"StartDatetime":"<2024-03-01"}}])", "2024-02-29"},
      {"call", R"([{"key":"predefined","value":"today"}])",
       R"([{"Rule":{"CallDateTime":">=2025-12-31"}},{"Rule":{"CallDateTime":"<2026-01-01"}}])", "2025-12-31"},
      {"quotation", R"([{"key":"predefined","value":7}])",
       R"([{"Rule":{"Completed":"true"}},{"Rule":{"CustomerOrder":"false"}},{"Rule":{"Relaunch":"<=2025-03-04"}}])", "2025-03-04"},
      // Without today an option relative to it adds nothing.
      {"appointment", R"([{"key":"predefined","value":"today"}])", "[]"},
  });
}

// Each option of a text table stands for a fixed set of conditions. A value outside the table, or
// a number where the table holds text, adds nothing, so no rule is made from an unknown option.
TEST(PredefinedFilters, TextOptionTables) {
  // The shape differs by catalogue: the appointment options put their rules straight under the
  // root, whereas those of contract and collectiveContract come wrapped in an AND group, even for
  // a single rule. Both select the same records, but the tests compare the exact tree.
  expectConversions({
      {"appointment", R"([{"key":"predefined","value":"toAssignToApp"}])",
       R"([{"Rule":{"ExportedToApp":"false"}},{"Rule":{"FeedbackFromApp":"false"}},{"Rule":{"WorkOrderOnApp":"false"}}])"},
      {"appointment", R"([{"key":"predefined","value":"noDate"}])", R"([{"Rule":{"StartDatetime":"null"}}])"},
      {"appointment", R"([{"key":"predefined","value":"elsewhere"}])", "[]"},
      {"appointment", R"([{"key":"predefined","value":1}])", "[]"},
      {"contract", R"([{"key":"predefined","value":"withAbsences"}])",
       R"([{"Group":{"Operator":"AND","Conditions":[{"Rule":{"AbsenceCount":">0"}}]}}])"},
      {"contract", R"([{"key":"predefined","value":"paidPlannedNotDone"}])",
       R"([{"Group":{"Operator":"AND","Conditions":[{"Rule":{"MaintenancePlanningDate":"!null"}},)"
       R"({"Rule":{"MaintenanceDone":"false"}},{"Rule":{"ContractPaymentDate":"!null"}}]}}])"},
      {"collectiveContract", R"([{"key":"predefined","value":"renewable"}])",
       R"([{"Group":{"Operator":"AND","Conditions":[{"Rule":{"Renewable":"true"}},{"Rule":{"Obsolete":"false"}}]}}])"},
      {"call", R"([{"key":"source","value":"fromSupplier"}])", R"([{"Rule":{"ArticleSupplierId":"!null"}}])"},
      {"call", R"([{"key":"predefined","value":"notProcessed"}])", R"([{"Rule":{"Processed":"false"}}])"},
      {"technician", R"([{"key":"predefined","value":"active"}])", R"([{"Rule":{"Obsolete":"false"}}])"},
      {"technician", R"([{"key":"predefined","value":"retired"}])", "[]"},
  });
}

// These tables are keyed by numbers, and the type has to match: the text 1 is no option where the
// number 1 is. An unknown number such as 99 adds nothing either.
TEST(PredefinedFilters, NumberOptionTables) {
  // Option 8 of quotation depends on cached states. No lookup is given here, and it yields a rule
  // on the Id -1 instead of an empty list, which would have left the quotations unfiltered.
  expectConversions({
      {"quotation", R"([{"key":"predefined","value":4}])", R"([{"Rule":{"CustomerOrder":"true"}},{"Rule":{"Invoiced":"false"}}])"},
      {"quotation", R"([{"key":"predefined","value":6}])", R"([{"Rule":{"CustomerOrder":"true"}},{"Rule":{"Invoiced":"false"}}])"},
      {"quotation", R"([{"key":"predefined","value":5}])",
       R"([{"Rule":{"CustomerOrder":"true"}},{"Rule":{"Invoiced":"false"}},{"Rule":{"Appointments.Id":"*"}}])"},
      {"quotation", R"([{"key":"predefined","value":8}])", R"([{"Rule":{"Id":"-1"}}])"},
      {"quotation", R"([{"key":"predefined","value":"1"}])", "[]"},
      {"invoice", R"([{"key":"predefined","value":3}])",
       R"([{"Rule":{"NetToPay":">0"}},{"Rule":{"WithheldOnGuaranteeAmount":"!0"}}])"},
      {"invoice", R"([{"key":"predefined","value":2}])",
       R"([{"Rule":{"NetToPay":">0"}},{"Group":{"Operator":"OR","Conditions":[{"Rule":{"WithheldOnGuaranteeAmount":"0"}},)"
       R"({"Rule":{"WithheldOnGuaranteeAmount":"null"}}]}}])"},
      {"invoice", R"([{"key":"predefined","value":99}])", "[]"},
      {"deliveryNote", R"([{"key":"predefined","value":1}])",
       R"([{"Rule":{"TotalAmountIncludingTax":"!0"}},{"Rule":{"InvoiceId":"null"}}])"},
      {"paymentReceipt", R"([{"key":"predefined","value":1}])", R"([{"Rule":{"RemainingAmount":">0"}},{"Rule":{"Cancelled":"false"}}])"},
      {"bottle", R"([{"key":"predefined","value":1}])", R"([{"Rule":{"Remaining":"<=0"}}])"},
      {"constructionSite", R"([{"key":"predefined","value":1}])", R"([{"Rule":{"Finished":"false"}}])"},
      {"purchase", R"([{"key":"supplierOrderStatus","value":1}])", R"([{"Rule":{"SupplierOrderId":"null"}}])"},
      {"purchase", R"([{"key":"supplierOrderStatus","value":2}])", R"([{"Rule":{"SupplierOrderId":"!null"}}])"},
      {"supplierOrder", R"([{"key":"predefined","value":1}])", R"([{"Rule":{"Closed":"false"}}])"},
      {"movement", R"([{"key":"predefined","value":5},{"key":"dateRange","operator":">=","value":"2025-01-01"}])",
       R"([{"Rule":{"Reserved":"true"}},{"Group":{"Operator":"OR","Conditions":[{"Rule":{"movementType.Direction":"A"}},)"
       R"({"Rule":{"movementType.Direction":"E"}}]}},{"Rule":{"PreparedReservation":"false"}},{"Rule":{"Date":">=2025-01-01"}}])"},
      {"movement", R"([{"key":"predefined","value":"5"}])", "[]"},
  });
}

// Gives option 8 the lookup it needs. The quotation states whose InformClient is true are kept and
// their Ids joined in the order of the cache, so s1 and s3 give s1,s3 and s2 is dropped.
TEST(PredefinedFilters, InformingQuotationStatesComeFromTheCache) {
  ConversionContext context;
  context.cachedRecords = [](std::string_view store) {
    // Answering for one store alone makes the test fail if the converter asks for the records
    // under another name.
    if (store != "quotationState") return std::vector<Value>{};
    return std::vector<Value>{json(R"({"Id":"s1","InformClient":true})"), json(R"({"Id":"s2","InformClient":false})"),
                              json(R"({"Id":"s3","InformClient":true})")};
  };
  expectConversions({{"quotation", R"([{"key":"predefined","value":8}])", R"([{"Rule":{"QuotationStateId":"s1,s3"}}])"}},
                    context);
}

// The two answers of such a filter are separate tables, and one may be empty: aidsAndGrants adds
// nothing for false. Where both exist they complete each other. An invoice counts as for a
// contract when either field says so, hence the OR, and as not for a contract when neither does,
// hence two rules under the AND.
TEST(SpecialConversions, BooleanTables) {
  // Text is accepted for both answers, as with the text false on aidsPaid. What other text does
  // depends on the filter: maybe adds nothing to forContract, while yes on emailSent is taken like
  // false. Null adds nothing.
  expectConversions({
      {"invoice", R"([{"key":"forContract","value":false}])",
       R"([{"Rule":{"ForContract":"false"}},{"Rule":{"CollectiveContractId":"null"}}])"},
      {"invoice", R"([{"key":"forContract","value":true}])",
       R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"ForContract":"true"}},{"Rule":{"CollectiveContractId":"!null"}}]}}])"},
      {"invoice", R"([{"key":"forContract","value":"maybe"}])", "[]"},
      {"invoice", R"([{"key":"aidsAndGrants","value":false}])", "[]"},
      {"invoice", R"([{"key":"aidsPaid","value":"false"}])", R"([{"Rule":{"CeePaid":"false"}},{"Rule":{"AnahPaid":"false"}}])"},
      {"invoice", R"([{"key":"financing","value":true}])",
       R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"FinancingAmount":"!0"}},{"Rule":{"FinancingAcceptanceDate":"!null"}}]}}])"},
      {"quotation", R"([{"key":"emailSent","value":false}])", R"([{"Rule":{"EmailDate":"null"}}])"},
      {"quotation", R"([{"key":"emailSent","value":"yes"}])", R"([{"Rule":{"EmailDate":"null"}}])"},
      {"quotation", R"([{"key":"emailSent","value":null}])", "[]"},
      {"quotation", R"([{"key":"financement","value":false}])", "[]"},
      {"contract", R"([{"key":"cancelled","value":false}])", R"([{"Rule":{"CancellationDate":"null"}}])"},
      {"contract", R"([{"key":"cancelled","value":"true"}])", R"([{"Rule":{"CancellationDate":"!null"}}])"},
      {"deviceType", R"([{"key":"hasArticle","value":true}])", R"([{"Rule":{"ArticleId":"!null"}}])"},
      {"deviceType", R"([{"key":"hasNoContractDate","value":false}])", R"([{"Rule":{"NoContractDate":"null"}}])"},
  });
}

// The contract type C also takes in records whose type is empty or null, so those are not lost
// from the list. X has no entry of its own and is converted as a plain select with one rule.
TEST(SpecialConversions, SearchAndContractTypeFilters) {
  expectConversions({
      {"call", R"([{"key":"search","value":"fuite"}])",
       R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"Object":"%fuite"}},{"Rule":{"Answer":"%fuite"}}]}}])"},
      {"call", R"([{"key":"search","value":""}])", "[]"},
      {"interventionType", R"([{"key":"contractType","value":"C"}])",
       R"([{"Group":{"Operator":"OR","Conditions":[{"Rule":{"ContractType":"C"}},{"Rule":{"ContractType":""}},)"
       R"({"Rule":{"ContractType":"null"}}]}}])"},
      {"interventionType", R"([{"key":"contractType","value":"X"}])", R"([{"Rule":{"ContractType":"X"}}])"},
  });
}

// Suggestions are asked from the store that holds the field, so just the last segment of the path
// is used, both in the rule and in groupBy: siteClient.client.Reference becomes Reference.
TEST(FilterSuggestions, RequestGroupsByTheLastSegmentAndRowsDropEmptyValues) {
  const Value request = filterSuggestionsRequest("client", "siteClient.client.Reference", "C00", 2);
  EXPECT_EQ(toJsonText(request),
            R"({"store":"client","page":2,"pageSize":15,"filter":{"Operator":"AND","Conditions":[{"Rule":{"Reference":"%C00"}}]},)"
            R"("groupBy":"Reference","log":"Error fetching filter suggestions for client:"})");
  // Pages count from 1, so a page of 0 is raised to 1.
  EXPECT_EQ(filterSuggestionsRequest("client", "Reference", "x", 0).at("page"), 1);
  // Rows are read under the same last segment. Empty text, a missing field and null give no
  // suggestion, and a number is turned into text.
  const std::vector<std::string> values =
      filterSuggestionsFromRows("siteClient.client.Reference", json(R"([{"Reference":"C001"},{"Reference":""},{},
                                                                         {"Reference":null},{"Reference":42}])"));
  EXPECT_EQ(values, (std::vector<std::string>{"C001", "42"}));
}

// A composite has one request per field it searches, four for the client's phone, and their
// answers are merged into a single list.
TEST(FilterSuggestions, CompositesMergeTheirAnswersDistinctAndCutAtAPage) {
  const Value& phone = *findFilterCatalogue("client")->spec("clientPhone");
  const Value requests = compositeSuggestionsRequests(phone, "06", 1).value();
  ASSERT_EQ(requests.at("requests").size(), 4u);
  EXPECT_EQ(requests.at("requests")[3].at("groupBy"), "SecondMobilePhone");
  EXPECT_EQ(requests.at("log"), "Error fetching client phone suggestions:");
  // A blank text still gives a result, with no request in it; the empty optional on the next line
  // is kept for a spec that is no composite.
  EXPECT_TRUE(compositeSuggestionsRequests(phone, " \t", 1)->at("requests").empty());
  EXPECT_FALSE(compositeSuggestionsRequests(*findFilterCatalogue("client")->spec("reference"), "x").has_value());
  // Twenty distinct numbers over the four queries, one repeated: the first fifteen.
  Value answers = Value::array();
  for (int q = 0; q < 4; ++q) {
    Value rows = Value::array();
    // Takes the field name from the catalogue's own query, so each row has the shape that its
    // query would return. The numbers run from 060 in the first answer to 0619 at the end of the
    // fourth.
    for (int i = 0; i < 5; ++i) rows.push_back(Value{{phone.at("suggestions").at("queries")[q].at("field").get<std::string>(),
                                                      "06" + std::to_string(q * 5 + i)}});
    answers.push_back(std::move(rows));
  }
  // Puts the first row over the one holding 065. That leaves 19 distinct numbers, and 066 follows
  // 064 in the merged list.
  answers[1][0] = answers[0][0];
  // Phone rows carry their text themselves, so no record lookup is needed.
  const std::vector<std::string> texts = compositeSuggestionsFromAnswers(phone, answers, nullptr);
  ASSERT_EQ(texts.size(), 15u);
  EXPECT_EQ(texts[4], "064");
  EXPECT_EQ(texts[5], "066");
}

// Client rows hold the Ids of their entities and not the names, so labels are put together from
// records already in the cache. The stub lookup answers for two Ids and gives an empty optional
// for others.
TEST(FilterSuggestions, PayingClientLabelsFromCachedEntities) {
  const CachedRecordLookup cached = [](std::string_view store, std::string_view id) -> std::optional<Value> {
    if (store == "physicalEntity" && id == "pe1") return json(R"({"LastName":" Dupont","FirstName":""})");
    if (store == "legalEntity" && id == "le1") return json(R"({"Name":""})");
    return std::nullopt;
  };
  // The legal entity exists but its name is empty, so the physical entity is used. Its last name
  // is trimmed, and the empty first name leaves no space behind.
  EXPECT_EQ(clientLabelFromStores(json(R"({"LegalEntityId":"le1","PhysicalEntityId":"pe1"})"), cached), "Dupont");
  EXPECT_FALSE(clientLabelFromStores(json(R"({"LegalEntityId":"le1"})"), cached).has_value());
  const Value& paying = *findFilterCatalogue("quotation")->spec("payingClient");
  // A row without a name shows its reference alone, without the dash, and a row whose reference is
  // null is dropped.
  EXPECT_EQ(compositeSuggestionsFromAnswers(
                paying, json(R"([[{"Reference":"C1","PhysicalEntityId":"pe1"},{"Reference":"C2"},{"Reference":null}]])"), cached),
            (std::vector<std::string>{"Dupont — C1", "C2"}));
}

// Goes from an entity to its catalogue and default configuration, then to the keys in the order in
// which they are offered.
TEST(DefaultConfigurations, FiltersOfferedByDefault) {
  const auto keys = [](const char* entity) {
    const FilterCatalog* c = findFilterCatalogue(entity);
    const Value specs = selectDefaultFilterSpecs(c->specs, findDefaultConfig(entity)->defaultFilters);
    std::vector<std::string> out;
    for (const Value& s : specs) out.push_back(s.at("key").get<std::string>());
    return out;
  };
  const std::vector<std::string> client = keys("client");
  ASSERT_EQ(client.size(), 25u);
  EXPECT_EQ(client.front(), "clientName");
  // An empty list of default filters is an answer: the agency catalogue has 3 specs, and none is
  // offered.
  EXPECT_TRUE(keys("agency").empty());
  // This entity states no list at all, so the filters come from the catalogue itself. The two
  // cases must not be treated alike.
  EXPECT_EQ(keys("constructionSite"),
            (std::vector<std::string>{"predefined", "dateRange", "payingClientId", "constructionSiteTypeId", "salespersonId",
                                      "technicianId", "constructionSiteGroupId", "constructionSiteStateId", "agencyId",
                                      "constructionSiteNumber"}));
  // Keys the catalogue lacks are left out.
  const Value specs = json(R"([{"key":"a","type":"text"},{"key":"b","type":"text","visible":false}])");
  // The order is that of the keys asked for, not of the specs, and a spec marked as not visible is
  // still given when its key is named.
  EXPECT_EQ(toJsonText(selectDefaultFilterSpecs(specs, std::vector<std::string>{"b", "zz", "a"})),
            R"([{"key":"b","type":"text","visible":false},{"key":"a","type":"text"}])");
}

// The content is text with a version number and the filters in order. A filter that has a factory
// value carries it, while the others are written with their key alone, which keeps them in the
// list but inactive.
TEST(DefaultConfigurations, FactoryFilterContent) {
  const EntityDefaultConfig* purchase = findDefaultConfig("purchase");
  EXPECT_EQ(buildDefaultFilterContent(purchase->defaultFilters, purchase->defaultFilterValues).value(),
            R"({"v":2,"filters":[{"key":"supplierOrderStatus","value":1},{"key":"articleSupplierId"},)"
            R"({"key":"senderTechnicianId"},{"key":"siteClientReference"},{"key":"constructionSiteId"},)"
            R"({"key":"companyId"},{"key":"depotId"}]})");
  // Ties the factory value 1 written above to the named constant of the purchase catalogue, so the
  // two cannot drift apart.
  EXPECT_EQ(findFilterCatalogue("purchase")->constants.at("PURCHASE_IN_PREPARATION"), 1);
  const EntityDefaultConfig* technician = findDefaultConfig("technician");
  // 55 is the length of the expected text: just the first filter and its value are pinned, not the
  // filters after it.
  EXPECT_EQ(buildDefaultFilterContent(technician->defaultFilters, technician->defaultFilterValues).value().substr(0, 55),
            R"({"v":2,"filters":[{"key":"predefined","value":"active"})");
  const EntityDefaultConfig* client = findDefaultConfig("client");
  // Client offers 25 filters by default, yet there is no content to write for it: the empty
  // optional is not the same as a list of bare keys.
  EXPECT_FALSE(buildDefaultFilterContent(client->defaultFilters, client->defaultFilterValues).has_value());
  // Factory values of keys outside the default filters come after them.
  EXPECT_EQ(buildDefaultFilterContent(std::vector<std::string>{"a"}, json(R"([{"key":"b","value":2}])")).value(),
            R"({"v":2,"filters":[{"key":"a"},{"key":"b","value":2}]})");
  // Without default filters the list is made from the values alone, and false counts as a value to
  // be kept.
  EXPECT_EQ(buildDefaultFilterContent(std::nullopt, json(R"([{"key":"b","value":false}])")).value(),
            R"({"v":2,"filters":[{"key":"b","value":false}]})");
}

// The view's own order wins over the order of the available columns: Email is passed first but
// comes out last. Columns of the view that are not available are left out, and Other, which the
// view does not name, is not added.
TEST(DefaultConfigurations, DefaultViewKeepsAvailableColumnsInOrder) {
  const EntityDefaultConfig* client = findDefaultConfig("client");
  ASSERT_EQ(client->defaultViewColumns.size(), 13u);
  EXPECT_EQ(defaultViewColumns(*client, {"Email", "Reference", "DisplayName", "Other"}),
            (std::vector<std::string>{"DisplayName", "Reference", "Email"}));
  // An absent list and a present one are told apart here because the filters offered depend on it.
  EXPECT_FALSE(findDefaultConfig("constructionSite")->defaultFilters.has_value());
  EXPECT_TRUE(findDefaultConfig("agency")->defaultFilters.has_value());
}

}  // namespace
}  // namespace vorlane::catalogues
