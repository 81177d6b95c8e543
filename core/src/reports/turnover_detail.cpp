// The turnover analyses by article, by invoice, by salesperson and by technician.
#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_set>

#include "turnover_support.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports::inv {
namespace {

using text::compareTextKeys;
using text::compareTextKeysNatural;
using text::textKey;

// Neither test succeeds when one side is NaN, so such a pair compares as equal and the next sort
// key decides.
int compareNumbers(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The result is null when no article is found for the line's ArticleId, so a caller has to test it
// before dereferencing. The label helpers below accept the null as it is.
const Value* articleOf(store::StoreRegistry& stores, const Value& line) { return rec(stores, "article", sv(line, "ArticleId")); }

// A null article gives an empty label. The label is not only displayed: it is also a sort key and,
// in the family reports, a grouping key, so two families with the same label end up in one row.
std::string familyLabel(store::StoreRegistry& stores, const Value* article) {
  return article ? fieldOf(stores, "articleFamily", sv(*article, "ArticleFamilyId"), "Label") : std::string();
}
// Works like familyLabel and has the same empty result for a null article. familyCell leaves the
// second entry out when this is empty.
std::string subFamilyLabel(store::StoreRegistry& stores, const Value* article) {
  return article ? fieldOf(stores, "articleSubFamily", sv(*article, "ArticleSubFamilyId"), "Label") : std::string();
}

// The family cell: the family, and the sub-family as a second entry when there is one.
Cell familyCell(const std::string& family, const std::string& subFamily, std::string_view placeholder) {
  // The placeholder stands in only for a missing family name. A sub-family without a family
  // therefore still shows, as the second entry under the placeholder.
  std::vector<CellEntry> list{{std::nullopt, Cell::ofText(family.empty() ? std::string(placeholder) : family)}};
  if (!subFamily.empty()) list.push_back({std::nullopt, Cell::ofText(subFamily)});
  return Cell::list(std::move(list));
}

// ---- Articles.

struct ArticleRow {
  // Empty for lines that carry no article. All of those lines share a single row.
  std::string articleId;
  // Stays null both when the id is empty and nothing is found, and when an id is set but has no
  // record. The designation cell tells the two cases apart through articleId.
  const Value* article = nullptr;
  double quantity = 0, amount = 0, cost = 0;
};

// Makes three passes: lines are accumulated into one row per article id, the rows are sorted by
// the chosen order, then cells and grand totals are built. The sort has to wait until accumulation
// ends, because the index map refers to positions in the vector.
ReportDocument buildArticles(const ReportInput& input) {
  TurnoverContext ctx(input, false);
  store::StoreRegistry& stores = ctx.stores;
  std::vector<ArticleRow> rows;
  // Maps an article id to its position in rows. A position stays valid when the vector
  // reallocates, which a pointer or reference would not.
  std::unordered_map<std::string, std::size_t> at;
  for (const Value* invoice : ctx.invoices)
    for (const Value* line : ctx.linesOf(*invoice)) {
      // Leaves out lines that have a parent, lines of type "C" and advance lines, so they add
      // nothing to quantity, amount or cost.
      if (!sv(*line, "ParentId").empty() || sv(*line, "Type") == "C" || ctx.isAdvanceLine(*line)) continue;
      const std::string articleId(sv(*line, "ArticleId"));
      // The position offered is the current size, which is where the push_back on the next line
      // puts a new row. If the id is already known, emplace changes nothing and returns the stored
      // position.
      auto [it, added] = at.emplace(articleId, rows.size());
      if (added) rows.push_back({articleId, rec(stores, "article", articleId)});
      // Taken after the possible push_back, since a reference obtained before it could dangle once
      // the vector grows.
      ArticleRow& row = rows[it->second];
      const double quantity = amountOf(*line, "Quantity");
      row.quantity += quantity;
      row.amount += amountOf(*line, "TotalAmount");
      // The cost is rounded line by line before it is added, so a row's cost is a sum of rounded
      // costs. buildClientsDetail sums the plain products instead, and the two can differ by small
      // amounts.
      row.cost += calc::round2(quantity * amountOf(*line, "CostPrice"));
    }
  // Returns an owned string, because it serves as sort key, cell text and part of the row id. A
  // missing article gives an empty reference.
  const auto reference = [](const ArticleRow& r) { return std::string(r.article ? sv(*r.article, "Reference") : std::string_view()); };
  // Only "quantity" and "reference" are tested below. Every other value ends in the last branch
  // and sorts by family.
  const std::string order = choiceParam(input.params, "sortOrder", "family");
  // Smaller quantities compare as lower, and equal quantities are ordered by reference, so the
  // result does not depend on the order in which invoices were read.
  if (order == "quantity")
    stableSortByKey(rows, [&](const ArticleRow& r) { return std::make_pair(r.quantity, textKey(reference(r))); },
                    [](const auto& a, const auto& b) {
                      if (int c = compareNumbers(a.first, b.first)) return c;
                      return compareTextKeysNatural(a.second, b.second);
                    });
  else if (order == "reference")
    stableSortByKey(rows, [&](const ArticleRow& r) { return textKey(reference(r)); }, compareTextKeysNatural);
  else
    stableSortByKey(
        rows,
        [&](const ArticleRow& r) {
          // The keys rank family first, then sub-family, then reference. The comparator stops at
          // the first that differs, so references matter only inside the same family and
          // sub-family.
          return std::array<text::TextKey, 3>{textKey(familyLabel(stores, r.article)), textKey(subFamilyLabel(stores, r.article)),
                                              textKey(reference(r))};
        },
        [](const auto& a, const auto& b) {
          for (std::size_t i = 0; i < 3; ++i)
            if (int c = compareTextKeysNatural(a[i], b[i])) return c;
          return 0;
        });
  ReportTable table;
  table.columns = {col("family", "Famille", 30),      col("reference", "Référence", 24), col("designation", "Désignation"),
                   rcol("quantity", "Quantité", 14), rcol("amount", "Montant HT", 22),  rcol("cost", "Coût", 22),
                   rcol("margin", "Marge", 22),       rcol("percent", "%", 14)};
  // The report has no grouping, so all rows go in one group. Its second field, where grouped
  // reports put the heading, is left unset.
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  double quantity = 0, amount = 0, cost = 0;
  // Shared by the rows and the grand total. Amount and cost are rounded first and the margin is
  // taken from the rounded values, so it agrees with the two cells beside it. The rate is worked
  // out anew at each call: rows of 100 with cost 60 and 300 with cost 270 have margins 40 and 30,
  // and the total line sets 70 against 400 instead of averaging the two rates.
  auto figures = [](Cells& cells, double q, double a, double c) {
    a = calc::round2(a);
    c = calc::round2(c);
    const double margin = calc::round2(a - c);
    cells.emplace_back("quantity", Cell::quantity(q));
    cells.emplace_back("amount", Cell::money(a));
    cells.emplace_back("cost", Cell::money(c));
    cells.emplace_back("margin", Cell::money(margin));
    cells.emplace_back("percent", rateOrEmpty(margin, a));
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ArticleRow& r = rows[i];
    const std::string ref = reference(r);
    // A row without an article record gets an empty family cell. A known article without a family
    // gets a list cell with blank text. "Sans article" appears only when the line had no article
    // id; an id without a record leaves the designation blank.
    Cells cells{{"family", r.article ? familyCell(familyLabel(stores, r.article), subFamilyLabel(stores, r.article), "") : empty()},
                {"reference", Cell::ofText(ref)},
                {"designation", Cell::ofText(r.articleId.empty() ? "Sans article" : std::string(r.article ? sv(*r.article, "Label") : ""))}};
    figures(cells, r.quantity, r.amount, r.cost);
    // References can be blank or shared by several articles, so the position is appended to keep
    // the row ids distinct.
    all.rows.push_back({ref + "|" + std::to_string(i), std::move(cells)});
    // The totals add the unrounded row amounts. Rounding happens once, inside figures, when the
    // total line is made.
    quantity += r.quantity;
    amount += r.amount;
    cost += r.cost;
  }
  Cells totals;
  figures(totals, quantity, amount, cost);
  table.groups.push_back(std::move(all));
  table.grandTotals = std::move(totals);
  return document(ctx.header("C.A. Articles"), std::move(table));
}

// ---- Articles detail: one row per line of a cached article.

ReportDocument buildArticlesDetail(const ReportInput& input) {
  // Unlike buildArticles, this report does not accumulate: each kept line becomes its own row,
  // with pointers to its invoice and article. The pointers do not own anything, so the context has
  // to outlive the rows.
  TurnoverContext ctx(input, false);
  store::StoreRegistry& stores = ctx.stores;
  struct Row {
    const Value* invoice;
    const Value* line;
    const Value* article;
  };
  std::vector<Row> rows;
  // The only condition for a row is that the line's article is found. Parent, type and advance are
  // not tested here, so the totals need not match those of buildArticles.
  for (const Value* invoice : ctx.invoices)
    for (const Value* line : ctx.linesOf(*invoice))
      if (const Value* article = articleOf(stores, *line)) rows.push_back({invoice, line, article});
  // Any value other than "client" gives the order by date and number.
  const bool byClient = choiceParam(input.params, "sortOrder", "date") == "client";
  stableSortByKey(
      rows,
      [&](const Row& r) {
        // Holds two keys, or three when sorting by client. byClient is fixed for the whole sort,
        // so all key vectors have the same length and the comparator may index b by the size of a.
        std::vector<text::TextKey> keys;
        if (byClient) keys.push_back(textKey(sv(*r.invoice, "Name")));
        // The date is compared as a text key, like the other fields, not as a parsed date.
        keys.push_back(textKey(sv(*r.invoice, "Date")));
        keys.push_back(textKey(sv(*r.invoice, "InvoiceNumber")));
        return keys;
      },
      [](const auto& a, const auto& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
          if (int c = compareTextKeysNatural(a[i], b[i])) return c;
        return 0;
      });
  ReportTable table;
  table.columns = {col("article", "Article"), col("client", "Client", 40), col("date", "Date", 18), col("number", "Numéro", 22),
                   rcol("ht", "H.T.", 20),    rcol("margin", "Marge", 20), rcol("percent", "%", 14)};
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  double ht = 0, margin = 0;
  for (const Row& r : rows) {
    const double amount = amountOf(*r.line, "TotalAmount");
    // Amount less quantity times cost price: a line of 100 with 2 pieces at 30 gives a margin of
    // 40. The value is kept unrounded here, so the sums below gather no rounding error from the
    // rows.
    const double m = amount - amountOf(*r.line, "Quantity") * amountOf(*r.line, "CostPrice");
    std::vector<CellEntry> article{{std::nullopt, Cell::ofText(std::string(sv(*r.article, "Reference")))}};
    if (!sv(*r.article, "Label").empty()) article.push_back({std::nullopt, Cell::ofText(std::string(sv(*r.article, "Label")))});
    std::vector<CellEntry> client{{std::nullopt, Cell::ofText(std::string(sv(*r.invoice, "Name")))}};
    // May be null when no client is found for the invoice. The reference entry is then built from
    // an empty text.
    const Value* c = ctx.clientOf(*r.invoice);
    addEntry(client, "Réf.", Cell::ofText(c ? std::string(sv(*c, "Reference")) : std::string()), true);
    // One line gives one row, so the line's own id is enough as row id and no position is added.
    all.rows.push_back({std::string(sv(*r.line, "Id")),
                        {{"article", Cell::list(std::move(article))},
                         {"client", Cell::list(std::move(client))},
                         {"date", Cell::date(std::string(sv(*r.invoice, "Date")))},
                         {"number", Cell::ofText(std::string(sv(*r.invoice, "InvoiceNumber")))},
                         {"ht", Cell::money(amount)},
                         {"margin", Cell::money(m)},
                         {"percent", rateOrEmpty(m, amount)}}});
    ht += amount;
    margin += m;
  }
  table.groups.push_back(std::move(all));
  // The total rate comes from the summed margin and amount. Adding or averaging the rates of the
  // rows would give small lines the same weight as large ones.
  table.grandTotals = Cells{{"ht", money2(ht)}, {"margin", money2(margin)}, {"percent", rateOrEmpty(margin, ht)}};
  return document(ctx.header("C.A. Articles détaillés"), std::move(table));
}

// ---- Analytics by article family, with the five VAT rates of the accounting set-up.

std::string vatHeading(double rate, int number) {
  char buffer[64];
  // A rate of 5.5 with number 2 first becomes "HT 5.50 (2)", and the loop below turns it into "HT
  // 5,50 (2)". The number is the one of the setting, not the position of the column. snprintf cuts
  // the text at the buffer size rather than write past it.
  std::snprintf(buffer, sizeof buffer, "HT %.2f (%d)", rate, number);
  std::string out = buffer;
  for (char& c : out)
    if (c == '.') c = ',';
  return out;
}

// Lines are gathered in two levels, first by the invoice's analytic key and then by family and
// sub-family label. Both levels are sorted only when the table is built.
ReportDocument buildAnalyticsFamily(const ReportInput& input) {
  TurnoverContext ctx(input, false);
  store::StoreRegistry& stores = ctx.stores;
  // Columns in order: vatRate4, vatRate5, vat1, vat2, vatRate3.
  const std::array<std::pair<std::string, int>, 5> params = {
      {{"vatRate4", 4}, {"vatRate5", 5}, {"vat1", 1}, {"vat2", 2}, {"vatRate3", 3}}};
  // Position i means the same setting in params, rates, byRate and the keys array further down.
  // Reordering one of them without the others would put amounts under the wrong heading.
  std::array<double, 5> rates{};
  for (std::size_t i = 0; i < 5; ++i) rates[i] = companyNumber(stores, params[i].first);
  struct Row {
    std::string family, subFamily;
    double quantity = 0, total = 0;
    std::array<double, 5> byRate{};
  };
  std::map<std::string, std::map<std::string, Row>> groups;
  for (const Value* invoice : ctx.invoices) {
    // The analytic key belongs to the invoice, so all lines of one invoice fall into the same
    // group.
    const std::string analytic = ctx.analyticKey(*invoice);
    for (const Value* line : ctx.linesOf(*invoice)) {
      // Skips lines that are not top level and lines of type "E" before a row is created, so a
      // family with only such lines does not appear.
      if (!ctx.topLevel(*line) || sv(*line, "Type") == "E") continue;
      const Value* article = articleOf(stores, *line);
      const std::string family = familyLabel(stores, article), subFamily = subFamilyLabel(stores, article);
      // The key is built from labels, not ids, so families with equal labels are merged. A line
      // without an article has the key "|" and is shown as "Sans famille".
      Row& row = groups[analytic][family + "|" + subFamily];
      row.family = family;
      row.subFamily = subFamily;
      const double amount = amountOf(*line, "TotalAmount");
      row.quantity += amountOf(*line, "Quantity");
      row.total += amount;
      // The rate is matched by exact equality and the loop stops at the first hit, so an amount
      // enters at most one column. If vatRate4 and vatRate5 were both 0, a line at rate 0 would go
      // to the vatRate4 column. A rate that equals none of the five counts in the total only, so
      // the five columns can add up to less than the total.
      const double rate = vatRateOf(stores, sv(*line, "VatId"));
      for (std::size_t i = 0; i < 5; ++i)
        if (rates[i] == rate) {
          row.byRate[i] += amount;
          break;
        }
    }
  }
  ReportTable table;
  table.columns = {col("family", "Famille · Sous-famille"), rcol("quantity", "Quantité", 13)};
  const std::array<std::string, 5> keys = {"ht4", "ht5", "ht1", "ht2", "ht3"};
  for (std::size_t i = 0; i < 5; ++i) table.columns.push_back(rcol(keys[i], vatHeading(rates[i], params[i].second), 18));
  table.columns.push_back(rcol("total", "Total HT", 20));
  table.columns.push_back(rcol("average", "Prix moyen", 20));
  // Serves the rows and the grand total alike, which is why the grand total is kept in a Row too.
  auto figures = [&](Cells& cells, const Row& r) {
    cells.emplace_back("quantity", Cell::quantity(r.quantity));
    for (std::size_t i = 0; i < 5; ++i) cells.emplace_back(keys[i], money2(r.byRate[i]));
    cells.emplace_back("total", money2(r.total));
    // The average is total over quantity, for example 150 over 4 gives 37.5. A quantity of zero
    // leaves the cell empty, which avoids the division.
    cells.emplace_back("average", r.quantity == 0 ? empty() : money2(r.total / r.quantity));
  };
  std::vector<std::string> groupKeys;
  // The map iterates in plain byte order. The keys are copied out so that they can be put in
  // natural order for display.
  for (const auto& [k, _] : groups) groupKeys.push_back(k);
  sortKeysNatural(groupKeys);
  Row grand;
  for (const auto& gk : groupKeys) {
    // The rows are copied because the map is ordered by the joined key. Sorting the copies
    // compares family and sub-family as separate keys.
    std::vector<Row> rows;
    for (auto& [_, r] : groups[gk]) rows.push_back(r);
    stableSortByKey(rows, [](const Row& r) { return std::make_pair(textKey(r.family), textKey(r.subFamily)); },
                    [](const auto& a, const auto& b) {
                      if (int c = compareTextKeysNatural(a.first, b.first)) return c;
                      return compareTextKeysNatural(a.second, b.second);
                    });
    // Invoices without an analytic key form a group of their own under a fixed heading. The id is
    // still built from the empty key, not from the heading.
    ReportGroup group{keyId(gk), gk.empty() ? "Sans analytique" : gk, {}, std::nullopt, std::nullopt};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      Cells cells{{"family", familyCell(r.family, r.subFamily, "Sans famille")}};
      figures(cells, r);
      group.rows.push_back({keyId(gk) + "|" + r.family + "|" + r.subFamily + "|" + std::to_string(i), std::move(cells)});
      // The grand totals grow from the unrounded row values. The grand average then follows from
      // the grand total and grand quantity, not from the averages of the rows.
      grand.quantity += r.quantity;
      grand.total += r.total;
      for (std::size_t k = 0; k < 5; ++k) grand.byRate[k] += r.byRate[k];
    }
    table.groups.push_back(std::move(group));
  }
  Cells totals;
  figures(totals, grand);
  table.grandTotals = std::move(totals);
  return document(ctx.header("C.A. Analytiques / Famille d'articles"), std::move(table));
}

// ---- Clients detail: one row per invoice, margin on the cost.

Cell rateOnCost(double margin, double cost) { return Cell::rate(cost == 0 ? 100 : margin / cost * 100); }

// Revenue and cost come from different places: the HT figure is read from the invoice itself,
// while the cost is added up from its lines.
ReportDocument buildClientsDetail(const ReportInput& input) {
  TurnoverContext ctx(input, false);
  store::StoreRegistry& stores = ctx.stores;
  struct Row {
    const Value* invoice;
    const Value* client;
    std::string name;
    double cost = 0;
  };
  std::vector<Row> rows;
  for (const Value* invoice : ctx.invoices) {
    // The client pointer may be null, and the code below tests it before reading the reference.
    Row r{invoice, ctx.clientOf(*invoice), {}, 0};
    r.name = clientName(stores, r.client);
    // Every line returned for the invoice adds to the cost, whatever its type or parent, and the
    // products are not rounded.
    for (const Value* line : ctx.linesOf(*invoice)) r.cost += amountOf(*line, "Quantity") * amountOf(*line, "CostPrice");
    rows.push_back(std::move(r));
  }
  stableSortByKey(
      rows,
      [](const Row& r) {
        // Orders by client reference, then name, then date. Invoices without a client get an empty
        // first key, and the name separates clients that share a reference.
        return std::array<text::TextKey, 3>{textKey(r.client ? sv(*r.client, "Reference") : ""), textKey(r.name), textKey(sv(*r.invoice, "Date"))};
      },
      [](const auto& a, const auto& b) {
        for (std::size_t i = 0; i < 3; ++i)
          if (int c = compareTextKeysNatural(a[i], b[i])) return c;
        return 0;
      });
  ReportTable table;
  table.columns = {col("client", "Client"),  col("date", "Date", 18),      col("number", "Numéro", 22),
                   rcol("ht", "HT", 22), rcol("margin", "Marge", 22), rcol("percent", "%", 16)};
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  double ht = 0, margin = 0, cost = 0;
  for (const Row& r : rows) {
    const double h = amountOf(*r.invoice, "TotalAmountWithoutTax");
    // Here the rate is measured against the cost, not the revenue as in the article reports. An
    // invoice of 150 with cost 100 has a margin of 50 and a rate of 50. When the cost is zero
    // rateOnCost returns 100, whatever the margin is.
    const double m = h - r.cost;
    std::vector<CellEntry> client{{std::nullopt, Cell::ofText(r.name)}};
    addEntry(client, "Réf.", Cell::ofText(r.client ? std::string(sv(*r.client, "Reference")) : std::string()), true);
    all.rows.push_back({std::string(sv(*r.invoice, "Id")),
                        {{"client", Cell::list(std::move(client))},
                         {"date", Cell::date(std::string(sv(*r.invoice, "Date")))},
                         {"number", Cell::ofText(std::string(sv(*r.invoice, "InvoiceNumber")))},
                         {"ht", Cell::money(h)},
                         {"margin", money2(m)},
                         {"percent", rateOnCost(m, r.cost)}}});
    ht += h;
    margin += m;
    cost += r.cost;
  }
  table.groups.push_back(std::move(all));
  // The summed cost is rounded before it reaches rateOnCost, so a tiny floating-point remainder is
  // not used as a divisor in place of zero.
  table.grandTotals = Cells{{"ht", money2(ht)}, {"margin", money2(margin)}, {"percent", rateOnCost(margin, calc::round2(cost))}};
  return document(ctx.header("C.A. Clients détaillés"), std::move(table));
}

// ---- Shares of the counted lines: to the salesperson of the line, or to its technicians.

struct Share {
  std::string key;  // the salesperson's or the technician's name ("" for none)
  // For a salesperson this is the whole amount of the line. For a technician it is only that
  // person's part of it.
  double amount = 0;
  // The quantity is not divided between technicians: a line with quantity 3 and two technicians
  // gives each of them a share with quantity 3.
  double quantity = 0;
  // Both pointers refer to values reached through the context and own nothing. The reports
  // dereference them without a test, so whoever builds a share has to set them.
  const Value* line = nullptr;
  const Value* invoice = nullptr;
};

// Each counted line gives exactly one share, carrying its full amount. The key is the name found
// through SalespersonId, so salespersons with the same name are added together.
std::vector<Share> salespersonShares(const TurnoverContext& ctx) {
  std::vector<Share> out;
  for (const Value* invoice : ctx.invoices)
    for (const Value* line : ctx.linesOf(*invoice)) {
      if (!ctx.counted(*line)) continue;
      out.push_back({fieldOf(ctx.stores, "salesperson", sv(*line, "SalespersonId"), "Name"), amountOf(*line, "TotalAmount"),
                     amountOf(*line, "Quantity"), line, invoice});
    }
  return out;
}

}  // namespace

// Splits one line between its own technician and the support technicians passed in. It lies
// outside the unnamed namespaces on either side and so has external linkage, which means other
// source files can depend on its signature.
std::vector<TechnicianShare> technicianShares(store::StoreRegistry& stores, const Value& line,
                                              const std::vector<const Value*>& supports) {
  std::vector<TechnicianShare> participants;
  // The line's own technician is always entered, even with an empty name, so the list is never
  // empty. That keeps the division by its size valid and gives lines without a technician a place
  // under the empty key.
  participants.push_back({fieldOf(stores, "technician", sv(line, "TechnicianId"), "Name"), amountOf(line, "TechnicianPercentage")});
  for (const Value* s : supports)
    if (!sv(*s, "TechnicianId").empty())
      participants.push_back({fieldOf(stores, "technician", sv(*s, "TechnicianId"), "Name"), amountOf(*s, "TechnicianPercentage")});
  // The sum only serves to detect that no percentages are set; it is not used to scale them. With
  // percentages 60 and 40, a line of 200 gives 120 and 80. With a sum of zero the amount is
  // divided equally, so 90 over three people gives 30 each. Each part is rounded on its own.
  double sum = 0;
  for (const auto& p : participants) sum += p.percentage;
  const double amount = amountOf(line, "TotalAmount");
  for (auto& p : participants)
    p.amount = sum == 0 ? calc::round2(amount / static_cast<double>(participants.size())) : calc::round2(amount * p.percentage / 100);
  return participants;
}

namespace {

std::vector<Share> technicianSharesOf(const TurnoverContext& ctx) {
  // The set holds views of the line ids, not copies, so the line values have to stay in place
  // while it is used.
  std::unordered_set<std::string_view> lineIds;
  // This first pass over the lines has to finish before childrenBy runs, because the filter given
  // to it looks ids up in this set. Support rows of other invoices are thereby left out.
  for (const Value* invoice : ctx.invoices)
    for (const Value* line : ctx.linesOf(*invoice)) lineIds.insert(sv(*line, "Id"));
  const auto supports = childrenBy(ctx.stores, "invoiceSupportTechnician", "InvoiceLineId",
                                   [&](std::string_view id) { return lineIds.contains(id); });
  // Gives lines without support rows an empty vector to pass by reference. Being static, it is
  // built once and stays alive for every call.
  static const std::vector<const Value*> none;
  std::vector<Share> out;
  for (const Value* invoice : ctx.invoices)
    for (const Value* line : ctx.linesOf(*invoice)) {
      if (!ctx.counted(*line)) continue;
      const auto it = supports.find(sv(*line, "Id"));
      // The returned vector lives for the whole loop and belongs to nobody else, so the names can
      // be moved out of it. A line appears once for each participant.
      for (auto& p : technicianShares(ctx.stores, *line, it == supports.end() ? none : it->second))
        out.push_back({std::move(p.name), p.amount, amountOf(*line, "Quantity"), line, invoice});
    }
  return out;
}

// One row per person.
ReportDocument byPerson(const TurnoverContext& ctx, const std::vector<Share>& shares, bool technicians) {
  // For each person the pair holds the amounts by kind and the overall total. A new entry starts
  // at zero, so the first share needs no special case.
  std::map<std::string, std::pair<Kinds, double>> rows;
  for (const Share& s : shares) {
    auto& row = rows[s.key];
    // A negative index means that the type has no kind. Such an amount still counts in the total,
    // so the total can exceed the sum of the kind columns, and the test also prevents an index
    // below zero.
    const int k = kindIndex(sv(*s.line, "Type"));
    if (k >= 0) row.first[k] += s.amount;
    row.second += s.amount;
  }
  std::vector<std::string> keys;
  for (const auto& [k, _] : rows) keys.push_back(k);
  sortKeysNatural(keys);
  ReportTable table;
  ReportGroup all{"all", std::nullopt, {}, std::nullopt, std::nullopt};
  Kinds grand{};
  double grandTotal = 0;
  if (technicians)
    table.columns = {col("technician", "Technicien"),   rcol("pieces", "Pièces", 20),     rcol("mo", "M.O.", 20),
                     rcol("travel", "Déplac.", 20),     rcol("contract", "Contrats", 20), rcol("composite", "Ouvrages", 20),
                     rcol("total", "Total", 22)};
  else
    table.columns = {col("salesperson", "Commercial"), rcol("amount", "Montant", 28)};
  for (const auto& key : keys) {
    // The keys were taken from this same map, so the lookup finds an existing entry and adds none.
    const auto& [kinds, total] = rows[key];
    Cells cells;
    if (technicians) {
      cells.emplace_back("technician", Cell::ofText(key.empty() ? "Sans technicien" : key));
      // Kind 4 is listed before kind 3, as contracts come before composites in the column list.
      // The total line below uses the same order, and the two have to change together.
      putKinds(cells, kinds, {0, 1, 2, 4, 3});
      cells.emplace_back("total", money2(total));
    } else {
      cells.emplace_back("salesperson", Cell::ofText(key.empty() ? "Sans commercial" : key));
      cells.emplace_back("amount", money2(total));
    }
    // The id is made from the person's key, not the displayed text, so the empty key stays
    // separate from a person's name.
    all.rows.push_back({keyId(key), std::move(cells)});
    addTo(grand, kinds);
    // Adds the unrounded totals. Rounding is left to money2 when the cell is written, so the grand
    // total can differ slightly from the sum of the displayed rows.
    grandTotal += total;
  }
  Cells totals;
  if (technicians) {
    putKinds(totals, grand, {0, 1, 2, 4, 3});
    totals.emplace_back("total", money2(grandTotal));
  } else {
    totals.emplace_back("amount", money2(grandTotal));
  }
  table.groups.push_back(std::move(all));
  table.grandTotals = std::move(totals);
  return document(ctx.header(technicians ? "C.A. Techniciens" : "C.A. Commerciaux"), std::move(table));
}

std::string_view personPlaceholder(bool technicians) { return technicians ? "Sans technicien" : "Sans commercial"; }

// Groups per person, rows per article family.
ReportDocument byFamily(const TurnoverContext& ctx, const std::vector<Share>& shares, bool technicians) {
  std::map<std::string, std::map<std::string, std::pair<double, double>>> groups;  // quantity, amount
  for (const Share& s : shares) {
    // Lines without an article and articles without a family both give an empty label, so they
    // share the row shown as "Sans famille".
    auto& row = groups[s.key][familyLabel(ctx.stores, articleOf(ctx.stores, *s.line))];
    row.first += s.quantity;
    row.second += s.amount;
  }
  ReportTable table;
  if (technicians)
    table.columns = {col("family", "Famille d'articles"), rcol("quantity", "Quantité", 18), rcol("amount", "Montant", 26)};
  else
    table.columns = {col("family", "Famille d'articles"), rcol("amount", "Montant", 28)};
  std::vector<std::string> groupKeys;
  for (const auto& [k, _] : groups) groupKeys.push_back(k);
  sortKeysNatural(groupKeys);
  double grand = 0;
  for (const auto& gk : groupKeys) {
    auto& rows = groups[gk];
    std::vector<std::string> keys;
    for (const auto& [k, _] : rows) keys.push_back(k);
    sortKeysNatural(keys);
    ReportGroup group{keyId(gk), gk.empty() ? std::string(personPlaceholder(technicians)) : gk, {}, std::nullopt, std::nullopt};
    double sum = 0;
    for (const auto& key : keys) {
      const auto& [quantity, amount] = rows[key];
      Cells cells{{"family", Cell::ofText(key.empty() ? "Sans famille" : key)}};
      // This condition has to agree with the column lists above, which have a quantity column only
      // for technicians.
      if (technicians) cells.emplace_back("quantity", Cell::quantity(quantity));
      cells.emplace_back("amount", money2(amount));
      group.rows.push_back({joinIds({gk, key}), std::move(cells)});
      sum += amount;
    }
    // Only the amount is totalled. Because each technician's share carries the full quantity of
    // the line, adding quantities across groups would count a shared line several times.
    group.totals = Cells{{"amount", money2(sum)}};
    grand += sum;
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"amount", money2(grand)}};
  return document(ctx.header(technicians ? "C.A. Techniciens par famille d'articles" : "C.A. Commerciaux par famille d'articles"),
                  std::move(table));
}

// Groups per person, rows per article by type and reference.
ReportDocument byArticle(const TurnoverContext& ctx, const std::vector<Share>& shares, bool technicians) {
  struct Row {
    std::string articleId;
    const Value* article = nullptr;
    double quantity = 0, amount = 0;
  };
  // Each person has a vector of rows and an index from article id to position in that vector. The
  // positions are meaningful only within the same person.
  std::map<std::string, std::pair<std::vector<Row>, std::unordered_map<std::string, std::size_t>>> groups;
  for (const Share& s : shares) {
    auto& [rows, at] = groups[s.key];
    const std::string articleId(sv(*s.line, "ArticleId"));
    // Uses the same scheme as buildArticles: the offered position is the size before the
    // push_back, and an article seen again leads back to its first row. Lines without an article
    // id share one row.
    auto [it, added] = at.emplace(articleId, rows.size());
    if (added) rows.push_back({articleId, rec(ctx.stores, "article", articleId)});
    rows[it->second].quantity += s.quantity;
    rows[it->second].amount += s.amount;
  }
  ReportTable table;
  table.columns = {col("reference", "Référence", 24), col("scanningCode", "Gencod", 24), col("articleType", "Type", 12),
                   col("designation", "Désignation"), rcol("quantity", "Quantité", 16), rcol("amount", "Montant", 24)};
  std::vector<std::string> groupKeys;
  for (const auto& [k, _] : groups) groupKeys.push_back(k);
  sortKeysNatural(groupKeys);
  double grand = 0;
  for (const auto& gk : groupKeys) {
    auto& rows = groups[gk].first;
    // Reads a field of the article as an owned string and gives an empty one when there is no
    // record, so rows without an article can be sorted and displayed without further tests.
    const auto field = [](const Row& r, std::string_view f) { return r.article ? std::string(sv(*r.article, f)) : std::string(); };
    // Sorting moves the rows, so the positions in the index map no longer hold from here on.
    // Nothing below uses that map.
    stableSortByKey(rows, [&](const Row& r) { return std::make_pair(textKey(field(r, "Type")), textKey(field(r, "Reference"))); },
                    [](const auto& a, const auto& b) {
                      if (int c = compareTextKeysNatural(a.first, b.first)) return c;
                      return compareTextKeysNatural(a.second, b.second);
                    });
    ReportGroup group{keyId(gk), gk.empty() ? std::string(personPlaceholder(technicians)) : gk, {}, std::nullopt, std::nullopt};
    double sum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      // The article id is joined with the person's key because the same article can occur under
      // several people.
      group.rows.push_back({joinIds({gk, r.articleId}) + "|" + std::to_string(i),
                            {{"reference", Cell::ofText(field(r, "Reference"))},
                             {"scanningCode", Cell::ofText(field(r, "ScanningCode"))},
                             {"articleType", Cell::ofText(field(r, "Type"))},
                             {"designation", Cell::ofText(r.articleId.empty() ? "Sans article" : field(r, "Label"))},
                             {"quantity", Cell::quantity(r.quantity)},
                             {"amount", money2(r.amount)}}});
      sum += r.amount;
    }
    group.totals = Cells{{"amount", money2(sum)}};
    grand += sum;
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"amount", money2(grand)}};
  return document(ctx.header(technicians ? "C.A. Techniciens par article" : "C.A. Commerciaux par article"), std::move(table));
}

// ---- Salespersons detail: per salesperson, one row per invoice, derived type and subscription.

ReportDocument buildSalespersonsDetail(const ReportInput& input) {
  TurnoverContext ctx(input, false);
  store::StoreRegistry& stores = ctx.stores;
  struct Row {
    const Value* invoice;
    std::string subscription;
    Kinds kinds{};
    double total = 0;
  };
  std::map<std::string, std::vector<Row>> groups;
  // The salesperson has to be part of the key, because the stored position refers to that
  // salesperson's own vector. The same invoice may sit at position 0 for one person and at 5 for
  // another.
  std::map<std::tuple<std::string, const Value*, std::string>, std::size_t> rowAt;  // (salesperson, invoice, subscription)
  for (const Share& s : salespersonShares(ctx)) {
    const Value* contract = rec(stores, "contract", sv(*s.line, "ContractId"));
    // Lines without a contract get an empty date and share one row. An invoice whose lines belong
    // to contracts with two different dates is split into two rows for the same salesperson.
    const std::string subscription = contract ? std::string(sv(*contract, "SubscriptionDate")) : std::string();
    auto& rows = groups[s.key];
    // The size is read before the row is added, so it is the position the new row will take. A
    // known combination returns its earlier position.
    auto [at, added] = rowAt.emplace(std::make_tuple(s.key, s.invoice, subscription), rows.size());
    if (added) rows.push_back(Row{s.invoice, subscription});
    // Valid only until the next push_back on this vector, which is why it is fetched again for
    // each share.
    Row* row = &rows[at->second];
    const int k = kindIndex(sv(*s.line, "Type"));
    if (k >= 0) row->kinds[k] += s.amount;
    row->total += s.amount;
  }
  const std::array<int, 5> order = {4, 0, 1, 2, 3};
  ReportTable table;
  table.columns = {col("invoice", "Facture"), col("type", "Type", 32), rcol("detail", "Ventilation", 46), rcol("total", "Total", 22)};
  std::vector<std::string> groupKeys;
  for (const auto& [k, _] : groups) groupKeys.push_back(k);
  sortKeysNatural(groupKeys);
  Kinds grand{};
  double grandTotal = 0;
  for (const auto& gk : groupKeys) {
    auto& rows = groups[gk];
    // The sort comes after all shares are placed, since the positions in rowAt would otherwise
    // point to the wrong rows.
    stableSortByKey(rows, [](const Row& r) { return std::make_pair(textKey(sv(*r.invoice, "Date")), textKey(sv(*r.invoice, "InvoiceNumber"))); },
                    [](const auto& a, const auto& b) {
                      if (int c = compareTextKeysNatural(a.first, b.first)) return c;
                      return compareTextKeysNatural(a.second, b.second);
                    });
    ReportGroup group{keyId(gk), gk.empty() ? "Sans commercial" : gk, {}, std::nullopt, std::nullopt};
    Kinds sum{};
    double total = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      const Value& invoice = *r.invoice;
      // The type depends on the whole invoice, not on this salesperson's lines. A collective
      // contract id takes precedence. Failing that, a single line of type "E" is enough for
      // "(CONTRAT)", and otherwise the default stays.
      std::string type = "(INTERVENTION)";
      if (!sv(invoice, "CollectiveContractId").empty()) {
        type = "(COLLECTIF)";
      } else {
        for (const Value* line : ctx.linesOf(invoice))
          if (sv(*line, "Type") == "E") type = "(CONTRAT)";
      }
      std::vector<CellEntry> typeCell{{std::nullopt, Cell::ofText(type)}};
      if (!r.subscription.empty()) typeCell.push_back({"Souscription", Cell::date(r.subscription)});
      const Value* client = ctx.clientOf(invoice);
      std::vector<CellEntry> invoiceCell{{"Numéro", Cell::ofText(std::string(sv(invoice, "InvoiceNumber")))},
                                         {"Date", Cell::date(std::string(sv(invoice, "Date")))},
                                         {std::nullopt, Cell::ofText(std::string(sv(invoice, "Name")))}};
      addEntry(invoiceCell, "Réf.", Cell::ofText(client ? std::string(sv(*client, "Reference")) : std::string()), true);
      // Rounding is done on a copy, so the group sum below still adds the exact amounts.
      Kinds shown = r.kinds;
      for (auto& v : shown) v = calc::round2(v);
      // The subscription is part of the id because one invoice can give several rows in a group,
      // one for each date.
      group.rows.push_back({joinIds({gk, sv(invoice, "Id"), r.subscription}) + "|" + std::to_string(i),
                            {{"invoice", Cell::list(std::move(invoiceCell))},
                             {"type", Cell::list(std::move(typeCell))},
                             {"detail", ventilation(shown, false, order)},
                             {"total", money2(r.total)}}});
      addTo(sum, r.kinds);
      total += r.total;
    }
    // The group's kinds are rounded here and then added to the grand kinds, so the grand breakdown
    // is the sum of the displayed group figures. The overall totals, in contrast, are carried on
    // unrounded.
    for (auto& v : sum) v = calc::round2(v);
    group.totals = Cells{{"detail", ventilation(sum, true, order)}, {"total", money2(total)}};
    addTo(grand, sum);
    grandTotal += total;
    table.groups.push_back(std::move(group));
  }
  for (auto& v : grand) v = calc::round2(v);
  table.grandTotals = Cells{{"detail", ventilation(grand, true, order)}, {"total", money2(grandTotal)}};
  return document(ctx.header("C.A. Commerciaux détaillés"), std::move(table));
}

// Builds the load plan common to these reports: invoices first, then their lines, then the given
// steps in order. A spec such as "lines.ArticleId" takes its ids from records loaded under that
// name, so it belongs in a later step than the one that loads them.
LoadPlan invoicesAndLines(std::initializer_list<std::vector<LoadSpec>> rest) {
  LoadPlan p = {{byId("invoices", "invoice")}, {children("lines", "invoiceLine", "InvoiceId")}};
  for (const auto& step : rest) p.push_back(step);
  return p;
}

// The name given here is what clientsOfSiteClients refers to in "siteClients.ClientId", so this
// step has to come before that one in a plan.
std::vector<LoadSpec> siteClients() { return {byId("siteClients", "siteClient", "invoices.SiteClientId")}; }
std::vector<LoadSpec> clientsOfSiteClients() { return {byId("clients", "client", "siteClients.ClientId")}; }
// Reads the ids of the loaded lines, so it can stand anywhere after the two fixed steps.
// technicianSharesOf needs these rows to find the support technicians.
std::vector<LoadSpec> supportTechnicians() { return {children("", "invoiceSupportTechnician", "InvoiceLineId", "lines.Id")}; }

}  // namespace

// Each definition ties a report id to a load plan and a builder. A builder that reads a new table
// needs that table in its plan as well, since the builders look records up by id and treat a
// missing one as blank.
std::vector<ReportDefinition> turnoverDetailReports() {
  const auto articles = [] { return std::vector<LoadSpec>{byId("articles", "article", "lines.ArticleId")}; };
  // Depends on "articles", so it has to follow the articles step, as it does in the first
  // definition.
  const auto families = [] {
    return std::vector<LoadSpec>{byId("", "articleFamily", "articles.ArticleFamilyId"), byId("", "articleSubFamily", "articles.ArticleSubFamilyId"),
                                 agencies()};
  };
  // Specs that do not depend on each other share a step. In the analytics plan, the predicate on
  // site clients accepts them only when the analyticalEntry flag of the company is off.
  return {
      turnoverDefinition("invoice-ca-articles", invoicesAndLines({articles(), families()}), buildArticles),
      turnoverDefinition("invoice-ca-articles-detail", invoicesAndLines({{byId("articles", "article", "lines.ArticleId")}, siteClients(),
                                                                        {byId("", "client", "siteClients.ClientId"), agencies()}}),
                         buildArticlesDetail),
      turnoverDefinition("invoice-ca-analytics-family",
                         invoicesAndLines({articles(),
                                           {keeping(byId("siteClients", "siteClient", "invoices.SiteClientId"),
                                                    [](const Value&, store::StoreRegistry& stores) { return !companyFlag(stores, "analyticalEntry"); })},
                                           clientsOfSiteClients(),
                                           {byId("", "articleFamily", "articles.ArticleFamilyId"),
                                            byId("", "articleSubFamily", "articles.ArticleSubFamilyId"), labelTable("analytic"),
                                            labelTable("vat"), agencies()}}),
                         buildAnalyticsFamily),
      turnoverDefinition("invoice-ca-clients-detail",
                         invoicesAndLines({siteClients(),
                                           clientsOfSiteClients(),
                                           {byId("", "legalEntity", "clients.LegalEntityId"),
                                            byId("", "physicalEntity", "clients.PhysicalEntityId"), agencies()}}),
                         buildClientsDetail),
      turnoverDefinition("invoice-ca-salespersons", invoicesAndLines({{labelTable("salesperson"), agencies()}}),
                         [](const ReportInput& in) {
                           // The context is a local that lives until the document is returned, so
                           // the pointers in the shares remain usable while the table is built.
                           // The same context has to serve both calls.
                           TurnoverContext ctx(in, false);
                           return byPerson(ctx, salespersonShares(ctx), false);
                         }),
      turnoverDefinition("invoice-ca-salespersons-family",
                         invoicesAndLines({articles(), {byId("", "articleFamily", "articles.ArticleFamilyId"), labelTable("salesperson"), agencies()}}),
                         [](const ReportInput& in) {
                           TurnoverContext ctx(in, false);
                           return byFamily(ctx, salespersonShares(ctx), false);
                         }),
      turnoverDefinition("invoice-ca-salespersons-article", invoicesAndLines({articles(), {labelTable("salesperson"), agencies()}}),
                         [](const ReportInput& in) {
                           TurnoverContext ctx(in, false);
                           return byArticle(ctx, salespersonShares(ctx), false);
                         }),
      turnoverDefinition("invoice-ca-salespersons-detail",
                         invoicesAndLines({{byId("", "contract", "lines.ContractId"), byId("siteClients", "siteClient", "invoices.SiteClientId")},
                                           {byId("", "client", "siteClients.ClientId"), labelTable("salesperson"), agencies()}}),
                         buildSalespersonsDetail),
      turnoverDefinition("invoice-ca-technicians", invoicesAndLines({supportTechnicians(), {labelTable("technician"), agencies()}}),
                         [](const ReportInput& in) {
                           // The last argument selects the technician columns and headings. It has
                           // to match the function that produced the shares, because the shares
                           // themselves do not say which kind of person they name.
                           TurnoverContext ctx(in, false);
                           return byPerson(ctx, technicianSharesOf(ctx), true);
                         }),
      turnoverDefinition("invoice-ca-technicians-family",
                         invoicesAndLines({supportTechnicians(), articles(),
                                           {byId("", "articleFamily", "articles.ArticleFamilyId"), labelTable("technician"), agencies()}}),
                         [](const ReportInput& in) {
                           TurnoverContext ctx(in, false);
                           return byFamily(ctx, technicianSharesOf(ctx), true);
                         }),
      turnoverDefinition("invoice-ca-technicians-article",
                         invoicesAndLines({supportTechnicians(), articles(), {labelTable("technician"), agencies()}}),
                         [](const ReportInput& in) {
                           // Uses the same table builder as the salesperson version, but a line
                           // with several technicians appears in several groups, each with its own
                           // part of the amount.
                           TurnoverContext ctx(in, false);
                           return byArticle(ctx, technicianSharesOf(ctx), true);
                         }),
  };
}

}  // namespace vorlane::reports::inv
