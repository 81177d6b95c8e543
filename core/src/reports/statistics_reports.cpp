// The statistics: the articles invoiced on interventions, the lines invoiced to each paying
// client, the quantities and amounts sold per article family, and the satisfaction marks.
#include <array>
#include <cmath>
#include <map>

#include "followup_support.hpp"
#include "vorlane/calc/money.hpp"

namespace vorlane::reports::followup {
namespace {

// Indexes the selected records by id for membership tests and lookups. The keys are views and the
// values borrowed pointers, so the cached records must outlive the map. A repeated id keeps its
// first record.
std::unordered_map<std::string_view, const Value*> selectedById(store::StoreRegistry& stores, std::string_view endpoint,
                                                                const std::vector<std::string>& ids) {
  std::unordered_map<std::string_view, const Value*> out;
  for (const Value* r : selection(stores, endpoint, ids)) out.emplace(view(*r, "Id"), r);
  return out;
}

// The paying-client links of lines, by line id, in cache order.
std::unordered_map<std::string_view, std::vector<const Value*>> linksByLine(store::StoreRegistry& stores) {
  std::unordered_map<std::string_view, std::vector<const Value*>> out;
  // Keeps the address of each cached record, so the cache must not change while the map is in use.
  // Links without a line id gather under the empty key.
  forEachCached(stores, "invoicePayingClient", [&](const Value& l) { out[view(l, "AppointmentLineId")].push_back(&l); });
  return out;
}

// Sums the invoiced lines of the selected appointments per article. The lines are accumulated in
// one pass over the cache, then moved into a vector for sorting, because a map cannot be reordered
// by reference.
ReportDocument buildInvoicedArticlesStats(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const auto appointments = selectedById(stores, "appointment", input.entityIds);
  const auto links = linksByLine(stores);
  struct Row {
    std::string id;
    double quantity = 0, amount = 0, cost = 0;
  };
  // An ordered map hands the rows to the sort in id order rather than in the arbitrary order of a
  // hash map.
  std::map<std::string, Row> rows;
  forEachCached(stores, "appointmentLine", [&](const Value& l) {
    // A line without an article has no row to go to and is left out of the totals too.
    if (!appointments.contains(view(l, "AppointmentId")) || view(l, "ArticleId").empty()) return;
    // Either sign is enough: the line's own Invoice flag or at least one paying-client link.
    if (!flag(l, "Invoice") && !links.contains(view(l, "Id"))) return;
    // The first line of an article creates its zeroed row; later lines add to it.
    Row& r = rows[textField(l, "ArticleId")];
    r.id = textField(l, "ArticleId");
    const double quantity = amountOf(l, "Quantity");
    r.quantity += quantity;
    r.amount = calc::round2(r.amount + amountOf(l, "TotalAmount"));
    // The cost uses the line's own cost price, not the article's: 3 pieces at 12.5 add 37.5.
    // Quantities are summed unrounded, amounts and costs are rounded after each addition.
    r.cost = calc::round2(r.cost + quantity * amountOf(l, "CostPrice"));
  });
  std::vector<Row> ordered;
  // Empties the map's rows, which are not read again. The id survives because each row carries its
  // own copy.
  for (auto& [id, r] : rows) ordered.push_back(std::move(r));
  sortBy(ordered, "n", [&](const Row& r) { return sortKey({fieldOf(stores, "article", r.id, "Reference")}); });
  ReportTable table;
  table.columns = {{"article", "Article", std::nullopt, ""}, {"type", "Type", 16.0, ""}, {"quantity", "Quantité", 20.0, "right"},
                   {"amount", "Montant", 24.0, "right"},    {"cost", "Coût", 24.0, "right"}};
  ReportGroup group;
  group.id = "all";
  double quantity = 0, amount = 0, cost = 0;
  for (const Row& r : ordered) {
    // An article missing from the cache gives blank texts, but its row and its sums remain.
    const Value* article = recordOf(stores, "article", r.id);
    quantity += r.quantity;
    amount = calc::round2(amount + r.amount);
    cost = calc::round2(cost + r.cost);
    group.rows.push_back({r.id,
                          {{"article", lines({entry(article ? view(*article, "Reference") : ""), entry(article ? view(*article, "Label") : "")})},
                           {"type", text(article ? view(*article, "Type") : "")},
                           {"quantity", Cell::quantity(r.quantity)},
                           {"amount", Cell::money(r.amount)},
                           {"cost", Cell::money(r.cost)}}});
  }
  table.groups.push_back(std::move(group));
  table.grandTotals = Cells{{"quantity", Cell::quantity(quantity)}, {"amount", Cell::money(amount)}, {"cost", Cell::money(cost)}};
  table.grandTotalLabel = "Total général";
  // The subtitle counts distinct articles, not lines.
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Articles facturés",
                  std::to_string(ordered.size()) + " articles", input, std::move(table));
}

// Gives the heading shown for a line type in the undetailed table. An unlisted code is shown as it
// is.
std::string payerLineTypeLabel(std::string_view type) {
  if (type == "E") return "Contrat";
  if (type == "P") return "Pièces";
  if (type == "M") return "M.O.";
  if (type == "D") return "Déplacement";
  if (type == "O") return "Ouvrage";
  return std::string(type);
}

// Groups appointment lines under the client who pays for them. Lines are first assigned to payers
// in one pass over the cache, then each payer becomes a group with its total. The detailed option
// changes the columns alone; both layouts show the same lines and the same totals.
ReportDocument buildPayerStats(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const bool detailed = booleanParam(input.params, "detailed");
  const auto selected = selection(stores, "appointment", input.entityIds);
  // An appointment counts only when it has both a contract and a paying client; lines of other
  // appointments are ignored below.
  std::unordered_map<std::string_view, const Value*> eligible;
  for (const Value* a : selected)
    if (!view(*a, "ContractId").empty() && !view(*a, "PayingClientId").empty()) eligible.emplace(view(*a, "Id"), a);
  const auto links = linksByLine(stores);
  struct Line {
    const Value* line;
    const Value* appointment;
  };
  struct Payer {
    std::string id, name;
    std::vector<Line> lines;
  };
  std::map<std::string, Payer> payers;
  std::size_t lineCount = 0;
  forEachCached(stores, "appointmentLine", [&](const Value& l) {
    const auto owner = eligible.find(view(l, "AppointmentId"));
    // Drops lines of appointments that are not eligible, and lines of type C.
    if (owner == eligible.end() || view(l, "Type") == "C") return;
    // A line needs at least one paying-client link; without one it is left out, even though its
    // appointment names a payer.
    const auto link = links.find(view(l, "Id"));
    if (link == links.end() || link->second.empty()) return;
    // The last link in cache order decides: a line linked to A and then to B is counted once,
    // under B. A link that names no client falls back to the paying client of the appointment.
    std::string payer = textField(*link->second.back(), "PayingClientId");
    if (payer.empty()) payer = textField(*owner->second, "PayingClientId");
    if (payer.empty()) return;
    Payer& p = payers[payer];
    // The label is worked out once, on the payer's first line. An uncached client gets an empty
    // name here, which sorts as empty and is replaced in the group header later.
    if (p.lines.empty()) {
      p.id = payer;
      p.name = recordOf(stores, "client", payer) ? labels::clientLabelById(stores, payer) : std::string();
    }
    // Line and appointment are borrowed pointers into the cache, valid as long as it does not
    // change.
    p.lines.push_back({&l, owner->second});
    ++lineCount;
  });
  std::vector<Payer> ordered;
  for (auto& [id, p] : payers) ordered.push_back(std::move(p));
  sortBy(ordered, "p", [](const Payer& p) { return sortKey({p.name}); });

  // The tariff belongs to the appointment's device, so it takes two lookups. With no cached device
  // the result is empty.
  auto tariffOf = [&](const Value& a) {
    const Value* device = recordOf(stores, "device", view(a, "DeviceId"));
    return device ? fieldOf(stores, "tariff", view(*device, "TariffId"), "Label") : std::string();
  };
  ReportTable table;
  // The column ids set here must match the cell ids used in the matching branch of the line loop.
  if (detailed)
    table.columns = {{"appointment", "RDV", std::nullopt, ""}, {"tariff", "Tarif", 22.0, ""},
                     {"contract", "Contrat", 22.0, "right"},    {"pieces", "Pièces", 22.0, "right"},
                     {"labour", "M.O.", 22.0, "right"},         {"travel", "Déplac.", 22.0, "right"}};
  else
    table.columns = {{"type", "Type", 24.0, ""},  {"article", "Article", std::nullopt, ""}, {"tariff", "Tarif", 24.0, ""},
                     {"quantity", "Quantité", 18.0, "right"}, {"amount", "Montant", 22.0, "right"}};
  for (const Payer& p : ordered) {
    ReportGroup group;
    group.id = p.id;
    group.headerLabel = (p.name.empty() ? std::string("Payeur inconnu") : p.name) + " (" + counted(p.lines.size(), "ligne") + ")";
    double total = 0;
    for (const Line& l : p.lines) {
      const std::string_view type = view(*l.line, "Type");
      const double amount = amountOf(*l.line, "TotalAmount");
      // Added before the layout is chosen, so each line counts in the payer's total whichever
      // columns are shown.
      total = calc::round2(total + amount);
      if (detailed) {
        Cells cells = {{"appointment", text(view(*l.appointment, "AppointmentNumber"))}, {"tariff", text(tariffOf(*l.appointment))}};
        // Puts the amount under the column of its type. A type without a column, such as O, adds
        // no amount cell.
        const char* column = type == "E" ? "contract" : type == "P" ? "pieces" : type == "M" ? "labour" : type == "D" ? "travel" : nullptr;
        if (column) cells.emplace_back(column, Cell::money(amount));
        group.rows.push_back({textField(*l.line, "Id"), std::move(cells)});
      } else {
        // A line without an article reference shows its own label instead.
        std::string article = fieldOf(stores, "article", view(*l.line, "ArticleId"), "Reference");
        if (article.empty()) article = textField(*l.line, "Label");
        // The tariff is filled in for type E lines and left blank for the rest.
        group.rows.push_back({textField(*l.line, "Id"),
                              {{"type", text(payerLineTypeLabel(type))},
                               {"article", text(article)},
                               {"tariff", text(type == "E" ? tariffOf(*l.appointment) : "")},
                               {"quantity", Cell::quantity(amountOf(*l.line, "Quantity"))},
                               {"amount", Cell::money(amount)}}});
      }
    }
    // The detailed total sits under the last amount column, the others left empty.
    group.totals = Cells{{detailed ? "travel" : "amount", Cell::money(total)}};
    group.totalLabel = "Total payeur";
    table.groups.push_back(std::move(group));
  }
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Payeurs",
                  std::to_string(ordered.size()) + " payeurs - " + std::to_string(lineCount) + " lignes", input, std::move(table));
}

// Sums invoice lines per article within each article family. Article sums add up to family totals,
// and family totals to the grand total, with amounts rounded at each level.
ReportDocument buildSalesQuantityTracking(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const auto invoices = selectedById(stores, "invoice", input.entityIds);
  struct Row {
    std::string key, reference, label;
    double quantity = 0, amount = 0;
  };
  // The outer key is the family label, not its id, so families with the same label share one
  // group. The inner key is the article id.
  std::map<std::string, std::map<std::string, Row>> families;
  forEachCached(stores, "invoiceLine", [&](const Value& l) {
    if (!invoices.contains(view(l, "InvoiceId")) || view(l, "Type") == "C") return;
    const std::string_view articleId = view(l, "ArticleId");
    // An article id can be present while its record is not cached. Such a line goes to the empty
    // family, and its reference and label stay blank.
    const Value* article = recordOf(stores, "article", articleId);
    const std::string family = article ? fieldOf(stores, "articleFamily", view(*article, "ArticleFamilyId"), "Label") : "";
    // All lines without an article share this one key, and so one row under the empty family.
    const std::string key = articleId.empty() ? "(sans)" : std::string(articleId);
    Row& r = families[family][key];
    // An empty key marks a row just created by the map. The test works because the key assigned
    // here is never empty.
    if (r.key.empty()) {
      r.key = key;
      r.reference = article ? textField(*article, "Reference") : "";
      r.label = articleId.empty() ? "(sans article)" : article ? textField(*article, "Label") : "";
    }
    r.quantity += amountOf(l, "Quantity");
    r.amount = calc::round2(r.amount + amountOf(l, "TotalAmount"));
  });
  // Copied into pairs with a changeable key, because the map's own pairs have a constant key and
  // cannot be moved about by a sort.
  std::vector<std::pair<std::string, std::map<std::string, Row>>> ordered(families.begin(), families.end());
  // The empty family sorts by its empty label, not by the placeholder shown in its header.
  sortBy(ordered, "p", [](const auto& f) { return sortKey({f.first}); });
  ReportTable table;
  table.columns = {{"article", "Article", std::nullopt, ""}, {"quantity", "Quantité", 22.0, "right"},
                   {"amount", "Montant H.T.", 26.0, "right"}};
  double allQuantity = 0, allAmount = 0;
  for (auto& [family, byArticle] : ordered) {
    std::vector<Row> rows;
    for (auto& [key, r] : byArticle) rows.push_back(std::move(r));
    sortBy(rows, "n", [](const Row& r) { return sortKey({r.reference}); });
    ReportGroup group;
    group.id = family.empty() ? "(vide)" : family;
    group.headerLabel = family.empty() ? "(sans famille)" : family;
    double quantity = 0, amount = 0;
    for (const Row& r : rows) {
      quantity += r.quantity;
      amount = calc::round2(amount + r.amount);
      // The row id joins group and article so that it is unique in the whole table. Lines without
      // an article get (vide)|(sans).
      group.rows.push_back({group.id + "|" + r.key,
                            {{"article", lines({entry(text(r.reference)), entry(text(r.label))})},
                             {"quantity", Cell::quantity(r.quantity)},
                             {"amount", Cell::money(r.amount)}}});
    }
    // The grand totals are summed from the family totals, so they agree with the figures shown.
    allQuantity += quantity;
    allAmount = calc::round2(allAmount + amount);
    group.totals = Cells{{"quantity", Cell::quantity(quantity)}, {"amount", Cell::money(amount)}};
    group.totalLabel = "Total famille";
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"quantity", Cell::quantity(allQuantity)}, {"amount", Cell::money(allAmount)}};
  table.grandTotalLabel = "Total général";
  // Counts the selected invoices, including those that contributed no line.
  return document(firstRecordAgencyName(stores, "invoice", input.entityIds), "Suivi quantitatif des ventes",
                  std::to_string(invoices.size()) + " factures", input, std::move(table));
}

// Counts the answers to each survey question and how often each mark was given. Nothing is
// averaged: a row holds the number of answers and eleven counters, one per mark.
ReportDocument buildSatisfactionSurveyStats(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const auto appointments = selectedById(stores, "appointment", input.entityIds);
  struct Row {
    std::string id, label;
    long long total = 0;
    // Eleven slots, so that a mark from 0 to 10 is its own index; the braces start them at zero.
    std::array<long long, 11> marks{};
  };
  std::map<std::string, Row> questions;
  std::size_t answers = 0;
  forEachCached(stores, "satisfactionSurveyAnswer", [&](const Value& a) {
    const std::string question = textField(a, "SatisfactionSurveyQuestionId");
    if (!appointments.contains(view(a, "AppointmentId")) || question.empty()) return;
    // Counts each accepted answer, whether or not its mark is usable.
    ++answers;
    Row& r = questions[question];
    // Assigning the whole row also resets its counters, so this must come before the first
    // increment below.
    if (r.id.empty()) r = {question, fieldOf(stores, "satisfactionSurveyQuestion", question, "Label")};
    // The total can exceed the sum of the mark columns. Answers of 8, 7.5 and 8 give a total of 3
    // and a count of 2 under mark 8.
    r.total += 1;
    // Only a whole mark from 0 to 10 fills a mark column.
    const auto mark = numberOf(member(a, "AnswerValue"));
    // The range is checked before the value becomes an index, since converting a negative or
    // oversized double to an unsigned integer is undefined. NaN and infinity fail the first test.
    if (mark && std::isfinite(*mark) && *mark >= 0 && *mark <= 10 && std::floor(*mark) == *mark)
      r.marks[static_cast<std::size_t>(*mark)] += 1;
  });
  std::vector<Row> ordered;
  for (auto& [id, r] : questions) ordered.push_back(std::move(r));
  sortBy(ordered, "p", [](const Row& r) { return sortKey({r.label}); });
  ReportTable table;
  table.columns = {{"question", "Question", std::nullopt, ""}, {"total", "Total", 14.0, "right"}};
  // Creates the columns note0 to note10; the cells below build the same ids, so both loops must
  // keep the same bounds.
  for (int m = 0; m <= 10; ++m) table.columns.push_back({"note" + std::to_string(m), std::to_string(m), 10.0, "right"});
  ReportGroup group;
  group.id = "all";
  for (const Row& r : ordered) {
    // A question without a label still has its row, under a placeholder.
    Cells cells = {{"question", text(r.label.empty() ? "(question inconnue)" : r.label)}, {"total", countCell(r.total)}};
    for (std::size_t m = 0; m <= 10; ++m) cells.emplace_back("note" + std::to_string(m), countOrEmpty(r.marks[m]));
    group.rows.push_back({r.id, std::move(cells)});
  }
  table.groups.push_back(std::move(group));
  // Appointments are counted whether or not they received an answer.
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Enquêtes de satisfaction",
                  std::to_string(appointments.size()) + " interventions - " + std::to_string(answers) + " réponses", input,
                  std::move(table));
}

}  // namespace

void appendStatisticsReports(std::vector<ReportDefinition>& reports) {
  // The lines set feeds two later steps, first the paying-client links and then the articles. Both
  // are needed because the builder tests links as well as the Invoice flag.
  reports.push_back({"invoiced-articles-stats",
                     "appointment",
                     {{byId("", "appointment", "selection")},
                      {children("lines", "appointmentLine", "AppointmentId", "selection")},
                      {children("", "invoicePayingClient", "AppointmentLineId", "lines.Id")},
                      {byId("", "article", "lines.ArticleId"), agencies()}},
                     "Chargement des articles facturés…",
                     false,
                     buildInvoicedArticlesStats});
  // Payers come from two places, the appointments and the links, because the builder uses either.
  // Both client sets are named so that the last step can load the legal and physical entities of
  // each.
  reports.push_back({"payer-stats",
                     "appointment",
                     {{byId("appointments", "appointment", "selection")},
                      {children("lines", "appointmentLine", "AppointmentId", "selection")},
                      {children("links", "invoicePayingClient", "AppointmentLineId", "lines.Id")},
                      {byId("", "device", "appointments.DeviceId"), byId("", "article", "lines.ArticleId"),
                       byId("payers", "client", "appointments.PayingClientId"), byId("linkPayers", "client", "links.PayingClientId")},
                      {byId("", "legalEntity", "payers.LegalEntityId"), byId("", "physicalEntity", "payers.PhysicalEntityId"),
                       byId("", "legalEntity", "linkPayers.LegalEntityId"), byId("", "physicalEntity", "linkPayers.PhysicalEntityId"),
                       table("tariff"), agencies()}},
                     "Chargement des payeurs…",
                     false,
                     buildPayerStats});
  // Articles follow the lines that name them; the families are loaded as a whole table and so need
  // no ids from an earlier step.
  reports.push_back({"sales-quantity-tracking",
                     "invoice",
                     {{byId("", "invoice", "selection")},
                      {children("lines", "invoiceLine", "InvoiceId", "selection")},
                      {byId("", "article", "lines.ArticleId"), table("articleFamily"), agencies()}},
                     "Chargement des factures…",
                     false,
                     buildSalesQuantityTracking});
  // The questions are loaded whole, so they can share a step with the answers instead of waiting
  // for their question ids.
  reports.push_back({"satisfaction-survey-stats",
                     "appointment",
                     {{byId("", "appointment", "selection")},
                      {children("", "satisfactionSurveyAnswer", "AppointmentId", "selection"), table("satisfactionSurveyQuestion"),
                       agencies()}},
                     "Chargement des enquêtes de satisfaction…",
                     false,
                     buildSatisfactionSurveyStats});
}

}  // namespace vorlane::reports::followup
