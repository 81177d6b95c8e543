/*
 * Holds the lock tables for articles, their suppliers, bottles, stock movements, purchases,
 * supplier orders, supplier invoices and vehicle stock, and hands them out by name through
 * articleModules. A table joins an entity endpoint with its field locks, its action locks and its
 * own name. A conditional lock gives the fields or actions it covers, the fields it depends on, a
 * predicate and a reason key. The predicate answers Yes to lock, No to leave open, and Unknown
 * when a record it needs cannot be found in the cache. Where a predicate here consults other
 * records, a reading wrapper declares which entity it consults.
 */
#include "vorlane/locks/articles.hpp"

#include "locks/areas.hpp"
#include "vorlane/locks/predicates.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::locks {
namespace {

// The article type of a composite article (ouvrage).
constexpr std::string_view kCompositeArticle = "O";

}  // namespace

// ---- Articles: a composite's prices come from its components, and its type stays while it
// has components.

namespace AT = fields::Article;
// The composite test serves two locks with opposite aims: type "O" closes the price fields, and
// the type itself closes only when it is "O" and components exist. An article of another type
// therefore keeps its purchase, margin and sale prices open, and its type can still be changed. A
// sub-family needs a family first, because its lock holds as long as ArticleFamilyId is unset.
const EntityAccessMachine MAE_ARTICLE{
    ENTITIES::ARTICLE.endpoint,
    {
        when("sous-famille-sans-famille", {AT::ArticleSubFamilyId}, {AT::ArticleFamilyId},
             [](const Record& a, const MaeContext&) { return answer(!isSet(a, AT::ArticleFamilyId)); },
             "locks.article.sousFamilleSansFamille"),
        // Declared before the composite lock: the tax-inclusive prices always show this reason.
        always("ttc-calcules", {AT::UnitPriceIncludingTax10, AT::UnitPriceIncludingTax20, AT::UnitPriceIncludingTax55},
               "locks.common.champCalcule"),
        when("prix-ouvrage-calcules",
             {AT::PublicPrice, AT::SupplierDiscount, AT::PurchaseUnitPrice, AT::OverheadCost, AT::CostPrice,
              AT::MarginRate, AT::Margin, AT::SaleUnitPrice, AT::ClientDiscountQuantity, AT::UnitPriceIncludingTax55,
              AT::UnitPriceIncludingTax10, AT::UnitPriceIncludingTax20},
             {AT::Type},
             [](const Record& a, const MaeContext&) { return answer(textOrEmpty(a, AT::Type) == kCompositeArticle); },
             "locks.article.prixOuvrageCalcules"),
        reading(when("type-ouvrage-avec-composants", {AT::Type}, {AT::Type},
                     [](const Record& a, const MaeContext& ctx) {
                       // Testing the type first gives a definite No to other articles without
                       // scanning components. Only for "O" does the outcome of the scan matter.
                       if (textOrEmpty(a, AT::Type) != kCompositeArticle) return Answer::No;
                       // Components are matched by MainArticleId. The endpoint scanned here is the
                       // one declared in the reading wrapper below, so the two have to change
                       // together.
                       return loadedChildrenScan(a, ctx, ENTITIES::COMPONENT_ARTICLE.endpoint,
                                                 fields::ComponentArticle::MainArticleId);
                     },
                     "locks.article.typeOuvrageAvecComposants"),
                {{"children", ENTITIES::COMPONENT_ARTICLE.endpoint, {}}}),
    },
    {},
    "MAE_ARTICLE"};

// ---- Article suppliers: each rate follows its calculation mode.

namespace AS = fields::ArticleSupplier;
namespace {

// Builds a lock on one rate field that holds as long as its mode flag is not true. The mode is
// passed twice: as the declared dependency and as the value the predicate tests. The lambda keeps
// a string_view and not the characters, so the name passed in must outlive the machine, as a field
// constant does.
MaeLock rateWithoutMode(std::string_view id, std::string_view rate, std::string_view mode) {
  return when(id, {rate}, {mode}, [mode](const Record& s, const MaeContext&) { return answer(!isTrue(s, mode)); },
              "locks.articleSupplier.tauxSansMode");
}

}  // namespace

// The flags are tested separately, one for each rate. With only
// UpdateArticleSalePriceWithPurchasePrice true, for instance, MarginRate is open while
// PurchasePriceRate and SalePriceRate stay locked.
const EntityAccessMachine MAE_ARTICLE_SUPPLIER{
    ENTITIES::ARTICLE_SUPPLIER.endpoint,
    {
        rateWithoutMode("remise-sans-mode-prix-public", AS::PurchasePriceRate,
                        AS::UpdateArticlePurchasePriceWithPublicPrice),
        rateWithoutMode("majoration-sans-mode-prix-public", AS::SalePriceRate, AS::UpdateArticleSalePriceWithPublicPrice),
        rateWithoutMode("marge-sans-mode-prix-achat", AS::MarginRate, AS::UpdateArticleSalePriceWithPurchasePrice),
    },
    {},
    "MAE_ARTICLE_SUPPLIER"};

// No predicate is involved, so the date is closed to entry on a new bottle as well as on a saved
// one.
const EntityAccessMachine MAE_BOTTLE{
    ENTITIES::BOTTLE.endpoint,
    {always("stock-systeme", {fields::Bottle::StockModificationDate}, "locks.common.champSysteme")},
    {},
    "MAE_BOTTLE"};

// ---- Stock movements: fixed once saved.

namespace MV = fields::Movement;
// The first lock declares no field dependency because whenSaved does not rest on a listed field's
// value. During creation the article, quantity, depot and the others can be entered, while the
// second group is already closed. No action lock is declared, so this table does not itself hold
// back a deletion.
const EntityAccessMachine MAE_MOVEMENT{
    ENTITIES::MOVEMENT.endpoint,
    {
        when("fige-apres-creation",
             {MV::ArticleId, MV::MovementTypeId, MV::Date, MV::Quantity, MV::AgencyId, MV::DepotId, MV::TechnicianId,
              MV::VehicleId},
             {}, whenSaved, "locks.movement.mouvementEnregistre"),
        always("compteurs-systeme", {MV::Amount, MV::Reserved, MV::InvoiceId, MV::PreparedReservation,
                                     MV::QuantityConsumed},
               "locks.common.champSysteme"),
    },
    {},
    "MAE_MOVEMENT"};

// ---- Purchases: those of a finished supplier order are frozen.

namespace PU = fields::Purchase;

// Decides both the field lock and the delete lock of MAE_PURCHASE, so the two cannot drift apart.
// A purchase without an order is free, one whose order is loaded follows the Finished flag, and
// one whose order is not in the cache gives Unknown instead of a guess.
Answer purchaseOfFinishedOrder(const Record& purchase, const MaeContext& ctx) {
  const Value& orderId = member(purchase, PU::SupplierOrderId);
  // This test has to come before the lookup: no order is a definite No, whereas an order id that
  // leads to no cached record is Unknown.
  if (isMissing(orderId)) return Answer::No;
  const store::EntityStore* orders = ctx.store(ENTITIES::SUPPLIER_ORDER.endpoint);
  // A missing store and a missing record both end up as a null pointer, so the single test below
  // covers the two cases.
  const Record* order = orders ? orders->data().itemsCache.get(toText(orderId)) : nullptr;
  if (!order) return Answer::Unknown;
  return answer(isTrue(*order, fields::SupplierOrder::Finished));
}

namespace {

// Names SupplierOrderId as the field through which the order is reached. It is defined ahead of
// the machine because objects at namespace scope in one source file are initialised in order of
// definition.
const std::vector<MaeRead> kReadsOrder{{"foreign", ENTITIES::SUPPLIER_ORDER.endpoint, PU::SupplierOrderId}};

}  // namespace

// Some fields fall under more than one lock. ArticleId and DepotId close at the first save and are
// also listed for a finished order, whereas Date and Price close only with the order. On a saved
// purchase of an unfinished order, the price can thus be corrected but not the article.
const EntityAccessMachine MAE_PURCHASE{
    ENTITIES::PURCHASE.endpoint,
    {
        when("identite-figee-apres-creation", {PU::ArticleId, PU::DepotId}, {}, whenSaved,
             "locks.purchase.identiteFigeeApresCreation"),
        agencyLock("locks.purchase.agenceFigeeApresCreation"),
        always("suivi-systeme", {PU::Delivered, PU::DeliveredArticles, PU::RemainingArticles, PU::PublicPrice,
                                 PU::TotalPrice},
               "locks.common.champSysteme"),
        always("rattachements-poses-par-generation", {PU::SupplierOrderId, PU::QuotationId, PU::OrderReference},
               "locks.common.champSysteme"),
        reading(when("commande-terminee",
                     {PU::Date, PU::ArticleId, PU::Designation, PU::ArticleReferenceFromSupplier, PU::Amount,
                      PU::Price, PU::Cleared, PU::Label, PU::AnalyticId, PU::ArticleSupplierId,
                      PU::SenderTechnicianId, PU::TechnicianId, PU::SiteClientId, PU::ConstructionSiteId,
                      PU::AppointmentId, PU::DepotId, PU::AgencyId, PU::GoesInTechnicianVehicle,
                      PU::IsReplacementFromUnderGuaranteeIntervention},
                     {PU::SupplierOrderId}, purchaseOfFinishedOrder, "locks.purchase.commandeTerminee"),
                kReadsOrder),
    },
    {
        reading(whenOnActions("suppression-commande-terminee", {MAE_ACTIONS::DELETE}, {PU::SupplierOrderId},
                              purchaseOfFinishedOrder, "locks.purchase.commandeTerminee"),
                kReadsOrder),
    },
    "MAE_PURCHASE"};

// ---- Supplier orders.

namespace SO = fields::SupplierOrder;
// Finished switches two actions over: when true it blocks EDIT_LINES, otherwise it blocks RECEIVE.
// Deletion looks at receipt instead, so either Closed or Partial is enough to refuse it. For
// example, with Finished and Partial true and Closed false, the lines are frozen, receiving is
// open and deletion is refused.
const EntityAccessMachine MAE_SUPPLIER_ORDER{
    ENTITIES::SUPPLIER_ORDER.endpoint,
    {
        when("identite-figee-apres-creation", {SO::SupplierOrderNumber, SO::DepotId}, {}, whenSaved,
             "locks.supplierOrder.identiteFigeeApresCreation"),
        agencyLock("locks.supplierOrder.agenceFigeeApresCreation"),
        when("document-sans-client", {SO::QuotationId, SO::AppointmentId}, {SO::SiteClientId},
             [](const Record& o, const MaeContext&) { return answer(!isSet(o, SO::SiteClientId)); },
             "locks.supplierOrder.documentSansClient"),
        always("total-calcule", {SO::TotalPrice}, "locks.common.champCalcule"),
        always("suivi-systeme", {SO::SentToSupplier, SO::Closed, SO::Partial, SO::CreationDate},
               "locks.common.champSysteme"),
    },
    {
        whenOnActions("commande-receptionnee", {MAE_ACTIONS::DELETE}, {SO::Closed, SO::Partial},
                      [](const Record& o, const MaeContext&) { return answer(isTrue(o, SO::Closed) || isTrue(o, SO::Partial)); },
                      "locks.supplierOrder.commandeReceptionnee"),
        whenOnActions("lignes-figees-commande-terminee", {MAE_ACTIONS::EDIT_LINES}, {SO::Finished},
                      [](const Record& o, const MaeContext&) { return answer(isTrue(o, SO::Finished)); },
                      "locks.supplierOrder.commandeTerminee"),
        whenOnActions("commande-non-terminee", {SUPPLIER_ORDER_ACTIONS::RECEIVE}, {SO::Finished},
                      [](const Record& o, const MaeContext&) { return answer(!isTrue(o, SO::Finished)); },
                      "locks.supplierOrder.commandeNonTerminee"),
    },
    "MAE_SUPPLIER_ORDER"};

// ---- Supplier invoices: a reconciled movement fixes the supplier, number and agency.

namespace SI = fields::SupplierInvoice;
namespace {

// Looks for movements whose SupplierInvoiceId points to this invoice and passes the scan's answer
// on unchanged. It decides the supplier and number lock directly and the agency lock as a last
// step.
Answer movementAttached(const Record& invoice, const MaeContext& ctx) {
  return loadedChildrenScan(invoice, ctx, ENTITIES::MOVEMENT.endpoint, MV::SupplierInvoiceId);
}
// The link field is left empty here, since the link is held by the movement and not by the
// invoice.
const std::vector<MaeRead> kReadsMovements{{"children", ENTITIES::MOVEMENT.endpoint, {}}};

}  // namespace

const EntityAccessMachine MAE_SUPPLIER_INVOICE{
    ENTITIES::SUPPLIER_INVOICE.endpoint,
    {
        reading(when("rapprochement-en-cours", {SI::ArticleSupplierId, SI::InvoiceNumber}, {}, movementAttached,
                     "locks.supplierInvoice.rapprochementEnCours"),
                kReadsMovements),
        reading(when("agence-figee-apres-creation", {SI::AgencyId}, {},
                     [](const Record& invoice, const MaeContext& ctx) {
                       // The agency can be entered only on a new invoice, in a multi-agency
                       // context, and then only if the scan leaves it open. A saved invoice or a
                       // single agency gives Yes at once, without looking at movements.
                       if (!ctx.isNew || !isMultiAgency(ctx)) return Answer::Yes;
                       return movementAttached(invoice, ctx);
                     },
                     "locks.supplierInvoice.agenceFigeeApresCreation"),
                kReadsMovements),
        always("totaux-calcules", {SI::AmountWithoutTax, SI::AmountIncludingTax}, "locks.common.champCalcule"),
    },
    {
        whenOnActions("transferee-en-comptabilite", {MAE_ACTIONS::UPDATE, MAE_ACTIONS::DELETE},
                      {SI::TransferredToAccounting},
                      [](const Record& i, const MaeContext&) { return answer(isTrue(i, SI::TransferredToAccounting)); },
                      "locks.supplierInvoice.transfereeEnComptabilite"),
    },
    "MAE_SUPPLIER_INVOICE"};

// ---- Vehicle stock: a line still holding stock stays.

const EntityAccessMachine MAE_VEHICLE_STOCK{
    ENTITIES::VEHICLE_STOCK.endpoint,
    {},
    {
        whenOnActions("disponible-non-nul", {MAE_ACTIONS::DELETE}, {fields::VehicleStock::Available},
                      [](const Record& v, const MaeContext&) {
                        // Any non-zero quantity blocks deletion, negative ones included: 3 and -2
                        // both lock, 0 does not.
                        return answer(numberOr0(v, fields::VehicleStock::Available) != 0);
                      },
                      "locks.vehicleStock.disponibleNonNul"),
    },
    "MAE_VEHICLE_STOCK"};

// Groups each machine with the action set name that goes with it, if there is one. Action set
// names carry a null pointer, so a caller has to test the pointer before using it. The other
// pointers refer to constants at namespace scope, which live until the program ends. A new machine
// has to be added here to be part of the result.
std::vector<MaeModule> articleModules() {
  return {
      {{"MAE_ARTICLE", &MAE_ARTICLE}, {"ARTICLE_ACTIONS", nullptr}},
      {{"MAE_ARTICLE_SUPPLIER", &MAE_ARTICLE_SUPPLIER}},
      {{"MAE_BOTTLE", &MAE_BOTTLE}},
      {{"MAE_MOVEMENT", &MAE_MOVEMENT}, {"MOVEMENT_ACTIONS", nullptr}},
      {{"MAE_PURCHASE", &MAE_PURCHASE}, {"PURCHASE_ACTIONS", nullptr}},
      {{"MAE_SUPPLIER_INVOICE", &MAE_SUPPLIER_INVOICE}},
      {{"MAE_SUPPLIER_ORDER", &MAE_SUPPLIER_ORDER}, {"SUPPLIER_ORDER_ACTIONS", nullptr}},
      {{"MAE_VEHICLE_STOCK", &MAE_VEHICLE_STOCK}},
  };
}

}  // namespace vorlane::locks
