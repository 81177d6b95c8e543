// The appointment's check grid and the checks written back from it. A recorded check copies
// the definition's label and alert state, so a definition changed later never rewrites history:
// a check whose label no longer matches a definition stays visible as an obsolete item.
#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "model/json_text.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/checks.hpp"
#include "vorlane/store/entity_store.hpp"
#include "../shared/record_values.hpp"

namespace vorlane::rules {
namespace {

// An id as a key: "" for null or missing.
std::string idKey(const Value& v) {
  if (isMissing(v)) return {};
  if (auto t = textOf(v)) return std::string(*t);
  return toText(v);
}

using shared::isTrue;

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

// One item of the grid, as pointers into the records and definitions it is read from: the grid
// holds a thousand of them and is only printed, so no item is made a record.
struct Item {
  const Value* definitionId;
  const Value* checkId;
  const Value* deviceId;
  std::string_view label;
  const Value* values;  // none when the values are given apart
  const Value* currentValue;
  bool isAlert;
  bool isObsolete;
};

const Value& nullValue() {
  static const Value null(nullptr);
  return null;
}

// The intervention's own group ("" as its device) and one per device shown, empty ones kept;
// `composed` false for a group left out by the caller's `only`, whose items stay empty.
struct Group {
  std::string device;
  const Value* deviceId;
  const Value* category;
  std::vector<Item> items;
  bool composed = true;
};

// A definition read once: its id, label, category and values.
struct Definition {
  const Value* id;
  std::string label;
  std::string category;
  const Value* values;
};

// The groups and what their items point into (the records stay in their lists or stores).
struct ComposedGroups {
  std::vector<Group> groups;
  std::vector<Definition> definitions;
  std::map<std::string, Value> valueLists;  // each definition's values, by definition id
  std::deque<std::string> obsoleteLabels;   // the trimmed labels of the obsolete items
};

// The grid's groups; with `only`, the items of the groups of those devices alone (the others
// depend on none of their checks: each device's answers are matched to its own definitions).
ComposedGroups composeGroups(const GridSources& in, const std::set<std::string>* only) {
  const std::string& appointmentId = in.appointmentId;
  const std::string& typeId = in.typeId;
  const std::string& selected = in.selected;
  const std::set<std::string>& deletedDefinitions = in.deletedDefinitions;
  const std::set<std::string>& deletedChecks = in.deletedChecks;
  const std::vector<const Value*>& devices = in.devices;
  ComposedGroups out;

  // 1. Possible values of each definition.
  std::map<std::string, std::vector<const Value*>> valuesByCheck;
  for (const Value* v : in.interventionCheckValues) valuesByCheck[idKey(member(*v, "InterventionCheckId"))].push_back(v);
  // Each definition's list once, copied into every item that asks it.
  std::map<std::string, Value>& valueLists = out.valueLists;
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

  // 3. Definitions, each read once.
  std::vector<const Value*> kept;
  for (const Value* c : in.interventionChecks) {
    if (deletedDefinitions.count(idKey(member(*c, "Id")))) continue;
    if (idKey(member(*c, "InterventionTypeId")) != typeId) continue;
    std::string category = idKey(member(*c, "DeviceCategoryId"));
    if (!category.empty() && !siteCategories.count(category)) continue;
    kept.push_back(c);
  }
  std::stable_sort(kept.begin(), kept.end(), [](const Value* a, const Value* b) { return calc::byPosition(*a, *b) < 0; });
  std::vector<Definition>& definitions = out.definitions;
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
    if (only && !only->count(idKey(member(*c, "DeviceId")))) continue;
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
  byKey.reserve(recorded.size());
  for (Recorded& c : recorded)
    byKey[keyOf(trimmedText(member(*c.record, "Label")), idKey(member(*c.record, "DeviceId")))].checks.push_back(&c);
  std::string key;
  auto take = [&](const std::string& label, const std::string& device) -> const Value* {
    key.assign(label).push_back('\x1f');
    key.append(device);
    auto it = byKey.find(key);
    if (it == byKey.end() || it->second.next == it->second.checks.size()) return nullptr;
    Recorded* c = it->second.checks[it->second.next++];
    c->taken = true;
    return c->record;
  };
  const Value& null = nullValue();
  auto itemFor = [&](const Definition& definition, const Value* deviceId, const std::string& device) {
    const Value* check = take(definition.label, device);
    return Item{definition.id,
                check ? &member(*check, "Id") : &null,
                deviceId,
                definition.label,
                in.valuesApart ? nullptr : definition.values,
                check && !isUndefined(member(*check, "Value")) ? &member(*check, "Value") : &null,
                check ? isTrue(member(*check, "IsAlert")) : false,
                false};
  };

  // 5, 6. The intervention group, then one group per device shown.
  const std::vector<const Definition*> none;
  auto definitionsOf = [&](const std::string& category) -> const std::vector<const Definition*>& {
    auto it = byCategory.find(category);
    return it == byCategory.end() ? none : it->second;
  };
  std::vector<Group>& groups = out.groups;
  groups.reserve(shown.size() + 1);
  auto wanted = [&](const std::string& device) { return !only || only->count(device) > 0; };
  groups.push_back({"", &null, &null, {}});
  groups[0].composed = wanted("");
  if (groups[0].composed) {
    const auto& own = definitionsOf("");
    groups[0].items.reserve(own.size());
    for (const Definition* def : own) groups[0].items.push_back(itemFor(*def, &null, ""));
  }
  for (const Value* device : shown) {
    Group g{idKey(member(*device, "Id")), &member(*device, "Id"), &member(*device, "DeviceCategoryId"), {}};
    g.composed = wanted(g.device);
    const std::string category = idKey(*g.category);
    if (g.composed && !category.empty()) {
      const auto& asked = definitionsOf(category);
      g.items.reserve(asked.size());
      for (const Definition* def : asked) g.items.push_back(itemFor(*def, g.deviceId, g.device));
    }
    groups.push_back(std::move(g));
  }

  static const Value noValues = Value::array();
  // 7. Checks that no definition took are shown as obsolete in their device's group (the first
  // group of that device).
  std::unordered_map<std::string, std::size_t> groupOf;
  for (std::size_t i = 0; i < groups.size(); ++i) groupOf.try_emplace(groups[i].device, i);
  for (const Recorded& c : recorded) {
    if (c.taken) continue;
    auto at = groupOf.find(idKey(member(*c.record, "DeviceId")));
    if (at == groupOf.end()) continue;
    const Value& check = *c.record;
    const std::string& label = out.obsoleteLabels.emplace_back(trimmedText(member(check, "Label")));
    groups[at->second].items.push_back(Item{&null, &member(check, "Id"),
                                            isUndefined(member(check, "DeviceId")) ? &null : &member(check, "DeviceId"),
                                            label, in.valuesApart ? nullptr : &noValues,
                                            isUndefined(member(check, "Value")) ? &null : &member(check, "Value"),
                                            isTrue(member(check, "IsAlert")), true});
  }
  return out;
}

// The grid's text as the page reads it: members in the order a record of them would print,
// undefined members left out and undefined list elements as null, as toJsonText does.
struct GridText {
  std::string& out;
  bool first = true;

  void open(char c) {
    out += c;
    first = true;
  }
  void close(char c) {
    out += c;
    first = false;
  }
  void comma() {
    if (!first) out += ',';
    first = false;
  }
  void name(std::string_view key) {
    comma();
    appendJsonString(out, key);
    out += ':';
  }
  void field(std::string_view key, const Value& v) {
    if (isUndefined(v)) return;
    name(key);
    appendJsonText(out, v);
  }
  void field(std::string_view key, std::string_view text) {
    name(key);
    appendJsonString(out, text);
  }
  void field(std::string_view key, bool flag) {
    name(key);
    out += flag ? "true" : "false";
  }
  void element(const Value& v) {
    comma();
    if (isUndefined(v)) out += "null";
    else appendJsonText(out, v);
  }
  void item(const Item& item) {
    comma();
    open('{');
    field("definitionId", *item.definitionId);
    field("checkId", *item.checkId);
    field("deviceId", *item.deviceId);
    field("label", item.label);
    if (item.values) field("values", *item.values);
    field("currentValue", *item.currentValue);
    field("isAlert", item.isAlert);
    field("isObsolete", item.isObsolete);
    close('}');
  }
  void group(const Group& g) {
    comma();
    open('{');
    field("deviceId", *g.deviceId);
    name("items");
    open('[');
    for (const Item& i : g.items) item(i);
    close(']');
    close('}');
  }
};

// The categories of the devices whose groups are shown, in order of first appearance.
struct ShownCategories {
  std::vector<const Value*> list;
  std::set<std::string> seen;
  void add(const Group& g) {
    std::string category = idKey(*g.category);
    if (!g.device.empty() && !category.empty() && seen.insert(category).second) list.push_back(g.category);
  }
  void print(GridText& text) const {
    text.name("deviceCategoryIds");
    text.open('[');
    for (const Value* c : list) text.element(*c);
    text.close(']');
  }
};

// About 150 bytes an item.
std::size_t gridTextSize(const ComposedGroups& composed) {
  std::size_t items = 0;
  for (const Group& g : composed.groups) items += g.items.size() + 1;
  return 160 * items + 256;
}

// The members of the grid {groups, deviceCategoryIds, hasInterventionGroup[,
// valuesByDefinition]} into an object already open; the devices of the groups shown in `shown`.
void printGrid(GridText& text, const GridSources& in, const ComposedGroups& composed, std::set<std::string>* shown) {
  // Empty groups are dropped.
  ShownCategories categories;
  bool hasInterventionGroup = false;
  text.name("groups");
  text.open('[');
  for (std::size_t i = 0; i < composed.groups.size(); ++i) {
    const Group& g = composed.groups[i];
    if (g.items.empty()) continue;
    if (i == 0) hasInterventionGroup = true;
    categories.add(g);
    if (shown) shown->insert(idKey(*g.deviceId));
    text.group(g);
  }
  text.close(']');
  categories.print(text);
  text.field("hasInterventionGroup", hasInterventionGroup);
  if (!in.valuesApart) return;
  text.name("valuesByDefinition");
  text.open('{');
  std::set<std::string> given;
  for (const Definition& d : composed.definitions) {
    if (d.values->empty()) continue;
    std::string id = idKey(*d.id);
    if (!given.insert(id).second) continue;
    text.field(id, *d.values);
  }
  text.close('}');
}

std::string gridText(const GridSources& in) {
  ComposedGroups composed = composeGroups(in, nullptr);
  std::string out;
  out.reserve(gridTextSize(composed));
  GridText text{out};
  text.open('{');
  printGrid(text, in, composed, nullptr);
  text.close('}');
  return out;
}

Value parsedGrid(const std::string& text) { return parseJson(text).value(); }

}  // namespace

std::string appointmentCheckGridText(const Value& input) {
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
  return gridText(in);
}

Value composeAppointmentCheckGrid(const Value& input) { return parsedGrid(appointmentCheckGridText(input)); }

namespace {

// The id as idKey gives it is `id`, without making that text for a text id.
bool hasId(const Value& v, std::string_view id) {
  if (auto t = textOf(v)) return *t == id;
  return idKey(v) == id;
}

// What the grid of a stored appointment is composed from, and what it depends on.
struct StoredSources {
  GridSources in;
  std::string siteId;
  // The versions of the device, definition and value stores (0 when absent).
  std::uint64_t devices = 0, definitions = 0, values = 0;
  // The appointment's live checks, by id.
  std::vector<std::pair<std::string, store::RecordPtr>> checks;
};

StoredSources storedSources(store::StoreRegistry& stores, std::string_view appointmentId) {
  auto storeOf = [&](std::string_view endpoint) -> const store::EntityStore* { return stores.getStoreByName(endpoint); };
  const store::EntityStore* appointments = storeOf("appointment");
  const Record* appointment = appointments ? appointments->data().itemsCache.get(appointmentId) : nullptr;
  StoredSources out;
  GridSources& in = out.in;
  in.valuesApart = true;
  in.appointmentId = std::string(appointmentId);
  if (appointment) {
    in.typeId = idKey(member(*appointment, "InterventionTypeId"));
    in.selected = idKey(member(*appointment, "DeviceId"));
  }
  auto versionOf = [&](std::string_view endpoint) -> std::uint64_t {
    const store::EntityStore* s = storeOf(endpoint);
    return s ? s->version() : 0;
  };
  out.devices = versionOf("device");
  out.definitions = versionOf("interventionCheck");
  out.values = versionOf("interventionCheckValue");
  // The live records of a store that `keep` accepts.
  auto select = [&](std::string_view endpoint, auto keep) {
    std::vector<const Value*> found;
    const store::EntityStore* s = storeOf(endpoint);
    if (!s) return found;
    for (const auto& entry : s->data().itemsCache)
      if (!s->isItemDeleted(entry.id) && keep(*entry.record)) found.push_back(entry.record.get());
    return found;
  };
  if (appointment)
    if (const store::EntityStore* links = storeOf("siteClient"))
      if (const Record* link = links->data().itemsCache.get(idKey(member(*appointment, "SiteClientId"))))
        out.siteId = idKey(member(*link, "SiteId"));
  if (!out.siteId.empty())
    in.devices = select("device", [&](const Record& d) { return hasId(member(d, "SiteId"), out.siteId); });
  if (!in.typeId.empty()) {
    in.interventionChecks =
        select("interventionCheck", [&](const Record& c) { return hasId(member(c, "InterventionTypeId"), in.typeId); });
    std::set<std::string> definitionIds;
    for (const Value* c : in.interventionChecks) definitionIds.insert(idKey(member(*c, "Id")));
    in.interventionCheckValues = select("interventionCheckValue", [&](const Record& v) {
      return definitionIds.count(idKey(member(v, "InterventionCheckId"))) > 0;
    });
  }
  if (const store::EntityStore* checks = storeOf("check"))
    for (const auto& entry : checks->data().itemsCache)
      if (!checks->isItemDeleted(entry.id) && hasId(member(*entry.record, "AppointmentId"), in.appointmentId)) {
        in.savedChecks.push_back(entry.record.get());
        out.checks.emplace_back(entry.id, entry.record);
      }
  return out;
}

}  // namespace

std::string storedAppointmentCheckGridText(store::StoreRegistry& stores, std::string_view appointmentId) {
  return gridText(storedSources(stores, appointmentId).in);
}

Value composeStoredAppointmentCheckGrid(store::StoreRegistry& stores, std::string_view appointmentId) {
  return parsedGrid(storedAppointmentCheckGridText(stores, appointmentId));
}

// What the last answer for one appointment was composed from.
struct StoredCheckGrids::Memory {
  std::uint64_t version = 0;
  std::string typeId, selected, siteId;
  std::uint64_t devices = 0, definitions = 0, values = 0;
  std::unordered_map<std::string, store::RecordPtr> checks;
  std::set<std::string> shown;  // the devices of the groups answered ("" for the intervention's own)
};

StoredCheckGrids::StoredCheckGrids() = default;
StoredCheckGrids::~StoredCheckGrids() = default;

std::string StoredCheckGrids::composeText(store::StoreRegistry& stores, std::string_view appointmentId, std::optional<double> since) {
  StoredSources sources = storedSources(stores, appointmentId);
  const GridSources& in = sources.in;
  auto found = memories_.find(in.appointmentId);
  const bool sameRest = found != memories_.end() && since && *since == static_cast<double>(found->second->version) &&
                        found->second->typeId == in.typeId && found->second->selected == in.selected &&
                        found->second->siteId == sources.siteId && found->second->devices == sources.devices &&
                        found->second->definitions == sources.definitions && found->second->values == sources.values;
  // The devices whose checks changed: those a check names now or named before.
  std::set<std::string> changed;
  std::unordered_map<std::string, store::RecordPtr> checks;
  checks.reserve(sources.checks.size());
  for (auto& [id, record] : sources.checks) checks.emplace(id, record);
  if (sameRest) {
    const auto& before = found->second->checks;
    auto deviceOf = [](const store::RecordPtr& r) { return idKey(member(*r, "DeviceId")); };
    for (const auto& [id, record] : checks) {
      auto was = before.find(id);
      if (was == before.end()) {
        changed.insert(deviceOf(record));
      } else if (was->second != record) {
        changed.insert(deviceOf(record));
        changed.insert(deviceOf(was->second));
      }
    }
    for (const auto& [id, record] : before)
      if (!checks.count(id)) changed.insert(deviceOf(record));
  }
  // Only the last few appointments are remembered: a window holds few sheets at once.
  if (found == memories_.end()) {
    if (memories_.size() >= 8) memories_.erase(memories_.begin());
    found = memories_.emplace(in.appointmentId, std::make_unique<Memory>()).first;
  }
  Memory& memory = *found->second;
  memory.version = ++lastVersion_;
  memory.typeId = in.typeId;
  memory.selected = in.selected;
  memory.siteId = sources.siteId;
  memory.devices = sources.devices;
  memory.definitions = sources.definitions;
  memory.values = sources.values;
  memory.checks = std::move(checks);

  ComposedGroups composed = composeGroups(in, sameRest ? &changed : nullptr);
  std::string out;
  out.reserve(gridTextSize(composed));
  GridText text{out};
  text.open('{');
  text.field("version", Value(static_cast<double>(memory.version)));
  text.field("full", !sameRest);
  if (!sameRest) {
    memory.shown.clear();
    printGrid(text, in, composed, &memory.shown);
    text.close('}');
    return out;
  }
  ShownCategories categories;
  std::set<std::string> shown;
  std::vector<const Group*> answered;
  text.name("deviceIds");
  text.open('[');
  for (const Group& g : composed.groups) {
    const bool present = g.composed ? !g.items.empty() : memory.shown.count(g.device) > 0;
    if (!present) continue;
    shown.insert(g.device);
    categories.add(g);
    text.element(*g.deviceId);
    if (g.composed) answered.push_back(&g);
  }
  text.close(']');
  text.name("groups");
  text.open('[');
  for (const Group* g : answered) text.group(*g);
  text.close(']');
  memory.shown = std::move(shown);
  categories.print(text);
  text.field("hasInterventionGroup", memory.shown.count("") > 0);
  text.close('}');
  return out;
}

Value StoredCheckGrids::compose(store::StoreRegistry& stores, std::string_view appointmentId, std::optional<double> since) {
  return parsedGrid(composeText(stores, appointmentId, since));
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
      engine::requireWritten(checks.createItemLocally(std::move(check), &txn), "the appointment's new check");
    } else {
      engine::requireWritten(
          checks.updateItemLocally(idKey(checkId), Record{{"Value", value}, {"IsAlert", alert}}, &txn),
          "the appointment's check value");
    }
  }
  if (!toDelete.empty())
    engine::requireWritten(checks.markItemsForDeletion(toDelete), "the deletion of the obsolete checks");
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
