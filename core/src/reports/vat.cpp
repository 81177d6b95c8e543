// The VAT reports: invoiced amounts by rate, receipts spread over the rates of the documents
// they pay, and the amounts still due by rate. The breakdowns are rebuilt from the lines.
#include <cstdio>
#include <map>
#include <unordered_set>

#include "invoice_report_support.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports::inv {

// "5,5 %": the rate with at most two decimals, a decimal comma.
std::string percentText(double rate) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", calc::round2(rate));
  // "%.2f" gives exactly two decimals, so the trimming works on a known shape: 5.5 goes "5.50",
  // "5.5", "5,5 %". The zeros must go before the point, because the point is what stops the loop:
  // 20 goes "20.00", "20.", "20", and never down to "2".
  std::string out = buffer;
  while (!out.empty() && out.back() == '0') out.pop_back();
  if (!out.empty() && out.back() == '.') out.pop_back();
  for (char& c : out)
    if (c == '.') c = ',';
  return out + " %";
}

// The lines of one document that carry its amounts: no comments, no children of its composite
// lines, no zero amounts (nor, for quotations, the lines left out of the total).
std::vector<const Value*> linesThatCount(const std::vector<const Value*>& lines, std::string_view amountField, bool quotation) {
  // The composite ids are gathered in a first pass so that a child is recognised even when it
  // comes before its parent in the list. The set holds views into the records, which must stay
  // alive while it is used.
  std::unordered_set<std::string_view> composites;
  for (const Value* l : lines)
    if (sv(*l, "Type") == "O") composites.insert(sv(*l, "Id"));
  std::vector<const Value*> out;
  for (const Value* l : lines) {
    // A composite skipped here for a zero amount is still in the set, so its children stay out as
    // well. The zero test uses the same field the caller sums.
    if (sv(*l, "Type") == "C" || amountOf(*l, amountField) == 0) continue;
    // A line whose ParentId names something other than a composite of this list is kept: only
    // children of type "O" lines are dropped.
    if (!sv(*l, "ParentId").empty() && composites.contains(sv(*l, "ParentId"))) continue;
    if (quotation && flag(*l, "NoTotal")) continue;
    out.push_back(l);
  }
  return out;
}

// Sums the counted lines before tax, keyed by the rate value and not by VatId, so two VAT records
// with the same rate fall together. The sums are left unrounded for the caller to round, and the
// map keeps the rates in ascending order.
std::map<double, double> htByVatRate(store::StoreRegistry& stores, const std::vector<const Value*>& lines) {
  std::map<double, double> out;
  for (const Value* l : linesThatCount(lines, "TotalAmount", false)) out[vatRateOf(stores, sv(*l, "VatId"))] += amountOf(*l, "TotalAmount");
  return out;
}

// Tax is added line by line without rounding, so 100 at 20 % adds 120 to the entry for 20. The
// callers use the result as proportions to split an amount, and round only the shares.
std::map<double, double> ttcByVatRate(store::StoreRegistry& stores, const std::vector<const Value*>& lines, bool quotation) {
  std::map<double, double> out;
  // The flag picks both the amount field here and the NoTotal filter in linesThatCount. Invoice
  // and appointment lines go through with false and so use TotalAmount.
  const std::string_view field = quotation ? "Amount" : "TotalAmount";
  for (const Value* l : linesThatCount(lines, field, quotation)) {
    const double rate = vatRateOf(stores, sv(*l, "VatId"));
    out[rate] += amountOf(*l, field) * (1 + rate / 100);
  }
  return out;
}

namespace {

using text::compareTextKeys;
using text::textKey;


// Used as the id of a row or group, so it is built from the plain rate and not from the formatted
// percentage.
std::string rateId(double rate) { return "rate-" + toText(Value(rate)); }
std::string rateHeader(double rate) { return "TVA " + percentText(rate); }
// "TVA " and the rate, written by the page in the interface language.
Cell rateCell(double rate) { return Cell::vatPercent(rate, "TVA "); }

// Adds up the breakdown of each selected invoice into one row per rate. The tax is computed
// invoice by invoice, not from the final sum of a rate.
ReportDocument buildVatInvoices(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "invoice", input.entityIds);
  std::unordered_set<std::string_view> wanted;
  for (const Value* i : selected.records) wanted.insert(sv(*i, "Id"));
  auto lines = childrenBy(stores, "invoiceLine", "InvoiceId", [&](std::string_view id) { return wanted.contains(id); });
  std::map<double, std::pair<double, double>> byRate;  // ht, vat
  // An invoice that appears twice in the selection adds its amounts only once.
  std::unordered_set<std::string_view> done;
  for (const Value* i : selected.records) {
    if (!done.insert(sv(*i, "Id")).second) continue;
    for (const auto& [rate, ht] : htByVatRate(stores, lines[sv(*i, "Id")])) {
      byRate[rate].first += ht;
      // Rounding per invoice and rate changes the result: two invoices of 10.03 at 20 % give 2.01
      // each, 4.02 in total, where the tax on the summed 20.06 would round to 4.01. Moving the
      // rounding after the loop would shift such cents.
      byRate[rate].second += calc::round2(ht * rate / 100);
    }
  }
  ReportTable table;
  table.columns = {col("rate", "Taux de TVA"), rcol("ht", "Montant H.T.", 40), rcol("vat", "Montant T.V.A.", 40)};
  // The rates are rows here, not groups, so a single group without header or totals holds them and
  // the sums go to the grand totals.
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  double ht = 0, vat = 0;
  for (const auto& [rate, sums] : byRate) {
    all.rows.push_back({rateId(rate),
                        {{"rate", rateCell(rate)}, {"ht", Cell::money(calc::round2(sums.first))}, {"vat", Cell::money(calc::round2(sums.second))}}});
    ht += sums.first;
    vat += sums.second;
  }
  table.groups.push_back(std::move(all));
  table.grandTotals = Cells{{"ht", Cell::money(calc::round2(ht))}, {"vat", Cell::money(calc::round2(vat))}};
  return document({firstRecordAgencyName(stores, "invoice", input.entityIds), "T.V.A. Factures",
                   std::to_string(selected.records.size()) + " factures", input.today},
                  std::move(table));
}

// What one receipt brings to one rate: the amount including tax, and one text for each document
// share that makes it up.
struct Bucket {
  double ttc = 0;
  std::vector<std::string> documents;
};

// Splits each receipt into one bucket per rate, following the documents its details pay, then
// turns the buckets into entries grouped by rate. A receipt that pays a document with two rates
// therefore shows up in two groups, each with its own part of the amount.
ReportDocument buildVatReceipts(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "paymentReceipt", input.entityIds);
  std::unordered_set<std::string_view> wanted;
  for (const Value* r : selected.records) wanted.insert(sv(*r, "Id"));
  auto details = childrenBy(stores, "paymentReceiptDetail", "PaymentReceiptId", [&](std::string_view id) { return wanted.contains(id); });
  // Ids of the three kinds of document share one set, so a single predicate serves the three line
  // queries below. It must be complete before the first of them runs.
  std::unordered_set<std::string_view> documents;
  for (const auto& [_, list] : details)
    for (const Value* d : list)
      for (const char* f : {"InvoiceId", "QuotationId", "AppointmentId"})
        if (!sv(*d, f).empty()) documents.insert(sv(*d, f));
  const auto want = [&](std::string_view id) { return documents.contains(id); };
  auto invoiceLines = childrenBy(stores, "invoiceLine", "InvoiceId", want);
  auto quotationLines = childrenBy(stores, "quotationLine", "QuotationId", want);
  auto appointmentLines = childrenBy(stores, "appointmentLine", "AppointmentId", want);

  // The receipt is borrowed from the selection, while date and client are kept as own strings: the
  // date may come from another record, and both serve as sort keys.
  struct Entry {
    const Value* receipt;
    std::string date;
    std::string client;
    double rate;
    Bucket bucket;
  };
  std::map<double, std::vector<Entry>> groups;
  for (const Value* r : selected.records) {
    // The fallback rate, used for "P" gaps and for whatever part of the receipt no document
    // accounts for.
    const double receiptRate = vatRateOf(stores, sv(*r, "VatId"));
    std::string date(sv(*r, "Date"));
    // The date of the bank deposit replaces that of the receipt. If the deposit is not found in
    // its store, the receipt keeps its own date.
    if (!sv(*r, "BankDepositId").empty()) {
      if (const Value* deposit = rec(stores, "bankDeposit", sv(*r, "BankDepositId"))) date = std::string(sv(*deposit, "Date"));
    }
    // Starts at the full receipt and drops with each amount placed in a bucket. What is left after
    // the details goes to the receipt's own rate.
    double remaining = amountOf(*r, "Amount");
    std::map<double, Bucket> buckets;
    // Splits an amount in proportion to the tax-inclusive sums of a document. With 100 paid on a
    // document holding 100 at 10 % and 200 at 20 %, the shares are 33.33 and 66.67.
    const auto prorate = [&](double amount, const std::map<double, double>& breakdown, const std::string& label) {
      double total = 0;
      for (const auto& [_, v] : breakdown) total += v;
      // Without a positive total there are no proportions to use, and a zero would be divided by.
      // Nothing is placed and the remainder is untouched, so the amount can still reach the
      // receipt's rate.
      if (total <= 0) return;
      double shared = 0;
      for (const auto& [rate, v] : breakdown) {
        const double share = calc::round2(amount * v / total);
        if (share == 0) continue;
        buckets[rate].ttc += share;
        buckets[rate].documents.push_back(label + " : " + formatEuro(share));
        shared += share;
      }
      // Subtracts what was really shared, not the amount asked for, so cents lost to rounding stay
      // in the remainder. For 100 over three equal rates, the shares add up to 99.99 and 0.01 is
      // left.
      remaining -= shared;
    };
    for (const Value* d : details[sv(*r, "Id")]) {
      const std::string_view gap = sv(*d, "Gap");
      const double amount = amountOf(*d, "Amount");
      // A "C" gap takes no share and does not lower the remainder either.
      if (gap == "C") continue;
      // A "P" gap goes whole to the receipt's rate, even if the detail names a document. It is
      // taken off the remainder here, otherwise the final step would count it a second time.
      if (gap == "P") {
        buckets[receiptRate].ttc += amount;
        buckets[receiptRate].documents.push_back("Écart P : " + formatEuro(amount));
        remaining -= amount;
        continue;
      }
      // The first reference that is filled decides: invoice, then quotation, then appointment. A
      // detail with none of them places nothing, and its amount stays in the remainder.
      if (!sv(*d, "InvoiceId").empty()) {
        prorate(amount, ttcByVatRate(stores, invoiceLines[sv(*d, "InvoiceId")], false),
                fieldOf(stores, "invoice", sv(*d, "InvoiceId"), "InvoiceNumber"));
      } else if (!sv(*d, "QuotationId").empty()) {
        prorate(amount, ttcByVatRate(stores, quotationLines[sv(*d, "QuotationId")], true),
                fieldOf(stores, "quotation", sv(*d, "QuotationId"), "QuotationNumber"));
      } else if (!sv(*d, "AppointmentId").empty()) {
        const Value* appointment = rec(stores, "appointment", sv(*d, "AppointmentId"));
        // An appointment is labelled with the number of its quotation, and with its own number
        // when that one is empty.
        std::string label = appointment ? fieldOf(stores, "quotation", sv(*appointment, "QuotationId"), "QuotationNumber") : std::string();
        if (label.empty() && appointment) label = std::string(sv(*appointment, "AppointmentNumber"));
        prorate(amount, ttcByVatRate(stores, appointmentLines[sv(*d, "AppointmentId")], false), label);
      }
    }
    // Covers receipts without details, partly allocated ones and rounding cents. A receipt of 150
    // whose details place 120 adds 30 here, with no document text. A remainder that rounds to zero
    // or less adds nothing.
    if (calc::round2(remaining) > 0) buckets[receiptRate].ttc += calc::round2(remaining);
    const std::string client = clientName(stores, rec(stores, "client", sv(*r, "ClientId")));
    // The buckets belong to this receipt alone and are not read again, so their contents can be
    // moved out.
    for (auto& [rate, bucket] : buckets) groups[rate].push_back({r, date, client, rate, std::move(bucket)});
  }
  ReportTable table;
  table.columns = {col("date", "Date", 18),      col("client", "Client", 30), col("type", "Type", 22), col("documents", "Documents"),
                   rcol("ht", "H.T.", 18), rcol("vat", "T.V.A.", 16),   rcol("ttc", "T.T.C.", 20)};
  double ght = 0, gvat = 0, gttc = 0;
  for (auto& [rate, entries] : groups) {
    // Within a rate, entries are ordered by date, then client. The sort is stable, so entries
    // equal on both keep the order of the selection.
    stableSortByKey(entries, [](const Entry& e) { return std::make_pair(textKey(e.date), textKey(e.client)); },
                    [](const auto& a, const auto& b) {
                      if (int c = compareTextKeys(a.first, b.first)) return c;
                      return compareTextKeys(a.second, b.second);
                    });
    ReportGroup group{rateId(rate), rateHeader(rate), {}, std::nullopt, std::nullopt, rateCell(rate)};
    double sht = 0, svat = 0, sttc = 0;
    for (std::size_t n = 0; n < entries.size(); ++n) {
      const Entry& e = entries[n];
      const double ttc = calc::round2(e.bucket.ttc);
      // The amount including tax is the fixed figure; the tax is the difference, not a separate
      // product, so H.T. and T.V.A. add up to T.T.C. to the cent. 100 at 20 % gives 83.33 and
      // 16.67.
      const double ht = calc::round2(ttc / (1 + rate / 100));
      const double vat = calc::round2(ttc - ht);
      const Value* client = rec(stores, "client", sv(*e.receipt, "ClientId"));
      std::vector<CellEntry> docs;
      for (const auto& t : e.bucket.documents) docs.push_back({std::nullopt, Cell::ofText(t)});
      // The receipt id alone would repeat across rate groups, so the rate is added, and the
      // position in the group tells apart entries of the same receipt at the same rate.
      group.rows.push_back({std::string(sv(*e.receipt, "Id")) + "-" + toText(Value(rate)) + "-" + std::to_string(n),
                            {{"date", Cell::date(e.date)},
                             {"client", Cell::list(nonEmptyEntries({{std::nullopt, Cell::ofText(e.client)},
                                                                    {"Réf.", textCell(client ? sv(*client, "Reference") : "")}}))},
                             {"type", Cell::ofText(paymentTypeLabel(sv(*e.receipt, "Type"), "Autre"))},
                             {"documents", Cell::list(std::move(docs))},
                             {"ht", Cell::money(ht)},
                             {"vat", Cell::money(vat)},
                             {"ttc", Cell::money(ttc)}}});
      // The totals add the rounded figures of the rows, so they match what is displayed. The later
      // rounding only clears floating-point residue.
      sht += ht;
      svat += vat;
      sttc += ttc;
    }
    group.totals = Cells{{"ht", Cell::money(calc::round2(sht))}, {"vat", Cell::money(calc::round2(svat))}, {"ttc", Cell::money(calc::round2(sttc))}};
    ght += sht;
    gvat += svat;
    gttc += sttc;
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"ht", Cell::money(calc::round2(ght))}, {"vat", Cell::money(calc::round2(gvat))}, {"ttc", Cell::money(calc::round2(gttc))}};
  return document({firstRecordAgencyName(stores, "paymentReceipt", input.entityIds), "T.V.A. Encaissements",
                   std::to_string(selected.records.size()) + " encaissements", input.today},
                  std::move(table));
}

// Spreads what is still due on each invoice over the rates of its lines, then lists one row per
// invoice and rate.
ReportDocument buildVatUnpaid(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "invoice", input.entityIds);
  // The test is for non-zero, so invoices with a negative balance are kept too. The count in the
  // heading is taken from this list, not from the whole selection.
  std::vector<const Value*> kept;
  for (const Value* i : selected.records)
    if (amountOf(*i, "NetToPay") != 0) kept.push_back(i);
  std::unordered_set<std::string_view> wanted;
  for (const Value* i : kept) wanted.insert(sv(*i, "Id"));
  auto lines = childrenBy(stores, "invoiceLine", "InvoiceId", [&](std::string_view id) { return wanted.contains(id); });
  struct Entry {
    const Value* invoice;
    double share;
  };
  std::map<double, std::vector<Entry>> groups;
  for (const Value* i : kept) {
    const auto breakdown = ttcByVatRate(stores, lines[sv(*i, "Id")], false);
    double total = 0;
    for (const auto& [_, v] : breakdown) total += v;
    // Only a zero total is refused, as it cannot be divided by. A negative one works: -120 due on
    // lines totalling -120 at a single rate gives a share of -120.
    if (total == 0) continue;
    for (const auto& [rate, v] : breakdown) {
      // With 90 due on an invoice holding 100 at 10 % and 200 at 20 %, the shares are 30 and 60.
      // Shares that round to zero make no row.
      const double share = calc::round2(amountOf(*i, "NetToPay") * v / total);
      if (share != 0) groups[rate].push_back({i, share});
    }
  }
  ReportTable table;
  table.columns = {col("invoice", "Facture", 26), col("client", "Client"), rcol("ht", "H.T.", 20), rcol("vat", "T.V.A.", 18),
                   rcol("remaining", "Reste T.T.C.", 22)};
  double ght = 0, gvat = 0, grem = 0;
  for (auto& [rate, entries] : groups) {
    stableSortByKey(entries, [](const Entry& e) { return std::make_pair(textKey(sv(*e.invoice, "Date")), textKey(sv(*e.invoice, "InvoiceNumber"))); },
                    [](const auto& a, const auto& b) {
                      if (int c = compareTextKeys(a.first, b.first)) return c;
                      return compareTextKeys(a.second, b.second);
                    });
    ReportGroup group{rateId(rate), rateHeader(rate), {}, std::nullopt, std::nullopt, rateCell(rate)};
    double sht = 0, svat = 0, srem = 0;
    for (const Entry& e : entries) {
      // Same derivation as for the receipts: the share is fixed and the tax is the difference, so
      // 60 at 20 % splits into 50 and 10.
      const double ht = calc::round2(e.share / (1 + rate / 100));
      const double vat = calc::round2(e.share - ht);
      // The invoice leads to its client through SiteClientId, which is why this report loads site
      // clients before clients.
      const Value* client = clientOfSiteClient(stores, sv(*e.invoice, "SiteClientId"));
      group.rows.push_back({std::string(sv(*e.invoice, "Id")) + "-" + toText(Value(rate)),
                            {{"invoice", Cell::list(nonEmptyEntries({{std::nullopt, textCell(sv(*e.invoice, "InvoiceNumber"))},
                                                                     {std::nullopt, Cell::date(std::string(sv(*e.invoice, "Date")))}}))},
                             {"client", Cell::list(nonEmptyEntries({{std::nullopt, Cell::ofText(clientName(stores, client))},
                                                                    {"Réf.", textCell(client ? sv(*client, "Reference") : "")}}))},
                             {"ht", Cell::money(ht)},
                             {"vat", Cell::money(vat)},
                             {"remaining", Cell::money(e.share)}}});
      sht += ht;
      svat += vat;
      srem += e.share;
    }
    group.totals = Cells{{"ht", Cell::money(calc::round2(sht))}, {"vat", Cell::money(calc::round2(svat))}, {"remaining", Cell::money(calc::round2(srem))}};
    ght += sht;
    gvat += svat;
    grem += srem;
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"ht", Cell::money(calc::round2(ght))}, {"vat", Cell::money(calc::round2(gvat))}, {"remaining", Cell::money(calc::round2(grem))}};
  return document({firstRecordAgencyName(stores, "invoice", input.entityIds), "T.V.A. Impayés",
                   std::to_string(kept.size()) + " factures impayées", input.today},
                  std::move(table));
}

}  // namespace

// Ties each builder to the stores it reads. A builder that starts reading another store needs that
// store in its stages here.
std::vector<ReportDefinition> vatReports() {
  // The order of the stages matters: a reference such as "details.InvoiceId" takes its ids from
  // the step named "details", which stands in an earlier stage. Steps with an empty name are not
  // referred to by others. Renaming a step means changing each reference to it.
  return {
      {"vat-invoices",
       "invoice",
       {{byId("invoices", "invoice")}, {children("", "invoiceLine", "InvoiceId")}, {labelTable("vat"), agencies()}},
       "Chargement des factures…",
       false,
       buildVatInvoices},
      {"vat-receipts",
       "paymentReceipt",
       {{byId("receipts", "paymentReceipt")},
        {children("details", "paymentReceiptDetail", "PaymentReceiptId")},
        {byId("", "invoice", "details.InvoiceId"), byId("", "quotation", "details.QuotationId"),
         byId("appointments", "appointment", "details.AppointmentId"), byId("", "bankDeposit", "receipts.BankDepositId"),
         byId("clients", "client", "receipts.ClientId"), labelTable("vat")},
        {byId("", "quotation", "appointments.QuotationId")},
        {children("", "invoiceLine", "InvoiceId", "details.InvoiceId")},
        {children("", "quotationLine", "QuotationId", "details.QuotationId")},
        {children("", "appointmentLine", "AppointmentId", "details.AppointmentId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"), agencies()}},
       "Chargement des encaissements…",
       false,
       buildVatReceipts},
      {"vat-unpaid",
       "invoice",
       {{byId("invoices", "invoice")},
        {children("", "invoiceLine", "InvoiceId")},
        {byId("siteClients", "siteClient", "invoices.SiteClientId"), labelTable("vat")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"), agencies()}},
       "Chargement des impayés…",
       false,
       buildVatUnpaid},
  };
}

}  // namespace vorlane::reports::inv
