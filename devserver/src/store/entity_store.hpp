// Records of the catalogue's entities in SQLite: queries from filter trees, create, change
// (flat and nested) and delete batches, with the accounting freezes and the creator stamps.
// Every identifier in the SQL is a checked schema name; every value is a bound parameter.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/catalog.hpp"
#include "store/database.hpp"
#include "store/principal.hpp"
#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {

// What one batch changed, per model type, in the order first touched: the content of the
// ModelChanged events.
class ChangeLog {
 public:
  void created(const std::string& modelType, Value record);
  void updated(const std::string& modelType, Value partial);
  void deleted(const std::string& modelType, const std::string& id);
  bool empty() const { return order_.empty(); }
  // One event per model type: {modelType, created, updated, deleted, modifiedBy}.
  std::vector<Value> events(const std::string& modifiedBy) const;
  // A value the server gave a record itself ({Id, field: value}: a new record's number, a
  // client's balance): the sender learns it too, since the answer of a document saved with its
  // lines is not read back and the other records a save changes are not in its answer.
  void serverGiven(const std::string& modelType, Value partial);
  // The same events' form for those values alone (empty when none was given).
  std::vector<Value> serverGivenEvents(const std::string& modifiedBy) const;

 private:
  struct Lists {
    Value created = Value::array();
    Value updated = Value::array();
    Value deleted = Value::array();
  };
  Lists& lists(const std::string& modelType);
  std::vector<std::string> order_;
  std::map<std::string, Lists> byType_;
  std::vector<std::pair<std::string, Value>> serverGiven_;
};

class PageCache;

class EntityStore {
 public:
  explicit EntityStore(Database& db);
  ~EntityStore();
  void createTables();

  // POST <entity>/fetch: the answer's JSON text. InvalidArgument for a body that names what
  // the schema lacks.
  Result<std::string> fetch(const EntityInfo& entity, const Value& body, const Principal& who);
  // POST, PATCH and DELETE batches; the body must be an array (checked by the caller).
  Value create(const EntityInfo& entity, const Value& body, const Principal& who, ChangeLog& changes);
  Value change(const EntityInfo& entity, const Value& body, const Principal& who, ChangeLog& changes);
  Value remove(const EntityInfo& entity, const Value& body, const Principal& who, ChangeLog& changes);
  Value props(const EntityInfo& entity) const;
  Result<Value> countField(const EntityInfo& entity, const std::string& prop, const std::string& count,
                           const std::string& orderBy, const Principal& who);

  // A stored record, nullopt when absent; secrets masked unless `who` is an administrator.
  std::optional<Value> get(const EntityInfo& entity, const std::string& id, const Principal& who);
  // Inserts a record as given (demo data, users); InvalidArgument on a value of the wrong kind.
  Status insert(const EntityInfo& entity, const Value& record);
  // The connection the records live in: for a caller that makes several batches one transaction.
  Database& database() { return db_; }

 private:
  Database& db_;
  std::unique_ptr<PageCache> pages_;  // what fetch answers are written from
};

}  // namespace vorlane::devserver
