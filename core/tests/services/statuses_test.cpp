/*
 * Checks small functions that classify data: a contract or an article becomes a status and a
 * display tone, an accounting software tag becomes the fields to show, and a tariff with a VAT
 * rate becomes an account row. File name rules for images are covered as well. The tables put
 * boundary cases beside plain ones, because missing, null, empty and zero values decide many of
 * the results. No state passes from one test to another.
 */
#include "vorlane/services/statuses.hpp"

#include <gtest/gtest.h>

#include <set>

#include "vorlane/services/catalogues.hpp"

namespace vorlane::services {
namespace {

// Active is looked at first, and a cancellation date then turns "active" into "activeCancelled".
// For an inactive contract a printed proposal wins over a cancellation date, so the third row is
// "proposed" and not "cancelled". An empty date counts as no date, and a missing Active counts as
// false.
TEST(ContractStatus, FromActivityCancellationAndProposal) {
  struct Case {
    const char* contract;
    const char* status;
    const char* tone;
  } cases[] = {
      {R"({"Active":true})", "active", "success"},
      {R"({"Active":true,"CancellationDate":"2024-12-31"})", "activeCancelled", "warning"},
      {R"({"Active":false,"PrintedProposal":true,"CancellationDate":"2024-12-31"})", "proposed", "info"},
      {R"({"Active":false,"CancellationDate":"2024-12-31"})", "cancelled", "error"},
      {R"({"Active":false,"CancellationDate":null})", "inactive", "error"},
      {R"({"Active":true,"CancellationDate":""})", "active", "success"},
      {R"({})", "inactive", "error"},
  };
  for (const auto& c : cases) {
    const Value contract = Value::parse(c.contract);
    EXPECT_EQ(contractStatusName(getContractStatus(contract)), c.status) << c.contract;
    EXPECT_EQ(getContractStatusTone(contract), c.tone) << c.contract;
  }
}

// An article without ProcessedInStock is not stocked, whatever its quantity. Zero available is
// tested before the minimum: with a minimum of -1, 0 would otherwise pass as ok. The minimum
// itself is still low (3 of 3), and a missing or null minimum counts as 0. A negative quantity is
// low and not out of stock, since that status goes with exactly zero.
TEST(ArticleStockStatus, FromStockFlagAvailableAndMinimum) {
  struct Case {
    const char* article;
    const char* status;
    const char* tone;
  } cases[] = {
      {R"({"ProcessedInStock":false,"Available":0})", "notStocked", "neutral"},
      {R"({"Available":5})", "notStocked", "neutral"},
      {R"({"ProcessedInStock":true,"Available":0,"MinimumQuantity":-1})", "outOfStock", "error"},
      {R"({"ProcessedInStock":true})", "outOfStock", "error"},
      {R"({"ProcessedInStock":true,"Available":3,"MinimumQuantity":3})", "low", "warning"},
      {R"({"ProcessedInStock":true,"Available":-2})", "low", "warning"},
      {R"({"ProcessedInStock":true,"Available":0.5,"MinimumQuantity":null})", "ok", "success"},
      {R"({"ProcessedInStock":true,"Available":12,"MinimumQuantity":3})", "ok", "success"},
  };
  for (const auto& c : cases) {
    const StockStatus status = getArticleStockStatus(Value::parse(c.article));
    EXPECT_EQ(stockStatusName(status), c.status) << c.article;
    EXPECT_EQ(stockStatusTone(status), c.tone) << c.article;
  }
}

TEST(ArticleStockStatus, SummaryCountsMissingQuantitiesAsZero) {
  const StockSummary full = getArticleStockSummary(
      Value::parse(R"({"ProcessedInStock":true,"Available":12,"MinimumQuantity":2,"PurchaseUnitPrice":2.5})"));
  EXPECT_EQ(full.status, StockStatus::Ok);
  EXPECT_EQ(full.available, 12);
  EXPECT_EQ(full.minimum, 2);
  // The stock value is available × purchase price, 12 × 2.5. In the second article the missing
  // quantity makes it 0 × 4.
  EXPECT_EQ(full.value, 30);
  const StockSummary bare = getArticleStockSummary(Value::parse(R"({"ProcessedInStock":true,"PurchaseUnitPrice":4})"));
  EXPECT_EQ(bare.status, StockStatus::OutOfStock);
  EXPECT_EQ(bare.value, 0);
}

// A repeated tag would shrink the set below the number of definitions, and a lookup by tag could
// then not tell the two rows apart.
TEST(AccountingSoftware, TagsAreUniqueAndResolveToTheirFields) {
  std::set<std::string_view> tags;
  for (const auto& row : ACCOUNTING_SOFTWARE_DEFINITIONS) tags.insert(row.tag);
  EXPECT_EQ(tags.size(), ACCOUNTING_SOFTWARE_DEFINITIONS.size());

  const auto sage = resolveAccountingVisibility("SAGE");
  EXPECT_EQ(sage.visibleFields, (std::vector<std::string_view>{"AccountingEntryFile", "AccountFile", "SageCompanyCode",
                                                               "SageSiteCode", "SageVersion", "SageAnalyticalPosition"}));
  EXPECT_EQ(sage.entryFileKind, EntryFileKind::File);
  const auto api = resolveAccountingVisibility("APIBA");
  EXPECT_EQ(api.visibleFields, (std::vector<std::string_view>{"AccountingEntryFile", "ApiAccountOption"}));
  EXPECT_EQ(api.entryFileKind, EntryFileKind::Folder);
  // Tags are matched with their case, so "sage" is as unknown as "NOPE". An unknown tag is not an
  // error: it shows no field and keeps the File kind.
  for (std::string_view unknown : {"", "sage", "NOPE"}) {
    const auto v = resolveAccountingVisibility(unknown);
    EXPECT_TRUE(v.visibleFields.empty()) << unknown;
    EXPECT_EQ(v.entryFileKind, EntryFileKind::File) << unknown;
  }
  const auto options = getAccountingSoftwareOptions();
  // The count is fixed here, so adding or removing a definition means changing this number. ASSERT
  // stops the test before front() and back() are used on a list of the wrong size.
  ASSERT_EQ(options.size(), 27u);
  EXPECT_EQ(options.front().value, "ACDG");
  EXPECT_EQ(options.front().label, "ACD Groupe");
  EXPECT_EQ(options.back().value, "WINFI");
}

// The last dot decides, so "logo.png.txt" is refused, and "png" without a dot has no extension at
// all.
TEST(AgencyImages, ExtensionFromTheLastDotInLowerCase) {
  struct Case {
    const char* file;
    bool accepted;
  } cases[] = {{"logo.PNG", true}, {"logo.jpeg", true}, {"a.b.Bmp", true}, {"logo.gif", false},
               {"logo", false},    {"png", false},      {"logo.png.txt", false}};
  for (const auto& c : cases) EXPECT_EQ(isSupportedImageFile(c.file), c.accepted) << c.file;
  // The base name comes from the first argument and the extension from the second. Without an
  // extension to take, the name stays as it is.
  EXPECT_EQ(withFileExtension("header", "Logo.JPG"), "header.jpg");
  EXPECT_EQ(withFileExtension("header", "Logo"), "header");
}

// A row has to match the tariff, the VAT rate and the type "produit". That rules out r1 by its
// type and r2 by its VAT rate; r3 and r4 both match, and the earlier one is taken.
TEST(TariffAccounts, FirstProductRowOfTheTariffAndVat) {
  const Value rows = Value::parse(R"([
      {"Id":"r1","TariffId":"t1","VatId":"v1","AccountType":"charge","Account":"601"},
      {"Id":"r2","TariffId":"t1","VatId":"v2","AccountType":"produit","Account":"706"},
      {"Id":"r3","TariffId":"t1","VatId":"v1","AccountType":"produit","Account":"707"},
      {"Id":"r4","TariffId":"t1","VatId":"v1","AccountType":"produit","Account":"708"}])");
  const std::vector<Record> list(rows.begin(), rows.end());
  // The result points to a record and is null when no row matches, so it is checked before it is
  // read.
  const Record* found = findProductAccountingAccount(list, "t1", "v1");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ((*found)["Id"], "r3");
  EXPECT_EQ(findProductAccountingAccount(list, "t2", "v1"), nullptr);
  EXPECT_EQ(VAT_RATE_PARAMETER_SLOTS.front(), std::optional<std::string_view>("vatRate4"));
  // A slot may be empty, as the last one is, so code that reads the table has to test for a value
  // first.
  EXPECT_FALSE(VAT_RATE_PARAMETER_SLOTS.back());
}

}  // namespace
}  // namespace vorlane::services
