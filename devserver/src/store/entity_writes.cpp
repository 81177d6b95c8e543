// The store's writes: create and change batches (flat and nested, with the accounting freezes
// and the creator stamps), delete batches, and records inserted as given.
#include "store/entity_store.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "http/http.hpp"
#include "store/numbering.hpp"
#include "store/page_writer.hpp"
#include "vorlane/entities/id.hpp"
#include "vorlane/filters/filter.hpp"
#include "store/entity_records.hpp"

namespace vorlane::devserver {

using entities::FieldKind;

namespace {

using records::bad;
using records::loadRow;
using records::toDb;

// ---------------------------------------------------------------- accounting freezes

// Fields that settlement (receipts, credit notes, reminders) keeps writing on a frozen record.
const std::set<std::string>& invoiceWritableWhenFrozen() {
  // The names are compared exactly with the catalogue's column names. Changing a field that is not
  // listed refuses the whole entry, not just that field.
  static const std::set<std::string> s = {"PaidAmount", "NetToPay", "SettlementDate", "ReminderNumber",
                                          "LastReminderDate", "LastReminderDocument", "ToNotRemind", "SaveDate",
                                          "SaverUserId", "CeePaid", "AnahPaid", "FinancingPaid", "ArchivedAt",
                                          "ArchivedBy"};
  return s;
}
const std::set<std::string>& receiptWritableWhenFrozen() {
  // Read by writableWhenFrozen for receipts, with the same exact comparison of names as for
  // invoices.
  static const std::set<std::string> s = {"DispatchedAmount", "RemainingAmount", "TransferredtoAcoounting",
                                          "AccountingExportDate", "AccountingEntryDate", "DirectDebitExportDate",
                                          "ArchivedAt", "ArchivedBy"};
  return s;
}

// The reason a stored record is frozen, empty when it is not.
std::string frozenReason(const EntityInfo& e, const Value& stored) {
  if (e.registryName == "invoice" && stored.value("TransferredToAccounting", false) == true) {
    return "Facture transférée en comptabilité : elle n'est plus modifiable";
  }
  if (e.registryName == "paymentReceipt") {
    auto it = stored.find("BankDepositId");
    // A null or empty deposit id means the receipt has not been deposited, so it stays open to
    // changes.
    if (it != stored.end() && it->is_string() && !it->get<std::string>().empty()) {
      return "Encaissement en remise en banque : il n'est plus modifiable";
    }
  }
  return {};
}

// Answers false for entities without freeze rules, which has no effect since frozenReason gives no
// reason for them.
bool writableWhenFrozen(const EntityInfo& e, const std::string& field) {
  if (e.registryName == "invoice") return invoiceWritableWhenFrozen().count(field) > 0;
  if (e.registryName == "paymentReceipt") return receiptWritableWhenFrozen().count(field) > 0;
  return false;
}

// insertRow stamps these columns from the principal, and apply skips them on a stored record, so a
// body cannot set them either way.
bool isCreatorField(const std::string& name) {
  return name == "CreatorUserId" || name == "CreationUserId" || name == "CallCreatorUserId";
}

// ---------------------------------------------------------------- writes

// One row of every column of the entity, in column order; `verb` is "INSERT" or "INSERT OR REPLACE".
void insertColumns(Database& db, const EntityInfo& e, const std::vector<DbValue>& values, const std::string& verb) {
  // `values` must hold one element per column, in the order of e.columns; an untouched element is
  // bound as NULL. The text depends only on the entity and the verb, so the connection's statement
  // cache can reuse it.
  std::string sql = verb + " INTO " + quoteIdent(e.table) + " (";
  std::string marks;
  for (size_t i = 0; i < e.columns.size(); ++i) {
    sql += (i ? ", " : "") + quoteIdent(e.columns[i].name);
    marks += i ? ",?" : "?";
  }
  sql += ") VALUES (" + marks + ")";
  auto st = db.prepare(sql);
  st->bindAll(values);
  st->step();
}

// Carries a refusal from any depth of a Writer up to batch, which turns it into one skipped entry.
struct RecordError {
  std::vector<std::string> messages;
};

// Writes one entry of a batch together with its nested children, apply and applyCollection calling
// each other. A refusal is thrown at once and leaves the rows already written to the caller's
// savepoint. batch makes a new Writer for each entry, so the kept values and the log belong to
// that entry alone.
class Writer {
 public:
  Writer(Database& db, const Catalog& cat, const Principal& who, ChangeLog& changes)
      : db_(db), cat_(cat), who_(who), changes_(changes) {}

  // Applies one record (and its collections) in create or change mode; throws RecordError.
  // Returns the stored record without collections.
  Value apply(const EntityInfo& e, const Value& entry, bool createOnly, const Relation* parentLink = nullptr,
              const std::string* parentId = nullptr, int depth = 0) {
    // The entry itself is depth 0 and each nested collection adds one, so children are accepted
    // down to level 8.
    if (depth > 8) fail("Imbrication trop profonde");
    if (!entry.is_object()) fail("Enregistrement invalide");
    std::string id;
    // A missing or null Id means a new record, which gets a fresh id; an empty or non-text one is
    // refused.
    if (auto it = entry.find("Id"); it != entry.end() && !it->is_null()) {
      if (!it->is_string() || it->get<std::string>().empty()) fail("Id invalide");
      id = it->get<std::string>();
    } else {
      id = entities::newId();
    }
    // Split the members into column values and nested collections.
    std::vector<std::pair<const Column*, const Value*>> fields;
    std::vector<std::pair<Relation, const Value*>> collections;
    std::vector<std::string> names;
    for (const auto& [k, v] : entry.items()) {
      if (k == "Id") continue;
      // An array is a column value only for the kind Any. For other columns it falls through and
      // is looked up as a collection.
      if (const Column* c = e.column(k); c && (!v.is_array() || c->kind == FieldKind::Any)) {
        fields.emplace_back(c, &v);
        continue;
      }
      if (v.is_array()) {
        auto rel = cat_.relation(e, k);
        // A relation with a link table is not accepted here: children are attached by writing the
        // parent's id in their own row, which such a relation does not use.
        if (rel && rel->collection && !rel->via) {
          collections.emplace_back(*rel, &v);
          continue;
        }
        fail("Collection inconnue : " + k);
      }
      if (v.is_object()) continue;  // an embedded related record: not ours to write here
      fail("Champ inconnu : " + k);
    }
    if (parentLink) {
      // A child always belongs to the parent it is sent under.
      const Column* fk = e.column(parentLink->remoteKey);
      fields.erase(std::remove_if(fields.begin(), fields.end(), [&](auto& f) { return f.first == fk; }), fields.end());
      // `fields` holds pointers to values, so the parent's id needs a Value that stays alive until
      // the row is written.
      fields.emplace_back(fk, &keepValue(*parentId));
    }

    // In change mode an unknown id is not an error: the record is inserted under it. Only create
    // mode requires that the id be new.
    std::optional<Value> stored = loadRow(db_, e, id);
    if (stored && createOnly) fail("Un enregistrement avec cet identifiant existe déjà");
    if (stored && parentLink) {
      // Sending a child's Id under another parent does not move the child: the entry is refused.
      const Value& owner = (*stored)[parentLink->remoteKey];
      if (!owner.is_string() || owner.get<std::string>() != *parentId) fail("Cet enregistrement appartient à un autre document");
    }
    // Judged on the stored record, before any change, so a body cannot lift the freeze and edit
    // the record in the same save.
    std::string frozen = stored ? frozenReason(e, *stored) : std::string();

    Value result;
    if (!stored) {
      result = insertRow(e, id, fields);
      changes_.created(e.modelName, result);
    } else {
      // Collects the Id and the fields that really change, for the update event.
      Value partial = Value::object();
      partial["Id"] = id;
      std::vector<std::pair<const Column*, DbValue>> sets;
      for (auto& [c, v] : fields) {
        if (isCreatorField(c->name)) continue;  // stamped at creation, never from a body
        if (c->name == "SaverUserId") continue;
        const Value& before = (*stored)[c->name];
        Value after = *v;
        // Compared as numbers first, because 12 and 12.0 are the same value but may differ as JSON
        // text.
        if (c->kind == FieldKind::Number && after.is_number() && before.is_number() &&
            after.get<double>() == before.get<double>()) continue;
        // Unchanged fields are dropped before the freeze is checked, so a frozen record may be
        // sent back whole as long as only its writable fields differ.
        if (sameJsonText(before, after)) continue;
        if (!frozen.empty() && !writableWhenFrozen(e, c->name)) fail(frozen);
        auto dbv = toDb(*c, after);
        if (!dbv) fail(dbv.error().message);
        sets.emplace_back(c, *dbv);
        partial[c->name] = after;
      }
      // Sending a collection counts as saving the parent: its saver is stamped even when none of
      // its own columns changed.
      if (!sets.empty() || !collections.empty()) {
        if (const Column* saver = e.column("SaverUserId"); saver && saver->name == "SaverUserId" && !who_.userId.empty()) {
          sets.emplace_back(saver, DbValue{who_.userId});
          partial["SaverUserId"] = who_.userId;
        }
      }
      if (!sets.empty()) {
        std::string sql = "UPDATE " + quoteIdent(e.table) + " SET ";
        for (size_t i = 0; i < sets.size(); ++i) sql += (i ? ", " : "") + quoteIdent(sets[i].first->name) + " = ?";
        sql += " WHERE \"Id\" = ?";
        auto st = db_.prepare(sql);
        int n = 1;
        // The marks follow the order of `sets`, and the Id takes the last one, which is where `n`
        // stands after the loop.
        for (auto& [c, v] : sets) st->bind(n++, v);
        st->bind(n, id);
        st->step();
        if (partial.size() > 1) changes_.updated(e.modelName, partial);
      }
      // Read back from the table so that the result has the same form as any stored record,
      // including the columns the body left out.
      result = *loadRow(db_, e, id);
    }
    // Children come after the parent's row has been written. On a frozen parent, a collection that
    // is sent at all refuses the entry, even if nothing in it differs.
    for (auto& [rel, list] : collections) {
      if (!frozen.empty()) fail(frozen);
      applyCollection(e, id, rel, *list, depth);
    }
    return result;
  }

  void applyCollection(const EntityInfo& parent, const std::string& parentId, const Relation& rel, const Value& list,
                       int depth) {
    (void)parent;
    const EntityInfo& child = *rel.target;
    std::set<std::string> sent;
    for (const auto& item : list) {
      if (!item.is_object()) fail("Élément de collection invalide");
      Value withId = item;
      // The id is given here and not left to apply, because the sweep below must find it in
      // `sent`; otherwise the child just inserted would be deleted again.
      if (!withId.contains("Id") || withId["Id"].is_null()) withId["Id"] = entities::newId();
      if (!withId["Id"].is_string()) fail("Id invalide");
      sent.insert(withId["Id"].get<std::string>());
      // Children are applied in change mode even under a new parent, so one list may mix new and
      // stored records.
      apply(child, withId, false, &rel, &parentId, depth + 1);
    }
    // Saved children missing from a sent collection are deleted.
    auto st = db_.prepare("SELECT \"Id\" FROM " + quoteIdent(child.table) + " WHERE " + quoteIdent(rel.remoteKey) + " = ?");
    st->bind(1, parentId);
    // With A, B and C stored and A, C and a new D sent, only B ends up here; an empty list removes
    // all the children. The ids are gathered before the first DELETE so that the table is not
    // changed while it is being read.
    std::vector<std::string> gone;
    while (st->step()) {
      std::string id = st->getText(0);
      if (!sent.count(id)) gone.push_back(id);
    }
    for (const auto& id : gone) {
      auto del = db_.prepare("DELETE FROM " + quoteIdent(child.table) + " WHERE \"Id\" = ?");
      del->bind(1, id);
      del->step();
      changes_.deleted(child.modelName, id);
    }
  }

  // Builds the full row in steps: all NULL, then the Id, the body's fields, the user stamps and
  // the false booleans. A value of the wrong kind refuses the entry before anything is inserted.
  Value insertRow(const EntityInfo& e, const std::string& id, const std::vector<std::pair<const Column*, const Value*>>& fields) {
    std::vector<DbValue> values(e.columns.size());
    for (size_t i = 0; i < e.columns.size(); ++i) {
      if (e.columns[i].name == "Id") values[i] = id;
    }
    for (auto& [c, v] : fields) {
      // The subtraction gives the column's position, which holds only if `c` points into this same
      // entity's columns; apply gets its pointers from e.column.
      size_t idx = static_cast<size_t>(c - e.columns.data());
      if (isCreatorField(c->name) || c->name == "SaverUserId") continue;
      auto dbv = toDb(*c, *v);
      if (!dbv) fail(dbv.error().message);
      values[idx] = *dbv;
    }
    // The creator and saver are the token's user, whatever the body says.
    for (size_t i = 0; i < e.columns.size(); ++i) {
      const std::string& n = e.columns[i].name;
      // Without a user id the stamps are NULL; the body's value was already passed over above.
      if ((isCreatorField(n) || n == "SaverUserId")) values[i] = who_.userId.empty() ? DbValue{} : DbValue{who_.userId};
      // A boolean is never absent: a new record without one holds false.
      if (e.columns[i].kind == FieldKind::Boolean && std::holds_alternative<std::monostate>(values[i])) values[i] = int64_t{0};
    }
    // Done once the row is filled in and before it is inserted. A value given here is logged apart
    // from the created event that apply adds, so the sender can be told of it.
    if (auto given = giveNumber(db_, e, values, currentYear()))
      changes_.serverGiven(e.modelName, Value{{"Id", id}, {given->field, given->value}});
    insertColumns(db_, e, values, "INSERT");
    return *loadRow(db_, e, id);
  }

  // Does not return, so the code after a failed check can rely on what was checked.
  [[noreturn]] static void fail(const std::string& message) { throw RecordError{{message}}; }

 private:
  // Each Value has its own allocation, so its address stays the same when `kept_` grows. Storing
  // the values directly in the vector would leave earlier pointers in `fields` dangling.
  const Value& keepValue(const std::string& text) {
    kept_.push_back(std::make_unique<Value>(text));
    return *kept_.back();
  }
  Database& db_;
  const Catalog& cat_;
  const Principal& who_;
  ChangeLog& changes_;
  std::vector<std::unique_ptr<Value>> kept_;
};

// Isolates one entry of a batch: unless release() was called, its end undoes the entry's writes
// and keeps those of the entries before it. The name is fixed, and each savepoint ends before the
// next entry opens its own.
class Savepoint {
 public:
  explicit Savepoint(Database& db) : db_(db) { db_.exec("SAVEPOINT rec"); }
  ~Savepoint() {
    if (!done_) {
      // This may run while a refusal is being thrown, when a second exception leaving the
      // destructor would end the program.
      try {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE has to follow
        // to remove it.
        db_.exec("ROLLBACK TO rec");
        db_.exec("RELEASE rec");
      } catch (...) {
      }
    }
  }
  void release() {
    db_.exec("RELEASE rec");
    // Set only after the release succeeded; if it throws, the destructor still rolls back.
    done_ = true;
  }

 private:
  Database& db_;
  bool done_ = false;
};

// Used to report refused entries, which may be any JSON value: without an Id member the answer is
// null.
Value idOf(const Value& entry) {
  if (entry.is_object()) {
    auto it = entry.find("Id");
    if (it != entry.end()) return *it;
  }
  return nullptr;
}

// Entries are accepted or refused one by one: each has its own savepoint inside a single
// transaction, and a refusal becomes an item of SkippedModels while the others go on. Other
// exceptions pass through and roll the whole batch back.
Value batch(Database& db, const Catalog& cat, const EntityInfo& e, const Value& body, const Principal& who,
            ChangeLog& changes, bool createOnly) {
  Value done = Value::array();
  Value skipped = Value::array();
  Transaction tx(db);
  for (const auto& entry : body) {
    // Changes are logged here first and copied to `changes` only after the savepoint is released,
    // so a refused entry announces nothing that was undone.
    ChangeLog local;
    Savepoint sp(db);
    try {
      Writer w(db, cat, who, local);
      Value stored = w.apply(e, entry, createOnly);
      sp.release();
      if (!who.admin) maskSecrets(e, stored);
      done.push_back(std::move(stored));
      for (auto& ev : local.events("")) {
        std::string type = ev["modelType"];
        for (auto& r : ev["created"]) changes.created(type, r);
        for (auto& r : ev["updated"]) changes.updated(type, r);
        for (auto& r : ev["deleted"]) changes.deleted(type, r.get<std::string>());
      }
      for (auto& ev : local.serverGivenEvents("")) changes.serverGiven(ev["modelType"], ev["updated"][0]);
    } catch (const RecordError& err) {
      Value s = Value::object();
      s["Id"] = idOf(entry);
      s["Errors"] = err.messages;
      skipped.push_back(std::move(s));
    } catch (const DbError& err) {
      Value s = Value::object();
      s["Id"] = idOf(entry);
      // The answer carries a general message; SQLite's own text is not passed on.
      s["Errors"] = Value::array({"Erreur de la base de données"});
      skipped.push_back(std::move(s));
    }
  }
  // Commits even when some entries were refused, so that the accepted ones stay.
  tx.commit();
  Value out = Value::object();
  out[createOnly ? "CreatedModels" : "SyncedModels"] = std::move(done);
  // Must be read before `skipped` is moved into the answer, since afterwards it no longer holds
  // the refusals.
  bool ok = skipped.empty();
  out["SkippedModels"] = std::move(skipped);
  out["IsSuccess"] = ok;
  out["Message"] = ok ? "" : std::to_string(out["SkippedModels"].size()) + " enregistrement(s) refusé(s)";
  return out;
}

}  // namespace

// An entry whose Id is already stored is refused.
Value EntityStore::create(const EntityInfo& e, const Value& body, const Principal& who, ChangeLog& changes) {
  return batch(db_, catalog(), e, body, who, changes, true);
}

// Updates stored records and inserts those whose Id is unknown.
Value EntityStore::change(const EntityInfo& e, const Value& body, const Principal& who, ChangeLog& changes) {
  return batch(db_, catalog(), e, body, who, changes, false);
}

// Judges each item on its own: all the reasons against it are gathered first, and only an item
// without any is deleted, along with the relations it names. An item is either an id or an object
// with an id and a list of relations.
Value EntityStore::remove(const EntityInfo& e, const Value& body, const Principal& who, ChangeLog& changes) {
  (void)who;
  Value data = Value::array();
  Value result = Value::object();
  Value blocking = Value::array();
  bool all = true;
  Transaction tx(db_);
  for (const auto& item : body) {
    std::string id;
    std::vector<std::string> relations;
    if (item.is_string()) {
      id = item.get<std::string>();
    } else if (item.is_object()) {
      // When both spellings are present, "Id" wins because it is read last.
      for (const char* k : {"id", "Id"}) {
        if (auto it = item.find(k); it != item.end() && it->is_string()) id = it->get<std::string>();
      }
      for (const char* k : {"relations", "Relations"}) {
        if (auto it = item.find(k); it != item.end() && it->is_array()) {
          for (const auto& r : *it) {
            if (r.is_string()) relations.push_back(r.get<std::string>());
          }
        }
      }
    }
    std::vector<std::string> reasons;
    auto stored = id.empty() ? std::nullopt : loadRow(db_, e, id);
    std::vector<Relation> rels;
    if (id.empty()) reasons.push_back("Identifiant manquant");
    else if (!stored) reasons.push_back("Enregistrement introuvable");
    else {
      std::string frozen = frozenReason(e, *stored);
      if (!frozen.empty()) {
        reasons.push_back(e.registryName == "invoice" ? "Facture comptabilisée : suppression impossible" : frozen);
      }
      for (const auto& name : relations) {
        // Only a collection whose rows carry this record's id can be deleted with it; a relation
        // through a link table is refused.
        auto rel = catalog().relation(e, name);
        if (!rel || !rel->collection || rel->via) reasons.push_back("Relation inconnue : " + name);
        else rels.push_back(*rel);
      }
    }
    if (reasons.empty()) {
      // Records of other entities that still point to this one block its deletion, unless
      // they are deleted with it.
      for (const auto& other : catalog().entities()) {
        for (const auto& c : other.columns) {
          // Looks at each catalogue column that targets this model, so a reference declared later
          // is covered without a change here.
          if (c.target != e.modelName) continue;
          bool cascaded = false;
          for (const auto& r : rels) cascaded = cascaded || (r.target == &other && r.remoteKey == c.name);
          // Rows of a relation that is deleted along with the record do not block it.
          if (cascaded || (&other == &e && c.name == "Id")) continue;
          // The second condition leaves out the record itself, so one that points to its own id
          // can still be deleted.
          auto st = db_.prepare("SELECT COUNT(*) FROM " + quoteIdent(other.table) + " WHERE " + quoteIdent(c.name) +
                                " = ? AND \"Id\" <> ?");
          st->bind(1, id).bind(2, id);
          st->step();
          if (int64_t n = st->getInt(0); n > 0) {
            reasons.push_back("Utilisé par " + std::to_string(n) + " enregistrement(s) " + other.modelName + " (" + c.name + ")");
          }
        }
      }
    }
    bool ok = reasons.empty();
    if (ok) {
      for (const auto& r : rels) {
        // The children's ids are read before the DELETE because the log names each of them, and
        // afterwards the rows are gone.
        auto st = db_.prepare("SELECT \"Id\" FROM " + quoteIdent(r.target->table) + " WHERE " + quoteIdent(r.remoteKey) + " = ?");
        st->bind(1, id);
        std::vector<std::string> ids;
        while (st->step()) ids.push_back(st->getText(0));
        auto del = db_.prepare("DELETE FROM " + quoteIdent(r.target->table) + " WHERE " + quoteIdent(r.remoteKey) + " = ?");
        del->bind(1, id);
        del->step();
        for (const auto& cid : ids) changes.deleted(r.target->modelName, cid);
      }
      auto del = db_.prepare("DELETE FROM " + quoteIdent(e.table) + " WHERE \"Id\" = ?");
      del->bind(1, id);
      del->step();
      changes.deleted(e.modelName, id);
    }
    all = all && ok;
    Value d = Value::object();
    d["Id"] = id;
    d["IsSuccess"] = ok;
    // Message gives only the first reason; BlockingItems below lists them all.
    d["Message"] = ok ? std::string() : reasons.front();
    data.push_back(std::move(d));
    // An item without an id has no key here and appears only in Data and BlockingItems.
    if (!id.empty()) result[id] = ok;
    if (!ok) {
      Value b = Value::object();
      b["Id"] = id;
      b["Reasons"] = reasons;
      blocking.push_back(std::move(b));
    }
  }
  // Refused items have written nothing, so committing keeps the deletions of the others. A DbError
  // thrown before this line undoes them all.
  tx.commit();
  Value out = Value::object();
  out["Data"] = std::move(data);
  out["Result"] = std::move(result);
  out["IsSuccess"] = all;
  out["BlockingItems"] = std::move(blocking);
  out["Message"] = all ? "" : "Suppression refusée";
  return out;
}

// Writes the record without numbering, user stamps, freezes or change log. Members that match no
// column are ignored, and columns without a member are NULL, or false for a Boolean.
Status EntityStore::insert(const EntityInfo& e, const Value& record) {
  std::vector<DbValue> values(e.columns.size());
  for (size_t i = 0; i < e.columns.size(); ++i) {
    auto it = record.find(e.columns[i].name);
    if (it == record.end()) continue;
    auto v = toDb(e.columns[i], *it);
    if (!v) return v.error();
    values[i] = *v;
  }
  for (size_t i = 0; i < e.columns.size(); ++i) {
    if (e.columns[i].kind == FieldKind::Boolean && std::holds_alternative<std::monostate>(values[i])) values[i] = int64_t{0};
  }
  // A record with the same Id is replaced whole: columns missing from the new one do not keep
  // their old values.
  insertColumns(db_, e, values, "INSERT OR REPLACE");
  return okStatus();
}

}  // namespace vorlane::devserver
