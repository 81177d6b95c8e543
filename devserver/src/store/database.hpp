// A thin SQLite layer: one connection, prepared statements with bound parameters only.
// SQL text is always written by the devserver itself; values from outside are bound.
// A connection is used by one thread at a time (the application serializes its requests).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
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
  Statement& bindText(int index, std::string_view text);
  Statement& bindBlob(int index, const std::string& bytes);
  std::string getBlob(int col) const;
  bool step();  // true while a row is available
  void reset();

  int columnCount() const;
  bool isNull(int col) const;
  int type(int col) const;  // SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB
  // The column's text in place, valid until the next step, reset or read of the column.
  std::string_view textView(int col) const;
  int64_t getInt(int col) const;
  double getDouble(int col) const;
  std::string getText(int col) const;
  DbValue get(int col) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Database;

// A statement taken from the connection's cache for one use: reset, its bindings cleared and
// handed back when the handle ends, so that the same SQL text is compiled once.
class PreparedStatement {
 public:
  PreparedStatement() = default;
  PreparedStatement(Database* db, std::unique_ptr<Statement>* slot, std::unique_ptr<Statement> statement)
      : db_(db), slot_(slot), statement_(std::move(statement)) {}
  ~PreparedStatement();
  PreparedStatement(PreparedStatement&& other) noexcept;
  PreparedStatement& operator=(PreparedStatement&& other) noexcept;
  Statement* operator->() const { return statement_.get(); }
  Statement& operator*() const { return *statement_; }

 private:
  void release();
  Database* db_ = nullptr;
  std::unique_ptr<Statement>* slot_ = nullptr;
  std::unique_ptr<Statement> statement_;
};

class Database {
 public:
  // ":memory:" opens a private in-memory database; any other path is created if missing.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void exec(const std::string& sql);  // trusted, parameterless SQL (schema, pragmas)
  // The statement of `sql`, compiled on its first use and kept for the next ones; a statement
  // still in use when the same text is asked again is joined by a fresh one for the while.
  PreparedStatement prepare(const std::string& sql);
  int64_t changes() const;
  int64_t totalChanges() const;  // rows changed through this connection since it opened
  sqlite3* handle() { return db_; }

 private:
  friend class PreparedStatement;
  void giveBack(std::unique_ptr<Statement>* slot, std::unique_ptr<Statement> statement);

  sqlite3* db_ = nullptr;
  // Idle statements by SQL text; a slot is empty while its statement is lent out. Cleared
  // whole when it grows past its bound and nothing is lent (texts vary with IN lists).
  std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
  size_t lent_ = 0;
};

// Begins on construction; rolls back on destruction unless commit() was called. Within an
// open transaction it is a savepoint of that one.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  void commit();

 private:
  Database& db_;
  bool nested_;
  bool done_ = false;
};

}  // namespace vorlane::devserver
