// The client account: per client, its invoices and the dispatched payments of its receipts up
// to a stop date, in date order, with the running debit, credit and balance.
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "activity_support.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/reports.hpp"
#include "vorlane/rules/display_names.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports {
namespace {

using act::dayOf;
using act::isTrue;
using act::sv;
using store::RecordPtr;

// Views into the cached records, which outlive the build; texts are made once, in the rows.
struct Entry {
  std::string_view prefix;  // "inv-" or "prd-"
  std::string_view id;
  std::string_view date;
  // Owned text, because textField and settledNumber hand back new strings. It is moved into the
  // row's cell, so it must not be read after the row is made.
  std::string number;
  // Views a literal or a text held in typeLabels, so that map must live until the rows are built.
  std::string_view type;
  std::string_view deadline;
  double debit = 0;
  double credit = 0;
};

// Every cached record of a store, without copying the handles.
template <typename Fn>
void forEachCached(store::StoreRegistry& stores, std::string_view endpoint, Fn&& fn) {
  // An endpoint without a store gives no calls at all; its records are then simply absent from the
  // report.
  store::EntityStore* s = stores.getStoreByName(endpoint);
  if (!s) return;
  for (const auto& entry : s->data().itemsCache)
    if (entry.record) fn(*entry.record);
}

const std::vector<ReportColumn>& columns() {
  static const std::vector<ReportColumn> list = {
      {"date", "Date", 18.0, ""},          {"docNumber", "Numéro", 26.0, ""},  {"type", "Type", std::nullopt, ""},
      {"deadline", "Échéance", 20.0, ""}, {"debit", "Débit", 22.0, "right"}, {"credit", "Crédit", 22.0, "right"},
      {"balance", "Solde", 22.0, "right"}};
  return list;
}

// The number of the document a payment settles: its invoice, else its quotation, else its
// appointment.
std::string settledNumber(store::StoreRegistry& stores, const Value& detail) {
  // The order of this list is the precedence: a detail that carries both an InvoiceId and a
  // QuotationId shows the invoice's number.
  const std::pair<std::string_view, std::pair<std::string_view, std::string_view>> links[] = {
      {"InvoiceId", {"invoice", "InvoiceNumber"}},
      {"QuotationId", {"quotation", "QuotationNumber"}},
      {"AppointmentId", {"appointment", "AppointmentNumber"}}};
  for (const auto& [field, target] : links) {
    const std::string_view id = sv(detail, field);
    if (id.empty()) continue;
    store::EntityStore* s = stores.getStoreByName(target.first);
    const RecordPtr record = s ? s->getById(id) : nullptr;
    // The first link that is set decides alone. If its record is not found the number stays empty,
    // and the links after it are not tried.
    return record ? textField(*record, target.second) : std::string();
  }
  return {};
}

}  // namespace

// Works in three passes: it indexes the selected clients, then files invoices and payment details
// as entries under their client, and last sorts clients and entries and turns them into rows. The
// middle pass relies on positions in the clients list, so the list must not be reordered before
// that pass ends.
ReportDocument buildClientAccount(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const std::string stop = dateParam(input.params, "stopDate").value_or(input.today);
  // Without parameters the flag counts as off, and receipts of type P are then listed whether
  // exported or not.
  const bool onSepaRemittance = stores.parameters() && isTrue(stores.parameters()->getTypedValue("updateBalanceOnSepaRemittance"));

  struct Client {
    std::string id;
    std::string name;
    std::vector<Entry> entries;
  };
  std::vector<Client> clients;
  // Position of a client in the clients list, keyed by views of the Ids in the selected records.
  // The sort by name further down moves the clients, after which these positions no longer hold.
  std::unordered_map<std::string_view, std::size_t> clientAt;
  // The selected records stay held while their texts are viewed.
  const std::vector<store::RecordPtr> selected = selectedRecords(stores, "client", input.entityIds);
  for (const auto& record : selected) {
    const std::string_view id = sv(*record, "Id");
    // A client picked twice keeps its first position, so its entries are not split between two
    // groups.
    if (clientAt.contains(id)) continue;
    clientAt.emplace(id, clients.size());
    clients.push_back({std::string(id), labels::clientLabelById(stores, id), {}});
  }

  // Invoices reach their client through the site client.
  std::unordered_map<std::string_view, std::size_t> clientOfSiteClient;
  forEachCached(stores, "siteClient", [&](const Value& sc) {
    if (auto it = clientAt.find(sv(sc, "ClientId")); it != clientAt.end()) clientOfSiteClient.emplace(sv(sc, "Id"), it->second);
  });
  // The cache can also hold invoices fetched for the payment numbers, which may belong to clients
  // outside the selection; the owner lookup leaves those out.
  forEachCached(stores, "invoice", [&](const Value& inv) {
    const auto owner = clientOfSiteClient.find(sv(inv, "SiteClientId"));
    if (owner == clientOfSiteClient.end()) return;
    const std::string_view date = sv(inv, "Date");
    // Days are compared as text and just the later ones drop out, so an invoice of the stop day
    // itself still counts.
    if (date.empty() || dayOf(date) > stop) return;
    const double amount = amountOf(inv, "TotalAmountIncludingTax");
    const bool creditNote = isTrue(member(inv, "CreditNote"));
    // An invoice of 120 gives debit 120. A credit note turns the sign of its amount and goes to
    // the credit side, so one stored as -50 gives credit 50.
    clients[owner->second].entries.push_back({"inv-", sv(inv, "Id"), date, textField(inv, "InvoiceNumber"),
                                              creditNote ? "Avoir" : "Facture", sv(inv, "Deadline"),
                                              creditNote ? 0.0 : amount, creditNote ? -amount : 0.0});
  });

  std::unordered_map<std::string_view, const Value*> receipts;
  forEachCached(stores, "paymentReceipt", [&](const Value& r) {
    if (clientAt.contains(sv(r, "ClientId"))) receipts.emplace(sv(r, "Id"), &r);
  });
  // Entries keep views of these texts. An unordered_map does not move its elements when it grows,
  // so the views stay valid while new types are added.
  std::unordered_map<std::string, std::string> typeLabels;  // one label text per payment type
  forEachCached(stores, "paymentReceiptDetail", [&](const Value& d) {
    const std::string_view dispatched = sv(d, "DispatchingDate");
    if (dispatched.empty()) return;
    const auto receiptIt = receipts.find(sv(d, "PaymentReceiptId"));
    if (receiptIt == receipts.end()) return;
    const Value& receipt = *receiptIt->second;
    // The receipt's own date decides, not the dispatching date.
    const std::string_view receiptDate = sv(receipt, "Date");
    if (receiptDate.empty() || dayOf(receiptDate) > stop) return;
    const std::string type = textField(receipt, "Type");
    // With the parameter on, a type P receipt counts once it has a DirectDebitExportDate; until
    // then its details are left out.
    if (onSepaRemittance && type == "P" && sv(receipt, "DirectDebitExportDate").empty()) return;
    const double amount = amountOf(d, "Amount");
    const bool cancelled = isTrue(member(receipt, "Cancelled"));
    std::string_view label = "Annulation";
    if (!cancelled) {
      auto known = typeLabels.find(type);
      if (known == typeLabels.end()) known = typeLabels.emplace(type, paymentTypeLabel(type)).first;
      label = known->second;
    }
    // The lookup cannot fail, since receipts took in just those whose ClientId is in clientAt. The
    // row carries the dispatching date, so a receipt of 30 March dispatched on 2 April shows 2
    // April even with a stop date of 31 March. A cancelled receipt's amount changes sign and goes
    // to the debit side: -80 gives debit 80.
    clients[clientAt.at(sv(receipt, "ClientId"))].entries.push_back(
        {"prd-", sv(d, "Id"), dispatched, settledNumber(stores, d), label, sv(receipt, "Deadline"),
         cancelled ? -amount : 0.0, cancelled ? 0.0 : amount});
  });

  stableSortByKey(clients, [](const Client& c) { return text::textKey(c.name); }, text::compareTextKeys);

  ReportTable table;
  table.columns = columns();
  for (auto& client : clients) {
    // Invoices were filed before payments, so the stable sort puts an invoice ahead of a payment
    // with the same date text.
    std::stable_sort(client.entries.begin(), client.entries.end(), [](const Entry& a, const Entry& b) { return a.date < b.date; });
    ReportGroup group;
    group.id = client.id;
    group.headerLabel = client.name;
    double debit = 0, credit = 0, balance = 0;
    group.rows.reserve(client.entries.size());
    for (auto& e : client.entries) {
      // Rounding after each addition keeps binary remainders, such as 0.1 + 0.2 =
      // 0.30000000000000004, from building up over a long account.
      debit = calc::round2(debit + e.debit);
      credit = calc::round2(credit + e.credit);
      // Credit minus debit: an invoice of 120 followed by a payment of 50 gives -120, then -70, so
      // a negative balance is what the client still owes.
      balance = calc::round2(balance + e.credit - e.debit);
      // The prefix keeps row ids distinct when an invoice and a payment detail have the same Id.
      std::string id;
      id.reserve(e.prefix.size() + e.id.size());
      id.append(e.prefix).append(e.id);
      group.rows.push_back({std::move(id),
                            {{"date", Cell::date(std::string(e.date))},
                             {"docNumber", Cell::ofText(std::move(e.number))},
                             {"type", Cell::ofText(std::string(e.type))},
                             {"deadline", Cell::date(std::string(e.deadline))},
                             {"debit", Cell::money(e.debit)},
                             {"credit", Cell::money(e.credit)},
                             {"balance", Cell::money(balance)}}});
    }
    // A client without entries still gets its group, with zero totals.
    group.totals = Cells{{"debit", Cell::money(debit)}, {"credit", Cell::money(credit)}, {"balance", Cell::money(balance)}};
    group.totalLabel = "Totaux";
    table.groups.push_back(std::move(group));
  }

  ReportDocument document;
  document.items.push_back(headerItem({firstRecordAgencyName(stores, "client", input.entityIds), "Compte client",
                                       "Arrêté au " + reportDate(stop) + ", " + std::to_string(clients.size()) + " clients",
                                       input.today}));
  document.items.push_back(tableItem(std::move(table)));
  return document;
}

// Later steps refer to the named results of earlier ones, as siteClients.Id does, which fixes
// their order. Invoices are loaded twice: by site client for the invoice rows, and by the Ids in
// the payment details so that settledNumber can find them.
const ReportDefinition CLIENT_ACCOUNT_REPORT = {
    "client-account",
    "client",
    {
        {{"clients", "client", LoadSpec::Mode::ByValue, "Id", "selection", 0}},
        {{"", "legalEntity", LoadSpec::Mode::ByValue, "Id", "clients.LegalEntityId", 0},
         {"", "physicalEntity", LoadSpec::Mode::ByValue, "Id", "clients.PhysicalEntityId", 0}},
        {{"siteClients", "siteClient", LoadSpec::Mode::Children, "ClientId", "selection", 0}},
        {{"", "invoice", LoadSpec::Mode::Children, "SiteClientId", "siteClients.Id", 0}},
        {{"receipts", "paymentReceipt", LoadSpec::Mode::Children, "ClientId", "selection", 0}},
        {{"details", "paymentReceiptDetail", LoadSpec::Mode::Children, "PaymentReceiptId", "receipts.Id", 0}},
        {{"", "invoice", LoadSpec::Mode::ByValue, "Id", "details.InvoiceId", 0},
         {"", "quotation", LoadSpec::Mode::ByValue, "Id", "details.QuotationId", 0},
         {"", "appointment", LoadSpec::Mode::ByValue, "Id", "details.AppointmentId", 0},
         {"", "agency", LoadSpec::Mode::Table, "Id", "", AGENCIES_PAGE_SIZE}},
    },
    "Chargement du compte client…",
    true,
    buildClientAccount,
};

}  // namespace vorlane::reports
