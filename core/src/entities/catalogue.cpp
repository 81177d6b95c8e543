#include "vorlane/entities/catalogue.hpp"

#include <unordered_map>

#include "entities/internal/tables.hpp"
#include "vorlane/entities/registry.hpp"

namespace vorlane::entities {
namespace {

struct CatalogueIndex {
  std::unordered_map<std::string_view, const CatalogueEntry*> byEndpoint;
  std::unordered_map<std::string_view, const CatalogueEntry*> byKey;
};

const CatalogueIndex& index() {
  static const CatalogueIndex built = [] {
    CatalogueIndex i;
    for (const CatalogueEntry& entry : internal::catalogueTable()) {
      i.byEndpoint.emplace(entry.endpoint, &entry);
      i.byKey.emplace(entry.key, &entry);
    }
    return i;
  }();
  return built;
}

bool endsWithId(std::string_view name) { return name.size() >= 2 && name.substr(name.size() - 2) == "Id"; }

}  // namespace

std::span<const CatalogueEntry> catalogue() { return internal::catalogueTable(); }

const CatalogueEntry* findByEndpoint(std::string_view endpoint) {
  auto it = index().byEndpoint.find(endpoint);
  return it == index().byEndpoint.end() ? nullptr : it->second;
}

const CatalogueEntry* findByKey(std::string_view key) {
  auto it = index().byKey.find(key);
  return it == index().byKey.end() ? nullptr : it->second;
}

Value creationDefaults(std::string_view endpoint) {
  const Schema* schema = findSchema(endpoint);
  if (schema == nullptr) return Value::object();
  // Built once per schema and copied: every record created locally starts from it (each line
  // copied into a document), and building it made a text of each field's name and looked it
  // up among the fields already set, some forty of each per record; a copy only copies the
  // names' pointers (member_name.hpp).
  thread_local std::unordered_map<const Schema*, Value> built;
  if (auto it = built.find(schema); it != built.end()) return it->second;
  Value defaults = Value::object();
  for (const FieldDef& field : schema->fields) {
    if (field.name == "Id") continue;
    Value initial = nullptr;
    if (field.kind == FieldKind::Number && !endsWithId(field.name)) initial = 0;
    else if (field.kind == FieldKind::Boolean) initial = false;
    defaults[std::string(field.name)] = std::move(initial);
  }
  built.emplace(schema, defaults);
  return defaults;
}

}  // namespace vorlane::entities
