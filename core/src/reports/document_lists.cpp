// The lists of quotations, customer orders and their invoicing, delivery notes, invoices and
// supplier orders.
#include <map>
#include <unordered_set>

#include "invoice_report_support.hpp"
#include "vorlane/rules/display_names.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports::inv {
namespace {

using text::compareTextKeys;
using text::compareTextKeysNatural;
using text::textKey;


// Compares two key lists entry by entry, the first difference deciding. When one list is the start
// of the other, the shorter comes first. The natural flag chooses the comparison used for every
// entry; supplier orders are the one list here that turns it off.
int compareKeyLists(const std::vector<text::TextKey>& a, const std::vector<text::TextKey>& b, bool natural = true) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (int c = natural ? compareTextKeysNatural(a[i], b[i]) : compareTextKeys(a[i], b[i])) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// ---- Quotations and customer orders.

enum class QuotationList { Quotations, Orders, Tracking };

// Builds three reports from the same quotation records: all quotations, customer orders, and order
// tracking. They share the sort, the columns and the totals, and differ in which records are kept,
// the document date shown, and what the third amount means. The kind must match the load plan,
// since tracking also reads the invoices.
ReportDocument buildQuotationList(const ReportInput& input, QuotationList kind) {
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "quotation", input.entityIds);
  std::vector<const Value*> quotations;
  // Both order reports keep just the quotations flagged CustomerOrder, so the list can be shorter
  // than the selection. The count in the subtitle is taken from this filtered list.
  for (const Value* q : selected.records)
    if (kind == QuotationList::Quotations || flag(*q, "CustomerOrder")) quotations.push_back(q);
  const auto salesperson = [&](const Value& q) { return fieldOf(stores, "salesperson", sv(q, "SalespersonId"), "Name"); };
  // The client a quotation is made for, by its name: the quotation's own `Name` is its title
  // ("Remplacement de chaudière") or nothing when it was made on its sheet, and names it only
  // for a quotation without a client.
  const auto clientOf = [&](const Value& q) {
    // The client is reached through the siteClient link. A missing link, an empty client id or a
    // client that is not in the store all fall back to the quotation's own name.
    const Value* link = rec(stores, "siteClient", sv(q, "SiteClientId"));
    if (link && !sv(*link, "ClientId").empty() && rec(stores, "client", sv(*link, "ClientId")))
      return labels::clientLabelById(stores, sv(*link, "ClientId"));
    return std::string(sv(q, "Name"));
  };
  const std::string order = choiceParam(input.params, "sortOrder", "date");
  stableSortByKey(
      quotations,
      [&](const Value* q) {
        std::vector<text::TextKey> keys;
        // Sorting by number uses that key alone. The other orders end with date then number, so
        // quotations of the same salesperson or client run by date, and the number settles equal
        // dates.
        if (order == "number") return std::vector<text::TextKey>{textKey(sv(*q, "QuotationNumber"))};
        if (order == "commercial") keys.push_back(textKey(salesperson(*q)));
        if (order == "client") keys.push_back(textKey(clientOf(*q)));
        keys.push_back(textKey(sv(*q, "Date")));
        keys.push_back(textKey(sv(*q, "QuotationNumber")));
        return keys;
      },
      [](const auto& a, const auto& b) { return compareKeyLists(a, b); });

  // Invoiced amounts of the selected quotations only.
  std::unordered_map<std::string_view, double> invoiced;
  if (kind == QuotationList::Tracking) {
    // Each listed quotation is entered with 0 first, and the scan then adds to existing entries
    // alone. Invoices of other quotations are thus ignored, and an order never invoiced still has
    // its entry. The keys are views of the ids in the stored records.
    for (const Value* q : quotations) invoiced.emplace(sv(*q, "Id"), 0.0);
    forEachCached(stores, "invoice", [&](const Value& invoice) {
      if (auto it = invoiced.find(sv(invoice, "QuotationId")); it != invoiced.end()) it->second += amountOf(invoice, "TotalAmountWithoutTax");
    });
  }
  const std::string thirdLabel = kind == QuotationList::Tracking ? "Reste à facturer" : "Solde";
  const auto amounts = [&](double ht, double ttc, double third) {
    // Rounding happens here, on display. The rows and the grand total both pass through this
    // function, while the running sums stay unrounded.
    return Cell::list({{"HT", Cell::money(calc::round2(ht))}, {"TTC", Cell::money(calc::round2(ttc))}, {thirdLabel, Cell::money(calc::round2(third))}});
  };
  ReportTable table;
  table.columns = {col("quotation", kind == QuotationList::Quotations ? "Devis" : "Commande", 40), col("client", "Client"),
                   {"amounts", "Montants", kind == QuotationList::Tracking ? 46.0 : 42.0, "right"}};
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  double ht = 0, ttc = 0, third = 0;
  for (const Value* q : quotations) {
    std::vector<CellEntry> doc{{"Numéro", textCell(sv(*q, "QuotationNumber"))}};
    if (kind == QuotationList::Quotations)
      doc.push_back({"Date", dateCell(sv(*q, "Date"))});
    else
      doc.push_back({"Commande", dateCell(sv(*q, "OrderDate"))});
    addEntry(doc, "État", Cell::ofText(fieldOf(stores, "quotationState", sv(*q, "QuotationStateId"), "Label")), true);
    std::vector<CellEntry> client{{std::nullopt, Cell::ofText(clientOf(*q))}};
    addEntry(client, "Commercial", Cell::ofText(salesperson(*q)), true);
    const double h = amountOf(*q, "TotalAmountExcludingTax"), t = amountOf(*q, "TotalAmountIncludingTax");
    // Tracking works before tax: an order of 1000 with 400 invoiced leaves 600. The other two
    // lists work with tax included and subtract the deposit: 1200 with a deposit of 300 leaves
    // 900.
    const double rest = kind == QuotationList::Tracking ? h - invoiced[sv(*q, "Id")] : t - amountOf(*q, "Deposit");
    all.rows.push_back({std::string(sv(*q, "Id")),
                        {{"quotation", Cell::list(std::move(doc))}, {"client", Cell::list(std::move(client))}, {"amounts", amounts(h, t, rest)}}});
    ht += h;
    ttc += t;
    third += rest;
  }
  table.groups.push_back(std::move(all));
  table.grandTotals = Cells{{"amounts", amounts(ht, ttc, third)}};
  const std::string title = kind == QuotationList::Quotations ? "Liste des devis"
                            : kind == QuotationList::Orders   ? "Liste des commandes clients"
                                                              : "Suivi des commandes clients";
  // The French word "devis" is the same in singular and plural, so it needs no agreement with the
  // count.
  const std::string subtitle = std::to_string(quotations.size()) + (kind == QuotationList::Quotations ? " devis" : " commandes");
  return document({firstRecordAgencyName(stores, "quotation", input.entityIds), title, subtitle, input.today}, std::move(table));
}

// ---- Delivery notes.

ReportDocument buildDeliveryNoteList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "deliveryNote", input.entityIds);
  std::vector<const Value*> notes = selected.records;
  const bool byNumber = choiceParam(input.params, "sortOrder", "date") == "number";
  stableSortByKey(
      notes,
      [&](const Value* n) {
        if (byNumber) return std::vector<text::TextKey>{textKey(sv(*n, "DeliveryNoteNumber"))};
        return std::vector<text::TextKey>{textKey(sv(*n, "Date")), textKey(sv(*n, "DeliveryNoteNumber"))};
      },
      [](const auto& a, const auto& b) { return compareKeyLists(a, b); });
  ReportTable table;
  table.columns = {col("date", "Date", 18),           col("number", "Numéro", 22),        col("clientReference", "Réf. client", 20),
                   col("name", "Nom"),                rcol("ht", "Montant HT", 24), rcol("ttc", "Montant TTC", 24)};
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  double ht = 0, ttc = 0;
  for (const Value* n : notes) {
    // The client is looked up for its reference alone; the name column prints the name written on
    // the note. Without a client the reference cell gets empty text.
    const Value* client = clientOfSiteClient(stores, sv(*n, "SiteClientId"));
    const double h = amountOf(*n, "TotalAmountExcludingTax"), t = amountOf(*n, "TotalAmountIncludingTax");
    all.rows.push_back({std::string(sv(*n, "Id")),
                        {{"date", dateCell(sv(*n, "Date"))},
                         {"number", textCell(sv(*n, "DeliveryNoteNumber"))},
                         {"clientReference", textCell(client ? sv(*client, "Reference") : "")},
                         {"name", textCell(sv(*n, "Name"))},
                         {"ht", Cell::money(h)},
                         {"ttc", Cell::money(t)}}});
    ht += h;
    ttc += t;
  }
  table.groups.push_back(std::move(all));
  // The sums are rounded once, after all the notes have been added, so small binary remainders do
  // not show in the total.
  table.grandTotals = Cells{{"ht", Cell::money(calc::round2(ht))}, {"ttc", Cell::money(calc::round2(ttc))}};
  return document({firstRecordAgencyName(stores, "deliveryNote", input.entityIds), "Liste des B.L.",
                   std::to_string(notes.size()) + " bons de livraison", input.today},
                  std::move(table));
}

// ---- Invoices, in summary or by VAT rate.

std::optional<CellEntry> reminderEntry(const Value& invoice) {
  const double n = amountOf(invoice, "ReminderNumber");
  // Zero and negative counts stop here, before the conversion to an unsigned type, where a
  // negative number would be out of range.
  if (n <= 0) return std::nullopt;
  return CellEntry{std::nullopt, Cell::ofText(plural(static_cast<std::size_t>(n), "relance"))};
}

// Builds one of two layouts from the same invoices. The summary has one row per invoice. The
// detailed one has a row per invoice and VAT rate, with the line amounts spread over five kinds of
// work. The sort key and the invoice and client entries are shared by both, so a change to those
// lambdas affects each layout.
ReportDocument buildInvoiceList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "invoice", input.entityIds);
  std::vector<const Value*> invoices = selected.records;
  const bool detailed = booleanParam(input.params, "detailed");
  const std::string order = choiceParam(input.params, "sortOrder", "date");
  const auto analyticCode = [&](const Value& i) { return fieldOf(stores, "analytic", sv(i, "AnalyticId"), "Code"); };
  // Same scheme as for quotations: number alone, or an optional leading key followed by date and
  // number. Any order other than number, analytic or name comes down to date then number.
  const auto sortKey = [&](const Value* i) {
    std::vector<text::TextKey> keys;
    if (order == "number") return std::vector<text::TextKey>{textKey(sv(*i, "InvoiceNumber"))};
    if (order == "analytic") keys.push_back(textKey(analyticCode(*i)));
    if (order == "name") keys.push_back(textKey(sv(*i, "Name")));
    keys.push_back(textKey(sv(*i, "Date")));
    keys.push_back(textKey(sv(*i, "InvoiceNumber")));
    return keys;
  };
  const auto invoiceEntries = [&](const Value& i) {
    return std::vector<CellEntry>{{std::nullopt, textCell(sv(i, "InvoiceNumber"))}, {"Analytique", Cell::ofText(analyticCode(i))}};
  };
  const auto clientEntries = [&](const Value& i) {
    const Value* client = clientOfSiteClient(stores, sv(i, "SiteClientId"));
    // The name written on the invoice wins over the client's current name, which is used when the
    // invoice has none.
    const std::string name = !sv(i, "Name").empty() ? std::string(sv(i, "Name")) : clientName(stores, client);
    return std::vector<CellEntry>{{std::nullopt, Cell::ofText(name)}, {"Réf.", textCell(client ? sv(*client, "Reference") : "")}};
  };
  ReportTable table;
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  if (!detailed) {
    stableSortByKey(invoices, sortKey, [](const auto& a, const auto& b) { return compareKeyLists(a, b); });
    table.columns = {col("invoice", "Facture"), col("date", "Date", 16),      col("client", "Client", 30), col("site", "Site", 24),
                     rcol("ht", "H.T.", 20),    rcol("vat", "T.V.A.", 18),   rcol("ttc", "T.T.C.", 20),  col("reminders", "Relances", 22),
                     rcol("balance", "Solde", 20)};
    double ht = 0, vat = 0, ttc = 0, balance = 0;
    for (const Value* i : invoices) {
      const Value* sc = rec(stores, "siteClient", sv(*i, "SiteClientId"));
      const std::string site = sc ? fieldOf(stores, "site", sv(*sc, "SiteId"), "Name") : std::string();
      std::vector<CellEntry> reminders;
      // The count and the last date are separate entries, so either one can appear without the
      // other.
      if (auto e = reminderEntry(*i)) reminders.push_back(std::move(*e));
      reminders.push_back({"Dernière", dateCell(sv(*i, "LastReminderDate"))});
      all.rows.push_back({std::string(sv(*i, "Id")),
                          {{"invoice", Cell::list(nonEmptyEntries(invoiceEntries(*i)))},
                           {"date", dateCell(sv(*i, "Date"))},
                           {"client", Cell::list(nonEmptyEntries(clientEntries(*i)))},
                           {"site", Cell::ofText(site)},
                           {"ht", Cell::money(amountOf(*i, "TotalAmountWithoutTax"))},
                           {"vat", Cell::money(amountOf(*i, "TotalVatAmount"))},
                           {"ttc", Cell::money(amountOf(*i, "TotalAmountIncludingTax"))},
                           {"reminders", Cell::list(nonEmptyEntries(std::move(reminders)))},
                           {"balance", Cell::list(nonEmptyEntries({{std::nullopt, Cell::money(amountOf(*i, "NetToPay"))},
                                                                   {"Soldée le", dateCell(sv(*i, "SettlementDate"))}}))}}});
      // The totals add the same stored fields that the row prints, and are rounded after the loop.
      ht += amountOf(*i, "TotalAmountWithoutTax");
      vat += amountOf(*i, "TotalVatAmount");
      ttc += amountOf(*i, "TotalAmountIncludingTax");
      balance += amountOf(*i, "NetToPay");
    }
    table.grandTotals = Cells{{"ht", Cell::money(calc::round2(ht))}, {"vat", Cell::money(calc::round2(vat))},
                              {"ttc", Cell::money(calc::round2(ttc))}, {"balance", Cell::money(calc::round2(balance))}};
  } else {
    // Column order of the types: contract, pieces, labour, travel, composite.
    const std::array<std::string_view, 5> types = {"E", "P", "M", "D", "O"};
    // The position in types links a line type to its column: keys, headings, the sums of each row
    // and the grand totals all use the same index, so a new type must be added at the same place
    // in each of them.
    const std::array<std::string, 5> keys = {"contract", "pieces", "labour", "travel", "composite"};
    // Invoice id, then VAT rate, then one sum per type. The inner map is ordered, so the rates of
    // an invoice come out ascending, and an entry starts as five zeros when first touched.
    std::unordered_map<std::string_view, std::map<double, std::array<double, 5>>> byRate;
    std::unordered_set<std::string_view> wanted;
    for (const Value* i : invoices) wanted.insert(sv(*i, "Id"));
    forEachCached(stores, "invoiceLine", [&](const Value& line) {
      const std::string_view invoiceId = sv(line, "InvoiceId");
      // The scan covers all the cached lines, so those of invoices outside the selection are
      // turned away before the VAT rate is looked up.
      if (!wanted.contains(invoiceId)) return;
      const std::string_view type = sv(line, "Type");
      // A line whose type is not among the five adds nothing and opens no rate entry, so comment
      // lines of type C cannot create an empty row.
      for (std::size_t t = 0; t < 5; ++t)
        if (type == types[t]) byRate[invoiceId][vatRateOf(stores, sv(line, "VatId"))][t] += amountOf(line, "TotalAmount");
    });
    struct Row {
      const Value* invoice;
      double rate;
      std::array<double, 5> sums;
    };
    // One row per invoice and rate: an invoice with lines at 10 and 20 gives two rows. An invoice
    // with no entry in byRate gives none, though the subtitle still counts it.
    std::vector<Row> rows;
    for (const Value* i : invoices)
      if (auto it = byRate.find(sv(*i, "Id")); it != byRate.end())
        for (const auto& [rate, sums] : it->second) rows.push_back({i, rate, sums});
    // The rate comes first, so the report runs rate by rate and the chosen order applies within
    // each rate. The rows of one invoice may therefore be far apart.
    stableSortByKey(rows, [&](const Row& r) { return std::make_pair(r.rate, sortKey(r.invoice)); },
                    [](const auto& a, const auto& b) {
                      if (a.first != b.first) return a.first < b.first ? -1 : 1;
                      return compareKeyLists(a.second, b.second);
                    });
    table.columns = {col("invoice", "Facture"), col("client", "Client", 30), rcol("vatRate", "TVA %", 12)};
    const std::array<std::string, 5> headings = {"Contrat", "Pièces", "M.O.", "Déplac.", "Ouvrages"};
    for (std::size_t t = 0; t < 5; ++t) table.columns.push_back(rcol(keys[t], headings[t], 17));
    table.columns.push_back(rcol("totals", "Totaux facture", 24));
    // The braces set the five totals to zero; without them the additions below would start from
    // indeterminate values.
    std::array<double, 5> grand{};
    for (const Row& r : rows) {
      const Value& i = *r.invoice;
      auto invoiceCell = invoiceEntries(i);
      invoiceCell.push_back({std::nullopt, dateCell(sv(i, "Date"))});
      auto clientCell = clientEntries(i);
      if (auto e = reminderEntry(i)) clientCell.push_back(std::move(*e));
      Cells cells{{"invoice", Cell::list(nonEmptyEntries(std::move(invoiceCell)))},
                  {"client", Cell::list(nonEmptyEntries(std::move(clientCell)))},
                  {"vatRate", Cell::ofText(toText(Value(r.rate)))}};
      for (std::size_t t = 0; t < 5; ++t) {
        // Rounded before it is added to the grand total, so the total equals the sum of the
        // rounded amounts in the column. Two sums of 0.004 count as 0 and 0, not as 0.008 shown as
        // 0.01.
        const double v = calc::round2(r.sums[t]);
        cells.emplace_back(keys[t], moneyOrEmpty(v));
        grand[t] += v;
      }
      // These are the amounts of the whole invoice, not of this rate, and they repeat on each of
      // its rows. Adding them up would count an invoice several times, which is why the column has
      // no grand total.
      cells.emplace_back("totals", Cell::list(nonEmptyEntries({{"H.T.", Cell::money(amountOf(i, "TotalAmountWithoutTax"))},
                                                               {"T.T.C.", Cell::money(amountOf(i, "TotalAmountIncludingTax"))},
                                                               {"Solde", Cell::money(amountOf(i, "NetToPay"))},
                                                               {"Soldée le", dateCell(sv(i, "SettlementDate"))}})));
      // The rate is part of the row id because one invoice can fill several rows, and its id alone
      // would not tell them apart.
      all.rows.push_back({std::string(sv(i, "Id")) + "-" + toText(Value(r.rate)), std::move(cells)});
    }
    Cells totals;
    for (std::size_t t = 0; t < 5; ++t) totals.emplace_back(keys[t], Cell::money(calc::round2(grand[t])));
    table.grandTotals = std::move(totals);
  }
  table.groups.push_back(std::move(all));
  std::string subtitle = std::to_string(invoices.size()) + " factures";
  if (detailed) subtitle += " - détaillées par taux de TVA";
  return document({firstRecordAgencyName(stores, "invoice", input.entityIds), "Factures", subtitle, input.today}, std::move(table));
}

// ---- Supplier orders.

ReportDocument buildSupplierOrderList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "supplierOrder", input.entityIds);
  std::vector<const Value*> orders = selected.records;
  stableSortByKey(orders, [](const Value* o) { return std::vector<text::TextKey>{textKey(sv(*o, "Date")), textKey(sv(*o, "SupplierOrderNumber"))}; },
                  [](const auto& a, const auto& b) { return compareKeyLists(a, b, false); });
  ReportTable table;
  table.columns = {col("order", "Commande", 26),         col("supplier", "Fournisseur"),  col("sender", "Emetteur", 20),
                   col("analytic", "Analytique", 18),    col("client", "Client", 30),     col("origin", "Chantier / Devis", 22),
                   rcol("amount", "Montant", 18), col("delivery", "Livraison", 24)};
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  double amount = 0;
  for (const Value* o : orders) {
    const Value* sc = rec(stores, "siteClient", sv(*o, "SiteClientId"));
    // The link may be missing, so it is tested before the client id is read from it; a null client
    // then simply means no reference.
    const Value* client = sc ? rec(stores, "client", sv(*sc, "ClientId")) : nullptr;
    std::vector<CellEntry> clientCell;
    // Without a siteClient link the entry list stays empty and so does the cell. With a link but
    // no client record, the label is still asked for by id and the reference is empty text.
    if (sc) clientCell = {{std::nullopt, Cell::ofText(labels::clientLabelById(stores, sv(*sc, "ClientId")))}, {"Réf.", textCell(client ? sv(*client, "Reference") : "")}};
    std::string state;
    if (flag(*o, "Closed")) state = "Soldée";
    // Closed and partial are independent flags, so both can show: the state then reads "Soldée,
    // Partielle". The comma is added when a first word is already there.
    if (flag(*o, "Partial")) state += state.empty() ? "Partielle" : ", Partielle";
    all.rows.push_back(
        {std::string(sv(*o, "Id")),
         {{"order", Cell::list(nonEmptyEntries({{std::nullopt, textCell(sv(*o, "SupplierOrderNumber"))}, {std::nullopt, dateCell(sv(*o, "Date"))}}))},
          {"supplier", Cell::list(nonEmptyEntries({{std::nullopt, Cell::ofText(fieldOf(stores, "articleSupplier", sv(*o, "ArticleSupplierId"), "Name"))},
                                                   {"Réf.", textCell(sv(*o, "OrderReference"))}}))},
          {"sender", textCell(sv(*o, "OrderSender"))},
          {"analytic", Cell::ofText(fieldOf(stores, "analytic", sv(*o, "AnalyticId"), "Label"))},
          {"client", Cell::list(nonEmptyEntries(std::move(clientCell)))},
          {"origin", Cell::list(nonEmptyEntries(
                         {{"Chantier", Cell::ofText(fieldOf(stores, "constructionSite", sv(*o, "ConstructionSiteId"), "ConstructionSiteNumber"))},
                          {"Devis", Cell::ofText(fieldOf(stores, "quotation", sv(*o, "QuotationId"), "QuotationNumber"))}}))},
          {"amount", Cell::money(amountOf(*o, "TotalPrice"))},
          {"delivery", Cell::list(nonEmptyEntries({{std::nullopt, dateCell(sv(*o, "DeliveryDate"))}, {std::nullopt, Cell::ofText(state)}}))}}});
    amount += amountOf(*o, "TotalPrice");
  }
  table.groups.push_back(std::move(all));
  table.grandTotals = Cells{{"amount", Cell::money(calc::round2(amount))}};
  return document({firstRecordAgencyName(stores, "supplierOrder", input.entityIds), "Liste des commandes fournisseurs",
                   std::to_string(orders.size()) + " commandes", input.today},
                  std::move(table));
}

}  // namespace

// Declares the six list reports, each with its entity, load plan, loading message and builder. A
// plan is a list of steps, and a name given in one step, such as "quotations", is referred to in
// later steps as "quotations.SiteClientId". The step that introduces a name must therefore stay
// ahead of those that use it. An empty name marks records that no later step refers to.
std::vector<ReportDefinition> documentListReports() {
  // The plan shared by the three quotation reports. It follows the links from quotation to
  // siteClient, to client, and then to the client's legal or physical entity.
  const auto quotationPlan = [](bool tracking) {
    LoadPlan p = {{byId("quotations", "quotation")}};
    // Invoices are loaded for tracking alone, as the other two lists never read them.
    if (tracking) p.push_back({children("", "invoice", "QuotationId")});
    p.push_back({labelTable("quotationState"), labelTable("salesperson"), agencies(),
                 byId("siteClients", "siteClient", "quotations.SiteClientId")});
    p.push_back({byId("clients", "client", "siteClients.ClientId")});
    p.push_back({byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId")});
    return p;
  };
  // The three quotation reports differ by the kind bound in their lambda, and the plan must agree
  // with it: tracking without the invoices in its plan would have nothing to subtract from the
  // order amounts.
  return {
      {"quotation-list", "quotation", quotationPlan(false), "Chargement des devis…", true,
       [](const ReportInput& in) { return buildQuotationList(in, QuotationList::Quotations); }},
      {"customer-order-list", "quotation", quotationPlan(false), "Chargement des commandes…", true,
       [](const ReportInput& in) { return buildQuotationList(in, QuotationList::Orders); }},
      {"customer-order-tracking", "quotation", quotationPlan(true), "Chargement des commandes…", true,
       [](const ReportInput& in) { return buildQuotationList(in, QuotationList::Tracking); }},
      {"delivery-note-list",
       "deliveryNote",
       {{byId("notes", "deliveryNote")}, {byId("siteClients", "siteClient", "notes.SiteClientId")}, {byId("", "client", "siteClients.ClientId"), agencies()}},
       "Chargement des bons de livraison…",
       true,
       buildDeliveryNoteList},
      {"invoice-list",
       "invoice",
       {{byId("invoices", "invoice")},
        {children("", "invoiceLine", "InvoiceId")},
        {byId("siteClients", "siteClient", "invoices.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId"), byId("", "site", "siteClients.SiteId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"), labelTable("analytic"),
         labelTable("vat"), agencies()}},
       "Chargement des factures…",
       false,
       buildInvoiceList},
      {"supplier-order-list",
       "supplierOrder",
       {{byId("orders", "supplierOrder")},
        {byId("", "articleSupplier", "orders.ArticleSupplierId"), byId("siteClients", "siteClient", "orders.SiteClientId"),
         byId("", "constructionSite", "orders.ConstructionSiteId"), byId("", "quotation", "orders.QuotationId"), labelTable("analytic")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"), agencies()}},
       "Chargement des commandes…",
       false,
       buildSupplierOrderList},
  };
}

}  // namespace vorlane::reports::inv
