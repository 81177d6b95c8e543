// The profitability analysis of selected quotations: each one's purchases by kind of work, its
// cost, sale, margin, markup and labour time from its lines, and the same over all of them.
#include "vorlane/reports/quotation_costs.hpp"

#include <algorithm>

#include "vorlane/calc/money.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/disbursement.hpp"
#include "vorlane/rules/display_names.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports {
namespace {

// Looks up one text field of a record by id. An empty id, an unregistered store and an unknown id
// all give an empty string, so lookups can be chained (site, then client, then analytic code)
// without a check at each step.
std::string fieldOfRecord(store::StoreRegistry& stores, std::string_view storeName, std::string_view id, std::string_view field) {
  if (id.empty()) return "";
  store::EntityStore* s = stores.getStoreByName(storeName);
  auto r = s ? s->getById(id) : nullptr;
  return r ? textField(*r, field) : "";
}

// True only when the parameter holds a real boolean true. Without a parameter source, or with a
// number or text as its value, the flag counts as off.
bool companyFlag(store::StoreRegistry& stores, std::string_view name) {
  if (!stores.parameters()) return false;
  const Value v = stores.parameters()->getTypedValue(std::string(name));
  return v.is_boolean() && v.get<bool>();
}

// The total is passed in and not added up here, because the grand total calls this with a
// `Disbursement` in which only the purchases and the minutes were filled.
Cell purchases(const Disbursement& d, double total) {
  return Cell::list({{"Pièces", Cell::money(d.pieces.purchase)},
                     {"M.O.", Cell::money(d.labour.purchase)},
                     {"Déplac.", Cell::money(d.travel.purchase)},
                     {"Total", Cell::money(total)}});
}

// Used for single quotations and for the grand total alike, so both derive margin and rate from
// cost and sale by the same rule.
Cell analysis(const DisbursementKind& t, double minutes) {
  return Cell::list({{"Coût P.R.", Cell::money(t.cost)},
                     {"Vente", Cell::money(t.sale)},
                     {"Marge", Cell::money(calc::round2(t.sale - t.cost))},
                     {"%", Cell::rate(markupRate(t))},
                     {"Temps", Cell::minutes(minutes)}});
}

// Works in three passes: group all lines by quotation, compute and sort one `Row` per selected
// quotation, then turn the rows into cells while collecting the amounts for the grand total.
// Selected quotations without lines still get a row.
ReportDocument buildQuotationAnalysisList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const bool analyticalEntry = companyFlag(stores, "analyticalEntry");
  store::EntityStore* lineStore = stores.getStoreByName("quotationLine");
  std::map<std::string, std::vector<const Value*>, std::less<>> linesOf;
  // `allLines` holds the records that the raw pointers in `linesOf` refer to, so it must live at
  // least as long as the map is read.
  std::vector<store::RecordPtr> allLines = lineStore ? lineStore->getItems() : std::vector<store::RecordPtr>{};
  for (const auto& l : allLines) linesOf[textField(*l, "QuotationId")].push_back(l.get());

  // Keeps the computed figures and the resolved labels next to the record, so that sorting and
  // cell building don't repeat those lookups.
  struct Row {
    store::RecordPtr quotation;
    std::string code, state;
    Disbursement d;
    DisbursementKind total;
  };
  std::vector<Row> rows;
  for (auto& q : selectedRecords(stores, "quotation", input.entityIds)) {
    Row r;
    // The index operator gives an empty list for a quotation that has no lines, so the computation
    // runs on no lines and the quotation is not skipped.
    r.d = computeDisbursement(linesOf[textField(*q, "Id")]);
    r.total = disbursementTotal(r.d);
    std::string analyticId = textField(*q, "AnalyticId");
    // With analytical entry on, the analytic id is the quotation's own. Otherwise it comes from
    // the client, reached through the site: SiteClientId, then ClientId, then AnalyticId. A break
    // anywhere in that chain leaves the code blank.
    if (!analyticalEntry) {
      const std::string client = fieldOfRecord(stores, "siteClient", textField(*q, "SiteClientId"), "ClientId");
      analyticId = fieldOfRecord(stores, "client", client, "AnalyticId");
    }
    r.code = fieldOfRecord(stores, "analytic", analyticId, "Code");
    r.state = fieldOfRecord(stores, "quotationState", textField(*q, "QuotationStateId"), "Label");
    // The record is moved out last because the lines above still read from `q`.
    r.quotation = std::move(q);
    rows.push_back(std::move(r));
  }
  // Orders by analytic code, then state label, then quotation number. The comparison stops at the
  // first key that differs, so the number only matters between quotations that share both code and
  // state.
  stableSortByKey(
      rows,
      [](const Row& r) {
        return std::vector<text::TextKey>{text::textKey(r.code), text::textKey(r.state), text::textKey(textField(*r.quotation, "QuotationNumber"))};
      },
      [](const auto& a, const auto& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
          if (int c = text::compareTextKeysNatural(a[i], b[i])) return c;
        return 0;
      });

  ReportTable table;
  table.columns = {{"quotation", "Devis", 38.0, ""}, {"client", "Client", std::nullopt, ""},
                   {"purchases", "Achats", 42.0, "right"}, {"analysis", "Analyse", 46.0, "right"}};
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  // Receives only the purchases of each kind and the minutes. Its cost and sale are not filled, so
  // the overall cost and sale must be taken from `grand`.
  Disbursement sum;
  std::vector<calc::Amount> pieces, labour, travel, purchase, cost, sale;
  for (const auto& r : rows) {
    const Value& q = *r.quotation;
    std::vector<CellEntry> doc{{"Numéro", Cell::ofText(textField(q, "QuotationNumber"))}, {"Date", Cell::date(textField(q, "Date"))}};
    addEntry(doc, "État", Cell::ofText(r.state), true);
    // The client's name: the quotation's `Name` is its title, or empty when made on its sheet.
    const std::string clientId = fieldOfRecord(stores, "siteClient", textField(q, "SiteClientId"), "ClientId");
    // The client's label is used only when the site leads to a client id and that client is in the
    // store. In other cases the quotation's own name is shown.
    const bool known = !clientId.empty() && stores.getStoreByName("client") && stores.getStoreByName("client")->getById(clientId);
    std::vector<CellEntry> client{{std::nullopt, Cell::ofText(known ? labels::clientLabelById(stores, clientId) : textField(q, "Name"))}};
    addEntry(client, "Analytique", Cell::ofText(r.code), true);
    all.rows.push_back({textField(q, "Id"),
                        {{"quotation", Cell::list(std::move(doc))},
                         {"client", Cell::list(std::move(client))},
                         {"purchases", purchases(r.d, r.total.purchase)},
                         {"analysis", analysis(r.total, r.d.totalTimeMinutes)}}});
    // Amounts are collected per column and summed once after the loop, so the purchase, cost and
    // sale totals go through `sumMoney`. The minutes are added up directly.
    pieces.emplace_back(r.d.pieces.purchase);
    labour.emplace_back(r.d.labour.purchase);
    travel.emplace_back(r.d.travel.purchase);
    purchase.emplace_back(r.total.purchase);
    cost.emplace_back(r.total.cost);
    sale.emplace_back(r.total.sale);
    sum.totalTimeMinutes += r.d.totalTimeMinutes;
  }
  sum.pieces.purchase = calc::sumMoney(pieces);
  sum.labour.purchase = calc::sumMoney(labour);
  sum.travel.purchase = calc::sumMoney(travel);
  // The values follow the member order purchase, cost, sale. Overall margin and rate are then
  // worked out from these sums and not averaged over rows: costs of 100 and 300 with sales of 150
  // and 330 give 400 and 480, so a margin of 80.
  const DisbursementKind grand{calc::sumMoney(purchase), calc::sumMoney(cost), calc::sumMoney(sale)};
  table.groups.push_back(std::move(all));
  table.grandTotals = Cells{{"purchases", purchases(sum, grand.purchase)}, {"analysis", analysis(grand, sum.totalTimeMinutes)}};

  ReportDocument document;
  // `rows` is still intact here, since only the table group was moved, so its size gives the
  // number of quotations.
  document.items.push_back(headerItem({firstRecordAgencyName(stores, "quotation", input.entityIds), "Analyse devis",
                                       std::to_string(rows.size()) + " devis", input.today}));
  document.items.push_back(tableItem(std::move(table)));
  return document;
}

// ---- Interventions carried out on quotations, against what was planned.

ReportDocument buildQuotationInterventions(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  std::map<std::string, std::vector<const Value*>, std::less<>> linesOf;
  std::vector<store::RecordPtr> keep;
  if (store::EntityStore* s = stores.getStoreByName("quotationLine"))
    for (auto& l : s->getItems()) {
      // The raw pointer must be taken before the record moves into `keep`. From then on `keep`
      // owns the record and the pointer in `linesOf` stays valid.
      linesOf[textField(*l, "QuotationId")].push_back(l.get());
      keep.push_back(std::move(l));
    }
  std::map<std::string, std::string, std::less<>> direction;  // movement type → "S", "A", "E"
  if (store::EntityStore* s = stores.getStoreByName("movementType"))
    for (const auto& t : s->getItems()) direction[textField(*t, "Id")] = textField(*t, "Direction");
  std::map<std::string, std::pair<std::vector<calc::Amount>, std::vector<calc::Amount>>, std::less<>> movements;  // outputs, purchases
  if (store::EntityStore* s = stores.getStoreByName("movement"))
    for (const auto& m : s->getItems()) {
      // A movement whose type is unknown gets an empty direction and so counts neither as output
      // nor as purchase. The same holds for direction "E".
      const std::string d = direction[textField(*m, "MovementTypeId")];
      // Movements without a quotation gather under the empty key. That key is not read later,
      // because appointments without a quotation are skipped.
      auto& [outputs, purchasesOf] = movements[textField(*m, "QuotationId")];
      if (d == "S") outputs.push_back(numberOf(member(*m, "Amount")));
      if (d == "A") purchasesOf.push_back(numberOf(member(*m, "Amount")));
    }
  // Supporting technicians by appointment id. Records without a technician are left out, as they
  // would otherwise add a nameless row.
  std::map<std::string, std::vector<std::string>, std::less<>> supports;
  if (store::EntityStore* s = stores.getStoreByName("interventionSupportTechnician"))
    for (const auto& t : s->getItems())
      if (const std::string tech = textField(*t, "TechnicianId"); !tech.empty()) supports[textField(*t, "AppointmentId")].push_back(tech);

  // Figures of one quotation, shared by all its rows: planned minutes and cost from its lines,
  // consumptions and purchases from its movements. The braced assignment below depends on this
  // member order.
  struct Figures {
    double planned = 0, cost = 0, consumptions = 0, purchases = 0;
  };
  std::map<std::string, Figures, std::less<>> byQuotation;
  // The two numbers are kept beside the cells because the sort needs them as plain text.
  struct Row {
    std::string id, quotationNumber, appointmentNumber;
    Cells cells;
  };
  std::vector<Row> rows;
  for (const auto& a : selectedRecords(stores, "appointment", input.entityIds)) {
    const std::string quotationId = textField(*a, "QuotationId");
    if (quotationId.empty()) continue;
    store::EntityStore* qs = stores.getStoreByName("quotation");
    // The quotation may be missing from the store. Its figures are still computed from the id,
    // while number, client and date stay blank.
    const auto quotation = qs ? qs->getById(quotationId) : nullptr;
    // `fresh` is true only the first time a quotation is met, so its lines and movements are
    // summed once however many of its appointments are selected.
    auto [at, fresh] = byQuotation.try_emplace(quotationId);
    if (fresh) {
      const Disbursement d = computeDisbursement(linesOf[quotationId]);
      const auto& [outputs, purchasesOf] = movements[quotationId];
      at->second = {d.totalTimeMinutes, disbursementTotal(d).cost, calc::sumMoney(outputs), calc::sumMoney(purchasesOf)};
    }
    const Figures& f = at->second;
    std::vector<std::string> technicians;
    if (const std::string main = textField(*a, "TechnicianId"); !main.empty()) technicians.push_back(main);
    // The main technician comes first, then the supports. Nothing removes duplicates, so a
    // technician entered in both roles gets two rows.
    for (const auto& t : supports[textField(*a, "Id")]) technicians.push_back(t);
    // One blank entry keeps an appointment without a technician on the report, as a single row
    // with no name.
    if (technicians.empty()) technicians.push_back("");
    // The time belongs to the appointment and is repeated on each technician's row, not divided
    // between them. With 120 minutes planned and 90 spent, two technicians give two rows that both
    // show 90 and a gap of -30.
    const double spent = parseDurationMinutes(textField(*a, "SpentTime"));
    const std::string quotationNumber = quotation ? textField(*quotation, "QuotationNumber") : "";
    std::string clientName;
    if (quotation)
      if (store::EntityStore* sc = stores.getStoreByName("siteClient"))
        if (auto site = sc->getById(textField(*quotation, "SiteClientId"))) clientName = labels::clientLabelById(stores, textField(*site, "ClientId"));
    for (std::size_t i = 0; i < technicians.size(); ++i) {
      const std::string& tech = technicians[i];
      Row r;
      // The position at the end keeps ids distinct even when a technician appears twice.
      // Appointment a1 with technicians t5 and t7 gives a1-t5-0 and a1-t7-1; without a technician
      // it gives a1-none-0.
      r.id = textField(*a, "Id") + "-" + (tech.empty() ? "none" : tech) + "-" + std::to_string(i);
      r.quotationNumber = quotationNumber;
      r.appointmentNumber = textField(*a, "AppointmentNumber");
      r.cells = {{"technician", Cell::ofText(fieldOfRecord(stores, "technician", tech, "Name"))},
                 {"intervention", Cell::list({{std::nullopt, Cell::ofText(r.appointmentNumber)}, {std::nullopt, Cell::date(textField(*a, "StartDatetime"))}})},
                 {"quotation", Cell::list({{std::nullopt, Cell::ofText(quotationNumber)},
                                           {std::nullopt, Cell::ofText(clientName)},
                                           {std::nullopt, Cell::date(quotation ? textField(*quotation, "Date") : "")}})},
                 {"plannedTime", Cell::ofText(formatSignedMinutes(f.planned))},
                 {"spentTime", Cell::ofText(formatSignedMinutes(spent))},
                 {"timeGap", Cell::ofText(formatSignedMinutes(spent - f.planned))},
                 {"costPrice", Cell::money(f.cost)},
                 {"consumptions", Cell::money(f.consumptions)},
                 {"purchases", Cell::money(f.purchases)}};
      rows.push_back(std::move(r));
    }
  }
  // Groups the rows of a quotation together, ordered by appointment number within it.
  stableSortByKey(
      rows, [](const Row& r) { return std::pair{text::textKey(r.quotationNumber), text::textKey(r.appointmentNumber)}; },
      [](const auto& a, const auto& b) {
        if (int c = text::compareTextKeysNatural(a.first, b.first)) return c;
        return text::compareTextKeysNatural(a.second, b.second);
      });

  // No grand totals are set. Quotation figures repeat on every row of the same quotation, so
  // adding up a column would count them several times.
  ReportTable table;
  table.columns = {{"technician", "Technicien", 22.0, ""},    {"intervention", "Intervention", 24.0, ""}, {"quotation", "Devis", std::nullopt, ""},
                   {"plannedTime", "Prévu", 16.0, "right"},    {"spentTime", "Passé", 16.0, "right"},      {"timeGap", "Écart", 16.0, "right"},
                   {"costPrice", "P.R. devis", 18.0, "right"}, {"consumptions", "Consos", 18.0, "right"},  {"purchases", "Achats", 18.0, "right"}};
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  for (auto& r : rows) all.rows.push_back({std::move(r.id), std::move(r.cells)});
  // The count must be read before the group is moved into the table. It counts rows, so an
  // appointment with three technicians adds three.
  const std::size_t count = all.rows.size();
  table.groups.push_back(std::move(all));
  ReportDocument document;
  document.items.push_back(headerItem({firstRecordAgencyName(stores, "appointment", input.entityIds), "Interventions sur devis",
                                       std::to_string(count) + " lignes", input.today}));
  document.items.push_back(tableItem(std::move(table)));
  return document;
}

// ---- Margins of invoiced quotations: planned against actual, and what was invoiced.

ReportDocument buildQuotationInvoicedMargins(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const auto from = dateParam(input.params, "periodFrom"), to = dateParam(input.params, "periodTo");
  // Groups a store's records by their quotation. The returned map holds the record pointers
  // itself, so no separate list is needed to keep them alive, and a missing store gives an empty
  // map.
  const auto byQuotation = [&](std::string_view storeName) {
    std::map<std::string, std::vector<store::RecordPtr>, std::less<>> out;
    if (store::EntityStore* s = stores.getStoreByName(storeName))
      for (auto& r : s->getItems()) out[textField(*r, "QuotationId")].push_back(std::move(r));
    return out;
  };
  auto lines = byQuotation("quotationLine"), invoices = byQuotation("invoice"), movements = byQuotation("movement"),
       appointments = byQuotation("appointment");
  std::map<std::string, std::string, std::less<>> direction;
  if (store::EntityStore* s = stores.getStoreByName("movementType"))
    for (const auto& t : s->getItems()) direction[textField(*t, "Id")] = textField(*t, "Direction");
  std::map<std::string, std::vector<std::string>, std::less<>> supports;
  if (store::EntityStore* s = stores.getStoreByName("interventionSupportTechnician"))
    for (const auto& t : s->getItems())
      if (const std::string tech = textField(*t, "TechnicianId"); !tech.empty()) supports[textField(*t, "AppointmentId")].push_back(tech);
  // Compares the first ten characters as text, which follows date order for year-month-day values.
  // Cutting off the time makes the end day inclusive: 2024-03-31T18:00 is within a period ending
  // 2024-03-31.
  const auto inPeriod = [&](const Value& invoice) {
    const std::string day = textField(invoice, "Date").substr(0, 10);
    // An undated invoice must be turned away here, because an empty text sorts before any end date
    // and would pass a period that has only an end.
    if ((from || to) && day.empty()) return false;
    return (!from || day >= from->substr(0, 10)) && (!to || day <= to->substr(0, 10));
  };

  std::vector<store::RecordPtr> kept;
  for (auto& q : selectedRecords(stores, "quotation", input.entityIds)) {
    const auto& list = invoices[textField(*q, "Id")];
    if (list.empty()) continue;
    // The period only decides which quotations are kept. One invoice inside it is enough, and the
    // amounts below then cover all invoices of that quotation, whatever their date.
    if ((from || to) && std::none_of(list.begin(), list.end(), [&](const store::RecordPtr& i) { return inPeriod(*i); })) continue;
    kept.push_back(std::move(q));
  }
  stableSortByKey(kept, [](const store::RecordPtr& q) { return text::textKey(textField(*q, "QuotationNumber")); }, text::compareTextKeysNatural);

  ReportTable table;
  table.columns = {{"quotation", "Devis", std::nullopt, ""}, {"totalHt", "Total HT", 20.0, "right"}, {"planned", "Prévu", 30.0, ""},
                   {"actual", "Réel", 30.0, ""},           {"invoiced", "Facturé", 24.0, ""}};
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  for (const auto& q : kept) {
    const std::string id = textField(*q, "Id");
    std::vector<const Value*> own;
    for (const auto& l : lines[id]) own.push_back(l.get());
    const Disbursement d = computeDisbursement(own);
    const double ht = numberOf(member(*q, "TotalAmountExcludingTax")).value_or(0);
    // The planned margin starts from the total stored on the quotation and takes off the cost of
    // parts and labour; travel has no part in it. A total of 1000 with parts at 400 and labour at
    // 250 leaves 350.
    const double margin = calc::round2(ht - d.pieces.cost - d.labour.cost);
    // Outputs and purchases are added into one figure here, unlike the interventions report, which
    // shows them in separate columns.
    std::vector<calc::Amount> moved;
    for (const auto& m : movements[id])
      if (const std::string dir = direction[textField(*m, "MovementTypeId")]; dir == "S" || dir == "A") moved.push_back(numberOf(member(*m, "Amount")));
    double minutes = 0, labourCost = 0;
    for (const auto& a : appointments[id]) {
      const Value& validated = member(*a, "Validated");
      // Only appointments marked with a boolean true count as actual work. A missing or
      // non-boolean value leaves the appointment out.
      if (!(validated.is_boolean() && validated.get<bool>())) continue;
      // Time on site and travel time both count, in the minutes as well as in the labour cost.
      const double z = parseDurationMinutes(textField(*a, "SpentTime")) + parseDurationMinutes(textField(*a, "TravelTime"));
      std::vector<std::string> techs;
      if (const std::string main = textField(*a, "TechnicianId"); !main.empty()) techs.push_back(main);
      for (const auto& t : supports[textField(*a, "Id")]) techs.push_back(t);
      // Without a technician the time is counted once and carries no cost.
      if (techs.empty()) minutes += z;
      for (const auto& t : techs) {
        // Each technician adds the full time. Spent 90 plus travel 30 gives 120 minutes; two
        // technicians at 40 and 30 an hour make 240 minutes and a cost of 80 + 60 = 140.
        minutes += z;
        store::EntityStore* ts = stores.getStoreByName("technician");
        const auto tech = ts ? ts->getById(t) : nullptr;
        const double hourly = tech ? numberOf(member(*tech, "HourlyCost")).value_or(0) : 0;
        // Each technician's share is rounded before it is added. An unknown technician or one
        // without an hourly cost adds minutes but no money.
        if (hourly != 0) labourCost += calc::round2(z / 60 * hourly);
      }
    }
    // Each invoice goes into exactly one of the two lists: advances when its flag is a boolean
    // true, otherwise invoiced. The invoiced figure therefore does not include the advances.
    std::vector<calc::Amount> invoiced, advances;
    for (const auto& i : invoices[id]) {
      const Value& advance = member(*i, "AdvanceInvoice");
      (advance.is_boolean() && advance.get<bool>() ? advances : invoiced).push_back(numberOf(member(*i, "TotalAmountWithoutTax")));
    }
    std::string clientName;
    if (store::EntityStore* sc = stores.getStoreByName("siteClient"))
      if (auto site = sc->getById(textField(*q, "SiteClientId"))) clientName = labels::clientLabelById(stores, textField(*site, "ClientId"));
    std::string people;
    // Joins sale type, salesperson and technician with a slash and skips blanks, so A, nothing and
    // C give "A / C" without a stray separator.
    for (const auto& part : {fieldOfRecord(stores, "saleType", textField(*q, "SaleTypeId"), "Label"),
                             fieldOfRecord(stores, "salesperson", textField(*q, "SalespersonId"), "Name"),
                             fieldOfRecord(stores, "technician", textField(*q, "TechnicianId"), "Name")})
      if (!part.empty()) people += (people.empty() ? "" : " / ") + part;
    const std::string date = reportDate(textField(*q, "Date"));
    std::vector<CellEntry> doc{{std::nullopt, Cell::ofText(textField(*q, "QuotationNumber") + (date.empty() ? "" : " - " + date))}};
    // Empty entries are dropped below.
    doc.push_back({std::nullopt, Cell::ofText(clientName)});
    doc.push_back({"Cmde", Cell::date(textField(*q, "OrderDate"))});
    doc.push_back({std::nullopt, Cell::ofText(people)});
    all.rows.push_back({id,
                        {{"quotation", Cell::list(nonEmptyEntries(std::move(doc)))},
                         {"totalHt", Cell::money(ht)},
                         {"planned", Cell::list({{"Pièces", Cell::money(d.pieces.cost)}, {"M.O.", Cell::money(d.labour.cost)},
                                                 {"Temps", Cell::minutes(d.totalTimeMinutes)}, {"Marge", Cell::money(margin)}})},
                         {"actual", Cell::list({{"Mouvements", Cell::money(calc::sumMoney(moved))}, {"Temps", Cell::minutes(minutes)},
                                                {"Coût M.O.", Cell::money(calc::round2(labourCost))}})},
                         {"invoiced", Cell::list({{std::nullopt, Cell::money(calc::sumMoney(invoiced))}, {"Acomptes", Cell::money(calc::sumMoney(advances))}})}}});
  }
  std::string subtitle = std::to_string(kept.size()) + " devis facturés";
  if (from || to) {
    // Builds "du … au …", or only the half whose bound is set. The explicit `std::string` is
    // needed because two plain literals cannot be joined with a plus.
    std::string bounds;
    if (from) bounds = "du " + reportDate(*from);
    if (to) bounds += (bounds.empty() ? "" : " ") + std::string("au ") + reportDate(*to);
    subtitle += ", " + bounds;
  }
  table.groups.push_back(std::move(all));
  ReportDocument document;
  document.items.push_back(headerItem({firstRecordAgencyName(stores, "quotation", input.entityIds), "Marges sur devis facturés", subtitle, input.today}));
  document.items.push_back(tableItem(std::move(table)));
  return document;
}

}  // namespace

// Registers the three reports, each with its builder and the records to load for it. Loads are
// grouped in stages: a source such as "quotations.SiteClientId" refers to a set named in an
// earlier stage, so moving a stage up can leave its source undefined. Sets that no later load
// refers to have a blank name.
void appendQuotationCostReports(std::vector<ReportDefinition>& reports) {
  using M = LoadSpec::Mode;
  // Lines hang directly on the selected ids, so they load in the same stage as the sites. Clients
  // need the sites first. The analytic table loads without an id source, which suits both ways the
  // builder finds the analytic id.
  reports.push_back({"quotation-analysis-list",
                     "quotation",
                     {{{"quotations", "quotation", M::ByValue, "Id", "selection", 0}},
                      {{"", "quotationLine", M::Children, "QuotationId", "selection", 0},
                       {"siteClients", "siteClient", M::ByValue, "Id", "quotations.SiteClientId", 0}},
                      {{"clients", "client", M::ByValue, "Id", "siteClients.ClientId", 0}},
                      {{"", "legalEntity", M::ByValue, "Id", "clients.LegalEntityId", 0},
                       {"", "physicalEntity", M::ByValue, "Id", "clients.PhysicalEntityId", 0},
                       {"", "quotationState", M::Table, "", "", LABEL_TABLE_PAGE_SIZE},
                       {"", "analytic", M::Table, "", "", LABEL_TABLE_PAGE_SIZE},
                       {"", "agency", M::Table, "", "", AGENCIES_PAGE_SIZE}}},
                     "Chargement des devis…",
                     true,
                     buildQuotationAnalysisList});
  // The selection holds appointment ids, so quotations come in the second stage, and lines and
  // movements can only follow in the third. Technicians load twice, once for the main role and
  // once for the supports, as the builder names both.
  reports.push_back({"quotation-interventions",
                     "appointment",
                     {{{"appts", "appointment", M::ByValue, "Id", "selection", 0}},
                      {{"quotations", "quotation", M::ByValue, "Id", "appts.QuotationId", 0},
                       {"supports", "interventionSupportTechnician", M::Children, "AppointmentId", "selection", 0}},
                      {{"", "quotationLine", M::Children, "QuotationId", "quotations.Id", 0},
                       {"", "movement", M::Children, "QuotationId", "quotations.Id", 0},
                       {"siteClients", "siteClient", M::ByValue, "Id", "quotations.SiteClientId", 0}},
                      {{"clients", "client", M::ByValue, "Id", "siteClients.ClientId", 0}},
                      {{"", "technician", M::ByValue, "Id", "appts.TechnicianId", 0},
                       {"", "technician", M::ByValue, "Id", "supports.TechnicianId", 0},
                       {"", "legalEntity", M::ByValue, "Id", "clients.LegalEntityId", 0},
                       {"", "physicalEntity", M::ByValue, "Id", "clients.PhysicalEntityId", 0},
                       {"", "movementType", M::Table, "", "", LABEL_TABLE_PAGE_SIZE},
                       {"", "agency", M::Table, "", "", AGENCIES_PAGE_SIZE}}},
                     "Chargement des interventions sur devis…",
                     true,
                     buildQuotationInterventions});
  // Supports depend on the appointments, which are themselves children of the selection, so they
  // come one stage later. Technicians have three sources: the quotation's own for its description,
  // and those of appointments and supports for the hourly costs.
  reports.push_back({"quotation-invoiced-margins",
                     "quotation",
                     {{{"quotations", "quotation", M::ByValue, "Id", "selection", 0}},
                      {{"", "quotationLine", M::Children, "QuotationId", "selection", 0}},
                      {{"", "invoice", M::Children, "QuotationId", "selection", 0}},
                      {{"", "movement", M::Children, "QuotationId", "selection", 0}},
                      {{"appts", "appointment", M::Children, "QuotationId", "selection", 0}},
                      {{"supports", "interventionSupportTechnician", M::Children, "AppointmentId", "appts.Id", 0},
                       {"siteClients", "siteClient", M::ByValue, "Id", "quotations.SiteClientId", 0}},
                      {{"clients", "client", M::ByValue, "Id", "siteClients.ClientId", 0}},
                      {{"", "technician", M::ByValue, "Id", "quotations.TechnicianId", 0},
                       {"", "technician", M::ByValue, "Id", "appts.TechnicianId", 0},
                       {"", "technician", M::ByValue, "Id", "supports.TechnicianId", 0},
                       {"", "salesperson", M::ByValue, "Id", "quotations.SalespersonId", 0},
                       {"", "legalEntity", M::ByValue, "Id", "clients.LegalEntityId", 0},
                       {"", "physicalEntity", M::ByValue, "Id", "clients.PhysicalEntityId", 0},
                       {"", "saleType", M::Table, "", "", LABEL_TABLE_PAGE_SIZE},
                       {"", "movementType", M::Table, "", "", LABEL_TABLE_PAGE_SIZE},
                       {"", "agency", M::Table, "", "", AGENCIES_PAGE_SIZE}}},
                     "Chargement des marges sur devis facturés…",
                     true,
                     buildQuotationInvoicedMargins});
}

}  // namespace vorlane::reports
