/*
 * Works out which checks and check values to create when checks are imported, copied or
 * duplicated, and returns them as a plan without changing its inputs. Each plan follows the same
 * path: select the checks at the source and target, leave out those already there or repeated, ask
 * for position keys after the last one or within a slot, then build records with new ids. The copy
 * between interventions splits its checks by category and runs the import for each group. The
 * duplication of typical checks follows its own path and compares labels only.
 */
#include "vorlane/services/check_plans.hpp"

#include <algorithm>

#include "entities/internal/text.hpp"
#include "vorlane/calc/positions.hpp"
#include "record_texts.hpp"

namespace vorlane::services {
namespace {

using entities::internal::jsTrim;

// The view points into the label's own text, so the label must outlive it. A label without text
// reads as empty, which makes two unlabelled checks equal.
std::string_view trimmedLabel(const Value& label) {
  const auto text = textOf(label);
  return text ? jsTrim(*text) : std::string_view();
}

bool isAlert(const Record& value) {
  const Value& v = member(value, "IsAlert");
  return v.is_boolean() && v.get<bool>();
}

// Ids are equal when both are missing (null or absent) or strictly equal.
bool sameIdOrBothMissing(const Value& a, const Value& b) {
  if (isMissing(a) || isMissing(b)) return isMissing(a) && isMissing(b);
  return strictEquals(a, b);
}

using record_texts::orNull;

// Deleted checks are left out of the plans both as sources and as existing checks, so a deleted
// one does not block a new check with the same label.
bool isDeleted(const Record& check, const DeletedIds& deleted) {
  if (deleted.empty()) return false;
  const auto id = textOf(member(check, "Id"));
  return id && deleted.count(std::string(*id)) > 0;
}

// A missing position sorts as an empty text, and the stable sort keeps the given order between
// equal positions.
std::vector<const Record*> byPositionOrder(std::vector<const Record*> records) {
  std::stable_sort(records.begin(), records.end(), [](const Record* a, const Record* b) {
    return calc::comparePosition(textOf(member(*a, "Position")).value_or(""),
                                 textOf(member(*b, "Position")).value_or("")) < 0;
  });
  return records;
}

// Returns pointers into values: the vector must stay alive and unaltered while they are used.
std::vector<const Record*> sortedValues(const std::vector<Record>& values) {
  std::vector<const Record*> refs;
  for (const Record& v : values) refs.push_back(&v);
  return byPositionOrder(std::move(refs));
}

std::vector<Record> valuesOf(const Record& check, const std::vector<Record>& values, std::string_view link) {
  std::vector<Record> out;
  // A check without an Id has no values. Leaving early keeps it from being paired with values
  // whose link is missing too.
  const Value& id = member(check, "Id");
  if (isMissing(id)) return out;
  for (const Record& v : values)
    if (strictEquals(member(v, link), id)) out.push_back(v);
  return out;
}

// Values are compared pair by pair in position order, by trimmed label and alert flag. The
// positions themselves are not compared, but the order counts: "Yes, No" and "No, Yes" make two
// different checks.
bool isDuplicate(const SourceCheck& a, const SourceCheck& b, CheckDedup dedup) {
  if (trimmedLabel(a.label) != trimmedLabel(b.label)) return false;
  if (dedup == CheckDedup::LabelOnly) return true;
  if (a.values.size() != b.values.size()) return false;
  const auto va = sortedValues(a.values);
  const auto vb = sortedValues(b.values);
  for (std::size_t i = 0; i < va.size(); ++i)
    if (trimmedLabel(member(*va[i], "Label")) != trimmedLabel(member(*vb[i], "Label")) ||
        isAlert(*va[i]) != isAlert(*vb[i]))
      return false;
  return true;
}

// The greatest Position among the checks, nothing when none has one.
std::optional<std::string> lastPosition(const std::vector<const Record*>& checks) {
  std::optional<std::string> last;
  for (const Record* c : checks) {
    const auto p = textOf(member(*c, "Position"));
    if (p && (!last || calc::comparePosition(*p, *last) > 0)) last = std::string(*p);
  }
  return last;
}

// The view borrows from the optional it is given. A temporary may be passed only within the
// expression that uses it, as the calls to positionsBetween do.
std::optional<std::string_view> viewOf(const std::optional<std::string>& s) {
  if (!s) return std::nullopt;
  return std::string_view(*s);
}

}  // namespace

std::optional<CheckDedup> checkDedupFromText(std::string_view text) {
  if (text == "labelOnly") return CheckDedup::LabelOnly;
  if (text == "labelAndValues") return CheckDedup::LabelAndValues;
  return std::nullopt;
}

Result<CheckPlan> planInterventionCheckImport(const std::vector<SourceCheck>& sources, const CheckTarget& target,
                                              CheckDedup dedup, const std::optional<CheckSlot>& slot,
                                              const std::vector<Record>& interventionChecks,
                                              const std::vector<Record>& interventionCheckValues,
                                              const DeletedIds& deletedCheckIds, const IdSource& newId) {
  // Only live checks with the target's type and category count as existing: they decide what is a
  // duplicate and where the new positions start.
  std::vector<const Record*> existing;
  for (const Record& c : interventionChecks)
    if (!isDeleted(c, deletedCheckIds) && sameIdOrBothMissing(member(c, "InterventionTypeId"), target.typeId) &&
        sameIdOrBothMissing(member(c, "DeviceCategoryId"), target.categoryId))
      existing.push_back(&c);
  // Existing checks are put in the form of sources, so one duplicate test serves both comparisons.
  std::vector<SourceCheck> existingAsSources;
  for (const Record* c : existing)
    existingAsSources.push_back({member(*c, "Label"), valuesOf(*c, interventionCheckValues, "InterventionCheckId")});

  // The first of several equal sources is kept. With LabelOnly, "Gas" followed by " Gas " gives
  // one check, carrying the label of the first.
  std::vector<const SourceCheck*> kept;
  for (const SourceCheck& source : sources) {
    const auto dup = [&](const SourceCheck& other) { return isDuplicate(source, other, dedup); };
    if (std::any_of(existingAsSources.begin(), existingAsSources.end(), dup)) continue;
    if (std::any_of(kept.begin(), kept.end(), [&](const SourceCheck* k) { return dup(*k); })) continue;
    kept.push_back(&source);
  }
  CheckPlan plan;
  // Leaves before asking for positions, so an import with nothing new is an empty plan and not an
  // error.
  if (kept.empty()) return plan;

  const int count = static_cast<int>(kept.size());
  // A slot bounds the new keys on both sides; without one they follow the last existing check,
  // with no upper bound. One key is made for each kept check.
  auto keys = slot ? calc::positionsBetween(viewOf(slot->after), viewOf(slot->before), count)
                   : calc::positionsBetween(viewOf(lastPosition(existing)), std::nullopt, count);
  // The prefix tells the caller whether the slot it gave or the existing positions led to the
  // error.
  if (!keys) return invalidArgument((slot ? "slot: " : "position: ") + keys.error().message);

  for (std::size_t i = 0; i < kept.size(); ++i) {
    const SourceCheck& source = *kept[i];
    // One id is drawn for the check and then one for each of its values, so the order of calls to
    // newId is fixed by the order of the plan. The check's id is kept because its values link to
    // it.
    const std::string checkId = newId();
    const auto label = textOf(source.label);
    plan.checks.push_back(Record{{"Id", checkId},
                                 {"InterventionTypeId", orNull(target.typeId)},
                                 {"DeviceCategoryId", orNull(target.categoryId)},
                                 {"CollectiveContractId", nullptr},
                                 {"Label", label ? std::string(*label) : std::string()},
                                 {"Position", (*keys)[i]}});
    // Values keep the positions they had in the source, as only the checks take new keys. Trimming
    // serves the comparison alone: the labels are written as they were given.
    for (const Record* v : sortedValues(source.values)) {
      const auto valueLabel = textOf(member(*v, "Label"));
      plan.values.push_back(Record{{"Id", newId()},
                                   {"InterventionCheckId", checkId},
                                   {"Label", valueLabel ? std::string(*valueLabel) : std::string()},
                                   {"IsAlert", isAlert(*v)},
                                   {"Position", orNull(member(*v, "Position"))}});
    }
  }
  return plan;
}

Result<CheckPlan> planInterventionCheckCopy(const CheckTarget& source, const CheckTarget& target, CheckDedup dedup,
                                            const std::vector<Record>& interventionChecks,
                                            const std::vector<Record>& interventionCheckValues,
                                            const DeletedIds& deletedCheckIds, const IdSource& newId) {
  const bool sourceHasCategory = !isMissing(source.categoryId);
  const bool targetHasCategory = !isMissing(target.categoryId);
  // Within one type there is nothing to copy when the categories are equal or either side names
  // none. The same type from category 3 to category 4 does go on.
  if (sameIdOrBothMissing(source.typeId, target.typeId) &&
      (!sourceHasCategory || !targetHasCategory || sameIdOrBothMissing(source.categoryId, target.categoryId)))
    return CheckPlan{};

  std::vector<const Record*> sourceChecks;
  // A source without a category takes in the type's checks from all categories.
  for (const Record& c : interventionChecks)
    if (!isDeleted(c, deletedCheckIds) && sameIdOrBothMissing(member(c, "InterventionTypeId"), source.typeId) &&
        (!sourceHasCategory || sameIdOrBothMissing(member(c, "DeviceCategoryId"), source.categoryId)))
      sourceChecks.push_back(&c);
  std::stable_sort(sourceChecks.begin(), sourceChecks.end(),
                   [](const Record* a, const Record* b) { return calc::byPosition(*a, *b) < 0; });

  // The checks bound for one target category, which the import handles in one call.
  struct Group {
    Value categoryId;
    std::vector<SourceCheck> sources;
  };
  std::vector<Group> groups;
  for (const Record* c : sourceChecks) {
    // A target category gathers all the checks into one group; otherwise each check keeps its own.
    // Checks in categories 3, none and 3 then make two groups: two checks for 3 and one without a
    // category.
    Value category = targetHasCategory ? target.categoryId : orNull(member(*c, "DeviceCategoryId"));
    auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return sameIdOrBothMissing(g.categoryId, category); });
    // The insertion may move the groups in memory, so the iterator is taken from its result.
    if (it == groups.end()) it = groups.insert(groups.end(), Group{std::move(category), {}});
    it->sources.push_back({member(*c, "Label"), valuesOf(*c, interventionCheckValues, "InterventionCheckId")});
  }

  CheckPlan plan;
  // Each import sees the same existing checks and not what earlier groups planned. That is enough
  // because no two groups share a category, so their new checks cannot repeat each other.
  for (const Group& g : groups) {
    auto part = planInterventionCheckImport(g.sources, {target.typeId, g.categoryId}, dedup, std::nullopt,
                                            interventionChecks, interventionCheckValues, deletedCheckIds, newId);
    // One failing group fails the whole copy, and no partial plan is returned.
    if (!part) return part.error();
    for (Record& r : part->checks) plan.checks.push_back(std::move(r));
    for (Record& r : part->values) plan.values.push_back(std::move(r));
  }
  return plan;
}

Result<CheckPlan> planTypicalCheckDuplicate(const TypicalCheckScope& source, const TypicalCheckScope& target,
                                            const std::vector<Record>& typicalChecks,
                                            const std::vector<Record>& typicalCheckValues,
                                            const DeletedIds& deletedCheckIds, const IdSource& newId) {
  // The target must name both a family and a category, and must differ from the source; otherwise
  // the plan is empty.
  if (isMissing(target.familyId) || isMissing(target.categoryId)) return CheckPlan{};
  if (sameIdOrBothMissing(source.familyId, target.familyId) && sameIdOrBothMissing(source.categoryId, target.categoryId)) return CheckPlan{};

  std::vector<const Record*> sourceChecks;
  std::vector<const Record*> targetChecks;
  // As the two scopes differ at this point, no check can land in both lists.
  for (const Record& c : typicalChecks) {
    if (isDeleted(c, deletedCheckIds)) continue;
    const Value& family = member(c, "CheckFamilyId");
    const Value& category = member(c, "DeviceCategoryId");
    if (sameIdOrBothMissing(family, source.familyId) && sameIdOrBothMissing(category, source.categoryId)) sourceChecks.push_back(&c);
    if (sameIdOrBothMissing(family, target.familyId) && sameIdOrBothMissing(category, target.categoryId)) targetChecks.push_back(&c);
  }
  if (sourceChecks.empty()) return CheckPlan{};
  std::stable_sort(sourceChecks.begin(), sourceChecks.end(),
                   [](const Record* a, const Record* b) { return calc::byPosition(*a, *b) < 0; });

  // Labels are compared trimmed, against the target first and then among those already kept, so
  // the first by position wins.
  std::vector<const Record*> kept;
  for (const Record* c : sourceChecks) {
    const std::string_view label = trimmedLabel(member(*c, "Label"));
    const auto sameLabel = [&](const Record* other) { return trimmedLabel(member(*other, "Label")) == label; };
    if (std::any_of(targetChecks.begin(), targetChecks.end(), sameLabel)) continue;
    if (std::any_of(kept.begin(), kept.end(), sameLabel)) continue;
    kept.push_back(c);
  }
  CheckPlan plan;
  if (kept.empty()) return plan;
  auto keys = calc::positionsBetween(viewOf(lastPosition(targetChecks)), std::nullopt, static_cast<int>(kept.size()));
  if (!keys) return keys.error();

  for (std::size_t i = 0; i < kept.size(); ++i) {
    const std::string checkId = newId();
    // A missing label stays null here, where the import writes an empty text.
    plan.checks.push_back(Record{{"Id", checkId},
                                 {"CheckFamilyId", target.familyId},
                                 {"DeviceCategoryId", target.categoryId},
                                 {"Label", orNull(member(*kept[i], "Label"))},
                                 {"Position", (*keys)[i]}});
    // The copies need a name of their own: sortedValues returns pointers into them, which would be
    // left dangling if it were given the temporary directly.
    const std::vector<Record> values = valuesOf(*kept[i], typicalCheckValues, "TypicalCheckId");
    for (const Record* v : sortedValues(values))
      plan.values.push_back(Record{{"Id", newId()},
                                   {"TypicalCheckId", checkId},
                                   {"Label", orNull(member(*v, "Label"))},
                                   {"IsAlert", isAlert(*v)},
                                   {"Position", orNull(member(*v, "Position"))}});
  }
  return plan;
}

// Copies both lists, so the plan can still be used afterwards.
Value toValue(const CheckPlan& plan) {
  return Value{{"checks", Value(plan.checks)}, {"values", Value(plan.values)}};
}

}  // namespace vorlane::services
