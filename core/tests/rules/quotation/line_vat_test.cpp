// The VAT a quotation line takes when its article is chosen: the client's, else the article's
// rate, else the company's default rate; a line that has one keeps it.
#include <gtest/gtest.h>

#include <string>

#include "rules/quotation/quotation_fixture.hpp"

namespace vorlane::testing {
namespace {

using QuotationLineVat = QuotationFixture;

TEST_F(QuotationLineVat, AChosenArticleGivesTheLineTheClientsElseTheArticlesElseTheDefaultVat) {
  struct Case {
    const char* name;
    const char* clientVat;  // nullptr: the client has none
    double articleRate;     // the article's `Vat`, 0 for none
    const char* defaultRate;  // the `vatRate` setting, nullptr for none
    const char* lineVat;    // the line's VAT before the article, nullptr for none
    const char* lineType;
    Value expected;
  };
  const std::vector<Case> cases = {
      {"the client's reduced rate", "v10", 20, "20", nullptr, "P", "v10"},
      {"a client without VAT: the article's rate", nullptr, 20, "10", nullptr, "P", "v20"},
      {"neither: the company's default rate", nullptr, 0, "5.5", nullptr, "M", "v55"},
      {"an article rate without VAT record: the default rate", nullptr, 7, "20", nullptr, "P", "v20"},
      {"nothing known: no VAT", nullptr, 0, nullptr, nullptr, "P", nullptr},
      {"a VAT chosen on the line stays", "v10", 20, "20", "v55", "P", "v55"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store("quotationLine").reset();
    if (c.defaultRate) setParameters((std::string(R"({"vatRate":[")") + c.defaultRate + R"(","decimal"]})").c_str());
    else setParameters("{}");
    load("vat", R"([{"Id":"v20","Vat1":20},{"Id":"v10","Vat1":10},{"Id":"v55","Vat1":5.5}])");
    Value client{{"Id", "C1"}, {"VatId", c.clientVat ? Value(c.clientVat) : Value(nullptr)}};
    ASSERT_TRUE(store("client").loadRecords({client}).ok());
    load("siteClient", R"([{"Id":"SC1","ClientId":"C1","SiteId":"S1"}])");
    load("quotation", R"([{"Id":"Q1","SiteClientId":"SC1"}])");
    Value article{{"Id", "A1"}, {"Type", c.lineType}, {"Label", "Circulateur"}, {"SaleUnitPrice", 200}, {"CostPrice", 120}};
    if (c.articleRate > 0) article["Vat"] = c.articleRate;
    ASSERT_TRUE(store("article").loadRecords({article}).ok());
    Record line{{"QuotationId", "Q1"}, {"Type", c.lineType}, {"Quantity", 1}, {"Position", "a0"}, {"Level", 0}, {"ParentId", nullptr}};
    if (c.lineVat) line["VatId"] = c.lineVat;
    auto id = store("quotationLine").createItemLocally(line);
    ASSERT_TRUE(id.ok());
    update("quotationLine", *id, Value{{"ArticleId", "A1"}});
    const Value vat = member(record("quotationLine", *id), "VatId");
    EXPECT_EQ(isMissing(vat) ? Value(nullptr) : vat, c.expected);
  }
}

// A composite's member and a comment carry no VAT of their own: only the composite's counts.
TEST_F(QuotationLineVat, AMemberOfACompositeTakesNoVat) {
  load("vat", R"([{"Id":"v20","Vat1":20}])");
  setParameters(R"({"vatRate":["20","decimal"]})");
  load("quotation", R"([{"Id":"Q1"}])");
  load("article", R"([{"Id":"A1","Type":"P","Label":"Vanne","Vat":20}])");
  load("quotationLine", R"([{"Id":"L0","QuotationId":"Q1","Type":"O","Position":"a0","Level":0,"ParentId":null}])");
  auto id = store("quotationLine").createItemLocally(
      Record{{"QuotationId", "Q1"}, {"Type", "P"}, {"Quantity", 1}, {"Position", "a0"}, {"Level", 1}, {"ParentId", "L0"}});
  ASSERT_TRUE(id.ok());
  update("quotationLine", *id, Value{{"ArticleId", "A1"}});
  const Value vat = member(record("quotationLine", *id), "VatId");
  EXPECT_TRUE(isMissing(vat) || vat.is_null()) << toJsonText(vat);
}

}  // namespace
}  // namespace vorlane::testing
