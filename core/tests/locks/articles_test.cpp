// The machines of articles, stock and purchasing: one table per machine.
#include "vorlane/locks/articles.hpp"

#include <gtest/gtest.h>

#include "locks/lock_fixture.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::locks {
namespace {

using namespace testing;

// Shared by the field rule and the deletion rule of a purchase, which differ in rule name but show
// the same text.
constexpr const char* kFinishedOrder = "Ligne d'une commande terminée : décochez « Terminée » sur la commande";

struct ArticleLocksTest : ::testing::Test, LockFixture {
  // GoogleTest builds a new fixture for each test, so these endpoints are declared again before
  // any test loads records into them, and nothing loaded carries over.
  ArticleLocksTest() {
    stores.declareEndpoints({"article", "componentArticle", "articleSupplier", "bottle", "movement", "purchase",
                             "supplierOrder", "supplierInvoice", "vehicleStock"});
  }
};

TEST_F(ArticleLocksTest, Article) {
  constexpr const char* kComposite = "Prix d'un ouvrage : calculés depuis ses composants";
  constexpr const char* kType = "Supprimez d'abord les composants pour changer le type de cet ouvrage";
  // Each component points to its composite through MainArticleId. "withComponent" keeps its
  // component, "cleared" is about to lose its only one, and "bare", used below, never had any.
  load("componentArticle", R"([{"Id":"c1","MainArticleId":"withComponent"},{"Id":"c2","MainArticleId":"cleared"}])");
  // The component is only marked, not yet removed, and this must happen before the check: a
  // component awaiting deletion no longer counts, so the Type of "cleared" is open. skipRules lets
  // the mark be set without going through the store's own rules.
  ASSERT_TRUE(store("componentArticle").markForDeletion("c2", {.skipRules = true}).ok());
  // Each row gives a label, the record, whether it is being created, the field, the expected
  // state, then the message key, the rule name and the text, which are empty when the field is
  // open. Tax-inclusive prices are locked for both article types, whereas the sale price and
  // client discount are locked only for type "O". Type itself is locked only when both conditions
  // hold: type "O" and a remaining component. The same id with type "P" stays open.
  check("article",
        {
            {"no family", R"({})", false, "ArticleSubFamilyId", RO, "locks.article.sousFamilleSansFamille",
             "sous-famille-sans-famille", "Choisissez d'abord une famille d'articles"},
            {"", R"({"ArticleFamilyId":"f"})", false, "ArticleSubFamilyId", MOD, "", "", ""},
            {"tax-inclusive price, composite", R"({"Type":"O"})", false, "UnitPriceIncludingTax10", RO,
             "locks.common.champCalcule", "ttc-calcules", kCalculated},
            {"tax-inclusive price", R"({"Type":"P"})", false, "UnitPriceIncludingTax55", RO, "locks.common.champCalcule",
             "ttc-calcules", kCalculated},
            {"composite", R"({"Type":"O"})", false, "SaleUnitPrice", RO, "locks.article.prixOuvrageCalcules",
             "prix-ouvrage-calcules", kComposite},
            {"composite", R"({"Type":"O"})", false, "ClientDiscountQuantity", RO, "locks.article.prixOuvrageCalcules",
             "prix-ouvrage-calcules", kComposite},
            {"piece", R"({"Type":"P"})", false, "SaleUnitPrice", MOD, "", "", ""},
            {"composite without component", R"({"Id":"bare","Type":"O"})", false, "Type", MOD, "", "", ""},
            {"only component marked for deletion", R"({"Id":"cleared","Type":"O"})", false, "Type", MOD, "", "", ""},
            {"remaining component", R"({"Id":"withComponent","Type":"O"})", false, "Type", RO,
             "locks.article.typeOuvrageAvecComposants", "type-ouvrage-avec-composants", kType},
            {"not a composite", R"({"Id":"withComponent","Type":"P"})", false, "Type", MOD, "", "", ""},
        });
  collectionsLoaded = false;  // a list row
  // With collections not loaded, the absence of components proves nothing, so "bare", open above,
  // is now locked. The reason becomes NOT_LOADED_HERE while the rule name stays that of the
  // component rule. A piece stays open because its answer does not depend on components.
  check("article", {{"composite in a list", R"({"Id":"bare","Type":"O"})", false, "Type", RO, "NOT_LOADED_HERE",
                     "type-ouvrage-avec-composants", kNotLoaded},
                    {"piece in a list", R"({"Id":"bare","Type":"P"})", false, "Type", MOD, "", "", ""}});
}

TEST_F(ArticleLocksTest, ArticleSupplierShareOneReason) {
  constexpr const char* kMode = "Cochez d'abord le mode de calcul correspondant";
  const char* salePublic = R"({"UpdateArticleSalePriceWithPublicPrice":true})";
  // Each rate opens with its own mode only: SalePriceRate with the sale price from the public
  // price, PurchasePriceRate with the purchase price from the public price, MarginRate with the
  // sale price from the purchase price. Turning on the first mode therefore leaves the other two
  // rates locked. The message key is common to the three, so the rule name is what tells them
  // apart.
  check("articleSupplier",
        {
            {"", salePublic, false, "SalePriceRate", MOD, "", "", ""},
            {"", salePublic, false, "PurchasePriceRate", RO, "locks.articleSupplier.tauxSansMode",
             "remise-sans-mode-prix-public", kMode},
            {"", salePublic, false, "MarginRate", RO, "locks.articleSupplier.tauxSansMode", "marge-sans-mode-prix-achat",
             kMode},
            {"", R"({})", false, "SalePriceRate", RO, "locks.articleSupplier.tauxSansMode",
             "majoration-sans-mode-prix-public", kMode},
            {"", R"({"UpdateArticlePurchasePriceWithPublicPrice":true})", false, "PurchasePriceRate", MOD, "", "", ""},
            {"", R"({"UpdateArticleSalePriceWithPurchasePrice":true})", false, "MarginRate", MOD, "", "", ""},
        });
  // Locked even while the bottle is being created, since the value belongs to the system.
  check("bottle", {{"", R"({})", true, "StockModificationDate", RO, "locks.common.champSysteme", "stock-systeme",
                    kSystem}});
}

TEST_F(ArticleLocksTest, Movement) {
  constexpr const char* kSaved = "Mouvement enregistré : origine, quantité et emplacement ne se modifient plus";
  std::vector<LockCase> cases;
  // Each of these fields produces two cases, open on a new movement and locked on a saved one. The
  // record is empty both times, so the creation flag alone decides.
  for (const char* field : {"ArticleId", "MovementTypeId", "Date", "Quantity", "AgencyId", "DepotId", "TechnicianId",
                            "VehicleId"}) {
    cases.push_back({"new", R"({})", true, field, MOD, "", "", ""});
    cases.push_back({"saved", R"({})", false, field, RO, "locks.movement.mouvementEnregistre", "fige-apres-creation",
                     kSaved});
  }
  // These are tested on a new movement, where the rule for saved movements cannot apply, so the
  // lock can only come from the system rule.
  for (const char* field : {"Amount", "Reserved", "InvoiceId", "PreparedReservation", "QuantityConsumed"})
    cases.push_back({"new", R"({})", true, field, RO, "locks.common.champSysteme", "compteurs-systeme", kSystem});
  check("movement", cases);
}

TEST_F(ArticleLocksTest, PurchaseOfAFinishedOrder) {
  load("agency", R"([{"Id":"a1"},{"Id":"a2"}])");
  // The two orders differ only in Finished. A third id, "elsewhere", is used below without being
  // loaded, to stand for an order the cache does not hold.
  load("supplierOrder", R"([{"Id":"done","Finished":true},{"Id":"open","Finished":false}])");
  const char* finished = R"({"SupplierOrderId":"done"})";
  // When several rules lock a field, the first one gives the reason. On a saved purchase,
  // ArticleId and AgencyId report that they are fixed after creation, even though the order is
  // finished too; on a new one that rule does not apply and the finished order shows through. An
  // order missing from the cache locks both fields and deletion, because its state is unknown,
  // whereas a purchase with no order at all can be deleted. Changing the order of the rules would
  // change the messages expected here.
  check("purchase",
        {
            {"saved: creation first", finished, false, "ArticleId", RO, "locks.purchase.identiteFigeeApresCreation",
             "identite-figee-apres-creation", "Article et dépôt ne se choisissent qu'à la création de l'achat"},
            {"saved: agency first", finished, false, "AgencyId", RO, "locks.purchase.agenceFigeeApresCreation",
             "agence-figee-apres-creation", kAgency},
            {"new", finished, true, "ArticleId", RO, "locks.purchase.commandeTerminee", "commande-terminee",
             kFinishedOrder},
            {"new", finished, true, "AgencyId", RO, "locks.purchase.commandeTerminee", "commande-terminee",
             kFinishedOrder},
            {"", finished, false, "Label", RO, "locks.purchase.commandeTerminee", "commande-terminee", kFinishedOrder},
            {"", finished, false, "@delete", RO, "locks.purchase.commandeTerminee", "suppression-commande-terminee",
             kFinishedOrder},
            {"open order", R"({"SupplierOrderId":"open"})", false, "Label", MOD, "", "", ""},
            {"open order", R"({"SupplierOrderId":"open"})", false, "@delete", MOD, "", "", ""},
            {"no order", R"({})", false, "@delete", MOD, "", "", ""},
            {"order not cached", R"({"SupplierOrderId":"elsewhere"})", false, "Price", RO, "NOT_LOADED_HERE",
             "commande-terminee", kNotLoaded},
            {"order not cached", R"({"SupplierOrderId":"elsewhere"})", false, "@delete", RO, "NOT_LOADED_HERE",
             "suppression-commande-terminee", kNotLoaded},
            {"", R"({})", true, "RemainingArticles", RO, "locks.common.champSysteme", "suivi-systeme", kSystem},
            {"", R"({})", true, "OrderReference", RO, "locks.common.champSysteme", "rattachements-poses-par-generation",
             kSystem},
        });
}

TEST_F(ArticleLocksTest, SupplierOrder) {
  // No agency is loaded in this test and AgencyId is locked even on a new order, while the
  // supplier invoice test loads two and expects it open. Links to other documents need a client
  // first: SiteClientId is enough to open AppointmentId. Either Partial or Closed blocks deletion.
  // Finished works in opposite ways on two actions: it opens @receive and locks @editLines, so an
  // order is either editable or receivable. An action that no rule governs, such as
  // @openDocuments, is open.
  check("supplierOrder",
        {
            {"saved", R"({})", false, "SupplierOrderNumber", RO, "locks.supplierOrder.identiteFigeeApresCreation",
             "identite-figee-apres-creation", "Numéro et dépôt ne se saisissent qu'à la création"},
            {"", R"({})", true, "AgencyId", RO, "locks.supplierOrder.agenceFigeeApresCreation",
             "agence-figee-apres-creation", kAgency},
            {"", R"({})", true, "QuotationId", RO, "locks.supplierOrder.documentSansClient", "document-sans-client",
             "Choisissez d'abord un client"},
            {"", R"({"SiteClientId":"s"})", true, "AppointmentId", MOD, "", "", ""},
            {"", R"({})", true, "TotalPrice", RO, "locks.common.champCalcule", "total-calcule", kCalculated},
            {"", R"({})", true, "Partial", RO, "locks.common.champSysteme", "suivi-systeme", kSystem},
            {"partial", R"({"Partial":true})", false, "@delete", RO, "locks.supplierOrder.commandeReceptionnee",
             "commande-receptionnee", "Commande soldée ou partiellement réceptionnée"},
            {"closed", R"({"Closed":true})", false, "@delete", RO, "locks.supplierOrder.commandeReceptionnee",
             "commande-receptionnee", "Commande soldée ou partiellement réceptionnée"},
            {"", R"({})", false, "@delete", MOD, "", "", ""},
            {"not finished", R"({"Finished":false})", false, "@receive", RO, "locks.supplierOrder.commandeNonTerminee",
             "commande-non-terminee", "Cochez « Terminée » pour réceptionner la commande"},
            {"not finished", R"({"Finished":false})", false, "@editLines", MOD, "", "", ""},
            {"finished", R"({"Finished":true})", false, "@receive", MOD, "", "", ""},
            {"finished", R"({"Finished":true})", false, "@editLines", RO, "locks.supplierOrder.commandeTerminee",
             "lignes-figees-commande-terminee", "Commande terminée : décochez « Terminée » pour modifier les lignes"},
            {"ungoverned", R"({})", false, "@openDocuments", MOD, "", "", ""},
        });
}

TEST_F(ArticleLocksTest, SupplierInvoice) {
  constexpr const char* kReconciled = "Un mouvement est rattaché : fournisseur et numéro ne se modifient plus";
  constexpr const char* kTransferred = "Facture transférée en comptabilité : elle n'est plus modifiable";
  // Two agencies leave a real choice, which the "several agencies" case below relies on to find
  // AgencyId open.
  load("agency", R"([{"Id":"a1"},{"Id":"a2"}])");
  // The link is stored on the movement, not on the invoice, so the rules have to look through the
  // movements to learn that "reconciled" has one. No movement names "free".
  load("movement", R"([{"Id":"m1","SupplierInvoiceId":"reconciled"}])");
  // An attached movement locks the invoice number, and also the agency of an invoice still being
  // created. Once saved, the agency is locked with or without a movement. The transfer to
  // accounting is expressed on the @update and @delete actions only: Date on its own still answers
  // as open, so a screen must ask about @update as well before letting a transferred invoice be
  // edited.
  check("supplierInvoice",
        {
            {"", R"({"Id":"reconciled"})", false, "InvoiceNumber", RO, "locks.supplierInvoice.rapprochementEnCours",
             "rapprochement-en-cours", kReconciled},
            {"", R"({"Id":"free"})", false, "ArticleSupplierId", MOD, "", "", ""},
            {"new, several agencies", R"({"Id":"free"})", true, "AgencyId", MOD, "", "", ""},
            {"new, movement attached", R"({"Id":"reconciled"})", true, "AgencyId", RO,
             "locks.supplierInvoice.agenceFigeeApresCreation", "agence-figee-apres-creation", kAgency},
            {"saved", R"({"Id":"free"})", false, "AgencyId", RO, "locks.supplierInvoice.agenceFigeeApresCreation",
             "agence-figee-apres-creation", kAgency},
            {"", R"({})", true, "AmountIncludingTax", RO, "locks.common.champCalcule", "totaux-calcules", kCalculated},
            {"transferred", R"({"TransferredToAccounting":true})", false, "@update", RO,
             "locks.supplierInvoice.transfereeEnComptabilite", "transferee-en-comptabilite", kTransferred},
            {"transferred", R"({"TransferredToAccounting":true})", false, "@delete", RO,
             "locks.supplierInvoice.transfereeEnComptabilite", "transferee-en-comptabilite", kTransferred},
            {"transferred: fields left to the surface", R"({"TransferredToAccounting":true})", false, "Date", MOD, "",
             "", ""},
        });
  // The flag is changed after the first table because those cases need the movements to be known.
  collectionsLoaded = false;
  // The same record was open above. Without its movements there is no way to tell whether one is
  // attached, so the agency is locked until they are loaded, under the same rule name but with the
  // not-loaded reason.
  check("supplierInvoice", {{"new, from a list", R"({"Id":"free"})", true, "AgencyId", RO, "NOT_LOADED_HERE",
                             "agence-figee-apres-creation", kNotLoaded}});
}

TEST_F(ArticleLocksTest, VehicleStock) {
  constexpr const char* kAvailable = "Le disponible de cette ligne n'est pas à zéro";
  // Deletion depends on the quantity being exactly zero, not on its sign: -1 blocks it just as 2
  // does. A missing Available counts as zero, so such a line can be deleted.
  check("vehicleStock",
        {
            {"negative", R"({"Available":-1})", false, "@delete", RO, "locks.vehicleStock.disponibleNonNul",
             "disponible-non-nul", kAvailable},
            {"positive", R"({"Available":2})", false, "@delete", RO, "locks.vehicleStock.disponibleNonNul",
             "disponible-non-nul", kAvailable},
            {"zero", R"({"Available":0})", false, "@delete", MOD, "", "", ""},
            {"absent", R"({})", false, "@delete", MOD, "", "", ""},
        });
}

}  // namespace
}  // namespace vorlane::locks
