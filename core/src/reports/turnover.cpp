// The turnover analyses by dimension: analytic code, sale type, client type, contract type,
// client origin, city, geographical area, device category, client and accounting account.
#include <map>
#include <set>
#include <unordered_set>

#include "invoice_report_support.hpp"
#include "turnover_support.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports::inv {

// Selects the invoices and indexes their lines once, for every builder below. Three members must
// stay in step: positions gives an invoice's index in invoices, lines holds the lines grouped by
// that index, and lineStarts[i] to lineStarts[i + 1] bounds the group of invoice i. Adding,
// removing or sorting invoices afterwards would break linesOf.
TurnoverContext::TurnoverContext(const ReportInput& input, bool leaveOutAdvance)
    : stores(input.stores), period(Period::of(input.params)) {
  advanceArticle = companyText(stores, "advanceInvoiceArticle");
  analyticalEntry = companyFlag(stores, "analyticalEntry");
  selected = selection(stores, "invoice", input.entityIds);
  static const RecordFields<3> invoiceFields({"Id", "Date", "AdvanceInvoice"});
  for (const Value* invoice : selected.records) {
    // The bindings follow the order of the names given to invoiceFields, so both lists must change
    // together.
    const auto [id, date, advance] = invoiceFields.read(*invoice);
    if (leaveOutAdvance && advance && isTrue(*advance)) continue;
    if (!period.keepsDate(textIn(date))) continue;
    // The index stored is the size before the push_back below, which is exactly where the invoice
    // lands. The filters come first so that a rejected invoice has no position and its lines are
    // dropped later.
    if (!positions.emplace(textIn(id), invoices.size()).second) continue;  // a repeated id counts once
    invoices.push_back(invoice);
  }
  // The lines of the kept invoices in one list, each invoice's together in cache order: each
  // line's invoice is found first, then the lines are placed by counting (no list of its own
  // for each invoice, grown line by line). The cache holds an invoice's lines one after the
  // other (they are loaded by invoice), so the position found for one line is the next one's
  // as long as its invoice is the same.
  static const RecordFields<1> lineInvoice({"InvoiceId"});
  constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  std::vector<std::pair<std::size_t, const Value*>> found;
  // One slot more than there are invoices: the count of invoice i is kept at i + 1, so the running
  // sum turns counts into start offsets with the overall end as last entry.
  std::vector<std::size_t> counts(invoices.size() + 1, 0);
  std::string_view lastInvoiceId;
  std::size_t lastPosition = NONE;
  bool any = false;
  forEachCached(stores, "invoiceLine", [&](const Value& line) {
    const std::string_view invoiceId = textIn(lineInvoice.read(line)[0]);
    // The flag forces a lookup for the very first line; without it, a first line with an empty
    // invoice id would equal the initial lastInvoiceId and skip the search.
    if (!any || invoiceId != lastInvoiceId) {
      const auto it = positions.find(invoiceId);
      lastPosition = it == positions.end() ? NONE : it->second;
      lastInvoiceId = invoiceId;
      any = true;
    }
    // Lines of invoices that were filtered out or not selected end here and take no space in the
    // final list.
    if (lastPosition == NONE) return;
    found.emplace_back(lastPosition, &line);
    ++counts[lastPosition + 1];
  });
  // With three invoices of 2, 0 and 3 lines, counts goes from {0, 2, 0, 3} to {0, 2, 2, 5}: the
  // third invoice's lines start at 2 and end before 5.
  for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
  // The copy has to be taken before the placement loop, which advances the entries of counts as
  // write cursors and so destroys the start offsets.
  lineStarts = counts;
  lines.resize(found.size());
  // Going through found in order keeps the cache order within each invoice.
  for (const auto& [position, line] : found) lines[counts[position]++] = line;
  agencyName = firstRecordAgencyName(stores, "invoice", input.entityIds);
  today = input.today;
}

// Gives a view into the context's own list, without copying, so it must not outlive the context.
// An invoice that was not kept gives an empty span, as does one without lines, whose two bounds
// are equal.
std::span<const Value* const> TurnoverContext::linesOf(const Value& invoice) const {
  const auto it = positions.find(sv(invoice, "Id"));
  if (it == positions.end()) return {};
  return {lines.data() + lineStarts[it->second], lineStarts[it->second + 1] - lineStarts[it->second]};
}

// The emptiness test matters: with no advance article configured, a line without an article would
// otherwise compare equal to it.
bool TurnoverContext::isAdvanceLine(const Value& line) const {
  return !advanceArticle.empty() && sv(line, "ArticleId") == advanceArticle;
}

// Hands the fields to the overload that takes them already read, which buildCosted calls directly.
// The article id is looked up only when an advance article is configured, as it has nothing to be
// compared with otherwise.
bool TurnoverContext::counted(const Value& line) const {
  return counted(amountOf(line, "TotalAmount"), sv(line, "Type"), advanceArticle.empty() ? std::string_view() : sv(line, "ArticleId"));
}

// Lines with a parent are left out, so a parent and its children are not both added to the same
// total.
bool TurnoverContext::topLevel(const Value& line) const { return sv(line, "ParentId").empty() && counted(line); }

const Value* TurnoverContext::clientOf(const Value& invoice) const { return clientOfSiteClient(stores, sv(invoice, "SiteClientId")); }

std::string_view TurnoverContext::clientIdOf(const Value& invoice) const {
  const Value* sc = rec(stores, "siteClient", sv(invoice, "SiteClientId"));
  return sc ? sv(*sc, "ClientId") : std::string_view();
}

// The analytic comes from the invoice when analytical entry is on, and from its client otherwise.
// The key is the analytic's code and not its id, so analytics sharing a code share a row, and an
// empty key is shown as "Sans analytique".
std::string TurnoverContext::analyticKey(const Value& invoice) const {
  std::string_view analyticId;
  if (analyticalEntry) {
    analyticId = sv(invoice, "AnalyticId");
  } else if (const Value* client = clientOf(invoice)) {
    analyticId = sv(*client, "AnalyticId");
  }
  return fieldOf(stores, "analytic", analyticId, "Code");
}

// The subtitle receives the number of invoices kept by the constructor, which can be higher than
// the number that end up contributing to a row.
ReportHeaderItem TurnoverContext::header(std::string title) const {
  return {agencyName, std::move(title), period.subtitle(invoices.size()), today};
}

// Rounds for display only; callers go on summing the unrounded value they hold.
Cell money2(double v) { return Cell::money(calc::round2(v)); }
Cell countCell(std::size_t n) { return Cell::ofText(std::to_string(n)); }

// Cells are added in the order of the indexes given, and each index picks both the key and the
// amount. With the columns used below, 0 is parts, 1 labour, 2 travel, 3 composite and 4 contract.
void putKinds(Cells& cells, const Kinds& kinds, std::initializer_list<int> which) {
  for (int k : which) cells.emplace_back(std::string(KIND_KEYS[k]), money2(kinds[k]));
}

namespace {

// A row can have amounts and no counted invoice, for example when it holds only credit notes; the
// average is then left empty instead of dividing by zero.
Cell averageCell(double total, std::size_t count) { return count == 0 ? empty() : money2(total / static_cast<double>(count)); }

std::string labelOf(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id) {
  return fieldOf(stores, endpoint, id, "Label");
}

// ---- Analytics and analytics by sale type.

struct CountedKinds {
  Kinds kinds{};
  double total = 0;
  // The views point into the invoice records, so nothing is copied, and the set makes inserting
  // the same invoice twice harmless.
  std::set<std::string_view> invoices;  // invoices of the key, credit notes left out
  bool hasLines = false;
};

// Works in two passes: the first makes rows from top-level counted lines, the second counts
// invoices against the rows that exist. An invoice without such lines therefore still counts when
// another invoice created its row.
ReportDocument buildAnalytics(const ReportInput& input) {
  TurnoverContext ctx(input, true);
  std::map<std::string, CountedKinds> rows;
  for (const Value* invoice : ctx.invoices) {
    const std::string key = ctx.analyticKey(*invoice);
    CountedKinds* row = nullptr;
    for (const Value* line : ctx.linesOf(*invoice)) {
      if (!ctx.topLevel(*line)) continue;
      // The row is created at the first counted line and not before, so a key whose invoices have
      // none does not appear in the report.
      if (!row) row = &rows[key];
      row->hasLines = true;
      const int k = kindIndex(sv(*line, "Type"));
      // A type without a kind index adds to no column, and as the total here is the sum of the
      // kinds, it is absent from the total too.
      if (k >= 0) row->kinds[k] += amountOf(*line, "TotalAmount");
    }
  }
  for (const Value* invoice : ctx.invoices) {
    const auto it = rows.find(ctx.analyticKey(*invoice));
    // An invoice with a negative total is not counted as an invoice, although its lines have
    // already lowered the row's amounts. A total of exactly zero counts.
    if (it != rows.end() && amountOf(*invoice, "TotalAmountWithoutTax") >= 0) it->second.invoices.insert(sv(*invoice, "Id"));
  }
  std::vector<std::string> keys;
  for (const auto& [k, _] : rows) keys.push_back(k);
  sortKeysNatural(keys);

  ReportTable table;
  table.columns = {col("analytic", "Analytique"), rcol("pieces", "Pièces", 19), rcol("mo", "M.O.", 19), rcol("travel", "Déplac.", 19),
                   rcol("composite", "Ouvrages", 19), rcol("contract", "Contrats", 19), rcol("total", "Total", 21),
                   rcol("count", "Factures", 13), rcol("average", "Moyen", 21)};
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  Kinds grand{};
  std::size_t grandCount = 0;
  for (const auto& key : keys) {
    const CountedKinds& r = rows[key];
    // The unrounded kinds are summed and then rounded once. Parts of 10.004 and labour of 10.004
    // are each shown as 10.00, while the total is 20.008 and shows 20.01.
    const double total = calc::round2(sumOf(r.kinds));
    Cells cells{{"analytic", Cell::ofText(key.empty() ? "Sans analytique" : key)}};
    putKinds(cells, r.kinds, {0, 1, 2, 3, 4});
    cells.emplace_back("total", Cell::money(total));
    cells.emplace_back("count", countCell(r.invoices.size()));
    cells.emplace_back("average", averageCell(total, r.invoices.size()));
    all.rows.push_back({keyId(key), std::move(cells)});
    // Unrounded amounts feed the grand totals, so they may differ by a cent from the sum of the
    // rows as printed.
    addTo(grand, r.kinds);
    // Adding the row counts is exact, because an invoice has a single analytic key and so belongs
    // to one row only.
    grandCount += r.invoices.size();
  }
  Cells totals;
  putKinds(totals, grand, {0, 1, 2, 3, 4});
  const double grandTotal = calc::round2(sumOf(grand));
  totals.emplace_back("total", Cell::money(grandTotal));
  totals.emplace_back("count", countCell(grandCount));
  totals.emplace_back("average", averageCell(grandTotal, grandCount));
  table.groups.push_back(std::move(all));
  table.grandTotals = std::move(totals);
  return document(ctx.header("C.A. Analytiques"), std::move(table));
}

// Follows buildAnalytics with a second key level, but keeps a separate total per row. That total
// also takes the amounts of lines whose type has no kind, so it can exceed the sum of the kind
// columns.
ReportDocument buildAnalyticsSaleType(const ReportInput& input) {
  TurnoverContext ctx(input, true);
  std::map<std::string, std::map<std::string, CountedKinds>> groups;
  for (const Value* invoice : ctx.invoices) {
    const std::string analytic = ctx.analyticKey(*invoice);
    const std::string saleType = labelOf(ctx.stores, "saleType", sv(*invoice, "SaleTypeId"));
    CountedKinds* row = nullptr;
    for (const Value* line : ctx.linesOf(*invoice)) {
      if (!ctx.topLevel(*line)) continue;
      if (!row) row = &groups[analytic][saleType];
      const double amount = amountOf(*line, "TotalAmount");
      const int k = kindIndex(sv(*line, "Type"));
      if (k >= 0) row->kinds[k] += amount;
      row->total += amount;
    }
    if (row && amountOf(*invoice, "TotalAmountWithoutTax") >= 0) row->invoices.insert(sv(*invoice, "Id"));
  }
  // Invoices of the key without counted lines still count where their key has rows.
  for (const Value* invoice : ctx.invoices) {
    if (amountOf(*invoice, "TotalAmountWithoutTax") < 0) continue;
    const auto g = groups.find(ctx.analyticKey(*invoice));
    // Both levels are searched with find and not with [], which would create an empty group or row
    // for an invoice that has no counted lines.
    if (g == groups.end()) continue;
    const auto r = g->second.find(labelOf(ctx.stores, "saleType", sv(*invoice, "SaleTypeId")));
    if (r != g->second.end()) r->second.invoices.insert(sv(*invoice, "Id"));
  }
  ReportTable table;
  table.columns = {col("saleType", "Type de vente"), rcol("count", "Nombre", 13),   rcol("pieces", "Pièces", 19),
                   rcol("mo", "M.O.", 19),           rcol("travel", "Déplac.", 19), rcol("composite", "Ouvrages", 19),
                   rcol("contract", "Contrats", 19), rcol("total", "Total", 21)};
  std::vector<std::string> groupKeys;
  for (const auto& [k, _] : groups) groupKeys.push_back(k);
  sortKeysNatural(groupKeys);
  Kinds grand{};
  double grandTotal = 0;
  std::size_t grandCount = 0;
  for (const auto& gk : groupKeys) {
    auto& rows = groups[gk];
    ReportGroup group{keyId(gk), gk.empty() ? "Sans analytique" : gk, {}, std::nullopt, std::nullopt};
    std::vector<std::string> keys;
    for (const auto& [k, _] : rows) keys.push_back(k);
    sortKeysNatural(keys);
    for (const auto& key : keys) {
      const CountedKinds& r = rows[key];
      Cells cells{{"saleType", Cell::ofText(key.empty() ? "Sans type de vente" : key)}, {"count", countCell(r.invoices.size())}};
      putKinds(cells, r.kinds, {0, 1, 2, 3, 4});
      cells.emplace_back("total", money2(r.total));
      // The row id joins both keys, since the same sale type can occur under several analytics.
      group.rows.push_back({joinIds({gk, key}), std::move(cells)});
      addTo(grand, r.kinds);
      grandTotal += r.total;
      grandCount += r.invoices.size();
    }
    table.groups.push_back(std::move(group));
  }
  Cells totals{{"count", countCell(grandCount)}};
  putKinds(totals, grand, {0, 1, 2, 3, 4});
  totals.emplace_back("total", money2(grandTotal));
  table.grandTotals = std::move(totals);
  return document(ctx.header("C.A. Analytiques / Type de vente"), std::move(table));
}

// ---- Sale types, client types and contract types: rounded amounts, cost and margin.

struct CostedKinds {
  Kinds kinds{};
  double total = 0;
  double cost = 0;
};

// Decides where the row key comes from, which lines may take a device's cost, and the wording of
// the report. Sale type and client type are fixed per invoice; contract type can change from line
// to line.
enum class CostDimension { SaleType, ClientType, ContractType };

// Shared by three reports that differ only in their dimension. Unlike the analytics reports it
// keeps advance invoices in the selection, does not require lines to be top level, and rounds
// amounts line by line.
ReportDocument buildCosted(const ReportInput& input, CostDimension dimension) {
  TurnoverContext ctx(input, false);
  store::StoreRegistry& stores = ctx.stores;
  std::map<std::string, CostedKinds> rows;
  // Each line's fields are read in one walk over its members.
  static const RecordFields<6> lineFields({"TotalAmount", "Type", "ArticleId", "CostPrice", "DeviceId", "ContractId"});
  for (const Value* invoice : ctx.invoices) {
    // Stays empty for the contract dimension, where the key is worked out for each line instead.
    std::string invoiceKey;
    if (dimension == CostDimension::SaleType) invoiceKey = labelOf(stores, "saleType", sv(*invoice, "SaleTypeId"));
    if (dimension == CostDimension::ClientType) {
      const Value* client = ctx.clientOf(*invoice);
      invoiceKey = client ? labelOf(stores, "clientType", sv(*client, "ClientTypeId")) : std::string();
    }
    CostedKinds* invoiceRow = nullptr;  // the row of the invoice's key, found at its first counted line
    for (const Value* line : ctx.linesOf(*invoice)) {
      // The bindings follow the order of the names in lineFields; swapping two names there would
      // silently swap the values here.
      const auto [totalAmount, typeField, articleId, costPrice, deviceField, contractId] = lineFields.read(*line);
      const double lineTotal = amountIn(totalAmount);
      const std::string_view type = textIn(typeField);
      if (!ctx.counted(lineTotal, type, textIn(articleId))) continue;
      CostedKinds* row = invoiceRow;
      if (dimension == CostDimension::ContractType) {
        const Value* contract = rec(stores, "contract", textIn(contractId));
        // Lines without a known contract share the empty key, shown as "Sans contrat". One invoice
        // can thus feed several rows, which is why invoiceRow is not used in this case.
        row = &rows[contract ? labelOf(stores, "contractType", sv(*contract, "ContractTypeId")) : std::string()];
      } else if (!row) {
        // Keeping the pointer is valid because inserting into a std::map never moves existing
        // elements. It also spares a search by text for each further line.
        row = invoiceRow = &rows[invoiceKey];
      }
      // Each line is rounded before it is added: two lines of 1.004 give 2.00, where rounding
      // their sum would give 2.01.
      const double amount = calc::round2(lineTotal);
      const int k = kindIndex(type);
      if (k >= 0) row->kinds[k] += amount;
      row->total += amount;
      // The cost as stored, without its quantity; a device gives the cost of a line without one.
      double cost = amountIn(costPrice);
      // By contract type, any line may take the device's cost; otherwise only type "E" may. The
      // plans apply the same rule through costFromDevice when they choose which devices to load,
      // so the two must change together.
      const bool fromDevice = dimension == CostDimension::ContractType || type == "E";
      const std::string_view deviceId = textIn(deviceField);
      // A stored cost other than zero is never replaced. If the device is not found, the cost
      // stays at zero.
      if (cost == 0 && fromDevice && !deviceId.empty())
        if (const Value* device = rec(stores, "device", deviceId)) cost = amountOf(*device, "CostPrice");
      row->cost += calc::round2(cost);
    }
  }
  // keyColumn names the column and also the cell of each row, so both are taken from this one
  // variable.
  std::string keyColumn, keyHeading, placeholder, title;
  switch (dimension) {
    case CostDimension::SaleType:
      keyColumn = "saleType", keyHeading = "Type de vente", placeholder = "Sans type de vente", title = "C.A. Types de vente";
      break;
    case CostDimension::ClientType:
      keyColumn = "clientType", keyHeading = "Type de client", placeholder = "Sans type", title = "C.A. Types de client";
      break;
    case CostDimension::ContractType:
      keyColumn = "contractType", keyHeading = "Type de contrat", placeholder = "Sans contrat", title = "C.A. Types de contrat";
      break;
  }
  ReportTable table;
  table.columns = {col(keyColumn, keyHeading),         rcol("detail", "Ventilation", 46), rcol("total", "Total", 21),
                   rcol("costPrice", "P.R.", 21), rcol("margin", "Marge", 21),       rcol("percent", "%", 14)};
  std::vector<std::string> keys;
  for (const auto& [k, _] : rows) keys.push_back(k);
  sortKeysNatural(keys);
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  CostedKinds grand;
  // The margin is taken from the rounded figures, so it always agrees with the two amounts printed
  // beside it. A total of 10.006 and a cost of 4.004 show as 10.01 and 4.00 with a margin of 6.01,
  // not the 6.00 that the raw difference would give.
  auto costCells = [](Cells& cells, double total, double cost) {
    total = calc::round2(total);
    cost = calc::round2(cost);
    const double margin = calc::round2(total - cost);
    cells.emplace_back("total", Cell::money(total));
    cells.emplace_back("costPrice", Cell::money(cost));
    cells.emplace_back("margin", Cell::money(margin));
    cells.emplace_back("percent", rateOrEmpty(margin, total));
  };
  for (const auto& key : keys) {
    const CostedKinds& r = rows[key];
    // A copy is rounded for display, as r.kinds is still needed as accumulated for the grand total
    // below.
    Kinds shown = r.kinds;
    for (auto& v : shown) v = calc::round2(v);
    Cells cells{{keyColumn, Cell::ofText(key.empty() ? placeholder : key)}, {"detail", ventilation(shown, false)}};
    costCells(cells, r.total, r.cost);
    all.rows.push_back({keyId(key), std::move(cells)});
    addTo(grand.kinds, r.kinds);
    grand.total += r.total;
    grand.cost += r.cost;
  }
  // Done only after the last row has been added, so rounding takes place once on the complete
  // sums.
  for (auto& v : grand.kinds) v = calc::round2(v);
  Cells totals{{"detail", ventilation(grand.kinds, true)}};
  costCells(totals, grand.total, grand.cost);
  table.groups.push_back(std::move(all));
  table.grandTotals = std::move(totals);
  return document(ctx.header(title), std::move(table));
}

// ---- Client origins.

ReportDocument buildClientOrigins(const ReportInput& input) {
  // Advance invoices remain in the selection here; it is ctx.counted that decides for each of
  // their lines.
  TurnoverContext ctx(input, false);
  std::map<std::string, CostedKinds> rows;
  for (const Value* invoice : ctx.invoices) {
    const Value* client = ctx.clientOf(*invoice);
    // An invoice without a client gets the same empty key as a client without an origin, so both
    // fall under "Sans origine".
    const std::string key = client ? labelOf(ctx.stores, "clientOrigin", sv(*client, "ClientOriginId")) : std::string();
    for (const Value* line : ctx.linesOf(*invoice)) {
      if (!ctx.counted(*line)) continue;
      // Looked up inside the line loop, so an origin appears only once it has a counted line. The
      // cost of the row is neither filled nor shown in this report.
      CostedKinds& row = rows[key];
      const double amount = amountOf(*line, "TotalAmount");
      const int k = kindIndex(sv(*line, "Type"));
      if (k >= 0) row.kinds[k] += amount;
      row.total += amount;
    }
  }
  ReportTable table;
  table.columns = {col("origin", "Origine"),         rcol("pieces", "Pièces", 20),     rcol("mo", "M.O.", 20), rcol("travel", "Déplac.", 20),
                   rcol("composite", "Ouvrages", 20), rcol("contract", "Contrats", 20), rcol("total", "Total", 22)};
  std::vector<std::string> keys;
  for (const auto& [k, _] : rows) keys.push_back(k);
  sortKeysNatural(keys);
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  CostedKinds grand;
  for (const auto& key : keys) {
    const CostedKinds& r = rows[key];
    Cells cells{{"origin", Cell::ofText(key.empty() ? "Sans origine" : key)}};
    putKinds(cells, r.kinds, {0, 1, 2, 3, 4});
    cells.emplace_back("total", money2(r.total));
    all.rows.push_back({keyId(key), std::move(cells)});
    addTo(grand.kinds, r.kinds);
    grand.total += r.total;
  }
  Cells totals;
  putKinds(totals, grand.kinds, {0, 1, 2, 3, 4});
  totals.emplace_back("total", money2(grand.total));
  table.groups.push_back(std::move(all));
  table.grandTotals = std::move(totals);
  return document(ctx.header("C.A. Origines clients"), std::move(table));
}

// ---- Cities and geographical areas, by the client's contact address.

struct ContactAddress {
  // Holds copies and not views. All three are empty when no address is found, which the report
  // shows as a place of its own.
  std::string zip2, city, areaId;
};

// Goes from client to contact link to address, and gives empty fields as soon as one step is
// missing, so the invoice is still reported instead of being lost.
ContactAddress contactAddressOf(store::StoreRegistry& stores, const std::unordered_map<std::string_view, const Value*>& addressOfClient,
                                std::string_view clientId) {
  if (clientId.empty()) return {};
  const auto it = addressOfClient.find(clientId);
  if (it == addressOfClient.end()) return {};
  const Value* address = rec(stores, "address", sv(*it->second, "AddressId"));
  if (!address) return {};
  const std::string_view zip = sv(*address, "Zip");
  // Zip "75011" gives "75", the key of the department group. A code shorter than two characters is
  // kept whole, since substr stops at the end of the text.
  return {std::string(zip.substr(0, 2)), std::string(sv(*address, "City")), std::string(sv(*address, "GeographicalAreaId"))};
}

struct PlaceRow {
  Kinds kinds{};
  // A plain counter is enough here: the context has already removed repeated invoices, and each
  // invoice has just one place.
  std::size_t invoices = 0;
};

// Serves both reports with one structure of groups and rows. By city, the groups are departments
// with subtotals; by area, everything goes into a single group with the empty key, and only the
// grand total is shown.
ReportDocument buildPlaces(const ReportInput& input, bool areas) {
  TurnoverContext ctx(input, false);
  store::StoreRegistry& stores = ctx.stores;
  // The first cached contact address of each client.
  std::unordered_map<std::string_view, const Value*> addressOfClient;
  forEachCached(stores, "clientAddress", [&](const Value& ca) {
    // A contact link without an address id is passed over, so that a later usable one of the same
    // client can take its place.
    if (sv(ca, "AddressType") != "contact" || sv(ca, "AddressId").empty()) return;
    // emplace leaves an existing entry alone, which is what makes the first link win; assigning
    // through [] would keep the last one.
    addressOfClient.emplace(sv(ca, "ClientId"), &ca);
  });
  std::map<std::string, std::map<std::string, PlaceRow>> groups;
  for (const Value* invoice : ctx.invoices) {
    const ContactAddress place = contactAddressOf(stores, addressOfClient, ctx.clientIdOf(*invoice));
    const std::string group = areas ? std::string() : place.zip2;
    const std::string key = areas ? labelOf(stores, "geographicalArea", place.areaId) : place.city;
    // The row is created before the lines are read, so an invoice with no usable line still
    // appears and counts. Invoices with a negative total count as well, unlike in the analytics
    // reports.
    PlaceRow& row = groups[group][key];
    row.invoices += 1;
    for (const Value* line : ctx.linesOf(*invoice)) {
      // The type is the only test made on a line here; ctx.counted is not consulted.
      if (sv(*line, "Type") == "C") continue;
      const int k = kindIndex(sv(*line, "Type"));
      if (k >= 0) row.kinds[k] += calc::round2(amountOf(*line, "TotalAmount"));
    }
  }
  ReportTable table;
  if (areas)
    table.columns = {col("area", "Zone géographique"), rcol("invoices", "Factures", 15), rcol("detail", "Ventilation", 46),
                     rcol("total", "Total", 22), rcol("average", "Moyenne", 22)};
  else
    table.columns = {col("city", "Ville"), rcol("invoices", "Factures", 15), rcol("detail", "Ventilation", 46), rcol("total", "Total", 22),
                     rcol("average", "Moyenne", 22)};
  auto rowCells = [&](Cells& cells, const PlaceRow& r, bool all) {
    Kinds shown = r.kinds;
    // The kinds are already sums of rounded amounts, so this only removes the small drift of
    // binary addition. The total is then the sum of exactly what is shown.
    for (auto& v : shown) v = calc::round2(v);
    const double total = calc::round2(sumOf(shown));
    cells.emplace_back("invoices", countCell(r.invoices));
    cells.emplace_back("detail", ventilation(shown, all));
    cells.emplace_back("total", Cell::money(total));
    cells.emplace_back("average", averageCell(total, r.invoices));
  };
  std::vector<std::string> groupKeys;
  for (const auto& [k, _] : groups) groupKeys.push_back(k);
  sortKeysNatural(groupKeys);
  PlaceRow grand;
  for (const auto& gk : groupKeys) {
    auto& rows = groups[gk];
    ReportGroup group{areas ? "all" : keyId(gk), std::nullopt, {}, std::nullopt, std::nullopt};
    if (!areas) group.headerLabel = gk.empty() ? "Sans département" : "Département " + gk;
    std::vector<std::string> keys;
    for (const auto& [k, _] : rows) keys.push_back(k);
    sortKeysNatural(keys);
    PlaceRow sum;
    for (const auto& key : keys) {
      const PlaceRow& r = rows[key];
      Cells cells{{areas ? "area" : "city", Cell::ofText(key.empty() ? (areas ? "Sans zone" : "Sans ville") : key)}};
      rowCells(cells, r, false);
      // A city name can exist in two departments, so its id includes the group key; an area needs
      // only its own.
      group.rows.push_back({areas ? keyId(key) : joinIds({gk, key}), std::move(cells)});
      addTo(sum.kinds, r.kinds);
      sum.invoices += r.invoices;
    }
    if (!areas) {
      Cells totals;
      rowCells(totals, sum, true);
      group.totals = std::move(totals);
    }
    addTo(grand.kinds, sum.kinds);
    grand.invoices += sum.invoices;
    table.groups.push_back(std::move(group));
  }
  Cells totals;
  rowCells(totals, grand, true);
  table.grandTotals = std::move(totals);
  return document(ctx.header(areas ? "C.A. Zones géographiques" : "C.A. Villes"), std::move(table));
}

// ---- Device categories.

struct CategoryRow {
  Kinds kinds{};
  // A set is needed because the rows are filled line by line: an invoice with three lines in one
  // category must count once in it.
  std::set<std::string_view> invoices;
};

// Places every counted line by the category of its device, so one invoice may be spread over
// several rows. Lines without a device or category go to the empty group and key, and categories
// sharing both group and label are merged.
ReportDocument buildDeviceCategories(const ReportInput& input) {
  TurnoverContext ctx(input, false);
  store::StoreRegistry& stores = ctx.stores;
  std::map<std::string, std::map<std::string, CategoryRow>> groups;
  for (const Value* invoice : ctx.invoices) {
    for (const Value* line : ctx.linesOf(*invoice)) {
      if (!ctx.counted(*line)) continue;
      const Value* device = rec(stores, "device", sv(*line, "DeviceId"));
      const Value* category = device ? rec(stores, "deviceCategory", sv(*device, "DeviceCategoryId")) : nullptr;
      const std::string group = category ? std::string(sv(*category, "Group")) : std::string();
      const std::string key = category ? std::string(sv(*category, "Label")) : std::string();
      CategoryRow& row = groups[group][key];
      row.invoices.insert(sv(*invoice, "Id"));
      const int k = kindIndex(sv(*line, "Type"));
      if (k >= 0) row.kinds[k] += amountOf(*line, "TotalAmount");
    }
  }
  ReportTable table;
  table.columns = {col("category", "Catégorie"), rcol("invoices", "Factures", 16), rcol("contract", "Contrats", 24),
                   rcol("pieces", "Pièces", 24), rcol("mo", "M.O.", 24)};
  std::vector<std::string> groupKeys;
  for (const auto& [k, _] : groups) groupKeys.push_back(k);
  sortKeysNatural(groupKeys);
  Kinds grand{};
  std::size_t grandInvoices = 0;
  for (const auto& gk : groupKeys) {
    auto& rows = groups[gk];
    ReportGroup group{keyId(gk), gk.empty() ? "Sans groupe" : gk, {}, std::nullopt, std::nullopt};
    std::vector<std::string> keys;
    for (const auto& [k, _] : rows) keys.push_back(k);
    sortKeysNatural(keys);
    Kinds sum{};
    std::size_t invoices = 0;
    for (const auto& key : keys) {
      const CategoryRow& r = rows[key];
      Cells cells{{"category", Cell::ofText(key.empty() ? "Sans catégorie" : key)}, {"invoices", countCell(r.invoices.size())}};
      // Contracts come first to match the columns. Kinds 2 and 3 are gathered in the row but have
      // no column in this report.
      putKinds(cells, r.kinds, {4, 0, 1});
      group.rows.push_back({joinIds({gk, key}), std::move(cells)});
      addTo(sum, r.kinds);
      // Subtotals add up the counts of the rows. An invoice with lines in two categories of a
      // group therefore adds 2 to the subtotal, and likewise to the grand total.
      invoices += r.invoices.size();
    }
    Cells totals{{"invoices", countCell(invoices)}};
    putKinds(totals, sum, {4, 0, 1});
    group.totals = std::move(totals);
    addTo(grand, sum);
    grandInvoices += invoices;
    table.groups.push_back(std::move(group));
  }
  Cells totals{{"invoices", countCell(grandInvoices)}};
  putKinds(totals, grand, {4, 0, 1});
  table.grandTotals = std::move(totals);
  return document(ctx.header("C.A. Catégories d'appareil"), std::move(table));
}

// ---- Clients.

ReportDocument buildClients(const ReportInput& input) {
  // Advance invoices are kept in the selection, and the lines are filtered further down by type
  // and amount.
  TurnoverContext ctx(input, false);
  store::StoreRegistry& stores = ctx.stores;
  struct Row {
    const Value* client;
    Kinds kinds{};
    double total = 0;
  };
  std::vector<Row> rows;
  // Stores positions and not pointers, because rows may move its elements when it grows.
  std::unordered_map<std::string_view, std::size_t> at;
  for (const Value* invoice : ctx.invoices) {
    const Value* client = ctx.clientOf(*invoice);
    // An invoice whose client is not found gets no row and adds nothing to the totals, though the
    // number of invoices in the header still includes it.
    if (!client) continue;
    auto [it, added] = at.emplace(sv(*client, "Id"), rows.size());
    // The row is added before any line is examined, so a client whose lines are all skipped is
    // listed with zero amounts.
    if (added) rows.push_back({client});
    // The reference must be taken after the push_back above, which could invalidate one taken
    // earlier. It is used only within this pass of the loop.
    Row& row = rows[it->second];
    for (const Value* line : ctx.linesOf(*invoice)) {
      if (sv(*line, "Type") == "C" || amountOf(*line, "TotalAmount") == 0) continue;
      const double amount = amountOf(*line, "TotalAmount");
      const int k = kindIndex(sv(*line, "Type"));
      if (k >= 0) row.kinds[k] += amount;
      row.total += amount;
    }
  }
  const std::string order = choiceParam(input.params, "sortOrder", "reference");
  if (order == "amount")
    stableSortByKey(rows, [](const Row& r) { return std::make_pair(calc::round2(r.total), text::textKey(sv(*r.client, "Reference"))); },
                    [](const auto& a, const auto& b) {
                      // Amounts go from lowest to highest and are compared as rounded, so totals
                      // of 10.001 and 10.004 tie and the client reference settles their order.
                      if (a.first != b.first) return a.first < b.first ? -1 : 1;
                      return text::compareTextKeys(a.second, b.second);
                    });
  else
    stableSortByKey(rows, [](const Row& r) { return text::textKey(sv(*r.client, "Reference")); }, text::compareTextKeysNatural);
  ReportTable table;
  table.columns = {col("reference", "Réf.", 16),      col("name", "Nom"),
                   rcol("pieces", "Pièces", 20),      rcol("mo", "M.O.", 20),
                   rcol("travel", "Déplac.", 20),     rcol("contract", "Contrats", 20),
                   rcol("composite", "Ouvrages", 20), rcol("total", "Total", 22)};
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  Kinds grand{};
  double grandTotal = 0;
  for (const Row& r : rows) {
    Cells cells{{"reference", Cell::ofText(std::string(sv(*r.client, "Reference")))}, {"name", Cell::ofText(clientName(stores, r.client))}};
    // Kind 4 precedes kind 3 because the contract column stands before the composite one in this
    // table.
    putKinds(cells, r.kinds, {0, 1, 2, 4, 3});
    cells.emplace_back("total", money2(r.total));
    all.rows.push_back({std::string(sv(*r.client, "Id")), std::move(cells)});
    addTo(grand, r.kinds);
    grandTotal += r.total;
  }
  Cells totals;
  putKinds(totals, grand, {0, 1, 2, 4, 3});
  totals.emplace_back("total", money2(grandTotal));
  table.groups.push_back(std::move(all));
  table.grandTotals = std::move(totals);
  return document(ctx.header("C.A. Clients"), std::move(table));
}

// ---- Auxiliary accounts, from the invoices' VAT breakdown rows.

ReportDocument buildAuxiliaryAccounts(const ReportInput& input) {
  // The context is used here for the selection of invoices and their clients. Amounts come from
  // the "rateAmount" rows, which the plan of this report loads in place of the invoice lines.
  TurnoverContext ctx(input, false);
  store::StoreRegistry& stores = ctx.stores;
  struct Amounts {
    double ht = 0, vat = 0;
  };
  // account → (auxiliary, rate) → amounts
  std::map<std::string, std::map<std::pair<std::string, double>, Amounts>> groups;
  std::unordered_map<std::string_view, const Value*> invoiceById;
  // Restricts the breakdown rows to the invoices kept by the context, since the cache walk below
  // goes through all the rows present.
  for (const Value* invoice : ctx.invoices) invoiceById.emplace(sv(*invoice, "Id"), invoice);
  forEachCached(stores, "rateAmount", [&](const Value& row) {
    const auto it = invoiceById.find(sv(row, "InvoiceId"));
    if (it == invoiceById.end()) return;
    const double ht = amountOf(row, "TotalAmountExcludingTax");
    // A row without a net amount is dropped before its group is created, so it cannot leave an
    // empty line behind.
    if (ht == 0) return;
    const Value* client = ctx.clientOf(*it->second);
    const std::string account = client ? std::string(sv(*client, "Account")) : std::string();
    const std::string auxiliary = client ? std::string(sv(*client, "Auxiliary")) : std::string();
    // The key holds the rate and not the VAT id, so different VAT records with the same rate are
    // added together under one auxiliary.
    Amounts& a = groups[account][{auxiliary, vatRateOf(stores, sv(row, "VatId"))}];
    a.ht += ht;
    // The tax is derived and not read: 120 including tax and 100 excluding it give 20.
    a.vat += amountOf(row, "TotalAmountIncludingTax") - ht;
  });
  ReportTable table;
  table.columns = {col("auxiliary", "Auxiliaire"), rcol("rate", "Taux", 18), rcol("ht", "HT", 26), rcol("vat", "TVA", 26)};
  std::vector<std::string> groupKeys;
  for (const auto& [k, _] : groups) groupKeys.push_back(k);
  sortKeysNatural(groupKeys);
  Amounts grand;
  for (const auto& gk : groupKeys) {
    auto& rows = groups[gk];
    std::vector<std::pair<std::string, double>> keys;
    for (const auto& [k, _] : rows) keys.push_back(k);
    // The key has three levels: whether there is an auxiliary, its text, then the rate. The
    // comparison below tests them in that order.
    stableSortByKey(keys, [](const auto& k) { return std::make_pair(std::make_pair(!k.first.empty(), text::textKey(k.first)), k.second); },
                    [](const auto& a, const auto& b) {
                      // The flag is true for a filled auxiliary, and true sorts last, so the rows
                      // shown as "Sans auxiliaire" open each account.
                      if (a.first.first != b.first.first) return a.first.first ? 1 : -1;
                      if (int c = text::compareTextKeysNatural(a.first.second, b.first.second)) return c;
                      // Within one auxiliary the rates rise: 5.5 comes before 20.
                      return a.second < b.second ? -1 : (a.second > b.second ? 1 : 0);
                    });
    ReportGroup group{keyId(gk), gk.empty() ? "Sans compte" : gk, {}, std::nullopt, std::nullopt};
    Amounts sum;
    for (const auto& key : keys) {
      const Amounts& a = rows[key];
      // The rate is part of the row id because an auxiliary has one row for each of its rates, and
      // account and auxiliary alone would repeat.
      group.rows.push_back({joinIds({gk, key.first, toText(Value(key.second))}),
                            {{"auxiliary", Cell::ofText(key.first.empty() ? "Sans auxiliaire" : key.first)},
                             {"rate", Cell::vatPercent(key.second)},
                             {"ht", money2(a.ht)},
                             {"vat", money2(a.vat)}}});
      sum.ht += a.ht;
      sum.vat += a.vat;
    }
    group.totals = Cells{{"ht", money2(sum.ht)}, {"vat", money2(sum.vat)}};
    grand.ht += sum.ht;
    grand.vat += sum.vat;
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"ht", money2(grand.ht)}, {"vat", money2(grand.vat)}};
  return document(ctx.header("C.A. Comptes auxiliaires"), std::move(table));
}

// The loads every member starts with: the invoices, then their lines.
LoadPlan plan(std::initializer_list<std::vector<LoadSpec>> rest, bool breakdownRows = false) {
  // The two opening steps define the names that the later steps refer to. "lines" exists only
  // without breakdownRows, so a plan built with it cannot load anything from "lines.DeviceId" or
  // similar.
  LoadPlan p = {{byId("invoices", "invoice")},
                {breakdownRows ? children("rates", "rateAmount", "InvoiceId") : children("lines", "invoiceLine", "InvoiceId")}};
  for (const auto& step : rest) p.push_back(step);
  return p;
}

}  // namespace

// Fills in what all turnover reports share, namely the invoice entity and the loading message, so
// that a report supplies only its id, its loads and its builder.
ReportDefinition turnoverDefinition(std::string id, LoadPlan loads, std::function<ReportDocument(const ReportInput&)> build) {
  return {std::move(id), "invoice", std::move(loads), "Chargement des factures…", true, std::move(build)};
}

// Mirrors the choice made in analyticKey: with analytical entry on, the code is read from the
// invoice, and the site clients are not needed for it.
static bool withoutAnalyticEntry(const Value&, store::StoreRegistry& stores) { return !companyFlag(stores, "analyticalEntry"); }

// A line of cost 0 with a device, which takes the device's cost (only contract lines when `contractOnly`).
static bool costFromDevice(const Value& line, bool contractOnly) {
  // Has to agree with the test in buildCosted, which reads the device under the same conditions.
  // If this were narrower, a device might be absent from the cache and the cost would stay at
  // zero.
  return amountOf(line, "CostPrice") == 0 && !sv(line, "DeviceId").empty() && (!contractOnly || sv(line, "Type") == "E");
}

// Pairs each report with its loads and its builder. The builders read related records from the
// stores, so a builder that starts using another record type needs the matching load added to its
// plan, in a step after the one that supplies the ids.
std::vector<ReportDefinition> turnoverReports() {
  const auto clients = [] { return std::vector<LoadSpec>{byId("siteClients", "siteClient", "invoices.SiteClientId")}; };
  // The client's analytic is read only without analytic entry.
  const auto analyticClients = [] {
    return std::vector<LoadSpec>{keeping(byId("siteClients", "siteClient", "invoices.SiteClientId"), withoutAnalyticEntry)};
  };
  // Used by the sale type and client type reports, where only type "E" lines take a device's cost.
  // The contract type report writes its own filter with false, as any of its lines may.
  const auto contractDevices = [] {
    return keeping(byId("", "device", "lines.DeviceId"), [](const Value& l, store::StoreRegistry&) { return costFromDevice(l, true); });
  };
  return {
      turnoverDefinition("invoice-ca-analytics",
                         plan({analyticClients(), {byId("clients", "client", "siteClients.ClientId")}, {labelTable("analytic"), agencies()}}),
                         buildAnalytics),
      turnoverDefinition("invoice-ca-analytics-sale-type",
                         plan({analyticClients(),
                               {byId("clients", "client", "siteClients.ClientId")},
                               {labelTable("analytic"), labelTable("saleType"), agencies()}}),
                         buildAnalyticsSaleType),
      turnoverDefinition("invoice-ca-sale-types",
                         plan({{contractDevices()}, {labelTable("saleType"), agencies()}}),
                         [](const ReportInput& in) { return buildCosted(in, CostDimension::SaleType); }),
      turnoverDefinition("invoice-ca-client-types",
                         plan({{contractDevices(), byId("siteClients", "siteClient", "invoices.SiteClientId")},
                               {byId("clients", "client", "siteClients.ClientId")},
                               {labelTable("clientType"), agencies()}}),
                         [](const ReportInput& in) { return buildCosted(in, CostDimension::ClientType); }),
      turnoverDefinition("invoice-ca-contract-types",
                         plan({{byId("", "contract", "lines.ContractId"),
                                keeping(byId("", "device", "lines.DeviceId"),
                                        [](const Value& l, store::StoreRegistry&) { return costFromDevice(l, false); })},
                               {labelTable("contractType"), agencies()}}),
                         [](const ReportInput& in) { return buildCosted(in, CostDimension::ContractType); }),
      turnoverDefinition("invoice-ca-client-origins",
                         plan({clients(), {byId("clients", "client", "siteClients.ClientId")}, {labelTable("clientOrigin"), agencies()}}),
                         buildClientOrigins),
      turnoverDefinition("invoice-ca-cities",
                         plan({clients(),
                               {children("clientAddresses", "clientAddress", "ClientId", "siteClients.ClientId")},
                               {byId("", "address", "clientAddresses.AddressId"), agencies()}}),
                         [](const ReportInput& in) { return buildPlaces(in, false); }),
      turnoverDefinition("invoice-ca-geo-areas",
                         plan({clients(),
                               {children("clientAddresses", "clientAddress", "ClientId", "siteClients.ClientId")},
                               {byId("", "address", "clientAddresses.AddressId"), labelTable("geographicalArea"), agencies()}}),
                         [](const ReportInput& in) { return buildPlaces(in, true); }),
      turnoverDefinition("invoice-ca-device-category",
                         plan({{byId("", "device", "lines.DeviceId")}, {labelTable("deviceCategory"), agencies()}}),
                         buildDeviceCategories),
      turnoverDefinition("invoice-ca-clients",
                         plan({clients(),
                               {byId("clients", "client", "siteClients.ClientId")},
                               {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                                agencies()}}),
                         buildClients),
      turnoverDefinition("invoice-ca-auxiliary-accounts",
                         plan({clients(), {byId("clients", "client", "siteClients.ClientId")}, {labelTable("vat"), agencies()}}, true),
                         buildAuxiliaryAccounts),
  };
}

}  // namespace vorlane::reports::inv
