// The sales document and payment machines: one table per machine.
#include "vorlane/locks/sales.hpp"

#include <gtest/gtest.h>

#include "locks/lock_fixture.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::locks {
namespace {

using namespace testing;

// Expected French texts, used as the last column of the invoice rows. They are written out in
// full, so rewording a reason in the French messages means changing it here too. Several locks
// have near-identical wording, such as kTransferred for deletion and kBooked for adding lines, and
// the rows must not mix them up.
constexpr const char* kFrozen = "Facture comptabilisée, réglée, imprimée ou envoyée : elle n'est plus modifiable";
constexpr const char* kChorusLines = "Facture déposée ou intégrée sur Chorus Pro : les lignes ne se modifient plus";
constexpr const char* kChorusDone = "Facture déjà déposée sur Chorus Pro";
constexpr const char* kPaid = "Facture déjà réglée, même partiellement : suppression impossible";
constexpr const char* kTransferred = "Facture comptabilisée : suppression impossible";
constexpr const char* kEmailed = "Facture envoyée par email : suppression impossible";
constexpr const char* kPrinted = "Facture imprimée ou envoyée : suppression impossible";
constexpr const char* kBooked = "Facture comptabilisée";
constexpr const char* kNeedsClient = "Choisissez d'abord un client";

// Combines the GoogleTest fixture with the lock helpers. A test first sets the state that locks
// read outside the record, with load and setParameters, and then runs its rows through check;
// changing a parameter between two checks shows its effect on the same record.
struct SalesLocksTest : ::testing::Test, LockFixture {
  // Two is the smallest number that leaves AgencyId open on a new record. With a single agency the
  // same lock closes the field at once, as QuotationAgencyWithASingleAgency shows.
  void twoAgencies() { load("agency", R"([{"Id":"a1"},{"Id":"a2"}])"); }
};

// Each row holds a label, the record, whether it is new, the target, then the expected level,
// reason key, lock id and French text. A target starting with "@" is an action, any other is a
// field. MOD rows leave the last three empty, since no lock decided.
TEST_F(SalesLocksTest, Quotation) {
  twoAgencies();
  // Has to come before the table: the freeze on printed or e-mailed quotations applies only under
  // this value of "specific". With another value the "printed, that customer" row would expect the
  // wrong level.
  setParameters(R"([{"Name":"specific","Value":"TRELM47","Type":"varchar"}])");
  // Carries an Id and no flag at all, so each lock that waits for a flag refuses it: absent
  // Completed, CustomerOrder or Model counts as unchecked.
  const char* fresh = R"({"Id":"q"})";
  // Completed and CustomerOrder are set along with Printed so that one record shows both sides:
  // "@update" is refused by the freeze, while "@sendByEmail" and "@createDeliveryNote" stay open
  // because their own conditions are met.
  const char* printed = R"({"Id":"q","Printed":true,"Completed":true,"CustomerOrder":true})";
  // Rows come in pairs where a condition matters, one refused and one allowed. "@duplicate" needs
  // a saved quotation, so the same record is refused as new and accepted as saved. An e-mail date
  // freezes like the printed flag does, without Printed being set. A command no lock mentions,
  // such as "@createAppointment", resolves to MOD.
  check("quotation",
        {
            {"", fresh, true, "QuotationNumber", MOD, "", "", ""},
            {"", fresh, false, "DepotId", RO, "locks.quotation.identiteFigeeApresCreation", "identite-figee-apres-creation",
             "Numéro et dépôt ne se saisissent qu'à la création du devis"},
            {"new, several agencies", fresh, true, "AgencyId", MOD, "", "", ""},
            {"saved", fresh, false, "AgencyId", RO, "locks.quotation.agenceFigeeApresCreation",
             "agence-figee-apres-creation", kAgency},
            {"", fresh, true, "CustomerOrder", RO, "locks.quotation.commandeClientSurDevisNonTermine",
             "commande-client-sur-devis-non-termine", "Cochez « Terminé » pour passer le devis en commande client"},
            {"", R"({"Completed":true})", true, "OrderDate", MOD, "", "", ""},
            {"", fresh, true, "MobileModel", RO, "locks.quotation.modeleMobileSansModele", "modele-mobile-sans-modele",
             "Cochez « Modèle » pour en faire un modèle mobile"},
            {"", fresh, true, "PayingClientId", RO, "locks.quotation.payeurSansSite", "payeur-sans-site",
             "Choisissez d'abord un site pour sélectionner le payeur"},
            {"", R"({"SiteClientId":"s"})", true, "PayingClientId", MOD, "", "", ""},
            {"", fresh, true, "TotalVatAmount", RO, "locks.common.champCalcule", "totaux-calcules", kCalculated},
            {"", fresh, true, "Deposit", RO, "locks.quotation.regleParLesEncaissements", "regle-par-les-encaissements",
             "Montant réglé : alimenté par les encaissements du devis"},
            {"", fresh, true, "InvoiceId", RO, "locks.common.champCalcule", "suivi-facturation-calcule", kCalculated},
            {"", fresh, true, "EmailDate", RO, "locks.common.champSysteme", "tracabilite-systeme", kSystem},
            {"printed, that customer", printed, false, "@update", RO, "locks.quotation.devisFigeTrelm47",
             "devis-fige-trelm47", "Devis imprimé ou envoyé par mail : il n'est plus modifiable"},
            {"", R"({"EmailDate":"2024-01-01"})", false, "@addSubtotalLine", RO, "locks.quotation.devisFigeTrelm47",
             "devis-fige-trelm47", "Devis imprimé ou envoyé par mail : il n'est plus modifiable"},
            {"not printed", fresh, false, "@update", MOD, "", "", ""},
            {"", fresh, false, "@sendByEmail", RO, "locks.quotation.devisNonTermine", "devis-non-termine",
             "Cochez « Terminé » d'abord"},
            {"", printed, false, "@sendByEmail", MOD, "", "", ""},
            {"", fresh, false, "@createFinalInvoice", RO, "locks.quotation.devisNonCommande", "devis-non-commande",
             "Cochez « Commande client » d'abord"},
            {"", printed, false, "@createDeliveryNote", MOD, "", "", ""},
            {"", R"({"Completed":true,"ConstructionSiteId":"c"})", false, "@createConstructionSite", RO,
             "locks.quotation.chantierDejaCree", "chantier-deja-cree", "Un chantier est déjà rattaché à ce devis"},
            {"", fresh, true, "@duplicate", RO, "locks.quotation.devisNonEnregistre", "devis-non-enregistre",
             "Enregistrez d'abord le devis"},
            {"", fresh, false, "@duplicate", MOD, "", "", ""},
            {"ungoverned command", fresh, true, "@createAppointment", MOD, "", "", ""},
        });
  // Any other customer code never freezes a printed quotation.
  setParameters(R"([{"Name":"specific","Value":"OTHER","Type":"varchar"}])");
  // The record is the one refused above, so the changed parameter alone explains the different
  // result.
  check("quotation", {{"other customer", printed, false, "@update", MOD, "", "", ""}});
}

// AgencyId is open only when the quotation is new and there are several agencies to choose from.
// Either condition failing gives the same lock id and the same text, even though the text speaks
// of creation.
TEST_F(SalesLocksTest, QuotationAgencyWithASingleAgency) {
  load("agency", R"([{"Id":"a1"}])");
  check("quotation", {{"new, one agency", R"({})", true, "AgencyId", RO, "locks.quotation.agenceFigeeApresCreation",
                       "agence-figee-apres-creation", kAgency}});
}

// Two agencies are loaded so that the AgencyId refusal comes from the invoice being saved, not
// from there being only one agency.
TEST_F(SalesLocksTest, Invoice) {
  twoAgencies();
  // No mark of freezing and amounts of 120: "@createCreditNote" is allowed on it, whereas a total
  // of 0 is refused. It also serves for the fields that are locked whatever the record holds, such
  // as "ChorusState" and "NetToPay".
  const char* plain = R"({"Id":"i","SiteClientId":"s","TotalAmountIncludingTax":120,"NetToPay":120})";
  // Satisfies the four deletion locks at once, so the row that uses it shows which is asked first.
  // The following rows drop one cause at a time: without PaidAmount the transfer answers, without
  // the transfer the e-mail, and with only Send left, the print.
  const char* everything = R"({"Id":"i","Send":true,"EmailDate":"2024-01-02","TransferredToAccounting":true,"PaidAmount":5})";
  // Freeze and deletion read the paid amount differently: -10 leaves "@update" open but refuses
  // "@delete", while 5 refuses both. A new invoice escapes both. The Chorus locks also differ:
  // lines are closed in states D and I, publication in D and R, and A, empty or absent leave it
  // open. Allocating a credit note takes a negative amount and a number that is more than spaces.
  // The locks on adding contract lines or devices hold for new invoices too.
  check("invoice",
        {
            {"", R"({"QuotationId":"q"})", true, "ConstructionSiteId", RO, "locks.invoice.chantierHeriteDuDevis",
             "chantier-herite-du-devis", "Chantier hérité du devis lié"},
            {"", R"({})", true, "PayingClientId", RO, "locks.invoice.payeurSansSite", "payeur-sans-site",
             "Choisissez d'abord un site pour sélectionner le payeur"},
            {"", plain, true, "ChorusState", RO, "locks.common.champSysteme", "suivi-systeme", kSystem},
            {"", plain, true, "Civility", RO, "locks.invoice.civiliteDeriveeDuDestinataire",
             "civilite-derivee-du-destinataire", "Civilité reprise automatiquement du client ou du payeur"},
            {"", plain, false, "AgencyId", RO, "locks.invoice.agenceFigeeApresCreation", "agence-figee-apres-creation",
             kAgency},
            {"parameter unset", plain, false, "Date", MOD, "", "", ""},
            {"", R"({"TotalAmountWithoutTax":100})", true, "CreditNote", RO, "locks.invoice.avoirFigeParMontant",
             "avoir-fige-par-montant", "Facture avec un montant : la case Avoir ne se change plus"},
            {"", R"({})", true, "CreditNote", MOD, "", "", ""},
            {"", plain, true, "NetToPay", RO, "locks.common.champCalcule", "net-a-payer-calcule", kCalculated},
            {"", plain, true, "PaidAmount", RO, "locks.invoice.regleParLesEncaissements", "regle-par-les-encaissements",
             "Montant réglé : alimenté par les encaissements de la facture"},
            {"", plain, true, "KvarnTipFormula", RO, "locks.common.champSysteme", "tracabilite-systeme", kSystem},
            {"", plain, true, "AdvanceInvoice", RO, "locks.common.champSysteme", "origine-facturation-systeme", kSystem},
            // Freeze and deletion.
            {"printed", R"({"Send":true})", false, "@update", RO, "locks.invoice.factureFigee", "facture-figee", kFrozen},
            {"paid", R"({"PaidAmount":5})", false, "@addCommentLine", RO, "locks.invoice.factureFigee", "facture-figee",
             kFrozen},
            {"negative paid amount", R"({"PaidAmount":-10})", false, "@update", MOD, "", "", ""},
            {"negative paid amount", R"({"PaidAmount":-10})", false, "@delete", RO, "locks.invoice.suppressionFactureReglee",
             "suppression-facture-reglee", kPaid},
            {"paid first", everything, false, "@delete", RO, "locks.invoice.suppressionFactureReglee",
             "suppression-facture-reglee", kPaid},
            {"then transferred", R"({"Send":true,"EmailDate":"d","TransferredToAccounting":true})", false, "@delete", RO,
             "locks.invoice.suppressionFactureComptabilisee", "suppression-facture-comptabilisee", kTransferred},
            {"then e-mailed", R"({"Send":true,"EmailDate":"d"})", false, "@delete", RO,
             "locks.invoice.suppressionFactureEmailee", "suppression-facture-emailee", kEmailed},
            {"then printed", R"({"Send":true})", false, "@delete", RO, "locks.invoice.suppressionFactureImprimee",
             "suppression-facture-imprimee", kPrinted},
            {"a new invoice is neither frozen nor undeletable", everything, true, "@delete", MOD, "", "", ""},
            {"", everything, true, "@update", MOD, "", "", ""},
            // Chorus Pro.
            {"submitted", R"({"ChorusState":"D"})", false, "@editLines", RO, "locks.invoice.lignesFigeesChorusDeposee",
             "lignes-figees-chorus-deposee", kChorusLines},
            {"integrated", R"({"ChorusState":"I"})", false, "@editLines", RO, "locks.invoice.lignesFigeesChorusDeposee",
             "lignes-figees-chorus-deposee", kChorusLines},
            {"other state", R"({"ChorusState":"R"})", false, "@editLines", MOD, "", "", ""},
            {"", R"({"ChorusState":"D"})", false, "@publishChorus", RO, "locks.invoice.chorusDejaDeposee",
             "chorus-deja-deposee", kChorusDone},
            {"", R"({"ChorusState":"R"})", false, "@publishChorus", RO, "locks.invoice.chorusDejaDeposee",
             "chorus-deja-deposee", kChorusDone},
            {"allowed", R"({"ChorusState":"A"})", false, "@publishChorus", MOD, "", "", ""},
            {"empty", R"({"ChorusState":""})", false, "@publishChorus", MOD, "", "", ""},
            {"absent", R"({})", false, "@publishChorus", MOD, "", "", ""},
            // Other commands.
            {"", R"({"TotalAmountIncludingTax":0})", false, "@createCreditNote", RO, "locks.invoice.montantNul",
             "montant-nul", "Facture sans montant"},
            {"", plain, false, "@createCreditNote", MOD, "", "", ""},
            {"numbered credit note", R"({"TotalAmountWithoutTax":-5,"InvoiceNumber":"AV1"})", false,
             "@allocateCreditNote", MOD, "", "", ""},
            {"blank number", R"({"TotalAmountWithoutTax":-5,"InvoiceNumber":"  "})", false, "@allocateCreditNote", RO,
             "locks.invoice.reserveAuxAvoirs", "reserve-aux-avoirs", "Réservé aux factures d'avoir enregistrées"},
            {"", R"({})", false, "@createPaymentReceipt", RO, "locks.invoice.rienARegler", "rien-a-regler",
             "Rien à régler sur cette facture"},
            {"new, transferred, with client", R"({"TransferredToAccounting":true,"PayingClientId":"p"})", true,
             "@addContractLines", RO, "locks.invoice.factureComptabilisee", "facture-comptabilisee", kBooked},
            {"new, transferred, no client", R"({"TransferredToAccounting":true})", true, "@addDeviceParc", RO,
             "locks.invoice.clientRequis", "client-requis", kNeedsClient},
            {"ungoverned", everything, false, "@sendByEmail", MOD, "", "", ""},
        });
  // Set after the first table, whose "parameter unset" row expects Date to be open on a saved
  // invoice.
  setParameters(R"([{"Name":"updatedInvoiceInternalDate","Value":"1","Type":"bit"}])");
  // The date is fixed only when the parameter is on and the invoice is saved. The same record is
  // used in both rows, so the new flag alone changes RO into MOD.
  check("invoice",
        {
            {"saved, parameter on", plain, false, "Date", RO, "locks.invoice.dateFigeeParParametre",
             "date-figee-par-parametre", "Paramétrage : la date d'une facture enregistrée ne se modifie plus"},
            {"new, parameter on", plain, true, "Date", MOD, "", "", ""},
        });
}

// Being invoiced closes a saved delivery note for deletion and line import. The same InvoiceId on
// a new note leaves "@update" open.
TEST_F(SalesLocksTest, DeliveryNote) {
  // One text covers three separate causes, so the rows try each of them alone: a pending flag, a
  // zero amount and an existing invoice, the first and last with a valid amount of 10.
  constexpr const char* kNotInvoiceable = "Bon de livraison non facturable : en attente, montant nul, ou déjà facturé";
  check("deliveryNote",
        {
            {"", R"({})", false, "AgencyId", RO, "locks.deliveryNote.agenceFigeeApresCreation",
             "agence-figee-apres-creation", kAgency},
            {"", R"({})", true, "DepotId", RO, "locks.common.champSysteme", "suivi-systeme", kSystem},
            {"invoiced", R"({"InvoiceId":"i"})", false, "@delete", RO, "locks.deliveryNote.blDejaFacture",
             "bl-deja-facture", "Bon de livraison déjà facturé"},
            {"", R"({"InvoiceId":"i"})", false, "@importLines", RO, "locks.deliveryNote.blDejaFacture", "bl-deja-facture",
             "Bon de livraison déjà facturé"},
            {"new", R"({"InvoiceId":"i"})", true, "@update", MOD, "", "", ""},
            {"invoiceable", R"({"TotalAmountIncludingTax":10})", false, "@invoice", MOD, "", "", ""},
            {"pending", R"({"TotalAmountIncludingTax":10,"InvoicingPending":true})", false, "@invoice", RO,
             "locks.deliveryNote.blNonFacturable", "bl-non-facturable", kNotInvoiceable},
            {"zero", R"({"TotalAmountIncludingTax":0})", false, "@invoice", RO, "locks.deliveryNote.blNonFacturable",
             "bl-non-facturable", kNotInvoiceable},
            {"invoiced", R"({"TotalAmountIncludingTax":10,"InvoiceId":"i"})", false, "@invoice", RO,
             "locks.deliveryNote.blNonFacturable", "bl-non-facturable", kNotInvoiceable},
        });
  // The test is on a non-zero amount, not a positive one: -3 can be invoiced. The next line shows
  // that a missing amount counts as zero.
  EXPECT_TRUE(isDeliveryNoteInvoiceable(json(R"({"TotalAmountIncludingTax":-3})")));
  EXPECT_FALSE(isDeliveryNoteInvoiceable(json(R"({})")));
}

TEST_F(SalesLocksTest, PaymentReceipt) {
  // Gives one receipt a detail, matched through PaymentReceiptId. "withDetail" is thus locked on
  // ClientId even when new, while "p" has no detail and stays open until it is saved.
  load("paymentReceiptDetail", R"([{"Id":"d1","PaymentReceiptId":"withDetail"}])");
  // The text names both causes because a single lock handles them: a saved receipt, or one that
  // already has details.
  constexpr const char* kClientFixed = "Client figé : l'encaissement est enregistré ou porte déjà des détails";
  // For the commands, the order is cancelled, transferred, deposited, then nothing left; each row
  // removes the cause that answered before. The deposited row has 3 remaining so that the last
  // lock cannot be the reason. An absent remainder counts as 0 and refuses "@addGapProduct", yet 0
  // leaves "@addGapCharge" open, since that lock does not cover it. The key
  // TransferredtoAcoounting must be kept exactly as spelled, in records and targets alike.
  check("paymentReceipt",
        {
            {"", R"({"Id":"p"})", true, "Amount", MOD, "", "", ""},
            {"", R"({"Id":"p"})", false, "Amount", RO, "locks.paymentReceipt.montantFigeApresCreation",
             "montant-fige-apres-creation", "Le montant ne se saisit qu'à la création de l'encaissement"},
            {"saved", R"({"Id":"p"})", false, "ClientId", RO, "locks.paymentReceipt.clientFige", "client-fige",
             kClientFixed},
            {"new, no detail, own sheet", R"({"Id":"p"})", true, "ClientId", MOD, "", "", ""},
            {"new, with a detail", R"({"Id":"withDetail"})", true, "ClientId", RO, "locks.paymentReceipt.clientFige",
             "client-fige", kClientFixed},
            {"", R"({"Id":"p"})", true, "TransferredtoAcoounting", RO, "locks.common.champSysteme", "suivi-systeme",
             kSystem},
            {"cancelled first", R"({"Cancelled":true,"TransferredtoAcoounting":true,"BankDepositId":"b"})", false,
             "@update", RO, "locks.paymentReceipt.encaissementAnnule", "encaissement-annule", "Encaissement annulé"},
            {"then transferred", R"({"TransferredtoAcoounting":true,"BankDepositId":"b"})", false, "@addGapCharge", RO,
             "locks.paymentReceipt.transfereEnComptabilite", "transfere-en-comptabilite",
             "Encaissement transféré en comptabilité : il n'est plus modifiable"},
            {"then deposited", R"({"BankDepositId":"b","RemainingAmount":3})", false, "@refundRemainder", RO,
             "locks.paymentReceipt.enRemiseEnBanque", "en-remise-en-banque",
             "Encaissement en remise en banque : il n'est plus modifiable"},
            {"nothing left", R"({"RemainingAmount":0})", false, "@refundRemainder", RO, "locks.paymentReceipt.resteNul",
             "reste-nul", "Aucun reste à répartir"},
            {"", R"({})", false, "@addGapProduct", RO, "locks.paymentReceipt.resteNul", "reste-nul",
             "Aucun reste à répartir"},
            {"", R"({"RemainingAmount":0})", false, "@addGapCharge", MOD, "", "", ""},
            {"ungoverned", R"({"Cancelled":true})", false, "@cancelReceipt", MOD, "", "", ""},
        });
  // Has to follow the first table, where the new receipt without details is open because the
  // details could be looked up.
  collectionsLoaded = false;  // a list row: the details are not loaded here
  // The very record that gave MOD above is now refused: the lock cannot tell whether details
  // exist, and an unknown answer locks instead of letting the edit through. The lock id is still
  // "client-fige", but the reason becomes the general one that asks the user to open the record.
  check("paymentReceipt", {{"new, list row", R"({"Id":"p"})", true, "ClientId", RO, "NOT_LOADED_HERE", "client-fige",
                            kNotLoaded}});
}

// The records are all empty, so the new flag alone separates open from closed commands.
// PaymentNumber is calculated and stays locked even on a new deposit, unlike Date.
TEST_F(SalesLocksTest, BankDeposit) {
  constexpr const char* kSaved = "Remise en banque enregistrée : elle se consulte, elle ne se modifie plus";
  check("bankDeposit",
        {
            {"", R"({})", true, "PaymentNumber", RO, "locks.common.champCalcule", "totaux-calcules", kCalculated},
            {"", R"({})", true, "Date", MOD, "", "", ""},
            {"new", R"({})", true, "@update", MOD, "", "", ""},
            {"new", R"({})", true, "@delete", MOD, "", "", ""},
            {"saved", R"({})", false, "@update", RO, "locks.bankDeposit.remiseEnregistree", "remise-enregistree", kSaved},
            {"saved, from a list", R"({})", false, "@delete", RO, "locks.bankDeposit.remiseEnregistree",
             "remise-enregistree", kSaved},
        });
  // Ties the table to the machine: "@update" and "@delete" are refused by one shared lock, so
  // splitting it in two would fail here even if every row still passed.
  EXPECT_EQ(MAE_BANK_DEPOSIT.actionLocks.size(), 1u);
}

// The amounts before and after tax mirror each other: one is typed and the other calculated, and
// the parameter picks which. At any time exactly one of the two is locked.
TEST_F(SalesLocksTest, Tariff) {
  // Without the parameter, entry is before tax, so only AmountIncludingTax is locked.
  // "@setConditions" does not look at the parameter's side at all here: it opens with
  // ContractOption, and a missing flag counts as false.
  check("tariff",
        {
            {"parameter unset", R"({})", false, "AmoutWithoutTax", MOD, "", "", ""},
            {"parameter unset", R"({})", false, "AmountIncludingTax", RO, "locks.tariff.ttcCalculeEnModeHt",
             "ttc-calcule-en-mode-ht", "Saisie en HT (paramètre) : le montant TTC est calculé"},
            {"", R"({})", false, "@setConditions", RO, "locks.tariff.conditionsReserveesAuxOptions",
             "conditions-reservees-aux-options", "Conditions réservées aux tarifs « option de contrat »"},
            {"", R"({"ContractOption":true})", false, "@setConditions", MOD, "", "", ""},
        });
  // Turned on as "true" with type "boolean", where the invoice date test uses "1" with type "bit";
  // both forms count as on. It must come after the first table, which relies on the parameter
  // being unset.
  setParameters(R"([{"Name":"priceIncludingVat","Value":"true","Type":"boolean"}])");
  // Same empty record as before, with both results swapped.
  check("tariff",
        {
            {"including VAT", R"({})", false, "AmoutWithoutTax", RO, "locks.tariff.htCalculeEnModeTtc",
             "ht-calcule-en-mode-ttc", "Saisie en TTC (paramètre) : le montant HT est calculé"},
            {"including VAT", R"({})", false, "AmountIncludingTax", MOD, "", "", ""},
        });
}

TEST_F(SalesLocksTest, Comment) {
  // The field is opened by another field of the same record: a missing ForQuotation counts as
  // unchecked and locks ForMentions. Both rows use a saved comment, so the new flag has no part in
  // the difference.
  check("comment",
        {
            {"", R"({})", false, "ForMentions", RO, "locks.comment.mentionsSansDevis", "mentions-sans-devis",
             "Cochez « Devis » pour proposer ce modèle en mentions"},
            {"", R"({"ForQuotation":true})", false, "ForMentions", MOD, "", "", ""},
        });
}

}  // namespace
}  // namespace vorlane::locks
