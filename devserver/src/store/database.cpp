// SQLite connection, statements and transactions.
#include "store/database.hpp"

#include <sqlite3.h>

namespace vorlane::devserver {

// When preparing fails, SQLite leaves the handle null, so throwing here, where the destructor
// won't run, leaks nothing.
Statement::Statement(sqlite3* db, const std::string& sql) : db_(db) {
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    throw DbError(std::string("prepare failed: ") + sqlite3_errmsg(db));
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so the value may go away
// before the statement runs.
Statement& Statement::bind(int index, const DbValue& value) {
  int rc = SQLITE_OK;
  if (std::holds_alternative<std::monostate>(value)) {
    rc = sqlite3_bind_null(stmt_, index);
  } else if (auto* i = std::get_if<int64_t>(&value)) {
    rc = sqlite3_bind_int64(stmt_, index, *i);
  } else if (auto* d = std::get_if<double>(&value)) {
    rc = sqlite3_bind_double(stmt_, index, *d);
  } else {
    const auto& s = std::get<std::string>(value);
    rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  if (rc != SQLITE_OK) throw DbError(std::string("bind failed: ") + sqlite3_errmsg(db_));
  return *this;
}

// Shifts from vector positions to SQLite's numbering: values[0] goes to parameter 1.
Statement& Statement::bindAll(const std::vector<DbValue>& values) {
  for (size_t i = 0; i < values.size(); ++i) bind(static_cast<int>(i + 1), values[i]);
  return *this;
}

Statement& Statement::bindText(int index, std::string_view text) {
  if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
    throw DbError(std::string("bind failed: ") + sqlite3_errmsg(db_));
  }
  return *this;
}

Statement& Statement::bindBlob(int index, const std::string& bytes) {
  if (sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) {
    throw DbError(std::string("bind failed: ") + sqlite3_errmsg(db_));
  }
  return *this;
}

// SQLite returns a null pointer for NULL and for a blob of no bytes, so both come back as an empty
// string.
std::string Statement::getBlob(int col) const {
  const void* p = sqlite3_column_blob(stmt_, col);
  if (!p) return {};
  return std::string(static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}

// True means a row is ready to read, false that the statement has finished; any other result, a
// lock timeout included, throws.
bool Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw DbError(std::string("step failed: ") + sqlite3_errmsg(db_));
}

// Clearing the bindings matters for reuse: a reset alone would keep the old values for parameters
// the next user leaves unbound.
void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }
bool Statement::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
int Statement::type(int col) const { return sqlite3_column_type(stmt_, col); }

// The view points into SQLite's own memory and ends with the next step or reset; getText gives a
// copy to keep. The text is fetched before its length, as the fetch may convert the value and
// change its size.
std::string_view Statement::textView(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  if (!p) return {};
  return std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}
int64_t Statement::getInt(int col) const { return sqlite3_column_int64(stmt_, col); }
double Statement::getDouble(int col) const { return sqlite3_column_double(stmt_, col); }

std::string Statement::getText(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  if (!p) return {};
  return std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}

// A blob falls under the default and comes back as a string too.
DbValue Statement::get(int col) const {
  switch (sqlite3_column_type(stmt_, col)) {
    case SQLITE_NULL: return std::monostate{};
    case SQLITE_INTEGER: return getInt(col);
    case SQLITE_FLOAT: return getDouble(col);
    default: return getText(col);
  }
}

Database::Database(const std::string& path) {
  // No lock of SQLite's own around every call: one thread at a time uses a connection.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // A failed open usually still yields a handle, which has to be closed here because the
    // destructor doesn't run after a throwing constructor.
    sqlite3_close(db_);
    db_ = nullptr;
    throw DbError("cannot open database " + path + ": " + msg);
  }
  // Waits up to five seconds for another connection's lock before reporting the database as busy.
  sqlite3_busy_timeout(db_, 5000);
  exec("PRAGMA foreign_keys = OFF");
  // A database in memory can't use a write-ahead log.
  if (path != ":memory:") exec("PRAGMA journal_mode = WAL");
  exec("PRAGMA synchronous = NORMAL");
}

Database::~Database() {
  cache_.clear();  // statements are finalized before their connection closes
  sqlite3_close(db_);
}

// Runs several statements separated by semicolons, which the nested rollback below relies on.
void Database::exec(const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw DbError("exec failed: " + msg);
  }
}

namespace {
constexpr size_t kCachedStatements = 512;
}

// Lends the cached statement for this SQL, or compiles one if the slot is empty. While the first
// is out, a second request for the same SQL gets a statement of its own.
PreparedStatement Database::prepare(const std::string& sql) {
  // A full cache is emptied only while nothing is lent, because each lent statement holds the
  // address of its slot.
  if (lent_ == 0 && cache_.size() >= kCachedStatements && cache_.find(sql) == cache_.end()) cache_.clear();
  auto it = cache_.try_emplace(sql).first;
  std::unique_ptr<Statement> statement = std::move(it->second);
  if (!statement) statement = std::make_unique<Statement>(db_, sql);
  ++lent_;
  // Element addresses of an unordered_map survive rehashing: the slot stays valid.
  return PreparedStatement(this, &it->second, std::move(statement));
}

void Database::giveBack(std::unique_ptr<Statement>* slot, std::unique_ptr<Statement> statement) {
  --lent_;
  statement->reset();
  // If another statement for the same SQL came back first, the slot is taken and this one is
  // finalized.
  if (!*slot) *slot = std::move(statement);
}

PreparedStatement::~PreparedStatement() { release(); }

PreparedStatement::PreparedStatement(PreparedStatement&& other) noexcept
    : db_(other.db_), slot_(other.slot_), statement_(std::move(other.statement_)) {
  // Without its database the moved-from object returns nothing, so lent_ drops once per loan.
  other.db_ = nullptr;
}

PreparedStatement& PreparedStatement::operator=(PreparedStatement&& other) noexcept {
  if (this != &other) {
    // Its own statement goes back first, otherwise the loan would never be counted as returned.
    release();
    db_ = other.db_;
    slot_ = other.slot_;
    statement_ = std::move(other.statement_);
    other.db_ = nullptr;
  }
  return *this;
}

void PreparedStatement::release() {
  if (db_ && statement_) db_->giveBack(slot_, std::move(statement_));
  db_ = nullptr;
}

int64_t Database::changes() const { return sqlite3_changes64(db_); }
int64_t Database::totalChanges() const { return sqlite3_total_changes64(db_); }

// Inside a transaction already (a tool's, around the saves it makes), a transaction is a
// savepoint of it: its rollback undoes its own work, the outer one's undoes everything.
Transaction::Transaction(Database& db) : db_(db), nested_(sqlite3_get_autocommit(db.handle()) == 0) {
  // IMMEDIATE takes the write lock at the start, so a wait for another writer happens here and not
  // halfway through the work. Nested savepoints may share the name, as SQLite picks the latest
  // one.
  db_.exec(nested_ ? "SAVEPOINT tx" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!done_) {
    try {
      // ROLLBACK TO undoes the work but leaves the savepoint open, hence the RELEASE after it.
      // Errors are swallowed because a destructor must not throw.
      db_.exec(nested_ ? "ROLLBACK TO tx; RELEASE tx" : "ROLLBACK");
    } catch (...) {
    }
  }
}

void Transaction::commit() {
  db_.exec(nested_ ? "RELEASE tx" : "COMMIT");
  // Set only once the commit went through; if it throws, the destructor still rolls back.
  done_ = true;
}

}  // namespace vorlane::devserver
