// The client account: per client, its invoices and the dispatched payments of its receipts up
// to a stop date, in date order, with the running debit, credit and balance.
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "vorlane/calc/money.hpp"
#include "vorlane/labels/display_names.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/reports.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports {
namespace {

using store::RecordPtr;

struct Entry {
  std::string id;
  std::string date;
  std::string number;
  std::string type;
  std::string deadline;
  double debit = 0;
  double credit = 0;
};

bool isTrue(const Value& v) { return v.is_boolean() && v.get<bool>(); }

std::string dayOf(const std::string& text) { return text.substr(0, 10); }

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
  const std::pair<std::string_view, std::pair<std::string_view, std::string_view>> links[] = {
      {"InvoiceId", {"invoice", "InvoiceNumber"}},
      {"QuotationId", {"quotation", "QuotationNumber"}},
      {"AppointmentId", {"appointment", "AppointmentNumber"}}};
  for (const auto& [field, target] : links) {
    const std::string id = textField(detail, field);
    if (id.empty()) continue;
    store::EntityStore* s = stores.getStoreByName(target.first);
    const RecordPtr record = s ? s->getById(id) : nullptr;
    return record ? textField(*record, target.second) : std::string();
  }
  return {};
}

}  // namespace

ReportDocument buildClientAccount(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const std::string stop = dateParam(input.params, "stopDate").value_or(input.today);
  const bool onSepaRemittance = stores.parameters() && isTrue(stores.parameters()->getTypedValue("updateBalanceOnSepaRemittance"));

  struct Client {
    std::string id;
    std::string name;
    std::vector<Entry> entries;
  };
  std::vector<Client> clients;
  std::unordered_map<std::string, std::size_t> clientAt;
  for (const auto& record : selectedRecords(stores, "client", input.entityIds)) {
    const std::string id = textField(*record, "Id");
    if (clientAt.contains(id)) continue;
    clientAt.emplace(id, clients.size());
    clients.push_back({id, labels::clientLabelById(stores, id), {}});
  }

  // Invoices reach their client through the site client.
  std::unordered_map<std::string, std::size_t> clientOfSiteClient;
  if (auto* siteClients = stores.getStoreByName("siteClient"))
    for (const auto& sc : siteClients->getItems())
      if (auto it = clientAt.find(textField(*sc, "ClientId")); it != clientAt.end())
        clientOfSiteClient.emplace(textField(*sc, "Id"), it->second);
  if (auto* invoices = stores.getStoreByName("invoice"))
    for (const auto& inv : invoices->getItems()) {
      const auto owner = clientOfSiteClient.find(textField(*inv, "SiteClientId"));
      if (owner == clientOfSiteClient.end()) continue;
      const std::string date = textField(*inv, "Date");
      if (date.empty() || dayOf(date) > stop) continue;
      const double amount = amountOf(*inv, "TotalAmountIncludingTax");
      const bool creditNote = isTrue(member(*inv, "CreditNote"));
      clients[owner->second].entries.push_back({"inv-" + textField(*inv, "Id"), date, textField(*inv, "InvoiceNumber"),
                                                creditNote ? "Avoir" : "Facture", textField(*inv, "Deadline"),
                                                creditNote ? 0.0 : amount, creditNote ? -amount : 0.0});
    }

  std::unordered_map<std::string, RecordPtr> receipts;
  if (auto* store = stores.getStoreByName("paymentReceipt"))
    for (const auto& r : store->getItems())
      if (clientAt.contains(textField(*r, "ClientId"))) receipts.emplace(textField(*r, "Id"), r);
  if (auto* details = stores.getStoreByName("paymentReceiptDetail"))
    for (const auto& d : details->getItems()) {
      const std::string dispatched = textField(*d, "DispatchingDate");
      if (dispatched.empty()) continue;
      const auto receiptIt = receipts.find(textField(*d, "PaymentReceiptId"));
      if (receiptIt == receipts.end()) continue;
      const Value& receipt = *receiptIt->second;
      // The receipt's own date decides, not the dispatching date.
      const std::string receiptDate = textField(receipt, "Date");
      if (receiptDate.empty() || dayOf(receiptDate) > stop) continue;
      const std::string type = textField(receipt, "Type");
      if (onSepaRemittance && type == "P" && textField(receipt, "DirectDebitExportDate").empty()) continue;
      const double amount = amountOf(*d, "Amount");
      const bool cancelled = isTrue(member(receipt, "Cancelled"));
      clients[clientAt.at(textField(receipt, "ClientId"))].entries.push_back(
          {"prd-" + textField(*d, "Id"), dispatched, settledNumber(stores, *d), cancelled ? "Annulation" : paymentTypeLabel(type),
           textField(receipt, "Deadline"), cancelled ? -amount : 0.0, cancelled ? 0.0 : amount});
    }

  stableSortByKey(clients, [](const Client& c) { return text::textKey(c.name); }, text::compareTextKeys);

  ReportTable table;
  table.columns = columns();
  for (auto& client : clients) {
    stableSortByKey(client.entries, [](const Entry& e) { return e.date; },
                    [](const std::string& a, const std::string& b) { return a.compare(b); });
    ReportGroup group;
    group.id = client.id;
    group.headerLabel = client.name;
    double debit = 0, credit = 0, balance = 0;
    for (const auto& e : client.entries) {
      debit = calc::round2(debit + e.debit);
      credit = calc::round2(credit + e.credit);
      balance = calc::round2(balance + e.credit - e.debit);
      group.rows.push_back({e.id,
                            {{"date", Cell::date(e.date)},
                             {"docNumber", Cell::ofText(e.number)},
                             {"type", Cell::ofText(e.type)},
                             {"deadline", Cell::date(e.deadline)},
                             {"debit", Cell::money(e.debit)},
                             {"credit", Cell::money(e.credit)},
                             {"balance", Cell::money(balance)}}});
    }
    group.totals = Cells{{"debit", Cell::money(debit)}, {"credit", Cell::money(credit)}, {"balance", Cell::money(balance)}};
    group.totalLabel = "Totaux";
    table.groups.push_back(std::move(group));
  }

  ReportDocument document;
  document.items.push_back(headerItem({firstRecordAgencyName(stores, "client", input.entityIds), "Compte client",
                                       "Arrêté au " + reportDate(stop) + ", " + std::to_string(clients.size()) + " clients",
                                       input.today}));
  document.items.push_back(tableItem(table));
  return document;
}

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
