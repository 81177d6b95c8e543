// A record's members and its columns: the value bound for a member, the member read back from a
// column, and a stored record by its id. The store's queries and its writes both use them.
#pragma once

#include <optional>
#include <string>

#include "store/catalog.hpp"
#include "store/database.hpp"
#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver::records {

Error bad(std::string message);
// A record's member as the value bound to its column.
Result<DbValue> toDb(const Column& c, const Value& v);
Value fromDb(const Column& c, const Statement& st, int col);
std::optional<Value> loadRow(Database& db, const EntityInfo& e, const std::string& id);

}  // namespace vorlane::devserver::records
