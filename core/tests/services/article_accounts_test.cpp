// The article sheet's tariffs section: its margin group, the label of its first VAT-inclusive
// price, obsolescence, and what an edit of an account input does to the account records.
#include <gtest/gtest.h>

#include "vorlane/catalogues/cells.hpp"
#include "vorlane/services/article_accounts.hpp"
#include "vorlane/services/price_age.hpp"

namespace vorlane::services {
namespace {

Value json(const char* text) { return Value::parse(text); }

// Margin is the sale price less the cost, and mark is that margin as a percentage of the sale
// price. PurchaseUnitPrice stands in when CostPrice is absent or null: 80 - 50 = 30, and 30 / 80
// gives 37.5. A missing or null sale price counts as 0, so a cost of 60 gives a margin of -60
// while the mark stays 0.
TEST(ArticleTariffs, MarginAndMark) {
  struct Case {
    const char* article;
    double margin, mark;
  };
  const std::vector<Case> cases = {
      {R"({"SaleUnitPrice":100,"CostPrice":60})", 40, 40},
      {R"({"SaleUnitPrice":80,"PurchaseUnitPrice":50})", 30, 37.5},
      {R"({"SaleUnitPrice":80,"CostPrice":null,"PurchaseUnitPrice":50})", 30, 37.5},
      {R"({"CostPrice":60})", -60, 0},
      {R"({"SaleUnitPrice":null,"CostPrice":60})", -60, 0},
      {R"({"SaleUnitPrice":3,"CostPrice":1})", 2, 66.67},
      {"{}", 0, 0},
  };
  for (const auto& c : cases) {
    const auto result = catalogues::articleMarginAndMark(json(c.article));
    EXPECT_DOUBLE_EQ(result.margin, c.margin) << c.article;
    // For 3 sold at a cost of 1, 2 / 3 is 66.666..., so this near-exact comparison holds only if
    // the mark comes back already rounded to two decimals.
    EXPECT_DOUBLE_EQ(result.mark, c.mark) << c.article;
  }
}

TEST(ArticleTariffs, TtcLabelAndObsolescence) {
  // Null, undefined, zero, empty and non-numeric rates all fall back to 10. Numeric text such as
  // "20" is read as a number, and 5.5 keeps its decimal.
  const std::vector<std::pair<Value, std::string>> labels = {
      {Value(nullptr), "TTC 10 %"}, {undefinedValue(), "TTC 10 %"}, {Value(0), "TTC 10 %"},   {Value(""), "TTC 10 %"},
      {Value(5.5), "TTC 5.5 %"},    {Value(20), "TTC 20 %"},        {Value("20"), "TTC 20 %"}, {Value("x"), "TTC 10 %"},
  };
  for (const auto& [vat, label] : labels) EXPECT_EQ(articleTtcLabel(vat), label) << toJsonText(vat);
  // The obsolescence day itself already counts as obsolete. A plain text comparison would place
  // "2026-12-17T00:00:00" after "2026-12-17", so the time part must not weigh in.
  EXPECT_TRUE(isArticleObsolete(json(R"({"ObsolescenceDate":"2026-12-17T00:00:00"})"), "2026-12-17"));
  EXPECT_TRUE(isArticleObsolete(json(R"({"ObsolescenceDate":"2026-01-01"})"), "2026-12-17"));
  EXPECT_FALSE(isArticleObsolete(json(R"({"ObsolescenceDate":"2026-12-18"})"), "2026-12-17"));
  EXPECT_FALSE(isArticleObsolete(json("{}"), "2026-12-17"));
}

TEST(ArticleAccounts, PlansEachEdit) {
  // Article a2 owns the v55 row, so the a1/v55 cases show that a row must match on article, VAT id
  // and type together.
  const std::vector<Record> rows = {
      json(R"({"Id":"local","ArticleId":"a1","VatId":"v20","AccountType":"produit","Account":"706"})"),
      json(R"({"Id":"saved","ArticleId":"a1","VatId":"v10","AccountType":"produit","Account":"7061"})"),
      json(R"({"Id":"buy","ArticleId":"a1","VatId":"v10","AccountType":"achat","Account":"607"})"),
      json(R"({"Id":"other","ArticleId":"a2","VatId":"v55","AccountType":"produit","Account":"1"})"),
  };
  // Clearing the account of a record listed here drops it, while any other matching record is
  // marked for deletion.
  const std::vector<std::string> created = {"local"};
  struct Case {
    const char* articleId;
    const char* vatId;
    const char* type;
    const char* text;
    const char* expected;  // kind, id, values
  };
  const std::vector<Case> cases = {
      {"a1", "v20", "produit", "", R"({"kind":"dropCreated","id":"local"})"},
      {"a1", "v10", "produit", "", R"({"kind":"markForDeletion","id":"saved"})"},
      {"a1", "v10", "produit", "70612", R"({"kind":"setAccount","id":"saved","values":{"Account":"70612"}})"},
      {"a1", "v10", "achat", "", R"({"kind":"markForDeletion","id":"buy"})"},
      {"a1", "v55", "produit", "7065",
       R"({"kind":"create","values":{"ArticleId":"a1","VatId":"v55","AccountType":"produit","Account":"7065"}})"},
      {"a1", "v55", "produit", "", R"({"kind":"none"})"},
      {"a1", "v20", "achat", "6071",
       R"({"kind":"create","values":{"ArticleId":"a1","VatId":"v20","AccountType":"achat","Account":"6071"}})"},
      {"", "v20", "produit", "1", R"({"kind":"none"})"},
  };
  for (const auto& c : cases) {
    const auto change = planArticleAccountChange(rows, created, Value(c.articleId), Value(c.vatId), c.type, c.text);
    Value out = Value::object();
    out["kind"] = std::string(accountChangeKindName(change.kind));
    // Id and values are written only when the plan sets them, so the expected text also proves
    // their absence. Comparing text makes key order count too.
    if (!change.id.empty()) out["id"] = change.id;
    if (change.values.is_object()) out["values"] = change.values;
    EXPECT_EQ(toJsonText(out), c.expected) << c.vatId << " " << c.type << " '" << c.text << "'";
  }
}

}  // namespace
}  // namespace vorlane::services
