// The registry's indexes and the resolution rules, on a small machine of its own, and the
// reason texts of the three languages.
#include "vorlane/locks/registry.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "locks/lock_fixture.hpp"
#include "vorlane/locks/document_lines.hpp"
#include "vorlane/locks/messages.hpp"
#include "vorlane/locks/resolve.hpp"
#include "vorlane/locks/sales.hpp"

namespace vorlane::locks {
namespace {

using testing::json;

// Builds a lock from literals. The vectors hold string_views, so the text behind them has to
// outlive the lock; each call here passes string literals. Reason comes before dependsOn and
// params because most tests need no more than the first four arguments.
MaeLock lock(std::string_view id, std::vector<std::string_view> fields, std::function<Answer()> when,
             std::string_view reason, std::vector<std::string_view> dependsOn = {},
             std::vector<std::string_view> params = {}) {
  MaeLock l;
  l.id = id;
  l.fields = std::move(fields);
  // A null predicate must leave l.when empty. Wrapped in the lambda, it would look like a real
  // predicate and throw std::bad_function_call when called, so the "sans-predicat" case could not
  // be built.
  if (when) l.when = [when](const Record&, const MaeContext&) { return when(); };
  l.reasonKey = reason;
  l.dependsOn = std::move(dependsOn);
  l.params = std::move(params);
  return l;
}

// Constant answers ignore the record and context, so a resolution test depends only on the order
// of the locks and on what each one answers.
const auto no = [] { return Answer::No; };
const auto yes = [] { return Answer::Yes; };
const auto unknown = [] { return Answer::Unknown; };

// GoogleTest builds a new fixture for each test, so machines registered here never reach another
// test or the application registry read by maeRegistry().
struct ResolveTest : ::testing::Test {
  MaeRegistry registry;
  MaeContext ctx;
  Record item = json(R"({"Id":"r1"})");

  // Passes item and ctx by address because the resolver also accepts null for either one; the
  // tests that need a null call resolveFieldAccess directly.
  AccessResult field(std::string_view name, const AccessSurface& surface = {}) {
    return resolveFieldAccess(registry, "thing", name, &item, &ctx, surface);
  }
};

// Locks on one field are asked in declaration order and a No passes to the next. "Second" skips
// "faux" and stops at "vrai", giving r.second. "Hidden" stops at "inconnu", so the Yes of
// "vrai-cache" behind it is never reported.
TEST_F(ResolveTest, FirstLockAnsweringTrueOrUnknownDecides) {
  EntityAccessMachine machine{"thing",
                              {
                                  lock("sans-predicat", {"Always"}, nullptr, "locks.common.champSysteme"),
                                  lock("faux", {"Second"}, no, "r.first"),
                                  lock("vrai", {"Second"}, yes, "r.second"),
                                  lock("inconnu", {"Hidden"}, unknown, "r.unknown"),
                                  lock("vrai-cache", {"Hidden"}, yes, "r.hidden"),
                                  lock("propre", {"Own"}, unknown, "r.own"),
                              },
                              {},
                              {}};
  // back() is "propre", which must therefore stay last in the list. Its own unknown key replaces
  // the general NOT_LOADED_HERE that "inconnu" gives for the same Unknown answer.
  machine.fieldLocks.back().unknownReasonKey = "r.ownUnknown";
  registry.registerMachine(machine);
  ctx.isNew = true;  // a lock without predicate locks a new record too

  struct Case {
    const char* field;
    AccessLevel level;
    const char* reason;
    const char* lockId;
  } cases[] = {
      {"Always", AccessLevel::ReadOnly, "locks.common.champSysteme", "sans-predicat"},
      {"Second", AccessLevel::ReadOnly, "r.second", "vrai"},
      {"Hidden", AccessLevel::ReadOnly, "NOT_LOADED_HERE", "inconnu"},
      {"Own", AccessLevel::ReadOnly, "r.ownUnknown", "propre"},
      {"Free", AccessLevel::Modify, "", ""},
  };
  // Checking lockId as well as the reason proves which lock decided; level alone would be ReadOnly
  // for four of the five fields. "Free" has no lock and expects empty strings.
  for (const auto& c : cases) {
    const AccessResult r = field(c.field);
    EXPECT_EQ(r.level, c.level) << c.field;
    EXPECT_EQ(r.reasonKey, c.reason) << c.field;
    EXPECT_EQ(r.lockId, c.lockId) << c.field;
  }
  // The general key sits at the top of the bundle, outside the "locks" subtree, and is translated
  // by the same function.
  EXPECT_EQ(translateAccessReason(field("Hidden").reasonKey, "fr"), "Ouvrez la fiche pour modifier ce champ");

  // Without item or context the locks are not evaluated.
  EXPECT_EQ(resolveFieldAccess(registry, "thing", "Always", nullptr, &ctx).level, AccessLevel::Modify);
  // "Always" was ReadOnly in the table with both pointers set, so Modify here can only come from
  // the missing argument.
  EXPECT_EQ(resolveFieldAccess(registry, "thing", "Always", &item, nullptr).level, AccessLevel::Modify);
}

// Precedence runs from the right None, which hides the field and drops both reason and lock id, to
// a lock, then to the read-only surface. A right of ReadOnly restricts without giving a reason.
TEST_F(ResolveTest, RightAndSurfaceCombineWithTheLocks) {
  registry.registerMachine({"thing", {lock("verrou", {"Locked"}, yes, "r.lock")}, {}, {}});
  const std::string_view pending = "locks.common.suppressionEnAttente";
  struct Case {
    const char* what;
    const char* field;
    // Filled in the rows as read-only flag, surface reason, right. std::nullopt means that no
    // right was given, which restricts nothing by itself.
    AccessSurface surface;
    AccessLevel level;
    std::string_view reason;
    std::string_view lockId;
  } cases[] = {
      {"right None hides, whatever the lock", "Locked", {false, {}, AccessLevel::None}, AccessLevel::None, "", ""},
      {"right None without lock", "Free", {true, pending, AccessLevel::None}, AccessLevel::None, "", ""},
      {"read-only surface, no lock", "Free", {true, pending, std::nullopt}, AccessLevel::ReadOnly, pending, ""},
      {"the lock's reason beats the surface's", "Locked", {true, pending, std::nullopt}, AccessLevel::ReadOnly, "r.lock", "verrou"},
      {"right ReadOnly alone", "Free", {false, {}, AccessLevel::ReadOnly}, AccessLevel::ReadOnly, "", ""},
      {"right Modify", "Free", {false, {}, AccessLevel::Modify}, AccessLevel::Modify, "", ""},
  };
  for (const auto& c : cases) {
    const AccessResult r = field(c.field, c.surface);
    EXPECT_EQ(r.level, c.level) << c.what;
    EXPECT_EQ(r.reasonKey, c.reason) << c.what;
    EXPECT_EQ(r.lockId, c.lockId) << c.what;
  }
}

// One allowed item is enough for Modify, and the refused ones are listed beside it so that a
// caller can skip them. With no item at all, only the surface decides.
TEST_F(ResolveTest, BulkIsEnabledAsSoonAsOneItemAllowsIt) {
  MaeLock refuse;
  refuse.id = "refus";
  refuse.actions = {"run"};
  refuse.reasonKey = "r.refused";
  // A missing "Allowed" counts as not true, so a and c are refused and only b passes.
  refuse.when = [](const Record& r, const MaeContext&) { return answer(!isTrue(r, "Allowed")); };
  registry.registerMachine({"thing", {}, {refuse}, {}});

  const Record a = json(R"({"Id":"a"})"), b = json(R"({"Id":"b","Allowed":true})"), c = json(R"({"Id":"c"})");
  // An empty selection must not be read as "everything refused": the lock has nothing to judge,
  // and the level follows the surface in both calls below.
  std::vector<const Record*> none;
  EXPECT_EQ(resolveBulkActionAccess(registry, "thing", "run", none, &ctx, {true, "r.surface", {}}).level,
            AccessLevel::ReadOnly);
  EXPECT_EQ(resolveBulkActionAccess(registry, "thing", "run", none, &ctx).level, AccessLevel::Modify);
  EXPECT_TRUE(resolveBulkActionAccess(registry, "thing", "run", none, &ctx).refused.empty());

  std::vector<const Record*> three{&a, &b, &c};
  // b allows the run, so the level is Modify, while a and c are reported in selection order. The
  // items are compared by address: the result points at the caller's records, which must outlive
  // it.
  BulkAccessResult one = resolveBulkActionAccess(registry, "thing", "run", three, &ctx);
  EXPECT_EQ(one.level, AccessLevel::Modify);
  ASSERT_EQ(one.refused.size(), 2u);
  EXPECT_EQ(one.refused[0].item, &a);
  EXPECT_EQ(one.refused[1].item, &c);
  EXPECT_EQ(one.refused[1].reasonKey, "r.refused");

  // Same lock without b. The selection puts c before a, which shows that the refused list keeps
  // the caller's order instead of sorting.
  std::vector<const Record*> refusedAll{&c, &a};
  BulkAccessResult noneAllowed = resolveBulkActionAccess(registry, "thing", "run", refusedAll, &ctx);
  EXPECT_EQ(noneAllowed.level, AccessLevel::None);  // not ReadOnly
  ASSERT_EQ(noneAllowed.refused.size(), 2u);
  EXPECT_EQ(noneAllowed.refused[0].item, &c);
  EXPECT_EQ(noneAllowed.refused[0].index, 0u);
  EXPECT_EQ(noneAllowed.refused[1].item, &a);
}

TEST(MaeRegistryTest, IndexesUnionsAndSharedEmptyLists) {
  MaeRegistry registry;
  // Field "B" is under both locks, with overlapping dependencies and params, so its unions have
  // duplicates to drop. "A" is under "un" alone.
  const EntityAccessMachine machine{
      "thing",
      {lock("un", {"A", "B"}, no, "r.1", {"X", "Y"}, {"p1"}), lock("deux", {"B"}, no, "r.2", {"Y", "Z"}, {"p2", "p1"})},
      {},
      {}};
  // A lock that names no action is still counted with its machine, but it enters no action index;
  // the lookup of "run" below finds the shared empty list.
  const EntityAccessMachine other{"other", {}, {lock("vide", {}, no, "r.3")}, {}};
  const EntityAccessMachine notAMachine{"", {lock("x", {"A"}, no, "r")}, {}, {}};
  // Five exports yield two machines: null pointers and a machine with an empty entity name are
  // passed over. A machine without a name of its own takes the export's, hence MAE_THING.
  registry.registerAll({{{"MAE_THING", &machine}, {"THING_ACTIONS", nullptr}, {"SOME_TEXT", nullptr}},
                        {{"MAE_OTHER", &other}, {"MAE_NOTHING", &notAMachine}}});

  ASSERT_TRUE(registry.hasMachine("thing"));
  EXPECT_EQ(registry.getMachine("thing")->name, "MAE_THING");
  EXPECT_EQ(registry.getStats().size(), 2u);
  EXPECT_FALSE(registry.hasMachine(""));

  const auto& locksOfB = registry.getFieldLocks("thing", "B");
  ASSERT_EQ(locksOfB.size(), 2u);
  EXPECT_EQ(locksOfB[0]->id, "un");
  EXPECT_EQ(locksOfB[1]->id, "deux");
  // Unions keep first-seen order. "un" brings X and Y, then "deux" adds only Z; for the params, p1
  // comes first and the second p1 is dropped.
  EXPECT_EQ(registry.getFieldDependencies("thing", "B"), (std::vector<std::string_view>{"X", "Y", "Z"}));
  EXPECT_EQ(registry.getFieldParams("thing", "B"), (std::vector<std::string_view>{"p1", "p2"}));
  EXPECT_EQ(registry.getFieldDependencies("thing", "A"), (std::vector<std::string_view>{"X", "Y"}));

  // Lock-less fields and actions, of any entity, share one empty list per kind.
  EXPECT_TRUE(registry.getFieldDependencies("thing", "Nope").empty());
  // Compares addresses, not contents: an unknown field and an unknown entity must return the very
  // same object.
  EXPECT_EQ(&registry.getFieldDependencies("thing", "Nope"), &registry.getFieldDependencies("missing", "Other"));
  EXPECT_EQ(&registry.getFieldLocks("thing", "Nope"), &registry.getActionLocks("other", "run"));
  EXPECT_EQ(&registry.getActionParams("thing", "x"), &registry.getFieldParams("other", "y"));

  // A later machine for the same entity replaces the earlier one.
  registry.registerMachine({"thing", {lock("seul", {"C"}, no, "r")}, {}, "MAE_AGAIN"});
  EXPECT_TRUE(registry.getFieldLocks("thing", "B").empty());
  EXPECT_EQ(registry.getMachine("thing")->name, "MAE_AGAIN");
  registry.clear();
  EXPECT_FALSE(registry.hasMachine("other"));
}

TEST(MaeRegistryTest, ApplicationRegistryCountsItsMachines) {
  const MaeRegistry& registry = maeRegistry();
  // The totals are the sums of the table in the next test: adding or removing one lock changes
  // this line and that entity's pair.
  EXPECT_EQ(maeStartupLine(registry), "[MAE] 45 machine(s), 138 verrou(s) de champ, 69 verrou(s) d'action");
  EXPECT_EQ(maeModules().size(), 41u);  // three of them hold only an action catalogue
  EXPECT_EQ(registry.getMachine("collectiveContractDeadline")->name, "MAE_COLLECTIVE_CONTRACT_DEADLINE");
  EXPECT_EQ(registry.getMachine("quotationLine")->name, "MAE_QUOTATION_LINE");
  EXPECT_TRUE(registry.fieldReadsForeignData("quotationLine", "Discount"));
  EXPECT_FALSE(registry.fieldReadsForeignData("quotationLine", "Amount"));
  EXPECT_EQ(registry.getFieldDependencies("quotationLine", "Amount"), (std::vector<std::string_view>{"SubTotal", "Type"}));
  EXPECT_EQ(registry.getActionParams("quotation", "update"), (std::vector<std::string_view>{"specific"}));
  // Initialization must write exactly one message, the startup line, so the size is asserted
  // before the first entry is read.
  engine::ConsoleSink console;
  initializeMae(console);
  ASSERT_EQ(console.messages().size(), 1u);
  EXPECT_EQ(console.messages()[0].text, maeStartupLine(registry));
}

TEST(MaeRegistryTest, EveryMachineHoldsItsLocks) {
  // entity: field locks / action locks
  const std::map<std::string, std::pair<std::size_t, std::size_t>> expected{
      {"address", {1, 0}},
      {"agency", {0, 1}},
      {"anomaly", {0, 1}},
      {"appointment", {4, 16}},
      {"appointmentLine", {11, 0}},
      {"article", {4, 0}},
      {"articleSupplier", {3, 0}},
      {"bankDeposit", {1, 1}},
      {"bottle", {1, 0}},
      {"client", {9, 1}},
      {"collectiveContract", {2, 4}},
      {"collectiveContractArticle", {1, 1}},
      {"collectiveContractArticlePrice", {0, 1}},
      {"collectiveContractDeadline", {1, 1}},
      {"collectiveContractIntervention", {1, 0}},
      {"collectiveContractPriceReview", {1, 0}},
      {"collectiveContractService", {2, 4}},
      {"collectiveContractUpdateArticle", {1, 0}},
      {"comment", {1, 0}},
      {"constructionSite", {4, 0}},
      {"contract", {4, 3}},
      {"deliveryNote", {2, 2}},
      {"deliveryNoteLine", {8, 0}},
      {"detector", {1, 0}},
      {"device", {5, 0}},
      {"guarantee", {1, 0}},
      {"interventionType", {1, 0}},
      {"invoice", {12, 12}},
      {"invoiceLine", {10, 0}},
      {"legalEntity", {1, 0}},
      {"measurementDevice", {1, 0}},
      {"movement", {2, 0}},
      {"paymentReceipt", {3, 4}},
      {"planning", {2, 3}},
      {"purchase", {5, 1}},
      {"quotation", {9, 5}},
      {"quotationLine", {11, 0}},
      {"siteClient", {1, 0}},
      {"supplierInvoice", {3, 1}},
      {"supplierOrder", {5, 3}},
      {"tariff", {2, 1}},
      {"technician", {0, 1}},
      {"technicianUnavailability", {0, 1}},
      {"vehicleStock", {0, 1}},
      {"workDay", {1, 0}},
  };
  // Comparing whole maps catches a machine missing from either side as well as a wrong count;
  // entities are std::string keys, so registration order plays no part.
  std::map<std::string, std::pair<std::size_t, std::size_t>> actual;
  for (const MaeStats& stats : maeRegistry().getStats()) actual[stats.entity] = {stats.fieldLocks, stats.actionLocks};
  EXPECT_EQ(actual, expected);
  // Every machine is named after its export, every entity is a catalogue endpoint, and lock
  // ids are unique within their machine's list.
  for (const auto& [entity, counts] : expected) {
    const EntityAccessMachine* machine = maeRegistry().getMachine(entity);
    ASSERT_NE(machine, nullptr) << entity;
    EXPECT_TRUE(machine->name.starts_with("MAE_")) << entity;
    EXPECT_TRUE(entities::findByEndpoint(entity) != nullptr) << entity;
    // The set is rebuilt for each list, so an id may serve once as a field lock and once as an
    // action lock of the same machine.
    for (const auto* list : {&machine->fieldLocks, &machine->actionLocks}) {
      std::set<std::string_view> ids;
      for (const MaeLock& l : *list) EXPECT_TRUE(ids.insert(l.id).second) << entity << " " << l.id;
    }
  }
}

// Flattens nested objects into dotted paths: {"locks":{"common":{"champCalcule":"..."}}} gives
// "locks.common.champCalcule". The empty prefix of the root avoids a leading dot, and an empty
// object adds nothing.
void collectLeaves(const Value& node, const std::string& prefix, std::set<std::string>& out) {
  for (const auto& [key, value] : node.items()) {
    const std::string path = prefix.empty() ? key.str() : prefix + "." + key;
    if (value.is_object())
      collectLeaves(value, path, out);
    else
      out.insert(path);
  }
}

// French is the reference set. Equality of sets makes a key missing from a language fail, and an
// extra one too.
TEST(AccessMessagesTest, EveryLanguageHoldsTheSameReasonKeys) {
  std::set<std::string> french;
  collectLeaves(accessMessages().bundle("fr", "access"), "", french);
  EXPECT_EQ(french.size(), 138u);  // 137 under "locks" and NOT_LOADED_HERE
  EXPECT_EQ(std::count_if(french.begin(), french.end(), [](const std::string& k) { return k.rfind("locks.", 0) == 0; }),
            137);
  for (const char* language : {"en", "es"}) {
    std::set<std::string> keys;
    collectLeaves(accessMessages().bundle(language, "access"), "", keys);
    EXPECT_EQ(keys, french) << language;
  }
  struct Case {
    const char* key;
    const char* fr;
    const char* en;
    const char* es;
  } cases[] = {
      {"NOT_LOADED_HERE", "Ouvrez la fiche pour modifier ce champ", "Open the record to edit this field",
       "Abra la ficha para modificar este campo"},
      {"locks.common.champSysteme", "Renseigné automatiquement par le système", "Filled in automatically by the system",
       "Rellenado automáticamente por el sistema"},
      {"locks.common.champCalcule", "Calculé automatiquement", "Calculated automatically", "Calculado automáticamente"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(translateAccessReason(c.key, "fr"), c.fr);
    EXPECT_EQ(translateAccessReason(c.key, "en"), c.en);
    EXPECT_EQ(translateAccessReason(c.key, "es"), c.es);
  }
  // An empty or unknown key gives no text rather than echoing the key, so callers must handle
  // nullopt.
  EXPECT_EQ(translateAccessReason("", "fr"), std::nullopt);
  EXPECT_EQ(translateAccessReason("locks.common.nothingHere", "en"), std::nullopt);
  EXPECT_EQ(translateAccessReason("locks.common", "fr"), std::nullopt);  // a subtree is no text

  // Every reason key a registered lock gives has a text.
  for (const auto& stats : maeRegistry().getStats()) {
    // Checking French is enough for every language, because the key sets were found equal above. A
    // lock with an empty reason key would fail here, as "" translates to nullopt.
    const EntityAccessMachine* machine = maeRegistry().getMachine(stats.entity);
    for (const auto* list : {&machine->fieldLocks, &machine->actionLocks})
      for (const MaeLock& l : *list) EXPECT_TRUE(translateAccessReason(l.reasonKey, "fr")) << l.reasonKey;
  }
}

}  // namespace
}  // namespace vorlane::locks
