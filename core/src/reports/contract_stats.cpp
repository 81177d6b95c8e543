// Contract statistics: count and value per contract type with the movements of a period, the
// devices under contract per type and brand, the contracts by geographical area and type, the
// provisions still to run after a date, and the contract lines of appointments per tariff.
#include <cmath>
#include <map>

#include "activity_support.hpp"
#include "contract_support.hpp"
#include "vorlane/dates/calendar.hpp"
#include "vorlane/reports/activity_reports.hpp"

namespace vorlane::reports {
namespace {

using namespace act;

// A calendar day as a count of days; nothing for a text that does not start with a date.
std::optional<long long> dayNumber(std::string_view text) {
  // Adding zero days is used as a parse: it refuses what is not a calendar date and returns normal
  // text for sscanf. Whatever follows the tenth character, such as a time, is ignored.
  if (text.size() < 10) return std::nullopt;
  const auto next = dates::addDaysIso(text.substr(0, 10), 0);
  if (!next) return std::nullopt;
  int y = 0, m = 0, d = 0;
  if (std::sscanf(next->c_str(), "%d-%d-%d", &y, &m, &d) != 3) return std::nullopt;
  // January and February are counted with the year before, so that a leap day falls at the end of
  // the counted year and the month lengths follow one formula.
  const int yy = y - (m <= 2 ? 1 : 0);
  // The 399 makes the division round down for negative years, which keeps yoe between 0 and 399.
  const int era = (yy >= 0 ? yy : yy - 399) / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The constant puts day 0 on 1970-01-01. For that date yy is 1969, era 4, yoe 369, doy 306 and
  // doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
  return static_cast<long long>(era) * 146097 + doe - 719468;
}

// "YYYY-MM-DD" of a count of days.
std::string dayText(long long day) {
  // Inverse of dayNumber: 0 gives "1970-01-01".
  long long y = 0;
  int m = 0, d = 0;
  dates::civilDateOf(day, y, m, d);
  char text[24];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", y, m, d);
  return text;
}

// The day `months` later, a day the target month lacks running over into the next month
// (January 31 and one month: March 3 or 2).
std::optional<long long> addMonthsRunningOver(std::string_view text, long long months) {
  // dayNumber serves as the validity check, then the first ten characters are read again for year,
  // month and day. Months are added as a single count from year 0, so crossing a year needs no
  // special case.
  const auto base = dayNumber(text);
  if (!base) return std::nullopt;
  int y = 0, m = 0, d = 0;
  if (std::sscanf(std::string(text.substr(0, 10)).c_str(), "%d-%d-%d", &y, &m, &d) != 3) return std::nullopt;
  long long total = static_cast<long long>(y) * 12 + (m - 1) + months;
  // Division that rounds down for negative counts too, so tm stays between 1 and 12. For
  // 2024-11-15 and 3 months, total is 2024 * 12 + 10 + 3 = 24301, which gives year 2025 and month
  // 2.
  const long long ty = total >= 0 ? total / 12 : -((-total + 11) / 12);
  const int tm = static_cast<int>(total - ty * 12) + 1;
  char first[40];  // room for any year, so that GCC sees no truncation
  std::snprintf(first, sizeof first, "%04lld-%02d-01", ty, tm);
  const auto start = dayNumber(first);
  if (!start) return std::nullopt;
  // Counting d - 1 days from the first of the target month is what lets a late day spill over
  // instead of being cut to the month's end.
  return *start + d - 1;
}

// Used for display labels alone. Grouping and sorting work on the raw label, so an empty one stays
// distinct from a type actually named like the placeholder.
std::string orEmpty(std::string_view label, const char* placeholder) { return label.empty() ? placeholder : std::string(label); }

// ---- Count and value per type.

ReportDocument buildCountStats(const ReportInput& input) {
  // Each contract adds to the line of its type's label. Active contracts make up the count and
  // value, and four independent movement flags are set when a full period is given.
  store::StoreRegistry& stores = input.stores;
  const auto from = dateParam(input.params, "periodFrom"), to = dateParam(input.params, "periodTo");
  const auto selected = selectedRecords(stores, "contract", input.entityIds);
  Table types(stores, "contractType");
  // Assigned, not chosen by ?: against nullopt, which GCC 12 then reports as read uninitialised.
  std::optional<long long> lower, upper;
  if (from) lower = dayNumber(*from);
  if (to) upper = dayNumber(*to);
  // Both bounds must read as dates. With one missing, the movement columns stay at 0 rather than
  // being computed on an open period.
  const bool movements = lower && upper;
  struct Line {
    std::string label;
    long long count = 0, subscribed = 0, cancelled = 0, expired = 0, renewed = 0;
    double amount = 0;
  };
  std::vector<Line> lines;
  std::unordered_map<std::string, std::size_t> at;
  // Both bounds are inclusive, and a missing date or bound counts as outside.
  auto within = [](std::optional<long long> d, std::optional<long long> lo, std::optional<long long> hi) {
    return d && lo && hi && *d >= *lo && *d <= *hi;
  };
  for (const auto& c : selected) {
    const Value& k = *c;
    // A contract without a type id is ignored, while one whose type id has no record is kept under
    // the empty label and shown as "(sans type)".
    if (sv(k, "ContractTypeId").empty()) continue;
    const Value* type = types.get(sv(k, "ContractTypeId"));
    const std::string label(type ? sv(*type, "Label") : std::string_view());
    const bool active = flag(k, "Active");
    bool subscribed = false, cancelled = false, expired = false, renewed = false;
    if (movements) {
      const auto deadline = dayNumber(sv(k, "Deadline"));
      subscribed = active && within(dayNumber(sv(k, "SubscriptionDate")), lower, upper);
      cancelled = within(dayNumber(sv(k, "CancellationDate")), lower, upper);
      expired = active && within(deadline, lower, upper);
      // A missing or zero duration means 12 months, and a fraction is cut off by the conversion to
      // whole months.
      double months = type ? numberField(*type, "ContractDuration").value_or(12) : 12;
      if (months == 0) months = 12;
      const auto p = static_cast<long long>(months);
      // A renewal is recognised by a deadline one contract duration after the period: with 12
      // months and a period of March 2024, a deadline of 2025-03-10 counts. Since from and to
      // shift by the contract's own duration, the window differs from type to type. *from and *to
      // are readable because movements requires both.
      renewed = active && within(deadline, addMonthsRunningOver(*from, p), addMonthsRunningOver(*to, p));
    }
    // An inactive contract passes only if it was cancelled in the period, as the other three flags
    // require Active. It can thus create a line whose count is 0.
    if (!active && !subscribed && !cancelled && !expired && !renewed) continue;
    // Keyed by label, so types sharing a label are merged into one line. The index is stored
    // because the vector may move its elements as it grows.
    auto [pos, added] = at.emplace(label, lines.size());
    if (added) lines.push_back({label});
    Line& l = lines[pos->second];
    if (active) {
      ++l.count;
      l.amount += amountOf(k, "AmountWithoutTax");
    }
    // The flags are booleans and add 0 or 1. One contract can raise several, for example
    // subscribed and expired within a long period.
    l.subscribed += subscribed;
    l.cancelled += cancelled;
    l.expired += expired;
    l.renewed += renewed;
  }
  sortByText(lines, [](const Line& l) { return l.label; });
  Line total;
  for (const auto& l : lines) {
    total.count += l.count;
    total.amount += l.amount;
    total.subscribed += l.subscribed;
    total.cancelled += l.cancelled;
    total.expired += l.expired;
    total.renewed += l.renewed;
  }
  ReportTable table;
  table.columns = {{"type", "Type de contrat", std::nullopt, ""}, {"count", "Nombre", 16.0, "right"},    {"countPct", "%", 12.0, "right"},
                   {"amount", "Valeur H.T.", 24.0, "right"},      {"amountPct", "%", 12.0, "right"},      {"subscribed", "Souscrits", 18.0, "right"},
                   {"cancelled", "Résiliés", 18.0, "right"},      {"expired", "Échus", 16.0, "right"},    {"renewed", "Renouvelés", 20.0, "right"}};
  auto movementCells = [](const Line& l) {
    return Cells{{"subscribed", integer(l.subscribed)}, {"cancelled", integer(l.cancelled)}, {"expired", integer(l.expired)},
                 {"renewed", integer(l.renewed)}};
  };
  ReportGroup all;
  all.id = "all";
  for (const auto& l : lines) {
    // Counts are rounded down and amounts up to a whole percent: 1 contract of 3 gives 33 %, and
    // 100 of 300 gives 34 %. The columns therefore need not add up to 100. A zero total leaves the
    // text empty, which avoids the division.
    const std::string countPct =
        total.count ? toText(Value(std::floor(static_cast<double>(l.count) * 100 / static_cast<double>(total.count)))) + " %" : "";
    const std::string amountPct = total.amount != 0 ? toText(Value(std::ceil(l.amount * 100 / total.amount))) + " %" : "";
    Cells cells = {{"type", text(orEmpty(l.label, "(sans type)"))}, {"count", integer(l.count)}, {"countPct", text(countPct)},
                   {"amount", Cell::money(calc::round2(l.amount))}, {"amountPct", text(amountPct)}};
    for (auto& c : movementCells(l)) cells.push_back(std::move(c));
    all.rows.push_back({l.label.empty() ? "(vide)" : l.label, std::move(cells)});
  }
  table.groups.push_back(std::move(all));
  Cells grand = {{"count", integer(total.count)}, {"amount", Cell::money(calc::round2(total.amount))}};
  for (auto& c : movementCells(total)) grand.push_back(std::move(c));
  table.grandTotals = std::move(grand);
  table.grandTotalLabel = "Total général";
  ReportDocument doc = document(firstRecordAgencyName(stores, "contract", input.entityIds), "Contrats au " + reportDate(input.today),
                                std::to_string(selected.size()) + " contrats sélectionnés", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Devices per type and brand.

ReportDocument buildDeviceCategoryStats(const ReportInput& input) {
  // Groups contracts by type label and their devices by brand label. The header shows contracts
  // and their value once each, while the brand rows count devices.
  store::StoreRegistry& stores = input.stores;
  const auto selected = selectedRecords(stores, "contract", input.entityIds);
  // Subscribed no later than now: a date alone is its midnight.
  const std::string now = input.now.empty() ? input.today + "T00:00:00" : input.now;
  Table types(stores, "contractType"), brands(stores, "deviceBrand");
  // Limits the grouping of the device table to the selected contracts.
  IdSet ids;
  for (const auto& c : selected) ids.insert(sv(*c, "Id"));
  const auto devicesOf = Table(stores, "device").groupBy("ContractId", ids);
  struct Brand {
    std::string label;
    long long count = 0;
    double amount = 0;
  };
  struct Group {
    std::string label;
    long long contracts = 0;
    double amount = 0;
    std::vector<Brand> brands;
  };
  std::vector<Group> groups;
  std::unordered_map<std::string, std::size_t> at;
  // Raised before the device test, so the subtitle includes eligible contracts that have no device
  // and appear in no group.
  std::size_t eligible = 0;
  for (const auto& c : selected) {
    const Value& k = *c;
    const auto subscription = sv(k, "SubscriptionDate");
    // The deadline has to be present but is not compared with anything. The subscription is
    // compared as text: "2024-05-01" is a prefix of "2024-05-01T00:00:00" and sorts before it, so
    // a contract subscribed today is kept.
    if (sv(k, "Deadline").empty() || subscription.empty() || subscription > now) continue;
    ++eligible;
    auto it = devicesOf.find(sv(k, "Id"));
    if (it == devicesOf.end() || it->second.empty()) continue;
    const std::string label(types.label(sv(k, "ContractTypeId")));
    auto [pos, added] = at.emplace(label, groups.size());
    if (added) groups.push_back({label, 0, 0, {}});
    Group& g = groups[pos->second];
    const double amount = amountOf(k, "AmountWithoutTax");
    ++g.contracts;
    g.amount += amount;
    for (const Value* d : it->second) {
      const std::string brand(brands.label(sv(*d, "DeviceBrandId")));
      auto b = std::find_if(g.brands.begin(), g.brands.end(), [&](const Brand& x) { return x.label == brand; });
      // insert returns the place of the new brand; the earlier iterator could not be used after
      // the vector has grown.
      if (b == g.brands.end()) b = g.brands.insert(g.brands.end(), {brand});
      ++b->count;
      // The contract's full amount is added for each device, not divided among them. A contract of
      // 300 with two devices of brand A and one of brand B adds 600 to A and 300 to B, while the
      // group header gains 300.
      b->amount += amount;
    }
  }
  sortByText(groups, [](const Group& g) { return g.label; });
  ReportTable table;
  table.columns = {{"brand", "Marque d'appareil", std::nullopt, ""}, {"count", "Nombre", 20.0, "right"}, {"amount", "H.T.", 26.0, "right"}};
  for (auto& g : groups) {
    sortByText(g.brands, [](const Brand& b) { return b.label; });
    ReportGroup group;
    const std::string typeLabel = orEmpty(g.label, "(sans type)");
    group.id = typeLabel;
    group.headerLabel = typeLabel + " - " + plural(static_cast<std::size_t>(g.contracts), "contrat") + " - " + moneyText(g.amount);
    for (const auto& b : g.brands)
      group.rows.push_back({g.label + "|" + b.label,
                            {{"brand", text(orEmpty(b.label, "(sans marque)"))}, {"count", integer(b.count)}, {"amount", Cell::money(calc::round2(b.amount))}}});
    table.groups.push_back(std::move(group));
  }
  ReportDocument doc = document(firstRecordAgencyName(stores, "contract", input.entityIds), "Contrats par catégorie d'appareil",
                                std::to_string(eligible) + " contrats", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Geographical distribution.

ReportDocument buildGeoDistribution(const ReportInput& input) {
  // Counts contracts on two nested labels, area and type, with the "grouping" choice deciding
  // which of them is the outer level. Everything after the choice works on outer and inner without
  // knowing which is which.
  store::StoreRegistry& stores = input.stores;
  const bool typeFirst = choiceParam(input.params, "grouping", "geo-then-type") == "type-then-geo";
  const auto selected = selectedRecords(stores, "contract", input.entityIds);
  Table types(stores, "contractType"), siteClients(stores, "siteClient"), sites(stores, "site"), addresses(stores, "address"),
      areas(stores, "geographicalArea");
  struct Inner {
    std::string label;
    long long count = 0;
    double amount = 0;
  };
  struct Outer {
    std::string label;
    std::vector<Inner> inner;
  };
  std::vector<Outer> outers;
  std::unordered_map<std::string, std::size_t> at;
  for (const auto& c : selected) {
    const Value& k = *c;
    // The area is reached through site client, site and address, one id at a time. A contract for
    // which this ends in an empty label is still counted, under "(sans zone)".
    const std::string area(areas.label(addresses.text(sites.text(siteClients.text(sv(k, "SiteClientId"), "SiteId"), "AddressId"), "GeographicalAreaId")));
    const std::string type(types.label(sv(k, "ContractTypeId")));
    const std::string& outer = typeFirst ? type : area;
    const std::string& inner = typeFirst ? area : type;
    auto [pos, added] = at.emplace(outer, outers.size());
    if (added) outers.push_back({outer, {}});
    // This reference holds because outers does not grow again before the next contract.
    auto& list = outers[pos->second].inner;
    auto i = std::find_if(list.begin(), list.end(), [&](const Inner& x) { return x.label == inner; });
    if (i == list.end()) i = list.insert(list.end(), {inner});
    ++i->count;
    i->amount += amountOf(k, "AmountWithoutTax");
  }
  // The placeholders follow the same choice as the labels and must change together with it.
  const char* outerPlaceholder = typeFirst ? "(sans type)" : "(sans zone)";
  const char* innerPlaceholder = typeFirst ? "(sans zone)" : "(sans type)";
  sortByText(outers, [](const Outer& o) { return o.label; });
  ReportTable table;
  table.columns = {{"label", "Répartition", std::nullopt, ""}, {"count", "Nombre", 20.0, "right"}, {"amount", "Montant H.T.", 26.0, "right"}};
  long long count = 0;
  double amount = 0;
  for (auto& o : outers) {
    sortByText(o.inner, [](const Inner& i) { return i.label; });
    ReportGroup group;
    group.id = o.label.empty() ? "(vide)" : o.label;
    group.headerLabel = orEmpty(o.label, outerPlaceholder);
    long long groupCount = 0;
    double groupAmount = 0;
    for (const auto& i : o.inner) {
      group.rows.push_back({o.label + "|" + i.label,
                            {{"label", text(orEmpty(i.label, innerPlaceholder))}, {"count", integer(i.count)}, {"amount", Cell::money(calc::round2(i.amount))}}});
      groupCount += i.count;
      groupAmount += i.amount;
    }
    // Group and grand totals add the unrounded amounts and round once for display.
    group.totals = Cells{{"count", integer(groupCount)}, {"amount", Cell::money(calc::round2(groupAmount))}};
    group.totalLabel = "Total";
    count += groupCount;
    amount += groupAmount;
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"count", integer(count)}, {"amount", Cell::money(calc::round2(amount))}};
  table.grandTotalLabel = "Total général";
  ReportDocument doc = document(firstRecordAgencyName(stores, "contract", input.entityIds), "Répartition géographique des contrats",
                                std::to_string(selected.size()) + " contrats", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Provisions.

constexpr double MS_PER_DAY = 86'400'000.0;

// A local wall-clock time (ms from 1970-01-01T00:00 local) as an instant (ms since 1970 UTC):
// the offset is taken at the instant it gives, so a day after a summer-time change is 23 or 25
// hours after the day before.
double instantOfLocal(double localMs, const ReportInput& input) {
  // Without an offset function, local time is taken as UTC and no day is longer or shorter than 24
  // hours.
  if (!input.utcOffsetMinutesAt) return localMs;
  // The first offset is looked up as if the local time were UTC, and the result is used to look it
  // up again. If the offset goes from 60 to 120 at 01:00 UTC, local 01:30 first reads 120 and
  // gives 23:30; the offset there is 60, so the result is 00:30 UTC.
  const double guess = localMs - input.utcOffsetMinutesAt(localMs) * 60000.0;
  return localMs - input.utcOffsetMinutesAt(guess) * 60000.0;
}
// Local midnight of a day.
double midnightOf(long long day, const ReportInput& input) { return instantOfLocal(static_cast<double>(day) * MS_PER_DAY, input); }

// Keeps the contracts running at the as-of instant and values the days left until their deadline
// as a share of 365. input.today must hold a readable date, because its day number is used without
// a test.
ReportDocument buildProvisions(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  // The as-of instant: local midnight of the given day; the current instant when the text
  // given does not read as a date; local midnight today when none is given.
  long long asOfDay = *dayNumber(input.today);
  double asOf = midnightOf(asOfDay, input);
  if (const auto given = dateParam(input.params, "asOfDate")) {
    if (const auto day = dayNumber(*given)) {
      asOfDay = *day;
      asOf = midnightOf(asOfDay, input);
    } else if (const auto nowDay = dayNumber(input.now)) {
      // Rebuilds the current local time from the text: day, minutes of the day, then the seconds
      // at positions 17 and 18 of "YYYY-MM-DDTHH:MM:SS" when the text is long enough. If input.now
      // does not read as a date either, the midnight of today set above stays in force.
      const long long minutes = dates::minutesOfDay(input.now);
      asOfDay = *nowDay;
      asOf = instantOfLocal(static_cast<double>(*nowDay) * MS_PER_DAY + static_cast<double>(minutes) * 60000.0 +
                                (input.now.size() >= 19 ? std::atoi(input.now.substr(17, 2).c_str()) * 1000.0 : 0.0),
                            input);
    }
  }
  const auto selected = selectedRecords(stores, "contract", input.entityIds);
  ContractClients clients(stores);
  // Points into the records held by selected, which has to stay alive until the table is built.
  struct Row {
    const Value* contract;
    long long deadline;
    double provision;
  };
  std::vector<Row> rows;
  for (const auto& c : selected) {
    const Value& k = *c;
    const double amount = amountOf(k, "AmountWithoutTax");
    const auto deadline = dayNumber(sv(k, "Deadline")), subscription = dayNumber(sv(k, "SubscriptionDate"));
    // A provision needs a positive amount and two readable dates. The Active flag plays no part
    // here.
    if (amount <= 0 || !deadline || !subscription) continue;
    const double end = midnightOf(*deadline, input);
    // A contract ending exactly at the as-of instant has nothing left to run and is dropped, while
    // one subscribed at that very instant is kept.
    if (end <= asOf || midnightOf(*subscription, input) > asOf) continue;
    // Not rounded: across a summer-time change the days are short or long by an hour.
    const double days = (end - asOf) / MS_PER_DAY;
    // 365 with 100 days left gives 100. With 400 days left the formula gives 400, and the minimum
    // holds the provision to the contract's 365. The divisor is the same in leap years.
    rows.push_back({&k, *deadline, std::min(amount, calc::round2(amount * days / 365))});
  }
  // Earliest deadline first; contracts ending the same day stay in selection order.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.deadline < b.deadline; });
  ReportTable table;
  table.columns = {{"contract", "Contrat", std::nullopt, ""}, {"deadline", "Échéance", 20.0, ""}, {"ht", "Montant H.T.", 24.0, "right"},
                   {"vat", "TVA", 20.0, "right"},             {"provision", "En cours", 24.0, "right"}};
  ReportGroup all;
  all.id = "all";
  // The provisions collected here are already rounded, so the grand total is the sum of the
  // printed cells. VAT has no grand total.
  std::vector<calc::Amount> amounts, provisions;
  for (const auto& r : rows) {
    const Value& k = *r.contract;
    const auto clientId = clients.clientIdOf(k);
    amounts.push_back(amountOf(k, "AmountWithoutTax"));
    provisions.push_back(r.provision);
    all.rows.push_back({std::string(sv(k, "Id")),
                        {{"contract", lines({line(sv(k, "ContractNumber")), line(clients.names.of(clientId)),
                                             line("Réf.", clients.names.reference(clientId))})},
                         {"deadline", Cell::date(std::string(sv(k, "Deadline")))},
                         {"ht", Cell::money(amountOf(k, "AmountWithoutTax"))},
                         {"vat", Cell::money(amountOf(k, "AmountVat"))},
                         {"provision", Cell::money(r.provision)}}});
  }
  table.groups.push_back(std::move(all));
  table.grandTotals = Cells{{"ht", Cell::money(calc::sumMoney(amounts))}, {"provision", Cell::money(calc::sumMoney(provisions))}};
  table.grandTotalLabel = "Total général";
  ReportDocument doc = document(firstRecordAgencyName(stores, "contract", input.entityIds), "Provisions sur contrats",
                                std::to_string(rows.size()) + " contrats en cours au " + reportDate(dayText(asOfDay)), input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Tariffs of contract lines.

ReportDocument buildTariffStats(const ReportInput& input) {
  // Counts type "E" lines of the selected interventions and groups them by the tariff of the
  // line's device.
  store::StoreRegistry& stores = input.stores;
  const auto selected = selectedRecords(stores, "appointment", input.entityIds);
  Table devices(stores, "device"), tariffs(stores, "tariff");
  // An intervention without a device of its own is left out here, and all its lines with it, even
  // those that name a device.
  IdSet ids;
  for (const auto& a : selected)
    if (!sv(*a, "DeviceId").empty()) ids.insert(sv(*a, "Id"));
  struct Tariff {
    std::string label;
    long long lines = 0;
    double amount = 0;
  };
  std::vector<Tariff> rows;
  std::unordered_map<std::string, std::size_t> at;
  long long counted = 0;
  // Walks the whole cached line table, which may hold lines of other interventions, so the test on
  // ids is what restricts the result to the selection. The tariff comes from the line's own
  // device, not from the one on the intervention.
  Table(stores, "appointmentLine").each([&](const Value& l) {
    if (sv(l, "Type") != "E" || sv(l, "DeviceId").empty() || !ids.contains(sv(l, "AppointmentId"))) return;
    const std::string label(tariffs.label(devices.text(sv(l, "DeviceId"), "TariffId")));
    auto [pos, added] = at.emplace(label, rows.size());
    if (added) rows.push_back({label});
    ++rows[pos->second].lines;
    rows[pos->second].amount += amountOf(l, "UnitNetPrice");  // the quantity is not applied
    ++counted;
  });
  sortByText(rows, [](const Tariff& t) { return t.label; });
  ReportTable table;
  table.columns = {{"tariff", "Tarif", std::nullopt, ""}, {"lines", "Lignes", 18.0, "right"}, {"amount", "Montant", 26.0, "right"}};
  ReportGroup all;
  all.id = "all";
  double amount = 0;
  for (const auto& t : rows) {
    amount += t.amount;
    all.rows.push_back({t.label.empty() ? "(vide)" : t.label,
                        {{"tariff", text(orEmpty(t.label, "(sans tarif)"))}, {"lines", integer(t.lines)}, {"amount", Cell::money(calc::round2(t.amount))}}});
  }
  table.groups.push_back(std::move(all));
  table.grandTotals = Cells{{"lines", integer(counted)}, {"amount", Cell::money(calc::round2(amount))}};
  table.grandTotalLabel = "Total général";
  ReportDocument doc = document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Tarifs des contrats",
                                std::to_string(counted) + " lignes d'entretien", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// Shared by the four reports that start from contracts; the tariff report starts from appointments
// and has its own text.
constexpr const char* CONTRACTS_LOADING = "Chargement des contrats…";

}  // namespace

// The list is built on the first call and kept for the life of the program, so the returned
// reference stays valid. As in the other report lists, a stage may use names such as "contracts"
// or "siteClients" only after the stage that defines them.
const std::vector<ReportDefinition>& contractStatisticsReports() {
  static const std::vector<ReportDefinition> reports = {
      {"contract-count-stats", "contract", {{byId("contracts", "contract", "selection"), table("contractType"), agencies()}}, CONTRACTS_LOADING, false,
       buildCountStats},
      {"contract-device-category-stats",
       "contract",
       {{byId("contracts", "contract", "selection")},
        {children("", "device", "ContractId", "selection")},
        {table("contractType"), table("deviceBrand"), agencies()}},
       CONTRACTS_LOADING,
       false,
       buildDeviceCategoryStats},
      {"contract-geo-distribution",
       "contract",
       {{byId("contracts", "contract", "selection")},
        {byId("siteClients", "siteClient", "contracts.SiteClientId")},
        {byId("sites", "site", "siteClients.SiteId")},
        {byId("", "address", "sites.AddressId"), table("geographicalArea"), table("contractType"), agencies()}},
       CONTRACTS_LOADING,
       false,
       buildGeoDistribution},
      {"contract-provisions",
       "contract",
       {{byId("contracts", "contract", "selection")},
        {byId("siteClients", "siteClient", "contracts.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"), agencies()}},
       CONTRACTS_LOADING,
       false,
       buildProvisions},
      {"contract-tariff-stats",
       "appointment",
       {{byId("appointments", "appointment", "selection")},
        {children("lines", "appointmentLine", "AppointmentId", "selection")},
        {byId("", "device", "lines.DeviceId"), table("tariff"), agencies()}},
       "Chargement des tarifs contrats…",
       false,
       buildTariffStats},
  };
  return reports;
}

// Joins the lists in the order written here, which is the order callers receive. The result is a
// fresh copy, so changing it leaves the lists of each family as they were.
std::vector<ReportDefinition> activityFamilyReports() {
  std::vector<ReportDefinition> out;
  // The addresses are taken because an initializer list cannot hold references, and listing the
  // vectors themselves would copy each of them first.
  for (const auto* family : {&activityAnalysisReports(), &appointmentReports(), &depositCallClientReports(), &articleReports(),
                             &contractReports(), &contractStatisticsReports()})
    out.insert(out.end(), family->begin(), family->end());
  return out;
}

}  // namespace vorlane::reports
