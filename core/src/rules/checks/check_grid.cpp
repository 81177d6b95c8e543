// The appointment's check grid and the checks written back from it. A recorded check copies
// the definition's label and alert state, so a definition changed later never rewrites history:
// a check whose label no longer matches a definition stays visible as an obsolete item.
#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "vorlane/calc/positions.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/rules/checks.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules {
namespace {

// An id as a key: "" for null or missing.
std::string idKey(const Value& v) {
  if (isMissing(v)) return {};
  if (auto t = textOf(v)) return std::string(*t);
  return toText(v);
}

bool isTrue(const Value& v) { return v.is_boolean() && v.get<bool>(); }

double numberOr0(const Value& v) {
  auto n = numberOf(v);
  return n ? *n : 0.0;
}

const std::vector<Value>& listOf(const Value& input, std::string_view name) {
  static const std::vector<Value> empty;
  const Value& v = member(input, name);
  return v.is_array() ? v.get_ref<const Value::array_t&>() : empty;
}

std::set<std::string> idSet(const Value& v) {
  std::set<std::string> out;
  if (v.is_array())
    for (const Value& id : v) out.insert(idKey(id));
  return out;
}

// What the grid is composed from: lists of records seen through pointers, so that a grid
// composed from the session's stores copies none of them.
struct GridSources {
  std::string appointmentId;
  std::string typeId;
  std::string selected;
  std::set<std::string> deletedDefinitions;
  std::set<std::string> deletedChecks;
  std::vector<const Value*> devices;
  std::vector<const Value*> interventionChecks;
  std::vector<const Value*> interventionCheckValues;
  std::vector<const Value*> savedChecks;
  // Each definition's values listed once beside the groups (`valuesByDefinition`) rather
  // than copied into each of its items: a grid of a thousand items is a third smaller.
  bool valuesApart = false;
};

std::vector<const Value*> pointersOf(const std::vector<Value>& list) {
  std::vector<const Value*> out;
  out.reserve(list.size());
  for (const Value& v : list) out.push_back(&v);
  return out;
}

// One item of the grid, built in place: the grid holds a thousand of them, and an
// initializer list would copy each member once more.
Value gridItem(const Value& definitionId, Value checkId, const Value& deviceId, const std::string& label, const Value* values,
               Value currentValue, bool isAlert, bool isObsolete) {
  Value item = Value::object();
  auto& fields = item.get_ref<Value::object_t&>();
  fields.reserve(8);
  fields.emplace_back("definitionId", definitionId);
  fields.emplace_back("checkId", std::move(checkId));
  fields.emplace_back("deviceId", deviceId);
  fields.emplace_back("label", label);
  if (values) fields.emplace_back("values", *values);
  fields.emplace_back("currentValue", std::move(currentValue));
  fields.emplace_back("isAlert", isAlert);
  fields.emplace_back("isObsolete", isObsolete);
  return item;
}

Value composeGrid(const GridSources& in) {
  const std::string& appointmentId = in.appointmentId;
  const std::string& typeId = in.typeId;
  const std::string& selected = in.selected;
  const std::set<std::string>& deletedDefinitions = in.deletedDefinitions;
  const std::set<std::string>& deletedChecks = in.deletedChecks;
  const std::vector<const Value*>& devices = in.devices;

  // 1. Possible values of each definition.
  std::map<std::string, std::vector<const Value*>> valuesByCheck;
  for (const Value* v : in.interventionCheckValues) valuesByCheck[idKey(member(*v, "InterventionCheckId"))].push_back(v);
  // Each definition's list once, copied into every item that asks it.
  std::map<std::string, Value> valueLists;
  auto valuesOf = [&](const std::string& definitionId) -> const Value& {
    auto [at, fresh] = valueLists.try_emplace(definitionId, Value::array());
    if (!fresh) return at->second;
    auto it = valuesByCheck.find(definitionId);
    if (it == valuesByCheck.end()) return at->second;
    std::vector<const Value*> sorted = it->second;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Value* a, const Value* b) {
      auto pa = textOf(member(*a, "Position")), pb = textOf(member(*b, "Position"));
      return calc::comparePosition(pa ? *pa : std::string_view(), pb ? *pb : std::string_view()) < 0;
    });
    for (const Value* v : sorted) {
      std::string label = trimmedText(member(*v, "Label"));
      if (label.empty()) continue;
      at->second.push_back(Value{{"label", label}, {"isAlert", isTrue(member(*v, "IsAlert"))}});
    }
    return at->second;
  };

  // 2. Devices shown.
  std::vector<const Value*> shown;
  std::set<std::string> siteCategories;
  for (const Value* d : devices) {
    std::string category = idKey(member(*d, "DeviceCategoryId"));
    if (!category.empty()) siteCategories.insert(category);
    if (!selected.empty() ? idKey(member(*d, "Id")) == selected : !isTrue(member(*d, "Obsolete"))) shown.push_back(d);
  }

  // 3. Definitions, each read once: its id, label, category and values.
  struct Definition {
    const Value* id;
    std::string label;
    std::string category;
    const Value* values;
  };
  std::vector<const Value*> kept;
  for (const Value* c : in.interventionChecks) {
    if (deletedDefinitions.count(idKey(member(*c, "Id")))) continue;
    if (idKey(member(*c, "InterventionTypeId")) != typeId) continue;
    std::string category = idKey(member(*c, "DeviceCategoryId"));
    if (!category.empty() && !siteCategories.count(category)) continue;
    kept.push_back(c);
  }
  std::stable_sort(kept.begin(), kept.end(), [](const Value* a, const Value* b) { return calc::byPosition(*a, *b) < 0; });
  std::vector<Definition> definitions;
  definitions.reserve(kept.size());
  for (const Value* c : kept)
    definitions.push_back({&member(*c, "Id"), trimmedText(member(*c, "Label")), idKey(member(*c, "DeviceCategoryId")),
                           &valuesOf(idKey(member(*c, "Id")))});
  // The definitions of each category, in order ("" for the intervention's own).
  std::map<std::string, std::vector<const Definition*>> byCategory;
  for (const Definition& d : definitions) byCategory[d.category].push_back(&d);

  // 4. Recorded checks in their order, by (trimmed label, device); each key's checks are taken
  // in that order.
  struct Recorded {
    const Value* record;
    double order;
    double number;
    std::string id;
    bool taken = false;
  };
  std::vector<Recorded> recorded;
  for (const Value* c : in.savedChecks) {
    if (idKey(member(*c, "AppointmentId")) != appointmentId) continue;
    std::string id = idKey(member(*c, "Id"));
    if (deletedChecks.count(id)) continue;
    recorded.push_back({c, numberOr0(member(*c, "Order")), numberOr0(member(*c, "Number")), std::move(id)});
  }
  std::stable_sort(recorded.begin(), recorded.end(), [](const Recorded& a, const Recorded& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.number != b.number) return a.number < b.number;
    return calc::comparePosition(a.id, b.id) < 0;
  });
  auto keyOf = [](std::string_view label, std::string_view device) {
    std::string key;
    key.reserve(label.size() + device.size() + 1);
    key.append(label).push_back('\x1f');
    key.append(device);
    return key;
  };
  struct Queue {
    std::vector<Recorded*> checks;
    std::size_t next = 0;
  };
  std::unordered_map<std::string, Queue> byKey;
  for (Recorded& c : recorded)
    byKey[keyOf(trimmedText(member(*c.record, "Label")), idKey(member(*c.record, "DeviceId")))].checks.push_back(&c);
  auto take = [&](const std::string& label, const std::string& device) -> const Value* {
    auto it = byKey.find(keyOf(label, device));
    if (it == byKey.end() || it->second.next == it->second.checks.size()) return nullptr;
    Recorded* c = it->second.checks[it->second.next++];
    c->taken = true;
    return c->record;
  };
  auto itemFor = [&](const Definition& definition, const Value& deviceId, const std::string& device) {
    const Value* check = take(definition.label, device);
    return gridItem(*definition.id, check ? member(*check, "Id") : Value(nullptr), deviceId, definition.label,
                    in.valuesApart ? nullptr : definition.values,
                    check && !isUndefined(member(*check, "Value")) ? member(*check, "Value") : Value(nullptr),
                    check ? isTrue(member(*check, "IsAlert")) : false, false);
  };

  // 5, 6. The intervention group, then one group per device shown.
  struct Group {
    std::string device;
    Value deviceId;
    Value category;
    Value items = Value::array();
  };
  const std::vector<const Definition*> none;
  auto definitionsOf = [&](const std::string& category) -> const std::vector<const Definition*>& {
    auto it = byCategory.find(category);
    return it == byCategory.end() ? none : it->second;
  };
  std::vector<Group> groups;
  groups.reserve(shown.size() + 1);
  groups.push_back({"", Value(nullptr), Value(nullptr)});
  for (const Definition* def : definitionsOf("")) groups[0].items.push_back(itemFor(*def, Value(nullptr), ""));
  for (const Value* device : shown) {
    Group g{idKey(member(*device, "Id")), member(*device, "Id"), member(*device, "DeviceCategoryId")};
    const std::string category = idKey(g.category);
    if (!category.empty())
      for (const Definition* def : definitionsOf(category)) g.items.push_back(itemFor(*def, g.deviceId, g.device));
    groups.push_back(std::move(g));
  }

  const Value noValues = Value::array();
  // 7. Checks that no definition took are shown as obsolete in their device's group (the first
  // group of that device).
  std::unordered_map<std::string, std::size_t> groupOf;
  for (std::size_t i = 0; i < groups.size(); ++i) groupOf.try_emplace(groups[i].device, i);
  for (const Recorded& c : recorded) {
    if (c.taken) continue;
    auto at = groupOf.find(idKey(member(*c.record, "DeviceId")));
    if (at == groupOf.end()) continue;
    const Value& check = *c.record;
    groups[at->second].items.push_back(gridItem(Value(nullptr), member(check, "Id"),
                                                isUndefined(member(check, "DeviceId")) ? Value(nullptr) : member(check, "DeviceId"),
                                                trimmedText(member(check, "Label")), in.valuesApart ? nullptr : &noValues,
                                                isUndefined(member(check, "Value")) ? Value(nullptr) : member(check, "Value"),
                                                isTrue(member(check, "IsAlert")), true));
  }

  // 8. Empty groups are dropped.
  Value outGroups = Value::array();
  Value categories = Value::array();
  std::set<std::string> seenCategories;
  bool hasInterventionGroup = false;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].items.empty()) continue;
    if (i == 0) hasInterventionGroup = true;
    std::string category = idKey(groups[i].category);
    if (i > 0 && !category.empty() && seenCategories.insert(category).second) categories.push_back(groups[i].category);
    Value group = Value::object();
    group.emplace("deviceId", std::move(groups[i].deviceId));
    group.emplace("items", std::move(groups[i].items));
    outGroups.push_back(std::move(group));
  }
  Value out = Value::object();
  out.emplace("groups", std::move(outGroups));
  out.emplace("deviceCategoryIds", std::move(categories));
  out.emplace("hasInterventionGroup", hasInterventionGroup);
  if (in.valuesApart) {
    Value lists = Value::object();
    for (const Definition& d : definitions)
      if (!d.values->empty()) lists.emplace(idKey(*d.id), Value(*d.values));
    out.emplace("valuesByDefinition", std::move(lists));
  }
  return out;
}

}  // namespace

Value composeAppointmentCheckGrid(const Value& input) {
  const Value& appointment = member(input, "appointment");
  GridSources in{.appointmentId = idKey(member(appointment, "Id")),
                 .typeId = idKey(member(appointment, "InterventionTypeId")),
                 .selected = idKey(member(input, "selectedDeviceId")),
                 .deletedDefinitions = idSet(member(input, "deletedInterventionCheckIds")),
                 .deletedChecks = idSet(member(input, "deletedCheckIds")),
                 .devices = pointersOf(listOf(input, "devices")),
                 .interventionChecks = pointersOf(listOf(input, "interventionChecks")),
                 .interventionCheckValues = pointersOf(listOf(input, "interventionCheckValues")),
                 .savedChecks = pointersOf(listOf(input, "savedChecks"))};
  return composeGrid(in);
}

Value composeStoredAppointmentCheckGrid(store::StoreRegistry& stores, std::string_view appointmentId) {
  auto storeOf = [&](std::string_view endpoint) -> const store::EntityStore* { return stores.getStoreByName(endpoint); };
  const store::EntityStore* appointments = storeOf("appointment");
  const Record* appointment = appointments ? appointments->data().itemsCache.get(appointmentId) : nullptr;
  GridSources in;
  in.valuesApart = true;
  in.appointmentId = std::string(appointmentId);
  if (appointment) {
    in.typeId = idKey(member(*appointment, "InterventionTypeId"));
    in.selected = idKey(member(*appointment, "DeviceId"));
  }
  // The live records of a store that `keep` accepts.
  auto select = [&](std::string_view endpoint, auto keep) {
    std::vector<const Value*> out;
    const store::EntityStore* s = storeOf(endpoint);
    if (!s) return out;
    for (const auto& entry : s->data().itemsCache)
      if (!s->isItemDeleted(entry.id) && keep(*entry.record)) out.push_back(entry.record.get());
    return out;
  };
  std::string siteId;
  if (appointment)
    if (const store::EntityStore* links = storeOf("siteClient"))
      if (const Record* link = links->data().itemsCache.get(idKey(member(*appointment, "SiteClientId"))))
        siteId = idKey(member(*link, "SiteId"));
  if (!siteId.empty())
    in.devices = select("device", [&](const Record& d) { return idKey(member(d, "SiteId")) == siteId; });
  if (!in.typeId.empty()) {
    in.interventionChecks =
        select("interventionCheck", [&](const Record& c) { return idKey(member(c, "InterventionTypeId")) == in.typeId; });
    std::set<std::string> definitionIds;
    for (const Value* c : in.interventionChecks) definitionIds.insert(idKey(member(*c, "Id")));
    in.interventionCheckValues = select("interventionCheckValue", [&](const Record& v) {
      return definitionIds.count(idKey(member(v, "InterventionCheckId"))) > 0;
    });
  }
  in.savedChecks = select("check", [&](const Record& c) { return idKey(member(c, "AppointmentId")) == in.appointmentId; });
  return composeGrid(in);
}

namespace {

// Writes the grid's entered values back as the appointment's checks: an empty value deletes
// the recorded check, the alert follows the value, and a recorded label is never rewritten.
Record applyAppointmentChecks(const Record& appointment, std::string_view, engine::RuleContext& ctx,
                              engine::TransactionContext& txn, const Value& params) {
  store::StoreState state = ctx.getStore("check");
  if (!state) return Value::object();
  // The live store, not a snapshot: a snapshot held across the edits would make each one
  // copy the whole store.
  store::EntityStore& checks = state.live();
  state = store::StoreState();
  const Value& items = member(params, "items");
  if (!items.is_array()) return Value::object();
  std::map<std::string, int> numberByDevice;
  std::vector<std::string> toDelete;
  for (const Value& item : items) {
    if (!item.is_object() || !member(item, "label").is_string() || !member(item, "values").is_array()) continue;
    const Value deviceId = isMissing(member(item, "deviceId")) ? Value(nullptr) : member(item, "deviceId");
    const int number = numberByDevice[idKey(deviceId)]++;
    const std::string value = trimmedText(member(item, "currentValue"));
    const Value& checkId = member(item, "checkId");
    const bool recorded = !isMissing(checkId) && !idKey(checkId).empty();
    if (value.empty()) {
      if (recorded) toDelete.push_back(idKey(checkId));
      continue;
    }
    const Value& values = member(item, "values");
    const bool alert = !values.empty() ? isAlertValue(values, value) : isTrue(member(item, "isAlert"));
    if (!recorded) {
      // The store gives the new check its id.
      const Value& appointmentId = member(appointment, "Id");
      Record check{{"AppointmentId", isUndefined(appointmentId) ? Value(nullptr) : appointmentId},
                   {"DeviceId", deviceId},
                   {"Label", member(item, "label")},
                   {"Value", value},
                   {"IsAlert", alert},
                   {"Number", nullptr},
                   {"Order", number}};
      (void)checks.createItemLocally(std::move(check), &txn);
    } else {
      (void)checks.updateItemLocally(idKey(checkId), Record{{"Value", value}, {"IsAlert", alert}}, &txn);
    }
  }
  if (!toDelete.empty()) (void)checks.markItemsForDeletion(toDelete);
  return Value::object();
}

}  // namespace

engine::BusinessRule& UCL_CONTROLE_TYPE_011_AppointmentChecksApply() {
  static engine::BusinessRule rule{.entity = "appointment",
                                   .triggers = {std::string(engine::TRIGGERS::COMMAND)},
                                   .hasTriggers = true,
                                   .commandName = "apply-appointment-checks",
                                   .priority = 0,
                                   .compute = applyAppointmentChecks,
                                   .name = {}};
  return rule;
}

}  // namespace vorlane::rules
