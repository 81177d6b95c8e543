// Documents the user makes from a quotation: the appointment that carries out the works, the
// advance invoice of the requested deposit (one line per VAT rate at the ratio deposit / total
// including tax), and the record of the end of works. Created records open with defaults in
// the local stores; the caller opens the sheet of the id returned and the user saves it.
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quotation_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/quotation.hpp"

namespace vorlane::rules {

using namespace quotation;

// The appointment refers to the quotation by id, so one without an id cannot be its source. The
// command checks this again itself.
bool canCreateAppointmentFromQuotation(const Record& quotation) { return !idOf(quotation).empty(); }

// An advance invoice also requires the quotation to have become a customer order.
bool canCreateAdvanceInvoiceFromQuotation(const Record& quotation) {
  return !idOf(quotation).empty() && isTrue(member(quotation, "CustomerOrder"));
}

namespace {

// The answer shared by the creating commands: the store and the id of the new record, from which
// the caller knows which sheet to open. A command that creates nothing returns an empty record
// instead.
Record created(std::string_view endpoint, const std::string& id) {
  return Record{{"_createdEntity", std::string(endpoint)}, {"_createdId", id}};
}

// The Label of the quotation's first reference (lowest Id, the oldest with time-ordered ids)
// not marked for deletion; null when there is none or its label is empty.
Value firstReferenceLabel(const RuleContext& ctx, const std::string& quotationId) {
  store::StoreState references = ctx.getStore("reference");
  if (!references) return nullptr;
  const Record* first = nullptr;
  std::string firstId;
  for (const auto& entry : references.itemsCache()) {
    // Deleted references stay in the cache until the deletion is saved, so they have to be skipped
    // by hand.
    if (references.deletedItemIds().contains(entry.id) || refOf(*entry.record, "QuotationId") != quotationId) continue;
    const std::string id = idOf(*entry.record);
    // The ids are compared as text, not as numbers, so "10" comes before "9". The result does not
    // depend on the order of the cache.
    if (!first || id < firstId) {
      first = entry.record.get();
      firstId = id;
    }
  }
  // Only the first reference counts: when its label is empty the answer is null, without trying
  // the next one.
  if (!first || text(member(*first, "Label")).empty()) return nullptr;
  return member(*first, "Label");
}

// The order of the list is the order of preference. The text form serves only for the test; the
// value returned is the field's own.
Value firstNonEmptyText(const Record& r, std::initializer_list<const char*> fields) {
  for (const char* f : fields)
    if (!text(member(r, f)).empty()) return member(r, f);
  return nullptr;
}

}  // namespace

BusinessRule& UCL_DEVIS_018_QuotationCreateAppointmentDefaults() {
  static BusinessRule rule = makeRule(
      "quotation", {command()}, 0,
      [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState appointments = ctx.getStore("appointment");
        // Checked before anything is built, so a refusal leaves the stores untouched.
        if (!canCreateAppointmentFromQuotation(q) || !appointments) return Value::object();
        const std::string quotationId = idOf(q);
        Record appointment{{"QuotationId", quotationId}};
        // Copied under the same names on both records. An empty reference becomes null rather than
        // an empty text.
        for (const char* field : {"SiteClientId", "PayingClientId", "AgencyId", "AnalyticId", "SalespersonId",
                                  "ConstructionSiteId", "DeviceId", "DeviceBrandId", "DeviceTypeId"})
          appointment[field] = refOrNull(member(q, field));
        // The description is preferred and the name stands in when it is empty.
        appointment["AppointmentComment"] = firstNonEmptyText(q, {"Description", "Name"});
        appointment["YourReference"] = firstReferenceLabel(ctx, quotationId);
        appointment["StartDatetime"] = dates::todayIso(ctx.clock());
        // The record is moved into the store and must not be used afterwards; only the id returned
        // is needed.
        auto id = appointments.createItemLocally(std::move(appointment), &txn);
        if (!id) return Value::object();
        return created("appointment", *id);
      },
      "create-appointment-from-quotation");
  return rule;
}

// Turns the requested deposit into an invoice with one line per VAT id. The order matters: refresh
// the VAT breakdown, share out the deposit, create the invoice, then its lines, which need the
// invoice's id.
BusinessRule& UCL_DEVIS_021_QuotationCreateAdvanceInvoiceDefaults() {
  static BusinessRule rule = makeRule(
      "quotation", {command()}, 0,
      [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        if (!canCreateAdvanceInvoiceFromQuotation(q)) return Value::object();
        // The totals and the deposit as the quotation passed in holds them.
        const double ttc = num(member(q, "TotalAmountIncludingTax"));
        const double deposit = num(member(q, "RequestedDeposit"));
        store::StoreState invoices = ctx.getStore("invoice");
        store::StoreState invoiceLines = ctx.getStore("invoiceLine");
        // A zero total would make the ratio a division by zero, and a zero deposit would give no
        // lines. The stores are checked here too, before the first write.
        if (ttc == 0 || deposit == 0 || !ctx.getStore("rateAmount") || !invoices || !invoiceLines)
          return Value::object();
        const std::string quotationId = idOf(q);
        // The VAT breakdown is refreshed first, then read again.
        if (ctx.getStore(LINES) && ctx.getStore("quotation")) recalcQuotationTotals(ctx, {&q, &txn, nullptr});
        // The share of the quotation being invoiced: a deposit of 360 on 1200 gives 0.3, so a VAT
        // row of 600 excluding tax becomes a line of 180.
        const double ratio = deposit / ttc;
        store::StoreState rateAmounts = ctx.getStore("rateAmount");
        std::vector<std::pair<Value, double>> advances;  // by VAT id, in store order
        for (const auto& entry : rateAmounts.itemsCache()) {
          const Record& row = *entry.record;
          if (rateAmounts.deletedItemIds().contains(entry.id) || refOf(row, "QuotationId") != quotationId) continue;
          // Each row is rounded to money on its own, and a row that rounds to zero gives no line.
          const double amount = calc::roundMoney(num(member(row, "TotalAmountExcludingTax")) * ratio);
          if (amount == 0) continue;
          const Value vatId = refOrNull(member(row, "VatId"));
          bool known = false;
          // Keeps one entry per VAT id. When an id comes up again the later row's amount replaces
          // the earlier one, and the entry keeps its first place in the order.
          for (auto& [vat, value] : advances)
            if (store::sameFieldValue(vat, vatId)) {
              value = amount;
              known = true;
            }
          if (!known) advances.emplace_back(vatId, amount);
        }
        // The caller may choose the invoice date through the parameters; today is the fallback.
        std::string date = paramText(params, "date");
        if (date.empty()) date = dates::todayIso(ctx.clock());

        // The AdvanceInvoice flag, the quotation's id and AdvanceInvoiceAmount are what
        // quotationDepositOffer later reads to find the advance and deduct it.
        Record invoice{{"AdvanceInvoice", true}, {"QuotationId", quotationId}};
        for (const char* field : {"SiteClientId", "PayingClientId", "AgencyId", "AnalyticId", "PaymentMethodId",
                                  "SaleTypeId", "ConstructionSiteId"})
          invoice[field] = refOrNull(member(q, field));
        invoice["Date"] = date;
        invoice["AdvanceInvoiceAmount"] = deposit;
        auto invoiceId = invoices.createItemLocally(std::move(invoice), &txn);
        // Without an invoice id the lines would have nothing to belong to, so the command stops
        // before creating them.
        if (!invoiceId) return Value::object();

        // French text shown to the user, the same on every line of the invoice.
        const std::string label = "Acompte sur devis " + text(member(q, "QuotationNumber"));
        std::optional<std::string> previous;
        for (const auto& [vatId, amount] : advances) {
          // Each key is asked for after the previous one with no upper bound, so the lines sort in
          // the order of the advances. The first has no lower bound either.
          auto key = calc::positionBetween(previous ? std::optional<std::string_view>(*previous) : std::nullopt,
                                           std::nullopt);
          if (!key) break;
          previous = *key;
          // Quantity is 1, so unit prices and total all equal the advance's amount. The lines go
          // into the same transaction as the invoice.
          engine::requireWritten(
              invoiceLines.createItemLocally(Record{{"InvoiceId", *invoiceId},
                                                    {"QuotationId", quotationId},
                                                    {"Type", "P"},
                                                    {"Label", label},
                                                    {"Quantity", 1},
                                                    {"UnitSalePrice", amount},
                                                    {"UnitNetPrice", amount},
                                                    {"TotalAmount", amount},
                                                    {"VatId", vatId},
                                                    {"AnalyticId", refOrNull(member(q, "AnalyticId"))},
                                                    {"Position", *key},
                                                    {"Level", 0}},
                                             &txn),
              "the advance invoice's line");
        }
        return created("invoice", *invoiceId);
      },
      "create-advance-invoice-from-quotation");
  return rule;
}

// Unlike the two commands above, this one creates no record: it returns the fields to set on the
// quotation itself.
BusinessRule& UCL_DEVIS_023_QuotationSetWorkCompletionCommand() {
  static BusinessRule rule = makeRule(
      "quotation", {command()}, 0,
      [](const Record&, std::string_view, RuleContext& ctx, TransactionContext&, const Value& params) -> Record {
        const auto& user = ctx.auth().userId;
        // The entry date and the user are written on every run, even when no other field is given,
        // and the user is null when nobody is identified.
        Record out{{"QualityControlEntry", dates::todayIso(ctx.clock())},
                   {"QualityControlUserId", user ? Value(*user) : Value(nullptr)}};
        if (!params.is_object()) return out;
        // A text sets the field, null clears it, absence (or anything else) leaves it.
        const std::pair<const char*, const char*> fields[] = {{"qualityControlDate", "QualityControlDate"},
                                                              {"workReceiptDate", "WorkReceiptProtocol"},
                                                              {"warrantyEndDate", "WorkWarrantyEnd"},
                                                              {"observation", "QualityControlObservation"}};
        for (const auto& [param, field] : fields) {
          // The pointer tells an absent parameter from one that is present and null, which the
          // next test needs. With only observation given as null, QualityControlObservation is
          // cleared and the three dates stay as they were.
          const Value* v = findMember(params, param);
          if (v && (v->is_string() || v->is_null())) out[field] = *v;
        }
        return out;
      },
      "set-work-completion");
  return rule;
}

}  // namespace vorlane::rules
