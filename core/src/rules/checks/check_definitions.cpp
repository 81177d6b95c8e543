// Intervention and typical check definitions: a new check goes to the end of its group, a
// check moves one place within its group, and a deleted check takes its possible values.
#include <vector>

#include "vorlane/calc/positions.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/checks.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules {
namespace {

// Applies the same three operations to intervention checks and typical checks, with the
// differences held in a Family. A new or moved check gets a text key as its Position, chosen
// relative to the others in its group, and only that one record changes. Deleting a check marks
// its values for deletion in a second store. References are compared as text, a missing one
// counting as empty, and the six rules at the end only connect a trigger to an operation and a
// Family.
std::string refKey(const Value& v) {
  if (isMissing(v)) return {};
  if (auto t = textOf(v)) return std::string(*t);
  return toText(v);
}

// What makes a definition's group: an empty reference only matches an empty one.
struct Family {
  const char* store;
  const char* valueStore;
  // The field of a value record that holds the Id of its definition.
  const char* valueForeignKey;
  // Two definitions share a group only if all of these fields match.
  std::vector<const char*> groupFields;
};

const Family kInterventionChecks{"interventionCheck",
                                 "interventionCheckValue",
                                 "InterventionCheckId",
                                 {"InterventionTypeId", "DeviceCategoryId", "CollectiveContractId"}};
const Family kTypicalChecks{
    "typicalCheck", "typicalCheckValue", "TypicalCheckId", {"CheckFamilyId", "DeviceCategoryId"}};

// A check with CheckFamilyId 3 and no device category is therefore not in the group of one with
// CheckFamilyId 3 and category 7; an empty field is no wildcard.
bool sameGroup(const Family& f, const Value& a, const Value& b) {
  for (const char* field : f.groupFields)
    if (refKey(member(a, field)) != refKey(member(b, field))) return false;
  return true;
}

// Returns pointers into the store's cached records, in cache order and not sorted by Position. Use
// them before anything changes the store. Checks marked for deletion are left out.
std::vector<const Value*> siblingsOf(const Family& f, const store::StoreState& s, const Value& record, bool withSelf) {
  std::vector<const Value*> out;
  const std::string self = refKey(member(record, "Id"));
  for (const auto& entry : s.itemsCache()) {
    if (s.deletedItemIds().contains(entry.id)) continue;
    if (!withSelf && entry.id == self) continue;
    if (sameGroup(f, *entry.record, record)) out.push_back(entry.record.get());
  }
  return out;
}

// A Position that is already set is kept. Otherwise the check gets a key after the greatest one in
// its group, with the check itself left out of the search.
Record addDefaults(const Family& f, const Record& record, engine::RuleContext& ctx) {
  auto existing = textOf(member(record, "Position"));
  if (existing && !existing->empty()) return Value::object();
  store::StoreState s = ctx.getStore(f.store);
  std::optional<std::string> greatest;
  if (s)
    for (const Value* sibling : siblingsOf(f, s, record, false)) {
      auto p = textOf(member(*sibling, "Position"));
      // Keys are ordered by comparePosition and not by a plain string comparison. Siblings without
      // a Position are ignored.
      if (p && !p->empty() && (!greatest || calc::comparePosition(*p, *greatest) > 0)) greatest = std::string(*p);
    }
  std::optional<std::string_view> after;
  // Stays empty for the first check of a group or without a store, which leaves both ends open. It
  // is a view of greatest, so greatest must live until the key is made.
  if (greatest) after = *greatest;
  auto key = calc::positionBetween(after, std::nullopt);
  if (!key) return Value::object();
  return Record{{"Position", *key}};
}

// Moves a check by giving it a new key; its neighbours keep theirs.
Record reorder(const Family& f, const Record& record, engine::RuleContext& ctx, const Value& params) {
  store::StoreState s = ctx.getStore(f.store);
  if (!s) return Value::object();
  auto direction = textOf(member(params, "direction"));
  // The check itself must be in the list, because its place among the others is looked up by its
  // Id. Without a direction it moves up.
  auto key = positionForMove(siblingsOf(f, s, record, true), refKey(member(record, "Id")),
                             direction ? *direction : std::string_view("up"));
  // No key means no move, and the current Position stays.
  if (!key) return Value::object();
  return Record{{"Position", *key}};
}

Record deleteValues(const Family& f, const Record& record, engine::RuleContext& ctx) {
  store::StoreState values = ctx.getStore(f.valueStore);
  if (!values) return Value::object();
  const std::string id = refKey(member(record, "Id"));
  // Values without a definition also have an empty key, so an empty Id would match all of them and
  // mark them for deletion.
  if (id.empty()) return Value::object();
  // The ids are gathered first, so that the store is not changed while its cache is being walked.
  std::vector<std::string> ids;
  for (const auto& entry : values.itemsCache())
    if (!values.deletedItemIds().contains(entry.id) && refKey(member(*entry.record, f.valueForeignKey)) == id)
      ids.push_back(entry.id);
  if (!ids.empty()) engine::requireWritten(values.markItemsForDeletion(ids), "the deletion of the definition's values");
  return Value::object();
}

using engine::BusinessRule;
using engine::TRIGGERS;

}  // namespace

// Designated initializers must follow the order in which BusinessRule declares its members.
BusinessRule& UCL_CONTROLE_TYPE_002_InterventionCheckAddDefaults() {
  static BusinessRule rule{
      .entity = "interventionCheck",
      .triggers = {std::string(TRIGGERS::CREATION)},
      .hasTriggers = true,
      .commandName = {},
      .priority = 0,
      .compute = [](const Record& r, std::string_view, engine::RuleContext& ctx, engine::TransactionContext&,
                    const Value&) { return addDefaults(kInterventionChecks, r, ctx); },
      .name = {}};
  return rule;
}

// The entity must be the same as the store of the Family passed on, since the record is compared
// with the checks of that store. The command's parameters carry the direction.
BusinessRule& UCL_CONTROLE_TYPE_005_InterventionCheckReorder() {
  static BusinessRule rule{
      .entity = "interventionCheck",
      .triggers = {std::string(TRIGGERS::COMMAND)},
      .hasTriggers = true,
      .commandName = "move-intervention-check",
      .priority = 0,
      .compute = [](const Record& r, std::string_view, engine::RuleContext& ctx, engine::TransactionContext&,
                    const Value& params) { return reorder(kInterventionChecks, r, ctx, params); },
      .name = {}};
  return rule;
}

// Returns no change to the check itself; its work is done in the store of the values.
BusinessRule& UCL_CONTROLE_TYPE_004_InterventionCheckDelete() {
  static BusinessRule rule{
      .entity = "interventionCheck",
      .triggers = {std::string(TRIGGERS::DELETION)},
      .hasTriggers = true,
      .commandName = {},
      .priority = 10,
      .compute = [](const Record& r, std::string_view, engine::RuleContext& ctx, engine::TransactionContext&,
                    const Value&) { return deleteValues(kInterventionChecks, r, ctx); },
      .name = {}};
  return rule;
}

// The typical check rules mirror the three above, so a change in behaviour belongs in the shared
// functions, while a change of grouping belongs in kTypicalChecks.
BusinessRule& UCL_CONTROLE_TYPE_006_TypicalCheckAddDefaults() {
  static BusinessRule rule{
      .entity = "typicalCheck",
      .triggers = {std::string(TRIGGERS::CREATION)},
      .hasTriggers = true,
      .commandName = {},
      .priority = 0,
      .compute = [](const Record& r, std::string_view, engine::RuleContext& ctx, engine::TransactionContext&,
                    const Value&) { return addDefaults(kTypicalChecks, r, ctx); },
      .name = {}};
  return rule;
}

BusinessRule& UCL_CONTROLE_TYPE_009_TypicalCheckReorder() {
  static BusinessRule rule{
      .entity = "typicalCheck",
      .triggers = {std::string(TRIGGERS::COMMAND)},
      .hasTriggers = true,
      .commandName = "move-typical-check",
      .priority = 0,
      .compute = [](const Record& r, std::string_view, engine::RuleContext& ctx, engine::TransactionContext&,
                    const Value& params) { return reorder(kTypicalChecks, r, ctx, params); },
      .name = {}};
  return rule;
}

// Finds the values to remove in "typicalCheckValue" through their TypicalCheckId.
BusinessRule& UCL_CONTROLE_TYPE_008_TypicalCheckDelete() {
  static BusinessRule rule{
      .entity = "typicalCheck",
      .triggers = {std::string(TRIGGERS::DELETION)},
      .hasTriggers = true,
      .commandName = {},
      .priority = 10,
      .compute = [](const Record& r, std::string_view, engine::RuleContext& ctx, engine::TransactionContext&,
                    const Value&) { return deleteValues(kTypicalChecks, r, ctx); },
      .name = {}};
  return rule;
}

}  // namespace vorlane::rules
