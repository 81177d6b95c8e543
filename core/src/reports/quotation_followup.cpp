// What became of quotations: their tracking by analytic and state, the same figures client by
// client for quotations with a paying client, and the articles that interventions linked to
// quotations used.
#include <map>

#include "vorlane/calc/money.hpp"

#include "followup_support.hpp"

namespace vorlane::reports::followup {
namespace {

// Sorts quotations into four buckets of count and amount, printed by analytic and state or by
// client, and lists the article lines of appointments tied to a quotation. classifyQuotationReturn
// fills the buckets of a row, QuotationBuckets::add sums rows into totals, and bucketCells turns
// either into cells. The columns built here and bucketCells share the keys quotes, waiting,
// converted and direct, so they have to change together. appendQuotationReports registers the
// three builders with the loads they rely on.
std::vector<ReportColumn> bucketColumns(ReportColumn first) {
  return {std::move(first),
          {"quotes", "Devis", 32.0, "right"},
          {"waiting", "En attente", 32.0, "right"},
          {"converted", "Devenus commande", 34.0, "right"},
          {"direct", "Commandes directes", 34.0, "right"}};
}

Cell bucketCell(const Bucket& b) {
  return Cell::list({entry("Nombre", countCell(b.count)), entry("Montant", Cell::money(b.amount))});
}

Cells bucketCells(const QuotationBuckets& b) {
  return {{"quotes", bucketCell(b.quotes)},
          {"waiting", bucketCell(b.waiting)},
          {"converted", bucketCell(b.converted)},
          {"direct", bucketCell(b.direct)}};
}

// The analytic code of a quotation: its own analytic with analytic entry on the documents,
// else its client's.
std::string analyticCode(store::StoreRegistry& stores, const Value& quotation, bool analyticalEntry) {
  // Only one source is consulted: with analytic entry on, a quotation without an AnalyticId does
  // not fall back on its client's.
  std::string analyticId;
  if (analyticalEntry) {
    analyticId = textField(quotation, "AnalyticId");
  } else {
    const std::string client = clientIdOfSiteClient(stores, view(quotation, "SiteClientId"));
    analyticId = fieldOf(stores, "client", client, "AnalyticId");
  }
  // An empty code is an accepted result: buildQuotationTracking gathers such quotations under
  // "Sans analytique".
  return fieldOf(stores, "analytic", analyticId, "Code");
}

ReportDocument buildQuotationTracking(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  // parameters() can be null, hence the test before the read; the setting then counts as off and
  // the client's analytic is used.
  const bool analyticalEntry = stores.parameters() && isTrue(stores.parameters()->getTypedValue("analyticalEntry"));
  const auto quotations = selection(stores, "quotation", input.entityIds);

  struct StateRow {
    std::string label;
    QuotationBuckets buckets;
  };
  // The code is repeated inside the group because the groups are later moved out of the map into a
  // vector, where the map's key is no longer at hand.
  struct Group {
    std::string code;
    std::map<std::string, StateRow> states;  // by printed state label
  };
  std::map<std::string, Group> groups;
  // Grouping goes by printed text, not by id: two analytics with the same code share a group, and
  // two states with the same label share a row.
  for (const Value* q : quotations) {
    const std::string code = analyticCode(stores, *q, analyticalEntry);
    Group& g = groups[code];
    g.code = code;
    std::string state = fieldOf(stores, "quotationState", view(*q, "QuotationStateId"), "Label");
    // The substitute label is set before the map lookup, so all quotations without a state label
    // fall in one row of their group.
    if (state.empty()) state = "Sans état";
    StateRow& row = g.states[state];
    row.label = state;
    classifyQuotationReturn(*q, row.buckets);
  }
  // The map is ordered by plain string comparison, so the groups are moved to a vector to be
  // sorted by sortBy. The second argument of sortBy has one letter for each part of the key, here
  // one. The groups left in the map are moved-from and must not be read again.
  std::vector<Group> ordered;
  for (auto& [code, g] : groups) ordered.push_back(std::move(g));
  sortBy(ordered, "n", [](const Group& g) { return sortKey({g.code}); });

  ReportTable table;
  table.columns = bucketColumns({"state", "État", std::nullopt, ""});
  QuotationBuckets grand;
  for (auto& g : ordered) {
    std::vector<StateRow> rows;
    // The rows are moved out too: from here on g.states holds only emptied rows, and the figures
    // live in rows.
    for (auto& [label, row] : g.states) rows.push_back(std::move(row));
    sortBy(rows, "n", [](const StateRow& r) { return sortKey({r.label}); });
    ReportGroup group;
    // The group without a code still needs an id of its own, hence the fixed "__none__"; the
    // printed header is chosen separately.
    group.id = g.code.empty() ? "__none__" : g.code;
    group.headerLabel = g.code.empty() ? "Sans analytique" : g.code;
    QuotationBuckets total;
    for (auto& r : rows) {
      // Totals climb one level at a time: rows into the group's total, then group totals into the
      // grand total, so each quotation counts once at each level.
      total.add(r.buckets);
      Cells cells = {{"state", text(r.label)}};
      for (auto& c : bucketCells(r.buckets)) cells.push_back(std::move(c));
      // The code is part of the row id because the same state can occur in several groups: "A|Sans
      // état" and "B|Sans état" stay distinct.
      group.rows.push_back({g.code + "|" + r.label, std::move(cells)});
    }
    grand.add(total);
    group.totals = bucketCells(total);
    group.totalLabel = "Total";
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = bucketCells(grand);
  table.grandTotalLabel = "Total général";
  return document(firstRecordAgencyName(stores, "quotation", input.entityIds), "Suivi des devis",
                  std::to_string(quotations.size()) + " devis", input, std::move(table));
}

// PayingClientId only decides whether a quotation is kept. The row it falls in is that of the
// client behind its SiteClientId, and the subtitle counts the kept quotations, not the selected
// ones.
ReportDocument buildQuotationPayerReturns(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  struct ClientRow {
    std::string clientId;
    std::string name;
    std::string reference;
    QuotationBuckets buckets;
  };
  std::vector<ClientRow> rows;
  // Holds positions in rows rather than pointers, because rows can reallocate as it grows. The
  // positions are valid only until rows is sorted.
  std::unordered_map<std::string, std::size_t> rowOf;
  std::size_t kept = 0;
  for (const Value* q : selection(stores, "quotation", input.entityIds)) {
    if (view(*q, "PayingClientId").empty()) continue;
    ++kept;
    const std::string clientId = clientIdOfSiteClient(stores, view(*q, "SiteClientId"));
    const Value* client = recordOf(stores, "client", clientId);
    // Quotations whose client record is not found share the empty key, and so one row without name
    // or reference.
    const std::string key = client ? clientId : std::string();
    // The current size is the position a new row would take. If the key is already known, emplace
    // leaves the stored position alone: the first client gets 0, the second 1, and another
    // quotation of the first client finds 0 again.
    auto [it, added] = rowOf.emplace(key, rows.size());
    if (added) {
      ClientRow row;
      row.clientId = key;
      if (client) {
        row.name = labels::clientLabelById(stores, clientId);
        row.reference = textField(*client, "Reference");
      }
      rows.push_back(std::move(row));
    }
    classifyQuotationReturn(*q, rows[it->second].buckets);
  }
  // Has to come after the last use of rowOf, whose positions no longer match once the rows are
  // reordered.
  sortBy(rows, "nn", [](const ClientRow& r) { return sortKey({r.name, r.reference}); });

  ReportTable table;
  table.columns = bucketColumns({"client", "Client", std::nullopt, ""});
  ReportGroup group;
  group.id = "all";
  QuotationBuckets grand;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ClientRow& r = rows[i];
    grand.add(r.buckets);
    std::vector<CellEntry> client = {entry(text(r.name))};
    addEntry(client, "Réf.", text(r.reference), true);
    Cells cells = {{"client", Cell::list(std::move(client))}};
    for (auto& c : bucketCells(r.buckets)) cells.push_back(std::move(c));
    // References can be empty or repeated, so the row's position completes the id: two clients
    // without a reference give "-0" and "-1".
    group.rows.push_back({r.reference + "-" + std::to_string(i), std::move(cells)});
  }
  table.groups.push_back(std::move(group));
  table.grandTotals = bucketCells(grand);
  table.grandTotalLabel = "Total général";
  return document(firstRecordAgencyName(stores, "quotation", input.entityIds), "Retours sur devis payeurs",
                  std::to_string(kept) + " devis · " + std::to_string(rows.size()) + " clients", input, std::move(table));
}

ReportDocument buildQuotationArticleOutputs(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const std::string typeFilter = choiceParam(input.params, "typeFilter", "all");
  const std::string sortOrder = choiceParam(input.params, "sortOrder", "article");
  // Stays empty for "all" and for any value not listed below, which the line filter reads as no
  // restriction.
  std::string_view onlyType;
  if (typeFilter == "piece") onlyType = "P";
  else if (typeFilter == "labour") onlyType = "M";
  else if (typeFilter == "travel") onlyType = "D";
  else if (typeFilter == "composite") onlyType = "O";

  // Keys and values point into the appointment records instead of copying them, so those records
  // must stay in place while the report is built.
  std::unordered_map<std::string_view, const Value*> appointments;  // the selected ones with a quotation
  for (const Value* a : selection(stores, "appointment", input.entityIds))
    if (!view(*a, "QuotationId").empty()) appointments.emplace(view(*a, "Id"), a);

  // Pairs a line with its appointment so that neither is looked up again. The article reference is
  // kept as text because both the sort and the article cell use it.
  struct Line {
    const Value* line;
    const Value* appointment;
    std::string articleRef;
  };
  std::vector<Line> lines;
  // Walks the cached appointment lines once and keeps those whose appointment is in the map above,
  // so cached lines of other appointments are passed over. The address of each kept line is used
  // after the walk.
  forEachCached(stores, "appointmentLine", [&](const Value& l) {
    const auto owner = appointments.find(view(l, "AppointmentId"));
    if (owner == appointments.end() || view(l, "ArticleId").empty()) return;
    const std::string_view type = view(l, "Type");
    // This test applies even with the "all" filter: a line of any other type is left out of the
    // report.
    if (type != "P" && type != "M" && type != "D" && type != "O") return;
    if (!onlyType.empty() && type != onlyType) return;
    lines.push_back({&l, owner->second, fieldOf(stores, "article", view(l, "ArticleId"), "Reference")});
  });
  // By date, lines follow the appointment's start, then its number, then the article. Otherwise
  // the article comes first and the start only separates lines of the same article.
  if (sortOrder == "date")
    sortBy(lines, "pnn", [](const Line& l) {
      return sortKey({view(*l.appointment, "StartDatetime"), view(*l.appointment, "AppointmentNumber"), l.articleRef});
    });
  else
    sortBy(lines, "np", [](const Line& l) { return sortKey({l.articleRef, view(*l.appointment, "StartDatetime")}); });

  ReportTable table;
  table.columns = {{"quotation", "Devis", 28.0, ""},     {"intervention", "Intervention", std::nullopt, ""},
                   {"article", "Article", 40.0, ""},     {"lineType", "Type", 14.0, ""},
                   {"quantity", "Quantité", 16.0, "right"}, {"invoiced", "Facturer", 16.0, ""}};
  ReportGroup group;
  group.id = "all";
  for (const Line& l : lines) {
    const Value& a = *l.appointment;
    // The quotation's id is known to be set, but its record may not be found; the line is still
    // printed, with an empty number and date.
    const Value* quotation = recordOf(stores, "quotation", view(a, "QuotationId"));
    std::vector<CellEntry> q;
    q.push_back(entry(text(quotation ? view(*quotation, "QuotationNumber") : "")));
    q.push_back(entry(text(quotation ? reportDate(view(*quotation, "Date")) : "")));
    std::string head(view(a, "AppointmentNumber"));
    const std::string date = reportDate(view(a, "StartDatetime"));
    // The separator appears only between two present parts: number 1042 with a date starts "1042 -
    // ", while a date alone stands without a dash.
    if (!date.empty()) head += head.empty() ? date : " - " + date;
    std::vector<CellEntry> intervention = {entry(text(head))};
    addEntry(intervention, "Motif", text(view(a, "InterventionReason")), true);
    const std::string technician = fieldOf(stores, "technician", view(a, "TechnicianId"), "Name");
    if (!technician.empty()) intervention.push_back(entry(text(technician)));
    group.rows.push_back(
        {textField(*l.line, "Id"),
         {{"quotation", Cell::list(std::move(q))},
          {"intervention", Cell::list(std::move(intervention))},
          {"article", Cell::list({entry(text(l.articleRef)), entry(text(view(*l.line, "Label")))})},
          {"lineType", text(outputLineTypeLabel(view(*l.line, "Type")))},
          {"quantity", Cell::quantity(amountOf(*l.line, "Quantity"))},
          {"invoiced", text(flag(*l.line, "Invoice") ? "Oui" : "Non")}}});
  }
  table.groups.push_back(std::move(group));
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Sorties articles sur devis",
                  std::to_string(lines.size()) + " lignes", input, std::move(table));
}

}  // namespace

// Walks pairs of pointers, this object's bucket and the matching one of o, so that the four
// buckets get the same treatment; a new bucket needs its pair here. Rounding at each addition
// stops binary remainders from building up: 0.1 + 0.2 is stored as 0.3, not 0.30000000000000004.
void QuotationBuckets::add(const QuotationBuckets& o) {
  for (auto [to, from] : {std::pair{&quotes, &o.quotes}, std::pair{&waiting, &o.waiting}, std::pair{&converted, &o.converted},
                          std::pair{&direct, &o.direct}}) {
    to->count += from->count;
    to->amount = calc::round2(to->amount + from->amount);
  }
}

// A quotation ordered on its own date is a direct order and goes in that bucket alone. The others
// count in quotes, and then in converted if ordered, or in waiting if neither ordered nor
// invoiced. A quotation ordered two days after its date thus adds to both quotes and converted.
void classifyQuotationReturn(const Value& quotation, QuotationBuckets& into) {
  const double amount = amountOf(quotation, "TotalAmountExcludingTax");
  const bool ordered = flag(quotation, "CustomerOrder");
  const std::string_view orderDate = view(quotation, "OrderDate");
  const std::string_view date = view(quotation, "Date");
  // Only the first ten characters are compared, which drops a time of day after a year-month-day
  // date. substr from 0 accepts shorter or empty text.
  const bool direct = ordered && orderDate.substr(0, 10) == date.substr(0, 10);
  auto add = [amount](Bucket& b) {
    b.count += 1;
    b.amount = calc::round2(b.amount + amount);
  };
  if (direct) {
    add(into.direct);
    return;
  }
  // A quotation with an invoice but no order stops at this bucket, so quotes can exceed the sum of
  // waiting and converted.
  add(into.quotes);
  if (ordered) add(into.converted);
  else if (view(quotation, "InvoiceId").empty()) add(into.waiting);
}

// Knows the same four types that buildQuotationArticleOutputs lets through, so the empty result
// for an unknown type does not arise there. A type added to one has to be added to the other.
std::string outputLineTypeLabel(std::string_view type) {
  if (type == "P") return "Pièce";
  if (type == "M") return "M.O.";
  if (type == "D") return "Dépl.";
  if (type == "O") return "Ouvrage";
  return {};
}

// Loads are listed in stages, and a later stage takes its ids from records named in an earlier
// one: "siteClients.ClientId" needs the siteClients stage before it. Records that no later stage
// refers to have an empty name.
void appendQuotationReports(std::vector<ReportDefinition>& reports) {
  reports.push_back({"quotation-tracking",
                     "quotation",
                     {{byId("quotations", "quotation", "selection")},
                      {byId("siteClients", "siteClient", "quotations.SiteClientId")},
                      {byId("", "client", "siteClients.ClientId")},
                      {table("quotationState"), table("analytic"), agencies()}},
                     "Chargement des devis…",
                     true,
                     buildQuotationTracking});
  // Clients are named here because the next stage needs their entity ids. The tracking report
  // prints no client name and does without the legal and physical entities.
  reports.push_back({"quotation-payer-returns",
                     "quotation",
                     {{byId("quotations", "quotation", "selection")},
                      {byId("siteClients", "siteClient", "quotations.SiteClientId")},
                      {byId("clients", "client", "siteClients.ClientId")},
                      {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                       agencies()}},
                     "Chargement des devis…",
                     true,
                     buildQuotationPayerReturns});
  // The selection holds appointments here, not quotations: the quotations are reached through the
  // appointments, and the articles through the lines loaded in the second stage.
  reports.push_back({"quotation-article-outputs",
                     "appointment",
                     {{byId("appointments", "appointment", "selection")},
                      {children("lines", "appointmentLine", "AppointmentId", "selection")},
                      {byId("", "quotation", "appointments.QuotationId"), byId("", "article", "lines.ArticleId"),
                       byId("", "technician", "appointments.TechnicianId"), agencies()}},
                     "Chargement des sorties d'articles…",
                     true,
                     buildQuotationArticleOutputs});
}

}  // namespace vorlane::reports::followup
