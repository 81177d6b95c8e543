// Banks, bank deposits and bonuses: defaults on creation, the deposit's input stamp and its
// totals over the selected receipts, and a bonus amount taken from the catalogue of aids.
// The deposit commands return their updates; the deposit sheet applies them.
#include <string>
#include <vector>

#include "../shared/record_values.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/banks.hpp"

namespace vorlane::rules {
namespace {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using shared::isEmptyRef;
using shared::makeRule;

// With no default agency this gives an explicit null, so the defaults below still write AgencyId,
// as null, instead of leaving it out.
Value agencyOrNull(const RuleContext& ctx) {
  auto agency = resolveDefaultAgencyId(ctx);
  return agency ? Value(*agency) : Value(nullptr);
}

}  // namespace

// PaymentNumber is the number of records passed in, whatever their amounts: receipts of 10, 0 and
// 5 count as 3. The amounts go through calc::sumMoney rather than a plain loop of additions.
Record computeBankDepositTotals(const std::vector<Record>& receipts) {
  std::vector<calc::Amount> amounts;
  amounts.reserve(receipts.size());
  for (const Record& r : receipts) amounts.emplace_back(numberOf(member(r, "Amount")));
  return Record{{"PaymentNumber", static_cast<double>(receipts.size())}, {"Amount", calc::sumMoney(amounts)}};
}

// Completes a new bank with the default agency. An agency already chosen is kept, and the empty
// object returned then means no update.
BusinessRule& UCL_BANQUE_001_BankDefaults() {
  static BusinessRule rule = makeRule(
      "bank", {shared::creation()}, 0,
      [](const Record& bank, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        if (!isEmptyRef(member(bank, "AgencyId"))) return Value::object();
        return Record{{"AgencyId", agencyOrNull(ctx)}};
      });
  return rule;
}

// Tests the three fields one by one, so a deposit created with a date but no type keeps its date
// and gets the cheque type.
BusinessRule& UCL_REMISE_001_BankDepositDefaults() {
  static BusinessRule rule = makeRule(
      "bankDeposit", {shared::creation()}, 0,
      [](const Record& deposit, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        // Today comes from the context's clock, so the date follows whatever clock the rule is run
        // with.
        if (isEmptyRef(member(deposit, "Date"))) out["Date"] = dates::todayIso(ctx.clock());
        if (isEmptyRef(member(deposit, "Type"))) out["Type"] = std::string(BANK_DEPOSIT_TYPE_CHEQUE);
        if (isEmptyRef(member(deposit, "AgencyId"))) out["AgencyId"] = agencyOrNull(ctx);
        return out;
      });
  return rule;
}

// Run whenever the deposit is changed: it stamps the last user who input it, not the first.
BusinessRule& UCL_REMISE_002_BankDepositInputSignature() {
  static BusinessRule rule = makeRule(
      "bankDeposit", {shared::command()}, 0,
      [](const Record&, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out{{"InputDate", dates::todayIso(ctx.clock())}};
        // Without a signed-in user the field is left out of the updates, not set to null, so the
        // input date is returned alone.
        if (const auto& user = ctx.auth().userId) out["CreatorUserId"] = *user;
        return out;
      },
      std::string(STAMP_BANK_DEPOSIT_INPUT_COMMAND));
  return rule;
}

// Adds up the receipts named in the parameters. The deposit record itself is not read, so the
// caller must pass the whole selection at each call, not just what changed.
BusinessRule& UCL_REMISE_004_BankDepositTotals() {
  static BusinessRule rule = makeRule(
      "bankDeposit", {shared::command()}, 0,
      [](const Record&, std::string_view, RuleContext& ctx, TransactionContext&, const Value& params) -> Record {
        // A missing or malformed selection returns no updates, leaving the totals as they are. An
        // empty array is a valid selection and goes on to the totals, with a count of 0.
        if (!params.is_object() || !member(params, "selectedPaymentIds").is_array()) return Value::object();
        const auto& receiptStore = ctx.getStore("paymentReceipt");
        if (!receiptStore) return Value::object();
        std::vector<Record> receipts;
        // Ids not found in the store are skipped, so the count covers the receipts found: three
        // ids with one unknown give a PaymentNumber of 2.
        for (const std::string& id : shared::paramIds(params, "selectedPaymentIds"))
          if (auto receipt = shared::find(receiptStore, id)) receipts.push_back(*receipt);
        return computeBankDepositTotals(receipts);
      },
      std::string(RECOMPUTE_BANK_DEPOSIT_TOTALS_COMMAND));
  return rule;
}

// The aid's own Type is not compared: the label alone names the grant.
BusinessRule& UCL_DEVIS_009_BonusOnTypeChangeAutoFillAmount() {
  static BusinessRule rule = makeRule(
      "bonus", {"BonusType"}, 1,
      [](const Record& bonus, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        const std::string type = shared::text(member(bonus, "BonusType"));
        // An empty or blank type stops here, before it could match an aid whose label is just as
        // blank.
        if (type.find_first_not_of(" \t\r\n\f\v") == std::string::npos) return Value::object();
        const auto& aids = ctx.getStore("aid");
        if (!aids) return Value::object();
        for (const auto& entry : aids.itemsCache()) {
          const Record& aid = *entry.record;
          const Value& label = member(aid, "Label");
          // The match is exact, including case and spaces, and the first aid in store order wins
          // when two share a label. Its amount is passed on as stored.
          if (label.is_string() && label.get<std::string>() == type) return Record{{"Amount", member(aid, "Amount")}};
        }
        // No aid bears this label: the bonus keeps the amount it had.
        return Value::object();
      });
  return rule;
}

}  // namespace vorlane::rules
