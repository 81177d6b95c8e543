// The database-wide tools of the tools page, as this server offers them: every route of the
// client's tool catalogue is known (its callers must be administrators), and two simple tools
// run for real on SQLite; the others answer that the server does not provide them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "database.hpp"
#include "entity_store.hpp"
#include "principal.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {

// The tool key of a route under /api/ (its segments joined by "/", compared without case),
// or nullopt when the route is no tool's.
std::optional<std::string> toolOfRoute(std::string_view route);

// Runs a tool this server implements and answers its report ({entities: [{entity, created,
// updated, deleted, ignored}], warnings}), its changes recorded for the hub; nullopt for a
// tool it does not implement.
std::optional<Value> runTool(std::string_view key, Database& db, EntityStore& store, const Principal& who, ChangeLog& changes);

// Whether writing records of that entity (registry name) is kept to administrators: the
// company settings, the agencies with their header lines and the companies.
bool isAdminOnlyWrite(std::string_view registryName);

// Whether a write of product-account rows (a batch of records, or of ids for a delete) touches
// a company's own accounts, which stay an administrator's: a record given with a CompanyId, or
// one stored with one. A sale type's or an intervention type's accounts are anyone's.
bool touchesCompanyAccounts(EntityStore& store, const EntityInfo& entity, const Value& body, const Principal& who);

}  // namespace vorlane::devserver
