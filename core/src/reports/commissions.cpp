// What salespersons and technicians earn or collect: commissions on invoice lines, on
// interventions and on payment receipts, and the interventions paid in cash on the day.
#include <map>
#include <unordered_set>

#include "invoice_report_support.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports::inv {
namespace {

using text::compareTextKeys;
using text::textKey;


// Returns the map's keys, not the names, ordered by the folded text key of the name that nameOf
// gives, so callers go back to groups[key] for the data. The keys come out of the map in byte
// order and the sort is stable, so two groups whose names compare equal keep a repeatable order.
// The salesperson report passes the identity because its keys are already names; the technician
// reports pass a lookup by id.
template <typename T>
std::vector<std::string> sortedByName(const std::map<std::string, T>& groups, const std::function<std::string(const std::string&)>& nameOf) {
  std::vector<std::string> keys;
  for (const auto& [k, _] : groups) keys.push_back(k);
  stableSortByKey(keys, [&](const std::string& k) { return textKey(nameOf(k)); }, compareTextKeys);
  return keys;
}

// ---- Salespersons on invoice lines.

ReportDocument buildSalespersonCommissions(const ReportInput& input) {
  // Walks invoices, then their lines, and adds each line's commission to one row per salesperson
  // name and invoice. With "settled" on, the receipts also decide whether an invoice counts and
  // which date its rows carry.
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "invoice", input.entityIds);
  const bool settled = booleanParam(input.params, "settled");
  // Holds views into the records' own Id text, so the set is usable only while those records live.
  // The predicate below limits both child lookups to the selected invoices.
  std::unordered_set<std::string_view> wanted;
  for (const Value* i : selected.records) wanted.insert(sv(*i, "Id"));
  const auto want = [&](std::string_view id) { return wanted.contains(id); };
  auto lines = childrenBy(stores, "invoiceLine", "InvoiceId", want);
  auto details = childrenBy(stores, "paymentReceiptDetail", "InvoiceId", want);
  // Positions in types, keys, headings and Row::byType must agree: index 1 is "P", "pieces",
  // "Pièces" and byType[1]. A new line type has to be added at the same place in all of them,
  // along with the loops that stop at 5.
  const std::array<std::string_view, 5> types = {"E", "P", "M", "D", "O"};
  const std::array<std::string, 5> keys = {"contract", "pieces", "labour", "travel", "composite"};
  struct Row {
    const Value* invoice;
    std::string date;
    std::array<double, 5> byType{};
    double total = 0;
  };
  // Keyed by the name rather than the id, so two salespersons with the same name share a group,
  // and lines whose salesperson has no name gather under the empty key.
  std::map<std::string, std::vector<Row>> groups;  // by salesperson name
  // Remembers the index of a row inside its group's vector instead of a pointer, because push_back
  // may move the rows to new memory.
  std::map<std::pair<std::string, const Value*>, std::size_t> rowAt;
  std::unordered_set<std::string_view> done;
  for (const Value* i : selected.records) {
    // An invoice that appears twice in the selection is handled once; a second pass would add its
    // line commissions to the same row again.
    if (!done.insert(sv(*i, "Id")).second) continue;
    // Ends up as the latest date among the invoice's receipts, or empty when there is no dated
    // receipt. The dates are compared as text, which follows time order as long as they share one
    // year-first layout.
    std::string lastReceipt;
    for (const Value* d : details[sv(*i, "Id")])
      if (const Value* r = rec(stores, "paymentReceipt", sv(*d, "PaymentReceiptId")))
        if (!sv(*r, "Date").empty() && sv(*r, "Date") > lastReceipt) lastReceipt = std::string(sv(*r, "Date"));
    // A settled invoice has exactly nothing left to pay and at least one dated receipt. An invoice
    // with a zero NetToPay but no receipt is left out, since there would be no date to give its
    // rows.
    if (settled && (amountOf(*i, "NetToPay") != 0 || lastReceipt.empty())) continue;
    const std::string date = settled ? lastReceipt : std::string(sv(*i, "Date"));
    for (const Value* l : lines[sv(*i, "Id")]) {
      const double amount = amountOf(*l, "TotalAmount"), rate = amountOf(*l, "Commission");
      // Lines with a parent are skipped, so a parent line and its children are not both counted.
      // Negative amounts pass this test: -200 at a rate of 5 gives -10, which lowers the row's
      // total. A zero or negative rate gives no commission.
      if (amount == 0 || rate <= 0 || sv(*l, "SalespersonId").empty() || !sv(*l, "ParentId").empty()) continue;
      // Linear search for the type's position; t stays at 5 when no entry matches, and the line is
      // then dropped.
      std::size_t t = 0;
      while (t < 5 && types[t] != sv(*l, "Type")) ++t;
      if (t == 5) continue;
      // Rounded to a whole hundredth of the amount times the rate, that is to the cent.
      const double commission = calc::jsRound(amount * rate) / 100;
      // Tested after rounding, so a line worth less than half a cent creates no row: 0.05 at a
      // rate of 5 is 0.25 hundredths, which rounds to 0.
      if (commission == 0) continue;
      const std::string name = fieldOf(stores, "salesperson", sv(*l, "SalespersonId"), "Name");
      auto& rows = groups[name];
      // rows.size() is the index the new row will get, so the emplace has to come before the
      // push_back. When the pair already exists, emplace changes nothing and returns the index
      // stored earlier, so further lines of the invoice add to the same row.
      auto [at, added] = rowAt.emplace(std::make_pair(name, i), rows.size());
      if (added) rows.push_back(Row{i, date});
      // Valid until the next push_back on this vector, hence fetched anew for each line.
      Row* row = &rows[at->second];
      row->byType[t] += commission;
      row->total += commission;
    }
  }
  ReportTable table;
  table.columns = {col("invoice", "Facture")};
  const std::array<std::string, 5> headings = {"Contrat", "Pièces", "M.O.", "Déplac.", "Ouvrages"};
  for (std::size_t t = 0; t < 5; ++t) table.columns.push_back(rcol(keys[t], headings[t], 20));
  table.columns.push_back(rcol("total", "Total", 22));
  double grand = 0;
  for (const auto& name : sortedByName(groups, [](const std::string& k) { return k; })) {
    auto& rows = groups[name];
    // Rows were added in selection order and the sort is stable, so invoices with the same date
    // keep that order.
    stableSortByKey(rows, [](const Row& r) { return textKey(r.date); }, compareTextKeys);
    ReportGroup group{name.empty() ? "(vide)" : name, name.empty() ? "(sans commercial)" : name, {}, std::nullopt, "Total commercial"};
    double sum = 0;
    for (const Row& r : rows) {
      Cells cells{{"invoice", Cell::list(nonEmptyEntries({{std::nullopt, textCell(sv(*r.invoice, "InvoiceNumber"))}, {std::nullopt, Cell::date(r.date)}}))}};
      for (std::size_t t = 0; t < 5; ++t) cells.emplace_back(keys[t], moneyOrEmpty(calc::round2(r.byType[t])));
      cells.emplace_back("total", Cell::money(calc::round2(r.total)));
      // Unique within the report, because there is one row per name and invoice.
      group.rows.push_back({name + "|" + std::string(sv(*r.invoice, "Id")), std::move(cells)});
      // The commissions were rounded to the cent line by line, so the round2 calls on rows and
      // totals merely clear floating-point residue, and the printed rows add up to the printed
      // total.
      sum += r.total;
    }
    group.totals = Cells{{"total", Cell::money(calc::round2(sum))}};
    grand += sum;
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"total", Cell::money(calc::round2(grand))}};
  return document({firstRecordAgencyName(stores, "invoice", input.entityIds),
                   settled ? "Commissions commerciaux sur factures soldées" : "Commissions commerciaux sur factures",
                   std::to_string(selected.records.size()) + " factures sélectionnées", input.today},
                  std::move(table));
}

// ---- Technicians on interventions.

using CommissionIndex = std::map<std::pair<std::string, std::string>, const Value*>;

// Maps (technician, intervention type) to its commission record, keeping just the technicians
// asked for. The values point at the cached records, so the index must not outlive them. Both
// commission reports for technicians take their rates from here.
CommissionIndex commissionIndex(store::StoreRegistry& stores, const std::unordered_set<std::string_view>& technicians) {
  CommissionIndex out;
  forEachCached(stores, "technicianCommission", [&](const Value& c) {
    // Plain assignment: if two records share a technician and a type, the one visited last is
    // kept.
    if (technicians.contains(sv(c, "TechnicianId"))) out[{std::string(sv(c, "TechnicianId")), std::string(sv(c, "InterventionTypeId"))}] = &c;
  });
  return out;
}

// The rate field of a line type: E contract, P pieces, M labour, D travel; -1 for others.
int commissionKind(std::string_view type) {
  // The result is an index into RATE_FIELDS, KIND4, KIND4_HEADINGS and the four-element arrays of
  // the builders, so the order here has to match theirs. Type "O", which the salesperson report
  // does count, falls to -1 and earns a technician nothing.
  if (type == "E") return 0;
  if (type == "P") return 1;
  if (type == "M") return 2;
  if (type == "D") return 3;
  return -1;
}
// Same order as commissionKind: a "M" line has kind 2 and so reads LabourCommission.
constexpr std::array<std::string_view, 4> RATE_FIELDS = {"ContractCommission", "PieceCommission", "LabourCommission", "TravelCommission"};
const std::array<std::string, 4> KIND4 = {"contract", "pieces", "labour", "travel"};
const std::array<std::string, 4> KIND4_HEADINGS = {"Contrat", "Pièces", "M.O.", "Déplac."};

std::string technicianName(store::StoreRegistry& stores, std::string_view id) { return fieldOf(stores, "technician", id, "Name"); }

// Builds one row per technician and intervention type. A pair's commission is a flat rate for each
// intervention plus a percentage of each eligible line, both read from the record commissionIndex
// holds for that pair.
ReportDocument buildInterventionCommissions(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "appointment", input.entityIds);
  std::vector<const Value*> used;
  std::unordered_set<std::string_view> ids, technicians;
  // The absence test comes before the insert, so ids holds exactly the interventions kept in used,
  // each once. The later lookups of lines and rates are limited to these.
  for (const Value* a : selected.records)
    if (!flag(*a, "ClientAbsent") && ids.insert(sv(*a, "Id")).second) {
      used.push_back(a);
      technicians.insert(sv(*a, "TechnicianId"));
    }
  auto lines = childrenBy(stores, "appointmentLine", "AppointmentId", [&](std::string_view id) { return ids.contains(id); });
  // Ids of the intervention lines linked to a paying client. Such a line counts below even when
  // its own Invoice flag is off.
  std::unordered_set<std::string_view> payerLines;
  forEachCached(stores, "invoicePayingClient", [&](const Value& link) { payerLines.insert(sv(link, "AppointmentLineId")); });
  const CommissionIndex index = commissionIndex(stores, technicians);
  struct Pair {
    std::string technician, type;
    std::size_t count = 0;
    std::array<double, 4> amounts{};
    double commission = 0;
  };
  std::map<std::string, std::map<std::string, Pair>> groups;  // technician → type → pair
  // Indexing creates the pair on first sight, before any line is looked at, so an intervention
  // without eligible lines is still counted and still earns its flat rate.
  for (const Value* a : used) {
    const std::string tech(sv(*a, "TechnicianId")), type(sv(*a, "InterventionTypeId"));
    Pair& p = groups[tech][type];
    p.technician = tech;
    p.type = type;
    // Stays null without a technician or without a matching record. Count and amounts still build
    // up then, but the commission stays 0 and the pair is dropped when the rows are made.
    const Value* record = nullptr;
    if (!tech.empty())
      if (auto it = index.find({tech, type}); it != index.end()) record = it->second;
    p.count += 1;
    // Applied once per intervention and not per line: three interventions at a FlatRate of 10 give
    // 30 before any percentage.
    if (record) p.commission += amountOf(*record, "FlatRate");
    for (const Value* l : lines[sv(*a, "Id")]) {
      const double amount = amountOf(*l, "TotalAmount");
      // Child lines are left out so that an amount carried by a parent is not taken a second time.
      if (amount == 0 || !sv(*l, "ParentId").empty()) continue;
      if (!flag(*l, "Invoice") && !payerLines.contains(sv(*l, "Id"))) continue;
      const int k = commissionKind(sv(*l, "Type"));
      if (k < 0) continue;
      p.amounts[k] += amount;
      // Rates are percentages: 200 at 5 adds 10. Nothing is rounded while summing; rounding
      // happens when the cells are made.
      if (record) p.commission += amount * amountOf(*record, RATE_FIELDS[k]) / 100;
    }
  }
  ReportTable table;
  table.columns = {col("type", "Type d'intervention"), rcol("count", "Interv.", 18)};
  for (std::size_t k = 0; k < 4; ++k) table.columns.push_back(rcol(KIND4[k], KIND4_HEADINGS[k], 20));
  table.columns.push_back(rcol("commission", "Commission", 22));
  double grand = 0;
  for (const auto& tech : sortedByName(groups, [&](const std::string& k) { return technicianName(stores, k); })) {
    std::vector<Pair> rows;
    // Pairs whose commission rounds to zero disappear along with their counts and line amounts,
    // and a technician left without rows gets no group. The subtitle still counts all the
    // interventions in used.
    for (auto& [_, p] : groups[tech])
      if (calc::round2(p.commission) != 0) rows.push_back(p);
    if (rows.empty()) continue;
    const auto typeLabel = [&](const Pair& p) {
      const Value* t = rec(stores, "interventionType", p.type);
      return t ? std::string(sv(*t, "Label")) : std::string("(sans type)");
    };
    stableSortByKey(rows, [&](const Pair& p) { return textKey(typeLabel(p)); }, compareTextKeys);
    const std::string name = technicianName(stores, tech);
    ReportGroup group{tech.empty() ? "(sans)" : tech, name.empty() ? "Sans technicien" : name, {}, std::nullopt, "Total technicien"};
    double sum = 0;
    for (const Pair& p : rows) {
      Cells cells{{"type", Cell::ofText(typeLabel(p))}, {"count", Cell::ofText(std::to_string(p.count))}};
      for (std::size_t k = 0; k < 4; ++k) cells.emplace_back(KIND4[k], moneyOrEmpty(calc::round2(p.amounts[k])));
      cells.emplace_back("commission", Cell::money(calc::round2(p.commission)));
      group.rows.push_back({p.technician + "|" + p.type, std::move(cells)});
      // Adds the unrounded commission, so the total can differ by a cent from the printed rows:
      // two rows of 10.004 print as 10.00 each, while their total of 20.008 prints as 20.01.
      sum += p.commission;
    }
    group.totals = Cells{{"commission", Cell::money(calc::round2(sum))}};
    grand += sum;
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"commission", Cell::money(calc::round2(grand))}};
  return document({firstRecordAgencyName(stores, "appointment", input.entityIds), "Commissions techniciens sur interventions",
                   std::to_string(used.size()) + " interventions", input.today},
                  std::move(table));
}

// ---- Technicians on payment receipts, prorated over the invoice lines of each intervention.

ReportDocument buildReceiptCommissions(const ReportInput& input) {
  // Follows a chain from receipts to their details, to the invoices these pay, to the invoice
  // lines, and through each line's Origin to the intervention it came from. The technician and
  // type of that intervention select the rates, applied to the part of the payment that falls on
  // the line.
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "paymentReceipt", input.entityIds);
  std::unordered_set<std::string_view> wanted;
  for (const Value* r : selected.records) wanted.insert(sv(*r, "Id"));
  auto details = childrenBy(stores, "paymentReceiptDetail", "PaymentReceiptId", [&](std::string_view id) { return wanted.contains(id); });
  std::unordered_set<std::string_view> invoiceIds;
  for (const auto& [_, list] : details)
    for (const Value* d : list) invoiceIds.insert(sv(*d, "InvoiceId"));
  auto lines = childrenBy(stores, "invoiceLine", "InvoiceId", [&](std::string_view id) { return invoiceIds.contains(id); });
  // Origin holds an AppointmentNumber rather than an Id, so interventions are found by scanning
  // the cached ones for these numbers.
  std::unordered_set<std::string_view> origins;
  for (const auto& [_, list] : lines)
    for (const Value* l : list)
      if (!sv(*l, "Origin").empty()) origins.insert(sv(*l, "Origin"));
  std::unordered_map<std::string_view, const Value*> appointmentByNumber;
  std::unordered_set<std::string_view> technicians;
  forEachCached(stores, "appointment", [&](const Value& a) {
    if (!origins.contains(sv(a, "AppointmentNumber"))) return;
    // emplace keeps the first intervention seen with a given number; later ones with the same
    // number do not replace it.
    appointmentByNumber.emplace(sv(a, "AppointmentNumber"), &a);
    technicians.insert(sv(a, "TechnicianId"));
  });
  const CommissionIndex index = commissionIndex(stores, technicians);
  // One payment detail applied to one intervention. The pointers refer to stored records, and
  // record is never null because an entry is created only after a matching commission record was
  // found.
  struct Entry {
    std::string technician;
    const Value* receipt;
    const Value* detail;
    const Value* appointment;
    const Value* record;
    std::array<double, 4> shares{};
    double commission = 0;
  };
  std::vector<Entry> entries;
  // Gives the index in entries, which survives the vector's growth. A detail that pays an invoice
  // covering two interventions makes two entries, while several lines of one intervention share a
  // single entry.
  std::map<std::pair<const Value*, const Value*>, std::size_t> entryAt;  // (detail, intervention)
  for (const Value* r : selected.records)
    for (const Value* d : details[sv(*r, "Id")]) {
      if (sv(*d, "Gap") == "C" || sv(*d, "Gap") == "P" || sv(*d, "InvoiceId").empty()) continue;
      const Value* invoice = rec(stores, "invoice", sv(*d, "InvoiceId"));
      // An invoice total of zero is ruled out here because the total is the divisor of every share
      // below.
      if (!invoice || amountOf(*invoice, "TotalAmountIncludingTax") == 0) continue;
      const double ttc = amountOf(*invoice, "TotalAmountIncludingTax");
      for (const Value* l : lines[sv(*d, "InvoiceId")]) {
        const int k = commissionKind(sv(*l, "Type"));
        // Beyond the type, amount and parent tests of the other reports, the line needs an Origin,
        // since without one there is no intervention and so no technician.
        if (k < 0 || amountOf(*l, "TotalAmount") == 0 || !sv(*l, "ParentId").empty() || sv(*l, "Origin").empty()) continue;
        const auto at = appointmentByNumber.find(sv(*l, "Origin"));
        if (at == appointmentByNumber.end() || sv(*at->second, "TechnicianId").empty()) continue;
        const Value* a = at->second;
        const auto it = index.find({std::string(sv(*a, "TechnicianId")), std::string(sv(*a, "InterventionTypeId"))});
        // A line whose kind has a zero rate is skipped altogether, so its share does not show in
        // the row's columns either.
        if (it == index.end() || amountOf(*it->second, RATE_FIELDS[k]) == 0) continue;
        // Splits the payment in proportion: a line of 100 on an invoice of 240, paid 120 by this
        // detail, receives 100 * 120 / 240 = 50. Each share is rounded to the cent before it is
        // added up.
        const double share = calc::round2(amountOf(*l, "TotalAmount") * amountOf(*d, "Amount") / ttc);
        if (share == 0) continue;
        auto [slot, added] = entryAt.emplace(std::make_pair(d, a), entries.size());
        if (added) entries.push_back(Entry{std::string(sv(*a, "TechnicianId")), r, d, a, it->second});
        Entry* entry = &entries[slot->second];
        entry->shares[k] += share;
        // Recomputed from the accumulated shares for each new line, because rounding applies to
        // the sum of each kind. Two labour shares of 10.06 at 5 give 20.12 * 5 / 100 = 1.006, so
        // 1.01; rounding them one by one would give 0.50 twice, so 1.00.
        entry->commission = 0;
        for (std::size_t t = 0; t < 4; ++t) entry->commission += calc::round2(entry->shares[t] * amountOf(*entry->record, RATE_FIELDS[t]) / 100);
      }
    }
  std::map<std::string, std::vector<Entry>> groups;
  // Moves the entries out, so neither entries nor the indices in entryAt may be used after this
  // loop.
  for (auto& e : entries) groups[e.technician].push_back(std::move(e));
  ReportTable table;
  table.columns = {col("intervention", "Intervention"), col("date", "Date enc.", 20), rcol("total", "Réparti", 20)};
  for (std::size_t k = 0; k < 4; ++k) table.columns.push_back(rcol(KIND4[k], KIND4_HEADINGS[k], 18));
  table.columns.push_back(rcol("commission", "Commission", 22));
  double grand = 0;
  for (const auto& tech : sortedByName(groups, [&](const std::string& k) { return technicianName(stores, k); })) {
    auto& rows = groups[tech];
    // Ordered by the receipt's date; entries of the same date stay in the order of the selected
    // receipts.
    stableSortByKey(rows, [](const Entry& e) { return textKey(sv(*e.receipt, "Date")); }, compareTextKeys);
    const std::string name = technicianName(stores, tech);
    ReportGroup group{tech, (name.empty() ? "Technicien inconnu" : name) + " (" + plural(rows.size(), "ligne") + ")", {}, std::nullopt, "Total technicien"};
    double sum = 0;
    for (std::size_t n = 0; n < rows.size(); ++n) {
      const Entry& e = rows[n];
      // May be null when no client is found, in which case the reference is passed as empty text.
      const Value* client = clientOfSiteClient(stores, sv(*e.appointment, "SiteClientId"));
      Cells cells{{"intervention", Cell::list(nonEmptyEntries({{std::nullopt, textCell(sv(*e.appointment, "AppointmentNumber"))},
                                                               {std::nullopt, Cell::ofText(fieldOf(stores, "interventionType", sv(*e.appointment, "InterventionTypeId"), "Label"))},
                                                               {"Réf.", textCell(client ? sv(*client, "Reference") : "")}}))},
                  {"date", Cell::date(std::string(sv(*e.receipt, "Date")))},
                  {"total", Cell::money(amountOf(*e.detail, "Amount"))}};
      for (std::size_t k = 0; k < 4; ++k) cells.emplace_back(KIND4[k], moneyOrEmpty(calc::round2(e.shares[k])));
      cells.emplace_back("commission", Cell::money(calc::round2(e.commission)));
      // The id uses the position after sorting, since one intervention can appear on several rows
      // of a technician when it is paid in several parts.
      group.rows.push_back({tech + "-" + std::to_string(n), std::move(cells)});
      sum += e.commission;
    }
    group.totals = Cells{{"commission", Cell::money(calc::round2(sum))}};
    grand += sum;
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"commission", Cell::money(calc::round2(grand))}};
  return document({firstRecordAgencyName(stores, "paymentReceipt", input.entityIds), "Commissions techniciens sur encaissements",
                   std::to_string(selected.records.size()) + " encaissements sélectionnés", input.today},
                  std::move(table));
}

// ---- Technicians' cash collections: interventions paid on the day.

ReportDocument buildCashReceipts(const ReportInput& input) {
  // Groups the invoiced interventions by technician and marks those whose payment is dated the day
  // of the visit. The summary layout prints one row per technician; the detailed layout lists the
  // marked interventions one by one.
  store::StoreRegistry& stores = input.stores;
  Selection selected = selection(stores, "appointment", input.entityIds);
  const bool detailed = booleanParam(input.params, "detailed");
  std::unordered_set<std::string_view> ids;
  for (const Value* a : selected.records) ids.insert(sv(*a, "Id"));
  auto lines = childrenBy(stores, "appointmentLine", "AppointmentId", [&](std::string_view id) { return ids.contains(id); });
  std::unordered_set<std::string_view> invoiceIds;
  for (const Value* a : selected.records) invoiceIds.insert(sv(*a, "ClientInvoiceId"));
  auto details = childrenBy(stores, "paymentReceiptDetail", "InvoiceId", [&](std::string_view id) { return invoiceIds.contains(id); });
  struct Intervention {
    const Value* appointment;
    const Value* cashReceipt = nullptr;  // the receipt of the day, when paid in cash
  };
  std::map<std::string, std::vector<Intervention>> groups;
  std::size_t usedCount = 0;
  std::unordered_set<std::string_view> done;
  for (const Value* a : selected.records) {
    if (!done.insert(sv(*a, "Id")).second) continue;
    // At least one line must be flagged Invoice, otherwise the intervention is left out of the
    // groups and of usedCount.
    bool invoiced = false;
    for (const Value* l : lines[sv(*a, "Id")]) invoiced = invoiced || flag(*l, "Invoice");
    if (!invoiced) continue;
    ++usedCount;
    Intervention in{a};
    if (!sv(*a, "ClientInvoiceId").empty()) {
      // Only the first detail listed for the invoice is looked at; later payments of the same
      // invoice have no effect on the mark.
      const auto& list = details[sv(*a, "ClientInvoiceId")];
      if (!list.empty())
        if (const Value* r = rec(stores, "paymentReceipt", sv(*list.front(), "PaymentReceiptId"))) {
          // Cuts the time off: "2024-03-05T09:30" becomes "2024-03-05". Without a "T", find
          // returns npos and substr keeps the whole text, so a bare date compares equally well.
          const auto day = [](std::string_view t) { return t.substr(0, t.find('T')); };
          if (!sv(*r, "Date").empty() && day(sv(*r, "Date")) == day(sv(*a, "StartDatetime"))) in.cashReceipt = r;
        }
    }
    groups[std::string(sv(*a, "TechnicianId"))].push_back(in);
  }
  ReportTable table;
  const auto nameOf = [&](const std::string& k) { return technicianName(stores, k); };
  if (!detailed) {
    // The order differs from the salesperson report, with the contract column last. These three
    // arrays and sums share it.
    const std::array<std::string_view, 5> types = {"P", "M", "D", "O", "E"};
    const std::array<std::string, 5> keys = {"pieces", "labour", "travel", "composite", "contract"};
    const std::array<std::string, 5> headings = {"Pièces", "M.O.", "Déplac.", "Ouvrages", "Contrat"};
    table.columns = {col("technician", "Technicien")};
    for (std::size_t t = 0; t < 5; ++t) table.columns.push_back(rcol(keys[t], headings[t], 18));
    table.columns.push_back(rcol("ttc", "T.T.C.", 20));
    table.columns.push_back(rcol("count", "Interv.", 14));
    table.columns.push_back(rcol("cashCount", "Comptant", 16));
    table.columns.push_back(col("byType", "Par type", 22));
    ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
    for (const auto& tech : sortedByName(groups, nameOf)) {
      std::array<double, 5> sums{};
      double ttc = 0;
      std::size_t cash = 0;
      std::array<std::size_t, 4> byType{};  // B, C, E, others
      for (const auto& in : groups[tech]) {
        // Added before the cash test, so the T.T.C. and intervention counts cover the whole group,
        // while the amounts by line type and the receipt types cover just the interventions paid
        // on the day.
        ttc += amountOf(*in.appointment, "TotalAmountIncludingTax");
        if (!in.cashReceipt) continue;
        ++cash;
        const std::string_view type = sv(*in.cashReceipt, "Type");
        byType[type == "B" ? 0 : type == "C" ? 1 : type == "E" ? 2 : 3] += 1;
        for (const Value* l : lines[sv(*in.appointment, "Id")])
          for (std::size_t t = 0; t < 5; ++t)
            if (sv(*l, "Type") == types[t]) sums[t] += amountOf(*l, "TotalAmount");
      }
      const std::string name = nameOf(tech);
      Cells cells{{"technician", Cell::ofText(name.empty() ? "Technicien inconnu" : name)}};
      for (std::size_t t = 0; t < 5; ++t) cells.emplace_back(keys[t], Cell::money(calc::round2(sums[t])));
      cells.emplace_back("ttc", Cell::money(calc::round2(ttc)));
      cells.emplace_back("count", Cell::ofText(std::to_string(groups[tech].size())));
      cells.emplace_back("cashCount", Cell::ofText(std::to_string(cash)));
      // Lists the receipt types that occur. With two receipts of type B and one of another type
      // outside B, C and E, the cell reads B 2 and Autres 1.
      std::vector<CellEntry> typeEntries;
      const std::array<std::string, 4> labels = {"B", "C", "E", "Autres"};
      for (std::size_t t = 0; t < 4; ++t)
        if (byType[t] > 0) typeEntries.push_back({labels[t], Cell::ofText(std::to_string(byType[t]))});
      cells.emplace_back("byType", Cell::list(std::move(typeEntries)));
      all.rows.push_back({tech.empty() ? "(sans)" : tech, std::move(cells)});
    }
    table.groups.push_back(std::move(all));
  } else {
    table.columns = {col("date", "Date", 18), col("client", "Client"), col("invoice", "Facture", 26), rcol("amount", "H.T.", 22)};
    for (const auto& tech : sortedByName(groups, nameOf)) {
      // The detailed layout keeps the marked interventions alone, and a technician without one
      // gets no group, whereas the summary shows that technician with a cash count of 0.
      std::vector<const Value*> cash;
      for (const auto& in : groups[tech])
        if (in.cashReceipt) cash.push_back(in.appointment);
      if (cash.empty()) continue;
      // Sorted on the full start text, so visits of the same day follow their hour.
      stableSortByKey(cash, [](const Value* a) { return textKey(sv(*a, "StartDatetime")); }, compareTextKeys);
      const std::string name = nameOf(tech);
      ReportGroup group{tech.empty() ? "(sans)" : tech,
                        (name.empty() ? "Technicien inconnu" : name) + " (" + plural(cash.size(), "intervention") + " au comptant)",
                        {},
                        std::nullopt,
                        std::nullopt};
      for (const Value* a : cash)
        group.rows.push_back({std::string(sv(*a, "Id")),
                              {{"date", Cell::date(std::string(sv(*a, "StartDatetime")))},
                               {"client", Cell::ofText(clientName(stores, clientOfSiteClient(stores, sv(*a, "SiteClientId"))))},
                               {"invoice", Cell::ofText(fieldOf(stores, "invoice", sv(*a, "ClientInvoiceId"), "InvoiceNumber"))},
                               {"amount", Cell::money(amountOf(*a, "TotalAmountWithoutTax"))}}});
      table.groups.push_back(std::move(group));
    }
  }
  return document({firstRecordAgencyName(stores, "appointment", input.entityIds),
                   detailed ? "Encaissements techniciens détaillés" : "Encaissements techniciens", std::to_string(usedCount) + " interventions",
                   input.today},
                  std::move(table));
}

}  // namespace

// Each entry names the report, the store its selection comes from, the loading stages, a progress
// message and the builder. A stage refers to records by the name an earlier stage gave them, as
// "details.PaymentReceiptId" does, so it has to come after that stage. A builder reads from the
// stores alone, so whatever it looks up must be listed in its stages.
std::vector<ReportDefinition> commissionReports() {
  return {
      {"salesperson-invoice-commissions",
       "invoice",
       {{byId("invoices", "invoice")},
        {children("", "invoiceLine", "InvoiceId")},
        {children("details", "paymentReceiptDetail", "InvoiceId")},
        {byId("", "paymentReceipt", "details.PaymentReceiptId")},
        {labelTable("salesperson"), agencies()}},
       "Chargement des commissions…",
       false,
       buildSalespersonCommissions},
      {"technician-intervention-commissions",
       "appointment",
       {{byId("appointments", "appointment")},
        {children("lines", "appointmentLine", "AppointmentId")},
        {children("", "invoicePayingClient", "AppointmentLineId", "lines.Id")},
        {children("", "technicianCommission", "TechnicianId", "appointments.TechnicianId")},
        {labelTable("technician"), labelTable("interventionType"), agencies()}},
       "Chargement des commissions…",
       false,
       buildInterventionCommissions},
      {"technician-receipt-commissions",
       "paymentReceipt",
       {{byId("receipts", "paymentReceipt")},
        {children("details", "paymentReceiptDetail", "PaymentReceiptId")},
        {byId("", "invoice", "details.InvoiceId")},
        {children("lines", "invoiceLine", "InvoiceId", "details.InvoiceId")},
        {children("appointments", "appointment", "AppointmentNumber", "lines.Origin")},
        {children("", "technicianCommission", "TechnicianId", "appointments.TechnicianId")},
        {byId("siteClients", "siteClient", "appointments.SiteClientId")},
        {byId("", "client", "siteClients.ClientId"), labelTable("technician"), labelTable("interventionType"), agencies()}},
       "Chargement des commissions…",
       false,
       buildReceiptCommissions},
      {"technician-cash-receipts",
       "appointment",
       {{byId("appointments", "appointment")},
        {children("", "appointmentLine", "AppointmentId")},
        {byId("invoices", "invoice", "appointments.ClientInvoiceId")},
        {children("details", "paymentReceiptDetail", "InvoiceId", "appointments.ClientInvoiceId")},
        {byId("", "paymentReceipt", "details.PaymentReceiptId"), byId("siteClients", "siteClient", "appointments.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"), labelTable("technician"),
         agencies()}},
       "Chargement des encaissements techniciens…",
       false,
       buildCashReceipts},
  };
}

}  // namespace vorlane::reports::inv
