// Maintenance contracts: defaults of a new contract, VAT of a hand-typed amount, what the
// type fills in, the invoicing schedule reset, the debit day of a direct-debit payment
// method, and a contract's activity carried to its devices and its client.
#include <string>
#include <vector>

#include "contract_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/contracts.hpp"

namespace vorlane::rules {

using namespace contracts;

// Keeps maintenance contracts filled in and carries their activity to devices and clients. Five of
// the rules return changes for the contract itself; the activity rule returns an empty record and
// writes to the device and client stores within the transaction. A contract holds no client id:
// the client is reached through its SiteClientId link, and a missing link or client simply ends
// that part of the work.
BusinessRule& UCL_CLIENT_040_ContractDefaults() {
  static BusinessRule rule = makeRule(
      "contract", {creation()}, 0,
      [](const Record& contract, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        const std::string today = dates::todayIso(ctx.clock());
        // Only empty dates are filled, all from one reading of the clock, so they cannot fall on
        // different days.
        for (const char* field : {"CreationDate", "SubscriptionDate", "NextMaintenance", "Deadline"})
          if (isEmptyRef(member(contract, field))) out[field] = today;
        // The three counters are set to 1 even if the new contract came with other values.
        out["TotalVisitNumber"] = 1;
        out["VisitNumber"] = 1;
        out["InvoiceNumber"] = 1;
        store::RecordPtr link = find(ctx.getStore("siteClient"), refOf(contract, "SiteClientId"));
        store::RecordPtr client = link ? find(ctx.getStore("client"), refOf(*link, "ClientId")) : nullptr;
        if (client) {
          // The client's VAT and payment method replace those of the contract, but an empty one on
          // the client erases nothing.
          if (!isEmptyRef(member(*client, "VatId"))) out["VatId"] = member(*client, "VatId");
          if (!isEmptyRef(member(*client, "PaymentMethodId"))) out["PaymentMethodId"] = member(*client, "PaymentMethodId");
        }
        return out;
      });
  return rule;
}

// Works only for types whose SetContractAmount is true, and only when the VAT record exists;
// otherwise the amounts stay untouched.
BusinessRule& UCL_CLIENT_043_ContractVatAmountCalculation() {
  static BusinessRule rule = makeRule(
      "contract", {"AmountWithoutTax", "VatId"}, 1,
      [](const Record& contract, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        store::RecordPtr type = find(ctx.getStore("contractType"), refOf(contract, "ContractTypeId"));
        store::RecordPtr vat = find(ctx.getStore("vat"), refOf(contract, "VatId"));
        // Other types take their amounts from their devices.
        if (!type || !isTrue(member(*type, "SetContractAmount")) || !vat) return out;
        const double amount = num(member(contract, "AmountWithoutTax"));
        const double including = calc::applyRateMarkup(amount, num(member(*vat, "Vat1")));
        out["AmountIncludingTax"] = including;
        // The VAT is taken as the difference, so that net and VAT add up to the gross amount:
        // 120.60 less 100.50 gives 20.10. Rounding removes what binary subtraction leaves behind.
        out["AmountVat"] = calc::roundMoney(including - amount);
        return out;
      });
  return rule;
}

// The values of the new type replace those of the contract, including any typed by hand. A cleared
// or unknown type does not keep the old ones: it sets both numbers to 0 and the group to null.
BusinessRule& UCL_CLIENT_045_ContractTypeAutoFill() {
  static BusinessRule rule = makeRule(
      "contract", {"ContractTypeId"}, 1,
      [](const Record& contract, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        store::RecordPtr type = find(ctx.getStore("contractType"), refOf(contract, "ContractTypeId"));
        out["TotalVisitNumber"] = type ? num(member(*type, "VisitNumber")) : 0;
        out["Invoicing"] = type ? num(member(*type, "Invoicing")) : 0;
        out["ContractGroupId"] = type ? refOrNull(member(*type, "ContractGroupId")) : Value(nullptr);
        return out;
      });
  return rule;
}

// An invoicing of 0 clears the next invoice date. Any other value keeps a date already there and
// takes the contract's Deadline only when there is none, or null if that is empty as well.
BusinessRule& UCL_CLIENT_046_InvoicingToNextInvoiceDate() {
  static BusinessRule rule = makeRule(
      "contract", {"Invoicing"}, 1,
      [](const Record& contract, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        // Any change of the invoicing starts its period over.
        out["InvoiceNumber"] = 1;
        if (num(member(contract, "Invoicing")) == 0)
          out["NextInvoiceDate"] = nullptr;
        else if (isEmptyRef(member(contract, "NextInvoiceDate")))
          out["NextInvoiceDate"] = refOrNull(member(contract, "Deadline"));
        return out;
      });
  return rule;
}

// A payment method without direct debit, or one that is not found, does not clear the day: a
// contract moved away from direct debit keeps the day it had.
BusinessRule& UCL_CLIENT_047_PaymentMethodToPaymentDay() {
  static BusinessRule rule = makeRule(
      "contract", {"PaymentMethodId"}, 1,
      [](const Record& contract, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        store::RecordPtr method = find(ctx.getStore("paymentMethod"), refOf(contract, "PaymentMethodId"));
        // A day of 0 is no day: the contract keeps its own.
        if (method && isTrue(member(*method, "DiretctDebit")) && num(member(*method, "PaymentDay")) != 0)
          out["PaymentDay"] = member(*method, "PaymentDay");
        return out;
      });
  return rule;
}

// Works in two independent parts, first the contract's devices, then the client's totals. The
// early returns of the second part come after the devices have been written, so a contract without
// a client still updates its devices.
BusinessRule& UCL_CLIENT_044_ContractActivePropagate() {
  static BusinessRule rule = makeRule(
      "contract", {"Active"}, 10,
      [](const Record& contract, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const std::string contractId = idOf(contract);
        const bool active = isTrue(member(contract, "Active"));
        if (store::StoreState devices = ctx.getStore("device"); devices && !contractId.empty()) {
          // The updates are gathered first and written in one call, so the store is not changed
          // while its cache is being walked.
          std::vector<store::ItemUpdate> updates;
          for (const auto& entry : devices.itemsCache())
            if (refOf(*entry.record, "ContractId") == contractId)
              updates.push_back({entry.id, Record{{"UnderActiveContract", active}}});
          if (!updates.empty())
            engine::requireWritten(devices.updateItemsLocally(updates, &txn), "the devices' contract values");
        }
        store::StoreState links = ctx.getStore("siteClient");
        store::StoreState clients = ctx.getStore("client");
        store::StoreState contractStore = ctx.getStore("contract");
        if (!links || !clients || !contractStore) return Value::object();
        store::RecordPtr link = find(links, refOf(contract, "SiteClientId"));
        const std::string clientId = link ? refOf(*link, "ClientId") : std::string();
        if (clientId.empty()) return Value::object();
        // The client's state is recomputed from all its active contracts, not copied from this
        // one. With active contracts of 120 and 80, switching off the second leaves the client
        // under contract with a total of 120.
        bool underContract = false;
        std::vector<calc::Amount> totals;
        for (const auto& entry : contractStore.itemsCache()) {
          // The record given to the rule stands in for the stored one, as the store may still hold
          // the previous Active value.
          const Record& c = entry.id == contractId ? contract : *entry.record;
          store::RecordPtr own = find(links, refOf(c, "SiteClientId"));
          // A contract whose link is missing belongs to no known client and is passed over, like
          // those of other clients and the inactive ones.
          if (!own || refOf(*own, "ClientId") != clientId || !isTrue(member(c, "Active"))) continue;
          underContract = true;
          totals.push_back(num(member(c, "AmountIncludingTax")));
        }
        // With no active contract left, the client is still written, so that an earlier flag and
        // total do not remain.
        if (clients.get(clientId))
          engine::requireWritten(
              clients.updateItemLocally(
                  clientId, Record{{"UnderContract", underContract}, {"ShowContractAmount", calc::sumMoney(totals)}},
                  &txn),
              "the client's contract values");
        return Value::object();
      });
  return rule;
}

}  // namespace vorlane::rules
