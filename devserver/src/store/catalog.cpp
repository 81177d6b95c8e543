// Entity tables and relations from the core's catalogue.
#include "store/catalog.hpp"

#include <stdexcept>

#include "http/http.hpp"
#include "vorlane/entities/catalogue.hpp"
#include "vorlane/entities/registry.hpp"

namespace vorlane::devserver {

// Compares plain ASCII ranges, so the locale has no say: "_x1" passes, while "1x", "a-b" and the
// empty string don't.
bool isIdentifier(std::string_view s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Needs no escaping, because a checked name can't contain a quote; any other name throws instead
// of reaching the SQL.
std::string quoteIdent(std::string_view name) {
  if (!isIdentifier(name)) throw std::logic_error("not an identifier: " + std::string(name));
  return "\"" + std::string(name) + "\"";
}

// Two passes, so that an exact match wins over an earlier column that differs only in case. The
// pointer leads into `columns` and holds only while that vector is unchanged.
const Column* EntityInfo::column(std::string_view name) const {
  for (const auto& c : columns) {
    if (c.name == name) return &c;
  }
  for (const auto& c : columns) {
    if (iequals(c.name, name)) return &c;
  }
  return nullptr;
}

// Fills the entity list and its two lookup maps. The maps hold positions, not pointers, because
// the vector moves its elements as it grows.
Catalog::Catalog() {
  for (const auto& entry : entities::catalogue()) {
    if (entry.registryName.empty()) continue;
    const entities::Schema* schema = entities::findSchema(entry.registryName);
    // Both names must be identifiers: the registry name becomes part of the table name.
    if (!schema || !isIdentifier(schema->name) || !isIdentifier(schema->registryName)) continue;
    EntityInfo info;
    info.modelName = std::string(schema->name);
    info.registryName = std::string(schema->registryName);
    info.route = toLower(entry.endpoint);
    info.table = "e_" + info.registryName;
    bool hasId = false;
    for (const auto& f : schema->fields) {
      if (!isIdentifier(f.name)) continue;
      info.columns.push_back({std::string(f.name), f.kind, std::string(f.target)});
      if (f.name == "Id") hasId = true;
    }
    if (!hasId) info.columns.insert(info.columns.begin(), Column{"Id", entities::FieldKind::Uuid, ""});
    // The first entry of a route wins; a later one is dropped before it touches either map.
    if (byRoute_.count(info.route)) continue;
    // The size before push_back is the position this entity is about to get.
    byRoute_[info.route] = entities_.size();
    byModel_[toLower(info.modelName)] = entities_.size();
    entities_.push_back(std::move(info));
  }
}

// The keys were lowercased when stored, so lowercasing the request is enough to ignore case. The
// pointer stays good as long as the catalogue, whose list doesn't change after construction.
const EntityInfo* Catalog::byRoute(std::string_view route) const {
  auto it = byRoute_.find(toLower(route));
  return it == byRoute_.end() ? nullptr : &entities_[it->second];
}

const EntityInfo* Catalog::byModelName(std::string_view name) const {
  auto it = byModel_.find(toLower(name));
  return it == byModel_.end() ? nullptr : &entities_[it->second];
}

// The first rule that matches decides, so the order of the blocks is part of the result.
// "payingClient" becomes "payingClientId", which the case-insensitive column lookup finds as
// PayingClientId.
std::optional<Relation> Catalog::relation(const EntityInfo& from, std::string_view name) const {
  if (name.empty()) return std::nullopt;
  std::string key = std::string(name) + "Id";
  if (const Column* fk = from.column(key); fk && !fk->target.empty()) {
    // A key whose target isn't in the catalogue doesn't end the search; the rules below still get
    // their turn.
    if (const EntityInfo* target = byModelName(fk->target)) {
      return Relation{target, false, fk->name, "Id"};
    }
  }
  // A collection: the name of an entity (maybe plural) that holds a key to this one.
  std::vector<std::string> candidates{std::string(name)};
  // The name as given is tried first, then its shorter forms: "Addresses" gives "Addresses",
  // "Addresse" and "Address".
  if (name.size() > 1 && (name.back() == 's' || name.back() == 'S')) candidates.emplace_back(name.substr(0, name.size() - 1));
  if (name.size() > 2 && iequals(name.substr(name.size() - 2), "es")) candidates.emplace_back(name.substr(0, name.size() - 2));
  for (const auto& candidate : candidates) {
    const EntityInfo* child = byModelName(candidate);
    if (!child) continue;
    const Column* back = child->column(from.modelName + "Id");
    // The key named after this entity is preferred; failing that, the first column in schema order
    // that points to it is taken.
    if (!back || back->target != from.modelName) {
      back = nullptr;
      for (const auto& c : child->columns) {
        if (c.target == from.modelName) {
          back = &c;
          break;
        }
      }
    }
    if (back) return Relation{child, true, "Id", back->name};
  }
  // Starts only after no candidate was found to point back, so a collection wins over a key held
  // by this entity.
  for (const auto& candidate : candidates) {
    const EntityInfo* target = byModelName(candidate);
    if (!target) continue;
    for (const auto& c : from.columns) {
      if (c.target == target->modelName) return Relation{target, false, c.name, "Id"};
    }
    // Link rows of this entity: an entity named after it ("TechnicianArea") holding a key to
    // it and one to the target.
    for (const auto& link : entities_) {
      if (link.modelName.size() <= from.modelName.size() || link.modelName.compare(0, from.modelName.size(), from.modelName) != 0)
        continue;
      const Column* owner = nullptr;
      const Column* named = nullptr;
      for (const auto& c : link.columns) {
        // One column can't fill both roles. When an entity is linked to itself, the first key is
        // taken as the owner and the second as the target.
        if (!owner && c.target == from.modelName) owner = &c;
        else if (!named && c.target == target->modelName) named = &c;
      }
      if (owner && named) return Relation{target, true, "Id", "Id", &link, owner->name, named->name};
    }
  }
  // A collection named by its entity and the role of its key to this one, where the entity
  // holds more than one ("ComponentArticleMainArticles": the ComponentArticle rows whose
  // MainArticleId is this article, not those whose ComponentId is).
  for (const auto& candidate : candidates) {
    const EntityInfo* best = nullptr;
    const Column* back = nullptr;
    for (const auto& child : entities_) {
      const std::string& model = child.modelName;
      // The candidate must be longer than the model name, since what remains names the role of the
      // key.
      if (model.size() >= candidate.size() || !iequals(std::string_view(candidate).substr(0, model.size()), model)) continue;
      // The longest model name that fits wins. For "ComponentArticleMainArticle", ComponentArticle
      // leaves "MainArticle" and so the key MainArticleId.
      if (best && best->modelName.size() >= model.size()) continue;
      const Column* key = child.column(candidate.substr(model.size()) + "Id");
      if (key && key->target == from.modelName) {
        best = &child;
        back = key;
      }
    }
    if (best) return Relation{best, true, "Id", back->name};
  }
  return std::nullopt;
}

// Built at the first call, once even if several threads arrive together, and only read afterwards.
const Catalog& catalog() {
  static const Catalog instance;
  return instance;
}

}  // namespace vorlane::devserver
