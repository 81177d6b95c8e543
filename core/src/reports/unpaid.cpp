// Invoice follow-up and unpaid invoices: the payments that settled each invoice, what each
// client still owes now (or in guarantee holdbacks), and what was owed at a past date.
#include <map>
#include <unordered_set>

#include "invoice_report_support.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports::inv {
namespace {

using text::compareTextKeys;
using text::compareTextKeysNatural;
using text::textKey;


// Tests the output rather than the index before adding a separator, so empty parts never leave a
// leading or doubled one: {"", "A", "", "B"} with " - " gives "A - B", and a list of empty parts
// gives "". Callers rely on this to pass optional pieces as "".
std::string joinNonEmpty(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const auto& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out.append(separator);
    out.append(p);
  }
  return out;
}

// ---- Payment follow-up.

ReportDocument buildPaymentTracking(const ReportInput& input) {
  // Builds one group per selected invoice with a row per payment detail. The details are indexed
  // by invoice first, then each invoice's list is sorted by the date of the receipt it belongs to.
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "invoice", input.entityIds);
  std::vector<const Value*> invoices = selected.records;
  const bool byNumber = choiceParam(input.params, "sortOrder", "date") == "number";
  // The invoice number is the last key in both modes. The date is compared first only when the
  // order is not "number", so invoices of the same date still come out by number.
  stableSortByKey(invoices, [](const Value* i) { return std::make_pair(textKey(sv(*i, "Date")), textKey(sv(*i, "InvoiceNumber"))); },
                  [byNumber](const auto& a, const auto& b) {
                    if (!byNumber)
                      if (int c = compareTextKeys(a.first, b.first)) return c;
                    return compareTextKeysNatural(a.second, b.second);
                  });
  // Holds views into the records' own text, not copies, so the records must stay unchanged while
  // the set is in use. It limits the details gathered below to those of the selected invoices.
  std::unordered_set<std::string_view> wanted;
  for (const Value* i : invoices) wanted.insert(sv(*i, "Id"));
  auto details = childrenBy(stores, "paymentReceiptDetail", "InvoiceId", [&](std::string_view id) { return wanted.contains(id); });
  ReportTable table;
  table.columns = {col("date", "Date encaissement", 28), col("type", "Type"), rcol("amount", "Montant réparti", 28)};
  double grand = 0;
  for (const Value* i : invoices) {
    const Value* client = clientOfSiteClient(stores, sv(*i, "SiteClientId"));
    const std::string date = reportDate(sv(*i, "Date"));
    // The invoice's own name wins over the client's. A missing date, name or reference is passed
    // as "" and drops out of the title together with its separator.
    ReportGroup group{std::string(sv(*i, "Id")),
                      joinNonEmpty({"Facture " + std::string(sv(*i, "InvoiceNumber")), date.empty() ? "" : "du " + date,
                                    !sv(*i, "Name").empty() ? std::string(sv(*i, "Name")) : clientName(stores, client),
                                    client && !sv(*client, "Reference").empty() ? "Réf. " + std::string(sv(*client, "Reference")) : "",
                                    "T.T.C. " + formatEuro(amountOf(*i, "TotalAmountIncludingTax")), "Reste dû " + formatEuro(amountOf(*i, "NetToPay"))},
                                   " - "),
                      {},
                      std::nullopt,
                      "Total réglé"};
    // A copy, so it can be sorted here. An invoice without payments gets an empty list, which
    // leads to the placeholder row further down.
    std::vector<const Value*> list = details[sv(*i, "Id")];
    // The receipt may not be found, so every use tests for null. Such a detail sorts on an empty
    // date and shows an empty date and type, but its amount still counts in the totals.
    const auto receiptOf = [&](const Value* d) { return rec(stores, "paymentReceipt", sv(*d, "PaymentReceiptId")); };
    stableSortByKey(list, [&](const Value* d) {
      const Value* r = receiptOf(d);
      return textKey(r ? sv(*r, "Date") : "");
    }, compareTextKeys);
    double sum = 0;
    for (std::size_t n = 0; n < list.size(); ++n) {
      const Value* r = receiptOf(list[n]);
      const double amount = amountOf(*list[n], "Amount");
      group.rows.push_back({std::string(sv(*list[n], "Id")),
                            {{"date", dateCell(r ? sv(*r, "Date") : "")}, {"type", textCell(r ? sv(*r, "Type") : "")}, {"amount", Cell::money(amount)}}});
      sum += amount;
    }
    // Keeps an unpaid invoice visible. The "-none" suffix keeps the row id apart from the group
    // id, which is the bare invoice id: invoice "42" gets the row "42-none" and a total of 0.
    if (list.empty()) group.rows.push_back({std::string(sv(*i, "Id")) + "-none", {{"type", Cell::ofText("Aucun encaissement")}}});
    group.totals = Cells{{"amount", Cell::money(calc::round2(sum))}};
    // Adds the unrounded sum, so the grand total is rounded once at the end instead of
    // accumulating the rounding of each group.
    grand += sum;
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"amount", Cell::money(calc::round2(grand))}};
  table.grandTotalLabel = "Total général réglé";
  return document({firstRecordAgencyName(stores, "invoice", input.entityIds), "Suivi des factures",
                   std::to_string(invoices.size()) + " factures", input.today},
                  std::move(table));
}

// ---- Unpaid invoices, grouped by client.

struct UnpaidRow {
  // Borrowed from the selected records and dereferenced without a test, so it must not be null.
  const Value* invoice;
  // The guarantee holdback's deadline when the unpaid report runs in holdback mode, otherwise the
  // invoice's ordinary one.
  std::string deadline;
  // Days past the deadline. Stays 0 when the invoice is not late or when no day count could be
  // worked out.
  long long delay = 0;
  // The amount that the client and grand totals add up. What it includes depends on the report:
  // the ordinary unpaid list takes the holdback out, while holdback mode and the list at a date
  // start from the whole net to pay.
  double remaining = 0;
  double holdback = 0;
};

// One client's rows with their running figures. The total is left unrounded until it is compared
// or shown, and the client is null when the invoice's site client leads to none.
struct ClientGroup {
  std::string key, name;
  const Value* client = nullptr;
  std::vector<UnpaidRow> rows;
  double total = 0;
  long long maxDelay = 0;
};

// Gathers rows by client in order of first appearance, then sorts the groups and finally the rows
// inside each by deadline. Both sorts are stable, so equal entries keep their incoming order.
std::vector<ClientGroup> groupByClient(store::StoreRegistry& stores, std::vector<UnpaidRow> rows, const std::string& order) {
  std::vector<ClientGroup> groups;
  // Maps a key to an index, not a pointer, because the vector of groups may move its elements as
  // it grows.
  std::unordered_map<std::string, std::size_t> at;
  for (auto& row : rows) {
    const Value* client = clientOfSiteClient(stores, sv(*row.invoice, "SiteClientId"));
    const std::string name = client ? clientName(stores, client) : std::string(sv(*row.invoice, "Name"));
    // Invoices without a client are grouped by their own name. The "name:" prefix keeps such a key
    // from being mistaken for a client id.
    const std::string key = client ? std::string(sv(*client, "Id")) : "name:" + name;
    auto [it, added] = at.emplace(key, groups.size());
    if (added) groups.push_back({key, name, client, {}, 0, 0});
    ClientGroup& g = groups[it->second];
    // The row's figures must be read before the row is moved into the group below.
    g.total += row.remaining;
    g.maxDelay = std::max(g.maxDelay, row.delay);
    g.rows.push_back(std::move(row));
  }
  stableSortByKey(groups,
                  [&](const ClientGroup& g) {
                    // An order other than "amount" or "delay" gives every group the measure 0,
                    // which leaves the name to decide. Amounts are rounded so that floating-point
                    // residue cannot separate two equal totals.
                    const double measure = order == "amount" ? calc::round2(g.total) : order == "delay" ? static_cast<double>(g.maxDelay) : 0.0;
                    return std::make_pair(measure, textKey(g.name));
                  },
                  [](const auto& a, const auto& b) {
                    // The larger measure comes first: with totals of 120 and 300, the group at 300
                    // leads. Equal measures fall through to the name in ascending order.
                    if (a.first != b.first) return a.first > b.first ? -1 : 1;
                    return compareTextKeys(a.second, b.second);
                  });
  for (auto& g : groups)
    stableSortByKey(g.rows, [](const UnpaidRow& r) { return textKey(r.deadline); }, compareTextKeys);
  return groups;
}

// Joins the parts that exist, for example "Client A - Réf. C12 - Retard max 12 j" for a client
// without a phone. A group without a client shows only its name and, if late, the delay.
std::string groupHeader(const ClientGroup& g) {
  std::vector<std::string> phones;
  std::string reference;
  if (g.client) {
    for (const char* field : {"HomePhone", "OfficePhone", "MobilePhone"})
      if (!sv(*g.client, field).empty()) phones.emplace_back(sv(*g.client, field));
    if (!sv(*g.client, "Reference").empty()) reference = "Réf. " + std::string(sv(*g.client, "Reference"));
  }
  const std::string tel = phones.empty() ? "" : "Tél. " + joinNonEmpty(phones, " / ");
  return joinNonEmpty({g.name, reference, tel, g.maxDelay > 0 ? "Retard max " + std::to_string(g.maxDelay) + " j" : ""}, " - ");
}

Cell invoiceCell(store::StoreRegistry& stores, const Value& invoice) {
  return Cell::list(nonEmptyEntries({{std::nullopt, textCell(sv(invoice, "InvoiceNumber"))},
                                     {"Analytique", Cell::ofText(fieldOf(stores, "analytic", sv(invoice, "AnalyticId"), "Code"))}}));
}

Cell delayCell(long long delay) { return delay > 0 ? Cell::ofText(std::to_string(delay)) : Cell::ofText({}); }

// Lists what is owed now in one of two modes: ordinary debts without their holdback, or invoices
// where the holdback is all that remains. Filtering and delays are settled per row before
// grouping, since the groups derive their total and longest delay from the rows.
ReportDocument buildUnpaid(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "invoice", input.entityIds);
  const bool holdbackMode = booleanParam(input.params, "guaranteeHoldback");
  // Without a current time, the delay is counted from midnight of today's date.
  const std::string now = input.now.empty() ? input.today + "T00:00:00" : input.now;
  std::vector<UnpaidRow> rows;
  for (const Value* i : selected.records) {
    const double due = amountOf(*i, "NetToPay"), rg = amountOf(*i, "WithheldOnGuaranteeAmount");
    if (due <= 0) continue;
    // The two modes never share an invoice. With 50 due and 50 withheld, it appears only in
    // holdback mode, for 50. With 250 due and 50 withheld, it appears only in the ordinary list,
    // for 200.
    if (holdbackMode ? due != rg : due == rg) continue;
    UnpaidRow row{i, std::string(sv(*i, holdbackMode ? "WithheldOnGuaranteeDeadline" : "Deadline")), 0, holdbackMode ? due : due - rg, rg};
    const auto days = daysBetween(row.deadline, now);
    if (days && *days > 0) row.delay = *days;
    rows.push_back(std::move(row));
  }
  // Counted before the rows are moved into the grouping, which leaves the vector unusable for
  // this.
  const std::size_t kept = rows.size();
  auto groups = groupByClient(stores, std::move(rows), choiceParam(input.params, "sortOrder", "name"));
  ReportTable table;
  table.columns = {col("invoice", "Facture"),        col("date", "Date", 18),          col("deadline", "Échéance", 18),
                   rcol("delay", "Retard (j)", 16),  col("reminders", "Relances", 30), rcol("ttc", "Montant TTC", 22),
                   rcol("remaining", "Reste dû", 22)};
  double grand = 0;
  for (auto& g : groups) {
    ReportGroup group{g.key, groupHeader(g), {}, Cells{{"remaining", Cell::money(calc::round2(g.total))}}, "Total client"};
    for (const auto& r : g.rows) {
      const Value& i = *r.invoice;
      std::vector<CellEntry> reminders;
      const double count = amountOf(i, "ReminderNumber");
      // The test also keeps a zero or negative count away from the conversion to an unsigned type.
      if (count > 0) reminders.push_back({std::nullopt, Cell::ofText(plural(static_cast<std::size_t>(count), "relance"))});
      reminders.push_back({"Dernière", dateCell(sv(i, "LastReminderDate"))});
      reminders.push_back({std::nullopt, textCell(sv(i, "LastReminderDocument"))});
      group.rows.push_back({std::string(sv(i, "Id")),
                            {{"invoice", invoiceCell(stores, i)},
                             {"date", dateCell(sv(i, "Date"))},
                             {"deadline", dateCell(r.deadline)},
                             {"delay", delayCell(r.delay)},
                             {"reminders", Cell::list(nonEmptyEntries(std::move(reminders)))},
                             {"ttc", Cell::money(amountOf(i, "TotalAmountIncludingTax"))},
                             {"remaining", Cell::money(r.remaining)}}});
    }
    grand += g.total;
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"remaining", Cell::money(calc::round2(grand))}};
  std::string subtitle = std::to_string(kept) + " factures";
  if (holdbackMode) subtitle += " - R.G.";
  return document({firstRecordAgencyName(stores, "invoice", input.entityIds), "Impayés", subtitle, input.today}, std::move(table));
}

// ---- Unpaid at a date: today's remainder with the later payments and credit notes added back.

ReportDocument buildUnpaidAtDate(const ReportInput& input) {
  // Starts from today's net to pay and works back: later payments and credit notes are added to
  // the candidates first, and only then are rows rounded, filtered, aged and grouped.
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "invoice", input.entityIds);
  const auto asOfDate = dateParam(input.params, "asOfDate");
  // Keeps the part before the "T", or the whole text when there is none. Today's date stands in
  // when no date is given.
  const std::string day = asOfDate ? std::string(std::string_view(*asOfDate).substr(0, asOfDate->find('T'))) : input.today;
  const std::string asOf = day + "T00:00:00";
  std::unordered_map<std::string_view, UnpaidRow> candidates;
  // The map has no order of its own, so this list keeps the selection order for the rows built
  // later.
  std::vector<std::string_view> order;
  std::unordered_set<std::string_view> selectedIds;
  for (const Value* i : selected.records) {
    selectedIds.insert(sv(*i, "Id"));
    const double due = amountOf(*i, "NetToPay");
    const std::string_view deadline = sv(*i, "Deadline");
    // A deadline falling exactly on the date's midnight is kept, and one later that day or beyond
    // is skipped. A deadline that yields no report date is skipped too.
    if (due <= 0 || reportDate(deadline).empty() || asDateTime(deadline) > asOf) continue;
    // An id selected twice is inserted once, so it enters the order list once and yields a single
    // row.
    if (candidates.emplace(sv(*i, "Id"), UnpaidRow{i, std::string(deadline), 0, due, amountOf(*i, "WithheldOnGuaranteeAmount")}).second)
      order.push_back(sv(*i, "Id"));
  }
  // Payments dispatched since the date are added back.
  forEachCached(stores, "paymentReceiptDetail", [&](const Value& d) {
    const auto it = candidates.find(sv(d, "InvoiceId"));
    const std::string_view dispatched = sv(d, "DispatchingDate");
    // A payment dispatched on the day itself counts as later, because the comparison is with
    // midnight. For the date 2024-03-31, a payment of 200 dispatched at 10:00 that day raises a
    // remainder of 300 to 500.
    if (it == candidates.end() || dispatched.empty() || asDateTime(dispatched) < asOf) return;
    it->second.remaining += amountOf(d, "Amount");
  });
  // Credit notes issued since the date, on both invoices they link.
  forEachCached(stores, "creditNote", [&](const Value& note) {
    const std::string_view oldId = sv(note, "OldInvoiceId"), newId = sv(note, "NewInvoiceId");
    if (!selectedIds.contains(oldId) && !selectedIds.contains(newId)) return;
    // The note is dated by the invoice that its NewInvoiceId names. If that invoice is not found
    // or has no date, the note is ignored.
    const Value* credit = rec(stores, "invoice", newId);
    const std::string_view date = credit ? sv(*credit, "Date") : std::string_view();
    if (date.empty() || asDateTime(date) < asOf) return;
    const double amount = amountOf(note, "TotalAmount");
    if (auto it = candidates.find(newId); it != candidates.end()) it->second.remaining += amount;
    // A note that names the same invoice on both sides is added only once.
    if (oldId != newId)
      if (auto it = candidates.find(oldId); it != candidates.end()) it->second.remaining += amount;
  });
  std::vector<UnpaidRow> rows;
  for (auto id : order) {
    UnpaidRow& row = candidates.at(id);
    // Rounding has to come before the zero test, or a tiny floating-point residue would keep a
    // settled invoice in the list.
    row.remaining = calc::round2(row.remaining);
    // A row whose remainder is zero still stays when it has a holdback, which this report shows in
    // its own column.
    if (row.remaining == 0 && row.holdback == 0) continue;
    // The delay runs up to the requested date, not up to today, so the groups' longest delay and
    // the "delay" order also reflect that date.
    const auto days = daysBetween(row.deadline, asOf);
    row.delay = days && *days > 0 ? *days : 0;
    rows.push_back(row);
  }
  const std::size_t kept = rows.size();
  auto groups = groupByClient(stores, std::move(rows), choiceParam(input.params, "sortOrder", "name"));
  ReportTable table;
  table.columns = {col("invoice", "Facture"),       col("date", "Date", 18),            col("deadline", "Échéance", 18),
                   rcol("delay", "Retard (j)", 16), rcol("rg", "Montant R.G.", 22), rcol("remaining", "Reste dû à la date", 26)};
  double grand = 0;
  for (auto& g : groups) {
    ReportGroup group{g.key, groupHeader(g), {}, Cells{{"remaining", Cell::money(calc::round2(g.total))}}, "Total client"};
    for (const auto& r : g.rows)
      group.rows.push_back({std::string(sv(*r.invoice, "Id")),
                            {{"invoice", invoiceCell(stores, *r.invoice)},
                             {"date", dateCell(sv(*r.invoice, "Date"))},
                             {"deadline", dateCell(r.deadline)},
                             {"delay", delayCell(r.delay)},
                             {"rg", moneyOrEmpty(r.holdback)},
                             {"remaining", Cell::money(r.remaining)}}});
    grand += g.total;
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"remaining", Cell::money(calc::round2(grand))}};
  return document({firstRecordAgencyName(stores, "invoice", input.entityIds), "Impayés au " + reportDate(day),
                   std::to_string(kept) + " factures", input.today},
                  std::move(table));
}

// A client's name may come from a legal or a physical entity, so both are loaded. The step refers
// to "clients", so it has to follow the one that loads under that name.
std::vector<LoadSpec> clientNames() {
  return {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"), agencies()};
}

}  // namespace

// Pairs each report with its builder and the records it reads from the cache. A step refers to
// earlier ones by name, as "siteClients.ClientId" does, so the order of steps matters. The report
// at a date loads credit notes through both of their invoice links, because its builder matches
// them from either side, and also the credit invoices, whose dates it needs.
std::vector<ReportDefinition> unpaidReports() {
  return {
      {"invoice-payment-tracking",
       "invoice",
       {{byId("invoices", "invoice")},
        {children("details", "paymentReceiptDetail", "InvoiceId")},
        {byId("", "paymentReceipt", "details.PaymentReceiptId")},
        {byId("siteClients", "siteClient", "invoices.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        clientNames()},
       "Chargement des factures…",
       false,
       buildPaymentTracking},
      {"invoice-unpaid",
       "invoice",
       {{byId("invoices", "invoice")},
        {byId("siteClients", "siteClient", "invoices.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"), labelTable("analytic"), agencies()}},
       "Chargement des factures…",
       false,
       buildUnpaid},
      {"invoice-unpaid-at-date",
       "invoice",
       {{byId("invoices", "invoice")},
        {children("", "paymentReceiptDetail", "InvoiceId")},
        {children("creditsTo", "creditNote", "NewInvoiceId")},
        {children("creditsFrom", "creditNote", "OldInvoiceId")},
        {byId("", "invoice", "creditsTo.NewInvoiceId"), byId("", "invoice", "creditsFrom.NewInvoiceId")},
        {byId("siteClients", "siteClient", "invoices.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"), labelTable("analytic"), agencies()}},
       "Chargement des factures…",
       false,
       buildUnpaidAtDate},
  };
}

}  // namespace vorlane::reports::inv
