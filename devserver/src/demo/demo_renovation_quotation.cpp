// A boiler-room renovation priced in four lots: forty-four lines, long enough that its printed
// quotation runs over two pages and repeats the line table's head on the second. Its totals
// are the ones the quotation's rules compute from its lines (each line's amount and VAT summed
// unrounded and rounded once). Ids of kinds of their own, so no other demo record changes.
#include <string>
#include <vector>

#include "demo/demo_parts.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/price_chain.hpp"

namespace vorlane::devserver::demo {
// This file's own id kinds and helpers, in a namespace of their own: a unity batch compiles
// the demo files together.
namespace demo_renovation_quotation {
namespace {

enum Kind : unsigned { kQuotation = 0x1b0, kQuotationLine };

struct Lot {
  const char* title;
  const char* labels[10];
};

const Lot kLots[] = {
    {"Lot 1 - Dépose et préparation",
     {"Vidange de l'installation", "Dépose des deux chaudières au sol", "Dépose du brûleur fioul", "Évacuation en déchetterie agréée",
      "Dépose de la cuve fioul", "Neutralisation de la cuve", "Dépose des circulateurs", "Dépose du vase d'expansion",
      "Protection des sols", "Nettoyage du local"}},
    {"Lot 2 - Production de chaleur",
     {"Chaudière gaz à condensation 90 kW", "Chaudière gaz à condensation 90 kW", "Kit de mise en cascade", "Régulation de cascade",
      "Sonde extérieure", "Bouteille de découplage", "Vase d'expansion 300 l", "Pot à boues magnétique",
      "Neutraliseur de condensats", "Conduit de fumées inox"}},
    {"Lot 3 - Distribution et hydraulique",
     {"Circulateur double à vitesse variable", "Circulateur double à vitesse variable", "Vanne trois voies motorisée",
      "Collecteur départ et retour", "Tuyauterie acier soudé", "Calorifugeage des réseaux", "Vannes d'isolement",
      "Clapets anti-retour", "Manomètres et thermomètres", "Désembouage du réseau"}},
    {"Lot 4 - Mise en service et contrôles",
     {"Raccordement gaz et essais d'étanchéité", "Raccordement électrique", "Mise en service des chaudières",
      "Réglage de la combustion", "Équilibrage des colonnes", "Analyse de l'eau de chauffage", "Formation du gardien",
      "Dossier des ouvrages exécutés", "Attestation de conformité gaz", "Première visite d'entretien"}},
};

}  // namespace
}  // namespace demo_renovation_quotation

std::size_t addRenovationQuotation(EntityStore& store, const Base& b, const References& r) {
  using namespace demo_renovation_quotation;
  Writer w(store, 20261219);
  const std::size_t k = 6;  // the seventh client
  if (k >= b.siteClients.size() || b.articles.empty() || b.vats.empty() || b.agencies.empty()) return 0;
  const std::string quotation = Writer::id(kQuotation, 1);
  const std::string& vat = b.vats[0];  // the standard rate, 20 %

  std::vector<calc::Amount> amounts, vatAmounts;
  int position = 0;
  unsigned long long n = 0;
  auto line = [&](Value record) {
    record["Id"] = Writer::id(kQuotationLine, ++n);
    record["QuotationId"] = quotation;
    record["Position"] = "a" + std::to_string(100 + position++);
    record["Level"] = 0;
    w.put("quotationline", record);
  };
  for (std::size_t lot = 0; lot < std::size(kLots); ++lot) {
    line(Value{{"Type", "C"}, {"Label", kLots[lot].title}, {"RtfLabel", std::string("<p><b>") + kLots[lot].title + "</b></p>"}});
    for (std::size_t i = 0; i < 10; ++i) {
      const std::size_t a = (lot * 10 + i) % b.articles.size();
      const double price = b.articlePrices[a], quantity = static_cast<double>(1 + (lot + i) % 3);
      const double amount = calc::multiplyQuantity(price, quantity);
      amounts.emplace_back(amount);
      vatAmounts.emplace_back(amount * 20 / 100);
      Value piece{{"Type", "P"}, {"ArticleId", b.articles[a]}, {"Label", kLots[lot].labels[i]}, {"Quantity", quantity},
                  {"SalePrice", price}, {"NetPrice", price}, {"Amount", amount}, {"VatId", vat}};
      // What the article is bought and costs, as a line priced from it holds.
      if (a < b.articleCostPrices.size()) {
        const double purchase = b.articlePurchasePrices[a], cost = b.articleCostPrices[a];
        piece["PurchasePrice"] = purchase;
        piece["CostPrice"] = cost;
        piece["OverheadCost"] = calc::overheadRateFromPrices(cost, purchase);
        piece["MarginRate"] = calc::marginRateFromPrices(price, cost);
      }
      line(piece);
    }
  }
  const double total = calc::sumMoney(amounts), vatTotal = calc::sumMoney(vatAmounts);
  Value header{{"Id", quotation}, {"QuotationNumber", "D2026950"}, {"Date", "2026-01-20"},
               {"Name", "Rénovation de la chaufferie collective"},
               {"Description", "Remplacement des chaudières fioul par deux chaudières gaz à condensation en cascade"},
               {"SiteClientId", b.siteClients[k]}, {"PayingClientId", b.clients[k]}, {"AgencyId", b.agencies[k % b.agencies.size()]},
               {"TotalAmountExcludingTax", total}, {"TotalVatAmount", vatTotal},
               {"TotalAmountIncludingTax", calc::sumMoney({total, vatTotal})}, {"AmountToInvoice", total}, {"Invoiced", false}};
  if (!r.saleTypes.empty()) header["SaleTypeId"] = r.saleTypes[0];
  w.put("quotation", header);
  return w.written();
}

}  // namespace vorlane::devserver::demo
