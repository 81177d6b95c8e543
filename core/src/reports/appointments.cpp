// Appointment lists: by technician with their unavailabilities, the turnover of invoiced lines
// by analytic and intervention type, by entry date with the delay to the appointment, the
// list with its sort orders, and the pieces planned on appointments not yet validated.
#include "activity_support.hpp"
#include "vorlane/reports/activity_reports.hpp"

namespace vorlane::reports {
namespace {

using namespace act;

// The start pieces of an appointment or an unavailability: date, time slot, hour.
Cell startCell(const Value& r, const Table& slots) {
  const auto start = sv(r, "StartDatetime");
  // The hour is an empty text when the start is missing, unreadable or exactly midnight, and
  // lines() drops empty entries, so an appointment set for a day without an hour shows its date
  // and time slot only.
  return lines({line(Cell::date(std::string(start))), line(slots.label(sv(r, "TimeSlotId"))), line(hourOf(start))});
}

std::string agencyOfFirst(const ReportInput& input) { return firstRecordAgencyName(input.stores, "appointment", input.entityIds); }

// ---- By technician.

ReportDocument buildByTechnician(const ReportInput& input) {
  // Rows are gathered per technician first, then the unavailabilities of those same technicians
  // are added, and only then are groups and rows sorted. The steps depend on this order, because
  // the unavailability pass needs both the groups and the date range left by the appointment pass.
  store::StoreRegistry& stores = input.stores;
  const auto selected = selectedRecords(stores, "appointment", input.entityIds);
  // Lookups into the caches only: a missing store, an empty id or an unknown id gives an empty
  // text, which drops out of the stacked cells.
  Table technicians(stores, "technician"), types(stores, "interventionType"), slots(stores, "timeSlot"), devices(stores, "device"),
      brands(stores, "deviceBrand"), deviceTypes(stores, "deviceType"), energies(stores, "deviceEnergy"),
      reasons(stores, "unavailabilityReason");
  ClientNames names(stores);
  // These ids, like the other string_view keys in this function, point into the cached records, so
  // the caches must stay unchanged until the document is built.
  IdSet ids;
  for (const auto& a : selected) ids.insert(sv(*a, "Id"));
  // Support technicians per appointment id, collected in one pass over the store so that the loop
  // below needs no search for each appointment.
  std::unordered_map<std::string_view, std::vector<std::string_view>> supports;
  Table(stores, "interventionSupportTechnician").each([&](const Value& s) {
    if (ids.contains(sv(s, "AppointmentId")) && !sv(s, "TechnicianId").empty()) supports[sv(s, "AppointmentId")].push_back(sv(s, "TechnicianId"));
  });

  // The start text is kept beside the row as its sort key, because the cells hold it only in
  // printed form.
  struct Row {
    std::string_view start;
    ReportRow row;
  };
  struct Group {
    std::string_view technicianId;
    std::vector<Row> rows;
  };
  std::vector<Group> groups;
  // Position of each technician's group in the vector. An index is kept rather than a pointer
  // because adding a group may move the vector's elements.
  std::unordered_map<std::string_view, std::size_t> at;
  // Finds or creates a technician's group. The returned reference holds only until the next new
  // technician is added, so it is used at once and not stored.
  auto groupOf = [&](std::string_view t) -> Group& {
    auto [it, added] = at.emplace(t, groups.size());
    if (added) groups.push_back({t, {}});
    return groups[it->second];
  };
  // First and last day of the selection. ISO day texts order like the dates they name, so plain
  // text comparison is enough; appointments without a start leave both untouched, and both stay
  // empty when none has one.
  std::string firstDay, lastDay;
  for (const auto& r : selected) {
    const Value& a = *r;
    const auto start = sv(a, "StartDatetime");
    if (const auto d = std::string(dayOf(start)); !d.empty()) {
      if (firstDay.empty() || d < firstDay) firstDay = d;
      if (lastDay.empty() || d > lastDay) lastDay = d;
    }
    // The appointment's own technician comes first, then the supports not already listed. With
    // technician T1 and supports T1 and T2, the appointment is printed once under T1 and once
    // under T2; with no technician at all it gets no row.
    std::vector<std::string_view> techs;
    if (!sv(a, "TechnicianId").empty()) techs.push_back(sv(a, "TechnicianId"));
    if (auto it = supports.find(sv(a, "Id")); it != supports.end())
      for (auto t : it->second)
        if (std::find(techs.begin(), techs.end(), t) == techs.end()) techs.push_back(t);
    // Null when the appointment has no device or the device is not cached; the cell then has no
    // lines.
    const Value* device = devices.get(sv(a, "DeviceId"));
    std::vector<CellEntry> deviceLines;
    if (device)
      deviceLines = {line(brands.label(sv(*device, "DeviceBrandId"))), line(deviceTypes.label(sv(*device, "DeviceTypeId"))),
                     line(energies.label(sv(*device, "DeviceEnergyId")))};
    // The technician id is part of the row id because the same appointment can be printed in
    // several groups: appointment A1 gives T1-A1 and T2-A1.
    for (auto t : techs)
      groupOf(t).rows.push_back(
          {start,
           {std::string(t) + "-" + std::string(sv(a, "Id")),
            {{"date", startCell(a, slots)},
             {"subject", lines({line(sv(a, "AppointmentNumber")), line(types.label(sv(a, "InterventionTypeId")))})},
             {"client", text(names.ofSiteClient(sv(a, "SiteClientId")))},
             {"device", lines(deviceLines)}}}});
  }
  // The unavailabilities of the selection's technicians, within its dates when it has some.
  Table(stores, "technicianUnavailability").each([&](const Value& u) {
    const auto t = sv(u, "TechnicianId");
    // Only technicians who already have a group pass, so groupOf below never creates one here and
    // nobody is listed for unavailabilities alone.
    if (t.empty() || !at.contains(t)) return;
    const auto start = sv(u, "StartDatetime");
    // The range applies only when both sides have a date: an unavailability without a start is
    // kept, and so are all those of the listed technicians when no selected appointment has a
    // date. Only the start day is tested, both ends included.
    if (!start.empty() && !firstDay.empty()) {
      const auto d = dayOf(start);
      if (d < firstDay || d > lastDay) return;
    }
    // The prefix keeps these row ids apart from those of the appointments. No client or device
    // cell is given, as neither applies.
    groupOf(t).rows.push_back({start,
                               {"indispo-" + std::string(sv(u, "Id")),
                                {{"date", startCell(u, slots)},
                                 {"subject", lines({line("Indisponibilité"), line(reasons.label(sv(u, "UnavailabilityReasonId"))),
                                                    line(sv(u, "Comment"))})}}}});
  });
  // Sorting moves the groups, so the positions stored in the index map no longer match and groupOf
  // must not be called after this point.
  sortByText(groups, [&](const Group& g) { return technicians.name(g.technicianId); });

  ReportTable table;
  table.columns = {{"date", "Date", 26.0, ""},
                   {"subject", "Rendez-vous / Indisponibilité", std::nullopt, ""},
                   {"client", "Client", 32.0, ""},
                   {"device", "Appareil", 34.0, ""}};
  for (auto& g : groups) {
    // Rows without a start come first, and a plain date comes before a date-time of the same day,
    // being its prefix. At equal starts the stable sort leaves appointments ahead of
    // unavailabilities, since they were added first.
    std::stable_sort(g.rows.begin(), g.rows.end(), [](const Row& a, const Row& b) { return a.start < b.start; });
    ReportGroup group;
    group.id = std::string(g.technicianId);
    const auto name = technicians.name(g.technicianId);
    // The count covers appointments and unavailabilities together, for instance "(1 ligne)" or "(3
    // lignes)".
    group.headerLabel = std::string(name.empty() ? std::string_view("Technicien inconnu") : name) + " (" +
                        plural(g.rows.size(), "ligne") + ")";
    for (auto& r : g.rows) group.rows.push_back(std::move(r.row));
    table.groups.push_back(std::move(group));
  }
  ReportDocument doc = document(agencyOfFirst(input), "Rendez-vous par technicien",
                                std::to_string(selected.size()) + " rendez-vous - " + std::to_string(groups.size()) + " techniciens", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Turnover by analytic and intervention type.

ReportDocument buildCaInterventionType(const ReportInput& input) {
  // Sums the invoiced lines of the period's appointments into one bucket per pair of analytic code
  // and intervention type, sorts the buckets, then opens a table group at each change of code.
  store::StoreRegistry& stores = input.stores;
  const auto from = dateParam(input.params, "periodFrom"), to = dateParam(input.params, "periodTo");
  // Decides where the analytic comes from: the appointment itself when set, otherwise the client
  // reached through the site client.
  const bool analyticalEntry = isTrue(companyValue(stores, "analyticalEntry"));
  const Value advance = companyValue(stores, "advanceInvoiceArticle");
  // Stays empty when the parameter is missing or is not a text, which switches off the advance
  // article test in the line loop.
  const std::string advanceArticle = textOf(advance) ? std::string(*textOf(advance)) : std::string();
  const auto selected = selectedRecords(stores, "appointment", input.entityIds);
  Table siteClients(stores, "siteClient"), clients(stores, "client"), analytics(stores, "analytic"), types(stores, "interventionType");

  // Raw pointers borrowed from the handles in selected, which therefore has to stay in place for
  // as long as they are used.
  std::vector<const Value*> taken;
  IdSet ids;
  for (const auto& r : selected)
    if (inPeriod(sv(*r, "StartDatetime"), from, to)) {
      taken.push_back(r.get());
      ids.insert(sv(*r, "Id"));
    }
  // The temporary Table can go at once: the map holds views and pointers into the cached records,
  // not into the Table.
  const auto linesOf = Table(stores, "appointmentLine").groupBy("AppointmentId", ids);
  // Ids of the lines that some paying client record refers to. Such a line counts as invoiced even
  // when its own Invoice flag is not set.
  IdSet paid;
  Table(stores, "invoicePayingClient").each([&](const Value& p) {
    if (auto l = sv(p, "AppointmentLineId"); !l.empty()) paid.insert(l);
  });

  // The order is shared by the sums and by the keys array below, so a new column must be added at
  // the same place in both, before TOTAL. COLUMNS is the number of columns and has to stay last.
  enum { PIECES, MO, TRAVEL, COMPOSITE, CONTRACT, TOTAL, COLUMNS };
  struct Bucket {
    std::string_view code, type;
    long long count = 0;
    double sums[COLUMNS] = {};
  };
  std::vector<Bucket> buckets;
  // Buckets are found by the code and label texts, not by ids, so two analytics with the same
  // code, or two types with the same label, share a bucket. The value is a position because the
  // bucket vector grows.
  std::map<std::pair<std::string_view, std::string_view>, std::size_t> at;
  for (const Value* a : taken) {
    const std::string_view analyticId =
        analyticalEntry ? sv(*a, "AnalyticId") : clients.text(siteClients.text(sv(*a, "SiteClientId"), "ClientId"), "AnalyticId");
    const auto code = analytics.text(analyticId, "Code");
    const auto type = types.label(sv(*a, "InterventionTypeId"));
    // Set at the first line retained, so an appointment whose lines are all skipped neither
    // creates a bucket nor adds to a count.
    Bucket* bucket = nullptr;
    auto it = linesOf.find(sv(*a, "Id"));
    if (it == linesOf.end()) continue;
    for (const Value* l : it->second) {
      const auto lineType = sv(*l, "Type");
      if (lineType == "C") continue;
      if (!advanceArticle.empty() && sv(*l, "ArticleId") == advanceArticle) continue;
      if (!flag(*l, "Invoice") && !paid.contains(sv(*l, "Id"))) continue;
      // Runs once per appointment, which makes the count one of appointments and not of lines. The
      // pointer stays valid for the remaining lines because no other bucket is added before the
      // next appointment.
      if (!bucket) {
        auto [pos, added] = at.emplace(std::make_pair(code, type), buckets.size());
        if (added) buckets.push_back({code, type});
        bucket = &buckets[pos->second];
        ++bucket->count;
      }
      const double amount = amountOf(*l, "TotalAmount");
      // A line type outside these five has no column of its own but still enters the total. With
      // 100 on a P line, 50 on an M line and 10 on a line of another type, the columns show 100
      // and 50 and the total 160.
      const int column = lineType == "P" ? PIECES : lineType == "M" ? MO : lineType == "D" ? TRAVEL : lineType == "O" ? COMPOSITE
                         : lineType == "E" ? CONTRACT : -1;
      if (column >= 0) bucket->sums[column] += amount;
      bucket->sums[TOTAL] += amount;
    }
  }
  // Type first, then code: the second sort is stable, so types stay ordered within each code.
  // Swapping the two would scatter the codes that the grouping below expects to find side by side.
  sortNatural(buckets, [](const Bucket& b) { return b.type; });
  sortNatural(buckets, [](const Bucket& b) { return b.code; });

  const char* keys[COLUMNS] = {"pieces", "mo", "travel", "composite", "contract", "total"};
  auto cellsOf = [&](long long count, const double* sums) {
    Cells cells = {{"count", integer(count)}};
    // Rounding happens only here, when a cell is made. Two sums of 10.004 each print 10.00, while
    // their grand total, 20.008, prints 20.01.
    for (int c = 0; c < COLUMNS; ++c) cells.push_back({keys[c], Cell::money(calc::round2(sums[c]))});
    return cells;
  };
  ReportTable table;
  table.columns = {{"interventionType", "Type d'intervention", std::nullopt, ""}, {"count", "Nombre", 13.0, "right"},
                   {"pieces", "Pièces", 19.0, "right"},  {"mo", "M.O.", 19.0, "right"},
                   {"travel", "Déplac.", 19.0, "right"}, {"composite", "Ouvrages", 19.0, "right"},
                   {"contract", "Contrats", 19.0, "right"}, {"total", "Total HT", 21.0, "right"}};
  long long grandCount = 0;
  double grand[COLUMNS] = {};
  for (const auto& b : buckets) {
    // Only the last group is compared, which relies on the buckets being sorted by code. Buckets
    // without a code share the id "__none__".
    if (table.groups.empty() || table.groups.back().id != (b.code.empty() ? "__none__" : std::string(b.code))) {
      ReportGroup group;
      group.id = b.code.empty() ? "__none__" : std::string(b.code);
      group.headerLabel = b.code.empty() ? "Sans analytique" : std::string(b.code);
      table.groups.push_back(std::move(group));
    }
    Cells cells = {{"interventionType", text(b.type.empty() ? std::string_view("Sans type") : b.type)}};
    for (auto& c : cellsOf(b.count, b.sums)) cells.push_back(std::move(c));
    table.groups.back().rows.push_back({std::string(b.code) + "|" + std::string(b.type), std::move(cells)});
    grandCount += b.count;
    for (int c = 0; c < COLUMNS; ++c) grand[c] += b.sums[c];
  }
  table.grandTotals = cellsOf(grandCount, grand);
  table.grandTotalLabel = "Total général";
  // Counts the appointments within the period, including those with no line retained, so it can
  // exceed the grand total of the count column.
  std::string subtitle = std::to_string(taken.size()) + " interventions";
  if (from || to) subtitle += " · " + periodText(from, to);
  ReportDocument doc = document(agencyOfFirst(input), "C.A. Analytiques / Type d'intervention", subtitle, input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- By entry date.

// Seconds of a zone-less local date-time from a fixed origin, and its time of day; nothing
// when it does not read as a date (a plain date is at midnight).
struct LocalTime {
  // Day number counted from 1970-01-01, negative before it.
  long long days = 0;
  long long secondsOfDay = 0;
};
std::optional<LocalTime> readLocal(std::string_view text) {
  // Reads n digits at a position, or nothing when the text is too short or holds another
  // character, so callers need no length check of their own for these digits.
  auto digits = [&](std::size_t at, std::size_t n) -> std::optional<int> {
    if (text.size() < at + n) return std::nullopt;
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  // The length test comes first so that both separators lie within the text.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2);
  if (!y || !mo || !d || *mo < 1 || *mo > 12 || *d < 1) return std::nullopt;
  static const int LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
  // The month was checked above, so the table index is in range. 2024-02-29 is accepted and
  // 2023-02-29 is not.
  if (*d > LENGTHS[*mo - 1] + (*mo == 2 && leap ? 1 : 0)) return std::nullopt;
  LocalTime out;
  // Days from civil (proleptic Gregorian).
  const int yy = *y - (*mo <= 2 ? 1 : 0);
  // Division rounded down rather than toward zero. It matters only for January and February of
  // year 0, where yy is -1: the era is -1 and the year within it 399.
  const int era = (yy >= 0 ? yy : yy - 399) / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (*mo + (*mo > 2 ? -3 : 9)) + 2) / 5 + *d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  out.days = static_cast<long long>(era) * 146097 + doe - 719468;
  if (text.size() > 10) {
    if (text[10] != 'T' && text[10] != ' ') return std::nullopt;
    const auto h = digits(11, 2), mi = digits(14, 2);
    // Once the minutes have been read the text has at least 16 characters, so position 13 exists.
    if (!h || !mi || text[13] != ':' || *h > 23 || *mi > 59) return std::nullopt;
    int s = 0;
    // Seconds are optional and count 0 when absent. Whatever follows them, such as a fraction, is
    // ignored.
    if (text.size() >= 19 && text[16] == ':') {
      const auto sec = digits(17, 2);
      if (!sec || *sec > 59) return std::nullopt;
      s = *sec;
    }
    out.secondsOfDay = *h * 3600LL + *mi * 60LL + s;
  }
  return out;
}

// Time from entry to appointment as "d:hh:mm", without the day part when it is zero, and empty
// when either text does not read. A start before the entry gives a leading minus.
std::string entryDelay(std::string_view modification, std::string_view start) {
  const auto m = readLocal(modification), s = readLocal(start);
  if (!m || !s) return {};
  LocalTime target = *s;
  // An appointment set for a day without an hour counts from the hour it was entered.
  if (target.secondsOfDay == 0) target.secondsOfDay = m->secondsOfDay;
  // Entered on May 2 at 10:30 for May 3 at 09:00, this gives 86400 + 32400 - 37800 = 81000
  // seconds, printed "22:30". For May 4 without an hour, the target takes 10:30 as well and the
  // result is "2:00:00".
  const long long seconds = (target.days - m->days) * 86400 + target.secondsOfDay - m->secondsOfDay;
  long long minutes = seconds / 60;  // truncated toward zero
  std::string out;
  // The sign is set apart first so that the divisions below work on a positive number: -75 minutes
  // prints "-01:15". A gap under one minute is already 0 here and prints "00:00" without a minus.
  if (minutes < 0) {
    out = "-";
    minutes = -minutes;
  }
  const long long days = minutes / 1440, hours = (minutes - days * 1440) / 60, rest = minutes % 60;
  if (days > 0) out += std::to_string(days) + ":";
  out += (hours < 10 ? "0" : "") + std::to_string(hours) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
  return out;
}

ReportDocument buildEntryDateList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  auto selected = selectedRecords(stores, "appointment", input.entityIds);
  Table types(stores, "interventionType"), slots(stores, "timeSlot");
  ClientNames names(stores);
  // Sorted by number before the stable sort on the entry date, so that appointments entered at the
  // same moment stay in number order. Those without an entry date come first.
  sortNatural(selected, [](const store::RecordPtr& a) { return sv(*a, "AppointmentNumber"); });
  std::stable_sort(selected.begin(), selected.end(), [](const store::RecordPtr& a, const store::RecordPtr& b) {
    return sv(*a, "ModificationDate") < sv(*b, "ModificationDate");
  });
  ReportTable table;
  table.columns = {{"entry", "Saisie", 26.0, ""},
                   {"date", "Rendez-vous", 26.0, ""},
                   {"client", "Client", std::nullopt, ""},
                   {"type", "Type / Motif", 32.0, ""},
                   {"delay", "Délai (j:hh:mm)", 24.0, "right"}};
  // The table works with groups, so the whole list goes into a single one without a header label.
  ReportGroup all;
  all.id = "all";
  for (const auto& r : selected) {
    const Value& a = *r;
    const auto modified = sv(a, "ModificationDate");
    const auto clientId = names.clientIdOf(sv(a, "SiteClientId"));
    all.rows.push_back({std::string(sv(a, "Id")),
                        {{"entry", lines({line(Cell::date(std::string(modified))), line(hourOf(modified))})},
                         {"date", startCell(a, slots)},
                         {"client", lines({line(names.of(clientId)), line("Réf.", names.reference(clientId))})},
                         {"type", lines({line(types.label(sv(a, "InterventionTypeId"))), line(sv(a, "InterventionReason"))})},
                         {"delay", text(entryDelay(modified, sv(a, "StartDatetime")))}}});
  }
  table.groups.push_back(std::move(all));
  ReportDocument doc = document(agencyOfFirst(input), "Rendez-vous saisis", std::to_string(selected.size()) + " rendez-vous", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- The list.

ReportDocument buildAppointmentList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  // Falls back to the order by client name when the parameter gives no choice.
  const std::string order = choiceParam(input.params, "sortOrder", "name");
  auto selected = selectedRecords(stores, "appointment", input.entityIds);
  Table types(stores, "interventionType"), slots(stores, "timeSlot"), states(stores, "appointmentState"),
      technicians(stores, "technician"), siteClients(stores, "siteClient"), sites(stores, "site"), addresses(stores, "address"),
      areas(stores, "geographicalArea");
  ClientNames names(stores);
  // Follows site client, site and address. A missing link yields an empty id, and the lookup of an
  // empty id gives null, so the result has to be read through the field helper below.
  auto addressOf = [&](const Value& a) { return addresses.get(sites.text(siteClients.text(sv(a, "SiteClientId"), "SiteId"), "AddressId")); };
  auto field = [](const Value* r, std::string_view f) { return r ? sv(*r, f) : std::string_view(); };

  // Ties: start date-time, then number (natural).
  sortNatural(selected, [](const store::RecordPtr& a) { return sv(*a, "AppointmentNumber"); });
  std::stable_sort(selected.begin(), selected.end(), [](const store::RecordPtr& a, const store::RecordPtr& b) {
    return sv(*a, "StartDatetime") < sv(*b, "StartDatetime");
  });
  // This sort is laid over the two before it, which settle equal keys by start and then by number.
  // For "date" that order is already the one wanted.
  if (order != "date")
    sortByTexts(
        selected,
        [&](const store::RecordPtr& r) -> std::vector<std::string> {
          // Returns one text or several, compared in turn: with "zip-city" the city counts only
          // between equal zip codes. A missing address gives empty texts, and a choice not tested
          // here ends at the client name.
          const Value& a = *r;
          const Value* address = addressOf(a);
          if (order == "address") return {std::string(field(address, "Address1"))};
          if (order == "zip-city") return {std::string(field(address, "Zip")), std::string(field(address, "City"))};
          if (order == "technician") return {std::string(technicians.name(sv(a, "TechnicianId")))};
          if (order == "type") return {std::string(types.label(sv(a, "InterventionTypeId")))};
          if (order == "geo-area") return {std::string(areas.label(field(address, "GeographicalAreaId")))};
          return {names.ofSiteClient(sv(a, "SiteClientId"))};
        },
        false);

  ReportTable table;
  table.columns = {{"appointment", "Rendez-vous", 30.0, ""}, {"date", "Date", 22.0, ""},
                   {"client", "Client", 34.0, ""},           {"technician", "Technicien", 24.0, ""},
                   {"followup", "Observations / Compte rendu", std::nullopt, ""}, {"ttc", "T.T.C.", 20.0, "right"}};
  ReportGroup all;
  all.id = "all";
  double total = 0;
  for (const auto& r : selected) {
    const Value& a = *r;
    const auto clientId = names.clientIdOf(sv(a, "SiteClientId"));
    const Value* client = names.client(clientId);
    // Stays empty without a client; empty numbers are left out when the texts are joined, so no
    // stray separator is printed.
    std::vector<std::string> phones;
    for (const char* f : {"HomePhone", "OfficePhone", "MobilePhone"})
      if (client) phones.emplace_back(sv(*client, f));
    const double ttc = amountOf(a, "TotalAmountIncludingTax");
    total += ttc;
    all.rows.push_back(
        {std::string(sv(a, "Id")),
         {{"appointment", lines({line(sv(a, "AppointmentNumber")), line(types.label(sv(a, "InterventionTypeId"))),
                                 line(states.label(sv(a, "AppointmentStateId"))), line(sv(a, "InterventionReason"))})},
          {"date", startCell(a, slots)},
          {"client", lines({line(names.of(clientId)), line("Réf.", names.reference(clientId)), line(field(addressOf(a), "City")),
                            line(joinNonEmpty(phones, " / "))})},
          {"technician", text(technicians.name(sv(a, "TechnicianId")))},
          {"followup", lines({line("Obs.", sv(a, "AppointmentComment")), line("C.R.", sv(a, "Report"))})},
          {"ttc", Cell::money(ttc)}}});
  }
  table.groups.push_back(std::move(all));
  // The sum is kept unrounded through the loop and rounded once here.
  table.grandTotals = Cells{{"ttc", Cell::money(calc::round2(total))}};
  table.grandTotalLabel = "Total général";
  ReportDocument doc = document(agencyOfFirst(input), "Rendez-vous", std::to_string(selected.size()) + " rendez-vous", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Planned pieces.

ReportDocument buildPlannedPieces(const ReportInput& input) {
  // Starts from the piece lines, keeps the appointments that have some and are not validated, and
  // prints one group per appointment with a row for each piece.
  store::StoreRegistry& stores = input.stores;
  auto selected = selectedRecords(stores, "appointment", input.entityIds);
  Table technicians(stores, "technician"), articles(stores, "article");
  ClientNames names(stores);
  IdSet ids;
  for (const auto& a : selected) ids.insert(sv(*a, "Id"));
  // Lines of type "P" by appointment. An appointment without any has no entry, which the filter
  // below uses to leave it out.
  std::unordered_map<std::string_view, std::vector<const Value*>> pieces;
  Table(stores, "appointmentLine").each([&](const Value& l) {
    if (sv(l, "Type") == "P" && ids.contains(sv(l, "AppointmentId"))) pieces[sv(l, "AppointmentId")].push_back(&l);
  });
  std::vector<const Value*> printed;
  for (const auto& r : selected)
    if (!flag(*r, "Validated") && pieces.contains(sv(*r, "Id"))) printed.push_back(r.get());
  // Number first, then a stable sort by start, so appointments with the same start remain in
  // number order.
  sortNatural(printed, [](const Value* a) { return sv(*a, "AppointmentNumber"); });
  std::stable_sort(printed.begin(), printed.end(), [](const Value* a, const Value* b) { return sv(*a, "StartDatetime") < sv(*b, "StartDatetime"); });

  ReportTable table;
  table.columns = {{"article", "Article", 34.0, ""}, {"label", "Désignation", std::nullopt, ""}, {"quantity", "Quantité", 18.0, "right"}};
  for (const Value* a : printed) {
    const auto clientId = names.clientIdOf(sv(*a, "SiteClientId"));
    ReportGroup group;
    group.id = std::string(sv(*a, "Id"));
    // A missing value removes its word and its separator with it, so a client without a reference
    // leaves no bare "Réf." in the header.
    group.headerLabel = joinNonEmpty({labelled("RDV", sv(*a, "AppointmentNumber")), labelled("du", reportDate(sv(*a, "StartDatetime"))),
                                      names.of(clientId), labelled("Réf.", names.reference(clientId)),
                                      std::string(technicians.name(sv(*a, "TechnicianId")))},
                                     " - ");
    // The entry exists, since only appointments found in this map were retained; the lines are
    // sorted in place, and equal positions keep cache order.
    auto& list = pieces[sv(*a, "Id")];
    std::stable_sort(list.begin(), list.end(), [](const Value* x, const Value* y) { return sv(*x, "Position") < sv(*y, "Position"); });
    for (const Value* l : list) {
      // The article may be missing, for a line without one or one not cached. Its cell is then
      // empty, while the line's own label and quantity still print.
      const Value* article = articles.get(sv(*l, "ArticleId"));
      group.rows.push_back({std::string(sv(*l, "Id")),
                            {{"article", lines({line(article ? sv(*article, "Reference") : ""), line(article ? sv(*article, "Label") : "")})},
                             {"label", text(sv(*l, "Label"))},
                             {"quantity", Cell::quantity(amountOf(*l, "Quantity"))}}});
    }
    table.groups.push_back(std::move(group));
  }
  ReportDocument doc = document(agencyOfFirst(input), "Pièces prévues", std::to_string(printed.size()) + " rendez-vous", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// First step of each load plan below. It is built during static initialisation, so
// appointmentReports() must not be called from the initialiser of a static object in another
// source file.
const LoadSpec APPOINTMENTS = byId("appointments", "appointment", "selection");

}  // namespace

// Each definition ties a report id to its load plan and builder. A plan is a list of steps: a
// source such as "siteClients.ClientId" uses a name given in an earlier step, so moving a load
// ahead of its source breaks the chain; loads that nothing refers to have an empty name. Builders
// look records up only in the caches, so a store they read but the plan omits shows up as empty
// texts. The four reports that print client names also load legalEntity and physicalEntity.
const std::vector<ReportDefinition>& appointmentReports() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<ReportDefinition> reports = {
      {"appointment-by-technician",
       "appointment",
       {{APPOINTMENTS},
        {children("supports", "interventionSupportTechnician", "AppointmentId", "selection")},
        {children("", "technicianUnavailability", "TechnicianId", "appointments.TechnicianId"),
         children("", "technicianUnavailability", "TechnicianId", "supports.TechnicianId")},
        {byId("", "device", "appointments.DeviceId"), byId("siteClients", "siteClient", "appointments.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
         table("deviceBrand"), table("deviceType"), table("deviceEnergy"), table("technician"), table("interventionType"),
         table("timeSlot"), table("unavailabilityReason"), agencies()}},
       "Chargement des rendez-vous…",
       false,
       buildByTechnician},
      {"appointment-ca-intervention-type",
       "appointment",
       {{APPOINTMENTS},
        {children("lines", "appointmentLine", "AppointmentId", "selection"),
         byId("siteClients", "siteClient", "appointments.SiteClientId")},
        {children("", "invoicePayingClient", "AppointmentLineId", "lines.Id"), byId("", "client", "siteClients.ClientId")},
        {table("analytic"), table("interventionType"), agencies()}},
       "Chargement des interventions…",
       true,
       buildCaInterventionType},
      {"appointment-entry-date-list",
       "appointment",
       {{APPOINTMENTS},
        {byId("siteClients", "siteClient", "appointments.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
         table("interventionType"), table("timeSlot"), agencies()}},
       "Chargement des rendez-vous…",
       false,
       buildEntryDateList},
      {"appointment-list",
       "appointment",
       {{APPOINTMENTS},
        {byId("siteClients", "siteClient", "appointments.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId"), byId("sites", "site", "siteClients.SiteId")},
        {byId("", "address", "sites.AddressId"), byId("", "legalEntity", "clients.LegalEntityId"),
         byId("", "physicalEntity", "clients.PhysicalEntityId"), table("technician"), table("appointmentState"),
         table("interventionType"), table("timeSlot"), table("geographicalArea"), agencies()}},
       "Chargement des rendez-vous…",
       false,
       buildAppointmentList},
      {"appointment-planned-pieces",
       "appointment",
       {{APPOINTMENTS},
        {children("lines", "appointmentLine", "AppointmentId", "selection")},
        {byId("", "article", "lines.ArticleId"), byId("siteClients", "siteClient", "appointments.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
         table("technician"), agencies()}},
       "Chargement des pièces prévues…",
       false,
       buildPlannedPieces},
  };
  return reports;
}

}  // namespace vorlane::reports
