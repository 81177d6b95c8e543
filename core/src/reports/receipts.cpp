// The list of payment receipts with their dispatch to documents, and the receipts still to
// hand to the bank.
#include <unordered_set>

#include "invoice_report_support.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports::inv {
namespace {

using text::compareTextKeys;
using text::compareTextKeysNatural;
using text::textKey;


// Builds two reports on payment receipts: a list with a row for each document a receipt is
// dispatched to, and the receipts awaiting a bank deposit, one row each, with their total. Both
// order the selected receipts by date, then by number. The test here, which depends on the
// company's cashDiscount flag, picks the date of the deposit column in the first report and
// filters the receipts in the second. receiptReports declares what each builder needs loaded.
bool depositable(store::StoreRegistry& stores, std::string_view type) {
  for (const auto& t : depositableReceiptTypes(companyFlag(stores, "cashDiscount")))
    if (t == type) return true;
  return false;
}

// The number of the document a detail pays: its invoice, else its quotation, else its appointment.
std::string documentNumber(store::StoreRegistry& stores, const Value& detail) {
  // The choice rests on which id is filled in, not on the record being found: a detail with an
  // InvoiceId never goes on to its quotation.
  if (!sv(detail, "InvoiceId").empty()) return fieldOf(stores, "invoice", sv(detail, "InvoiceId"), "InvoiceNumber");
  if (!sv(detail, "QuotationId").empty()) return fieldOf(stores, "quotation", sv(detail, "QuotationId"), "QuotationNumber");
  return fieldOf(stores, "appointment", sv(detail, "AppointmentId"), "AppointmentNumber");
}

ReportDocument buildReceiptList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "paymentReceipt", input.entityIds);
  std::vector<const Value*> receipts = selected.records;
  // The number only separates receipts of the same date, and the stable sort keeps the selection's
  // order when both are equal. Numbers go through the natural comparison, the dates through the
  // plain one.
  stableSortByKey(receipts, [](const Value* r) { return std::make_pair(textKey(sv(*r, "Date")), textKey(sv(*r, "ReceiptNumber"))); },
                  [](const auto& a, const auto& b) {
                    if (int c = compareTextKeys(a.first, b.first)) return c;
                    return compareTextKeysNatural(a.second, b.second);
                  });
  // Lets childrenBy gather the details of all listed receipts in one call, instead of a search for
  // each receipt. The set views the ids inside the records and does not copy them.
  std::unordered_set<std::string_view> wanted;
  for (const Value* r : receipts) wanted.insert(sv(*r, "Id"));
  auto details = childrenBy(stores, "paymentReceiptDetail", "PaymentReceiptId", [&](std::string_view id) { return wanted.contains(id); });
  ReportTable table;
  table.columns = {col("receipt", "Encaissement"),         col("type", "Type", 22),   col("payment", "Chèque / échéance", 24),
                   col("deposit", "Remise", 20),           col("document", "Document", 26), rcol("amount", "Montant", 20)};
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  for (const Value* r : receipts) {
    const std::string_view type = sv(*r, "Type");
    // Starts from the receipt's own date and gives way to the bank deposit's date only when the
    // type is depositable and a deposit is set. A receipt not yet deposited therefore shows its
    // own date in the deposit column.
    std::string depositDate(sv(*r, "Date"));
    if (depositable(stores, type) && !sv(*r, "BankDepositId").empty()) depositDate = fieldOf(stores, "bankDeposit", sv(*r, "BankDepositId"), "Date");
    std::string head = reportDate(sv(*r, "Date"));
    // The dash is added only after a date, so a receipt without one shows its number alone.
    if (!sv(*r, "ReceiptNumber").empty()) head += (head.empty() ? "" : " - ") + std::string(sv(*r, "ReceiptNumber"));
    const Value* client = rec(stores, "client", sv(*r, "ClientId"));
    std::vector<CellEntry> typeCell{{std::nullopt, Cell::ofText(paymentTypeLabel(type))}};
    if (flag(*r, "Cancelled")) typeCell.push_back({std::nullopt, Cell::ofText("Annulé")});
    if (flag(*r, "ForContract")) typeCell.push_back({std::nullopt, Cell::ofText("Contrat")});
    // Builds fresh cells at each call because every row takes ownership of its own. It captures by
    // reference and reads the current receipt, so it must not outlive this turn of the loop.
    const auto common = [&] {
      return Cells{{"receipt", Cell::list(nonEmptyEntries({{std::nullopt, Cell::ofText(head)},
                                                           {std::nullopt, Cell::ofText(clientName(stores, client))},
                                                           {std::nullopt, textCell(sv(*r, "Label"))}}))},
                   {"type", Cell::list(nonEmptyEntries(typeCell))},
                   {"payment", Cell::list(nonEmptyEntries({{"Chèque", textCell(sv(*r, "ChequeNumber"))}, {"Éch.", dateCell(sv(*r, "Deadline"))}}))},
                   {"deposit", dateCell(depositDate)}};
    };
    // Indexing gives an empty list for a receipt without details, the case handled just below.
    const auto& list = details[sv(*r, "Id")];
    const std::string receiptId(sv(*r, "Id"));
    // A receipt without details still gets a row, with an amount of 0 and no document cell, so
    // that it does not vanish from the list.
    if (list.empty()) {
      Cells cells = common();
      cells.emplace_back("amount", Cell::money(0));
      all.rows.push_back({receiptId + "-none-" + std::to_string(all.rows.size()), std::move(cells)});
    }
    // The receipt's cells are repeated for each detail, while the amount is the detail's own: a
    // receipt split into 200 and 100 gives two rows, neither showing 300.
    for (const Value* d : list) {
      Cells cells = common();
      cells.emplace_back("document", Cell::list(nonEmptyEntries({{std::nullopt, Cell::ofText(documentNumber(stores, *d))}, {"Écart", textCell(sv(*d, "Gap"))}})));
      cells.emplace_back("amount", Cell::money(amountOf(*d, "Amount")));
      // The number at the end is the row's position in the whole group, which keeps the ids
      // distinct.
      all.rows.push_back({receiptId + "-" + std::string(sv(*d, "Id")) + "-" + std::to_string(all.rows.size()), std::move(cells)});
    }
  }
  table.groups.push_back(std::move(all));
  // The agency of the first selected id, once its record is cached.
  std::string agency;
  // front() is undefined on an empty vector, hence the test; without a selection the agency stays
  // empty.
  if (!input.entityIds.empty()) agency = firstRecordAgencyName(stores, "paymentReceipt", {input.entityIds.front()});
  // Counts receipts, not rows, so a receipt split over several documents counts once.
  return document({agency, "Encaissements", std::to_string(receipts.size()) + " encaissements", input.today}, std::move(table));
}

ReportDocument buildReceiptsToDeposit(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "paymentReceipt", input.entityIds);
  std::vector<const Value*> receipts;
  // Three conditions must hold together: a depositable type, no bank deposit yet, and not
  // cancelled. The count in the subtitle and the total cover only the receipts kept here.
  for (const Value* r : selected.records)
    if (depositable(stores, sv(*r, "Type")) && sv(*r, "BankDepositId").empty() && !flag(*r, "Cancelled")) receipts.push_back(r);
  stableSortByKey(receipts, [](const Value* r) { return std::make_pair(textKey(sv(*r, "Date")), textKey(sv(*r, "ReceiptNumber"))); },
                  [](const auto& a, const auto& b) {
                    // Unlike the receipt list, the dates are compared naturally here too, so the
                    // two sorts are not interchangeable as they stand.
                    if (int c = compareTextKeysNatural(a.first, b.first)) return c;
                    return compareTextKeysNatural(a.second, b.second);
                  });
  ReportTable table;
  table.columns = {col("date", "Date", 18),         col("client", "Client"),       col("type", "Type", 24),
                   col("cheque", "N° chèque", 22),  col("deadline", "Échéance", 18), col("contract", "Contrat", 14, "center"),
                   rcol("amount", "Montant", 24)};
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  // Adds the receipts' full amounts, since no details are read here, and is rounded once when
  // printed rather than at each step.
  double total = 0;
  for (const Value* r : receipts) {
    std::vector<CellEntry> client{{std::nullopt, Cell::ofText(clientName(stores, rec(stores, "client", sv(*r, "ClientId"))))}};
    if (!sv(*r, "Label").empty()) client.push_back({std::nullopt, textCell(sv(*r, "Label"))});
    all.rows.push_back({std::string(sv(*r, "Id")),
                        {{"date", dateCell(sv(*r, "Date"))},
                         {"client", Cell::list(std::move(client))},
                         {"type", Cell::ofText(paymentTypeLabel(sv(*r, "Type")))},
                         {"cheque", textCell(sv(*r, "ChequeNumber"))},
                         {"deadline", dateCell(sv(*r, "Deadline"))},
                         {"contract", Cell::ofText(flag(*r, "ForContract") ? "Oui" : "")},
                         {"amount", Cell::money(amountOf(*r, "Amount"))}}});
    total += amountOf(*r, "Amount");
  }
  table.groups.push_back(std::move(all));
  // Only the amount column has a total; its key has to match the column's.
  table.grandTotals = Cells{{"amount", Cell::money(calc::round2(total))}};
  return document({firstRecordAgencyName(stores, "paymentReceipt", input.entityIds), "Encaissements à remettre",
                   std::to_string(receipts.size()) + " encaissements", input.today},
                  std::move(table));
}

}  // namespace

// In the list, the details come in the second stage because the third takes invoice, quotation and
// appointment ids from them. The deposit report loads neither details nor bank deposits: it only
// tests whether the receipt's own BankDepositId is empty.
std::vector<ReportDefinition> receiptReports() {
  return {
      {"payment-receipt-list",
       "paymentReceipt",
       {{byId("receipts", "paymentReceipt")},
        {children("details", "paymentReceiptDetail", "PaymentReceiptId")},
        {byId("clients", "client", "receipts.ClientId")},
        {byId("", "invoice", "details.InvoiceId"), byId("", "quotation", "details.QuotationId"), byId("", "appointment", "details.AppointmentId"),
         byId("", "bankDeposit", "receipts.BankDepositId"), byId("", "legalEntity", "clients.LegalEntityId"),
         byId("", "physicalEntity", "clients.PhysicalEntityId"), agencies()}},
       "Chargement des encaissements…",
       true,
       buildReceiptList},
      {"payment-receipt-to-deposit",
       "paymentReceipt",
       {{byId("receipts", "paymentReceipt")},
        {byId("clients", "client", "receipts.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"), agencies()}},
       "Chargement des encaissements…",
       true,
       buildReceiptsToDeposit},
  };
}

}  // namespace vorlane::reports::inv
