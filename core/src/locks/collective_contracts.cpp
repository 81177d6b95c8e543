/*
 * Holds the lock tables for collective contracts and what hangs from them: services with their
 * instalments, the price list with its dated prices, price reviews, article updates and
 * intervention campaigns. Many locks protect a parent while children refer to it, using two
 * different tests: one counts saved children only, the other also counts children not saved yet.
 * The remaining locks look at the record's own fields or close a field outright. Together they
 * impose an order of work, with the article chosen before its lines and the children removed
 * before the parent.
 */
#include "vorlane/locks/collective_contracts.hpp"

#include "locks/areas.hpp"
#include "vorlane/locks/predicates.hpp"

namespace vorlane::locks {
namespace {

// A saved parent with a saved child of `childEndpoint` (children created here and not saved
// do not count; children marked for deletion still do until saved).
MaeLock deleteWhileSavedChildren(std::string_view id, std::string_view childEndpoint, std::string_view foreignKey,
                                 std::string_view reasonKey) {
  // Builds a delete lock for one kind of child. The endpoint serves both the search and the
  // reading declaration, so the two stay in step. The lambda keeps views of the endpoint and the
  // foreign key name, whose characters must outlive the lock.
  return reading(whenOnActions(id, {MAE_ACTIONS::DELETE}, {},
                               [childEndpoint, foreignKey](const Record& r, const MaeContext& ctx) {
                                 // A parent that has not been saved cannot have saved children, so
                                 // it gets No without a search.
                                 if (ctx.isNew) return Answer::No;
                                 // Children belong to the parent when their foreign key holds its
                                 // Id.
                                 return hasSavedChildren(ctx, childEndpoint, textOrEmpty(r, "Id"), foreignKey);
                               },
                               reasonKey),
                 {{"children", childEndpoint, {}}});
}

}  // namespace

// ---- The contract: deleted only once its services, campaigns and price list are gone.

namespace CC = fields::CollectiveContract;
// Each kind of child has its own delete lock and its own reason, and all of them must be released
// before the contract can go. A saved contract with no services left but one saved campaign, for
// instance, is still held back by the campaign lock alone. Renewal is separate and depends only on
// Renewable.
const EntityAccessMachine MAE_COLLECTIVE_CONTRACT{
    ENTITIES::COLLECTIVE_CONTRACT.endpoint,
    {
        agencyLock("locks.collectiveContract.agenceFigeeApresCreation"),
        always("duree-calculee", {CC::Duration}, "locks.common.champCalcule"),
    },
    {
        whenOnActions("contrat-non-renouvelable", {COLLECTIVE_CONTRACT_ACTIONS::RENEW}, {CC::Renewable},
                      [](const Record& c, const MaeContext&) { return answer(!isTrue(c, CC::Renewable)); },
                      "locks.collectiveContract.nonRenouvelable"),
        deleteWhileSavedChildren("contrat-avec-prestations", ENTITIES::COLLECTIVE_CONTRACT_SERVICE.endpoint,
                                 fields::CollectiveContractService::CollectiveContractId,
                                 "locks.collectiveContract.contratAvecPrestations"),
        deleteWhileSavedChildren("contrat-avec-campagnes", ENTITIES::COLLECTIVE_CONTRACT_INTERVENTION.endpoint,
                                 fields::CollectiveContractIntervention::CollectiveContractId,
                                 "locks.collectiveContract.contratAvecCampagnes"),
        deleteWhileSavedChildren("contrat-avec-bordereau", ENTITIES::COLLECTIVE_CONTRACT_ARTICLE.endpoint,
                                 fields::CollectiveContractArticle::CollectiveContractId,
                                 "locks.collectiveContract.contratAvecBordereau"),
    },
    "MAE_COLLECTIVE_CONTRACT"};

// ---- Services and their schedules.

namespace SV = fields::CollectiveContractService;
namespace SA = COLLECTIVE_CONTRACT_SERVICE_ACTIONS;
namespace {

// Tells whether instalments point to this service, for both the article lock and the delete lock.
// It uses hasRemainingChildren and not hasSavedChildren, because an instalment just added must
// already hold the article in place.
Answer serviceHasInstalments(const Record& service, const MaeContext& ctx) {
  return hasRemainingChildren(ctx, ENTITIES::COLLECTIVE_CONTRACT_DEADLINE.endpoint, textOrEmpty(service, "Id"),
                              fields::CollectiveContractDeadline::CollectiveContractServiceId);
}
// Shared by the two locks that call serviceHasInstalments, so both declare the same entity as the
// one searched.
const std::vector<MaeRead> kReadsInstalments{{"children", ENTITIES::COLLECTIVE_CONTRACT_DEADLINE.endpoint, {}}};

}  // namespace

// The locks set an order of entry. Without an article the lines cannot be edited, and once an
// instalment exists the article can no longer be changed. Generating a schedule needs both dates
// and a periodicity above zero, so 0 or a negative value blocks it. Deleting a schedule needs only
// the dates.
const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_SERVICE{
    ENTITIES::COLLECTIVE_CONTRACT_SERVICE.endpoint,
    {
        always("totaux-calcules", {SV::TotalAmount, SV::CommissioningDiscountDuration, SV::Duration},
               "locks.common.champCalcule"),
        // An instalment added and not saved yet counts too.
        reading(when("article-avec-echeancier", {SV::ArticleId}, {}, serviceHasInstalments,
                     "locks.collectiveContract.articleAvecEcheancier"),
                kReadsInstalments),
    },
    {
        reading(whenOnActions("prestation-avec-echeancier", {MAE_ACTIONS::DELETE}, {},
                              [](const Record& s, const MaeContext& ctx) {
                                // A service that has not been saved can be dropped even if
                                // instalments were already added to it. The article lock above
                                // makes no such exception, so on the same new service ArticleId is
                                // still closed.
                                if (ctx.isNew) return Answer::No;
                                return serviceHasInstalments(s, ctx);
                              },
                              "locks.collectiveContract.prestationAvecEcheancier"),
                kReadsInstalments),
        whenOnActions("echeance-sans-article", {MAE_ACTIONS::EDIT_LINES}, {SV::ArticleId},
                      [](const Record& s, const MaeContext&) { return answer(!isSet(s, SV::ArticleId)); },
                      "locks.collectiveContract.echeanceSansArticle"),
        // The dates reason comes before the periodicity's.
        whenOnActions("periode-prestation-requise", {SA::GENERATE_SCHEDULE, SA::DELETE_SCHEDULE},
                      {SV::StartDate, SV::EndDate},
                      [](const Record& s, const MaeContext&) {
                        // Either date missing is enough to block, since the period needs both
                        // ends.
                        return answer(isEmptyValue(s, SV::StartDate) || isEmptyValue(s, SV::EndDate));
                      },
                      "locks.collectiveContract.periodePrestationRequise"),
        whenOnActions("periodicite-requise", {SA::GENERATE_SCHEDULE}, {SV::Periodicity},
                      [](const Record& s, const MaeContext&) { return answer(numberOr0(s, SV::Periodicity) <= 0); },
                      "locks.collectiveContract.periodiciteRequise"),
    },
    "MAE_COLLECTIVE_CONTRACT_SERVICE"};

// ---- Instalments: an invoiced one is frozen.

namespace DL = fields::CollectiveContractDeadline;
namespace {

// Shared by the field lock and the delete lock, so an instalment is frozen and undeletable under
// exactly the same condition. It takes a context it does not use in order to match the predicate
// signature.
Answer invoiced(const Record& d, const MaeContext&) { return answer(isSet(d, DL::InvoiceId)); }

}  // namespace

// An instalment without an invoice keeps its dates, prices and quantity open and can be deleted.
// Setting InvoiceId closes all of these at once, with the same reason for fields and deletion.
// InvoiceId itself is not among the listed fields.
const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_DEADLINE{
    ENTITIES::COLLECTIVE_CONTRACT_DEADLINE.endpoint,
    {
        when("echeance-facturee",
             {DL::Deadline, DL::StartDate, DL::EndDate, DL::AnnualPrice, DL::Quantity, DL::ReviewedPrice,
              DL::InitialPrice},
             {DL::InvoiceId}, invoiced, "locks.collectiveContract.echeanceFacturee"),
    },
    {
        whenOnActions("echeance-facturee-suppression", {MAE_ACTIONS::DELETE}, {DL::InvoiceId}, invoiced,
                      "locks.collectiveContract.echeanceFacturee"),
    },
    "MAE_COLLECTIVE_CONTRACT_DEADLINE"};

// ---- The price list and its dated prices.

namespace AR = fields::CollectiveContractArticle;
// Follows the same pattern as a service and its instalments: prices can be edited only once an
// article is set, and from the first price on, the article is fixed. Changing the article
// therefore means removing its prices first.
const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_ARTICLE{
    ENTITIES::COLLECTIVE_CONTRACT_ARTICLE.endpoint,
    {
        reading(when("article-avec-historique-de-prix", {AR::ArticleId}, {},
                     [](const Record& a, const MaeContext& ctx) {
                       // There is no check for a new record here, so the article of an unsaved
                       // line is also closed as soon as a price is attached to it.
                       return hasRemainingChildren(ctx, ENTITIES::COLLECTIVE_CONTRACT_ARTICLE_PRICE.endpoint,
                                                   textOrEmpty(a, "Id"),
                                                   fields::CollectiveContractArticlePrice::CollectiveContractArticleId);
                     },
                     "locks.collectiveContract.articleAvecHistoriqueDePrix"),
                {{"children", ENTITIES::COLLECTIVE_CONTRACT_ARTICLE_PRICE.endpoint, {}}}),
    },
    {
        whenOnActions("prix-sans-article", {MAE_ACTIONS::EDIT_LINES}, {AR::ArticleId},
                      [](const Record& a, const MaeContext&) { return answer(!isSet(a, AR::ArticleId)); },
                      "locks.collectiveContract.prixSansArticle"),
    },
    "MAE_COLLECTIVE_CONTRACT_ARTICLE"};

namespace AP = fields::CollectiveContractArticlePrice;
// A price with a date can be deleted, while one without a date cannot, which keeps the line's
// fallback price in place. No field lock is declared, so this table leaves the values themselves
// open.
const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_ARTICLE_PRICE{
    ENTITIES::COLLECTIVE_CONTRACT_ARTICLE_PRICE.endpoint,
    {},
    {
        // The price without date is the line's default price.
        whenOnActions("prix-par-defaut", {MAE_ACTIONS::DELETE}, {AP::Date},
                      [](const Record& p, const MaeContext&) { return answer(!isSet(p, AP::Date)); },
                      "locks.collectiveContract.prixParDefaut"),
    },
    "MAE_COLLECTIVE_CONTRACT_ARTICLE_PRICE"};

// ---- Price reviews, article updates and intervention campaigns.

const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_PRICE_REVIEW{
    ENTITIES::COLLECTIVE_CONTRACT_PRICE_REVIEW.endpoint,
    {always("application-systeme", {fields::CollectiveContractPriceReview::ApplicationDate},
            "locks.common.champSysteme")},
    {},
    "MAE_COLLECTIVE_CONTRACT_PRICE_REVIEW"};

// As for price reviews, the application date is closed from creation on, because no condition is
// attached to the lock.
const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_UPDATE_ARTICLE{
    ENTITIES::COLLECTIVE_CONTRACT_UPDATE_ARTICLE.endpoint,
    {always("application-systeme", {fields::CollectiveContractUpdateArticle::ApplicationDate},
            "locks.common.champSysteme")},
    {},
    "MAE_COLLECTIVE_CONTRACT_UPDATE_ARTICLE"};

// The campaign number is closed on new and saved campaigns alike; nothing else about a campaign is
// locked here. Its saved records still matter elsewhere, as they hold back the deletion of their
// contract.
const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_INTERVENTION{
    ENTITIES::COLLECTIVE_CONTRACT_INTERVENTION.endpoint,
    {always("numero-systeme", {fields::CollectiveContractIntervention::Number}, "locks.common.champSysteme")},
    {},
    "MAE_COLLECTIVE_CONTRACT_INTERVENTION"};

// Returns a single module that contains every machine of the collective contract area, whereas the
// article and client areas return one module for each machine. The two action set names at the end
// have a null pointer, so entries must be tested before use.
std::vector<MaeModule> collectiveContractModules() {
  return {
      {{"MAE_COLLECTIVE_CONTRACT", &MAE_COLLECTIVE_CONTRACT},
       {"MAE_COLLECTIVE_CONTRACT_SERVICE", &MAE_COLLECTIVE_CONTRACT_SERVICE},
       {"MAE_COLLECTIVE_CONTRACT_DEADLINE", &MAE_COLLECTIVE_CONTRACT_DEADLINE},
       {"MAE_COLLECTIVE_CONTRACT_ARTICLE", &MAE_COLLECTIVE_CONTRACT_ARTICLE},
       {"MAE_COLLECTIVE_CONTRACT_ARTICLE_PRICE", &MAE_COLLECTIVE_CONTRACT_ARTICLE_PRICE},
       {"MAE_COLLECTIVE_CONTRACT_PRICE_REVIEW", &MAE_COLLECTIVE_CONTRACT_PRICE_REVIEW},
       {"MAE_COLLECTIVE_CONTRACT_UPDATE_ARTICLE", &MAE_COLLECTIVE_CONTRACT_UPDATE_ARTICLE},
       {"MAE_COLLECTIVE_CONTRACT_INTERVENTION", &MAE_COLLECTIVE_CONTRACT_INTERVENTION},
       {"COLLECTIVE_CONTRACT_ACTIONS", nullptr},
       {"COLLECTIVE_CONTRACT_SERVICE_ACTIONS", nullptr}},
  };
}

}  // namespace vorlane::locks
