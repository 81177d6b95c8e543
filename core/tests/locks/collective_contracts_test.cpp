// The eight collective-contract machines: one table per machine.
#include "vorlane/locks/collective_contracts.hpp"

#include <gtest/gtest.h>

#include "locks/lock_fixture.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::locks {
namespace {

using namespace testing;

// These three messages follow the order in which the contract's deletion locks answer: services,
// then campaigns, then the price list.
constexpr const char* kServices = "Supprimez d'abord les prestations";
constexpr const char* kCampaigns = "Supprimez d'abord les campagnes d'intervention";
constexpr const char* kPriceList = "Supprimez d'abord les articles du bordereau de prix";
constexpr const char* kDates = "Renseignez les dates de début et de fin de la prestation";
constexpr const char* kInvoiced = "Échéance facturée : elle n'est plus modifiable";

// The helpers put child rows into the two pending states, created but unsaved and marked for
// deletion. The locks treat these states differently depending on the machine, and much of what
// follows checks that difference.
struct CollectiveContractLocksTest : ::testing::Test, LockFixture {
  CollectiveContractLocksTest() {
    // The sheet resolves its sub-table rows outside the collections-loaded view; the child
    // tests do not look at it.
    collectionsLoaded = false;
    stores.declareEndpoints({"collectiveContract", "collectiveContractService", "collectiveContractIntervention",
                             "collectiveContractArticle", "collectiveContractDeadline",
                             "collectiveContractArticlePrice", "collectiveContractPriceReview",
                             "collectiveContractUpdateArticle"});
  }
  // The rules are skipped so that a bare row can be set up without other rules interfering.
  // ASSERT_TRUE needs a void function, and on failure it leaves this helper but not the calling
  // test.
  void created(std::string_view endpoint, const char* record) {
    ASSERT_TRUE(store(endpoint).createItemLocally(json(record), nullptr, {.skipRules = true}).ok());
  }
  void markedForDeletion(std::string_view endpoint, std::string_view id) {
    ASSERT_TRUE(store(endpoint).markForDeletion(id, {.skipRules = true}).ok());
  }
};

// Deletion is blocked by children that exist on the saved side. A service pending deletion still
// blocks, while one created locally does not. The service's own locks on its schedule work the
// other way round, so the two must not be merged into one shared count.
TEST_F(CollectiveContractLocksTest, Contract) {
  load("agency", R"([{"Id":"a1"},{"Id":"a2"}])");
  load("collectiveContractService", R"([{"Id":"s1","CollectiveContractId":"serviced"}])");
  // s1 is the sole service of "serviced". Marking it leaves the contract locked, because the mark
  // has not been saved yet.
  markedForDeletion("collectiveContractService", "s1");
  created("collectiveContractService", R"({"Id":"s2","CollectiveContractId":"fresh"})");
  load("collectiveContractIntervention", R"([{"Id":"i1","CollectiveContractId":"campaigned"}])");
  // p2 gives "campaigned" a price-list row beside its campaign, so two deletion locks apply and
  // the table can check which one answers first.
  load("collectiveContractArticle",
       R"([{"Id":"p1","CollectiveContractId":"priced"},{"Id":"p2","CollectiveContractId":"campaigned"}])");
  // The new row reuses the id "serviced", whose service would block a saved contract, and still
  // expects MOD: the deletion locks do not apply to a new record. For "bare" the child stores are
  // declared but hold no matching row, which counts as no child and leaves deletion open.
  check("collectiveContract",
        {
            {"new", R"({})", true, "AgencyId", MOD, "", "", ""},
            {"saved", R"({})", false, "AgencyId", RO, "locks.collectiveContract.agenceFigeeApresCreation",
             "agence-figee-apres-creation", kAgency},
            {"", R"({})", true, "Duration", RO, "locks.common.champCalcule", "duree-calculee", kCalculated},
            {"", R"({})", false, "@renew", RO, "locks.collectiveContract.nonRenouvelable", "contrat-non-renouvelable",
             "Contrat non renouvelable"},
            {"", R"({"Renewable":true})", false, "@renew", MOD, "", "", ""},
            {"new, with services", R"({"Id":"serviced"})", true, "@delete", MOD, "", "", ""},
            {"only service marked for deletion", R"({"Id":"serviced"})", false, "@delete", RO,
             "locks.collectiveContract.contratAvecPrestations", "contrat-avec-prestations", kServices},
            {"service created, not saved", R"({"Id":"fresh"})", false, "@delete", MOD, "", "", ""},
            {"campaigns before price list", R"({"Id":"campaigned"})", false, "@delete", RO,
             "locks.collectiveContract.contratAvecCampagnes", "contrat-avec-campagnes", kCampaigns},
            {"", R"({"Id":"priced"})", false, "@delete", RO, "locks.collectiveContract.contratAvecBordereau",
             "contrat-avec-bordereau", kPriceList},
            {"no child seen", R"({"Id":"bare"})", false, "@delete", MOD, "", "", ""},
            {"ungoverned", R"({})", false, "@invoice", MOD, "", "", ""},
        });
}

TEST_F(CollectiveContractLocksTest, ContractWithAMissingChildStore) {
  // A separate base fixture is needed because this class's constructor declares the child stores.
  // For the same reason collectionsLoaded has to be cleared again by hand.
  LockFixture bare;  // its stores know nothing of collective contracts
  bare.collectionsLoaded = false;
  bare.stores.declareEndpoints({"collectiveContract"});
  // With no child store declared the lock cannot rule out children, so it refuses with "not
  // loaded". The rule id is that of the services lock, which shows that it is consulted first.
  bare.check("collectiveContract", {{"child store missing", R"({"Id":"c"})", false, "@delete", RO, "NOT_LOADED_HERE",
                                     "contrat-avec-prestations", kNotLoaded}});
}

// The locks on the article and on deletion follow the schedule as the user currently sees it: an
// unsaved instalment counts, and one marked for deletion no longer does.
TEST_F(CollectiveContractLocksTest, Service) {
  constexpr const char* kArticleFixed = "Article figé tant que la prestation porte un échéancier";
  // Three services cover the states: "scheduled" has a saved instalment, "cleared" has one that is
  // marked for deletion, and "drafted" has one that is created but not saved.
  load("collectiveContractDeadline",
       R"([{"Id":"d1","CollectiveContractServiceId":"scheduled"},{"Id":"d2","CollectiveContractServiceId":"cleared"}])");
  markedForDeletion("collectiveContractDeadline", "d2");
  created("collectiveContractDeadline", R"({"Id":"d3","CollectiveContractServiceId":"drafted"})");
  // Periodicity is left out on purpose, so this record passes the date check and stops at the next
  // one.
  const char* dates = R"({"StartDate":"2024-01-01","EndDate":"2024-12-31"})";
  // On a new service the instalment still fixes the article, yet deletion is allowed: "drafted" is
  // locked for ArticleId but open for @delete until it is saved. Generating a schedule checks the
  // dates before the periodicity, so a record with an empty end date and Periodicity 0 reports the
  // dates. Deleting a schedule needs the dates alone.
  check("collectiveContractService",
        {
            {"", R"({})", true, "CommissioningDiscountDuration", RO, "locks.common.champCalcule", "totaux-calcules",
             kCalculated},
            {"", R"({"Id":"scheduled"})", false, "ArticleId", RO, "locks.collectiveContract.articleAvecEcheancier",
             "article-avec-echeancier", kArticleFixed},
            {"instalment added, not saved", R"({"Id":"drafted"})", true, "ArticleId", RO,
             "locks.collectiveContract.articleAvecEcheancier", "article-avec-echeancier", kArticleFixed},
            {"instalment marked for deletion", R"({"Id":"cleared"})", false, "ArticleId", MOD, "", "", ""},
            {"saved", R"({"Id":"scheduled"})", false, "@delete", RO, "locks.collectiveContract.prestationAvecEcheancier",
             "prestation-avec-echeancier", "Supprimez d'abord l'échéancier"},
            {"saved, instalment added", R"({"Id":"drafted"})", false, "@delete", RO,
             "locks.collectiveContract.prestationAvecEcheancier", "prestation-avec-echeancier",
             "Supprimez d'abord l'échéancier"},
            {"new", R"({"Id":"drafted"})", true, "@delete", MOD, "", "", ""},
            {"", R"({"Id":"cleared"})", false, "@delete", MOD, "", "", ""},
            {"no article", R"({})", false, "@editLines", RO, "locks.collectiveContract.echeanceSansArticle",
             "echeance-sans-article", "Renseignez l'article de la prestation pour ajouter une échéance"},
            {"", R"({"ArticleId":"a"})", false, "@editLines", MOD, "", "", ""},
            {"end date empty", R"({"StartDate":"2024-01-01","EndDate":"","Periodicity":0})", false,
             "@generateSchedule", RO, "locks.collectiveContract.periodePrestationRequise", "periode-prestation-requise",
             kDates},
            {"end date empty", R"({"StartDate":"2024-01-01","EndDate":"","Periodicity":0})", false, "@deleteSchedule",
             RO, "locks.collectiveContract.periodePrestationRequise", "periode-prestation-requise", kDates},
            {"dates, no periodicity", dates, false, "@generateSchedule", RO,
             "locks.collectiveContract.periodiciteRequise", "periodicite-requise",
             "Renseignez la périodicité de la prestation"},
            {"dates", dates, false, "@deleteSchedule", MOD, "", "", ""},
            {"dates and periodicity", R"({"StartDate":"2024-01-01","EndDate":"2024-12-31","Periodicity":3})", false,
             "@generateSchedule", MOD, "", "", ""},
        });
}

// The first table shows that an InvoiceId freezes an instalment's fields and its deletion
// together. Both give the same reason key, but their rule ids differ, so each lock can be told
// apart.
TEST_F(CollectiveContractLocksTest, InstalmentsPriceListAndSystemFields) {
  check("collectiveContractDeadline",
        {
            {"invoiced", R"({"InvoiceId":"i"})", false, "ReviewedPrice", RO, "locks.collectiveContract.echeanceFacturee",
             "echeance-facturee", kInvoiced},
            {"invoiced", R"({"InvoiceId":"i"})", false, "Deadline", RO, "locks.collectiveContract.echeanceFacturee",
             "echeance-facturee", kInvoiced},
            {"invoiced", R"({"InvoiceId":"i"})", false, "@delete", RO, "locks.collectiveContract.echeanceFacturee",
             "echeance-facturee-suppression", kInvoiced},
            {"", R"({})", false, "Quantity", MOD, "", "", ""},
            {"", R"({})", false, "@delete", MOD, "", "", ""},
        });
  load("collectiveContractArticlePrice",
       R"([{"Id":"p1","CollectiveContractArticleId":"priced"},{"Id":"p2","CollectiveContractArticleId":"cleared"}])");
  // p2 is the sole price of "cleared". Once it is marked it stops counting as price history, so
  // the article of that line can be changed, just as a cleared schedule frees a service's article.
  markedForDeletion("collectiveContractArticlePrice", "p2");
  // The article and its prices depend on each other in sequence: a line needs an article before
  // prices can be added, and a price then fixes that article.
  check("collectiveContractArticle",
        {
            {"", R"({"Id":"priced","ArticleId":"a"})", false, "ArticleId", RO,
             "locks.collectiveContract.articleAvecHistoriqueDePrix", "article-avec-historique-de-prix",
             "Article figé tant que la ligne porte un historique de prix"},
            {"", R"({"Id":"cleared"})", false, "ArticleId", MOD, "", "", ""},
            {"", R"({})", false, "@editLines", RO, "locks.collectiveContract.prixSansArticle", "prix-sans-article",
             "Renseignez l'article de la ligne pour ajouter un prix"},
            {"", R"({"ArticleId":"a"})", false, "@editLines", MOD, "", "", ""},
        });
  // A price without a Date is the default one and cannot be deleted. Having a date is what makes a
  // price removable.
  check("collectiveContractArticlePrice",
        {
            {"default price", R"({})", false, "@delete", RO, "locks.collectiveContract.prixParDefaut", "prix-par-defaut",
             "Le prix par défaut ne peut pas être supprimé"},
            {"dated", R"({"Date":"2024-01-01"})", false, "@delete", MOD, "", "", ""},
        });
  // The last three machines are checked through one system field apiece. The rows use a new
  // record, so the lock holds from creation and not just after saving.
  check("collectiveContractPriceReview",
        {{"", R"({})", true, "ApplicationDate", RO, "locks.common.champSysteme", "application-systeme", kSystem}});
  check("collectiveContractUpdateArticle",
        {{"", R"({})", true, "ApplicationDate", RO, "locks.common.champSysteme", "application-systeme", kSystem}});
  check("collectiveContractIntervention",
        {{"", R"({})", true, "Number", RO, "locks.common.champSysteme", "numero-systeme", kSystem}});
}

// This walks the registered locks themselves instead of sample records, so a lock that no table
// above exercises is still checked. The entity names are listed by hand, and a new machine has to
// be added to be covered.
TEST_F(CollectiveContractLocksTest, EveryReasonLiesInItsBranch) {
  for (std::string_view entity :
       {"collectiveContract", "collectiveContractService", "collectiveContractDeadline", "collectiveContractArticle",
        "collectiveContractArticlePrice", "collectiveContractPriceReview", "collectiveContractUpdateArticle",
        "collectiveContractIntervention"}) {
    const EntityAccessMachine* machine = maeRegistry().getMachine(entity);
    // ASSERT_NE ends the test here on a null machine, before the loop below dereferences it. The
    // entity name is streamed because the loop would otherwise hide which one failed.
    ASSERT_NE(machine, nullptr) << entity;
    // Field and action locks are held in containers of the same type, which lets one loop visit
    // both through pointers without copying. "NOT_LOADED_HERE" does not appear among these keys:
    // it replaces a lock's own reason when the lock is resolved.
    for (const auto* list : {&machine->fieldLocks, &machine->actionLocks})
      for (const MaeLock& l : *list)
        EXPECT_TRUE(l.reasonKey.starts_with("locks.collectiveContract.") || l.reasonKey.starts_with("locks.common."))
            << l.reasonKey;
  }
}

}  // namespace
}  // namespace vorlane::locks
