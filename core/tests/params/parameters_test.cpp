// The parameter catalogue against its data file, and reading settings from records.
#include "vorlane/params/parameters.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "vorlane/params/catalogue.hpp"
#include "test_paths.hpp"

namespace vorlane::params {
namespace {

// Compares the parameter catalogue entry by entry with its JSON data, then follows records through
// ParameterSet and the reading functions to typed values. Small records are handed to setRecords
// and read back with value, getTypedValue or isOn. The set remembers which absent names it has
// reported, even after a reload, so the order of calls inside a test matters.
Value loadData() {
  std::ifstream in(test_paths::coreDataDir() + "/parameters.json");
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = parseJson(text.str());
  return parsed ? parsed.value() : Value();
}

TEST(ParameterCatalogue, HoldsEverySettingOfTheDataInOrder) {
  const Value data = loadData();
  const Value& settings = data.at("settings");
  auto catalogue = parameterCatalogue();
  ASSERT_EQ(catalogue.size(), 383u);
  // Asserted before the loop, which reads the data at the catalogue's positions.
  ASSERT_EQ(settings.size(), catalogue.size());
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    const ParameterInfo& info = catalogue[i];
    const Value& s = settings[i];
    EXPECT_EQ(info.key, s.at("key").get<std::string>());
    EXPECT_EQ(parameterKindName(info.kind), s.at("kind").get<std::string>()) << info.key;
    EXPECT_EQ(info.label, s.at("label").get<std::string>()) << info.key;
    // What the data leaves out must come out neutral: an empty unit, no minimum, zero options, not
    // masked.
    EXPECT_EQ(info.unit, s.value("unit", std::string())) << info.key;
    EXPECT_EQ(info.hasMin, s.contains("min")) << info.key;
    EXPECT_EQ(info.options.size(), s.contains("options") ? s.at("options").size() : 0u) << info.key;
    EXPECT_EQ(info.masked, s.value("masked", false)) << info.key;
    const Value& dflt = parameterDefault(info.key);
    // Defaults are compared as JSON text, which tells the number 20 from the text "20". A setting
    // without a default must give undefined.
    if (s.contains("default"))
      EXPECT_EQ(toJsonText(dflt), toJsonText(s.at("default"))) << info.key;
    else
      EXPECT_TRUE(isUndefined(dflt)) << info.key;
    EXPECT_TRUE(isParameterKey(info.key));
  }
  EXPECT_EQ(catalogue.front().key, "priceIncludingVat");
  EXPECT_EQ(catalogue.back().key, "kvarnTipFormulaCounter");
  EXPECT_EQ(PARAMETER_KEYS::vatRate, "vatRate");
  EXPECT_EQ(PARAMETER_KEYS::CRIWithReport, "CRIWithReport");
}

TEST(ParameterCatalogue, PageOnlyNamesHaveLabelsButAreNotSettings) {
  auto pages = pageOnlyParameterLabels();
  ASSERT_EQ(pages.size(), 54u);
  for (const auto& page : pages) {
    // parameterLabel answers for settings and page-only names alike, whereas isParameterKey and
    // findParameter know the settings alone. A label is therefore no proof that a setting exists.
    EXPECT_FALSE(isParameterKey(page.name)) << page.name;
    EXPECT_EQ(parameterLabel(page.name), page.label);
  }
  EXPECT_FALSE(isParameterKey("activeCTI"));
  EXPECT_EQ(parameterLabel("activeCTI"), "Activer le CTI");
  EXPECT_EQ(findParameter("activeCTI"), nullptr);
}

Record parameter(const char* name, Value value, const char* type) {
  return Record{{"Name", name}, {"Value", std::move(value)}, {"Type", type}, {"Length", 10}};
}

TEST(ParameterSet, FirstRecordOfANameWins) {
  ParameterSet set;
  // Both records bear one name: 19.6 comes first and is kept, 5 is ignored.
  set.setRecords({parameter("vatIncludingRate1", "19.6", "decimal"), parameter("vatIncludingRate1", "5", "decimal")});
  EXPECT_EQ(toJsonText(set.value(PARAMETER_KEYS::vatIncludingRate1)), "19.6");
}

TEST(ParameterSet, ReportsAMissingNameOnceAndOnlyWhenRecordsAreHeld) {
  ParameterSet set;
  EXPECT_TRUE(isUndefined(set.getTypedValue("stock")));
  EXPECT_TRUE(set.takeMissing().empty());  // nothing loaded yet: no report

  set.setRecords({parameter("vatRate", "20", "decimal")});
  EXPECT_FALSE(set.isOn("stock"));
  EXPECT_TRUE(isUndefined(set.getTypedValue("stock")));
  // The default is returned, yet the name still counts as missing and is reported.
  EXPECT_EQ(toJsonText(set.value("vatIncludingRate2")), "20");  // the default
  // Names come in the order first asked for; stock was asked for twice and is listed once.
  EXPECT_EQ(set.takeMissing(), (std::vector<std::string>{"stock", "vatIncludingRate2"}));

  // Reloading does not report a name again.
  set.setRecords({parameter("vatRate", "20", "decimal")});
  set.getTypedValue("stock");
  EXPECT_TRUE(set.takeMissing().empty());
}

TEST(ParameterSet, ATextTrueSwitchesNothingOn) {
  ParameterSet set;
  // The type decides, not the look of the text: "true" as varchar stays a text, while "1" as bit
  // is on. The spaces around TRELM47 do not prevent the match.
  set.setRecords({parameter("clientPhoneMandatory", "true", "varchar"), parameter("stock", "1", "bit"),
                  parameter("specific", " TRELM47 ", "varchar")});
  EXPECT_FALSE(set.isOn(PARAMETER_KEYS::clientPhoneMandatory));
  EXPECT_TRUE(set.isOn(PARAMETER_KEYS::stock));
  EXPECT_TRUE(isSpecificCustomer(set));
}

TEST(ParameterReading, NonTextValuesAreReadAsTheirText) {
  EXPECT_EQ(toJsonText(typedParameterValue(parameter("x", 12, "int"))), "12");
  EXPECT_EQ(toJsonText(typedParameterValue(parameter("x", true, "bit"))), "true");
  // An object has no text to read, so it gives undefined rather than its JSON.
  EXPECT_TRUE(isUndefined(typedParameterValue(parameter("x", Value::object(), "varchar"))));
  // Infinity is refused as a decimal, while a number lacking digits on one side of the point is
  // accepted: ".5" is 0.5 and "-1." is -1.
  EXPECT_TRUE(isUndefined(typeParameterText("decimal", "Infinity")));
  EXPECT_EQ(toJsonText(typeParameterText("decimal", ".5")), "0.5");
  EXPECT_EQ(toJsonText(typeParameterText("decimal", "-1.")), "-1");
}

}  // namespace
}  // namespace vorlane::params
