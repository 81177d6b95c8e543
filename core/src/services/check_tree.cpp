/*
 * Turns families, categories and checks into a flat list of tree nodes, each parent ahead of its
 * children. Checks are read into Check structs, grouped by family and category and sorted, then
 * each node goes to a sink that makes records, writes JSON text, or holds a scope back until its
 * filter outcome is known. The sinks are interchangeable because the walk keeps one order: family,
 * category, its checks, then endScope. Nodes pass along views into the input records and the Check
 * vector, so both must outlive the walk. The filter rules exist in both FilterSink and
 * checkTreeKept and have to change together.
 */
#include "vorlane/services/check_tree.hpp"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "entities/internal/text.hpp"
#include "model/json_text.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::services {
namespace {

using entities::internal::jsLowerCase;
using entities::internal::jsTrim;

// Numbers go through toText so that numeric and text ids can meet in the same string-keyed maps.
// Anything else, a missing value included, gives an empty string, which callers treat as no id.
std::string idText(const Value& v) {
  if (const auto t = textOf(v)) return std::string(*t);
  if (numberOf(v)) return toText(v);
  return {};
}

// The view points into the record, so it must not outlive it. A label that is not text reads as
// empty.
std::string_view labelOf(const Record& r) { return textOf(member(r, "Label")).value_or(""); }

// Generated keys for n rows in display order ("a0", "a1", ...).
std::vector<std::string> keysFor(std::size_t n) {
  // If no keys can be made, n empty strings come back instead, so callers can still index the
  // result by row.
  auto keys = calc::positionsBetween(std::nullopt, std::nullopt, static_cast<int>(n));
  return keys ? std::move(keys).value() : std::vector<std::string>(n);
}

// An item to be shown in label order; sortKey stays empty until sortByLabel fills it.
struct Labelled {
  std::string key;  // the category key, or the family id
  std::string label;
  std::string sortKey;
};

// Case- and accent-insensitive, ties in their first order.
void sortByLabel(std::vector<Labelled>& items) {
  // The collation key is computed once per item here, not twice in each comparison of the sort.
  for (auto& item : items) item.sortKey = text::textKey(item.label).primary;
  std::stable_sort(items.begin(), items.end(), [](const Labelled& a, const Labelled& b) { return a.sortKey < b.sortKey; });
}

std::unordered_map<std::string, std::string> labelsById(const RecordRefs& records) {
  std::unordered_map<std::string, std::string> out;
  out.reserve(records.size());
  // emplace keeps the first record when two share an id, so later duplicates do not change the
  // label.
  for (const Record* r : records) out.emplace(idText(member(*r, "Id")), std::string(labelOf(*r)));
  return out;
}

// Holds addresses of the vector's elements: the vector must stay alive and must not be resized
// while the result is in use.
RecordRefs refsOf(const std::vector<Record>& records) {
  RecordRefs out;
  out.reserve(records.size());
  for (const Record& r : records) out.push_back(&r);
  return out;
}

// Where the walk below puts its nodes: records, or their JSON text written as they come.
struct RecordSink {
  std::vector<Record>& out;
  // Copies each argument into the record, so the nodes stay valid after the walk's local strings
  // and values are gone.
  void operator()(std::string_view id, const Value& parent, std::string_view position, std::string_view type, std::string_view label,
                  std::string_view scope, const Value& category) {
    Record n = Value::object();
    n["Id"] = std::string(id);
    n["ParentId"] = parent;
    n["Position"] = std::string(position);
    n["Type"] = std::string(type);
    n["Label"] = std::string(label);
    n["ScopeId"] = std::string(scope);
    n["DeviceCategoryId"] = category;
    out.push_back(std::move(n));
  }
  // Nodes are stored as they arrive, so the end of a scope needs no work here.
  void endScope() {}
};

// The same members in the same order as a record's text (toJsonText), without making the record.
struct TextSink {
  std::string& out;
  // Tells open() whether a comma is due; it holds for the whole array, across scopes.
  bool first = true;
  // Leaves the object unfinished right after the ParentId colon: the caller must append the parent
  // value and then call rest(), which closes the brace.
  void open(std::string_view id) {
    out += first ? "{\"Id\":" : ",{\"Id\":";
    first = false;
    appendJsonString(out, id);
    out += ",\"ParentId\":";
  }
  void rest(std::string_view position, std::string_view type, std::string_view label, std::string_view scope, const Value& category) {
    out += ",\"Position\":";
    appendJsonString(out, position);
    out += ",\"Type\":";
    appendJsonString(out, type);
    out += ",\"Label\":";
    appendJsonString(out, label);
    out += ",\"ScopeId\":";
    appendJsonString(out, scope);
    out += ",\"DeviceCategoryId\":";
    appendJsonText(out, category);
    out += '}';
  }
  void operator()(std::string_view id, const Value& parent, std::string_view position, std::string_view type, std::string_view label,
                  std::string_view scope, const Value& category) {
    open(id);
    appendJsonText(out, parent);
    rest(position, type, label, scope, category);
  }
  // A check under its category, the parent given as the category node's id.
  void check(std::string_view id, std::string_view parentId, std::string_view position, std::string_view label, std::string_view scope,
             const Value& category) {
    open(id);
    appendJsonString(out, parentId);
    rest(position, "check", label, scope, category);
  }
  void endScope() {}
};

bool contains(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The filtered tree's text, written a scope at a time: whether a family or a category stays
// depends on the nodes below it, which the walk gives after it. What a node points into lives
// until its scope ends, except a category's id and category value, made for the one call.
struct FilterSink {
  // Writes the nodes that stay. Its comma flag lives as long as the sink, so separators stay right
  // from one scope to the next and when whole scopes are dropped.
  TextSink text;
  const CheckTreeFilter& filter;
  std::string needle;
  // True when a family or category filter is set; otherwise only the label decides on a check.
  bool byPlace;
  struct Pending {
    char type;  // 'f'amily, 'c'ategory, 'k' check
    std::string_view id, position, label, scope;
    // For a check this points at a value local to the category loop, gone by the time endScope
    // runs. It is therefore read only for families and categories; a check takes its parent id
    // from the category at `under`.
    const Value* parent;
    const Value* category;
    std::string ownId;      // a category's (the vector may move it: no view of it is kept)
    Value ownCategory;      // a category's
    std::size_t under = 0;  // a check's category, as an index in `pending`
    bool placed = false;    // a category kept by the family and category filters
    bool kept = false;
  };
  std::vector<Pending> pending;
  // Index in `pending` of the latest category. It is right for a check only because the walk gives
  // a category just before its own checks.
  std::size_t category = 0;

  FilterSink(std::string& out, const CheckTreeFilter& f)
      : text{out}, filter(f), needle(jsLowerCase(f.label)), byPlace(!f.familyIds.empty() || !f.categoryIds.empty()) {}

  void operator()(std::string_view id, const Value& parent, std::string_view position, std::string_view type, std::string_view label,
                  std::string_view scope, const Value& categoryId) {
    Pending& p = pending.emplace_back();
    p.type = type == "family" ? 'f' : type == "category" ? 'c' : 'k';
    p.id = id;
    p.position = position;
    p.label = label;
    p.scope = scope;
    p.parent = &parent;
    p.category = &categoryId;
    if (p.type == 'c') {
      // Both arguments are locals of the loop in appendScope and die before endScope, hence the
      // copies. The other views point into data that lasts until the scope ends.
      p.ownId = std::string(id);
      p.ownCategory = categoryId;
      category = pending.size() - 1;
      // An empty list lets everything pass, and both lists must agree. A missing category never
      // passes a category list that has entries.
      p.placed = (filter.familyIds.empty() || contains(filter.familyIds, scope)) &&
                 (filter.categoryIds.empty() || (!isMissing(categoryId) && contains(filter.categoryIds, idText(categoryId))));
    } else if (p.type == 'k') {
      p.under = category;
    }
  }

  // As checkTreeKept decides: a check by its category's place and its label, a category by
  // its place or, with a label, by a check kept below it, a family by either below it.
  void endScope() {
    // First pass: settle the checks alone, since the rows above them depend on the result.
    for (Pending& p : pending) {
      if (p.type != 'k') continue;
      if (byPlace && !pending[p.under].placed) continue;
      if (!needle.empty() && jsLowerCase(jsTrim(p.label)).find(needle) == std::string::npos) continue;
      p.kept = true;
    }
    // Second pass, backwards, so that children are seen before their parents. With nodes F, C1,
    // K1, C2, K2 and only K2 matching, K2 marks C2 and sets the flag, K1 and C1 stay out, and F
    // picks the flag up.
    bool family = false;
    for (std::size_t i = pending.size(); i-- > 0;) {
      Pending& p = pending[i];
      if (p.type == 'k' && p.kept) {
        pending[p.under].kept = true;
        family = true;
      } else if (p.type == 'c') {
        // Without a label a category stays by its place even when it has no checks. With one, only
        // a kept check can have marked it.
        if (needle.empty()) p.kept = p.placed;
        family = family || p.kept;
      } else if (p.type == 'f') {
        p.kept = family;
        family = false;
      }
    }
    // Third pass, forwards, writes the survivors in display order. Position keys are left as the
    // full tree has them, so they may have gaps.
    for (const Pending& p : pending) {
      if (!p.kept) continue;
      if (p.type == 'k') text.check(p.id, pending[p.under].ownId, p.position, p.label, p.scope, *p.category);
      else if (p.type == 'c') text(p.ownId, *p.parent, p.position, "category", p.label, p.scope, p.ownCategory);
      else text(p.id, *p.parent, p.position, "family", p.label, p.scope, *p.category);
    }
    // The held views end with the scope, so nothing may be carried into the next one.
    pending.clear();
  }
};

// A missing category gets a fixed key so that it can be grouped and put in node ids like a real
// one.
std::string categoryKey(const Value& categoryId) { return isMissing(categoryId) ? std::string(NULL_CATEGORY_KEY) : idText(categoryId); }

// A check read once: its members are searched by name once, not in every comparison of the
// sort by position nor again for its node. Views into the record or into `made`; kept in a
// vector that never grows once filled.
struct Check {
  std::string_view id;                 // as its node gives it
  std::string_view orderPosition;      // as byPosition reads them
  std::string_view orderId;
  std::string_view position;           // as its node gives it
  std::string_view label;
  const Value* category;               // null for a missing one
  std::string categoryKey;
  std::string family;
  // Slots 0, 1 and 2 back id, orderId and orderPosition. A short string keeps its characters
  // inside the object, so moving or copying a filled Check would leave those views pointing at the
  // old place.
  std::string made[3];                 // texts made for keys that are not texts
};

// The result views either the value or `made`, so both must outlive it. Missing values order as
// empty text.
std::string_view orderText(const Value& v, std::string& made) {
  if (auto t = textOf(v)) return *t;
  if (isMissing(v)) return {};
  made = toText(v);
  return made;
}

std::vector<Check> readChecks(const RecordRefs& records) {
  // Static, because Check keeps a pointer to it after this function returns.
  static const Value null(nullptr);
  // Sized up front: growing the vector later would move the elements and break the views into
  // `made`.
  std::vector<Check> out(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& r = *records[i];
    Check& c = out[i];
    const Value& id = member(r, "Id");
    if (auto t = textOf(id)) c.id = c.orderId = *t;
    else {
      c.made[0] = idText(id);
      c.id = c.made[0];
      c.orderId = orderText(id, c.made[1]);
    }
    const Value& position = member(r, "Position");
    // A position that is not text is shown as empty but still sorts by its toText form below.
    c.position = textOf(position).value_or("");
    c.orderPosition = orderText(position, c.made[2]);
    c.label = labelOf(r);
    const Value& category = member(r, "DeviceCategoryId");
    c.category = isMissing(category) ? &null : &category;
    c.categoryKey = categoryKey(category);
    c.family = idText(member(r, "CheckFamilyId"));
  }
  // Returning hands over the vector's buffer and does not move the elements, so the views stay
  // valid.
  return out;
}

// One scope's categories and checks: null first, then by category label; checks by Position.
template <class Sink>
void appendScope(Sink& emit, std::string_view scopeId, const Value& parent,
                 std::vector<const Check*>& checks, const std::vector<std::string>& added,
                 const std::unordered_map<std::string, std::string>& categoryLabels, const CheckTreeTexts& texts) {
  // The keys are views into the checks and into `added`, both of which outlive this call.
  std::unordered_map<std::string_view, std::vector<const Check*>> byCategory;
  // The map has no order of its own; this keeps first appearance, which then decides ties between
  // equal labels.
  std::vector<std::string_view> order;
  for (const Check* c : checks) {
    auto [it, fresh] = byCategory.try_emplace(c->categoryKey);
    if (fresh) order.push_back(c->categoryKey);
    it->second.push_back(c);
  }
  // An added category without checks gets an empty group and so a node of its own; one already
  // present is not listed twice.
  for (const std::string& key : added)
    if (byCategory.try_emplace(key).second) order.push_back(key);
  bool hasNull = false;
  std::vector<Labelled> named;
  for (std::string_view key : order) {
    if (key == NULL_CATEGORY_KEY) {
      hasNull = true;
      continue;
    }
    // A category with no known record is still shown, under the "unavailable" text, and sorted by
    // that text.
    const auto found = categoryLabels.find(std::string(key));
    named.push_back({std::string(key), found == categoryLabels.end() ? texts.unavailable : found->second, {}});
  }
  sortByLabel(named);
  // Inserted after the sort so that it leads whatever its label is, and before the keys are made
  // so that it gets the first one. With c2 "Boiler", null and c1 "Axle", the order becomes null,
  // c1, c2 with keys a0, a1, a2.
  if (hasNull) named.insert(named.begin(), Labelled{std::string(NULL_CATEGORY_KEY), texts.allCategories, {}});
  const auto keys = keysFor(named.size());
  for (std::size_t i = 0; i < named.size(); ++i) {
    const Value categoryId = named[i].key == NULL_CATEGORY_KEY ? Value(nullptr) : Value(named[i].key);
    std::string id = std::string(scopeId) + "|" + named[i].key;
    auto& members = byCategory[named[i].key];
    // Equal positions fall back to the id, and equal ids keep their input order, so the result
    // does not vary between runs.
    std::stable_sort(members.begin(), members.end(), [](const Check* a, const Check* b) {
      const int order = calc::comparePosition(a->orderPosition, b->orderPosition);
      return (order != 0 ? order : calc::comparePosition(a->orderId, b->orderId)) < 0;
    });
    emit(id, parent, keys[i], "category", named[i].label, scopeId, categoryId);
    // Made once for all checks of the category; it dies with this loop turn, so a sink must not
    // keep its address for later use.
    const Value parentId(id);
    for (const Check* c : members) emit(c->id, parentId, c->position, "check", c->label, scopeId, *c->category);
  }
  // Must come while `keys` and `named` are still alive, since FilterSink reads its views into them
  // here.
  emit.endScope();
}

const std::vector<std::string>& addedOf(const CheckTreeDisplay& display, const std::string& scope) {
  // Lets the function return a reference even when the scope has no added categories.
  static const std::vector<std::string> none;
  const auto it = display.categories.find(scope);
  return it == display.categories.end() ? none : it->second;
}

}  // namespace

// Builds the same id as appendScope, so a node can be found from its parts: scope "7" and category
// "12" give "7|12".
std::string categoryNodeId(std::string_view scopeId, const Value& categoryId) {
  return std::string(scopeId) + "|" + categoryKey(categoryId);
}

// Splits at the first bar, so "7|12" gives the text "12". A scope id must therefore hold no bar.
// An id without one, such as a family's, gives null just like the null category, and a category id
// that was a number comes back as text.
Value categoryOfNodeId(std::string_view nodeId) {
  const auto bar = nodeId.find('|');
  if (bar == std::string_view::npos) return nullptr;
  const auto key = nodeId.substr(bar + 1);
  return key == NULL_CATEGORY_KEY ? Value(nullptr) : Value(std::string(key));
}

std::vector<Record> buildTypicalCheckTree(const std::vector<Record>& families, const std::vector<Record>& categories,
                                          const std::vector<Record>& typicalChecks, const CheckTreeDisplay& display,
                                          const CheckTreeTexts& texts) {
  // The temporary pointer lists last until the call returns, which is enough because the nodes are
  // copies.
  return buildTypicalCheckTree(refsOf(families), refsOf(categories), refsOf(typicalChecks), display, texts);
}

namespace {

// Families by label, each followed by its categories and checks.
template <class Sink>
void walkTypicalCheckTree(Sink& emit, const RecordRefs& families, const RecordRefs& categories, const RecordRefs& typicalChecks,
                                 const CheckTreeDisplay& display, const CheckTreeTexts& texts) {
  // Has to outlive the maps below, whose keys and pointers refer into it.
  const std::vector<Check> checks = readChecks(typicalChecks);
  std::unordered_map<std::string_view, std::vector<const Check*>> byFamily;
  std::vector<std::string_view> order;
  for (const Check& c : checks) {
    // A check without a family has no place in this tree and is left out.
    if (c.family.empty()) continue;
    auto [it, fresh] = byFamily.try_emplace(c.family);
    if (fresh) order.push_back(c.family);
    it->second.push_back(&c);
  }
  // Scopes listed in the display get a family node even when no check belongs to them.
  for (const std::string& family : display.scopes)
    if (byFamily.try_emplace(family).second) order.push_back(family);
  const auto familyLabels = labelsById(families);
  const auto categoryLabels = labelsById(categories);
  std::vector<Labelled> shown;
  for (std::string_view family : order) {
    const auto found = familyLabels.find(std::string(family));
    shown.push_back({std::string(family), found == familyLabels.end() ? texts.unavailable : found->second, {}});
  }
  sortByLabel(shown);
  const auto keys = keysFor(shown.size());
  static const Value null(nullptr);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // A family is its own scope, so its id and scope are the same text.
    emit(shown[i].key, null, keys[i], "family", shown[i].label, shown[i].key, null);
    // The temporary parent value lives until this call returns, endScope included, so FilterSink
    // may hold its address until then.
    appendScope(emit, shown[i].key, Value(shown[i].key), byFamily[shown[i].key], addedOf(display, shown[i].key), categoryLabels, texts);
  }
}

}  // namespace

std::vector<Record> buildTypicalCheckTree(const RecordRefs& families, const RecordRefs& categories, const RecordRefs& typicalChecks,
                                          const CheckTreeDisplay& display, const CheckTreeTexts& texts) {
  std::vector<Record> out;
  // The extra 64 is room for family and category nodes; more than that only costs a reallocation.
  out.reserve(typicalChecks.size() + 64);
  RecordSink sink{out};
  walkTypicalCheckTree(sink, families, categories, typicalChecks, display, texts);
  return out;
}

std::string typicalCheckTreeText(const RecordRefs& families, const RecordRefs& categories, const RecordRefs& typicalChecks,
                                 const CheckTreeDisplay& display, const CheckTreeTexts& texts) {
  // The size reserved below counts each family as four nodes plus eight spare: 1000 checks and 20
  // families give 200 * 1088 = 217600 bytes.
  std::string out = "[";
  // About 170 bytes a node: one allocation for most catalogues.
  out.reserve(200 * (typicalChecks.size() + families.size() * 4 + 8));
  TextSink sink{out};
  walkTypicalCheckTree(sink, families, categories, typicalChecks, display, texts);
  out += ']';
  return out;
}

std::string typicalCheckTreeText(const RecordRefs& families, const RecordRefs& categories, const RecordRefs& typicalChecks,
                                 const CheckTreeDisplay& display, const CheckTreeTexts& texts, const CheckTreeFilter& filter) {
  // With nothing to filter, nodes can be written at once instead of being held back for each
  // scope.
  if (isEmptyFilter(filter)) return typicalCheckTreeText(families, categories, typicalChecks, display, texts);
  std::string out = "[";
  FilterSink sink(out, filter);
  walkTypicalCheckTree(sink, families, categories, typicalChecks, display, texts);
  out += ']';
  return out;
}

// A single-scope tree: there is no family node, the categories have a null parent, and the type id
// serves as scope. Only checks of that type without a collective contract take part.
std::vector<Record> buildInterventionCheckTree(std::string_view typeId, const std::vector<Record>& categories,
                                               const std::vector<Record>& interventionChecks,
                                               const CheckTreeDisplay& display, const CheckTreeTexts& texts) {
  RecordRefs records;
  for (const Record& c : interventionChecks)
    if (idText(member(c, "InterventionTypeId")) == typeId && isMissing(member(c, "CollectiveContractId"))) records.push_back(&c);
  const std::vector<Check> checks = readChecks(records);
  std::vector<const Check*> own;
  own.reserve(checks.size());
  for (const Check& c : checks) own.push_back(&c);
  std::vector<Record> out;
  out.reserve(own.size() + 8);
  RecordSink sink{out};
  appendScope(sink, typeId, Value(nullptr), own, addedOf(display, std::string(typeId)), labelsById(refsOf(categories)), texts);
  return out;
}

bool isEmptyFilter(const CheckTreeFilter& filter) {
  return filter.familyIds.empty() && filter.categoryIds.empty() && filter.label.empty();
}

// Gives one flag per node, in node order. Rows are matched through sets of ids rather than by
// their place in the list, so parents need not come before children.
std::vector<char> checkTreeKept(const RecordRefs& nodes, const CheckTreeFilter& filter) {
  const bool byPlace = !filter.familyIds.empty() || !filter.categoryIds.empty();
  const std::string needle = jsLowerCase(filter.label);
  if (!byPlace && needle.empty()) return std::vector<char>(nodes.size(), 1);
  // Kept categories by node id, then the families that keep at least one.
  std::unordered_set<std::string> keptCategories;
  std::unordered_set<std::string> keptFamilies;
  // Categories get a pass of their own because the check pass needs the complete set. With
  // category filter "12", node "7|12" is kept and "7|13" is not, and family "7" stays because of
  // the first.
  for (const Record* n : nodes) {
    if (textOf(member(*n, "Type")).value_or("") != "category") continue;
    const std::string scope = idText(member(*n, "ScopeId"));
    if (!filter.familyIds.empty() && !contains(filter.familyIds, scope)) continue;
    const Value& category = member(*n, "DeviceCategoryId");
    if (!filter.categoryIds.empty() && (isMissing(category) || !contains(filter.categoryIds, idText(category)))) continue;
    keptCategories.insert(idText(member(*n, "Id")));
    keptFamilies.insert(scope);
  }
  // With a label, only the matching checks and the rows above them stay.
  std::unordered_set<std::string> labelCategories;
  std::unordered_set<std::string> labelFamilies;
  std::vector<char> keep(nodes.size(), 0);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Record& n = *nodes[i];
    if (textOf(member(n, "Type")).value_or("") != "check") continue;
    const std::string parent = idText(member(n, "ParentId"));
    // ParentId is the category's node id, so this tests the family and category filters in one
    // look-up.
    if (byPlace && keptCategories.count(parent) == 0) continue;
    if (!needle.empty() && jsLowerCase(jsTrim(labelOf(n))).find(needle) == std::string::npos) continue;
    keep[i] = 1;
    labelCategories.insert(parent);
    labelFamilies.insert(idText(member(n, "ScopeId")));
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Record& n = *nodes[i];
    const auto type = textOf(member(n, "Type")).value_or("");
    if (type == "category") {
      const std::string id = idText(member(n, "Id"));
      // Without a label, categories in place stay even when empty; with one, only those above a
      // matching check do.
      keep[i] = needle.empty() ? keptCategories.count(id) > 0 : labelCategories.count(id) > 0;
    } else if (type == "family") {
      const std::string id = idText(member(n, "Id"));
      keep[i] = needle.empty() ? keptFamilies.count(id) > 0 : labelFamilies.count(id) > 0;
    }
  }
  return keep;
}

std::vector<Record> filterCheckTree(const std::vector<Record>& nodes, const CheckTreeFilter& filter) {
  const auto keep = checkTreeKept(refsOf(nodes), filter);
  std::vector<Record> out;
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (keep[i]) out.push_back(nodes[i]);
  return out;
}

// Labels are compared trimmed and without regard to case, but duplicates are dropped by exact
// trimmed text, so "Pump" and "pump" are both offered. An empty search text is found in every
// label and gives them all.
std::vector<std::string> checkLabelSuggestions(const std::vector<Record>& checks, std::string_view text) {
  const std::string needle = jsLowerCase(jsTrim(text));
  std::unordered_set<std::string> seen;
  std::vector<Labelled> found;
  for (const Record& c : checks) {
    const std::string label(jsTrim(labelOf(c)));
    if (label.empty() || !seen.insert(label).second) continue;
    if (jsLowerCase(label).find(needle) == std::string::npos) continue;
    found.push_back({label, label, {}});
  }
  sortByLabel(found);
  std::vector<std::string> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back(std::move(f.label));
  return out;
}

// Offers the categories not yet in `present`, which must hold category keys, NULL_CATEGORY_KEY for
// the null one.
std::vector<Record> checkCategoryOptions(const std::vector<Record>& categories, const std::vector<std::string>& present,
                                         const CheckTreeTexts& texts) {
  std::vector<Labelled> offered;
  for (const Record& c : categories) {
    const std::string id = idText(member(c, "Id"));
    if (!id.empty() && !contains(present, id)) offered.push_back({id, std::string(labelOf(c)), {}});
  }
  sortByLabel(offered);
  std::vector<Record> out;
  auto option = [](std::string value, std::string label) {
    Record o = Value::object();
    o["value"] = std::move(value);
    o["label"] = std::move(label);
    return o;
  };
  // Added before the sorted rows so that it comes first whatever its label.
  if (!contains(present, NULL_CATEGORY_KEY)) out.push_back(option(std::string(ALL_CATEGORIES_OPTION), texts.allCategories));
  for (auto& o : offered) out.push_back(option(std::move(o.key), std::move(o.label)));
  return out;
}

}  // namespace vorlane::services
