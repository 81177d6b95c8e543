// What every tool of the tools page shares: reading its form's parameters (a wrong one is
// refused with its name before anything changes), reading records straight from SQLite,
// writing changes through the record store (so the hub hears them like any saved change)
// while counting them per entity for the report, and the report itself.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/entity_store.hpp"
#include "store/principal.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver::tools {

// A parameter the tool cannot use: missing when required, of the wrong type, a date that is
// not one, an id of no record. Answered 400 with the parameter's name; nothing is changed.
struct ParameterError {
  std::string parameter;
  std::string message;
};

// A tool stopped half-way, for example a record the store refused: nothing of it is kept.
struct ToolFailure {
  std::string message;
};

class ToolRun {
 public:
  ToolRun(Database& db, EntityStore& store, const Principal& who, ChangeLog& changes, Value params);

  // ---- The form's values. An absent or null value is "not given".
  bool flag(const char* key, bool byDefault) const;
  std::optional<double> number(const char* key) const;
  double number(const char* key, double byDefault) const;
  std::optional<std::string> text(const char* key) const;
  // A calendar day "YYYY-MM-DD" (a date-time is cut to its day).
  std::optional<std::string> date(const char* key, bool required = false) const;
  // The id of a record of `entity` (its registry name), which must exist.
  std::optional<std::string> id(const char* key, const char* entity, bool required = false) const;
  std::vector<std::string> ids(const char* key, const char* entity) const;

  // ---- Records, as the store answers them.
  // The records of `entity` matching the SQL condition over its own columns (bound values).
  std::vector<Value> rows(const char* entity, const std::string& where = "1", const std::vector<DbValue>& binds = {}) const;
  std::optional<Value> get(const char* entity, const std::string& id) const;
  // A company setting's typed value, or its catalogue default when blank or absent.
  Value setting(const char* name) const;
  Database& db() const { return db_; }

  // ---- Changes, each written at once and counted for the report.
  // Writes the members of `fields` that differ from `current`; false when none does.
  bool update(const char* entity, const Value& current, const Value& fields);
  std::string create(const char* entity, Value record);
  void remove(const char* entity, const std::string& id);
  void ignore(const char* entity, int n = 1);
  void warn(std::string text) { warnings_.push_back(std::move(text)); }
  // Counts an entity with zeros, so the report names it even when nothing changed.
  void touch(const char* entity) { counts(entity); }

  Value report() const;

 private:
  struct Counts {
    int created = 0, updated = 0, deleted = 0, ignored = 0;
  };
  Counts& counts(const char* entity);
  Database& db_;
  EntityStore& store_;
  const Principal& who_;
  ChangeLog& changes_;
  Value params_;
  std::vector<std::string> order_;
  std::map<std::string, Counts> counts_;
  std::vector<std::string> warnings_;
};

// ---- Helpers of the tools' arithmetic and dates.
double roundTo(double x, int digits);
std::string today();                                      // "YYYY-MM-DD"
std::string addDays(const std::string& day, long long n);   // day of a date or date-time
std::string addMonths(const std::string& day, long long n);
std::string dayOf(const Value& record, const char* field);  // "" when absent
double num(const Value& record, const char* field);         // 0 when absent
bool on(const Value& record, const char* field);
std::string str(const Value& record, const char* field);    // "" when absent

// The tools of one family, registered by key in the table of tools.cpp.
using ToolFunction = Value (*)(ToolRun& run);
struct ToolEntry {
  const char* key;
  ToolFunction run;
};

}  // namespace vorlane::devserver::tools
