// The predicates several machines share, over real stores.
#include "vorlane/locks/predicates.hpp"

#include <gtest/gtest.h>

#include "locks/lock_fixture.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::locks {
namespace {

using testing::json;

// Nothing is preloaded: each test loads its own rows, because the answers depend on exactly which
// rows are present.
struct PredicateTest : ::testing::Test, testing::LockFixture {};

TEST_F(PredicateTest, OuvrageComponentInBothModes) {
  // Chains to walk: "c" reaches the composite through "g", "orphan" points at a row that is not
  // loaded, and "l1" and "l2" are each other's parent.
  load("quotationLine", R"([
    {"Id":"o","Type":"O"},
    {"Id":"g","Type":"P","ParentId":"o"},
    {"Id":"c","Type":"P","ParentId":"g"},
    {"Id":"orphan","Type":"P","ParentId":"gone"},
    {"Id":"l1","Type":"P","ParentId":"l2"},
    {"Id":"l2","Type":"P","ParentId":"l1"}
  ])");
  const store::EntityStore* lines = &store("quotationLine");
  // DirectParent looks one step up, while NearestAncestor goes on until it meets a composite. For
  // "x" under "orphan", the first sees a type P line and says No; the second needs "gone" and says
  // Unknown. "self" is in no store and still gives No, so a line's own id must end the walk before
  // a missing row is reported.
  struct Case {
    const char* line;
    Answer direct;
    Answer nearest;
  } cases[] = {
      {R"({"Id":"top","Type":"P"})", Answer::No, Answer::No},
      {R"({"Id":"x","ParentId":"o"})", Answer::Yes, Answer::Yes},
      {R"({"Id":"c","ParentId":"g"})", Answer::No, Answer::Yes},  // grouping parent, composite grandparent
      {R"({"Id":"x","ParentId":"gone"})", Answer::Unknown, Answer::Unknown},
      {R"({"Id":"x","ParentId":"orphan"})", Answer::No, Answer::Unknown},
      {R"({"Id":"l1","ParentId":"l2"})", Answer::No, Answer::No},  // a loop ends the walk
      {R"({"Id":"self","ParentId":"self"})", Answer::No, Answer::No},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isOuvrageComponent(json(c.line), lines, OuvrageMode::DirectParent), c.direct) << c.line;
    EXPECT_EQ(isOuvrageComponent(json(c.line), lines, OuvrageMode::NearestAncestor), c.nearest) << c.line;
  }
  // Without a store, a line that names a parent is Unknown, but one without a parent is a plain
  // No.
  EXPECT_EQ(isOuvrageComponent(json(R"({"ParentId":"o"})"), nullptr, OuvrageMode::DirectParent), Answer::Unknown);
  EXPECT_EQ(isOuvrageComponent(json(R"({"Type":"P"})"), nullptr, OuvrageMode::DirectParent), Answer::No);
}

TEST_F(PredicateTest, MultiAgencyFromTheUsersRowsElseAllAgencies) {
  stores.auth().userId = "u1";
  EXPECT_FALSE(isMultiAgency(context(true)));  // no store content: no agency
  load("agency", R"([{"Id":"a1"},{"Id":"a2"}])");
  EXPECT_TRUE(isMultiAgency(context(true)));  // no UserAgency row: every agency counts
  load("userAgency", R"([{"Id":"ua1","UserId":"u1","AgencyId":"a1"},{"Id":"ua2","UserId":"u2","AgencyId":"a2"}])");
  EXPECT_FALSE(isMultiAgency(context(true)));  // the user's own rows only
  // load adds to the store rather than replacing its rows: u1 now has ua1 and ua3, hence two
  // agencies.
  load("userAgency", R"([{"Id":"ua3","UserId":"u1","AgencyId":"a2"}])");
  EXPECT_TRUE(isMultiAgency(context(true)));
  ASSERT_TRUE(store("userAgency").markForDeletion("ua3", {.skipRules = true}).ok());
  EXPECT_FALSE(isMultiAgency(context(true)));
  // The count falls back to the agency store, where a1 and a2 are both still present.
  stores.auth().userId.reset();  // nobody signed in: every agency
  EXPECT_TRUE(isMultiAgency(context(true)));
  ASSERT_TRUE(store("agency").markForDeletion("a2", {.skipRules = true}).ok());
  EXPECT_FALSE(isMultiAgency(context(true)));
}

TEST_F(PredicateTest, ChildTestsSkipCreatedOrDeletedChildren) {
  load("paymentReceiptDetail", R"([{"Id":"saved","PaymentReceiptId":"p1"},{"Id":"gone","PaymentReceiptId":"p2"}])");
  ASSERT_TRUE(store("paymentReceiptDetail").markForDeletion("gone", {.skipRules = true}).ok());
  ASSERT_TRUE(store("paymentReceiptDetail")
                  .createItemLocally(json(R"({"Id":"fresh","PaymentReceiptId":"p3"})"), nullptr, {.skipRules = true})
                  .ok());
  const MaeContext ctx = context(false);
  const char* detail = "paymentReceiptDetail";
  const char* fk = "PaymentReceiptId";
  struct Case {
    const char* parent;
    Answer saved;
    Answer remaining;
  } cases[] = {
      {"p1", Answer::Yes, Answer::Yes},
      {"p2", Answer::Yes, Answer::No},   // marked for deletion, not saved yet: still saved
      {"p3", Answer::No, Answer::Yes},   // created, not saved: remains
      {"p4", Answer::No, Answer::No},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hasSavedChildren(ctx, detail, c.parent, fk), c.saved) << c.parent;
    EXPECT_EQ(hasRemainingChildren(ctx, detail, c.parent, fk), c.remaining) << c.parent;
  }
  // An undeclared store gives Unknown, not No, so it cannot be mistaken for a parent without
  // children.
  EXPECT_EQ(hasSavedChildren(ctx, "noSuchStore", "p1", fk), Answer::Unknown);
  // Takes the parent record instead of its id and, like hasRemainingChildren, ignores a child
  // marked for deletion: p2 gives No.
  EXPECT_EQ(loadedChildrenScan(json(R"({"Id":"p1"})"), ctx, detail, fk), Answer::Yes);
  EXPECT_EQ(loadedChildrenScan(json(R"({"Id":"p2"})"), ctx, detail, fk), Answer::No);
  EXPECT_EQ(loadedChildrenScan(json(R"({"Id":"p1"})"), ctx, "noSuchStore", fk), Answer::Unknown);
  // ctx was built earlier and keeps its own copy of the flag, so the next call needs a new context
  // to see the change.
  collectionsLoaded = false;
  EXPECT_EQ(loadedChildrenScan(json(R"({"Id":"p1"})"), context(false), detail, fk), Answer::Unknown);
}

}  // namespace
}  // namespace vorlane::locks
