// A sale price typed on a composite article spread over its lines in proportion to their
// sale prices, the rounding remainder on the last line.
#include <string>
#include <vector>

#include "article_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/articles.hpp"

namespace vorlane::rules {
namespace {

using articles::componentLinesOf;
using articles::idOf;
using articles::makeRule;
using articles::num;
using articles::text;
using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;

// Here a line without quantity counts once.
double quantityOf(const Record& line) { return numberOf(member(line, "Quantity")).value_or(1); }

}  // namespace

BusinessRule& UCL_ARTICLE_020_OuvragePriceRedistribution() {
  static BusinessRule rule = makeRule(
      "article", {"SaleUnitPrice"}, 5,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        if (text(member(r, "Type")) != "O") return Value::object();
        store::StoreState lines = ctx.getStore("componentArticle");
        const std::string id = idOf(r);
        if (!lines || id.empty()) return Value::object();
        const auto composite = componentLinesOf(lines, id, false);
        if (composite.empty()) return Value::object();
        std::vector<calc::Amount> current;
        for (const Record* line : composite) current.push_back(num(member(*line, "SalePrice")) * quantityOf(*line));
        const double total = calc::sumMoney(current);
        if (total == 0) return Value::object();
        const double target = num(member(r, "SaleUnitPrice"));
        const double ratio = target / total;
        std::vector<double> prices;
        std::vector<calc::Amount> amounts;
        for (const Record* line : composite) {
          prices.push_back(calc::roundMoney(num(member(*line, "SalePrice")) * ratio));
          amounts.push_back(prices.back() * quantityOf(*line));
        }
        const double remainder = calc::roundMoney(target) - calc::sumMoney(amounts);
        // The remainder goes to the last line that counts in the total: spread over a
        // quantity of 0 it would make that line's price infinite and leave the sum short.
        std::size_t last = composite.size();
        while (last > 0 && quantityOf(*composite[last - 1]) == 0) --last;
        if (remainder != 0 && last > 0)
          prices[last - 1] = calc::roundMoney(prices[last - 1] + remainder / quantityOf(*composite[last - 1]));
        for (std::size_t i = 0; i < composite.size(); ++i)
          engine::requireWritten(lines.updateItemLocally(idOf(*composite[i]), Record{{"SalePrice", prices[i]}}, &txn),
                                 "the redistributed component prices");
        return Value::object();
      });
  return rule;
}

}  // namespace vorlane::rules
