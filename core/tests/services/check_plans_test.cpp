/*
 * Feeds small JSON tables of checks and values to three planners, for import, copy and
 * duplication, and inspects the new records each plan holds. The planners receive the current
 * rows, the ids deleted so far and a source of new ids, and hand back a result that must be ok()
 * before its plan is read. Positions are text keys compared as strings, so much of what is
 * asserted concerns which key follows the target's last one. Duplicate detection, by label alone
 * or by label and values, decides which source checks are left out.
 */
#include "vorlane/services/check_plans.hpp"

#include <gtest/gtest.h>

namespace vorlane::services {
namespace {

// The parsed list needs a name: begin() and end() must come from one object that is still alive
// while its elements are copied.
std::vector<Record> records(const char* text) {
  const Value list = Value::parse(text);
  return {list.begin(), list.end()};
}

// The function returned by source() captures this, so the Ids object must outlive each planner
// call that uses it. Sources taken from one object share the counter, so ids run n1, n2, n3 across
// several plans without repeating.
struct Ids {
  int next = 1;
  IdSource source() {
    return [this] { return "n" + std::to_string(next++); };
  }
};

// Null labels get a visible marker because get<std::string>() throws on null, and because a null
// label and an empty one are different outcomes here.
std::vector<std::string> labelsOf(const std::vector<Record>& rs) {
  std::vector<std::string> out;
  for (const Record& r : rs) out.push_back(r["Label"].is_null() ? "<null>" : r["Label"].get<std::string>());
  return out;
}

// A planned record without a text Position would make get<std::string>() throw, so this also
// demands a key on each record.
std::vector<std::string> positionsOf(const std::vector<Record>& rs) {
  std::vector<std::string> out;
  for (const Record& r : rs) out.push_back(r["Position"].get<std::string>());
  return out;
}

// The trailing space in c1's label exercises trimming. The last keys matter as well: a3 for T1/K1,
// a0 for T1/K2 and a9 for T2/K1.
const char* kChecks = R"([
  {"Id":"c1","InterventionTypeId":"T1","DeviceCategoryId":"K1","Label":"Pression ","Position":"a0"},
  {"Id":"c2","InterventionTypeId":"T1","DeviceCategoryId":"K1","Label":"Fuites","Position":"a3"},
  {"Id":"c3","InterventionTypeId":"T1","DeviceCategoryId":"K2","Label":"Tirage","Position":"a0"},
  {"Id":"c4","InterventionTypeId":"T2","DeviceCategoryId":"K1","Label":"Ancien","Position":"a9"}])";

// Both values belong to c1, so any plan that copies c1 with its values gains two value records.
const char* kValues = R"([
  {"Id":"v1","InterventionCheckId":"c1","Label":"OK","IsAlert":false,"Position":"a0"},
  {"Id":"v2","InterventionCheckId":"c1","Label":"Basse","IsAlert":true,"Position":"a1"}])";

TEST(CheckImport, TrimmedLabelsAreDuplicatesAndValuesCountWhenAsked) {
  const auto checks = records(kChecks);
  const auto values = records(kValues);
  Ids ids;
  // Same label as c1 once trimmed, but different values: a single OK that is an alert, against
  // c1's plain OK and alerting Basse.
  const std::vector<SourceCheck> pression{{"Pression", records(R"([{"Label":"OK","IsAlert":true,"Position":"a0"}])")}};
  const CheckTarget target{"T1", "K1"};

  // By label alone the check is a duplicate, whatever its values.
  auto plan = planInterventionCheckImport(pression, target, CheckDedup::LabelOnly, std::nullopt, checks, values, {},
                                          ids.source());
  ASSERT_TRUE(plan.ok());
  EXPECT_TRUE(plan->empty());

  // With values compared too, the source differs from c1 and is planned.
  plan = planInterventionCheckImport(pression, target, CheckDedup::LabelAndValues, std::nullopt, checks, values, {},
                                     ids.source());
  ASSERT_TRUE(plan.ok());
  ASSERT_EQ(plan->checks.size(), 1u);
  EXPECT_EQ(plan->checks[0]["Position"], "a4");  // after the target's last check, a3
  EXPECT_TRUE(plan->checks[0]["CollectiveContractId"].is_null());

  // The same values in another order, with spaces around a label: a duplicate.
  const std::vector<SourceCheck> same{{"Pression", records(R"([
      {"Label":"Basse ","IsAlert":true,"Position":"b"},{"Label":"OK","IsAlert":false,"Position":"a"}])")}};
  // The value keys a and b differ from c1's a0 and a1, so the keys' own text plays no part in the
  // comparison.
  plan = planInterventionCheckImport(same, target, CheckDedup::LabelAndValues, std::nullopt, checks, values, {},
                                     ids.source());
  ASSERT_TRUE(plan.ok());
  EXPECT_TRUE(plan->empty());
}

TEST(CheckImport, DeletedChecksDoNotBlockAndSourcesAreKeptOnce) {
  const auto checks = records(kChecks);
  Ids ids;
  // With c1 deleted, "Pression" is free again. The second source equals the first after trimming
  // and is dropped, and the null label is planned as an empty string.
  const std::vector<SourceCheck> sources{{"Pression", {}}, {" Pression", {}}, {nullptr, {}}};
  const auto plan = planInterventionCheckImport(sources, {"T1", "K1"}, CheckDedup::LabelOnly, std::nullopt, checks, {},
                                                {"c1"}, ids.source());
  ASSERT_TRUE(plan.ok());
  EXPECT_EQ(labelsOf(plan->checks), (std::vector<std::string>{"Pression", ""}));
}

TEST(CheckImport, DroppedIntoASlotTheKeysLieStrictlyInside) {
  Ids ids;
  // The values are listed b then a, but their positions a1 and a0 put a first. Value a carries no
  // IsAlert, which must come out as false.
  const std::vector<SourceCheck> sources{
      {"Un", records(R"([{"Label":"b","IsAlert":true,"Position":"a1"},{"Label":"a","Position":"a0"}])")},
      {"Deux", {}}};
  // A null category in the target is stored as null on the new checks. The slot asks for keys
  // after a1 and before a2.
  const auto plan = planInterventionCheckImport(sources, {"T9", nullptr}, CheckDedup::LabelOnly,
                                                CheckSlot{"a1", "a2"}, {}, {}, {}, ids.source());
  ASSERT_TRUE(plan.ok());
  const auto keys = positionsOf(plan->checks);
  ASSERT_EQ(keys.size(), 2u);
  // Strictness matters: a key equal to a bound would tie with the neighbouring check and leave
  // their order undefined.
  EXPECT_GT(keys[0], "a1");
  EXPECT_LT(keys[0], keys[1]);
  EXPECT_LT(keys[1], "a2");
  // Values follow in their own order, keep their keys and point at the new check.
  ASSERT_EQ(plan->values.size(), 2u);
  EXPECT_EQ(labelsOf(plan->values), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(plan->values[0]["InterventionCheckId"], plan->checks[0]["Id"]);
  EXPECT_EQ(plan->values[0]["Position"], "a0");
  EXPECT_EQ(plan->values[0]["IsAlert"], false);
  EXPECT_EQ(plan->values[1]["IsAlert"], true);
  EXPECT_TRUE(plan->checks[0]["DeviceCategoryId"].is_null());

  // Without a slot and without checks in the target, the keys start at a0.
  const auto appended =
      planInterventionCheckImport(sources, {"T9", nullptr}, CheckDedup::LabelOnly, std::nullopt, {}, {}, {}, ids.source());
  ASSERT_TRUE(appended.ok());
  EXPECT_EQ(positionsOf(appended->checks), (std::vector<std::string>{"a0", "a1"}));

  // Equal bounds leave no key between them, so the planner reports failure instead of returning a
  // plan.
  const auto badSlot = planInterventionCheckImport(sources, {"T9", nullptr}, CheckDedup::LabelOnly,
                                                   CheckSlot{"a1", "a1"}, {}, {}, {}, ids.source());
  EXPECT_FALSE(badSlot.ok());
}

// A null category stands for all categories, so each pair here overlaps its own source. Label
// comparison alone would not empty T1/all onto T1/K2: K2 holds just Tirage, and Pression would be
// new there. The overlap itself has to stop the copy.
TEST(CheckCopy, OntoItsOwnSourcePlansNothing) {
  const auto checks = records(kChecks);
  Ids ids;
  struct Case {
    CheckTarget source;
    CheckTarget target;
  } cases[] = {
      {{"T1", nullptr}, {"T1", nullptr}},
      {{"T1", nullptr}, {"T1", "K2"}},
      {{"T1", "K1"}, {"T1", nullptr}},
      {{"T1", "K1"}, {"T1", "K1"}},
  };
  for (const auto& c : cases) {
    const auto plan = planInterventionCheckCopy(c.source, c.target, CheckDedup::LabelOnly, checks, {}, {}, ids.source());
    ASSERT_TRUE(plan.ok());
    EXPECT_TRUE(plan->empty()) << c.source.categoryId.dump() << " -> " << c.target.categoryId.dump();
  }
}

TEST(CheckCopy, AllCategoriesGoEachToItsOwnCategoryAfterTheTargetChecks) {
  const auto checks = records(kChecks);
  const auto values = records(kValues);
  Ids ids;
  const auto plan = planInterventionCheckCopy({"T1", nullptr}, {"T2", nullptr}, CheckDedup::LabelOnly, checks, values,
                                              {}, ids.source());
  ASSERT_TRUE(plan.ok());
  // Source order by position: c1 (K1, a0), c3 (K2, a0), c2 (K1, a3); grouped by category.
  EXPECT_EQ(labelsOf(plan->checks), (std::vector<std::string>{"Pression ", "Fuites", "Tirage"}));
  EXPECT_EQ(plan->checks[0]["DeviceCategoryId"], "K1");
  // In the key digits A follows 9, and it also does in plain string order, so aA sorts after a9.
  // T2 has no check under K2, which is why that category starts at a0 below.
  EXPECT_EQ(plan->checks[0]["Position"], "aA");  // after T2/K1's a9 (base 62)
  EXPECT_EQ(plan->checks[1]["Position"], "aB");
  EXPECT_EQ(plan->checks[2]["DeviceCategoryId"], "K2");
  EXPECT_EQ(plan->checks[2]["Position"], "a0");
  EXPECT_EQ(plan->values.size(), 2u);

  // One target category gathers every source check.
  const auto into = planInterventionCheckCopy({"T1", nullptr}, {"T3", "K7"}, CheckDedup::LabelOnly, checks, values, {},
                                              ids.source());
  ASSERT_TRUE(into.ok());
  EXPECT_EQ(positionsOf(into->checks), (std::vector<std::string>{"a0", "a1", "a2"}));
}

TEST(TypicalCheckDuplicate, SkipsWhatTheTargetHasAndEmptyTargets) {
  const auto checks = records(R"([
      {"Id":"t1","CheckFamilyId":"F1","DeviceCategoryId":"K1","Label":"Pression","Position":"a1"},
      {"Id":"t2","CheckFamilyId":"F1","DeviceCategoryId":"K1","Label":null,"Position":"a0"},
      {"Id":"t3","CheckFamilyId":"F2","DeviceCategoryId":"K1","Label":"Pression ","Position":"a5"}])");
  const auto values = records(R"([{"Id":"tv1","TypicalCheckId":"t2","Label":null,"IsAlert":true,"Position":"a0"}])");
  Ids ids;
  // Three targets that plan nothing: the source itself, one without a category and one without a
  // family. A null category does not mean all categories here, unlike in
  // planInterventionCheckCopy.
  for (const TypicalCheckScope& target : {TypicalCheckScope{"F1", "K1"}, TypicalCheckScope{"F2", nullptr},
                                          TypicalCheckScope{nullptr, "K1"}}) {
    const auto plan = planTypicalCheckDuplicate({"F1", "K1"}, target, checks, values, {}, ids.source());
    ASSERT_TRUE(plan.ok());
    EXPECT_TRUE(plan->empty());
  }
  // F2/K1 already has "Pression " (t3), so t1 is skipped and t2 alone is planned. Its key follows
  // t3's a5.
  const auto plan = planTypicalCheckDuplicate({"F1", "K1"}, {"F2", "K1"}, checks, values, {}, ids.source());
  ASSERT_TRUE(plan.ok());
  ASSERT_EQ(plan->checks.size(), 1u);
  // A null label stays null in a duplicate, whereas the import above turns it into an empty
  // string.
  EXPECT_TRUE(plan->checks[0]["Label"].is_null());
  EXPECT_EQ(plan->checks[0]["Position"], "a6");
  EXPECT_EQ(plan->checks[0]["CheckFamilyId"], "F2");
  ASSERT_EQ(plan->values.size(), 1u);
  EXPECT_EQ(plan->values[0]["TypicalCheckId"], plan->checks[0]["Id"]);
  EXPECT_TRUE(plan->values[0]["Label"].is_null());

  // Once the target's check is deleted, the Pression check is planned too.
  const auto again = planTypicalCheckDuplicate({"F1", "K1"}, {"F2", "K1"}, checks, values, {"t3"}, ids.source());
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(positionsOf(again->checks), (std::vector<std::string>{"a0", "a1"}));
}

}  // namespace
}  // namespace vorlane::services
