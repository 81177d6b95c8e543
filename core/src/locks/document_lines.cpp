/*
 * Builds the constant lock tables for appointment, quotation, invoice and delivery note lines.
 * Small factories each fix one lock's identifier, condition, dependencies and reason key, and a
 * table supplies the field names it applies to, so the same rule reads alike in each document. A
 * condition looks at the line's own record, except for the discount lock, which also looks up
 * parent lines through the context's store. The tables hold field locks only, and their action
 * lists are empty. documentLineModules() hands out pointers to the tables, from which the registry
 * makes its own indexed copies.
 */
#include "vorlane/locks/document_lines.hpp"

#include "locks/areas.hpp"
#include "vorlane/locks/predicates.hpp"

namespace vorlane::locks {
namespace {

// ---- The lock kinds, the same identifier, condition and reason in every line machine.

MaeLock typeFige(Names f) { return always("type-fige", std::move(f), "locks.common.champSysteme"); }
MaeLock positionParGlisserDeposer(Names f) {
  return always("position-par-glisser-deposer", std::move(f), "locks.common.positionParGlisserDeposer");
}
// Locks the fields only while Type is COMPOSITE. The {"Type"} list declares what the condition
// reads; the registry merges it into the dependencies of each listed field, so it must be kept in
// step with the lambda.
MaeLock prixOuvrageCalcules(Names f) {
  return when("prix-ouvrage-calcules", std::move(f), {"Type"},
              [](const Record& line, const MaeContext&) { return answer(textOrEmpty(line, "Type") == LINE_TYPE::COMPOSITE); },
              "locks.common.prixOuvrageCalcules");
}
// The entity name is kept as a view both in the lambda and in the reads entry, so its characters
// must outlive the lock; the callers pass ENTITIES constants. The answer can be Unknown, when the
// line store or a parent record is not available.
MaeLock remiseRepriseDeOuvrage(std::string_view entity, OuvrageMode mode, Names f) {
  MaeLock lock = when("remise-reprise-de-l-ouvrage", std::move(f), {"ParentId"},
                      [entity, mode](const Record& line, const MaeContext& ctx) {
                        return isOuvrageComponent(line, ctx.store(entity), mode);
                      },
                      "locks.common.remiseRepriseDeOuvrage");
  // Declares that the condition looks at another record of the same entity, reached through
  // ParentId. The condition runs without this entry, but fieldReadsForeignData() would then report
  // false for the discount field.
  lock.reads = {{"foreign", entity, "ParentId"}};
  return lock;
}
// A set ParentId is enough to lock: the parent is neither looked up nor checked for its type.
// Unlike the discount lock, this one therefore needs no store and no reads entry.
MaeLock facturationPorteeParLigneParente(Names f) {
  return when("facturation-portee-par-la-ligne-parente", std::move(f), {"ParentId"},
              [](const Record& line, const MaeContext&) { return answer(isSet(line, "ParentId")); },
              "locks.common.facturationPorteeParLigneParente");
}
MaeLock prixCalcules(Names f) { return always("prix-calcules", std::move(f), "locks.common.champCalcule"); }
MaeLock ecoParticipation(Names f) {
  return always("eco-participation-reprise-de-l-article", std::move(f), "locks.common.ecoParticipationRepriseDeArticle");
}
// Tests for "not a comment" rather than for a list of priced types, so COMPOSITE lines are locked
// too, as is a line of a type added later.
MaeLock montantLigneChiffreeCalcule(Names f) {
  return when("montant-ligne-chiffree-calcule", std::move(f), {"Type"},
              [](const Record& line, const MaeContext&) { return answer(!isCommentLine(line)); },
              "locks.common.champCalcule");
}
// Depends on the SubTotal flag alone, whatever the line's type; the quotation table pairs it with
// montantLigneChiffreeCalcule on the same field.
MaeLock montantSousTotalCalcule(Names f) {
  return when("montant-sous-total-calcule", std::move(f), {"SubTotal"},
              [](const Record& line, const MaeContext&) { return answer(isTrue(line, "SubTotal")); },
              "locks.quotationLine.montantSousTotalCalcule");
}
MaeLock rattachementsPosesParCommande(Names f) {
  return always("rattachements-poses-par-commande", std::move(f), "locks.common.rattachementPoseParCommande");
}
MaeLock tracabiliteSysteme(Names f) { return always("tracabilite-systeme", std::move(f), "locks.common.champSysteme"); }
MaeLock stockMouvementeSysteme(Names f) {
  return always("stock-mouvemente-systeme", std::move(f), "locks.common.champSysteme");
}
// The exact opposite of sousTotalReserveAuxCommentaires: for a given line one of the two
// conditions holds and the other does not. Both go through isCommentLine, so a change there moves
// both sides together.
MaeLock champsReservesAuxLignesValorisees(Names f) {
  return when("champs-reserves-aux-lignes-valorisees", std::move(f), {"Type"},
              [](const Record& line, const MaeContext&) { return answer(isCommentLine(line)); },
              "locks.common.champsReservesAuxLignesValorisees");
}
MaeLock sousTotalReserveAuxCommentaires(Names f) {
  return when("sous-total-reserve-aux-commentaires", std::move(f), {"Type"},
              [](const Record& line, const MaeContext&) { return answer(!isCommentLine(line)); },
              "locks.common.sousTotalReserveAuxCommentaires");
}

}  // namespace

namespace AL = fields::AppointmentLine;
// A field may stand under several locks. CostPrice, for example, is locked on a COMPOSITE line by
// prixOuvrageCalcules and on a COMMENT line by champsReservesAuxLignesValorisees, and neither
// applies to other types. The registry keeps the locks of a field in the order of this list.
const EntityAccessMachine MAE_APPOINTMENT_LINE{
    ENTITIES::APPOINTMENT_LINE.endpoint,
    {
        typeFige({AL::Type}),
        positionParGlisserDeposer({AL::Position}),
        prixOuvrageCalcules({AL::CostPrice, AL::UnitSalePrice}),
        remiseRepriseDeOuvrage(ENTITIES::APPOINTMENT_LINE.endpoint, OuvrageMode::DirectParent, {AL::Discount}),
        facturationPorteeParLigneParente(
            {AL::Invoice, AL::UnderGuarantee, AL::IgnoreForAnalysis, APPOINTMENT_LINE_PAYERS_FIELD}),
        prixCalcules({AL::UnitNetPrice}),
        ecoParticipation({AL::EcoParticipationAmount}),
        montantLigneChiffreeCalcule({AL::TotalAmount}),
        rattachementsPosesParCommande({AL::CollectiveContractArticleId}),
        tracabiliteSysteme({AL::Origin, AL::OriginLine, AL::UpdateAvailabilityWorkComposition}),
        champsReservesAuxLignesValorisees({AL::ArticleId, AL::Quantity, AL::UnitSalePrice, AL::Discount, AL::VatId,
                                           AL::CostPrice, AL::Commission, AL::SalespersonId, AL::AnalyticId}),
    },
    {},
    "MAE_APPOINTMENT_LINE"};

namespace QL = fields::QuotationLine;
// Discounts use NearestAncestor here, where the other tables use DirectParent. Take a line under a
// COMMENT line that is itself under a COMPOSITE line: the walk passes the comment and locks the
// discount, while DirectParent would stop at the comment and leave it open. Amount has two locks:
// a comment line with SubTotal set is caught by the first, a line that is not a comment by the
// second, and a comment line without SubTotal by neither.
const EntityAccessMachine MAE_QUOTATION_LINE{
    ENTITIES::QUOTATION_LINE.endpoint,
    {
        typeFige({QL::Type}),
        positionParGlisserDeposer({QL::Position}),
        prixOuvrageCalcules({QL::PurchasePrice, QL::OverheadCost, QL::CostPrice, QL::MarginRate, QL::MarkUpRate,
                             QL::SalePrice, QL::LabourTime}),
        remiseRepriseDeOuvrage(ENTITIES::QUOTATION_LINE.endpoint, OuvrageMode::NearestAncestor, {QL::Discount}),
        prixCalcules({QL::NetPrice, QL::TotalMarginRate}),
        ecoParticipation({QL::EcoParticipationAmount}),
        rattachementsPosesParCommande({QL::DeviceId, QL::ContractId}),
        montantSousTotalCalcule({QL::Amount}),
        montantLigneChiffreeCalcule({QL::Amount}),
        champsReservesAuxLignesValorisees(
            {QL::ArticleId, QL::ToOrder, QL::PurchasePrice, QL::OverheadCost, QL::CostPrice, QL::MarginRate,
             QL::MarkUpRate, QL::SalePrice, QL::Discount, QL::Quantity, QL::VatId, QL::LabourTime, QL::HourlyCost,
             QL::LabourMarginRate, QL::LabourMarkUpRate, QL::Commission, QL::InvoicedQuantity,
             QL::InvoicedPercentage, QL::AnalyticId, QL::SalespersonId, QL::TechnicianId, QL::NoTotal, QL::Ordered}),
        sousTotalReserveAuxCommentaires({QL::SubTotal, QL::SubTotalWithTax}),
    },
    {},
    "MAE_QUOTATION_LINE"};

namespace IL = fields::InvoiceLine;
// TotalAmount is locked on each invoice line whatever its type, through prixCalcules, whereas the
// quotation and appointment tables make the lock on their amount depend on the line.
const EntityAccessMachine MAE_INVOICE_LINE{
    ENTITIES::INVOICE_LINE.endpoint,
    {
        typeFige({IL::Type}),
        positionParGlisserDeposer({IL::Position}),
        prixOuvrageCalcules({IL::CostPrice, IL::UnitSalePrice}),
        remiseRepriseDeOuvrage(ENTITIES::INVOICE_LINE.endpoint, OuvrageMode::DirectParent, {IL::Discount}),
        prixCalcules({IL::UnitNetPrice, IL::TotalAmount}),
        ecoParticipation({IL::EcoParticipationAmount}),
        rattachementsPosesParCommande({IL::DeviceId, IL::ContractId}),
        tracabiliteSysteme({IL::Origin, IL::QuotationId, IL::UpdateStocK}),
        champsReservesAuxLignesValorisees({IL::ArticleId, IL::Quantity, IL::UnitSalePrice, IL::Discount, IL::VatId,
                                           IL::AnalyticId, IL::CostPrice, IL::Commission, IL::InvoicedPercentage,
                                           IL::TechnicianId, IL::SalespersonId}),
        sousTotalReserveAuxCommentaires({IL::DisplaySubTotal, IL::DisplaySubTotalIncludingTax}),
    },
    {},
    "MAE_INVOICE_LINE"};

namespace DNL = fields::DeliveryNoteLine;
// Commission is under prixCalcules, hence locked on each line, so it needs no place among the
// fields reserved for priced lines. Level is locked together with Position.
const EntityAccessMachine MAE_DELIVERY_NOTE_LINE{
    ENTITIES::DELIVERY_NOTE_LINE.endpoint,
    {
        typeFige({DNL::Type}),
        positionParGlisserDeposer({DNL::Position, DNL::Level}),
        prixOuvrageCalcules({DNL::CostPrice, DNL::UnitSalePrice}),
        remiseRepriseDeOuvrage(ENTITIES::DELIVERY_NOTE_LINE.endpoint, OuvrageMode::DirectParent, {DNL::Discount}),
        prixCalcules({DNL::UnitNetPrice, DNL::TotalAmount, DNL::Commission}),
        ecoParticipation({DNL::EcoParticipationAmount}),
        stockMouvementeSysteme({DNL::UpdateStock}),
        champsReservesAuxLignesValorisees({DNL::ArticleId, DNL::Quantity, DNL::UnitSalePrice, DNL::Discount, DNL::VatId,
                                           DNL::CostPrice, DNL::TechnicianId, DNL::SalespersonId}),
    },
    {},
    "MAE_DELIVERY_NOTE_LINE"};

// Each inner list is one module of name and machine pairs. A null machine marks an export that is
// only a name, which registerAll() skips. The pointers refer to the constants above, so no
// ownership passes to the caller.
std::vector<MaeModule> documentLineModules() {
  return {
      {{"MAE_APPOINTMENT_LINE", &MAE_APPOINTMENT_LINE}, {"APPOINTMENT_LINE_PAYERS_FIELD", nullptr}},
      {{"MAE_DELIVERY_NOTE_LINE", &MAE_DELIVERY_NOTE_LINE}},
      {{"MAE_INVOICE_LINE", &MAE_INVOICE_LINE}},
      {{"MAE_QUOTATION_LINE", &MAE_QUOTATION_LINE}},
  };
}

}  // namespace vorlane::locks
