// The entities the devserver serves, read from the core's catalogue and schemas: one table per
// entity, one column per schema field, and the relations between them resolved through
// foreign keys. Every name that reaches SQL comes from here (checked identifiers of the
// schema), never from a request.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/entities/schema.hpp"

namespace vorlane::devserver {

struct Column {
  std::string name;  // PascalCase field name, as the schema writes it
  entities::FieldKind kind;
  std::string target;  // model name of the entity a foreign key points to, empty when none
};

struct EntityInfo {
  std::string modelName;     // SiteClient
  std::string registryName;  // siteClient
  std::string route;         // siteclient
  std::string table;         // "e_siteClient"
  std::vector<Column> columns;  // schema order, with Id always present
  const Column* column(std::string_view name) const;  // exact, then case-insensitive
  const Column* idColumn() const { return column("Id"); }
};

struct Relation {
  const EntityInfo* target = nullptr;
  bool collection = false;
  // Many-to-one: localKey is this entity's foreign key, remoteKey is "Id".
  // Collection: localKey is "Id", remoteKey is the target's foreign key to this entity.
  std::string localKey;
  std::string remoteKey;
  // Through link rows (a technician's areas through his TechnicianArea rows): `via` holds a key
  // to this entity (viaOwnerKey) and one to the target (viaTargetKey); read only, never written
  // or deleted through.
  const EntityInfo* via = nullptr;
  std::string viaOwnerKey;
  std::string viaTargetKey;
};

class Catalog {
 public:
  Catalog();  // reads the core's tables once
  const std::vector<EntityInfo>& entities() const { return entities_; }
  const EntityInfo* byRoute(std::string_view route) const;  // case-insensitive endpoint
  const EntityInfo* byModelName(std::string_view name) const;
  // A relation named from `from` (case-insensitive): a role or target whose foreign key the
  // entity holds ("payingClient" through PayingClientId), else a collection of an entity
  // that points back ("QuotationLines", "quotationLine"), else the entity one of its keys
  // points to, by that entity's name ("client" through the first key to Client), else the
  // records its own link rows name ("interventionType" of a technician through the
  // TechnicianCommission rows).
  std::optional<Relation> relation(const EntityInfo& from, std::string_view name) const;

 private:
  std::vector<EntityInfo> entities_;
  std::map<std::string, size_t> byRoute_;
  std::map<std::string, size_t> byModel_;
};

const Catalog& catalog();

// Letters, digits and underscores, not starting with a digit.
bool isIdentifier(std::string_view s);
// "\"" + name + "\"" for a checked identifier.
std::string quoteIdent(std::string_view name);

}  // namespace vorlane::devserver
