// The articles of appointments, invoiced or not yet invoiced, per article, per residence or per
// technician; the article list and the detailed tariff.
#include <map>

#include "activity_support.hpp"
#include "vorlane/reports/activity_reports.hpp"

namespace vorlane::reports {
namespace {

using namespace act;

// Builds tables of articles from records held in the stores, and registers each report with the
// plan that loads those records. The appointment reports share one builder: it keeps the selected
// appointments' lines that are invoiced, or those that are not, drops appointments outside the
// scope, then groups the rest as the layout asks. Line values are summed unrounded through groups
// to the grand total and rounded when they become cells. The article list and the tariff sort the
// selected articles and write their rows directly. The builders read the stores, so a report's
// plan has to run first.
enum class Lines { Invoiced, Uninvoiced };
// All keeps every selected appointment. Both other values drop appointments that have a
// QuotationId; WithTechnician also makes the builder read the support technicians.
enum class Scope { All, WithoutQuotation, WithTechnician };
// Picks the branch in buildArticleReport and the extra load steps in articlePlan, so a new value
// needs a case in both. Detail and Summary share the grouping by article and differ in their rows:
// one per line, or one per article.
enum class Layout { Detail, Summary, Residence, Technician };

// One appointment report as data. The line filter, the scope and the layout are independent
// choices, so a report that combines existing values needs a new table entry and no new code.
struct ArticleReportSpec {
  const char* id;
  const char* title;
  Lines lines;
  Scope scope;
  Layout layout;
};

// articleReports() turns each entry into a definition that refers back to it, so the entries have
// to live as long as the program. The id is what the report is registered under.
const ArticleReportSpec ARTICLE_REPORTS[] = {
    {"appointment-invoiced-articles-detail", "Articles facturés détaillés", Lines::Invoiced, Scope::All, Layout::Detail},
    {"appointment-uninvoiced-articles-detail", "Articles facturés non détaillés", Lines::Uninvoiced, Scope::All, Layout::Detail},
    {"appointment-uninvoiced-articles", "Articles non facturés", Lines::Uninvoiced, Scope::WithoutQuotation, Layout::Summary},
    {"appointment-invoiced-articles-residence", "Articles facturés par résidence", Lines::Invoiced, Scope::All, Layout::Residence},
    {"appointment-uninvoiced-articles-residence", "Articles non facturés par résidence", Lines::Uninvoiced, Scope::WithoutQuotation,
     Layout::Residence},
    {"appointment-uninvoiced-articles-technician", "Articles non facturés par technicien", Lines::Uninvoiced, Scope::WithTechnician,
     Layout::Technician},
};

// Running sums of raw values. Rounding is left to measureCells, because rounding each line before
// adding would let small differences pile up in the totals.
struct Measures {
  double quantity = 0, amount = 0, cost = 0;
  void add(const Measures& m) {
    quantity += m.quantity;
    amount += m.amount;
    cost += m.cost;
  }
};
// The amount is the line's stored total, while the cost is worked out from a unit price. A line
// with Quantity 3, TotalAmount 30 and CostPrice 4.5 gives 3, 30 and 13.5.
Measures measuresOf(const Value& line) {
  const double q = amountOf(line, "Quantity");
  return {q, amountOf(line, "TotalAmount"), q * amountOf(line, "CostPrice")};
}
// The cell keys must match the column keys of the layouts, which append these cells to their own.
// Two lines of 10.004 each show 10.00, but their total is rounded from 20.008 and shows 20.01.
Cells measureCells(const Measures& m) {
  return {{"quantity", Cell::quantity(m.quantity)}, {"amount", Cell::money(calc::round2(m.amount))}, {"cost", Cell::money(calc::round2(m.cost))}};
}
// A null article gives an empty text, so the result of a table lookup can be passed straight in.
// Reference "AB1" with Type "X" gives "AB1 · X"; without a Type the separator is left out too.
std::string articleText(const Value* article) {
  if (!article) return {};
  std::string out(sv(*article, "Reference"));
  if (auto type = sv(*article, "Type"); !type.empty()) out += " · " + std::string(type);
  return out;
}

ReportDocument buildArticleReport(const ArticleReportSpec& spec, const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  // The records stay held here until the document is returned. The pointers and text views taken
  // from them below depend on that.
  const auto selected = selectedRecords(stores, "appointment", input.entityIds);
  Table articles(stores, "article"), residences(stores, "residence"), technicians(stores, "technician");
  ClientNames names(stores);
  IdSet ids;
  for (const auto& a : selected) ids.insert(sv(*a, "Id"));
  // Ids of the lines that some invoicePayingClient record names. They are collected without regard
  // to the selection, since the set is only asked about lines already known to belong to it.
  IdSet paid;
  Table(stores, "invoicePayingClient").each([&](const Value& p) {
    if (auto l = sv(p, "AppointmentLineId"); !l.empty()) paid.insert(l);
  });
  // The lines taken, per appointment, in cache order.
  std::unordered_map<std::string_view, std::vector<const Value*>> linesOf;
  // The same lines as in linesOf, but in one flat list. Detail and Summary group across
  // appointments and read this one; Residence and Technician go appointment by appointment and
  // read linesOf.
  std::vector<const Value*> allLines;
  Table(stores, "appointmentLine").each([&](const Value& l) {
    // Lines without an article have nothing to be grouped under. The test uses all selected
    // appointments, as the scope is applied later.
    if (sv(l, "ArticleId").empty() || !ids.contains(sv(l, "AppointmentId"))) return;
    // Either sign is enough: the line's own Invoice flag, or a paying client record that names the
    // line. The set of paid ids must therefore be complete before this pass starts.
    const bool invoiced = flag(l, "Invoice") || paid.contains(sv(l, "Id"));
    if (invoiced != (spec.lines == Lines::Invoiced)) return;
    // The pointer and the view outlive this callback, so the stored lines must not be replaced or
    // removed until the document is built.
    linesOf[sv(l, "AppointmentId")].push_back(&l);
    allLines.push_back(&l);
  });
  // Further technicians per appointment, filled for the technician scope only; in the other
  // reports the map stays empty.
  std::unordered_map<std::string_view, std::vector<std::string_view>> supports;
  if (spec.scope == Scope::WithTechnician)
    Table(stores, "interventionSupportTechnician").each([&](const Value& s) {
      if (ids.contains(sv(s, "AppointmentId")) && !sv(s, "TechnicianId").empty()) supports[sv(s, "AppointmentId")].push_back(sv(s, "TechnicianId"));
    });

  // The scope is applied here. Any scope other than All requires an empty QuotationId, so
  // WithTechnician excludes quotations as well; its need for a technician is checked in the
  // Technician branch.
  std::vector<const Value*> appointments;
  for (const auto& a : selected)
    if (spec.scope == Scope::All || sv(*a, "QuotationId").empty()) appointments.push_back(a.get());
  // allLines was gathered before the scope was applied and may hold lines of appointments dropped
  // since. The article grouping uses this set to leave them out.
  IdSet kept;
  for (const Value* a : appointments) kept.insert(sv(*a, "Id"));
  std::unordered_map<std::string_view, std::string_view> numberOf;
  for (const Value* a : appointments) numberOf.emplace(sv(*a, "Id"), sv(*a, "AppointmentNumber"));

  ReportTable table;
  // n and m feed the subtitle: appointments and groups. n starts as the number of appointments in
  // scope, with or without matching lines; the Technician branch counts its own.
  std::size_t n = appointments.size(), m = 0;
  std::string unit;
  Measures grand;
  if (spec.layout == Layout::Detail || spec.layout == Layout::Summary) {
    struct Group {
      std::string_view articleId;
      std::vector<const Value*> lines;
    };
    std::vector<Group> groups;
    // Maps an article id to its position in groups. The positions hold only until groups is
    // sorted, so the map must not be used after that.
    std::unordered_map<std::string_view, std::size_t> at;
    for (const Value* l : allLines) {
      if (!kept.contains(sv(*l, "AppointmentId"))) continue;
      // One lookup both finds and registers the article: a new id gets the current size, which is
      // the position the next push_back fills. With two groups present, a third article is stored
      // as 2 and lands at index 2.
      auto [it, added] = at.emplace(sv(*l, "ArticleId"), groups.size());
      if (added) groups.push_back({sv(*l, "ArticleId"), {}});
      groups[it->second].lines.push_back(l);
    }
    sortNatural(groups, [&](const Group& g) { return articles.text(g.articleId, "Reference"); });
    m = groups.size();
    unit = "articles";
    if (spec.layout == Layout::Detail) {
      table.columns = {{"appointment", "Intervention", std::nullopt, ""}, {"quantity", "Quantité", 20.0, "right"},
                       {"amount", "Montant", 26.0, "right"},             {"cost", "Coût", 26.0, "right"}};
      for (const auto& g : groups) {
        ReportGroup group;
        group.id = std::string(g.articleId);
        group.headerLabel = articleText(articles.get(g.articleId));
        Measures sum;
        for (const Value* l : g.lines) {
          // Adding comes before the Type test, so a line of Type "C" counts in the group's totals
          // although it gets no row.
          sum.add(measuresOf(*l));
          if (sv(*l, "Type") == "C") continue;
          // Rows carry the appointment and the quantity; the amount and cost columns are filled in
          // the totals alone. The lookup in numberOf finds its key, since the lines were filtered
          // by the same appointments that filled the map.
          group.rows.push_back({std::string(sv(*l, "Id")),
                                {{"appointment", text(numberOf[sv(*l, "AppointmentId")])}, {"quantity", Cell::quantity(amountOf(*l, "Quantity"))}}});
        }
        group.totals = measureCells(sum);
        group.totalLabel = "Total";
        grand.add(sum);
        table.groups.push_back(std::move(group));
      }
    } else {
      table.columns = {{"reference", "Référence", std::nullopt, ""}, {"type", "Type", 14.0, ""}, {"quantity", "Quantité", 20.0, "right"},
                       {"amount", "Montant", 26.0, "right"},         {"cost", "Coût", 26.0, "right"}};
      // The summary is a single group with one row per article. It has no totals of its own, as
      // the grand total already covers it.
      ReportGroup all;
      all.id = "all";
      for (const auto& g : groups) {
        Measures sum;
        for (const Value* l : g.lines) sum.add(measuresOf(*l));
        grand.add(sum);
        Cells cells = {{"reference", text(articles.text(g.articleId, "Reference"))}, {"type", text(articles.text(g.articleId, "Type"))}};
        for (auto& c : measureCells(sum)) cells.push_back(std::move(c));
        all.rows.push_back({std::string(g.articleId), std::move(cells)});
      }
      table.groups.push_back(std::move(all));
    }
  } else if (spec.layout == Layout::Residence) {
    table.columns = {{"article", "Article", std::nullopt, ""}, {"appointment", "Intervention", 24.0, ""}, {"client", "Client", 40.0, ""},
                     {"quantity", "Quantité", 18.0, "right"},  {"amount", "Montant", 24.0, "right"},       {"cost", "Coût", 24.0, "right"}};
    // Keeps the sort texts next to the finished row, because the row itself holds cells and the
    // order is by client, appointment number and article.
    struct Row {
      std::string client, number, article;
      ReportRow row;
    };
    struct Group {
      std::string key, label;
      std::vector<Row> rows;
      Measures sum;
    };
    std::vector<Group> groups;
    std::unordered_map<std::string, std::size_t> at;
    for (const Value* a : appointments) {
      auto it = linesOf.find(sv(*a, "Id"));
      // Appointments without a matching line open no residence group.
      if (it == linesOf.end()) continue;
      // An appointment is listed under its site's client and under its paying client, once if they
      // are the same. With clients C1 and C2, each line gives two rows and is added to the sums
      // twice, even when both live in one residence.
      std::vector<std::string_view> clients;
      for (auto c : {names.clientIdOf(sv(*a, "SiteClientId")), sv(*a, "PayingClientId")})
        if (!c.empty() && std::find(clients.begin(), clients.end(), c) == clients.end()) clients.push_back(c);
      for (auto clientId : clients) {
        const Value* client = names.client(clientId);
        const std::string residenceId(client ? sv(*client, "ResidenceId") : std::string_view());
        // An unknown client and a client without a residence share one group under this key. The
        // key, not the label, marks the group, so the ordering below cannot confuse it with a
        // residence of the same name.
        const std::string key = residenceId.empty() ? "__none__" : residenceId;
        auto [pos, added] = at.emplace(key, groups.size());
        if (added) groups.push_back({key, residenceId.empty() ? "Sans résidence" : std::string(residences.name(residenceId)), {}, {}});
        // The reference is taken after the possible push_back, which may move the vector's
        // elements. It must not be kept for the next client.
        Group& g = groups[pos->second];
        for (const Value* l : it->second) {
          const Measures mm = measuresOf(*l);
          g.sum.add(mm);
          const std::string article = articleText(articles.get(sv(*l, "ArticleId")));
          Cells cells = {{"article", text(article)}, {"appointment", text(sv(*a, "AppointmentNumber"))}, {"client", text(names.of(clientId))}};
          for (auto& c : measureCells(mm)) cells.push_back(std::move(c));
          // The client id is part of the row id because the same line can appear once for each of
          // two clients; the line id alone would then be repeated.
          g.rows.push_back({names.of(clientId), std::string(sv(*a, "AppointmentNumber")), article,
                            {std::string(clientId) + "-" + std::string(sv(*l, "Id")), std::move(cells)}});
        }
      }
    }
    // "Sans résidence" last, the others by label.
    sortNatural(groups, [](const Group& g) { return g.label; });
    // The partition has to be stable, or the label order just made would be lost. Without this
    // step the group would sit among the residences starting with S.
    std::stable_partition(groups.begin(), groups.end(), [](const Group& g) { return g.key != "__none__"; });
    m = groups.size();
    unit = "résidences";
    for (auto& g : groups) {
      sortByTexts(g.rows, [](const Row& r) { return std::vector<std::string>{r.client, r.number, r.article}; }, true);
      ReportGroup group;
      group.id = g.key;
      group.headerLabel = g.label;
      for (auto& r : g.rows) group.rows.push_back(std::move(r.row));
      group.totals = measureCells(g.sum);
      group.totalLabel = "Total";
      grand.add(g.sum);
      table.groups.push_back(std::move(group));
    }
  } else {
    table.columns = {{"client", "Client", std::nullopt, ""}, {"quantity", "Quantité", 20.0, "right"},
                     {"amount", "Montant", 26.0, "right"},   {"cost", "Coût", 26.0, "right"}};
    // The sum of one client within one technician's group. The key identifies the client, and the
    // name serves for display and sorting.
    struct ClientSum {
      std::string key, name;
      Measures sum;
    };
    struct Group {
      std::string_view technicianId;
      std::vector<ClientSum> clients;
      Measures sum;
    };
    std::vector<Group> groups;
    std::unordered_map<std::string_view, std::size_t> at;
    // Counted afresh, because appointments without a technician or without a matching line do not
    // appear in this layout.
    n = 0;
    for (const Value* a : appointments) {
      // The appointment's own technician comes first, then the support technicians. The check for
      // duplicates matters: a technician named in both places would otherwise receive the
      // appointment's sum twice.
      std::vector<std::string_view> techs;
      if (!sv(*a, "TechnicianId").empty()) techs.push_back(sv(*a, "TechnicianId"));
      if (auto it = supports.find(sv(*a, "Id")); it != supports.end())
        for (auto t : it->second)
          if (std::find(techs.begin(), techs.end(), t) == techs.end()) techs.push_back(t);
      auto it = linesOf.find(sv(*a, "Id"));
      if (techs.empty() || it == linesOf.end()) continue;
      ++n;
      // The sum is worked out once and given in full to each technician, not shared out. An amount
      // of 100 with two technicians shows 100 under each and adds 200 to the grand total.
      Measures sum;
      for (const Value* l : it->second) sum.add(measuresOf(*l));
      const auto clientId = names.clientIdOf(sv(*a, "SiteClientId"));
      // Appointments whose site leads to no client are gathered under one key, so they form a
      // single row per technician.
      const std::string key = clientId.empty() ? "__none__" : std::string(clientId);
      for (auto t : techs) {
        auto [pos, added] = at.emplace(t, groups.size());
        if (added) groups.push_back({t, {}, {}});
        Group& g = groups[pos->second];
        auto c = std::find_if(g.clients.begin(), g.clients.end(), [&](const ClientSum& x) { return x.key == key; });
        // insert returns an iterator to the new element, so c is valid below whether the client
        // was found or just added.
        if (c == g.clients.end()) c = g.clients.insert(g.clients.end(), {key, names.of(clientId), {}});
        c->sum.add(sum);
        g.sum.add(sum);
      }
    }
    sortNatural(groups, [&](const Group& g) { return technicians.name(g.technicianId); });
    m = groups.size();
    unit = "techniciens";
    for (auto& g : groups) {
      sortNatural(g.clients, [](const ClientSum& c) { return c.name; });
      ReportGroup group;
      group.id = std::string(g.technicianId);
      group.headerLabel = std::string(technicians.name(g.technicianId));
      for (auto& c : g.clients) {
        Cells cells = {{"client", text(c.name)}};
        for (auto& x : measureCells(c.sum)) cells.push_back(std::move(x));
        // The same client can appear under several technicians, so the technician id is needed to
        // keep row ids apart.
        group.rows.push_back({std::string(g.technicianId) + "-" + c.key, std::move(cells)});
      }
      group.totals = measureCells(g.sum);
      group.totalLabel = "Total";
      grand.add(g.sum);
      table.groups.push_back(std::move(group));
    }
  }
  // The grand total comes from the unrounded group sums, so it can differ by a cent from the sum
  // of the totals shown.
  table.grandTotals = measureCells(grand);
  table.grandTotalLabel = "Total général";
  ReportDocument doc = document(firstRecordAgencyName(stores, "appointment", input.entityIds), spec.title,
                                std::to_string(n) + " interventions · " + std::to_string(m) + " " + unit, input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// Each inner list is one step. A step refers to the selection or to names given in earlier steps,
// such as "lines.ArticleId", so the order matters. A store newly read by buildArticleReport needs
// its load here too.
LoadPlan articlePlan(const ArticleReportSpec& spec) {
  LoadPlan plan = {{byId("appointments", "appointment", "selection")},
                   {children("lines", "appointmentLine", "AppointmentId", "selection")},
                   // Every line's record: a line flagged Invoice has none to look for, and
                   // asking for it costs no more than filtering the ids.
                   {children("", "invoicePayingClient", "AppointmentLineId", "lines.Id"), byId("", "article", "lines.ArticleId")}};
  // The residence layout follows both the site's client and the paying client, down to their names
  // and residences. The technician layout follows the site's client only, because its builder does
  // not look at the payer.
  if (spec.layout == Layout::Residence) {
    plan.push_back({byId("siteClients", "siteClient", "appointments.SiteClientId")});
    plan.push_back({byId("clients", "client", "siteClients.ClientId"), byId("payers", "client", "appointments.PayingClientId")});
    plan.push_back({byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                    byId("", "legalEntity", "payers.LegalEntityId"), byId("", "physicalEntity", "payers.PhysicalEntityId"),
                    byId("", "residence", "clients.ResidenceId"), byId("", "residence", "payers.ResidenceId"), agencies()});
  } else if (spec.layout == Layout::Technician) {
    plan.push_back({children("", "interventionSupportTechnician", "AppointmentId", "selection"),
                    byId("siteClients", "siteClient", "appointments.SiteClientId")});
    plan.push_back({byId("clients", "client", "siteClients.ClientId")});
    plan.push_back({byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                    table("technician"), agencies()});
  } else {
    plan.push_back({agencies()});
  }
  return plan;
}

// ---- Article list.

ReportDocument buildArticleList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const std::string order = choiceParam(input.params, "sortOrder", "reference");
  auto selected = selectedRecords(stores, "article", input.entityIds);
  Table families(stores, "articleFamily"), suppliers(stores, "articleSupplier");
  IdSet ids;
  for (const auto& a : selected) ids.insert(sv(*a, "Id"));
  // The first non-empty Location met for an article wins, as emplace does not overwrite. Depots
  // with "", "A3" and "B1", in that order, give "A3".
  std::unordered_map<std::string_view, std::string_view> locationOf;
  Table(stores, "articleDepot").each([&](const Value& d) {
    const auto article = sv(d, "ArticleId");
    if (ids.contains(article) && !sv(d, "Location").empty()) locationOf.emplace(article, sv(d, "Location"));
  });
  // The sort choice is split into what breaks the list into groups and what orders the rows
  // inside. "supplier-designation" sets bySupplier and byLabel; "reference" sets none of the three
  // and gives one group ordered by Reference.
  const bool byFamily = order == "family-designation" || order == "family-reference";
  const bool bySupplier = order == "supplier-designation" || order == "supplier-reference";
  const bool byLabel = order == "designation" || order == "family-designation" || order == "supplier-designation";
  // Used both as the first sort text and as the group test, so articles of one group stand next to
  // each other. It compares labels, not ids: two families with the same label fall into one group.
  auto breakOf = [&](const Value& a) -> std::string {
    if (byFamily) return std::string(families.label(sv(a, "ArticleFamilyId")));
    if (bySupplier) return std::string(suppliers.name(sv(a, "ArticleSupplierId")));
    return {};
  };
  sortByTexts(
      selected,
      [&](const store::RecordPtr& a) { return std::vector<std::string>{breakOf(*a), std::string(sv(*a, byLabel ? "Label" : "Reference"))}; },
      true);
  ReportTable table;
  table.columns = {{"reference", "Référence", 26.0, ""},     {"supplierReference", "Réf. fournisseur", 26.0, ""},
                   {"designation", "Désignation", std::nullopt, ""}, {"location", "Stockage", 20.0, ""},
                   {"purchasePrice", "P.A.", 20.0, "right"}, {"purchaseDate", "Date", 18.0, ""},
                   {"salePrice", "P.V. HT", 20.0, "right"}};
  std::string current;
  for (const auto& r : selected) {
    const Value& a = *r;
    const std::string b = breakOf(a);
    // The test for no groups is needed for the first article. Its break text may be empty, equal
    // to the initial value of current, and it would then have no group to go into.
    if (table.groups.empty() || ((byFamily || bySupplier) && b != current)) {
      ReportGroup group;
      if (byFamily || bySupplier) {
        // The id is built from the group's position, as in "family-0" and "family-1", so it
        // depends on the sort order and is not tied to the family or supplier record.
        group.id = std::string(byFamily ? "family-" : "supplier-") + std::to_string(table.groups.size());
        group.headerLabel = !b.empty() ? b : byFamily ? "Sans famille" : "Sans fournisseur";
      } else {
        group.id = "all";
      }
      current = b;
      table.groups.push_back(std::move(group));
    }
    auto location = locationOf.find(sv(a, "Id"));
    table.groups.back().rows.push_back({std::string(sv(a, "Id")),
                                        {{"reference", text(sv(a, "Reference"))},
                                         {"supplierReference", text(sv(a, "ArticleReferenceFromSupplier"))},
                                         {"designation", text(sv(a, "Label"))},
                                         {"location", text(location == locationOf.end() ? std::string_view() : location->second)},
                                         {"purchasePrice", Cell::money(amountOf(a, "PurchaseUnitPrice"))},
                                         {"purchaseDate", Cell::date(std::string(sv(a, "PurchasePriceDate")))},
                                         {"salePrice", Cell::money(amountOf(a, "SaleUnitPrice"))}}});
  }
  // An empty selection still gets one group without rows.
  if (table.groups.empty()) table.groups.push_back({"all", std::nullopt, {}, std::nullopt, std::nullopt});
  ReportDocument doc = document(onlyAgencyName(stores), "Liste des articles", std::to_string(selected.size()) + " articles", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Detailed tariff.

ReportDocument buildTariffDetail(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const std::string refKind = choiceParam(input.params, "refKind", "internal");
  const std::string order = choiceParam(input.params, "sortOrder", "reference");
  auto selected = selectedRecords(stores, "article", input.entityIds);
  Table families(stores, "articleFamily"), tariffTypes(stores, "articleTariffType");
  // A company rate that is absent or not a number counts as 0, so the price with tax then equals
  // the price without.
  const double rate1 = numberOf(companyValue(stores, "vatIncludingRate1")).value_or(0);
  const double rate2 = numberOf(companyValue(stores, "vatIncludingRate2")).value_or(0);
  std::string label1 = "TTC " + toText(Value(rate1)), label2 = "TTC " + toText(Value(rate2));
  // Equal rates would give two columns with the same heading, so a number is added to tell them
  // apart.
  if (label1 == label2) {
    label1 += " (1)";
    label2 += " (2)";
  }
  IdSet ids;
  for (const auto& a : selected) ids.insert(sv(*a, "Id"));
  auto tariffsOf = Table(stores, "articleTariff").groupBy("ArticleId", ids);
  // The refKind choice affects the sorting and the group headings alike. Anything but "supplier"
  // uses the article's own Reference.
  auto reference = [&](const Value& a) { return std::string(sv(a, refKind == "supplier" ? "ArticleReferenceFromSupplier" : "Reference")); };
  auto family = [&](const Value& a) { return std::string(families.label(sv(a, "ArticleFamilyId"))); };
  const bool familyOrder = order == "family-designation" || order == "family-reference";
  sortByTexts(
      selected,
      [&](const store::RecordPtr& r) -> std::vector<std::string> {
        const Value& a = *r;
        if (order == "designation") return {std::string(sv(a, "Label"))};
        if (order == "family-designation") return {family(a), std::string(sv(a, "Label"))};
        if (order == "family-reference") return {family(a), reference(a)};
        if (order == "reference-designation") return {reference(a), std::string(sv(a, "Label"))};
        // Reached for "reference" and for any order not named above.
        return {reference(a)};
      },
      true);
  ReportTable table;
  table.columns = {{"tariff", "Tarif", std::nullopt, ""}, {"quantity", "Quantité", 20.0, "right"}, {"ht", "HT", 22.0, "right"},
                   {"ttc1", label1, 22.0, "right"},        {"ttc2", label2, 22.0, "right"}};
  // The tax is rounded before it is added, then the sum is rounded. At 5.5 percent, 9.99 gives a
  // tax of 0.54945, rounded to 0.55, and a price of 10.54.
  auto withVat = [](double ht, double rate) { return calc::round2(ht + calc::round2(ht * rate / 100)); };
  for (const auto& r : selected) {
    const Value& a = *r;
    ReportGroup group;
    group.id = std::string(sv(a, "Id"));
    group.headerLabel = joinNonEmpty({familyOrder ? family(a) : std::string(), reference(a), std::string(sv(a, "Label"))}, " · ");
    auto it = tariffsOf.find(sv(a, "Id"));
    // An article without tariffs still gets one row, with the three prices as stored on the
    // article; withVat is not applied to them. The suffix keeps the row id apart from the group
    // id.
    if (it == tariffsOf.end() || it->second.empty()) {
      group.rows.push_back({std::string(sv(a, "Id")) + "-standard",
                            {{"ht", Cell::money(amountOf(a, "SaleUnitPrice"))},
                             {"ttc1", Cell::money(amountOf(a, "UnitPriceIncludingTax10"))},
                             {"ttc2", Cell::money(amountOf(a, "UnitPriceIncludingTax20"))}}});
    } else {
      auto& tariffs = it->second;
      sortNatural(tariffs, [&](const Value* t) { return tariffTypes.label(sv(*t, "ArticleTariffTypeId")); });
      const double sale = amountOf(a, "SaleUnitPrice");
      for (const Value* t : tariffs) {
        const double discount = amountOf(*t, "Discount");
        // A discount other than 0 takes precedence over the tariff's Price and is a percentage of
        // the article's sale price. With a sale price of 19.99 and a discount of 15, the reduction
        // is 3.00 and the result 16.99.
        const double ht = discount == 0 ? amountOf(*t, "Price") : calc::round2(sale - calc::round2(sale * discount / 100));
        const auto quantity = numberField(*t, "Quantity");
        group.rows.push_back({std::string(sv(*t, "Id")),
                              {{"tariff", text(tariffTypes.label(sv(*t, "ArticleTariffTypeId")))},
                               {"quantity", quantity ? Cell::quantity(*quantity) : text("")},
                               {"ht", Cell::money(ht)},
                               {"ttc1", Cell::money(withVat(ht, rate1))},
                               {"ttc2", Cell::money(withVat(ht, rate2))}}});
      }
    }
    table.groups.push_back(std::move(group));
  }
  ReportDocument doc = document(onlyAgencyName(stores), "Tarif détaillé", std::to_string(selected.size()) + " articles", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

}  // namespace

// The list is built on the first call and shared by later ones. Each appointment report's callback
// captures its table entry by reference, which holds because the loop binds to the static array
// itself; looping over copies would leave the callbacks with dangling references.
const std::vector<ReportDefinition>& articleReports() {
  static const std::vector<ReportDefinition> reports = [] {
    std::vector<ReportDefinition> out;
    for (const auto& spec : ARTICLE_REPORTS)
      out.push_back({spec.id, "appointment", articlePlan(spec), "Chargement des interventions…", true,
                     [&spec](const ReportInput& input) { return buildArticleReport(spec, input); }});
    // The depots are asked for by the selected article ids, while families and suppliers need the
    // loaded articles and so come after the first step.
    out.push_back({"article-list",
                   "article",
                   {{byId("articles", "article", "selection")},
                    {byId("", "articleFamily", "articles.ArticleFamilyId"), byId("", "articleSupplier", "articles.ArticleSupplierId"), agencies()},
                    {children("", "articleDepot", "ArticleId", "selection")}},
                   "Chargement des articles…",
                   true,
                   buildArticleList});
    // Tariffs are found by ArticleId. The tariff types are requested as a table, without ids taken
    // from the tariffs.
    out.push_back({"article-tariff-detail",
                   "article",
                   {{byId("articles", "article", "selection")},
                    {children("", "articleTariff", "ArticleId", "selection")},
                    {byId("", "articleFamily", "articles.ArticleFamilyId"), table("articleTariffType"), agencies()}},
                   "Chargement des articles…",
                   true,
                   buildTariffDetail});
    return out;
  }();
  return reports;
}

}  // namespace vorlane::reports
