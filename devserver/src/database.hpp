// A thin SQLite layer: one connection, prepared statements with bound parameters only.
// SQL text is always written by the devserver itself; values from outside are bound.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vorlane::devserver {

struct DbError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A bound value: SQL NULL, an integer, a real or a text (blobs travel as text too).
using DbValue = std::variant<std::monostate, int64_t, double, std::string>;

class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, const DbValue& value);  // 1-based
  Statement& bindAll(const std::vector<DbValue>& values);
  Statement& bindBlob(int index, const std::string& bytes);
  std::string getBlob(int col) const;
  bool step();  // true while a row is available
  void reset();

  int columnCount() const;
  bool isNull(int col) const;
  int64_t getInt(int col) const;
  double getDouble(int col) const;
  std::string getText(int col) const;
  DbValue get(int col) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Database {
 public:
  // ":memory:" opens a private in-memory database; any other path is created if missing.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void exec(const std::string& sql);  // trusted, parameterless SQL (schema, pragmas)
  std::unique_ptr<Statement> prepare(const std::string& sql);
  int64_t changes() const;
  sqlite3* handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// Begins on construction; rolls back on destruction unless commit() was called.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  void commit();

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace vorlane::devserver
