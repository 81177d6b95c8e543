// Which check and answer-value records a copy of checks should create, leaving out the
// checks the target already has, with their order keys. The planners are pure: the
// calling screen creates the planned records in its stores, or says there is nothing to
// copy when the plan is empty.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::services {

struct CheckPlan {
  std::vector<Record> checks;
  std::vector<Record> values;
  bool empty() const { return checks.empty() && values.empty(); }
};

// "labelOnly": same label once trimmed (case and accents count). "labelAndValues": also
// the same values, compared one by one in Position order on trimmed label and IsAlert.
enum class CheckDedup { LabelOnly, LabelAndValues };
std::optional<CheckDedup> checkDedupFromText(std::string_view text);

struct SourceCheck {
  Value label;                // null or absent reads as the empty text
  std::vector<Record> values; // its value records
};

// Where dropped checks go: between two sibling keys, null for an open end.
struct CheckSlot {
  std::optional<std::string> after;
  std::optional<std::string> before;
};

struct CheckTarget {
  Value typeId;      // InterventionTypeId; missing reads as null
  Value categoryId;  // DeviceCategoryId; missing reads as null (for a copy: all categories)
};

struct TypicalCheckScope {
  Value familyId;    // CheckFamilyId
  Value categoryId;  // DeviceCategoryId
};

using IdSource = std::function<std::string()>;
using DeletedIds = std::unordered_set<std::string>;

// Fails only when a slot's keys are not order keys (or are equal).
Result<CheckPlan> planInterventionCheckImport(const std::vector<SourceCheck>& sources, const CheckTarget& target,
                                              CheckDedup dedup, const std::optional<CheckSlot>& slot,
                                              const std::vector<Record>& interventionChecks,
                                              const std::vector<Record>& interventionCheckValues,
                                              const DeletedIds& deletedCheckIds, const IdSource& newId);

Result<CheckPlan> planInterventionCheckCopy(const CheckTarget& source, const CheckTarget& target, CheckDedup dedup,
                                            const std::vector<Record>& interventionChecks,
                                            const std::vector<Record>& interventionCheckValues,
                                            const DeletedIds& deletedCheckIds, const IdSource& newId);

Result<CheckPlan> planTypicalCheckDuplicate(const TypicalCheckScope& source, const TypicalCheckScope& target,
                                            const std::vector<Record>& typicalChecks,
                                            const std::vector<Record>& typicalCheckValues,
                                            const DeletedIds& deletedCheckIds, const IdSource& newId);

Value toValue(const CheckPlan& plan);

}  // namespace vorlane::services
