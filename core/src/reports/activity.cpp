// The technicians' activity: the seven cross-tabs of validated appointments (counts, times and
// amounts by analytic, intervention type, technician, sale type or statistic code), the
// detailed day-by-day tracking and the per-technician breakdown by kind of intervention.
#include <map>
#include <memory>

#include "activity_support.hpp"
#include "vorlane/reports/activity_reports.hpp"

namespace vorlane::reports {
namespace {

using namespace act;

// Technician covers the main technician and the supporting ones, so one appointment can yield
// several texts; MainTechnician yields exactly one. StatCode can also yield several, the codes of
// the intervention type.
enum class Axis { Analytic, Type, Technician, MainTechnician, SaleType, StatCode };

// One row of this type defines a whole report: the outer axis makes the groups, the inner axis the
// rows inside them. innerKey names both the first column and its cell, and the placeholders stand
// in when an axis gives an empty text. The axes also decide which stores crossTabPlan loads.
struct CrossTabSpec {
  const char* id;
  const char* title;
  Axis outer;
  const char* outerPlaceholder;
  Axis inner;
  const char* innerKey;
  const char* innerLabel;
  const char* innerPlaceholder;
};

const CrossTabSpec CROSS_TABS[] = {
    {"activity-analytic-by-intervention-type", "Activité, analytiques par type d'intervention", Axis::Analytic,
     "(sans analytique)", Axis::Type, "type", "Type d'intervention", "(sans type)"},
    {"activity-analytic-by-technician", "Activité, analytiques par technicien", Axis::Analytic, "(sans analytique)",
     Axis::MainTechnician, "technician", "Technicien", "(sans technicien)"},
    {"activity-intervention-type-by-analytic", "Activité, types d'intervention par analytique", Axis::Type, "(sans type)",
     Axis::Analytic, "analytic", "Analytique", "(sans analytique)"},
    {"activity-technician-by-analytic", "Activité, techniciens par analytique", Axis::Technician, "(sans technicien)",
     Axis::Analytic, "analytic", "Analytique", "(sans analytique)"},
    {"activity-technician-by-intervention-type", "Activité, techniciens par type d'intervention", Axis::Technician,
     "(sans technicien)", Axis::Type, "type", "Type d'intervention", "(sans type)"},
    {"activity-technician-by-sale-type", "Activité, techniciens par type de vente", Axis::Technician, "(sans technicien)",
     Axis::SaleType, "saleType", "Type de vente", "(sans type de vente)"},
    {"activity-technician-by-stat-code", "Activité, techniciens par code stat.", Axis::Technician, "(sans technicien)",
     Axis::StatCode, "statCode", "Code stat.", "(sans code stat.)"},
};

constexpr const char* ACTIVITY_LOADING = "Chargement de l'activité…";

// Running sums, with times in minutes. The amount is left unrounded here and rounded when accCells
// makes the cell, so subtotals are added up from unrounded sums.
struct Acc {
  long long count = 0, travel = 0, search = 0, spent = 0;
  double amount = 0;
  void add(long long c, long long t, long long s, long long p, double a) {
    count += c;
    travel += t;
    search += s;
    spent += p;
    amount += a;
  }
};

// The column keys must match those written by accCells, plus the spec's own innerKey for the first
// column. The average column stays in the table even though the total lines carry no such cell.
std::vector<ReportColumn> crossTabColumns(const CrossTabSpec& spec) {
  return {{spec.innerKey, spec.innerLabel, std::nullopt, ""}, {"count", "Nombre", 16.0, "right"},
          {"travel", "Trajet", 18.0, "right"},                {"search", "Recherche", 20.0, "right"},
          {"spent", "Passé", 18.0, "right"},                  {"average", "Moyen", 18.0, "right"},
          {"total", "Total", 18.0, "right"},                  {"amount", "Montant H.T.", 24.0, "right"}};
}

// The total is travel plus spent time; search time has its own column and is not part of it.
Cells accCells(const Acc& a, bool withAverage) {
  Cells cells = {{"count", integer(a.count)},
                 {"travel", Cell::minutes(static_cast<double>(a.travel))},
                 {"search", Cell::minutes(static_cast<double>(a.search))},
                 {"spent", Cell::minutes(static_cast<double>(a.spent))}};
  // The division is between integers, so the average is cut to whole minutes: 45 minutes over 2
  // appointments show as 22. A count of zero gives 0 instead of a division by zero.
  if (withAverage) cells.push_back({"average", Cell::minutes(a.count ? static_cast<double>((a.travel + a.spent) / a.count) : 0.0)});
  cells.push_back({"total", Cell::minutes(static_cast<double>(a.travel + a.spent))});
  cells.push_back({"amount", Cell::money(calc::round2(a.amount))});
  return cells;
}

// What the cross-tabs read of a validated appointment, taken once from its record.
struct Visit {
  // These texts are views, not copies. Whoever keeps a Visit relies on the underlying records
  // staying alive and unchanged.
  std::string_view id, technician, siteClient, analytic, type, quotation;
  long long travel, search, spent;
  double amount;
};

// The validated appointments of a selection. The activity reports are often built one after
// another over the same selection (the preview's chooser, a parameter edited), so the last
// reading is kept while the appointment store holds the same data, unchanged since.
struct SelectionVisits {
  // Held weakly so that the memo does not keep a replaced snapshot in memory. Once that snapshot
  // is gone the lock yields null, the comparison with the current data fails and the views in
  // visits are not reused.
  std::weak_ptr<const store::StoreData> data;
  std::uint64_t version = 0;
  std::vector<std::string> ids;
  std::vector<Visit> visits;
};
// The reference returned points into a memo owned by the calling thread. It holds until the next
// call on that thread with another selection or changed data, which clears and refills the same
// vector, so it should not be stored. An unknown store gives a shared empty list.
const std::vector<Visit>& validatedVisits(store::StoreRegistry& stores, const std::vector<std::string>& ids) {
  static const std::vector<Visit> none;
  thread_local SelectionVisits memo;
  store::EntityStore* s = stores.getStoreByName("appointment");
  if (!s) return none;
  const std::shared_ptr<const store::StoreData> data = s->snapshot();
  // All three tests are needed: the same snapshot object, the same version in case the data moved
  // on under that object, and the same ids. The ids are compared in order, so the same selection
  // in another order is read again.
  if (memo.data.lock() == data && memo.version == s->version() && memo.ids == ids) return memo.visits;
  memo.data = data;
  memo.version = s->version();
  memo.ids = ids;
  memo.visits.clear();
  memo.visits.reserve(ids.size());
  // Built once before the loop and applied to each record, since the loop may run over a long
  // selection.
  const Field validated("Validated"), id("Id"), technician("TechnicianId"), siteClient("SiteClientId"), analytic("AnalyticId"),
      type("InterventionTypeId"), quotation("QuotationId"), travel("TravelTime"), search("SearchTime"), spent("SpentTime"),
      amount("TotalAmountWithoutTax");
  for (const auto& key : ids) {
    const Value* r = data->itemsCache.get(key);
    // Ids with no record and appointments not validated are skipped, so the result can be shorter
    // than the selection. The report's subtitle counts what is left here.
    if (!r || !validated.flag(*r)) continue;
    const Value& a = *r;
    memo.visits.push_back({id.text(a), technician.text(a), siteClient.text(a), analytic.text(a), type.text(a), quotation.text(a),
                           durationOfText(travel.text(a)), durationOfText(search.text(a)), durationOfText(spent.text(a)), amount.amount(a)});
  }
  return memo.visits;
}

// What the cross-tabs read around an appointment.
struct Context {
  // Tables and label caches for one report run. The caches are mutable so that the const lookups
  // can fill them, which means an instance must not be shared between threads. Supports and
  // statCodes start empty and are filled by buildCrossTab when the report's axes call for them.
  store::StoreRegistry& stores;
  bool analyticalEntry;
  Table siteClients, clients, analytics, types, technicians, quotations, saleTypes;
  std::unordered_map<std::string_view, std::vector<std::string_view>> supports;  // appointment → technicians
  std::unordered_map<std::string_view, std::vector<std::string_view>> statCodes;  // type → codes
  // Labels found once per id.
  mutable std::unordered_map<std::string_view, std::string_view> typeLabels, technicianNames, analyticCodes, saleTypeOfType;
  // try_emplace inserts an empty label first and says whether the id was new; the table is read in
  // that case alone. An id whose label is empty is thus remembered too and not looked up again.
  std::string_view typeLabel(std::string_view typeId) const {
    auto [it, added] = typeLabels.try_emplace(typeId);
    if (added) it->second = types.label(typeId);
    return it->second;
  }
  std::string_view technicianName(std::string_view technician) const {
    auto [it, added] = technicianNames.try_emplace(technician);
    if (added) it->second = technicians.name(technician);
    return it->second;
  }

  explicit Context(store::StoreRegistry& s)
      : stores(s),
        analyticalEntry(isTrue(companyValue(s, "analyticalEntry"))),
        siteClients(s, "siteClient"),
        clients(s, "client"),
        analytics(s, "analytic"),
        types(s, "interventionType"),
        technicians(s, "technician"),
        quotations(s, "quotation"),
        saleTypes(s, "saleType") {}

  // The client's analytic, found once per site client.
  mutable std::unordered_map<std::string_view, std::string_view> analyticOfSiteClient;
  // Two sources, chosen by the company's analyticalEntry setting. When it is on, the code comes
  // from the appointment's own analytic; otherwise it is reached from the site client to its
  // client and then to that client's analytic. Each path has its own cache because the keys are
  // different kinds of id.
  std::string_view analyticOf(const Visit& a) const {
    if (analyticalEntry) {
      auto [it, added] = analyticCodes.try_emplace(a.analytic);
      if (added) it->second = analytics.text(a.analytic, "Code");
      return it->second;
    }
    auto [it, added] = analyticOfSiteClient.try_emplace(a.siteClient);
    if (added) it->second = analytics.text(clients.text(siteClients.text(a.siteClient, "ClientId"), "AnalyticId"), "Code");
    return it->second;
  }
  // The quotation's sale type takes precedence. When there is no quotation, or it names no sale
  // type, the intervention type's one is used, and that fallback id is cached per type.
  std::string_view saleTypeOf(const Visit& a) const {
    std::string_view id;
    if (const Value* q = quotations.get(a.quotation)) id = sv(*q, "SaleTypeId");
    if (id.empty()) {
      auto [it, added] = saleTypeOfType.try_emplace(a.type);
      if (added) it->second = types.text(a.type, "SaleTypeId");
      id = it->second;
    }
    return saleTypes.label(id);
  }
  // The main technician then the supporting ones, without duplicates; one empty when none.
  void technicianIds(const Visit& a, std::vector<std::string_view>& out) const {
    // The vector is reused from one appointment to the next, so the previous technicians must go
    // first.
    out.clear();
    if (!a.technician.empty()) out.push_back(a.technician);
    if (auto it = supports.find(a.id); it != supports.end())
      for (auto t : it->second)
        if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    // Guarantees at least one entry. The appointment then still appears, under the placeholder,
    // and the amount can be divided by the number of technicians without meeting zero.
    if (out.empty()) out.emplace_back();
  }
  // The texts of an axis for an appointment (several for the technicians and the codes).
  void texts(Axis axis, const Visit& a, const std::vector<std::string_view>& techIds, std::vector<std::string_view>& out) const {
    // Apart from Technician, which mirrors techIds, every axis leaves at least one text in out,
    // possibly an empty one. buildCrossTab relies on this when it takes the first element.
    out.clear();
    switch (axis) {
      case Axis::Analytic: out.push_back(analyticOf(a)); return;
      case Axis::Type: out.push_back(typeLabel(a.type)); return;
      case Axis::MainTechnician: out.push_back(technicianName(a.technician)); return;
      case Axis::SaleType: out.push_back(saleTypeOf(a)); return;
      case Axis::StatCode: {
        // A type without codes gives one empty text, so that its appointments are counted under
        // the placeholder instead of vanishing from the table.
        auto it = statCodes.find(a.type);
        if (it == statCodes.end() || it->second.empty()) out.emplace_back();
        else out = it->second;
        return;
      }
      case Axis::Technician:
        for (auto t : techIds) out.push_back(technicianName(t));
        return;
    }
  }
};

// Sums the validated appointments into a map of outer and inner texts, copies that into sorted
// vectors, then writes groups, rows and totals. The map keys are views, so ctx and the visits must
// outlive them.
ReportDocument buildCrossTab(const CrossTabSpec& spec, const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const std::vector<Visit>& visits = validatedVisits(stores, input.entityIds);
  Context ctx(stores);
  // Supporting technicians matter for this outer axis alone, so their store is not scanned for the
  // other reports.
  const bool perTechnician = spec.outer == Axis::Technician;
  if (perTechnician)
    Table(stores, "interventionSupportTechnician").each([&](const Value& s) {
      const auto technician = sv(s, "TechnicianId");
      if (!technician.empty()) ctx.supports[sv(s, "AppointmentId")].push_back(technician);
    });
  if (spec.inner == Axis::StatCode)
    Table(stores, "interventionStatisticCode").each([&](const Value& c) {
      if (auto code = sv(c, "Code"); !code.empty()) ctx.statCodes[sv(c, "InterventionTypeId")].push_back(code);
    });

  // outer text → inner text → accumulation
  std::unordered_map<std::string_view, std::unordered_map<std::string_view, Acc>> cube;
  const std::size_t validated = visits.size();
  std::vector<std::string_view> techIds, outer, inner;  // reused from one appointment to the next
  for (const Visit& a : visits) {
    if (perTechnician) {
      // An appointment of 100.00 with two technicians credits each with 50.00, but with a full
      // count of 1 and the full times. Counts and times in the grand total can therefore exceed
      // those of the appointments themselves, whose number is given in the subtitle.
      ctx.technicianIds(a, techIds);
      // Each technician is credited with the whole appointment and a share of its amount.
      const double share = calc::round2(a.amount / static_cast<double>(techIds.size()));
      ctx.texts(spec.inner, a, techIds, inner);
      for (auto technician : techIds) {
        // Groups are keyed by the displayed name, not by the id, so two ids with the same name
        // share a group. The other axes work the same way with their texts.
        auto& row = cube[ctx.technicianName(technician)];
        // With several statistic codes, the count, times and share are added under each code.
        for (auto i : inner) row[i].add(1, a.travel, a.search, a.spent, share);
      }
    } else {
      // techIds is empty in this branch. That is fine because no spec here uses the Technician
      // axis, the one that reads it.
      ctx.texts(spec.outer, a, techIds, outer);
      ctx.texts(spec.inner, a, techIds, inner);
      // The specs that reach this branch use axes giving exactly one text each, so the first
      // element is the whole answer.
      cube[outer.front()][inner.front()].add(1, a.travel, a.search, a.spent, a.amount);
    }
  }

  // A sortable copy of one map entry. The hash maps have no useful order, so rows and groups are
  // put in order through these vectors.
  struct Outer {
    std::string_view text;
    std::vector<std::pair<std::string_view, Acc>> inner;
  };
  std::vector<Outer> outers;
  for (auto& [o, inner] : cube) {
    Outer out{o, {inner.begin(), inner.end()}};
    // The empty text comes first: the collation already orders it before any other.
    sortByText(out.inner, [](const auto& p) { return p.first; });
    outers.push_back(std::move(out));
  }
  sortByText(outers, [](const Outer& o) { return o.text; });

  ReportTable table;
  table.columns = crossTabColumns(spec);
  Acc grand;
  for (auto& o : outers) {
    ReportGroup group;
    const std::string outerText(o.text);
    // The group id needs a fixed non-empty value when the text is empty, whereas the header shows
    // the spec's own wording for that case.
    group.id = outerText.empty() ? "(vide)" : outerText;
    group.headerLabel = outerText.empty() ? spec.outerPlaceholder : outerText;
    Acc sum;
    for (auto& [i, acc] : o.inner) {
      Cells cells = {{spec.innerKey, text(i.empty() ? std::string_view(spec.innerPlaceholder) : i)}};
      for (auto& c : accCells(acc, true)) cells.push_back(std::move(c));
      // The outer text is part of the row id because the same inner text can occur in several
      // groups.
      group.rows.push_back({outerText + "|" + std::string(i), std::move(cells)});
      sum.add(acc.count, acc.travel, acc.search, acc.spent, acc.amount);
    }
    // Totals are rebuilt from the group's sums instead of from formatted cells, and leave the
    // average out.
    group.totals = accCells(sum, false);
    group.totalLabel = "Total";
    grand.add(sum.count, sum.travel, sum.search, sum.spent, sum.amount);
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = accCells(grand, false);
  table.grandTotalLabel = "Total général";

  ReportDocument doc = document(firstRecordAgencyName(stores, "appointment", input.entityIds), spec.title,
                                std::to_string(validated) + " interventions validées", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// Works out the loading stages for a report from its two axes, so it must cover whatever Context
// and buildCrossTab read for them. A stage can refer to a name given in an earlier one, as in
// "appointments.SiteClientId", which fixes the order. For technicians by sale type the stages are
// appointments, then supporting technicians and quotations, then the saleType, interventionType,
// technician and agency tables.
LoadPlan crossTabPlan(const CrossTabSpec& spec) {
  const bool perTechnician = spec.outer == Axis::Technician;
  const bool analytic = spec.outer == Axis::Analytic || spec.inner == Axis::Analytic;
  std::vector<LoadSpec> second, third, tables;
  if (perTechnician) second.push_back(children("", "interventionSupportTechnician", "AppointmentId", "selection"));
  if (analytic) {
    second.push_back(byId("siteClients", "siteClient", "appointments.SiteClientId"));
    third.push_back(byId("", "client", "siteClients.ClientId"));
    tables.push_back(table("analytic"));
  }
  if (spec.inner == Axis::SaleType) {
    second.push_back(byId("", "quotation", "appointments.QuotationId"));
    tables.push_back(table("saleType"));
  }
  // The sale type axis needs the intervention types as well, because saleTypeOf falls back on them
  // when the quotation gives nothing.
  if (spec.outer == Axis::Type || spec.inner == Axis::Type || spec.inner == Axis::SaleType) tables.push_back(table("interventionType"));
  if (perTechnician || spec.inner == Axis::MainTechnician) tables.push_back(table("technician"));
  if (spec.inner == Axis::StatCode) tables.push_back(table("interventionStatisticCode"));
  tables.push_back(agencies());
  LoadPlan plan = {{byId("appointments", "appointment", "selection")}};
  // Stages with nothing to load are left out of the plan.
  if (!second.empty()) plan.push_back(std::move(second));
  if (!third.empty()) plan.push_back(std::move(third));
  plan.push_back(std::move(tables));
  return plan;
}

// ---- Detailed tracking.

ReportDocument buildDetailedTracking(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  // Unlike the cross-tabs, this report does not filter on validation. The groups below keep raw
  // pointers into these records, so selected has to stay alive until the table is built.
  const auto selected = selectedRecords(stores, "appointment", input.entityIds);
  Table technicians(stores, "technician"), states(stores, "appointmentState"), slots(stores, "timeSlot"),
      analytics(stores, "analytic"), siteClients(stores, "siteClient"), sites(stores, "site"), addresses(stores, "address");
  ClientNames names(stores);

  struct Group {
    std::string_view technicianId;
    std::string_view name;
    std::vector<const Value*> appointments;
  };
  std::vector<Group> groups;
  // Maps a technician to a position in groups, not to an address, because the vector may move its
  // elements as it grows.
  std::unordered_map<std::string_view, std::size_t> at;
  for (const auto& r : selected) {
    const auto t = sv(*r, "TechnicianId");
    // The size before the push is the index the new group will get. Appointments without a
    // technician share the group of the empty id.
    auto [it, added] = at.emplace(t, groups.size());
    if (added) groups.push_back({t, t.empty() ? std::string_view() : technicians.name(t), {}});
    groups[it->second].appointments.push_back(r.get());
  }
  // Sorting makes the indices in the map stale, so it has to wait until all the appointments have
  // been distributed.
  sortByText(groups, [](const Group& g) { return g.name; });

  ReportTable table;
  table.columns = {{"date", "Date", 22.0, ""},          {"client", "Client", std::nullopt, ""},
                   {"state", "État / Analytique", 26.0, ""}, {"times", "Temps", 30.0, ""},
                   {"presence", "Arrivée / Départ", 24.0, ""}, {"meal", "Panier / Repas", 24.0, "right"},
                   {"ht", "H.T.", 20.0, "right"}};
  for (auto& g : groups) {
    // Dates are compared as text, and appointments with the same start keep the order of the
    // selection.
    std::stable_sort(g.appointments.begin(), g.appointments.end(),
                     [](const Value* a, const Value* b) { return sv(*a, "StartDatetime") < sv(*b, "StartDatetime"); });
    ReportGroup group;
    group.id = g.technicianId.empty() ? "(sans)" : std::string(g.technicianId);
    const std::string name = g.technicianId.empty() ? std::string("Sans technicien") : std::string(g.name);
    group.headerLabel = name + " (" + plural(g.appointments.size(), "intervention") + ")";
    for (const Value* ap : g.appointments) {
      const Value& a = *ap;
      const auto siteClient = sv(a, "SiteClientId");
      // Follows the site client to its site, then to the site's address, to find the city.
      const auto city = addresses.text(sites.text(siteClients.text(siteClient, "SiteId"), "AddressId"), "City");
      std::vector<CellEntry> times;
      const std::pair<const char*, const char*> timeFields[] = {
          {"Durée", "Duration"}, {"Trajet", "TravelTime"}, {"Recherche", "SearchTime"}, {"Passé", "SpentTime"}};
      // Durations of zero get no line, so the cell shows just the times that were filled in. The
      // arrival and departure hours below follow the same rule.
      for (const auto& [label, field] : timeFields)
        if (const long long m = durationOf(a, field); m != 0) times.push_back(line(label, Cell::minutes(static_cast<double>(m))));
      std::vector<CellEntry> presence;
      for (const char* field : {"ArrivalHour", "DepartureHour"})
        if (const long long m = durationOf(a, field); m != 0) presence.push_back(line(Cell::minutes(static_cast<double>(m))));
      std::vector<CellEntry> meal;
      // Type 1 prints the cost as "Panier" and type 2 as "Repas"; with any other value the cell
      // has no lines.
      const auto mealType = numberField(a, "MealType");
      if (mealType == 1.0) meal.push_back(line("Panier", Cell::money(amountOf(a, "MealCost"))));
      if (mealType == 2.0) meal.push_back(line("Repas", Cell::money(amountOf(a, "MealCost"))));
      std::vector<CellEntry> state = {line(states.label(sv(a, "AppointmentStateId"))),
                                      line("Analytique", analytics.text(sv(a, "AnalyticId"), "Code"))};
      if (flag(a, "ClientAbsent")) state.push_back(line("Absent"));
      group.rows.push_back({std::string(g.technicianId) + "-" + std::string(sv(a, "Id")),
                            {{"date", lines({line(Cell::date(std::string(sv(a, "StartDatetime")))), line(slots.label(sv(a, "TimeSlotId")))})},
                             {"client", lines({line(sv(a, "AppointmentNumber")), line(names.ofSiteClient(siteClient)), line(city)})},
                             {"state", lines(std::move(state))},
                             {"times", lines(std::move(times))},
                             {"presence", lines(std::move(presence))},
                             {"meal", lines(std::move(meal))},
                             {"ht", Cell::money(amountOf(a, "TotalAmountWithoutTax"))}}});
    }
    table.groups.push_back(std::move(group));
  }
  ReportDocument doc = document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Activité, suivi détaillé",
                                std::to_string(selected.size()) + " interventions", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Technicians' activity.

ReportDocument buildTechnicians(const ReportInput& input) {
  // Sorts each selected appointment into one bucket of its main technician, then prints one row
  // per technician. Supporting technicians are not taken into account here, nor is validation.
  store::StoreRegistry& stores = input.stores;
  const auto selected = selectedRecords(stores, "appointment", input.entityIds);
  Table technicians(stores, "technician"), types(stores, "interventionType");
  // Buckets: maintenance under contract, out of contract, collective; the same for repairs;
  // construction site; absent.
  enum { MSC, MHC, MCOLL, RSC, RHC, RCOLL, SITE, ABSENT, BUCKETS };
  // The minutes are spent time alone, without travel or search.
  struct Bucket {
    long long count = 0, minutes = 0;
  };
  struct Row {
    std::string_view technicianId;
    std::string_view name;
    Bucket buckets[BUCKETS];
  };
  std::vector<Row> rows;
  std::unordered_map<std::string_view, std::size_t> at;
  for (const auto& r : selected) {
    const Value& a = *r;
    const auto t = sv(a, "TechnicianId");
    auto [it, added] = at.emplace(t, rows.size());
    // The empty braces set the counters of all the buckets to zero.
    if (added) rows.push_back({t, t.empty() ? std::string_view() : technicians.name(t), {}});
    int bucket;
    if (flag(a, "ClientAbsent"))
      bucket = ABSENT;
    else if (const Value* type = types.get(sv(a, "InterventionTypeId")); type && flag(*type, "ConstructionSite"))
      bucket = SITE;
    else {
      // The order of the enum matters: contract, out of contract and collective follow one another
      // from each base. A repair outside any contract is RSC + 1, which is RHC. A collective
      // contract is tested first and wins over the UnderContract flag. This point is reached just
      // for visits that are neither absent nor on a construction site.
      const int base = flag(a, "MaintenanceVisit") ? MSC : RSC;
      bucket = !sv(a, "CollectiveContractId").empty() ? base + 2 : flag(a, "UnderContract") ? base : base + 1;
    }
    Bucket& b = rows[it->second].buckets[bucket];
    ++b.count;
    b.minutes += durationOf(a, "SpentTime");
  }
  sortByText(rows, [](const Row& r) { return r.name; });

  // Gives a count and a duration in one text, with the minutes formatted by hhmm.
  auto value = [](const Bucket& b) { return std::to_string(b.count) + " - " + hhmm(b.minutes); };
  // Prints the three contract buckets that start at base, so it must be called with MSC or RSC.
  // Buckets without appointments get no line.
  auto three = [&](const Row& r, int base) {
    std::vector<CellEntry> entries;
    const std::pair<const char*, int> kinds[] = {{"S.C.", base}, {"H.C.", base + 1}, {"Coll.", base + 2}};
    for (const auto& [label, b] : kinds)
      if (r.buckets[b].count) entries.push_back(line(label, value(r.buckets[b])));
    return lines(std::move(entries));
  };
  auto single = [&](const Bucket& b) {
    std::vector<CellEntry> entries;
    if (b.count) entries.push_back(line("", value(b)));
    return lines(std::move(entries));
  };
  ReportTable table;
  table.columns = {{"technician", "Technicien", std::nullopt, ""}, {"maintenance", "Entretiens", 34.0, ""},
                   {"repair", "Dépannages", 34.0, ""},             {"constructionSite", "Chantiers", 22.0, ""},
                   {"absent", "Absents", 22.0, ""},                 {"total", "Total", 24.0, "right"}};
  // The table has a single group with no header and no totals, since each row carries its own
  // total.
  ReportGroup all;
  all.id = "all";
  for (const auto& r : rows) {
    Bucket total;
    // Stops at SITE, so absences are left out of the total though they have their own column. A
    // bucket added to the enum counts in the total only if it lies between MSC and SITE.
    for (int b = MSC; b <= SITE; ++b) {
      total.count += r.buckets[b].count;
      total.minutes += r.buckets[b].minutes;
    }
    all.rows.push_back({r.technicianId.empty() ? "(sans)" : std::string(r.technicianId),
                        {{"technician", text(r.technicianId.empty() ? std::string_view("Sans technicien") : r.name)},
                         {"maintenance", three(r, MSC)},
                         {"repair", three(r, RSC)},
                         {"constructionSite", single(r.buckets[SITE])},
                         {"absent", single(r.buckets[ABSENT])},
                         {"total", text(value(total))}}});
  }
  table.groups.push_back(std::move(all));
  ReportDocument doc = document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Activité des techniciens",
                                std::to_string(selected.size()) + " interventions", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

}  // namespace

// The list is built on the first call and kept for the life of the program, so the reference
// returned stays valid.
const std::vector<ReportDefinition>& activityAnalysisReports() {
  static const std::vector<ReportDefinition> reports = [] {
    std::vector<ReportDefinition> out;
    // Each builder captures its spec by reference. This holds after the loop because spec refers
    // to an element of CROSS_TABS, which has static storage; iterating over a temporary copy would
    // leave the builders dangling.
    for (const auto& spec : CROSS_TABS)
      out.push_back({spec.id, "appointment", crossTabPlan(spec), ACTIVITY_LOADING, false,
                     [&spec](const ReportInput& input) { return buildCrossTab(spec, input); }});
    // The stages follow the references: site clients need the appointments, clients and sites need
    // the site clients, and addresses and entities need those. A store read by
    // buildDetailedTracking has to appear here too.
    out.push_back({"activity-detailed-tracking",
                   "appointment",
                   {{byId("appointments", "appointment", "selection")},
                    {byId("siteClients", "siteClient", "appointments.SiteClientId")},
                    {byId("clients", "client", "siteClients.ClientId"), byId("sites", "site", "siteClients.SiteId")},
                    {byId("", "address", "sites.AddressId"), byId("", "legalEntity", "clients.LegalEntityId"),
                     byId("", "physicalEntity", "clients.PhysicalEntityId"), table("technician"), table("appointmentState"),
                     table("timeSlot"), table("analytic"), agencies()}},
                   ACTIVITY_LOADING,
                   false,
                   buildDetailedTracking});
    out.push_back({"activity-technicians",
                   "appointment",
                   {{byId("appointments", "appointment", "selection")},
                    {table("technician"), table("interventionType"), agencies()}},
                   ACTIVITY_LOADING,
                   false,
                   buildTechnicians});
    return out;
  }();
  return reports;
}

}  // namespace vorlane::reports
