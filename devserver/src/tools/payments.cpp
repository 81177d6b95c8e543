// The tools on invoices and payment receipts: settlement dates, remainders settled, and the
// direct-debit balance correction.
#include <cmath>
#include <map>

#include "tools/families.hpp"
#include "tools/tool_kit.hpp"

namespace vorlane::devserver::tools::payment_tools {
namespace {

const char* const kNotCancelled = "(\"Cancelled\" IS NULL OR \"Cancelled\" = 0)";

void adjustBalance(ToolRun& run, const std::string& clientId, double delta) {
  if (std::fabs(delta) < 0.005) return;
  if (auto client = run.get("client", clientId)) run.update("client", *client, Value{{"Balance", roundTo(num(*client, "Balance") + delta, 2)}});
}

// Each fully paid invoice takes as settlement date the date of the last receipt (not
// cancelled) allocated to it; a paid invoice without allocated receipt keeps its date.
Value invoiceSettlementDateRefresh(ToolRun& run) {
  std::map<std::string, std::string> lastReceipt;
  {
    auto st = run.db().prepare(
        "SELECT d.\"InvoiceId\", MAX(r.\"Date\") FROM \"e_paymentReceiptDetail\" d JOIN \"e_paymentReceipt\" r ON r.\"Id\" = d.\"PaymentReceiptId\" "
        "WHERE d.\"InvoiceId\" IS NOT NULL AND r.\"Date\" IS NOT NULL AND (r.\"Cancelled\" IS NULL OR r.\"Cancelled\" = 0) GROUP BY d.\"InvoiceId\"");
    while (st->step())
      if (!st->isNull(1)) lastReceipt[st->getText(0)] = st->getText(1);
  }
  run.touch("invoice");
  for (const Value& inv : run.rows("invoice", "COALESCE(\"TotalAmountIncludingTax\", 0) > 0 AND COALESCE(\"PaidAmount\", 0) + 0.005 >= \"TotalAmountIncludingTax\"")) {
    auto it = lastReceipt.find(str(inv, "Id"));
    if (it == lastReceipt.end()) {
      run.ignore("invoice");
      continue;
    }
    run.update("invoice", inv, Value{{"SettlementDate", it->second}});
  }
  return run.report();
}

std::optional<double> ceilingOf(ToolRun& run) {
  auto max = run.number("maxRemainder");
  if (max && *max < 0) throw ParameterError{"maxRemainder", "Paramètre invalide : maxRemainder doit être positif ou nul"};
  return max;
}

// The agency's invoices dated until the day whose remainder (total with tax less paid) is
// not zero, and within the ceiling either way when one is given, are each settled by a
// regularisation receipt ("R") of the remainder, dated like the invoice, allocated to it; the
// invoice is then paid and the client's balance unchanged (the receipt pays what was due).
Value invoiceRemaindersSettlement(ToolRun& run) {
  const std::string agency = *run.id("agencyId", "agency", true);
  const std::string until = *run.date("untilDate", true);
  const auto max = ceilingOf(run);
  run.touch("invoice");
  run.touch("paymentReceipt");
  for (const Value& inv : run.rows("invoice", "\"AgencyId\" = ? AND substr(\"Date\", 1, 10) <= ?", {agency, until})) {
    const double remainder = roundTo(num(inv, "TotalAmountIncludingTax") - num(inv, "PaidAmount"), 2);
    if (std::fabs(remainder) < 0.005) continue;
    if (max && std::fabs(remainder) > *max + 1e-9) {
      run.ignore("invoice");
      continue;
    }
    Value receipt{{"Date", dayOf(inv, "Date")}, {"Type", "R"}, {"Amount", remainder}, {"DispatchedAmount", remainder},
                  {"RemainingAmount", 0}, {"AgencyId", agency}, {"Label", "Régularisation " + str(inv, "InvoiceNumber")}};
    if (!str(inv, "PayingClientId").empty()) receipt["ClientId"] = str(inv, "PayingClientId");
    const std::string id = run.create("paymentReceipt", receipt);
    run.create("paymentReceiptDetail", Value{{"PaymentReceiptId", id}, {"InvoiceId", str(inv, "Id")}, {"Amount", remainder},
                                             {"DispatchingDate", dayOf(inv, "Date")}});
    run.update("invoice", inv, Value{{"PaidAmount", num(inv, "TotalAmountIncludingTax")}, {"NetToPay", 0}});
  }
  return run.report();
}

// The agency's receipts (not cancelled) dated until the day with an unallocated part
// (amount less what its allocations hold), within the ceiling either way when one is given:
// the part is booked as an allocation marked as settlement difference, the receipt is fully
// dispatched, and the client's balance loses the part (it no longer holds money unallocated).
Value paymentReceiptRemaindersSettlement(ToolRun& run) {
  const std::string agency = *run.id("agencyId", "agency", true);
  const std::string until = *run.date("untilDate", true);
  const auto max = ceilingOf(run);
  run.touch("paymentReceipt");
  run.touch("paymentReceiptDetail");
  for (const Value& r : run.rows("paymentReceipt", std::string(kNotCancelled) + " AND \"AgencyId\" = ? AND substr(\"Date\", 1, 10) <= ?", {agency, until})) {
    auto st = run.db().prepare("SELECT COALESCE(SUM(\"Amount\"), 0) FROM \"e_paymentReceiptDetail\" WHERE \"PaymentReceiptId\" = ?");
    st->bind(1, str(r, "Id"));
    st->step();
    const double remainder = roundTo(num(r, "Amount") - st->getDouble(0), 2);
    if (std::fabs(remainder) < 0.005) continue;
    if (max && std::fabs(remainder) > *max + 1e-9) {
      run.ignore("paymentReceipt");
      continue;
    }
    run.create("paymentReceiptDetail", Value{{"PaymentReceiptId", str(r, "Id")}, {"Amount", remainder}, {"Gap", "Écart de règlement"},
                                             {"DispatchingDate", today()}});
    run.update("paymentReceipt", r, Value{{"DispatchedAmount", num(r, "Amount")}, {"RemainingAmount", 0}});
    adjustBalance(run, str(r, "ClientId"), -remainder);
  }
  return run.report();
}

// The direct-debit receipts ("P", not cancelled) not yet exported in a SEPA remittance: with
// the setting updateBalanceOnSepaRemittance on, what they pay must not count before the
// remittance, so their allocations are taken off the invoices' paid amounts and the
// clients' balances; with it off, they count at once, so they are added. A correction, not a
// recomputation: a second run applies it again, which the report warns of.
Value unexportedDirectDebitRemaindersRefresh(ToolRun& run) {
  const Value setting = run.setting("updateBalanceOnSepaRemittance");
  const double sign = setting.is_boolean() && setting.get<bool>() ? -1 : 1;
  run.touch("invoice");
  run.touch("client");
  std::map<std::string, double> byInvoice, byClient;
  for (const Value& r : run.rows("paymentReceipt", std::string(kNotCancelled) + " AND \"Type\" = 'P' AND (\"DirectDebitExportDate\" IS NULL OR \"DirectDebitExportDate\" = '')"))
    for (const Value& d : run.rows("paymentReceiptDetail", "\"PaymentReceiptId\" = ? AND \"InvoiceId\" IS NOT NULL AND \"InvoiceId\" <> ''", {str(r, "Id")})) {
      byInvoice[str(d, "InvoiceId")] += num(d, "Amount");
      byClient[str(r, "ClientId")] += num(d, "Amount");
    }
  for (const auto& [id, amount] : byInvoice)
    if (auto inv = run.get("invoice", id)) {
      const double paid = roundTo(num(*inv, "PaidAmount") + sign * amount, 2);
      run.update("invoice", *inv, Value{{"PaidAmount", paid}, {"NetToPay", roundTo(num(*inv, "TotalAmountIncludingTax") - paid, 2)}});
    }
  for (const auto& [id, amount] : byClient) adjustBalance(run, id, sign * amount);
  run.warn("Correction appliquée une fois : un second lancement fausserait les soldes.");
  return run.report();
}

}  // namespace

const std::vector<ToolEntry>& entries() {
  static const std::vector<ToolEntry> kEntries = {
      {"invoiceSettlementDateRefresh", invoiceSettlementDateRefresh},
      {"invoiceRemaindersSettlement", invoiceRemaindersSettlement},
      {"paymentReceiptRemaindersSettlement", paymentReceiptRemaindersSettlement},
      {"unexportedDirectDebitRemaindersRefresh", unexportedDirectDebitRemaindersRefresh},
  };
  return kEntries;
}

}  // namespace vorlane::devserver::tools::payment_tools
