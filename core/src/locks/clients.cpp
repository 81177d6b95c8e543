/*
 * Holds the lock tables for addresses, agencies, clients, legal entities, clients at a site,
 * installed devices, guarantees, contracts and construction sites, and returns them by name
 * through clientModules. Most predicates judge the record by its own fields; others use whether it
 * is new, application parameters or records found in cached stores. Those that need a cached
 * record answer Unknown when it is not there, which keeps "not loaded" apart from a real Yes or
 * No. Parameters and other entities used that way are declared next to the lock, through
 * withParams and reading.
 */
#include "vorlane/locks/clients.hpp"

#include "locks/areas.hpp"
#include "vorlane/locks/predicates.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::locks {

// ---- Addresses: a saved address is replaced, not edited.

namespace AD = fields::Address;
// Only the first address line, the postcode and the city are frozen, and only once the address is
// saved. Nothing here locks its other fields or its deletion.
const EntityAccessMachine MAE_ADDRESS{
    ENTITIES::ADDRESS.endpoint,
    {
        when("identite-postale-figee", {AD::Address1, AD::Zip, AD::City}, {}, whenSaved,
             "locks.address.identitePostaleFigee"),
    },
    {},
    "MAE_ADDRESS"};

// ---- Agencies: the last one stays. The count is the whole cache, records created or marked
// for deletion included.

const EntityAccessMachine MAE_AGENCY{
    ENTITIES::AGENCY.endpoint,
    {},
    {
        reading(whenOnActions("derniere-agence", {MAE_ACTIONS::DELETE}, {},
                              [](const Record&, const MaeContext& ctx) {
                                // An absent or empty cache gives Unknown, not a lock: the record
                                // being deleted is itself an agency, so a count of zero means the
                                // agencies are not loaded.
                                const store::EntityStore* agencies = ctx.store(ENTITIES::AGENCY.endpoint);
                                if (!agencies || agencies->data().itemsCache.empty()) return Answer::Unknown;
                                // The agency to be deleted is part of the count, hence the limit
                                // of 2: a cache of 1 locks the deletion, a cache of 2 allows it.
                                return answer(agencies->data().itemsCache.size() < 2);
                              },
                              "locks.agency.derniereAgence"),
                {{"children", ENTITIES::AGENCY.endpoint, {}}}),
    },
    "MAE_AGENCY"};

// ---- Clients.

namespace CL = fields::Client;
// UnderContract is closed to entry and at the same time decides whether PLAN_PERIODIC_MAINTENANCE
// is available, so that action cannot be opened by editing the flag in the client's sheet. The
// Chorus fields work the other way: UseChorusPortal is not locked here, and setting it to true
// opens the commitment and service fields together.
const EntityAccessMachine MAE_CLIENT{
    ENTITIES::CLIENT.endpoint,
    {
        always("parrainage-calcule", {CL::Sponsorship}, "locks.common.champCalcule"),
        always("champs-systeme", {CL::CreationDate, CL::LastInterventionDate}, "locks.common.champSysteme"),
        always("chiffre-affaires-calcule", {CL::ClientTurnover}, "locks.common.champCalcule"),
        always("sous-contrat-pilote-systeme", {CL::UnderContract}, "locks.common.champSysteme"),
        always("solde-calcule", {CL::Balance}, "locks.common.champCalcule"),
        always("cumuls-contrats-calcules", {CL::AmountExclTax, CL::AmountVat, CL::AmountInclTax},
               "locks.common.champCalcule"),
        always("compteurs-calcules", {CL::PaidClientCount, CL::CollectiveContractCount}, "locks.common.champCalcule"),
        // A new client's reference is numbered automatically, a saved one's may be fixed.
        withParams(when("reference-imposee", {CL::Reference}, {},
                        [](const Record&, const MaeContext& ctx) {
                          // One parameter rules creation and the other rules saved clients. With
                          // clientReferenceNumber true and unmodifiableClientReference false, the
                          // reference is closed on a new client and opens after the save; with the
                          // values swapped it is typed once and then fixed. As either may be read,
                          // both are declared to withParams.
                          return answer(ctx.isNew ? paramIsTrue(ctx, "clientReferenceNumber")
                                                  : paramIsTrue(ctx, "unmodifiableClientReference"));
                        },
                        "locks.client.referenceImposee"),
                   {"clientReferenceNumber", "unmodifiableClientReference"}),
        when("chorus-inactif",
             {CL::ChorusCommitmentRequired, CL::ChorusServiceRequired, CL::ChorusCommitmentNumber,
              CL::ChorusServiceNumber},
             {CL::UseChorusPortal},
             [](const Record& c, const MaeContext&) { return answer(!isTrue(c, CL::UseChorusPortal)); },
             "locks.client.chorusInactif"),
    },
    {
        whenOnActions("client-hors-contrat", {CLIENT_ACTIONS::PLAN_PERIODIC_MAINTENANCE}, {CL::UnderContract},
                      [](const Record& c, const MaeContext&) { return answer(!isTrue(c, CL::UnderContract)); },
                      "locks.client.clientHorsContrat"),
    },
    "MAE_CLIENT"};

// ---- Legal entities: the reduced-VAT date is entered only in the sheet of the client owning
// the legal entity, and only while that client is at the normal VAT rate.

namespace {

// Follows a chain: the client whose sheet is open, that client's legal entity, its VAT record,
// then the rate compared with the vatRateN parameter. A broken link gives Unknown if the record
// cannot be found or does not match, and Yes if the client has no VAT or the parameter is missing.
Answer reducedVatDateLocked(const Record& legalEntity, const MaeContext& ctx) {
  // Outside a client's sheet there is no client to judge by, so the answer is Unknown.
  if (!ctx.root || ctx.root->endpoint != ENTITIES::CLIENT.endpoint) return Answer::Unknown;
  const store::EntityStore* clients = ctx.store(ENTITIES::CLIENT.endpoint);
  const Record* client = clients ? clients->data().itemsCache.get(ctx.root->id) : nullptr;
  if (!client) return Answer::Unknown;
  const auto owner = textOf(member(*client, CL::LegalEntityId));
  const auto id = textOf(member(legalEntity, "Id"));
  // Both ids are tested before they are dereferenced, so two absent ids do not pass for a match. A
  // legal entity other than the one the open client points to is left undecided.
  if (!owner || !id || *owner != *id) return Answer::Unknown;
  const Value& vatId = member(*client, CL::VatId);
  // No VAT on the client is a known state that is not the normal rate, so the date locks. A VAT id
  // whose record is not cached gives Unknown further down.
  if (isMissing(vatId)) return Answer::Yes;
  const store::EntityStore* vats = ctx.store(ENTITIES::VAT.endpoint);
  const Record* vat = vats ? vats->data().itemsCache.get(toText(vatId)) : nullptr;
  if (!vat) return Answer::Unknown;
  const Value normalRate = ctx.parameter("vatRateN");
  // Without a configured normal rate nothing can count as normal, so the date stays locked.
  if (isMissing(normalRate)) return Answer::Yes;
  const auto rate = numberOf(member(*vat, fields::Vat::Vat1));
  const auto normal = numberOf(normalRate);
  // A rate that cannot be read as a number locks as well, and testing for it first keeps the
  // dereferences valid. With a normal rate of 20, a client at 20 gets No and can enter the date,
  // while a client at 10 gets Yes.
  return answer(!rate || !normal || *rate != *normal);
}

}  // namespace

// The dependency list is empty because the decision rests on the client, the VAT record and the
// parameter, with the legal entity's Id used only for matching. Both entities are declared without
// a link field, since the legal entity is not what points to them.
const EntityAccessMachine MAE_LEGAL_ENTITY{
    ENTITIES::LEGAL_ENTITY.endpoint,
    {
        reading(withParams(when("tva-reduite-hors-taux-normal", {fields::LegalEntity::ReducedVatDate}, {},
                                reducedVatDateLocked, "locks.legalEntity.tvaReduiteHorsTauxNormal"),
                           {"vatRateN"}),
                {{"children", ENTITIES::CLIENT.endpoint, {}}, {"children", ENTITIES::VAT.endpoint, {}}}),
    },
    {},
    "MAE_LEGAL_ENTITY"};

// ---- Clients at a site: the coverage flags belong to payers.

namespace SC = fields::SiteClient;
// PayingClientNumber alone decides whether the record is a payer. Once it is set, the maintenance,
// repair, notice and quotation flags open together.
const EntityAccessMachine MAE_SITE_CLIENT{
    ENTITIES::SITE_CLIENT.endpoint,
    {
        when("couverture-sans-role-payeur",
             {SC::PieceMaintenance, SC::LabourMaintenance, SC::TravelMaintenance, SC::PieceRepair, SC::LabourRepair,
              SC::TravelRepair, SC::Notice, SC::Quotation},
             {SC::PayingClientNumber},
             [](const Record& s, const MaeContext&) { return answer(!isSet(s, SC::PayingClientNumber)); },
             "locks.siteClient.couvertureSansRolePayeur"),
    },
    {},
    "MAE_SITE_CLIENT"};

// ---- Installed base. A device's contract and obsolescence lock each other: the contract is
// removed before the device is declared obsolete.

namespace DV = fields::Device;
// With neither a contract nor obsolescence, both fields are open, and the first one filled closes
// the other. Setting a tariff closes GrossPrice and CostPrice, while NetPrice is closed with or
// without one.
const EntityAccessMachine MAE_DEVICE{
    ENTITIES::DEVICE.endpoint,
    {
        always("prix-net-calcule", {DV::NetPrice}, "locks.common.champCalcule"),
        always("sous-contrat-pilote-systeme", {DV::UnderActiveContract}, "locks.common.champSysteme"),
        when("prix-issus-du-tarif", {DV::GrossPrice, DV::CostPrice}, {DV::TariffId},
             [](const Record& d, const MaeContext&) { return answer(isSet(d, DV::TariffId)); },
             "locks.device.prixIssusDuTarif"),
        when("contrat-sur-appareil-obsolete", {DV::ContractId}, {DV::Obsolete},
             [](const Record& d, const MaeContext&) { return answer(isTrue(d, DV::Obsolete)); },
             "locks.device.contratSurAppareilObsolete"),
        when("obsolescence-sous-contrat", {DV::Obsolete}, {DV::ContractId},
             [](const Record& d, const MaeContext&) { return answer(isSet(d, DV::ContractId)); },
             "locks.device.obsolescenceSousContrat"),
    },
    {},
    "MAE_DEVICE"};

namespace {

// Keeps the type closed until a brand is set. The reason key is a parameter because each entity
// has its own message. The predicate holds a view of the brand field's name, which must outlive
// the lock.
MaeLock typeSansMarque(std::string_view typeField, std::string_view brandField, std::string_view reasonKey) {
  return when("type-sans-marque", {typeField}, {brandField},
              [brandField](const Record& r, const MaeContext&) { return answer(!isSet(r, brandField)); }, reasonKey);
}

}  // namespace

// Any brand opens the type; whether the two belong together is not checked here.
const EntityAccessMachine MAE_DETECTOR{
    ENTITIES::DETECTOR.endpoint,
    {typeSansMarque(fields::Detector::DeviceTypeId, fields::Detector::DeviceBrandId, "locks.detector.typeSansMarque")},
    {},
    "MAE_DETECTOR"};

const EntityAccessMachine MAE_MEASUREMENT_DEVICE{
    ENTITIES::MEASUREMENT_DEVICE.endpoint,
    {typeSansMarque(fields::MeasurementDevice::DeviceTypeId, fields::MeasurementDevice::DeviceBrandId,
                    "locks.measurementDevice.typeSansMarque")},
    {},
    "MAE_MEASUREMENT_DEVICE"};

// The agency lock is the whole table: no other field and no action of a guarantee is restricted
// here.
const EntityAccessMachine MAE_GUARANTEE{
    ENTITIES::GUARANTEE.endpoint, {agencyLock("locks.guarantee.agenceFigeeApresCreation")}, {}, "MAE_GUARANTEE"};

// ---- Maintenance contracts: amounts and duration are entered only where the contract type
// leaves them to the contract.

namespace CO = fields::Contract;

// The flag is a field of the contract type, not of the contract, and its sense is inverted: true
// on the type means the contract may enter the value, so the answer is No. A contract without a
// type is locked, as nothing grants the entry. A type that is set but not cached gives Unknown.
Answer contractTypeFlagLocks(const Record& contract, const MaeContext& ctx, std::string_view flag) {
  const Value& typeId = member(contract, CO::ContractTypeId);
  if (isMissing(typeId)) return Answer::Yes;
  const store::EntityStore* types = ctx.store(ENTITIES::CONTRACT_TYPE.endpoint);
  const Record* type = types ? types->data().itemsCache.get(toText(typeId)) : nullptr;
  if (!type) return Answer::Unknown;
  return answer(!isTrue(*type, flag));
}

namespace {

// ContractTypeId appears twice on purpose: as the field the lock depends on and as the link to the
// type record the predicate looks up.
MaeLock imposedByType(std::string_view id, Names fieldsLocked, std::string_view flag, std::string_view reasonKey) {
  return reading(when(id, std::move(fieldsLocked), {CO::ContractTypeId},
                      [flag](const Record& c, const MaeContext& ctx) { return contractTypeFlagLocks(c, ctx, flag); },
                      reasonKey),
                 {{"foreign", ENTITIES::CONTRACT_TYPE.endpoint, CO::ContractTypeId}});
}

}  // namespace

// Billing needs an active contract with no cancellation date. These are separate locks so that
// each has its own reason, the cancellation coming first. CANCEL checks only the date, so an
// inactive contract without one can still be cancelled.
const EntityAccessMachine MAE_CONTRACT{
    ENTITIES::CONTRACT.endpoint,
    {
        imposedByType("montant-impose-par-le-type", {CO::AmountWithoutTax, CO::ContractRateCostPrice},
                      fields::ContractType::SetContractAmount, "locks.contract.montantImposeParLeType"),
        imposedByType("duree-imposee-par-le-type", {CO::MaintenanceDeviceDuration},
                      fields::ContractType::SetMaintenanceDuration, "locks.contract.dureeImposeeParLeType"),
        always("montants-calcules", {CO::AmountVat, CO::AmountIncludingTax}, "locks.common.champCalcule"),
        always("suivi-systeme", {CO::ContractNumber, CO::CreationDate, CO::LastInterventionDate, CO::AbsenceCount},
               "locks.common.champSysteme"),
    },
    {
        whenOnActions("resiliation-deja-posee", {CONTRACT_ACTIONS::CANCEL, CONTRACT_ACTIONS::BILL}, {CO::CancellationDate},
                      [](const Record& c, const MaeContext&) { return answer(isSet(c, CO::CancellationDate)); },
                      "locks.contract.resiliationDejaPosee"),
        whenOnActions("contrat-inactif", {CONTRACT_ACTIONS::BILL}, {CO::Active},
                      [](const Record& c, const MaeContext&) { return answer(!isTrue(c, CO::Active)); },
                      "locks.contract.contratInactif"),
        whenOnActions("aucune-facture-rattachee", {CONTRACT_ACTIONS::OPEN_INVOICE}, {CO::InvoiceId},
                      [](const Record& c, const MaeContext&) { return answer(!isSet(c, CO::InvoiceId)); },
                      "locks.contract.aucuneFactureRattachee"),
    },
    "MAE_CONTRACT"};

// ---- Construction sites: finished only with both actual dates, which stay fixed while it is.

namespace CS = fields::ConstructionSite;
// The last two locks form a cycle. While a date is missing, Finished is closed; once both are
// entered it opens, and setting it to true closes the dates. To correct a date, Finished is
// cleared first, which stays possible because both dates are still filled.
const EntityAccessMachine MAE_CONSTRUCTION_SITE{
    ENTITIES::CONSTRUCTION_SITE.endpoint,
    {
        when("numero-fige-apres-creation", {CS::ConstructionSiteNumber}, {}, whenSaved,
             "locks.constructionSite.numeroFigeApresCreation"),
        agencyLock("locks.constructionSite.agenceFigeeApresCreation"),
        when("chantier-termine", {CS::ActualStartDate, CS::ActualEndDate}, {CS::Finished},
             [](const Record& s, const MaeContext&) { return answer(isTrue(s, CS::Finished)); },
             "locks.constructionSite.chantierTermine"),
        when("cloture-sans-dates", {CS::Finished}, {CS::ActualStartDate, CS::ActualEndDate},
             [](const Record& s, const MaeContext&) {
               // One empty date is enough to lock, so a start date without an end date does not
               // allow the site to be finished.
               return answer(isEmptyValue(s, CS::ActualStartDate) || isEmptyValue(s, CS::ActualEndDate));
             },
             "locks.constructionSite.clotureSansDates"),
    },
    {},
    "MAE_CONSTRUCTION_SITE"};

// The geographical area and residence modules contain nothing but an action set name with a null
// pointer, so a module may have no machine at all. Callers have to allow for that as well as for
// null entries beside a machine.
std::vector<MaeModule> clientModules() {
  return {
      {{"MAE_ADDRESS", &MAE_ADDRESS}},
      {{"MAE_AGENCY", &MAE_AGENCY}, {"AGENCY_ACTIONS", nullptr}},
      {{"MAE_CLIENT", &MAE_CLIENT}, {"CLIENT_ACTIONS", nullptr}},
      {{"MAE_CONSTRUCTION_SITE", &MAE_CONSTRUCTION_SITE}},
      {{"MAE_CONTRACT", &MAE_CONTRACT}, {"CONTRACT_ACTIONS", nullptr}},
      {{"MAE_DETECTOR", &MAE_DETECTOR}},
      {{"MAE_DEVICE", &MAE_DEVICE}},
      {{"GEOGRAPHICAL_AREA_ACTIONS", nullptr}},
      {{"MAE_GUARANTEE", &MAE_GUARANTEE}},
      {{"MAE_LEGAL_ENTITY", &MAE_LEGAL_ENTITY}},
      {{"MAE_MEASUREMENT_DEVICE", &MAE_MEASUREMENT_DEVICE}},
      {{"RESIDENCE_ACTIONS", nullptr}},
      {{"MAE_SITE_CLIENT", &MAE_SITE_CLIENT}},
  };
}

}  // namespace vorlane::locks
