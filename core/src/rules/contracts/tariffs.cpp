// Contract tariffs: defaults of a new tariff, the chain between its amounts excluding and
// including tax, and the command that replaces the conditions of a tariff that is a contract
// option.
#include <string>
#include <vector>

#include "contract_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/clients.hpp"
#include "vorlane/rules/contracts.hpp"
#include "vorlane/rules/vat_rates.hpp"

namespace vorlane::rules {
namespace {

using namespace contracts;
namespace keys = params::PARAMETER_KEYS;

// Only the VAT amount is rounded, then added: 10.004 at 20 % gives 12.004.
double includingFrom(double ht, double rate) { return ht + calc::round2(ht * rate / 100); }
// Here the whole result is rounded, not just the tax, so going there and back can lose decimals:
// 10.004 at 20 % becomes 12.004, and 12.004 / 1.2 = 10.0033 comes back as 10.00.
double excludingFrom(double ttc, double rate) { return calc::round2(ttc / (1 + rate / 100)); }

}  // namespace

bool canSetTariffConditions(const Record& tariff) { return isTrue(member(tariff, "ContractOption")); }

// Runs at creation and returns only the fields to change. AvailableInApp ends up true whether it
// arrived absent or false.
BusinessRule& UCL_TARIF_001_TariffDefaults() {
  static BusinessRule rule = makeRule(
      "tariff", {creation()}, 0,
      [](const Record& tariff, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        if (!isTrue(member(tariff, "AvailableInApp"))) out["AvailableInApp"] = true;
        // The setting holds a rate while the tariff holds a reference, so the rate has to be
        // resolved to a VAT row. A VatId already given is kept, and VatId stays unset when the
        // setting has no number, the VAT store is unavailable or no row is found for the rate.
        auto rate = numberOf(ctx.getTypedValue(keys::vatRate));
        if (isEmptyRef(member(tariff, "VatId")) && rate && ctx.getStore("vat"))
          if (auto vat = resolveVatIdOfRate(ctx, *rate)) out["VatId"] = *vat;
        return out;
      });
  return rule;
}

// The priceIncludingVat setting decides which amount is the source. Editing the source recomputes
// the other; editing the other one returns an empty record, so the two amounts do not keep
// rewriting each other.
BusinessRule& UCL_TARIF_002_TariffVatChain() {
  static BusinessRule rule = makeRule(
      "tariff", {"AmoutWithoutTax", "AmountIncludingTax", "VatId"}, 1,
      [](const Record& tariff, std::string_view field, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        const double rate = vatRateOfId(ctx, refOf(tariff, "VatId"));
        const double ht = num(member(tariff, "AmoutWithoutTax"));
        const double ttc = num(member(tariff, "AmountIncludingTax"));
        const bool including = isTrue(ctx.getTypedValue(keys::priceIncludingVat));
        Record out = Value::object();
        if (field == "AmoutWithoutTax") {
          if (!including) out["AmountIncludingTax"] = includingFrom(ht, rate);
        } else if (field == "AmountIncludingTax") {
          if (including) out["AmoutWithoutTax"] = excludingFrom(ttc, rate);
        } else if (field == "VatId") {
          // A change of VAT starts from the amount excluding tax in both modes: 100 at 20 % gives
          // 120. With the including setting on, the amount excluding tax is then derived back from
          // that result, which brings it to two decimals: 10.004 gives 12.004, then 10.00.
          const double newTtc = includingFrom(ht, rate);
          out["AmountIncludingTax"] = newTtc;
          if (including) out["AmoutWithoutTax"] = excludingFrom(newTtc, rate);
        }
        return out;
      });
  return rule;
}

// Replaces rather than merges: the tariff's present conditions are marked for deletion, then the
// rows of params.conditions are created. A missing or empty list therefore clears the conditions.
BusinessRule& UCL_TARIF_003_TariffConditions() {
  static BusinessRule rule = makeRule(
      "tariff", {command()}, 0,
      [](const Record& tariff, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        Record out = Value::object();
        // Set before the early returns, so that each of them reports a count of 0.
        out["_createdCount"] = 0;
        const std::string tariffId = idOf(tariff);
        store::StoreState conditions = ctx.getStore("optionCondition");
        if (tariffId.empty() || !conditions) return out;
        // The ids are gathered before anything is written, so the cache is not changed while it is
        // walked and the new rows cannot be taken for stale ones. Rows already marked for deletion
        // are left out.
        std::vector<std::string> stale;
        for (const auto& entry : conditions.itemsCache())
          if (refOf(*entry.record, "TariffId") == tariffId && !conditions.deletedItemIds().contains(entry.id))
            stale.push_back(entry.id);
        if (!stale.empty())
          engine::requireWritten(conditions.markItemsForDeletion(stale),
                                 "the deletion of the tariff's stale conditions");
        std::vector<Record> rows;
        // One branch is a temporary, so the whole expression yields one, and the const reference
        // keeps it alive to the end of the lambda.
        const Value& list = params.is_object() ? member(params, "conditions") : Value(nullptr);
        if (list.is_array()) {
          for (const auto& c : list) {
            if (!c.is_object()) continue;
            const std::string label = text(member(c, "conditionLabel"));
            // Entries without a label are dropped, so the count returned can be lower than the
            // length of the list sent.
            if (label.empty()) continue;
            const double type = num(member(c, "conditionType"));
            Record row = Value::object();
            row["TariffId"] = tariffId;
            row["ConditionType"] = type;
            row["Conditionlabel"] = label;
            // Ages bound device categories only.
            const bool ages = type == TARIFF_CONDITION_DEVICE_CATEGORY;
            row["MinimumDeviceAge"] = ages ? Value(num(member(c, "minimumDeviceAge"))) : Value(nullptr);
            row["MaximumDeviceAge"] = ages ? Value(num(member(c, "maximumDeviceAge"))) : Value(nullptr);
            rows.push_back(std::move(row));
          }
        }
        if (rows.empty()) return out;
        // Taken before the move, after which the size of rows can no longer be relied on. It is
        // reported only if the creation succeeds; otherwise the count stays 0.
        const std::size_t count = rows.size();
        if (conditions.createItemsLocally(std::move(rows), &txn)) out["_createdCount"] = count;
        return out;
      },
      std::string(SET_TARIFF_CONDITIONS_COMMAND));
  return rule;
}

}  // namespace vorlane::rules
