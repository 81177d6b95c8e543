// The profitability analysis of selected quotations: each one's purchases by kind of work, its
// cost, sale, margin, markup and labour time from its lines, and the same over all of them.
#include "vorlane/reports/quotation_costs.hpp"

#include "vorlane/calc/money.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/disbursement.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports {
namespace {

std::string fieldOfRecord(store::StoreRegistry& stores, std::string_view storeName, std::string_view id, std::string_view field) {
  if (id.empty()) return "";
  store::EntityStore* s = stores.getStoreByName(storeName);
  auto r = s ? s->getById(id) : nullptr;
  return r ? textField(*r, field) : "";
}

bool companyFlag(store::StoreRegistry& stores, std::string_view name) {
  if (!stores.parameters()) return false;
  const Value v = stores.parameters()->getTypedValue(std::string(name));
  return v.is_boolean() && v.get<bool>();
}

Cell purchases(const Disbursement& d, double total) {
  return Cell::list({{"Pièces", Cell::money(d.pieces.purchase)},
                     {"M.O.", Cell::money(d.labour.purchase)},
                     {"Déplac.", Cell::money(d.travel.purchase)},
                     {"Total", Cell::money(total)}});
}

Cell analysis(const DisbursementKind& t, double minutes) {
  return Cell::list({{"Coût P.R.", Cell::money(t.cost)},
                     {"Vente", Cell::money(t.sale)},
                     {"Marge", Cell::money(calc::round2(t.sale - t.cost))},
                     {"%", Cell::rate(markupRate(t))},
                     {"Temps", Cell::minutes(minutes)}});
}

ReportDocument buildQuotationAnalysisList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const bool analyticalEntry = companyFlag(stores, "analyticalEntry");
  store::EntityStore* lineStore = stores.getStoreByName("quotationLine");
  std::map<std::string, std::vector<const Value*>, std::less<>> linesOf;
  std::vector<store::RecordPtr> allLines = lineStore ? lineStore->getItems() : std::vector<store::RecordPtr>{};
  for (const auto& l : allLines) linesOf[textField(*l, "QuotationId")].push_back(l.get());

  struct Row {
    store::RecordPtr quotation;
    std::string code, state;
    Disbursement d;
    DisbursementKind total;
  };
  std::vector<Row> rows;
  for (auto& q : selectedRecords(stores, "quotation", input.entityIds)) {
    Row r;
    r.d = computeDisbursement(linesOf[textField(*q, "Id")]);
    r.total = disbursementTotal(r.d);
    std::string analyticId = textField(*q, "AnalyticId");
    if (!analyticalEntry) {
      const std::string client = fieldOfRecord(stores, "siteClient", textField(*q, "SiteClientId"), "ClientId");
      analyticId = fieldOfRecord(stores, "client", client, "AnalyticId");
    }
    r.code = fieldOfRecord(stores, "analytic", analyticId, "Code");
    r.state = fieldOfRecord(stores, "quotationState", textField(*q, "QuotationStateId"), "Label");
    r.quotation = std::move(q);
    rows.push_back(std::move(r));
  }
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
  Disbursement sum;
  std::vector<calc::Amount> pieces, labour, travel, purchase, cost, sale;
  for (const auto& r : rows) {
    const Value& q = *r.quotation;
    std::vector<CellEntry> doc{{"Numéro", Cell::ofText(textField(q, "QuotationNumber"))}, {"Date", Cell::date(textField(q, "Date"))}};
    addEntry(doc, "État", Cell::ofText(r.state), true);
    std::vector<CellEntry> client{{std::nullopt, Cell::ofText(textField(q, "Name"))}};
    addEntry(client, "Analytique", Cell::ofText(r.code), true);
    all.rows.push_back({textField(q, "Id"),
                        {{"quotation", Cell::list(std::move(doc))},
                         {"client", Cell::list(std::move(client))},
                         {"purchases", purchases(r.d, r.total.purchase)},
                         {"analysis", analysis(r.total, r.d.totalTimeMinutes)}}});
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
  const DisbursementKind grand{calc::sumMoney(purchase), calc::sumMoney(cost), calc::sumMoney(sale)};
  table.groups.push_back(std::move(all));
  table.grandTotals = Cells{{"purchases", purchases(sum, grand.purchase)}, {"analysis", analysis(grand, sum.totalTimeMinutes)}};

  ReportDocument document;
  document.items.push_back(headerItem({firstRecordAgencyName(stores, "quotation", input.entityIds), "Analyse devis",
                                       std::to_string(rows.size()) + " devis", input.today}));
  document.items.push_back(tableItem(std::move(table)));
  return document;
}

}  // namespace

void appendQuotationCostReports(std::vector<ReportDefinition>& reports) {
  using M = LoadSpec::Mode;
  reports.push_back({"quotation-analysis-list",
                     "quotation",
                     {{{"quotations", "quotation", M::ByValue, "Id", "selection", 0}},
                      {{"", "quotationLine", M::Children, "QuotationId", "selection", 0},
                       {"siteClients", "siteClient", M::ByValue, "Id", "quotations.SiteClientId", 0}},
                      {{"", "client", M::ByValue, "Id", "siteClients.ClientId", 0}},
                      {{"", "quotationState", M::Table, "", "", LABEL_TABLE_PAGE_SIZE},
                       {"", "analytic", M::Table, "", "", LABEL_TABLE_PAGE_SIZE},
                       {"", "agency", M::Table, "", "", AGENCIES_PAGE_SIZE}}},
                     "Chargement des devis…",
                     true,
                     buildQuotationAnalysisList});
}

}  // namespace vorlane::reports
