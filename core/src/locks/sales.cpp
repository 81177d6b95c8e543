/*
 * Declares which fields and actions of the sales records are locked, and under what condition, as
 * one constant table per entity. Each table holds field locks, then action locks; a conditional
 * lock names its targets, the record fields its predicate reads, the predicate and a reason key.
 * Predicates work from a record and its context, and answer true to lock. Where several locks
 * cover one action their order matters, because resolution stops at the first that holds and
 * reports its reason. salesModules hands the tables out by pointer under their names.
 */
#include "vorlane/locks/sales.hpp"

#include "locks/areas.hpp"
#include "vorlane/locks/predicates.hpp"

namespace vorlane::locks {

// The total is compared with zero, not tested for being positive, so a note of -50 can be invoiced
// while one of 0 cannot. The INVOICE lock of MAE_DELIVERY_NOTE negates this function, which keeps
// the two in step; a further field read here must also be added to the list of fields that lock
// declares.
bool isDeliveryNoteInvoiceable(const Record& note) {
  namespace D = fields::DeliveryNote;
  return !isTrue(note, D::InvoicingPending) && numberOr0(note, D::TotalAmountIncludingTax) != 0 &&
         !isSet(note, D::InvoiceId);
}

// ---- Quotation.

namespace Q = fields::Quotation;
namespace QA = QUOTATION_ACTIONS;
// A quotation opens up in steps. Until Completed is true, its order fields are locked and it can
// be neither e-mailed nor turned into a construction site. Until CustomerOrder is true, no
// receipt, invoice or delivery note can be created from it. Once ConstructionSiteId is set,
// creating a site is refused again. For that action the lock on an unfinished quotation comes
// first, so its reason is the one reported when both hold.
const EntityAccessMachine MAE_QUOTATION{
    ENTITIES::QUOTATION.endpoint,
    {
        when("identite-figee-apres-creation", {Q::QuotationNumber, Q::DepotId}, {}, whenSaved,
             "locks.quotation.identiteFigeeApresCreation"),
        agencyLock("locks.quotation.agenceFigeeApresCreation"),
        when("commande-client-sur-devis-non-termine", {Q::OrderDate, Q::CustomerOrder}, {Q::Completed},
             [](const Record& q, const MaeContext&) { return answer(!isTrue(q, Q::Completed)); },
             "locks.quotation.commandeClientSurDevisNonTermine"),
        when("modele-mobile-sans-modele", {Q::MobileModel}, {Q::Model},
             [](const Record& q, const MaeContext&) { return answer(!isTrue(q, Q::Model)); },
             "locks.quotation.modeleMobileSansModele"),
        when("payeur-sans-site", {Q::PayingClientId}, {Q::SiteClientId},
             [](const Record& q, const MaeContext&) { return answer(!isSet(q, Q::SiteClientId)); },
             "locks.quotation.payeurSansSite"),
        always("totaux-calcules", {Q::TotalAmountExcludingTax, Q::TotalVatAmount, Q::TotalAmountIncludingTax},
               "locks.common.champCalcule"),
        always("regle-par-les-encaissements", {Q::Deposit}, "locks.quotation.regleParLesEncaissements"),
        always("suivi-facturation-calcule", {Q::AmountToInvoice, Q::Invoiced, Q::InvoiceId},
               "locks.common.champCalcule"),
        always("tracabilite-systeme", {Q::Printed, Q::EmailDate, Q::CreationDate, Q::RegistrationDate, Q::Validated},
               "locks.common.champSysteme"),
    },
    {
        [] {
          // One customer's own rule: its printed or e-mailed quotations are frozen.
          MaeLock lock = whenOnActions(
              "devis-fige-trelm47",
              {MAE_ACTIONS::UPDATE, QA::ADD_CONTRACT_LINES, QA::ADD_DEVICE_PARC, QA::ADD_QUOTATION_LINES,
               QA::ADD_SUBTOTAL_LINE, QA::ADD_COMMENT_LINE},
              {Q::Printed, Q::EmailDate},
              [](const Record& q, const MaeContext& ctx) {
                // Kept in a local because the comparison below takes a reference into it.
                const Value specific = ctx.parameter("specific");
                // The type is tested first: get_ref throws when the value is not a string, and the
                // && keeps it from being reached in that case.
                const bool customer = specific.is_string() && specific.get_ref<const std::string&>() == "TRELM47";
                // Either trace is enough to freeze the quotation: printed but not e-mailed locks
                // it, and so does the reverse. For other customers the whole expression is false,
                // whatever the record holds.
                return answer(customer && (isTrue(q, Q::Printed) || isSet(q, Q::EmailDate)));
              },
              "locks.quotation.devisFigeTrelm47");
          // The predicate depends on a context parameter as well as on record fields, and the call
          // above has room for the fields only. The name must stay the same as the one passed to
          // ctx.parameter.
          lock.params = {"specific"};
          return lock;
        }(),
        whenOnActions("devis-non-termine", {QA::SEND_BY_EMAIL, QA::CREATE_CONSTRUCTION_SITE}, {Q::Completed},
                      [](const Record& q, const MaeContext&) { return answer(!isTrue(q, Q::Completed)); },
                      "locks.quotation.devisNonTermine"),
        whenOnActions("devis-non-commande",
                      {QA::CREATE_PAYMENT_RECEIPT, QA::CREATE_ADVANCE_INVOICE, QA::CREATE_FINAL_INVOICE,
                       QA::CREATE_DELIVERY_NOTE},
                      {Q::CustomerOrder},
                      [](const Record& q, const MaeContext&) { return answer(!isTrue(q, Q::CustomerOrder)); },
                      "locks.quotation.devisNonCommande"),
        whenOnActions("chantier-deja-cree", {QA::CREATE_CONSTRUCTION_SITE}, {Q::ConstructionSiteId},
                      [](const Record& q, const MaeContext&) { return answer(isSet(q, Q::ConstructionSiteId)); },
                      "locks.quotation.chantierDejaCree"),
        whenOnActions("devis-non-enregistre", {QA::DUPLICATE}, {}, whenNew, "locks.quotation.devisNonEnregistre"),
    },
    "MAE_QUOTATION"};

// ---- Invoice and credit note.

namespace I = fields::Invoice;
namespace IA = INVOICE_ACTIONS;
namespace {

// Shared by the four DELETE locks of MAE_INVOICE. A new invoice is let through whatever its fields
// hold, so isNew = true with locked = true still gives false.
Answer deletionWhenSaved(const MaeContext& ctx, bool locked) { return answer(!ctx.isNew && locked); }

}  // namespace

// Changing and deleting are guarded differently. One lock, with one reason, freezes updates and
// lines for four possible causes, while deletion has a lock per cause so that the user learns
// which one applies. EDIT_LINES is covered twice: the general freeze is listed before the Chorus
// one and gives its reason when both hold. ADD_CONTRACT_LINES and ADD_DEVICE_PARC pass three locks
// in turn: the freeze, the missing client, then the transfer to accounting.
const EntityAccessMachine MAE_INVOICE{
    ENTITIES::INVOICE.endpoint,
    {
        when("chantier-herite-du-devis", {I::ConstructionSiteId}, {I::QuotationId},
             [](const Record& i, const MaeContext&) { return answer(isSet(i, I::QuotationId)); },
             "locks.invoice.chantierHeriteDuDevis"),
        when("payeur-sans-site", {I::PayingClientId}, {I::SiteClientId},
             [](const Record& i, const MaeContext&) { return answer(!isSet(i, I::SiteClientId)); },
             "locks.invoice.payeurSansSite"),
        always("suivi-systeme",
               {I::QuotationId, I::CeePaid, I::AnahPaid, I::FinancingPaid, I::ChorusState, I::ChorusNumber},
               "locks.common.champSysteme"),
        always("civilite-derivee-du-destinataire", {I::Civility}, "locks.invoice.civiliteDeriveeDuDestinataire"),
        agencyLock("locks.invoice.agenceFigeeApresCreation"),
        [] {
          // Built in a lambda that is called on the spot, so that params can be filled in before
          // the lock enters the list. The list of fields read is empty because the predicate
          // ignores the record.
          MaeLock lock = when("date-figee-par-parametre", {I::Date}, {},
                              [](const Record&, const MaeContext& ctx) {
                                // Both conditions are needed: a new invoice keeps its date open
                                // even when the parameter is true, and a saved one keeps it open
                                // when the parameter is not.
                                return answer(!ctx.isNew && paramIsTrue(ctx, "updatedInvoiceInternalDate"));
                              },
                              "locks.invoice.dateFigeeParParametre");
          // Must repeat the name read by the predicate, since the record fields declared for this
          // lock do not mention it.
          lock.params = {"updatedInvoiceInternalDate"};
          return lock;
        }(),
        when("avoir-fige-par-montant", {I::CreditNote}, {I::TotalAmountWithoutTax},
             [](const Record& i, const MaeContext&) { return answer(numberOr0(i, I::TotalAmountWithoutTax) != 0); },
             "locks.invoice.avoirFigeParMontant"),
        always("totaux-calcules", {I::TotalAmountWithoutTax, I::TotalVatAmount, I::TotalAmountIncludingTax},
               "locks.common.champCalcule"),
        always("net-a-payer-calcule", {I::NetToPay}, "locks.common.champCalcule"),
        always("regle-par-les-encaissements", {I::PaidAmount}, "locks.invoice.regleParLesEncaissements"),
        always("tracabilite-systeme",
               {I::Send, I::EmailDate, I::TransferredToAccounting, I::CreationDate, I::SaveDate, I::SettlementDate,
                I::AccountingExportDate, I::LastReminderDocument, I::KvarnTipFormula},
               "locks.common.champSysteme"),
        always("origine-facturation-systeme",
               {I::ForContract, I::ForCollectiveContract, I::AdvanceInvoice, I::AdvanceInvoiceAmount},
               "locks.common.champSysteme"),
    },
    {
        whenOnActions("facture-figee",
                      {MAE_ACTIONS::UPDATE, MAE_ACTIONS::EDIT_LINES, IA::ADD_CONTRACT_LINES, IA::ADD_DEVICE_PARC,
                       IA::ADD_COMMENT_LINE},
                      {I::TransferredToAccounting, I::Send, I::PaidAmount, I::EmailDate},
                      [](const Record& i, const MaeContext& ctx) {
                        // One cause out of four is enough, and a new invoice is exempt from all of
                        // them. The paid amount counts only above zero: 50 freezes the invoice,
                        // while -50 does not by itself.
                        return answer(!ctx.isNew && (isTrue(i, I::TransferredToAccounting) || isTrue(i, I::Send) ||
                                                     numberOr0(i, I::PaidAmount) > 0 || isSet(i, I::EmailDate)));
                      },
                      "locks.invoice.factureFigee"),
        whenOnActions("lignes-figees-chorus-deposee", {MAE_ACTIONS::EDIT_LINES}, {I::ChorusState},
                      [](const Record& i, const MaeContext&) {
                        const std::string_view state = textOrEmpty(i, I::ChorusState);
                        // The match is exact, so an empty state or one with another letter leaves
                        // the lines open as far as this lock goes.
                        return answer(state == "D" || state == "I");
                      },
                      "locks.invoice.lignesFigeesChorusDeposee"),
        // Deletion is refused paid first, then transferred, e-mailed, printed.
        whenOnActions("suppression-facture-reglee", {MAE_ACTIONS::DELETE}, {I::PaidAmount},
                      [](const Record& i, const MaeContext& ctx) {
                        // Tested against zero rather than for being positive, so a paid amount of
                        // -50 refuses deletion just as 50 does.
                        return deletionWhenSaved(ctx, numberOr0(i, I::PaidAmount) != 0);
                      },
                      "locks.invoice.suppressionFactureReglee"),
        whenOnActions("suppression-facture-comptabilisee", {MAE_ACTIONS::DELETE}, {I::TransferredToAccounting},
                      [](const Record& i, const MaeContext& ctx) {
                        return deletionWhenSaved(ctx, isTrue(i, I::TransferredToAccounting));
                      },
                      "locks.invoice.suppressionFactureComptabilisee"),
        whenOnActions("suppression-facture-emailee", {MAE_ACTIONS::DELETE}, {I::EmailDate},
                      [](const Record& i, const MaeContext& ctx) {
                        return deletionWhenSaved(ctx, isSet(i, I::EmailDate));
                      },
                      "locks.invoice.suppressionFactureEmailee"),
        whenOnActions("suppression-facture-imprimee", {MAE_ACTIONS::DELETE}, {I::Send},
                      [](const Record& i, const MaeContext& ctx) { return deletionWhenSaved(ctx, isTrue(i, I::Send)); },
                      "locks.invoice.suppressionFactureImprimee"),
        whenOnActions("montant-nul", {IA::CREATE_CREDIT_NOTE}, {I::TotalAmountIncludingTax},
                      [](const Record& i, const MaeContext&) {
                        // Zero and negative totals are both refused: a credit note can be drawn
                        // from an invoice of 120, but not from one of 0 or -120.
                        return answer(numberOr0(i, I::TotalAmountIncludingTax) <= 0);
                      },
                      "locks.invoice.montantNul"),
        whenOnActions("reserve-aux-avoirs", {IA::ALLOCATE_CREDIT_NOTE}, {I::TotalAmountWithoutTax, I::InvoiceNumber},
                      [](const Record& i, const MaeContext&) {
                        // Two things make a numbered credit note: a total below zero and a number
                        // that is not blank. Trimming makes a number of spaces count as missing,
                        // so -100 with "  " stays locked while -100 with "12" is open.
                        const bool numberedCreditNote = numberOr0(i, I::TotalAmountWithoutTax) < 0 &&
                                                        !trimmed(textOrEmpty(i, I::InvoiceNumber)).empty();
                        // The condition describes who may allocate, and a lock says when it is
                        // refused, hence the negation.
                        return answer(!numberedCreditNote);
                      },
                      "locks.invoice.reserveAuxAvoirs"),
        whenOnActions("rien-a-regler", {IA::CREATE_PAYMENT_RECEIPT}, {I::NetToPay},
                      [](const Record& i, const MaeContext&) { return answer(numberOr0(i, I::NetToPay) == 0); },
                      "locks.invoice.rienARegler"),
        whenOnActions("chorus-deja-deposee", {IA::PUBLISH_CHORUS}, {I::ChorusState},
                      [](const Record& i, const MaeContext&) {
                        const std::string_view state = textOrEmpty(i, I::ChorusState);
                        // Publishing stays open when the state is unset, empty or "A"; every other
                        // value locks it. A state of "D" therefore closes both this action and,
                        // through the lock above, the editing of lines.
                        return answer(isSet(i, I::ChorusState) && !state.empty() && state != "A");
                      },
                      "locks.invoice.chorusDejaDeposee"),
        whenOnActions("client-requis", {IA::ADD_CONTRACT_LINES, IA::ADD_DEVICE_PARC},
                      {I::SiteClientId, I::PayingClientId},
                      [](const Record& i, const MaeContext&) {
                        // One client of either kind is enough: the lock holds only when both ids
                        // are missing.
                        return answer(!isSet(i, I::SiteClientId) && !isSet(i, I::PayingClientId));
                      },
                      "locks.invoice.clientRequis"),
        whenOnActions("facture-comptabilisee", {IA::ADD_CONTRACT_LINES, IA::ADD_DEVICE_PARC},
                      {I::TransferredToAccounting},
                      [](const Record& i, const MaeContext&) { return answer(isTrue(i, I::TransferredToAccounting)); },
                      "locks.invoice.factureComptabilisee"),
    },
    "MAE_INVOICE"};

// ---- Delivery note.

namespace D = fields::DeliveryNote;
namespace DA = DELIVERY_NOTE_ACTIONS;
// InvoiceId drives both action locks. Once it is set, a saved note can no longer be updated,
// deleted or given lines, and INVOICE is refused too because isDeliveryNoteInvoiceable requires it
// to be unset. The first lock exempts new notes; the INVOICE lock has no such exemption. InvoiceId
// is itself among the system fields locked above, so it cannot be edited by hand to lift these
// locks.
const EntityAccessMachine MAE_DELIVERY_NOTE{
    ENTITIES::DELIVERY_NOTE.endpoint,
    {
        agencyLock("locks.deliveryNote.agenceFigeeApresCreation"),
        always("suivi-systeme", {D::DeliveryNoteNumber, D::DepotId, D::QuotationId, D::InvoiceId, D::Printed},
               "locks.common.champSysteme"),
    },
    {
        whenOnActions("bl-deja-facture",
                      {MAE_ACTIONS::UPDATE, MAE_ACTIONS::DELETE, DA::IMPORT_LINES, DA::ADD_COMMENT_LINE}, {D::InvoiceId},
                      [](const Record& d, const MaeContext& ctx) { return answer(!ctx.isNew && isSet(d, D::InvoiceId)); },
                      "locks.deliveryNote.blDejaFacture"),
        whenOnActions("bl-non-facturable", {DA::INVOICE}, {D::InvoicingPending, D::TotalAmountIncludingTax, D::InvoiceId},
                      [](const Record& d, const MaeContext&) { return answer(!isDeliveryNoteInvoiceable(d)); },
                      "locks.deliveryNote.blNonFacturable"),
    },
    "MAE_DELIVERY_NOTE"};

// ---- Payment receipt.

namespace P = fields::PaymentReceipt;
namespace PA = PAYMENT_RECEIPT_ACTIONS;
namespace {

// The cancelled, transferred and deposited locks of MAE_PAYMENT_RECEIPT share this list, so an
// action added here is refused in all three cases at once.
Names updateAndDispatch() {
  return {MAE_ACTIONS::UPDATE, PA::REFUND_REMAINDER, PA::ADD_GAP_PRODUCT, PA::ADD_GAP_CHARGE};
}

}  // namespace

// The dispatch actions pass through two stages. The three freezing locks cover all of them along
// with UPDATE; then a remaining amount of exactly 0 refuses REFUND_REMAINDER and ADD_GAP_PRODUCT.
// ADD_GAP_CHARGE is not in that last lock, so a zero remainder does not close it. A negative
// remainder, such as -5, closes none of them.
const EntityAccessMachine MAE_PAYMENT_RECEIPT{
    ENTITIES::PAYMENT_RECEIPT.endpoint,
    {
        when("montant-fige-apres-creation", {P::Amount}, {}, whenSaved, "locks.paymentReceipt.montantFigeApresCreation"),
        [] {
          MaeLock lock = when("client-fige", {P::ClientId}, {},
                              [](const Record& r, const MaeContext& ctx) {
                                // A saved receipt is locked without looking at its details, so the
                                // scan below runs for new receipts only.
                                if (!ctx.isNew) return Answer::Yes;
                                // For a new receipt the client depends on its detail records,
                                // matched through their PaymentReceiptId. The scan's answer is
                                // passed on unchanged; if it is Unknown, lockVerdict makes the
                                // field read-only and reports the unknown reason.
                                return loadedChildrenScan(r, ctx, ENTITIES::PAYMENT_RECEIPT_DETAIL.endpoint,
                                                          fields::PaymentReceiptDetail::PaymentReceiptId);
                              },
                              "locks.paymentReceipt.clientFige");
          // Declares the dependency on child records, which the empty field list given above
          // cannot express. The endpoint must be the one the predicate scans.
          lock.reads = {{"children", ENTITIES::PAYMENT_RECEIPT_DETAIL.endpoint, {}}};
          return lock;
        }(),
        always("suivi-systeme",
               {P::CancellationCount, P::InputDate, P::FromApp, P::TransferredtoAcoounting, P::Cancelled,
                P::CancellationReason, P::AccountingExportDate, P::DirectDebitExportDate, P::FlowReference,
                P::BankDepositId, P::Refund},
               "locks.common.champSysteme"),
    },
    {
        // A frozen receipt gives the first reason in the order cancelled, transferred, deposited.
        whenOnActions("encaissement-annule", updateAndDispatch(), {P::Cancelled},
                      [](const Record& r, const MaeContext&) { return answer(isTrue(r, P::Cancelled)); },
                      "locks.paymentReceipt.encaissementAnnule"),
        whenOnActions("transfere-en-comptabilite", updateAndDispatch(), {P::TransferredtoAcoounting},
                      [](const Record& r, const MaeContext&) { return answer(isTrue(r, P::TransferredtoAcoounting)); },
                      "locks.paymentReceipt.transfereEnComptabilite"),
        whenOnActions("en-remise-en-banque", updateAndDispatch(), {P::BankDepositId},
                      [](const Record& r, const MaeContext&) { return answer(isSet(r, P::BankDepositId)); },
                      "locks.paymentReceipt.enRemiseEnBanque"),
        whenOnActions("reste-nul", {PA::REFUND_REMAINDER, PA::ADD_GAP_PRODUCT}, {P::RemainingAmount},
                      [](const Record& r, const MaeContext&) { return answer(numberOr0(r, P::RemainingAmount) == 0); },
                      "locks.paymentReceipt.resteNul"),
    },
    "MAE_PAYMENT_RECEIPT"};

// ---- Bank deposit: once saved it can only be viewed, so neither changed nor deleted.

namespace B = fields::BankDeposit;
// The two kinds of lock cover different moments. The computed fields are locked without a
// condition, so they are read-only while a deposit is being entered too, whereas the action lock
// depends on whenSaved and leaves a new deposit open to entry.
const EntityAccessMachine MAE_BANK_DEPOSIT{
    ENTITIES::BANK_DEPOSIT.endpoint,
    {
        always("totaux-calcules", {B::PaymentNumber, B::Amount, B::InAccounting}, "locks.common.champCalcule"),
    },
    {
        whenOnActions("remise-enregistree", {MAE_ACTIONS::UPDATE, MAE_ACTIONS::DELETE}, {}, whenSaved,
                      "locks.bankDeposit.remiseEnregistree"),
    },
    "MAE_BANK_DEPOSIT"};

// ---- Tariff.

namespace T = fields::Tariff;
namespace {

// Builds the lock for one of the two price fields of a tariff. Called once with true and once with
// false, it yields a pair that reads the same parameter and answers in opposite ways, so exactly
// one of the two amounts is open to entry at a time.
MaeLock tariffEntryMode(std::string_view id, std::string_view field, bool lockedWhenIncludingVat,
                        std::string_view reasonKey) {
  // The flag is captured by value because the predicate is kept in the lock and runs after this
  // function has returned.
  MaeLock lock = when(id, {field}, {},
                      [lockedWhenIncludingVat](const Record&, const MaeContext& ctx) {
                        // With priceIncludingVat true, the lock built with true holds (true ==
                        // true) and the one built with false does not, so the amount without tax
                        // is locked. With the parameter false the result is reversed.
                        return answer(paramIsTrue(ctx, "priceIncludingVat") == lockedWhenIncludingVat);
                      },
                      reasonKey);
  // The outcome rests on this parameter alone, which is why the call above declares no record
  // field.
  lock.params = {"priceIncludingVat"};
  return lock;
}

}  // namespace

// The two entry-mode locks must keep opposite flags: with equal ones, both amounts would be locked
// in one mode and both open in the other. Setting conditions is a separate matter, open only when
// the tariff's ContractOption is true.
const EntityAccessMachine MAE_TARIFF{
    ENTITIES::TARIFF.endpoint,
    {
        tariffEntryMode("ht-calcule-en-mode-ttc", T::AmoutWithoutTax, true, "locks.tariff.htCalculeEnModeTtc"),
        tariffEntryMode("ttc-calcule-en-mode-ht", T::AmountIncludingTax, false, "locks.tariff.ttcCalculeEnModeHt"),
    },
    {
        whenOnActions("conditions-reservees-aux-options", {TARIFF_ACTIONS::SET_CONDITIONS}, {T::ContractOption},
                      [](const Record& t, const MaeContext&) { return answer(!isTrue(t, T::ContractOption)); },
                      "locks.tariff.conditionsReserveesAuxOptions"),
    },
    "MAE_TARIFF"};

// ---- Comment templates.

namespace C = fields::Comment;
// ForMentions depends on ForQuotation: it can be edited only once the latter is true. The empty
// braces are the list of action locks, so this table restricts no action.
const EntityAccessMachine MAE_COMMENT{
    ENTITIES::COMMENT.endpoint,
    {
        when("mentions-sans-devis", {C::ForMentions}, {C::ForQuotation},
             [](const Record& c, const MaeContext&) { return answer(!isTrue(c, C::ForQuotation)); },
             "locks.comment.mentionsSansDevis"),
    },
    {},
    "MAE_COMMENT"};

// Each inner list is one module, made of names with an optional table. Names that stand for
// something other than a table, such as action lists or a function, carry nullptr, so a caller
// must test the pointer before using it. The pointers refer to namespace-scope constants and stay
// valid while the program runs. A new table has to be added here as well to be handed out, under
// the same name as its last argument.
std::vector<MaeModule> salesModules() {
  return {
      {{"MAE_BANK_DEPOSIT", &MAE_BANK_DEPOSIT}},
      {{"MAE_COMMENT", &MAE_COMMENT}},
      {{"MAE_DELIVERY_NOTE", &MAE_DELIVERY_NOTE},
       {"DELIVERY_NOTE_ACTIONS", nullptr},
       {"isDeliveryNoteInvoiceable", nullptr}},
      {{"MAE_INVOICE", &MAE_INVOICE}, {"INVOICE_ACTIONS", nullptr}},
      {{"MAE_PAYMENT_RECEIPT", &MAE_PAYMENT_RECEIPT},
       {"PAYMENT_RECEIPT_ACTIONS", nullptr},
       {"PAYMENT_RECEIPT_DISPATCH_COMMANDS", nullptr}},
      {{"MAE_QUOTATION", &MAE_QUOTATION}, {"QUOTATION_ACTIONS", nullptr}},
      {{"MAE_TARIFF", &MAE_TARIFF}, {"TARIFF_ACTIONS", nullptr}},
  };
}

}  // namespace vorlane::locks
