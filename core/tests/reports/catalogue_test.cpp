// The report catalogue: its order, what an entity type offers and the initial parameter values.
#include "vorlane/reports/catalogue.hpp"

#include "vorlane/reports/document_prints.hpp"
#include "vorlane/reports/reports.hpp"

#include <gtest/gtest.h>

namespace vorlane::reports {
namespace {

// Turns descriptor pointers into ids, keeping their order, so a comparison also checks the order
// and a failure prints readable names.
std::vector<std::string> ids(const std::vector<const TemplateDescriptor*>& list) {
  std::vector<std::string> out;
  for (const auto* d : list) out.push_back(d->id);
  return out;
}

// An id that is not in the catalogue gives the size of the list, one past the last valid index.
std::size_t indexOf(std::string_view id) {
  const auto& all = allTemplates();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].id == id) return i;
  return all.size();
}

TEST(ReportCatalogue, HoldsTheReportsAndDocumentsInRegistrationOrder) {
  const auto& all = allTemplates();
  // The totals and positions below are fixed numbers: adding or removing a report means updating
  // them together.
  ASSERT_EQ(all.size(), 133u);
  std::size_t documents = 0;
  // The comparison adds 1 for each entry of kind "entity", which are the documents.
  for (const auto& d : all) documents += d.kind == "entity";
  EXPECT_EQ(documents, 7u);
  EXPECT_EQ(all.front().id, "activity-analytic-by-intervention-type");
  EXPECT_EQ(all[24].id, "client-account");
  EXPECT_EQ(all.back().id, "warranty-replacements");
  // A report whose id extends another's with a dash comes first.
  EXPECT_LT(indexOf("quotation-list"), indexOf("quotation"));
  EXPECT_LT(indexOf("invoice-unpaid"), indexOf("invoice"));
  // The suffix explains the order. A dash sorts before a slash, so "quotation-list/index.ts"
  // precedes "quotation/index.ts", whereas the bare ids would compare the other way. Being strict,
  // the comparison also excludes a duplicate id.
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].id + "/index.ts", all[i].id + "/index.ts");
  EXPECT_EQ(allValueSets().size(), 35u);
}

// The page offers no placeholder for a report without a builder: every entry of the catalogue
// is built in the core, a selection report by its builder, a document by its print.
TEST(ReportCatalogue, EveryReportAndDocumentHasItsBuilder) {
  // The names are collected rather than checked one by one, so a single failure lists every entry
  // without a builder.
  std::vector<std::string> missing;
  for (const auto& d : allTemplates()) {
    const bool built = d.kind == "entity" ? findDocumentPrint(d.id) != nullptr : findReport(d.id) != nullptr;
    if (!built) missing.push_back(d.kind + " " + d.id);
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
  std::size_t selection = 0;
  for (const auto& d : allTemplates()) selection += d.kind == "selection";
  // With nothing missing above, equal sizes also mean that no report is built without an entry in
  // the catalogue.
  EXPECT_EQ(builtReports().size(), selection);
}

TEST(ReportCatalogue, OffersAnEntityTypeItsDocumentsAndItsReports) {
  struct Case {
    std::string entityType;
    std::vector<std::string> documents, reports;
  };
  // The lists are in catalogue order, hence "client-sheet-history" before "client-sheet". The
  // audit log offers nothing and must give two empty lists.
  const std::vector<Case> cases = {
      {"client", {}, {"client-account", "client-intervention-history", "client-list", "client-sheet-history", "client-sheet"}},
      {"quotation",
       {"quotation-analysis", "quotation-dgd", "quotation"},
       {"customer-order-list", "customer-order-tracking", "quotation-analysis-list", "quotation-invoiced-margins",
        "quotation-list", "quotation-payer-returns", "quotation-tracking"}},
      {"supplierOrder", {"supplier-order"}, {"supplier-order-list", "supplier-reminders"}},
      {"auditLog", {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ids(getEntityTemplates(c.entityType)), c.documents) << c.entityType;
    EXPECT_EQ(ids(getSelectionTemplates(c.entityType)), c.reports) << c.entityType;
  }
}

TEST(ReportCatalogue, ParametersCarryTheirValueSetsAndDocumentOptions) {
  const auto* list = findTemplate("appointment-list");
  ASSERT_NE(list, nullptr);
  // The size is asserted before the elements are read, since indexing past the end would be
  // undefined.
  ASSERT_EQ(list->parameters.size(), 1u);
  const auto& sort = list->parameters[0];
  EXPECT_EQ(sort.key, "sortOrder");
  EXPECT_EQ(sort.type, "choice");
  EXPECT_EQ(sort.label, "Ordre de tri");
  ASSERT_EQ(sort.options.size(), 7u);
  EXPECT_EQ(sort.options[3].value, "zip-city");
  EXPECT_EQ(sort.options[3].label, "Code postal, ville");
  EXPECT_EQ(sort.defaultValue, "name");

  const auto* quotation = findTemplate("quotation");
  ASSERT_NE(quotation, nullptr);
  std::vector<std::string> keys;
  for (const auto& p : quotation->parameters) keys.push_back(p.key);
  // The whole list is compared, so both the set of options and their order are fixed. The fifth
  // key is the one whose company parameter is checked next.
  EXPECT_EQ(keys, (std::vector<std::string>{"isChiffre", "isProForma", "detailOuvrage", "detailNonChiffre", "showColumnRef",
                                            "showColumnUnit", "showColumnGross", "showColumnVat", "showHeaderImage",
                                            "showDisbursement", "showDisbursementCumulative"}));
  EXPECT_EQ(quotation->parameters[4].defaultParameterName, std::optional<std::string>("columnsReferenceOnQuote"));
  EXPECT_TRUE(quotation->parameters[0].help.has_value());

  const auto* account = findTemplate("client-account");
  ASSERT_NE(account, nullptr);
  ASSERT_EQ(account->parameters.size(), 1u);
  EXPECT_EQ(account->parameters[0].type, "date");
  EXPECT_EQ(account->parameters[0].label, "Arrêté au (vide = aujourd'hui)");
  // There is no preset date: null stands for the empty field, which the label describes as today.
  EXPECT_TRUE(account->parameters[0].defaultValue.is_null());
  EXPECT_EQ(findTemplate("nothing"), nullptr);
}

// The value is given as text and the type tells how to read it, as with "false" and "bit" in the
// cases below.
Record parameter(const char* name, const char* value, const char* type) {
  return Value{{"Name", name}, {"Value", value}, {"Type", type}};
}

TEST(ReportCatalogue, AColumnOptionStartsFromItsCompanyParameterWhenSet) {
  const auto* quotation = findTemplate("quotation");
  ASSERT_NE(quotation, nullptr);
  struct Case {
    std::vector<Record> records;
    Value showColumnRef;
  };
  // The second case matters because "false" is a non-empty text that must still be read as false.
  // An unrelated parameter and an empty set both leave the option off.
  const std::vector<Case> cases = {
      {{parameter("columnsReferenceOnQuote", "true", "bit")}, true},
      {{parameter("columnsReferenceOnQuote", "false", "bit")}, false},
      {{parameter("somethingElse", "1", "bit")}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    // A new set for each case keeps one case's parameters from reaching the next.
    params::ParameterSet company;
    company.setRecords(c.records);
    const Value values = initialTemplateParameterValues(*quotation, company);
    EXPECT_EQ(values["showColumnRef"], c.showColumnRef) << c.records.size();
    // These two options keep their own defaults whatever the company parameters say.
    EXPECT_EQ(values["isChiffre"], true);
    EXPECT_EQ(values["isProForma"], false);
  }
  params::ParameterSet none;
  const Value dates = initialTemplateParameterValues(*findTemplate("collective-lodging-tracking"), none);
  // The dates are present as null rather than left out, and comparing the text also fixes the
  // order of the keys.
  EXPECT_EQ(toJsonText(dates), R"({"trackingMode":"standard","periodFrom":null,"periodTo":null,"sortOrder":"residence-city"})");
}

}  // namespace
}  // namespace vorlane::reports
