// The parameter page's rows and the tools catalogue: their counts, what a search and the
// visibility settings leave shown, how a row reads and writes its records, and what a tool's
// form sends and reports. Labels are the French interface texts, as the page passes them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "vorlane/labels/labels.hpp"
#include "vorlane/params/parameter_page.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/params/tool_catalog.hpp"
#include "test_paths.hpp"

namespace vorlane::params {
namespace {

// Checks the parameter page and the tool catalogue against the French texts and the built-in
// registries, so the counts and labels expected here hold for those data alone. The label file is
// parsed once and shared; two helpers reshape its parts into the label maps that the view and the
// tool tree search. A one-setting map decides which conditional rows open, and the view answers
// with registry indexes that a helper turns back into names. The tests only read the shared texts
// and copy labels before changing them, so their order does not matter.
const Value& frenchTexts() {
  static const Value texts = [] {
    std::ifstream in(test_paths::coreDataDir() + "/labels/interface.fr.json");
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = parseJson(text.str());
    // A file that cannot be opened or parsed gives an empty object, so a wrong path shows at the
    // first lookup in the texts, not here.
    return parsed ? parsed.value() : Value::object();
  }();
  return texts;
}

// The labels the page hands over: rows by their parameter label (or their own text), the
// sections and subsections by their tree labels.
Value pageLabels() {
  const Value& page = frenchTexts().at("parameterPage");
  Value labels = Value{{"rows", Value::object()}, {"sections", page.at("categories")}, {"subsections", Value::object()}};
  // The registry is walked rather than the descriptors, because the view's row indexes refer to
  // the registry.
  for (const Value& row : parameterRegistry()) {
    const std::string name = row.at("name").get<std::string>();
    // The label found by name is the fallback; a row with its own labelText replaces it just
    // below.
    std::string label = labels::getFieldLabel("parameter", name, "fr");
    if (row.contains("labelText")) {
      // labelText is a dotted key whose first segment is dropped: for "a.b", find gives 1 and
      // substr(2) leaves "b". Without a dot, npos + 1 wraps to 0 and the whole key is looked up.
      const std::string key = row.at("labelText").get<std::string>();
      label = page.at("labels").at(key.substr(key.find('.') + 1)).get<std::string>();
    }
    // Labels are keyed by name, so two rows of one name share an entry and the later row's label
    // stays.
    labels["rows"][name] = label;
  }
  // The two levels are flattened into "section/subsection", the same form as the keys of the
  // view's subsection counts, for example "general/sauvegarde".
  for (auto s = page.at("sections").begin(); s != page.at("sections").end(); ++s)
    for (auto sub = s.value().begin(); sub != s.value().end(); ++sub) labels["subsections"][s.key() + "/" + sub.key()] = sub.value();
  return labels;
}

// Keeps the label and the description of each tool under its key, the two texts the search tests
// below rely on.
Value toolLabels() {
  const Value& page = frenchTexts().at("toolsPage");
  Value labels = Value{{"tools", Value::object()}, {"sections", page.at("sections")}};
  for (auto t = page.at("tools").begin(); t != page.at("tools").end(); ++t)
    labels["tools"][t.key()] = Value{{"label", t.value().at("label")}, {"description", t.value().at("description")}};
  return labels;
}

// The view lists rows as indexes into parameterRegistry(), so each is resolved there, in the
// view's order. A name held by two shown rows comes out twice.
std::vector<std::string> shownNames(const Value& view) {
  std::vector<std::string> names;
  for (const Value& i : view.at("rows")) names.push_back(parameterRegistry()[i.get<std::size_t>()].at("name").get<std::string>());
  return names;
}

// The text goes through typedParameterValue as a record's would, so the declared type counts: "3"
// as int becomes a number. The map holds this one setting, and the view sees every other one as
// absent.
Value typedOf(const char* name, const char* type, const char* text) {
  return Value{{name, typedParameterValue(Value{{"Name", name}, {"Type", type}, {"Value", text}})}};
}

// The figures are pinned to the catalogue: adding or removing a row, a section or a reference
// table means changing them here.
TEST(ParameterPage, HoldsItsRowsSectionsAndReferenceTables) {
  EXPECT_EQ(parameterDescriptors().size(), 350u);
  ASSERT_EQ(parameterSections().size(), 10u);
  // The rows must name ten distinct sections, as many as are listed, so a section left without
  // rows would make the two counts differ.
  std::set<std::string> sections;
  for (const Value& row : parameterDescriptors()) sections.insert(row.at("section").get<std::string>());
  EXPECT_EQ(sections.size(), 10u);
  EXPECT_EQ(referenceTableDescriptors().size(), 43u);
  // The 43 reference tables have no rows of their own in the registry; one panel row, checked next
  // to be the last, stands for them: 350 - 43 + 1 = 308.
  EXPECT_EQ(parameterRegistry().size(), 350u - 43u + 1u);
  EXPECT_EQ(parameterRegistry().back().at("control"), "reference-tables-panel");
  EXPECT_EQ(visibilityParamKeys(),
            (std::vector<std::string>{"planningSchedule", "workOrderFormat", "workOrderControls", "criFormat", "quoteFormat",
                                      "invoiceFormat", "specific"}));
  // The two filtered views of one table keep their filters.
  const Value& emissions = referenceTableDescriptors()[30];
  // The table was taken by position, index 30, so a table inserted before it makes this name check
  // fail before the filter is compared.
  EXPECT_EQ(emissions.at("name"), "emissions");
  EXPECT_EQ(emissions.at("tableFilter"), (Value{{"field", "Table"}, {"equals", "E"}}));
  // quoteTopMargin and quoteBottomMargin stand on the work-order line and the quotation line.
  int margins = 0;
  // Each match adds 1. Since two rows bear this name, a name alone does not identify a row of the
  // registry.
  for (const Value& row : parameterRegistry()) margins += row.at("name") == "quoteTopMargin";
  EXPECT_EQ(margins, 2);
}

// The row depends on the typed value and not on the text: " 3 " as int is trimmed and read as the
// number 3, while "3" as nvarchar stays a text and keeps the row hidden. An empty int hides it
// too.
TEST(ParameterPage, ShowsTheCustomWorkOrderReportOnlyForTheNumberThree) {
  struct Case {
    const char* type;
    const char* text;
    bool shown;
  } cases[] = {{"int", "3", true}, {"int", "2", false}, {"int", " 3 ", true}, {"nvarchar", "3", false}, {"int", "", false}};
  for (const auto& c : cases) {
    const auto names = shownNames(parameterPageView(typedOf("workOrderFormat", c.type, c.text), "", pageLabels()));
    // Counting, rather than finding, also fails if the row is listed twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), "workOrderCustomReport"), c.shown ? 1 : 0) << c.type << " " << c.text;
  }
}

// Visibility outranks the search: while specific names another customer, neither the subsection's
// name nor the label of something inside it brings the subsection out. With TRELM47, the same
// three searches all reach it.
TEST(ParameterPage, HidesTheKvarnRowsForAnyOtherCustomer) {
  const Value labels = pageLabels();
  for (const char* search : {"", "kvarn", "Type de RDV"}) {
    const Value other = parameterPageView(typedOf("specific", "nvarchar", "OTHER"), search, labels);
    EXPECT_FALSE(other.at("subsections").contains("externes/kvarn")) << search;
    const Value kvarn = parameterPageView(typedOf("specific", "nvarchar", "TRELM47"), search, labels);
    ASSERT_TRUE(kvarn.at("subsections").contains("externes/kvarn")) << search;
  }
  // The figure counts the subsection's rows that are shown, here seven for this search.
  EXPECT_EQ(parameterPageView(typedOf("specific", "nvarchar", "TRELM47"), "kvarn", labels).at("subsections").at("externes/kvarn"), 7);
}

TEST(ParameterPage, SearchMatchesLabelsNamesAndPlacesWithCounts) {
  const Value labels = pageLabels();
  // Only the subsection's label says "Sauvegarde de la base": its one row is shown.
  const Value backup = parameterPageView(Value::object(), "  SAUVEGARDE de la base ", labels);
  // The search had outer spaces and capitals that the label lacks; both are ignored before
  // matching.
  EXPECT_EQ(shownNames(backup), std::vector<std::string>{"databaseBackupPath"});
  // The whole object is compared, so a section without a shown row must be absent from the counts,
  // not present with 0.
  EXPECT_EQ(backup.at("sections"), (Value{{"general", 1}}));
  EXPECT_EQ(backup.at("subsections"), (Value{{"general/sauvegarde", 1}}));
  // A section's label shows the whole section.
  const Value sales = parameterPageView(Value::object(), "ventes", labels);
  // A lower bound, so the section may gain rows without breaking this line.
  EXPECT_GT(sales.at("sections").at("ventes").get<int>(), 60);
  // A parameter's name matches as well as its label.
  EXPECT_EQ(shownNames(parameterPageView(Value::object(), "googleMapsApiKey", labels)), std::vector<std::string>{"googleMapsApiKey"});
  // A search without a match gives an empty list and does not fall back to all the rows.
  EXPECT_TRUE(parameterPageView(Value::object(), "zzz-nothing", labels).at("rows").empty());
  // No search: every visible row (the hidden ones wait for their settings).
  EXPECT_EQ(parameterPageView(Value::object(), "", labels).at("rows").size(), parameterRegistry().size() - 27u);
}

TEST(ParameterPage, LabelsFoldedOnceSearchAsTheLabelsThemselves) {
  const Value labels = pageLabels();
  // The index folds the labels once for many searches; the view must be the same whether it is
  // handed the index or the labels themselves.
  const ParameterSearchIndex index(labels);
  for (const char* search : {"", "  SAUVEGARDE de la base ", "ventes", "googleMapsApiKey", "kvarn", "zzz-nothing", "é"}) {
    EXPECT_EQ(parameterPageView(typedOf("specific", "nvarchar", "TRELM47"), search, index),
              parameterPageView(typedOf("specific", "nvarchar", "TRELM47"), search, labels))
        << search;
  }
  // Other labels (another language) are searched once folded again, never the former ones.
  Value renamed = labels;
  // The renaming is done on a copy, so labels and the index built from them stay French.
  renamed["subsections"]["general/sauvegarde"] = "Database backup";
  EXPECT_TRUE(parameterPageView(Value::object(), "database backup", index).at("rows").empty());
  // New labels need a new index: the former one found nothing for this search, while one built
  // from the renamed copy finds the row.
  EXPECT_EQ(shownNames(parameterPageView(Value::object(), "database backup", ParameterSearchIndex(renamed))),
            std::vector<std::string>{"databaseBackupPath"});
}

TEST(ParameterPage, ReadsAndWritesRowValues) {
  const Value selectOfStore = Value{{"name", "bank"}, {"control", "select"}, {"storeName", "bank"}};
  const Value select = Value{{"name", "workOrderFormat"}, {"control", "select"}};
  const Value check = Value{{"name", "stock"}, {"control", "checkbox"}};
  // Both selects give text although the record is an int: " b1 " is trimmed to "b1", and "3" stays
  // the text "3" instead of becoming a number.
  EXPECT_EQ(parameterRowValue(selectOfStore, Value{{"Value", " b1 "}, {"Type", "int"}}), Value("b1"));
  EXPECT_EQ(parameterRowValue(select, Value{{"Value", "3"}, {"Type", "int"}}), Value("3"));
  EXPECT_EQ(parameterRowValue(check, Value{{"Value", "1"}, {"Type", "bit"}}), Value(true));
  // A blank text, a null record and an unreadable number all read as undefined. For a checkbox
  // this differs from false: not set is not the same as unticked.
  EXPECT_TRUE(isUndefined(parameterRowValue(check, Value{{"Value", "  "}, {"Type", "bit"}})));
  EXPECT_TRUE(isUndefined(parameterRowValue(check, Value(nullptr))));
  EXPECT_TRUE(isUndefined(parameterRowValue(Value{{"control", "number"}}, Value{{"Value", "abc"}, {"Type", "int"}})));

  // A write is a list of name and value records whose values are sent as text: false becomes
  // "false", 5.5 becomes "5.5" and null becomes the empty text.
  EXPECT_EQ(parameterRowWrite(check, Value(false)), (Value::array({Value{{"name", "stock"}, {"value", "false"}}})));
  EXPECT_EQ(parameterRowWrite(Value{{"name", "vatRate"}, {"control", "number"}}, Value(5.5)),
            (Value::array({Value{{"name", "vatRate"}, {"value", "5.5"}}})));
  EXPECT_EQ(parameterRowWrite(Value{{"name", "vatRate"}, {"control", "number"}}, Value(nullptr)),
            (Value::array({Value{{"name", "vatRate"}, {"value", ""}}})));
  // A row with a plainTextKey writes two records: the HTML unchanged under its own name, then the
  // same text without tags and with entities decoded (&amp; becomes &) under the other. Both go in
  // one write, which keeps the two parameters in step.
  const Value rich = Value{{"name", "contractTextRtf"}, {"control", "richtext"}, {"plainTextKey", "contractText"}};
  EXPECT_EQ(parameterRowWrite(rich, Value("<p>Contrat <b>annuel</b> &amp; suivi</p>")),
            (Value::array({Value{{"name", "contractTextRtf"}, {"value", "<p>Contrat <b>annuel</b> &amp; suivi</p>"}},
                           Value{{"name", "contractText"}, {"value", "Contrat annuel & suivi"}}})));
}

TEST(ParameterPage, ReadsTheDeviceDesignationPattern) {
  // Unknown names are dropped and the known ones keep the pattern's order.
  EXPECT_EQ(deviceDesignationFields("DeviceBrandId,Foo,Power"), (std::vector<std::string>{"DeviceBrandId", "Power"}));
  EXPECT_EQ(deviceDesignationText("DeviceBrandId,Foo,Power", "Choisir les champs…"),
            labels::getFieldLabel("device", "DeviceBrandId") + "  \u203a  " + labels::getFieldLabel("device", "Power"));
  // The prompt is shown both for an empty pattern and for one in which no name is known.
  EXPECT_EQ(deviceDesignationText("", "Choisir les champs…"), "Choisir les champs…");
  EXPECT_EQ(deviceDesignationText("Foo", "Choisir les champs…"), "Choisir les champs…");
}

TEST(ToolCatalog, HoldsItsToolsAndRoutes) {
  ASSERT_EQ(toolCatalog().size(), 37u);
  EXPECT_EQ(toolSections().size(), 10u);
  int routed = 0;
  // has_value() adds 0 or 1, so 36 of the 37 tools must have a route.
  for (const Value& tool : toolCatalog()) routed += toolRoute(tool.at("key").get<std::string>()).has_value();
  EXPECT_EQ(routed, 36);
  EXPECT_FALSE(toolRoute("userConfigTransfer"));
  // An unknown key also gives no route, so an empty answer does not tell whether the key exists.
  EXPECT_FALSE(toolRoute("noSuchTool"));
  const auto route = toolRoute("invoiceSettlementDateRefresh");
  ASSERT_TRUE(route);
  EXPECT_EQ(route->route, "invoice/recalculate-settlement-dates");
  EXPECT_FALSE(route->body);
  // Every tool has its texts in the three languages' tables (checked here in French).
  for (const Value& tool : toolCatalog()) EXPECT_TRUE(toolLabels().at("tools").contains(tool.at("key").get<std::string>()));
}

TEST(ToolCatalog, SortsEachSectionByFrenchLabelAndSearches) {
  const Value labels = toolLabels();
  const Value all = toolTree("", labels);
  ASSERT_EQ(all.size(), 10u);
  EXPECT_EQ(all[0].at("section"), "miseAJour");
  std::vector<std::string> first;
  // The tree holds keys only; their labels are looked up because the order to check is that of the
  // labels.
  for (const Value& key : all[0].at("tools")) first.push_back(labels.at("tools").at(key.get<std::string>()).at("label").get<std::string>());
  EXPECT_EQ(first.front(), "Actualiser les prix des ouvrages");
  EXPECT_EQ(first[1], "Archiver l'échéance contrat et mettre à jour la date d'échéance");
  EXPECT_EQ(first.back(), "Résilier les contrats non renouvelés");

  const Value articles = toolTree("articles", labels);
  // Regrouped by section so that each way of matching can be checked apart; sections without a
  // match are not in the tree.
  std::map<std::string, std::vector<std::string>> bySection;
  for (const Value& s : articles)
    for (const Value& key : s.at("tools")) bySection[s.at("section").get<std::string>()].push_back(key.get<std::string>());
  EXPECT_EQ(bySection["articles"].size(), 4u);  // the whole section, by its label
  EXPECT_EQ(bySection["miseAJour"], std::vector<std::string>{"articlePricesBulkUpdate"});  // by its label
  EXPECT_EQ(bySection["ovrek"], std::vector<std::string>{"technicianTabletReplacement"});  // by its description
  // Checked after the lookups, because operator[] adds an absent section as an empty list; a
  // fourth section that matched would show here.
  EXPECT_EQ(bySection.size(), 3u);
  EXPECT_TRUE(toolTree("zzz", labels).empty());
}

TEST(ToolCatalog, ChecksRequiredParametersAndBuildsTheBody) {
  const Value& renewal = *findTool("contractDeadlineArchivingAndRenewal");
  // Only parameters with a default enter the form. The two dates have none, so they are absent and
  // reported as missing.
  Value form = toolDefaults(renewal);
  EXPECT_EQ(form, (Value{{"updateNextMaintenance", true}}));
  EXPECT_EQ(missingToolParams(renewal, form), (std::vector<std::string>{"deadlineFrom", "deadlineTo"}));
  form["deadlineFrom"] = "2026-01-01";
  // A text of spaces counts as missing, just like an absent key.
  form["deadlineTo"] = "  ";
  EXPECT_EQ(missingToolParams(renewal, form), std::vector<std::string>{"deadlineTo"});
  form["deadlineTo"] = "2026-12-31";
  EXPECT_TRUE(missingToolParams(renewal, form).empty());

  const Value& prices = *findTool("articlePricesBulkUpdate");
  Value values = toolDefaults(prices);
  EXPECT_EQ(values.at("roundingDigits"), 2);
  values["roundingDigits"] = nullptr;  // emptied by the user
  values["referenceFrom"] = "";
  values["articleFamilyId"] = nullptr;
  // Null and empty texts are left out of the body, and the default is not put back: roundingDigits
  // starts at 2 yet is not sent once emptied.
  const Value body = toolRequestBody(prices, values);
  EXPECT_FALSE(body.contains("roundingDigits"));
  EXPECT_FALSE(body.contains("referenceFrom"));
  // 0 is a real value and is sent, unlike an emptied field.
  EXPECT_EQ(body.at("purchasePricePercent"), 0);
  // An empty list is left out as well. What remains is an empty object, since this tool has
  // parameters; a tool without any gives undefined.
  EXPECT_EQ(toolRequestBody(*findTool("contractAmountsBulkUpdate"), Value{{"contractTypeIds", Value::array()}}), Value::object());
  // A tool without parameters is ready at once and sends no body.
  const Value& noParams = *findTool("phoneBookRebuild");
  EXPECT_TRUE(missingToolParams(noParams, toolDefaults(noParams)).empty());
  EXPECT_TRUE(isUndefined(toolRequestBody(noParams, Value::object())));
}

TEST(ToolCatalog, WritesTheReport) {
  const std::string line = frenchTexts().at("toolsPage").at("report").at("line").get<std::string>();
  const Value report = Value{{"entities", Value::array({Value{{"entity", "Client"}, {"created", 0}, {"updated", 12}, {"deleted", 0}, {"ignored", 0}}})},
                             {"warnings", Value::array({"3 clients sans adresse"})}};
  // Zero counts are written out, and a blank line separates the entity lines from the warnings.
  EXPECT_EQ(toolReportText(report, line), "Client : 0 créées, 12 modifiées, 0 supprimées, 0 ignorées\n\n3 clients sans adresse");
  // Without entities or a warnings key the report is empty, with no stray line breaks.
  EXPECT_EQ(toolReportText(Value{{"entities", Value::array()}}, line), "");
}

}  // namespace
}  // namespace vorlane::params
