/*
 * Checks how line records are summed into the three totals of a parent, given as JSON text so that
 * values, key order and number format are compared together. Each test parses its lines, sets the
 * options it needs and passes both to the aggregation with the shared field names. The options
 * carry the VAT lookup and the exclusion test, and either may be left unset.
 */
#include "vorlane/calc/totals.hpp"

#include <gtest/gtest.h>

namespace {

using vorlane::Record;
using vorlane::toJsonText;
using namespace vorlane::calc;

const LineTotalsFields kLine{"QuotationId", "Amount"};
const HeaderTotalsFields kHeader{"TotalAmountExcludingTax", "TotalVat", "TotalAmountIncludingTax"};

std::vector<Record> lines(const char* text) { return Record::parse(text).get<std::vector<Record>>(); }

// Rates are percentages, not fractions, and a line with another or no VatId falls to 0.
double rateOf(const Record& line) {
  const auto& vat = vorlane::member(line, "VatId");
  if (vat == "v20") return 20;
  if (vat == "v10") return 10;
  return 0;
}

TEST(AggregateLinesToParent, SumsUnroundedVatOnce) {
  AggregateOptions options;
  options.getVatRate = rateOf;
  // The q2 line must stay out: 100 + 33.33 = 133.33, VAT 26.666 gives 26.67, and the total is 160.
  const auto quote = lines(R"([{"QuotationId":"q1","Amount":100.00,"VatId":"v20"},
                               {"QuotationId":"q1","Amount":33.33,"VatId":"v20"},
                               {"QuotationId":"q2","Amount":1000,"VatId":"v20"}])");
  EXPECT_EQ(toJsonText(aggregateLinesToParent(quote, "q1", kLine, kHeader, options)),
            R"({"TotalAmountExcludingTax":133.33,"TotalVat":26.67,"TotalAmountIncludingTax":160})");
}

TEST(AggregateLinesToParent, ExcludedMissingAndNoVatLookup) {
  // 10.005 + 0.005 gives 10.01, whereas rounding each line half up first would give 10.02. The
  // line of 50 is excluded and the one without an amount adds 0.
  const auto quote = lines(R"([{"QuotationId":"q1","Amount":10.005,"VatId":"v20"},
                               {"QuotationId":"q1","Amount":0.005,"Type":"C"},
                               {"QuotationId":"q1","Amount":50,"Type":"C"},
                               {"QuotationId":"q1"}])");
  AggregateOptions options;
  options.shouldExclude = [](const Record& line) { return vorlane::member(line, "Amount") == 50; };
  // Without a VAT lookup the VAT is 0 and TTC equals HT.
  EXPECT_EQ(toJsonText(aggregateLinesToParent(quote, "q1", kLine, kHeader, options)),
            R"({"TotalAmountExcludingTax":10.01,"TotalVat":0,"TotalAmountIncludingTax":10.01})");
  EXPECT_EQ(toJsonText(aggregateLinesToParent(std::vector<Record>{}, "q1", kLine, kHeader, options)),
            R"({"TotalAmountExcludingTax":0,"TotalVat":0,"TotalAmountIncludingTax":0})");
}

}  // namespace
