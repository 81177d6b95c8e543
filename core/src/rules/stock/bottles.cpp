// Refrigerant bottles: a new bottle's remaining volume from its type and volume, and the
// signature (date and user) of every change of that volume, which the regulatory fluid
// records rely on.
#include <string>

#include "stock_helpers.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules {

using namespace stock;

namespace {

double remainingOf(const Record& bottle) {
  return text(member(bottle, "Type")) == BOTTLE_TYPE_CHARGE ? num(member(bottle, "Volume")) : 0;
}

void sign(Record& out, const RuleContext& ctx) {
  out["StockModificationDate"] = dates::todayIso(ctx.clock());
  if (const auto& user = ctx.auth().userId) out["StockModifierUserId"] = *user;
}

}  // namespace

// Also on creation: creation rules do not cascade, so a bottle created with its type and
// volume already filled would otherwise keep the pre-filled 0, a full charge bottle
// recorded as empty; the value set there is signed here as the signature rule would.
BusinessRule& UCL_BOUTEILLE_001_BottleRemainingOnCreation() {
  static BusinessRule rule = makeRule(
      "bottle", {"Type", "Volume", creation()}, 0,
      [](const Record& r, std::string_view field, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        if (field == engine::TRIGGERS::CREATION) {
          // Without a type nothing is known yet: the value created with stands.
          if (isEmptyRef(member(r, "Type"))) return Value::object();
          Record out{{"Remaining", remainingOf(r)}};
          sign(out, ctx);
          return out;
        }
        // A saved bottle's remaining volume follows its fluid movements.
        if (!isNewIn(ctx.getStore("bottle"), r)) return Value::object();
        return Record{{"Remaining", remainingOf(r)}};
      });
  return rule;
}

BusinessRule& UCL_BOUTEILLE_002_BottleStockSignature() {
  static BusinessRule rule =
      makeRule("bottle", {"Remaining"}, 1,
               [](const Record&, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 sign(out, ctx);
                 return out;
               });
  return rule;
}

}  // namespace vorlane::rules
