// The database-wide tools of the tools page, as this server runs them on SQLite: every route
// of the client's tool catalogue is known (its callers must be administrators); each tool runs
// in one transaction, its families in devserver/src/tools/.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/database.hpp"
#include "store/entity_store.hpp"
#include "http/http.hpp"
#include "store/principal.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {

// The tool key of a route under /api/ (its segments joined by "/", compared without case),
// or nullopt when the route is no tool's.
std::optional<std::string> toolOfRoute(std::string_view route);

// Runs a tool with the request's body (its form, for the tools that send one) and answers its
// report ({entities: [{entity, created, updated, deleted, ignored}], warnings}), its changes
// recorded for the hub; a refused parameter answers 400 with the parameter's name and a
// failure 500, both with nothing changed. Nullopt for a tool this server does not run.
std::optional<HttpResponse> runTool(std::string_view key, const std::string& body, Database& db, EntityStore& store,
                                    const Principal& who, ChangeLog& changes);

// Whether writing records of that entity (registry name) is kept to administrators: the
// company settings, the agencies with their header lines and the companies.
bool isAdminOnlyWrite(std::string_view registryName);

// Whether a write of product-account rows (a batch of records, or of ids for a delete) touches
// a company's own accounts, which stay an administrator's: a record given with a CompanyId, or
// one stored with one. A sale type's or an intervention type's accounts are anyone's.
bool touchesCompanyAccounts(EntityStore& store, const EntityInfo& entity, const Value& body, const Principal& who);

}  // namespace vorlane::devserver
