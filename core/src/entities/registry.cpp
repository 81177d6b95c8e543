/*
 * Answers questions about an entity by its registry name: its schema, its validator list, the text
 * that shows a record and whether a search matches that text. Schemas come from a constant table,
 * so their lookups take no lock. Validator lists can be replaced at run time; they live in one
 * shared state behind a mutex, together with an index from parameter to entities that is rebuilt
 * on the first query after a change. The display functions go from the schema's description to the
 * record's fields and fall back to the record's Id.
 */
#include "vorlane/entities/registry.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <unordered_map>

#include "entities/internal/tables.hpp"
#include "entities/internal/text.hpp"
#include "vorlane/entities/validators/validators.hpp"

namespace vorlane::entities {
namespace {

// Built once on first use. The keys are views of the names in the schema table, which therefore
// has to outlive the map; should a name occur twice, emplace keeps the first schema.
const std::unordered_map<std::string_view, const Schema*>& schemaByName() {
  static const auto built = [] {
    std::unordered_map<std::string_view, const Schema*> m;
    for (const Schema& s : internal::schemaTable()) m.emplace(s.registryName, &s);
    return m;
  }();
  return built;
}

// Validator lists by list name. Registered at start-up; the nodes of a std::map stay put,
// so the entries' pointers stay valid when a list is replaced.
struct Validators {
  // Guards the members below; take it before reading or changing them.
  std::mutex mutex;
  std::map<std::string, ValidatorList, std::less<>> lists;
  // False whenever byParameter may lag behind lists; entitiesUsingParameter then rebuilds it.
  bool indexBuilt = false;
  std::map<std::string, std::vector<std::string>, std::less<>> byParameter;
};

// The function-local statics make the filling run once, on the first call, and before a caller can
// take the mutex, so the filling itself needs no lock.
Validators& validators() {
  static Validators v;
  static const bool filled = [] {
    // First an empty list for each list name a schema mentions, so that a lookup by a schema's
    // list name finds an entry even when no built-in list has that name.
    for (const Schema& s : internal::schemaTable())
      if (!s.validatorList.empty()) v.lists.emplace(std::string(s.validatorList), ValidatorList{});
    // Built-in lists only replace entries made above; one whose name no schema mentions is
    // dropped.
    for (auto& [name, list] : validators::builtinValidatorLists())
      if (auto it = v.lists.find(name); it != v.lists.end()) it->second = std::move(list);
    return true;
  }();
  (void)filled;
  return v;
}

// The placeholders of a template: "${" then a word, then "}".
template <typename Visit>
void forEachPlaceholder(std::string_view tpl, Visit visit) {
  // Calls visit(begin, end, name) from left to right until it returns false. In "${Name}" the word
  // ends at 6, so the visit gets 0, 7 and "Name"; end is one past the brace.
  std::size_t pos = 0;
  while ((pos = tpl.find("${", pos)) != std::string_view::npos) {
    std::size_t end = pos + 2;
    while (end < tpl.size() && (std::isalnum(static_cast<unsigned char>(tpl[end])) || tpl[end] == '_')) ++end;
    if (end > pos + 2 && end < tpl.size() && tpl[end] == '}') {
      if (!visit(pos, end + 1, tpl.substr(pos + 2, end - pos - 2))) return;
      pos = end + 1;
    } else {
      // Not a placeholder, as in "${}" or "${a-b}": only the two opening characters are skipped,
      // so a proper one right after them is still found.
      pos += 2;
    }
  }
}

// The opening alone decides, so a text with "${" but no well-formed placeholder counts as a
// template too.
bool isTemplate(std::string_view description) { return description.find("${") != std::string_view::npos; }

// The record's Id as text; a record without Id shows as the empty text.
std::string idText(const Value& record) {
  const Value& id = member(record, "Id");
  return isMissing(id) ? std::string() : toText(id);
}

}  // namespace

const Schema* findSchema(std::string_view registryName) {
  auto it = schemaByName().find(registryName);
  return it == schemaByName().end() ? nullptr : it->second;
}

std::span<const Schema> schemas() { return internal::schemaTable(); }

std::optional<ModelSchemaEntry> getModelSchemaEntry(std::string_view registryName) {
  const Schema* schema = findSchema(registryName);
  if (schema == nullptr) return std::nullopt;
  const ValidatorList* list = nullptr;
  if (!schema->validatorList.empty()) {
    Validators& v = validators();
    std::lock_guard lock(v.mutex);
    // The dereference relies on validators() having made an entry for each schema's list name and
    // on entries never being erased.
    list = &v.lists.find(schema->validatorList)->second;
  }
  return ModelSchemaEntry{schema, list};
}

bool hasModelSchema(std::string_view registryName) { return findSchema(registryName) != nullptr; }

std::vector<std::string_view> listModelSchemas() {
  std::vector<std::string_view> names;
  for (const Schema& s : internal::schemaTable()) names.push_back(s.registryName);
  return names;
}

// Replaces the content of a known list and adds no new names. The parameter index is only marked
// stale here, so several registrations in a row cost one rebuild.
Status registerValidatorList(std::string_view listName, ValidatorList list) {
  Validators& v = validators();
  std::lock_guard lock(v.mutex);
  auto it = v.lists.find(listName);
  if (it == v.lists.end()) return notFound("no entity has the validator list " + std::string(listName));
  it->second = std::move(list);
  v.indexBuilt = false;
  return okStatus();
}

std::vector<std::string> entitiesUsingParameter(std::string_view parameterKey) {
  Validators& v = validators();
  std::lock_guard lock(v.mutex);
  if (!v.indexBuilt) {
    v.byParameter.clear();
    for (const Schema& s : internal::schemaTable()) {
      if (s.validatorList.empty()) continue;
      // Each key once per entity, since several validators of a list may read the same parameter;
      // without this the entity would be named repeatedly.
      std::vector<std::string_view> keys;
      for (const Validator& validator : v.lists.find(s.validatorList)->second)
        for (const std::string& key : validator.params)
          if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
      for (std::string_view key : keys) v.byParameter[std::string(key)].emplace_back(s.registryName);
    }
    v.indexBuilt = true;
  }
  // The result is copied while the lock is held, because a later rebuild clears the index.
  // Entities come in registry order.
  auto it = v.byParameter.find(parameterKey);
  return it == v.byParameter.end() ? std::vector<std::string>{} : it->second;
}

std::optional<std::string_view> getSchemaDescription(std::string_view registryName) {
  const Schema* schema = findSchema(registryName);
  if (schema == nullptr || schema->displayKind == DisplayKind::None) return std::nullopt;
  return schema->display;
}

std::string displayFieldOf(std::string_view description) {
  if (!isTemplate(description)) return std::string(description);
  // Stays "Id" when the template holds no well-formed placeholder. Returning false below stops at
  // the first one.
  std::string field = "Id";
  forEachPlaceholder(description, [&](std::size_t, std::size_t, std::string_view name) {
    field = std::string(name);
    return false;
  });
  return field;
}

// With the template "${Code} - ${Label}", a record whose Code is "P7" and whose Label is missing
// gives "P7 - ": the literal text stays, and there is no fallback to the Id as there is for a
// plain field name.
std::string describeItem(std::string_view registryName, const Value& record) {
  if (!record.is_object()) return {};
  const auto description = getSchemaDescription(registryName);
  if (!description) return idText(record);
  if (!isTemplate(*description)) {
    const Value& v = member(record, *description);
    return isMissing(v) ? idText(record) : toText(v);
  }
  std::string out;
  // End of the template part already written; the text between it and the next placeholder is
  // copied as it stands.
  std::size_t copied = 0;
  forEachPlaceholder(*description, [&](std::size_t begin, std::size_t end, std::string_view name) {
    out.append(description->substr(copied, begin - copied));
    const Value& v = member(record, name);
    if (!isMissing(v)) out += toText(v);
    copied = end;
    return true;
  });
  out.append(description->substr(copied));
  return out;
}

bool matchesDisplaySearch(std::string_view registryName, const Value& record, std::string_view search) {
  if (search.empty()) return true;
  if (!record.is_object()) return false;
  if (const auto description = getSchemaDescription(registryName)) {
    // For a template only the first placeholder's field is searched, not the whole text
    // describeItem would show.
    const Value& v = member(record, displayFieldOf(*description));
    // A display value that is present settles the answer, without regard to case; the Id is not
    // tried after a mismatch.
    if (!isMissing(v))
      return internal::jsLowerCase(toText(v)).find(internal::jsLowerCase(search)) != std::string::npos;
  }
  // Unlike the display field, the Id is compared with case.
  return idText(record).find(search) != std::string::npos;
}

}  // namespace vorlane::entities
