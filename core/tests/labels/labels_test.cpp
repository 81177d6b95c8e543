/*
 * Checks label lookup from the outside in: first the texts that field and entity lookups return,
 * with their fallbacks to French or to a humanised name, then merging, interpolation and language
 * switching, and last the embedded tables against one another and against two JSON data files. The
 * merge test fills a store of its own, so its bundles stay apart from the embedded tables. The
 * current language is shared by the whole process, so a test that switches it must put French back
 * before it ends. The two catalogue tests skip when their data file cannot be opened.
 */
#include "vorlane/labels/labels.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vorlane/labels/language.hpp"
#include "vorlane/labels/tables.hpp"
#include "test_paths.hpp"

namespace vorlane::labels {
namespace {

// Each case names its language, so the expected label does not depend on the current language or
// on the order in which tests run.
struct FieldCase {
  const char* endpoint;
  const char* field;
  const char* language;
  const char* label;
};

TEST(FieldLabel, ReadsTheTablesAndFallsBackToTheHumanisedName) {
  const FieldCase cases[] = {
      {"client", "ClientTypeId", "fr", "Type client"},
      {"client", "ClientTypeId", "en", "Client Type"},
      {"client", "ClientTypeId", "es", "Tipo de cliente"},
      {"client", "Id", "fr", "Id"},                   // no label for the record id
      {"siteDevice", "EntryDate", "fr", "Entry Date"},  // entity without label table
      {"parameter", "vatRate", "fr", "TVA"},
      {"parameter", "tableTva", "fr", "TVA"},         // a parameter page entry, not a setting
      {"appointment", "Duration", "fr", "Durée"},
      {"appointment", "Duration", "en", "Duration"},
      {"appointment", "Duration", "es", "Duración"},
      {"invoice", "NetToPay", "en", "Net to Pay"},
      {"invoice", "NetToPay", "es", "Neto a pagar"},
      {"siteClient", "ClientTypeId", "en", "Quality"},
      {"client", "Gni", "es", "RIB"},
      {"invoice", "AgencyId", "fr", "Société"},
      {"parameter", "workOrderControls", "fr", "Cadre \"mesures\" :"},  // kept as written
      {"_grouped", "DeviceInfo", "en", "Apparatus"},
      {"_sc", "RoleClient", "es", "Rol Cliente"},
      // The second registration of the formula table replaced these two texts.
      {"collectiveContractPriceReviewFormula", "Formula", "fr", "Texte"},
      {"collectiveContractPriceReviewFormula", "Label", "es", "Denominación"},
      // Unknown endpoints, fields and languages never fail.
      {"noSuchEntity", "SomeFieldId", "fr", "Some Field"},
      {"client", "NoSuchField", "en", "No Such Field"},
      {"client", "ClientTypeId", "de", "Type client"},  // an unknown language reads French
      {"", "", "fr", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(getFieldLabel(c.endpoint, c.field, c.language), c.label) << c.endpoint << "." << c.field << " " << c.language;
}

TEST(EntityLabel, ReadsTheTablesAndFallsBackToTheHumanisedEndpoint) {
  EXPECT_EQ(getEntityLabel("client", "es"), "Cliente");
  EXPECT_EQ(getEntityLabel("paymentReceipt", "fr"), "Encaissement");
  EXPECT_EQ(getEntityLabel("paymentReceipt", "en"), "Payment Receipt");
  EXPECT_EQ(getEntityLabel("paymentReceipt", "es"), "Cobro");
  EXPECT_EQ(getEntityLabel("accountingEntry", "es"), "Asiento contable");
  // With no text in the tables the endpoint itself is split and capitalised, so "userConfig" reads
  // "User Config" even when French is asked for.
  EXPECT_EQ(getEntityLabel("userConfig", "fr"), "User Config");
  EXPECT_EQ(getEntityLabel("siteDevice", "en"), "Site Device");
  EXPECT_EQ(getEntityLabel("noSuchThing"), "No Such Thing");
}

TEST(EntityLabel, UsesTheCurrentLanguageWhenNoneIsNamed) {
  ASSERT_TRUE(setLanguage("es").ok());
  EXPECT_EQ(getEntityLabel("paymentReceipt"), "Cobro");
  EXPECT_EQ(getFieldLabel("appointment", "Duration"), "Duración");
  // Puts French back for later tests: the Language test expects "fr" to be current before its
  // first accepted switch. The label checks above use EXPECT, so a wrong label there does not skip
  // this step.
  ASSERT_TRUE(setLanguage("fr").ok());
  EXPECT_EQ(getEntityLabel("paymentReceipt"), "Encaissement");
}

TEST(HumanizeFieldName, SplitsWordsAndDropsOneTrailingId) {
  // A run of capitals breaks before its last letter when a small letter follows: "VATNumber" gives
  // "VAT Number", and by the same rule "UUIDs" gives "UUI Ds". A digit followed by a capital also
  // breaks, a letter followed by a digit does not. One final "Id" is dropped unless it is the
  // whole name, and a lower-case "id" stays.
  const std::pair<const char*, const char*> cases[] = {
      {"ClientTypeId", "Client Type"}, {"VATNumber", "VAT Number"}, {"Id", "Id"},
      {"SiteClient", "Site Client"},   {"IdId", "Id"},              {"Address1Line", "Address1 Line"},
      {"ABCDef", "ABC Def"},           {"clientid", "clientid"},    {"", ""},
      {"UUIDs", "UUI Ds"},              {"ParentId", "Parent"},      {"CodeUn140601", "Code Un140601"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(humanizeFieldName(name), expected) << name;
}

TEST(TranslationStore, MergesLaterBundlesDeeplyAndTreatsEmptyTextsAsMissing) {
  TranslationStore store;
  store.addResourceBundle("fr", "entities", Value::parse(R"({"formula":{"_label":"Formule","Formula":"Formule","Label":"Libellé"}})"));
  // Names one field of an entity that already has three texts. Only "Formula" may change; a merge
  // that replaced the whole "formula" object would lose "Label" and "_label", which are read
  // below.
  store.addResourceBundle("fr", "entities", Value::parse(R"({"formula":{"Formula":"Texte"}})"));
  // The empty text also blocks the French one: "Label" in English gives the humanised name and not
  // "Libellé", whereas "Formula", absent from English, does fall back to French.
  store.addResourceBundle("en", "entities", Value::parse(R"({"formula":{"Label":""}})"));
  EXPECT_EQ(getFieldLabel(store, "formula", "Formula", "fr"), "Texte");
  EXPECT_EQ(getFieldLabel(store, "formula", "Label", "fr"), "Libellé");
  // An empty English text is a missing one: the humanised name, not the empty text.
  EXPECT_EQ(getFieldLabel(store, "formula", "Label", "en"), "Label");
  // Missing in English: the French text.
  EXPECT_EQ(getFieldLabel(store, "formula", "Formula", "en"), "Texte");
  // The entity's name follows the same route as a field: English has no "_label", so the French
  // one answers.
  EXPECT_EQ(getEntityLabel(store, "formula", "en"), "Formule");
  // A subtree is not a text.
  EXPECT_FALSE(store.find("fr", "entities", "formula").has_value());
}

TEST(Interpolate, FillsPlaceholdersAsThePageWritesValues) {
  const Value values = Value::parse(R"({"fieldLabel":"Durée","min":0,"max":1.5,"options":"P, M","gone":null})");
  // Zero must print as "0" and not vanish as an empty value would; spaces inside the braces are
  // ignored.
  EXPECT_EQ(interpolate("{{fieldLabel}} >= {{min}} <= {{ max }} in {{options}}", values), "Durée >= 0 <= 1.5 in P, M");
  // Null and absent values both leave nothing behind, while a placeholder that is never closed
  // stays in the text as it was written.
  EXPECT_EQ(interpolate("[{{gone}}][{{absent}}] {{open", values), "[][] {{open");
}

TEST(Language, RejectsUnknownCodesAndSignalsOnlyRealChanges) {
  std::vector<std::string> heard;
  // The listener keeps a reference to the local vector, so it must be removed before this test
  // returns; a later language change would otherwise write to a destroyed object.
  const std::size_t id = onLanguageChanged([&](const std::string& language) { heard.push_back(language); });
  // A refused code must leave the current language as it was, not reset it or half apply it.
  EXPECT_FALSE(setLanguage("de").ok());
  EXPECT_EQ(currentLanguage(), "fr");
  EXPECT_TRUE(setLanguage("fr").ok());  // already French: no signal
  EXPECT_TRUE(setLanguage("en").ok());
  EXPECT_TRUE(setLanguage("fr").ok());
  removeLanguageListener(id);
  EXPECT_TRUE(setLanguage("es").ok());
  EXPECT_TRUE(setLanguage("fr").ok());
  // Of the six calls, "de" is refused, the first "fr" changes nothing, and the last two come after
  // the listener is removed. That leaves "en" and the return to "fr".
  EXPECT_EQ(heard, (std::vector<std::string>{"en", "fr"}));
}

// ---- The tables themselves.

void leafPaths(const Value& node, const std::string& prefix, std::vector<std::string>& out) {
  // Collects dotted paths depth first and marks a leaf that is not a non-empty string:
  // {"a":{"b":"x","c":""}} gives "a.b" and "a.c <not a text>". An empty object adds no path.
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string path = prefix.empty() ? it.key().str() : prefix + "." + it.key();
    if (it.value().is_object())
      leafPaths(it.value(), path, out);
    else
      out.push_back(path + (it.value().is_string() && !it.value().get_ref<const std::string&>().empty() ? "" : " <not a text>"));
  }
}

TEST(LabelTables, HoldTheSameKeysInEveryLanguage) {
  std::vector<std::string> fr;
  leafPaths(Value::parse(embeddedLabelTable("fr")), "", fr);
  // Guards the comparison below, which would also succeed if all the tables were empty.
  ASSERT_GT(fr.size(), 2000u);
  for (const char* language : {"en", "es"}) {
    std::vector<std::string> other;
    leafPaths(Value::parse(embeddedLabelTable(language)), "", other);
    // Sets ignore the order of keys; the sizes compared next show a path that occurs twice in one
    // language, which a set would hide.
    EXPECT_EQ(std::set<std::string>(other.begin(), other.end()), std::set<std::string>(fr.begin(), fr.end())) << language;
    EXPECT_EQ(other.size(), fr.size()) << language;
  }
  // Checking French is enough. The mark is part of the path, so an empty English or Spanish text
  // would already have made its set differ from the French one.
  for (const auto& path : fr) EXPECT_EQ(path.find("<not a text>"), std::string::npos) << path;
}

TEST(LabelTables, RegisterEveryEntityTableAndBothEnumerations) {
  const Value fr = Value::parse(embeddedLabelTable("fr"));
  // 148 entity endpoints, the two pseudo-entities and the lists' fixed headers.
  EXPECT_EQ(fr["entities"].size(), 151u);
  EXPECT_EQ(fr["enums"].size(), 2u);
  EXPECT_EQ(fr["validation"]["custom"].size(), 19u);
  const TranslationStore& store = labelStore();
  // An absent key becomes an empty text through value_or, so it fails as a plain mismatch instead
  // of reading an empty optional.
  EXPECT_EQ(store.lookup("fr", "enums", "lineType.O").value_or(""), "Ouvrage");
  EXPECT_EQ(store.lookup("es", "enums", "discountPriority.site_sinon_client").value_or(""), "Sitio, si no cliente");
  // The store returns the text with its placeholder unfilled; filling it is the work of
  // interpolate.
  EXPECT_EQ(store.lookup("en", "validation", "REQUIRED").value_or(""), "Field {{fieldLabel}} is required");
  EXPECT_EQ(store.lookup("es", "validation", "custom.contract.deadlineExpired").value_or(""), "Contrato vencido");
}

// Other data files carry some of the same French texts; until one of them reads its texts from
// the label tables, they must agree.
std::optional<Value> readData(const char* name) {
  // A file that cannot be opened gives no value, which lets the calling test skip instead of fail.
  std::ifstream in(std::filesystem::path(test_paths::coreDataDir()) / name);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return Value::parse(text.str());
}

TEST(LabelTables, AgreeWithTheEntityCatalogue) {
  const auto entities = readData("entities.json");
  if (!entities) GTEST_SKIP() << "no entities.json";
  const Value tables[] = {Value::parse(embeddedLabelTable("fr")), Value::parse(embeddedLabelTable("en")),
                          Value::parse(embeddedLabelTable("es"))};
  // Must stay in the same order as the tables above, because one index picks both the table and
  // the language.
  const char* languages[] = {"fr", "en", "es"};
  for (const Value& entry : (*entities)["catalogue"]) {
    const std::string endpoint = entry["endpoint"];
    const Value& table = member(tables[0]["entities"], endpoint);
    // An entry without labels must have no French table either. Looking at French alone suffices
    // while the three languages hold the same keys.
    if (!entry.contains("labels") || entry["labels"].is_null()) {
      EXPECT_TRUE(isUndefined(table)) << endpoint << " has a label table the catalogue lacks";
      continue;
    }
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(member(member(tables[i]["entities"], endpoint), "_label"), entry["labels"][languages[i]])
          << endpoint << " " << languages[i];
  }
  for (const Value& schema : (*entities)["schemas"]) {
    const std::string name = schema["registryName"];
    if (name == "parameter") continue;  // its table holds the company settings instead
    const Value& table = member(tables[0]["entities"], name);
    // Gathers the fields that have a label, for the check in the other direction: first each
    // labelled field must match the table, then each table key must be one of these fields.
    std::set<std::string> labelled;
    for (const Value& field : schema["fields"]) {
      const Value& label = member(field, "label");
      if (!label.is_string() || label.get_ref<const std::string&>().empty()) continue;
      labelled.insert(field["name"]);
      EXPECT_EQ(member(table, field["name"].get<std::string>()), label) << name << "." << field["name"];
    }
    if (!table.is_object()) continue;
    for (auto it = table.begin(); it != table.end(); ++it) {
      // "_label" names the entity itself, so no schema field stands behind it.
      if (it.key() != "_label") {
        EXPECT_TRUE(labelled.count(it.key())) << name << "." << it.key() << " is not a labelled field";
      }
    }
  }
}

TEST(LabelTables, AgreeWithTheParameterCatalogue) {
  const auto parameters = readData("parameters.json");
  if (!parameters) GTEST_SKIP() << "no parameters.json";
  const Value fr = Value::parse(embeddedLabelTable("fr"));
  const Value& table = fr["entities"]["parameter"];
  std::size_t count = 0;
  for (const Value& s : (*parameters)["settings"]) {
    EXPECT_EQ(member(table, s["key"].get<std::string>()), s["label"]) << s["key"];
    ++count;
  }
  for (const Value& p : (*parameters)["pageLabels"]) {
    EXPECT_EQ(member(table, p["name"].get<std::string>()), p["label"]) << p["name"];
    ++count;
  }
  // With the matches above, equal totals show that the table has no entry unknown to the
  // catalogue. A name listed twice would be counted twice and break the equality.
  EXPECT_EQ(count + 1, table.size());  // and "_label"
}

}  // namespace
}  // namespace vorlane::labels
