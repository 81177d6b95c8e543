// The machines of clients, the installed base and contracts: one table per machine.
#include "vorlane/locks/clients.hpp"

#include <gtest/gtest.h>

#include "locks/lock_fixture.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::locks {
namespace {

using namespace testing;

// Stores these tests load rows into have to be declared here first. The agency store is absent
// from the list although tests below load it, so it comes from the base fixture. contractType is
// left out on purpose: the contract test checks the verdict without that store and then declares
// it itself.
struct ClientLocksTest : ::testing::Test, LockFixture {
  ClientLocksTest() {
    stores.declareEndpoints({"address", "client", "legalEntity", "siteClient", "device", "detector",
                             "measurementDevice", "guarantee", "contract", "constructionSite", "vat"});
  }
};

// The record is the same empty object in every row, so the verdict turns on the new/saved flag
// alone. A saved address keeps Address1, Zip and City fixed, while Address2 stays editable.
TEST_F(ClientLocksTest, Address) {
  constexpr const char* kReplaced = "Adresse enregistrée : elle se remplace, elle ne se modifie pas";
  // Row layout, shared by the tables below: label, record as JSON, true for a new record or false
  // for a saved one, field name or "@" plus an action, expected level, reason key, rule id and
  // French message. A MOD row leaves the last three empty.
  check("address",
        {
            {"new", R"({})", true, "Address1", MOD, "", "", ""},
            {"new", R"({})", true, "City", MOD, "", "", ""},
            {"saved", R"({})", false, "Address1", RO, "locks.address.identitePostaleFigee", "identite-postale-figee",
             kReplaced},
            {"saved", R"({})", false, "Zip", RO, "locks.address.identitePostaleFigee", "identite-postale-figee", kReplaced},
            {"saved", R"({})", false, "City", RO, "locks.address.identitePostaleFigee", "identite-postale-figee",
             kReplaced},
            {"saved", R"({})", false, "Address2", MOD, "", "", ""},
        });
}

// The lock needs more than one agency in the cache before it lets one go. The steps build on each
// other, so their order matters: zero cached rows, then one, then two, then two with one pending
// deletion.
TEST_F(ClientLocksTest, AgencyDeletionCountsTheWholeCache) {
  constexpr const char* kLast = "La dernière agence ne peut pas être supprimée";
  // An empty cache proves nothing about how many agencies exist, so the verdict is "not loaded"
  // rather than "last agency". The rule id still names the lock that could not decide.
  check("agency", {{"empty cache", R"({"Id":"a1"})", false, "@delete", RO, "NOT_LOADED_HERE", "derniere-agence",
                    kNotLoaded}});
  load("agency", R"([{"Id":"a1"}])");
  check("agency", {{"one agency", R"({"Id":"a1"})", false, "@delete", RO, "locks.agency.derniereAgence",
                    "derniere-agence", kLast}});
  // A created agency and one marked for deletion still count.
  ASSERT_TRUE(store("agency").createItemLocally(json(R"({"Id":"a2"})"), nullptr, {.skipRules = true}).ok());
  // a1 and the unsaved a2 make a count of two, which releases the lock on a1.
  check("agency", {{"plus a created one", R"({"Id":"a1"})", false, "@delete", MOD, "", "", ""}});
  ASSERT_TRUE(store("agency").markForDeletion("a1", {.skipRules = true}).ok());
  // a1 is now pending deletion but still counts, so the total stays at two and a2 may be deleted.
  // Leaving a1 out would give one and lock the action. The second row shows that an action without
  // a lock of its own stays open.
  check("agency", {{"plus one marked for deletion", R"({"Id":"a2"})", true, "@delete", MOD, "", "", ""},
                   {"ungoverned", R"({"Id":"a2"})", false, "@duplicate", MOD, "", "", ""}});
}

// A store that was never declared must give the same answer as one with nothing loaded, not a
// failure or an open action.
TEST_F(ClientLocksTest, AgencyWithoutItsStore) {
  // A registry that never declared the agency store.
  engine::RuleRegistry rules;
  engine::StoreEventBus events;
  engine::ConsoleSink console;
  // The engine borrows the fixture's clock and random source but gets its own rules, bus and sink.
  // Those are declared first because locals are destroyed in reverse order, so they outlive the
  // engine.
  engine::RuleEngine bare{rules, events, console, clock, random};
  store::StoreRegistry none{bare};
  MaeContext ctx = storeContext(none);
  const Record agency = json(R"({"Id":"a1"})");
  // The resolver takes the bare action name; the "@" prefix belongs to the tables, where it tells
  // actions from fields. It is called directly here because the context must come from the local
  // registry, not from the fixture.
  const AccessResult r = resolveActionAccess("agency", "delete", &agency, &ctx);
  EXPECT_EQ(r.reasonKey, "NOT_LOADED_HERE");
}

// Calculated and system fields are locked even on a new client. The Reference field depends on
// parameters instead, so it is checked three times: with none set, then under each of its two
// parameters.
TEST_F(ClientLocksTest, Client) {
  // An absent flag counts as false: without UseChorusPortal the Chorus fields are locked, and
  // without UnderContract the maintenance action is refused. Setting the flag to true in the same
  // record opens them.
  check("client",
        {
            {"", R"({})", true, "Sponsorship", RO, "locks.common.champCalcule", "parrainage-calcule", kCalculated},
            {"", R"({})", true, "LastInterventionDate", RO, "locks.common.champSysteme", "champs-systeme", kSystem},
            {"", R"({})", true, "ClientTurnover", RO, "locks.common.champCalcule", "chiffre-affaires-calcule", kCalculated},
            {"", R"({})", true, "UnderContract", RO, "locks.common.champSysteme", "sous-contrat-pilote-systeme", kSystem},
            {"", R"({})", true, "Balance", RO, "locks.common.champCalcule", "solde-calcule", kCalculated},
            {"", R"({})", true, "AmountVat", RO, "locks.common.champCalcule", "cumuls-contrats-calcules", kCalculated},
            {"", R"({})", true, "CollectiveContractCount", RO, "locks.common.champCalcule", "compteurs-calcules",
             kCalculated},
            {"parameters unset", R"({})", true, "Reference", MOD, "", "", ""},
            {"parameters unset", R"({})", false, "Reference", MOD, "", "", ""},
            {"", R"({})", true, "ChorusServiceNumber", RO, "locks.client.chorusInactif", "chorus-inactif",
             "Cochez « Portail Chorus » pour renseigner ces champs"},
            {"", R"({"UseChorusPortal":true})", true, "ChorusCommitmentRequired", MOD, "", "", ""},
            {"", R"({})", false, "@planPeriodicMaintenance", RO, "locks.client.clientHorsContrat", "client-hors-contrat",
             "Client hors contrat"},
            {"", R"({"UnderContract":true})", false, "@planPeriodicMaintenance", MOD, "", "", ""},
            {"ungoverned", R"({})", false, "@createCall", MOD, "", "", ""},
        });
  constexpr const char* kReference = "Référence client gérée automatiquement";
  // With automatic numbering on, the reference is imposed while the client is being created. This
  // parameter alone does not lock it on a saved client.
  setParameters(R"([{"Name":"clientReferenceNumber","Value":"1","Type":"bit"}])");
  check("client", {{"new, numbered", R"({})", true, "Reference", RO, "locks.client.referenceImposee",
                    "reference-imposee", kReference},
                   {"saved, numbered", R"({})", false, "Reference", MOD, "", "", ""}});
  // This call replaces the earlier parameters instead of adding to them. If clientReferenceNumber
  // were still 1, the new client in the second row would be locked. The effect is the mirror of
  // the previous one: saved is locked, new is open.
  setParameters(R"([{"Name":"unmodifiableClientReference","Value":"1","Type":"bit"}])");
  check("client", {{"saved, fixed", R"({})", false, "Reference", RO, "locks.client.referenceImposee",
                    "reference-imposee", kReference},
                   {"new, fixed only once saved", R"({})", true, "Reference", MOD, "", "", ""}});
  // The vector comparison is ordered, so the machine must report both parameters in this sequence.
  EXPECT_EQ(maeRegistry().getFieldParams("client", "Reference"),
            (std::vector<std::string_view>{"clientReferenceNumber", "unmodifiableClientReference"}));
}

// The lock reaches the VAT rate through a chain: the root sheet must be a client, that client must
// be cached and own this legal entity, and its VAT row must be cached too. A break in the chain
// gives "not loaded"; a completed chain compares Vat1 with the vatRateN parameter. The steps below
// move the root along that chain while the entity stays the same.
TEST_F(ClientLocksTest, LegalEntityReducedVatDate) {
  constexpr const char* kOwn = "Date de TVA réduite saisissable uniquement si le client est au taux de TVA normal";
  const char* entity = R"({"Id":"le1"})";
  // The lambda fixes the entity, field and rule id, so a call states just the level, reason and
  // message. A MOD verdict carries no rule, hence the empty id.
  const auto reducedVatDate = [&](AccessLevel level, const char* reason, const char* french, const char* what) {
    check("legalEntity", {{what, entity, false, "ReducedVatDate", level, reason,
                           level == MOD ? "" : "tva-reduite-hors-taux-normal", french}});
  };
  // Each client covers one case: c1 is complete, c2 has no VatId, c3 belongs to another entity,
  // and c4 points to a VAT row that is not loaded.
  load("client", R"([{"Id":"c1","LegalEntityId":"le1","VatId":"v20"},{"Id":"c2","LegalEntityId":"le1"},
                     {"Id":"c3","LegalEntityId":"other","VatId":"v20"},{"Id":"c4","LegalEntityId":"le1","VatId":"gone"}])");
  load("vat", R"([{"Id":"v20","Vat1":20}])");
  setParameters(R"([{"Name":"vatRateN","Value":"20","Type":"decimal"}])");

  reducedVatDate(RO, "NOT_LOADED_HERE", kNotLoaded, "from a list");
  root = MaeRoot{"site", "s1"};
  reducedVatDate(RO, "NOT_LOADED_HERE", kNotLoaded, "from another sheet");
  // c3 carries the normal rate v20, so following its VAT without checking LegalEntityId would
  // wrongly open the field. The link to le1 has to be checked first.
  root = MaeRoot{"client", "c3"};
  reducedVatDate(RO, "NOT_LOADED_HERE", kNotLoaded, "from another client's sheet");
  root = MaeRoot{"client", "missing"};
  reducedVatDate(RO, "NOT_LOADED_HERE", kNotLoaded, "client not cached");
  // c4 has a VatId but its row is not cached, so the rate is unknown and the answer is "not
  // loaded".
  root = MaeRoot{"client", "c4"};
  reducedVatDate(RO, "NOT_LOADED_HERE", kNotLoaded, "VAT not cached");
  // c2 has no VatId at all. That is a known fact rather than missing data, so the lock gives its
  // own reason.
  root = MaeRoot{"client", "c2"};
  reducedVatDate(RO, "locks.legalEntity.tvaReduiteHorsTauxNormal", kOwn, "client without VAT");
  // c1 leads to v20, whose Vat1 of 20 equals vatRateN, so the date can be entered.
  root = MaeRoot{"client", "c1"};
  reducedVatDate(MOD, "", "", "own client at the normal rate");
  // The client is unchanged but the normal rate is now 10. Since 20 differs from 10 the field
  // locks again, which shows that the rate comes from the parameter and is not fixed in the rule.
  setParameters(R"([{"Name":"vatRateN","Value":"10","Type":"decimal"}])");
  reducedVatDate(RO, "locks.legalEntity.tvaReduiteHorsTauxNormal", kOwn, "another normal rate");
  // An unset normal rate matches no VAT row. It locks with the business reason, not with "not
  // loaded".
  setParameters("[]");
  reducedVatDate(RO, "locks.legalEntity.tvaReduiteHorsTauxNormal", kOwn, "normal rate unset");
  // The verdict depends on client and VAT rows outside the legal entity, and the registry must
  // report that dependency.
  EXPECT_TRUE(maeRegistry().fieldReadsForeignData("legalEntity", "ReducedVatDate"));
}

TEST_F(ClientLocksTest, SiteClientAndInstalledBase) {
  constexpr const char* kPayers = "Couverture réservée aux payeurs : renseignez d'abord la priorité payeur";
  // Coverage fields open once the link has a payer priority. The empty record has none and is
  // locked; PayingClientNumber 1 releases them.
  check("siteClient", {{"", R"({})", false, "TravelRepair", RO, "locks.siteClient.couvertureSansRolePayeur",
                        "couverture-sans-role-payeur", kPayers},
                       {"", R"({"PayingClientNumber":1})", false, "Quotation", MOD, "", "", ""}});
  // Obsolete and ContractId guard each other: an obsolete device cannot change its contract, and a
  // device with a contract cannot be declared obsolete. The way through is to clear the contract
  // first. With neither set, both fields are open. Prices follow the tariff in the same manner: a
  // TariffId locks them, and removing it opens them.
  check("device",
        {
            {"", R"({})", true, "NetPrice", RO, "locks.common.champCalcule", "prix-net-calcule", kCalculated},
            {"", R"({})", true, "UnderActiveContract", RO, "locks.common.champSysteme", "sous-contrat-pilote-systeme",
             kSystem},
            {"", R"({"TariffId":"t"})", true, "GrossPrice", RO, "locks.device.prixIssusDuTarif", "prix-issus-du-tarif",
             "Prix imposés par le tarif, retirez le tarif pour les saisir"},
            {"", R"({"TariffId":"t"})", true, "CostPrice", RO, "locks.device.prixIssusDuTarif", "prix-issus-du-tarif",
             "Prix imposés par le tarif, retirez le tarif pour les saisir"},
            {"", R"({})", true, "CostPrice", MOD, "", "", ""},
            {"", R"({"Obsolete":true})", false, "ContractId", RO, "locks.device.contratSurAppareilObsolete",
             "contrat-sur-appareil-obsolete", "Appareil obsolète, son contrat n'est plus modifiable"},
            {"", R"({"ContractId":"c"})", false, "Obsolete", RO, "locks.device.obsolescenceSousContrat",
             "obsolescence-sous-contrat",
             "Appareil rattaché à un contrat, retirez le contrat avant de le déclarer obsolète"},
            {"", R"({})", false, "Obsolete", MOD, "", "", ""},
            {"", R"({})", false, "ContractId", MOD, "", "", ""},
        });
  // The type can be picked only after the brand, even on a new record. The measurement device
  // below follows the same rule under its own reason key.
  check("detector", {{"", R"({})", true, "DeviceTypeId", RO, "locks.detector.typeSansMarque", "type-sans-marque",
                      "Choisissez d'abord la marque"},
                     {"", R"({"DeviceBrandId":"b"})", true, "DeviceTypeId", MOD, "", "", ""}});
  check("measurementDevice",
        {{"", R"({})", true, "DeviceTypeId", RO, "locks.measurementDevice.typeSansMarque", "type-sans-marque",
          "Choisissez d'abord la marque"},
         {"", R"({"DeviceBrandId":"b"})", true, "DeviceTypeId", MOD, "", "", ""}});
  load("agency", R"([{"Id":"a1"},{"Id":"a2"}])");
  // The agency can be chosen while the guarantee is new and is fixed once it is saved.
  check("guarantee", {{"new", R"({})", true, "AgencyId", MOD, "", "", ""},
                      {"saved", R"({})", false, "AgencyId", RO, "locks.guarantee.agenceFigeeApresCreation",
                       "agence-figee-apres-creation", kAgency}});
}

// The contract type decides whether amounts and duration can be typed in. The test tells apart a
// type that cannot be read, which gives "not loaded", from no type or a type without the flags,
// which give the business reason.
TEST_F(ClientLocksTest, ContractTypeFlagTest) {
  constexpr const char* kAmount = "Montant imposé par le type de contrat";
  constexpr const char* kDuration = "Durée d'entretien imposée par le type de contrat";
  // This check must run before contractType is declared below, as it covers the undeclared store.
  // Once declared, the same record would reach the cache lookup instead.
  check("contract", {{"type store missing", R"({"ContractTypeId":"open"})", false, "AmountWithoutTax", RO,
                      "NOT_LOADED_HERE", "montant-impose-par-le-type", kNotLoaded}});
  stores.declareEndpoints({"contractType"});
  // "open" sets both flags and releases the fields. "fixed" has neither, and an absent flag keeps
  // them locked.
  load("contractType", R"([{"Id":"open","SetContractAmount":true,"SetMaintenanceDuration":true},{"Id":"fixed"}])");
  // The first @bill row meets two conditions at once, cancelled and inactive, and expects the
  // cancellation reason, so that lock must come before the inactivity one. The @cancel row is
  // active, which shows that the cancellation date is enough by itself.
  check("contract",
        {
            {"type not cached", R"({"ContractTypeId":"other"})", false, "AmountWithoutTax", RO, "NOT_LOADED_HERE",
             "montant-impose-par-le-type", kNotLoaded},
            {"type not cached", R"({"ContractTypeId":"other"})", false, "MaintenanceDeviceDuration", RO,
             "NOT_LOADED_HERE", "duree-imposee-par-le-type", kNotLoaded},
            {"no type", R"({})", false, "ContractRateCostPrice", RO, "locks.contract.montantImposeParLeType",
             "montant-impose-par-le-type", kAmount},
            {"no type", R"({})", false, "MaintenanceDeviceDuration", RO, "locks.contract.dureeImposeeParLeType",
             "duree-imposee-par-le-type", kDuration},
            {"type sets nothing", R"({"ContractTypeId":"fixed"})", false, "AmountWithoutTax", RO,
             "locks.contract.montantImposeParLeType", "montant-impose-par-le-type", kAmount},
            {"type leaves them", R"({"ContractTypeId":"open"})", false, "AmountWithoutTax", MOD, "", "", ""},
            {"type leaves them", R"({"ContractTypeId":"open"})", false, "MaintenanceDeviceDuration", MOD, "", "", ""},
            {"", R"({})", false, "AmountIncludingTax", RO, "locks.common.champCalcule", "montants-calcules",
             kCalculated},
            {"", R"({})", false, "AbsenceCount", RO, "locks.common.champSysteme", "suivi-systeme", kSystem},
            {"cancelled, inactive", R"({"CancellationDate":"2024-01-01"})", false, "@bill", RO,
             "locks.contract.resiliationDejaPosee", "resiliation-deja-posee", "Contrat déjà résilié"},
            {"cancelled", R"({"CancellationDate":"2024-01-01","Active":true})", false, "@cancel", RO,
             "locks.contract.resiliationDejaPosee", "resiliation-deja-posee", "Contrat déjà résilié"},
            {"inactive", R"({})", false, "@bill", RO, "locks.contract.contratInactif", "contrat-inactif",
             "Contrat inactif"},
            {"active", R"({"Active":true})", false, "@bill", MOD, "", "", ""},
            {"", R"({})", false, "@openInvoice", RO, "locks.contract.aucuneFactureRattachee", "aucune-facture-rattachee",
             "Aucune facture rattachée au contrat"},
            {"", R"({"InvoiceId":"i"})", false, "@openInvoice", MOD, "", "", ""},
        });
  // AmountWithoutTax needs the contract type's row, whereas AmountVat is settled without another
  // store. The pair checks that the flag is kept per field and not per machine.
  EXPECT_TRUE(maeRegistry().fieldReadsForeignData("contract", "AmountWithoutTax"));
  EXPECT_FALSE(maeRegistry().fieldReadsForeignData("contract", "AmountVat"));
}

// Closing a site needs both actual dates, and closing it freezes them. Correcting a date therefore
// means reopening the site first, which is why Finished must stay editable on a finished one.
TEST_F(ClientLocksTest, ConstructionSite) {
  constexpr const char* kFinished = "Chantier terminé : les dates réelles sont figées";
  constexpr const char* kNoDates = "Renseignez les dates réelles de début et de fin pour terminer le chantier";
  const char* finished = R"({"Finished":true,"ActualStartDate":"2024-01-01","ActualEndDate":"2024-02-01"})";
  // An end date holding an empty string counts as absent, so a start date alone does not allow
  // closing. On an open site the actual dates remain editable, or the closing condition could not
  // be met.
  check("constructionSite",
        {
            {"new", R"({})", true, "ConstructionSiteNumber", MOD, "", "", ""},
            {"saved", R"({})", false, "ConstructionSiteNumber", RO, "locks.constructionSite.numeroFigeApresCreation",
             "numero-fige-apres-creation", "Le numéro de chantier ne se saisit qu'à la création"},
            {"", R"({})", false, "AgencyId", RO, "locks.constructionSite.agenceFigeeApresCreation",
             "agence-figee-apres-creation", kAgency},
            {"finished", finished, false, "ActualStartDate", RO, "locks.constructionSite.chantierTermine",
             "chantier-termine", kFinished},
            {"finished", finished, false, "ActualEndDate", RO, "locks.constructionSite.chantierTermine",
             "chantier-termine", kFinished},
            {"finished: may reopen", finished, false, "Finished", MOD, "", "", ""},
            {"no end date", R"({"ActualStartDate":"2024-01-01","ActualEndDate":""})", false, "Finished", RO,
             "locks.constructionSite.clotureSansDates", "cloture-sans-dates", kNoDates},
            {"no dates", R"({})", false, "Finished", RO, "locks.constructionSite.clotureSansDates", "cloture-sans-dates",
             kNoDates},
            {"open", R"({})", false, "ActualStartDate", MOD, "", "", ""},
        });
}

}  // namespace
}  // namespace vorlane::locks
