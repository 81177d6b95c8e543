// The financial side of collective contracts: the billing deadlines of their services, the
// part of those deadlines that belongs after a day within the current contract year (deferred
// income when invoiced, provision over all), and the price list with the price in force.
#include "collective_support.hpp"
#include "vorlane/dates/calendar.hpp"

namespace vorlane::reports {
namespace {

using namespace coll;

// A calendar day as its count of days from 1970-01-01; nothing for a text without a date.
std::optional<long long> dayCount(std::string_view text) {
  const auto d = dates::calendarDayNumber(dayOf(text));
  // A text under ten characters, such as "2024-05", is refused even if a number came out of it, so
  // later comparisons rest on a full year, month and day.
  if (!d || text.size() < 10) return std::nullopt;
  return d;
}
// Inverse of dayCount for full dates. The zero padding keeps the text year first with fixed
// widths, so day 0 gives "1970-01-01".
std::string dayIso(long long n) {
  long long y = 0;
  int m = 0, d = 0;
  dates::civilDateOf(n, y, m, d);
  char out[24];
  std::snprintf(out, sizeof out, "%04lld-%02d-%02d", y, m, d);
  return out;
}
// The same day twelve months earlier, the day clamped to that month's length.
long long yearBefore(long long n) {
  // From 2024-02-29 the result is 2023-02-28: without the clamp, 29 February would be asked of a
  // year that has none.
  long long y = 0;
  int m = 0, d = 0;
  dates::civilDateOf(n, y, m, d);
  return dates::civilDayNumber(y - 1, m, std::min(d, dates::civilMonthLength(y - 1, m)));
}

// Both days belong to the year, so end - start is one less than its number of days: 364 for a year
// of 365 days.
struct Year {
  long long start, end;
};
// Contract years are counted back from the end date, so a broken period falls in the first year,
// not the last. A contract from 2022-03-15 to 2024-12-31 has the years 2024, 2023 and then
// 2022-03-15 to 2022-12-31; for 2023-06-10 the second pass answers 2023-01-01 to 2023-12-31. An
// unreadable date, or a day outside the contract, gives nothing.
std::optional<Year> contractYear(std::string_view contractStart, std::string_view contractEnd, long long day) {
  const auto start = dayCount(contractStart), end = dayCount(contractEnd);
  if (!start || !end || day < *start || day > *end) return std::nullopt;
  long long yearEnd = *end;
  while (true) {
    // The day after the same date one year earlier opens the year, but never before the contract
    // itself starts.
    const long long yearStart = std::max(*start, yearBefore(yearEnd) + 1);
    if (day >= yearStart && day <= yearEnd) return Year{yearStart, yearEnd};
    // The years join without gaps and the day was checked against both contract dates, so a match
    // comes before this point. The test still bounds the loop: no pass goes further back than the
    // contract's start.
    if (yearStart <= *start) return std::nullopt;
    yearEnd = yearStart - 1;
  }
}

// The client of a contract (never its second payer): name and reference.
struct ContractClient {
  // The name is held as its own string while the reference is only a view, so the text behind it
  // must outlive every line that carries this client.
  std::string name;
  std::string_view reference;
};
ContractClient contractClient(ClientNames& names, const Table& clients, const Value& contract) {
  const auto id = sv(contract, "ClientId");
  return {names.of(id), clients.text(id, "Reference")};
}

// ---- Billing schedule.

ReportDocument buildBillingSchedule(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const Period period{dateParam(input.params, "periodFrom"), dateParam(input.params, "periodTo")};
  const bool toInvoiceOnly = booleanParam(input.params, "toInvoiceOnly");
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  ClientNames names(stores);
  Table clients(stores, "client"), services(stores, "collectiveContractService"), residences(stores, "residence"),
      units(stores, "managementUnit"), invoices(stores, "invoice");
  // Grouped by contract here, whereas buildAccrual groups the same records by service. A deadline
  // therefore appears even when its service can't be found.
  const auto deadlines = byField(stores, "collectiveContractDeadline", "CollectiveContractId");
  // Lines point at the records instead of copying them. The service may be null and is tested
  // before each use; the deadline is not.
  struct Line {
    const Value* deadline;
    const Value* service;
    ContractClient client;
    double amount;
  };
  std::vector<Line> lines;
  for (const auto& c : selected) {
    const ContractClient client = contractClient(names, clients, *c);
    for (const Value* d : listOf(deadlines, sv(*c, "Id"))) {
      if (!period.contains(sv(*d, "Deadline"))) continue;
      // The id alone marks a deadline as invoiced; the invoice record is not looked up for this
      // choice.
      if (toInvoiceOnly && !sv(*d, "InvoiceId").empty()) continue;
      // The product stays unrounded here. The cell rounds it for display, and the grand total is
      // summed from these raw amounts.
      lines.push_back({d, services.get(sv(*d, "CollectiveContractServiceId")), client, amountOf(*d, "Quantity") * amountOf(*d, "ReviewedPrice")});
    }
  }
  sortByKeys(lines, [](const Line& l) {
    return std::vector{nat(l.client.reference), loc(l.service ? sv(*l.service, "ServiceName") : std::string_view()), loc(sv(*l.deadline, "Deadline"))};
  });
  std::vector<ReportRow> rows;
  std::vector<calc::Amount> amounts;
  for (const auto& l : lines) {
    const Value& d = *l.deadline;
    // The management unit is reached in two steps, from service to residence and from residence to
    // unit. With no service or no residence the cell stays empty, and labelOrUnavailable is not
    // asked.
    const auto residence = l.service ? sv(*l.service, "ResidenceId") : std::string_view();
    amounts.push_back(l.amount);
    rows.push_back({std::string(sv(d, "Id")),
                    {{"client", act::lines({line(l.client.name), line("Réf.", l.client.reference)})},
                     {"deadline", Cell::date(std::string(dayOf(sv(d, "Deadline"))))},
                     {"management", text(residence.empty() ? std::string() : labelOrUnavailable(units, residences.text(residence, "ManagementUnitId")))},
                     {"service", text(l.service ? sv(*l.service, "ServiceName") : std::string_view())},
                     {"quantity", Cell::quantity(amountOf(d, "Quantity"))},
                     {"price", Cell::money(amountOf(d, "ReviewedPrice"))},
                     {"amount", Cell::money(calc::round2(l.amount))},
                     {"invoice", text(invoices.text(sv(d, "InvoiceId"), "InvoiceNumber"))}}});
  }
  // The keys repeat those of the cells built above, so a column renamed here has to be renamed
  // there too. The rows are moved into the table, which is why the total and the count below come
  // from amounts and lines.
  ReportTable table = oneGroupTable({{"client", "Client", std::nullopt, ""},
                                     {"deadline", "Échéance", 20.0, ""},
                                     {"management", "Unité de gestion", 26.0, ""},
                                     {"service", "Prestation", 34.0, ""},
                                     {"quantity", "Quantité", 16.0, "right"},
                                     {"price", "Prix", 20.0, "right"},
                                     {"amount", "Montant", 22.0, "right"},
                                     {"invoice", "Facture", 20.0, ""}},
                                    std::move(rows));
  table.grandTotals = Cells{{"amount", Cell::money(calc::sumMoney(amounts))}};
  table.grandTotalLabel = "Total général";
  std::string sub = subtitle(std::to_string(lines.size()) + " échéances", period);
  if (toInvoiceOnly) sub += ", à facturer";
  return collectiveDocument(input, "Échéancier de facturation", sub, std::move(table));
}

// ---- Deferred income and provision.

ReportDocument buildAccrual(const ReportInput& input, bool deferredIncome) {
  store::StoreRegistry& stores = input.stores;
  std::string asOfText = input.today;
  // The requested day replaces today only if it reads as a full date; otherwise the report is
  // drawn up as of today.
  if (const auto given = dateParam(input.params, "dateAu"); given && dayCount(*given)) asOfText = std::string(dayOf(*given));
  const long long asOf = dayCount(asOfText).value_or(0);
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  ClientNames names(stores);
  Table clients(stores, "client"), articles(stores, "article"), vats(stores, "vat"), invoices(stores, "invoice");
  const auto services = byField(stores, "collectiveContractService", "CollectiveContractId");
  const auto deadlines = byField(stores, "collectiveContractDeadline", "CollectiveContractServiceId");
  // Kept as a set because it is consulted for each deadline in the inner loop.
  IdSet selectedIds(input.entityIds.begin(), input.entityIds.end());

  // One line stands for one service with the sum of its deadlines, unlike the billing schedule,
  // which has one line per deadline.
  struct Line {
    const Value* service;
    const Value* contract;
    double vat;
    ContractClient client;
    std::string reference;
    double amount;
  };
  std::vector<Line> lines;
  for (const auto& record : selected) {
    const Value& c = *record;
    const auto year = contractYear(sv(c, "ContractStartDate"), sv(c, "ContractEndDate"), asOf);
    // A contract not running on the chosen day has no current year and adds no line.
    if (!year) continue;
    const long long length = year->end - year->start;
    // A year of one day has nothing left after asOf, and its length of zero could not serve as the
    // divisor below.
    if (length == 0) continue;
    const double l = static_cast<double>(length);
    for (const Value* s : listOf(services, sv(c, "Id"))) {
      double amount = 0;
      for (const Value* d : listOf(deadlines, sv(*s, "Id"))) {
        // Deadlines are found through their service, so the contract they name themselves is
        // checked separately against the selection.
        if (!selectedIds.contains(sv(*d, "CollectiveContractId"))) continue;
        if (deferredIncome) {
          const Value* invoice = invoices.get(sv(*d, "InvoiceId"));
          // Deferred income needs an invoice that is found and has a net amount other than zero.
          // The provision skips this test and takes deadlines whether invoiced or not.
          if (!invoice || amountOf(*invoice, "NetToPay") == 0) continue;
        }
        const auto start = dayCount(sv(*d, "StartDate")), end = dayCount(sv(*d, "EndDate"));
        if (!start || !end) continue;
        const double value = calc::round2(amountOf(*d, "Quantity") * amountOf(*d, "ReviewedPrice"));
        // The window excludes asOf and includes the last day of the contract year: a deadline
        // starting on asOf itself does not count as starting inside.
        const bool startIn = *start > asOf && *start <= year->end, endIn = *end > asOf && *end <= year->end;
        // With both days inside, the full value counts; with one inside, a share measured against
        // the length of the contract year. Take the year 2024 (length 365), asOf 2024-06-30 and a
        // value of 1200. A deadline from 2024-10-01 to 2025-03-31 has 91 days to the year's end
        // and adds 299.18; one from 2024-04-01 to 2024-09-30 has 92 days after asOf and adds
        // 302.47. With neither day inside, nothing is added.
        if (startIn && endIn) amount += value;
        else if (startIn) amount += calc::round2(value * static_cast<double>(year->end - *start) / l);
        else if (endIn) amount += calc::round2(value * static_cast<double>(*end - asOf) / l);
      }
      // Each part is already rounded, but adding doubles can leave a tiny residue, which would
      // upset the comparison with zero that follows.
      amount = calc::round2(amount);
      // Negative deadlines offset positive ones within the same service first; a service whose sum
      // is zero or below gets no row.
      if (amount <= 0) continue;
      std::string reference(sv(*s, "Reference"));
      // The service's own reference wins, and the article's stands in only when that is empty.
      if (reference.empty()) reference = std::string(articles.text(sv(*s, "ArticleId"), "Reference"));
      const Value* vat = vats.get(sv(*s, "VatId"));
      // A service whose VAT record is missing gets rate 0 and so is grouped with those that really
      // are at 0.
      lines.push_back({s, &c, vat ? amountOf(*vat, "Vat1") : 0.0, contractClient(names, clients, c), std::move(reference), amount});
    }
  }
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.vat < b.vat; });
  // Then the natural orderings within each rate (a stable sort keeps the rates apart).
  std::vector<std::vector<Line>> byRate;
  for (auto& l : lines) {
    // Equal rates are neighbours after the sort, so comparing with the latest group is enough:
    // 5.5, 5.5, 20 gives two groups. A new group receives its line at once, which keeps front()
    // valid on the next pass.
    if (byRate.empty() || byRate.back().front().vat != l.vat) byRate.emplace_back();
    byRate.back().push_back(std::move(l));
  }
  std::vector<ReportRow> rows;
  std::vector<calc::Amount> amounts;
  for (auto& group : byRate) {
    sortByKeys(group, [](const Line& l) {
      return std::vector{nat(l.client.reference), nat(sv(*l.contract, "CollectiveContractNumber")), nat(l.reference)};
    });
    for (const auto& l : group) {
      amounts.push_back(l.amount);
      std::vector<CellEntry> client = {{std::nullopt, text(l.client.name)}};
      addEntry(client, "Réf.", text(l.client.reference), true);
      std::vector<CellEntry> contract = {{std::nullopt, text(sv(*l.contract, "CollectiveContractNumber"))}};
      if (auto name = sv(*l.contract, "CollectiveContractName"); !name.empty()) contract.push_back(line(name));
      rows.push_back({std::string(sv(*l.service, "Id")),
                      {{"vat", Cell::vatPercent(l.vat)},
                       {"client", Cell::list(std::move(client))},
                       {"contract", Cell::list(std::move(contract))},
                       {"service", act::lines({line(l.reference), line(sv(*l.service, "ServiceName"))})},
                       {"amount", Cell::money(l.amount)}}});
    }
  }
  // Counted now because the rows are moved into the table in the next statement, while the
  // subtitle is built after it.
  const std::size_t n = rows.size();
  ReportTable table = oneGroupTable({{"vat", "TVA", 14.0, "right"},
                                     {"client", "Client", std::nullopt, ""},
                                     {"contract", "Collectif", 46.0, ""},
                                     {"service", "Prestation", 46.0, ""},
                                     {"amount", "Montant", 24.0, "right"}},
                                    std::move(rows));
  table.grandTotals = Cells{{"amount", Cell::money(calc::sumMoney(amounts))}};
  table.grandTotalLabel = "Total général";
  return collectiveDocument(input, deferredIncome ? "Produits constatés d'avance sur contrats collectifs" : "Provisions sur contrats collectifs",
                            "au " + reportDate(asOfText) + " · " + std::to_string(n) + " prestations", std::move(table));
}

// ---- Price list.

ReportDocument buildPriceSchedule(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  const auto articlesOf = byField(stores, "collectiveContractArticle", "CollectiveContractId");
  // Not const, since each article's list is sorted in place just below.
  auto pricesOf = byField(stores, "collectiveContractArticlePrice", "CollectiveContractArticleId");
  // Dates are compared as text, which follows the calendar as long as they are written year first.
  // The stable sort leaves prices of the same date in their stored order.
  for (auto& [id, list] : pricesOf)
    std::stable_sort(list.begin(), list.end(), [](const Value* a, const Value* b) { return sv(*a, "Date") < sv(*b, "Date"); });
  const std::string_view today = input.today;
  struct Line {
    const Value* contract;
    const Value* article;
  };
  // These are bare pointers, and those to contracts stay valid only while selected holds its
  // records.
  std::vector<Line> lines;
  for (const auto& c : selected)
    for (const Value* a : listOf(articlesOf, sv(*c, "Id"))) lines.push_back({c.get(), a});
  sortByKeys(lines, [](const Line& l) {
    return std::vector{nat(sv(*l.contract, "CollectiveContractNumber")), loc(sv(*l.contract, "CollectiveContractName")),
                       nat(sv(*l.article, "ArticleReferenceFromClient")), loc(sv(*l.article, "CollectiveContractArticleName"))};
  });
  std::vector<ReportRow> rows;
  for (const auto& l : lines) {
    // The initial price holds until a dated one replaces it. As the list runs from oldest to
    // newest, the last price not later than today remains: with 10 at first, 11 from 2024-01-01
    // and 12 from 2025-01-01, the price on 2024-06-01 is 11. A price dated today already applies,
    // undated ones are passed over, and of two with the same date the later in the list wins.
    double price = amountOf(*l.article, "InitialUnitPrice");
    for (const Value* p : listOf(pricesOf, sv(*l.article, "Id")))
      if (const auto day = dayOf(sv(*p, "Date")); !day.empty() && day <= today) price = amountOf(*p, "Price");
    rows.push_back({std::string(sv(*l.article, "Id")),
                    {{"collective", act::lines({line(sv(*l.contract, "CollectiveContractNumber")), line(sv(*l.contract, "CollectiveContractName"))})},
                     {"clientRef", text(sv(*l.article, "ArticleReferenceFromClient"))},
                     {"designation", text(sv(*l.article, "CollectiveContractArticleName"))},
                     {"price", Cell::money(price)}}});
  }
  // Taken outside the call below, because the order in which arguments are evaluated is not fixed
  // and the rows might already have been moved when counted.
  const std::size_t n = rows.size();
  return collectiveDocument(input, "Bordereau de prix", std::to_string(n) + " articles",
                            oneGroupTable({{"collective", "Collectif", 40.0, ""},
                                           {"clientRef", "Réf. client", 28.0, ""},
                                           {"designation", "Désignation", std::nullopt, ""},
                                           {"price", "Prix", 22.0, "right"}},
                                          std::move(rows)));
}

// The stages depend on one another: articles and invoices are found through ids in the services
// and deadlines loaded before them. Invoices are requested only for deferred income, the one case
// in which buildAccrual reads them.
LoadPlan accrualPlan(bool deferredIncome) {
  std::vector<LoadSpec> articles = {byId("", "article", "services.ArticleId")};
  if (deferredIncome) articles.push_back(byId("", "invoice", "deadlines.InvoiceId"));
  return {{selection()},
          {children("services", "collectiveContractService", "CollectiveContractId", "selection"),
           children("deadlines", "collectiveContractDeadline", "CollectiveContractId", "selection")},
          std::move(articles),
          {byId("clients", "client", "contracts.ClientId")},
          {entities("clients"), physical("clients"), table("vat"), agencies()}};
}

}  // namespace

// Gives other code the same year division the accrual reports use, with texts in and out. The
// result is empty if a date can't be read or the day lies outside the contract.
std::optional<ContractYear> findContractYear(std::string_view contractStart, std::string_view contractEnd, std::string_view day) {
  const auto n = dayCount(day);
  if (!n) return std::nullopt;
  const auto year = contractYear(contractStart, contractEnd, *n);
  if (!year) return std::nullopt;
  return ContractYear{dayIso(year->start), dayIso(year->end)};
}

const std::vector<ReportDefinition>& collectiveBillingReports() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls share the same list.
  static const std::vector<ReportDefinition> reports = [] {
    std::vector<ReportDefinition> out;
    // Services are loaded here by the ids in the deadlines, not as children of the contract, so
    // they must follow the deadlines, and residences must follow the services.
    out.push_back({"collective-billing-schedule",
                   CONTRACTS,
                   {{selection()},
                    {children("deadlines", "collectiveContractDeadline", "CollectiveContractId", "selection")},
                    {byId("services", "collectiveContractService", "deadlines.CollectiveContractServiceId"), byId("", "invoice", "deadlines.InvoiceId")},
                    {byId("", "residence", "services.ResidenceId")},
                    {byId("clients", "client", "contracts.ClientId")},
                    {entities("clients"), physical("clients"), table("managementUnit"), agencies()}},
                   "Chargement de l'échéancier de facturation…",
                   true,
                   buildBillingSchedule});
    // The flag given to the plan and the one given to the builder must agree: with false in the
    // plan, the builder would look for invoices that this plan had not requested.
    out.push_back({"collective-contract-pca", CONTRACTS, accrualPlan(true), "Chargement des contrats collectifs…", true,
                   [](const ReportInput& input) { return buildAccrual(input, true); }});
    out.push_back({"collective-provision", CONTRACTS, accrualPlan(false), "Chargement des provisions…", true,
                   [](const ReportInput& input) { return buildAccrual(input, false); }});
    // Prices hang on articles, not on the contract, so they can be requested only once the article
    // ids are known.
    out.push_back({"collective-price-schedule",
                   CONTRACTS,
                   {{selection()},
                    {children("articles", "collectiveContractArticle", "CollectiveContractId", "selection")},
                    {children("", "collectiveContractArticlePrice", "CollectiveContractArticleId", "articles.Id"), agencies()}},
                   "Chargement du bordereau de prix…",
                   true,
                   buildPriceSchedule});
    return out;
  }();
  return reports;
}

}  // namespace vorlane::reports
