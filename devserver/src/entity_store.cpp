// Entity records over SQLite.
#include "entity_store.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "http.hpp"
#include "numbering.hpp"
#include "page_writer.hpp"
#include "vorlane/entities/id.hpp"
#include "vorlane/filters/filter.hpp"

namespace vorlane::devserver {

using entities::FieldKind;

// ---------------------------------------------------------------- change log

ChangeLog::Lists& ChangeLog::lists(const std::string& modelType) {
  auto it = byType_.find(modelType);
  if (it == byType_.end()) {
    order_.push_back(modelType);
    it = byType_.emplace(modelType, Lists{}).first;
  }
  return it->second;
}
void ChangeLog::created(const std::string& t, Value r) { lists(t).created.push_back(std::move(r)); }
void ChangeLog::updated(const std::string& t, Value r) { lists(t).updated.push_back(std::move(r)); }
void ChangeLog::deleted(const std::string& t, const std::string& id) { lists(t).deleted.push_back(id); }
void ChangeLog::serverGiven(const std::string& t, Value partial) { serverGiven_.emplace_back(t, std::move(partial)); }

std::vector<Value> ChangeLog::serverGivenEvents(const std::string& modifiedBy) const {
  std::vector<Value> out;
  for (const auto& [t, partial] : serverGiven_)
    out.push_back(Value{{"modelType", t}, {"created", Value::array()}, {"updated", Value::array({partial})},
                        {"deleted", Value::array()}, {"modifiedBy", modifiedBy}});
  return out;
}

std::vector<Value> ChangeLog::events(const std::string& modifiedBy) const {
  std::vector<Value> out;
  for (const auto& t : order_) {
    const Lists& l = byType_.at(t);
    Value e = Value::object();
    e["modelType"] = t;
    e["created"] = l.created;
    e["updated"] = l.updated;
    e["deleted"] = l.deleted;
    e["modifiedBy"] = modifiedBy;
    out.push_back(std::move(e));
  }
  return out;
}

namespace {

Error bad(std::string message) { return invalidArgument(std::move(message)); }

bool isTextKind(FieldKind k) {
  return k != FieldKind::Number && k != FieldKind::Boolean && k != FieldKind::Any;
}

// A record's member as the value bound to its column.
Result<DbValue> toDb(const Column& c, const Value& v) {
  if (v.is_null()) return DbValue{};
  switch (c.kind) {
    case FieldKind::Number:
      if (v.is_number()) return DbValue{v.get<double>()};
      return bad("Le champ " + c.name + " attend un nombre");
    case FieldKind::Boolean:
      if (v.is_boolean()) return DbValue{int64_t{v.get<bool>() ? 1 : 0}};
      return bad("Le champ " + c.name + " attend un booléen");
    case FieldKind::Any:
      return DbValue{toJsonText(v)};
    default:
      if (v.is_string()) return DbValue{v.get<std::string>()};
      return bad("Le champ " + c.name + " attend un texte");
  }
}

Value fromDb(const Column& c, const Statement& st, int col) {
  if (st.isNull(col)) return nullptr;
  switch (c.kind) {
    case FieldKind::Boolean: return st.getInt(col) != 0;
    case FieldKind::Number: {
      DbValue v = st.get(col);
      if (auto* i = std::get_if<int64_t>(&v)) return *i;
      if (auto* d = std::get_if<double>(&v)) {
        double x = *d;
        if (std::floor(x) == x && std::fabs(x) < 9e15) return static_cast<int64_t>(x);
        return x;
      }
      return st.getText(col);
    }
    case FieldKind::Any: {
      auto parsed = parseJson(st.getText(col));
      if (parsed) return std::move(parsed).value();
      return st.getText(col);
    }
    default: return st.getText(col);
  }
}

std::string columnList(const EntityInfo& e, const std::string& alias) {
  std::string out;
  for (const auto& c : e.columns) {
    if (!out.empty()) out += ", ";
    out += alias + "." + quoteIdent(c.name);
  }
  return out;
}

Value readRecord(const EntityInfo& e, const Statement& st, const std::vector<const Column*>* only = nullptr) {
  Value r = Value::object();
  int i = 0;
  for (const auto& c : e.columns) {
    if (!only || std::find(only->begin(), only->end(), &c) != only->end()) r[c.name] = fromDb(c, st, i);
    ++i;
  }
  return r;
}

// Columns whose values point to another record, and the display field: indexed because
// lists filter, sort and embed through them.
std::vector<std::string> indexedColumns(const EntityInfo& e) {
  std::vector<std::string> out;
  for (const auto& c : e.columns) {
    if (!c.target.empty()) out.push_back(c.name);
  }
  return out;
}

struct SqlParts {
  std::string sql;
  std::vector<DbValue> params;
};

std::string escapeLike(std::string_view s) {
  std::string out;
  for (char ch : s) {
    if (ch == '\\' || ch == '%' || ch == '_') out += '\\';
    out += ch;
  }
  return out;
}

std::optional<double> parseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// The operand of a comparison, typed as the column stores it.
Result<DbValue> operand(const Column& c, const std::string& text) {
  if (c.kind == FieldKind::Number) {
    auto d = parseNumber(text);
    if (!d) return bad("Valeur numérique invalide pour " + c.name);
    return DbValue{*d};
  }
  if (c.kind == FieldKind::Boolean) {
    std::string t = toLower(text);
    if (t == "true" || t == "1") return DbValue{int64_t{1}};
    if (t == "false" || t == "0") return DbValue{int64_t{0}};
    return bad("Valeur booléenne invalide pour " + c.name);
  }
  return DbValue{text};
}

class QueryBuilder {
 public:
  QueryBuilder(const Catalog& cat, const Principal& who) : cat_(cat), who_(who) {}

  std::string alias() { return "t" + std::to_string(next_++); }

  void checkReadable(const EntityInfo& e, const Column& c) {
    if (!who_.admin && isSecretField(e, c.name)) throw Error(bad("Champ non autorisé : " + c.name));
  }

  // A condition on a (maybe dotted) field of the entity whose row is `alias`.
  std::string condition(const EntityInfo& e, const std::string& alias, std::string_view path,
                        const std::string& encoded, std::vector<DbValue>& params) {
    auto dot = path.find('.');
    if (dot != std::string_view::npos) {
      auto rel = cat_.relation(e, path.substr(0, dot));
      if (!rel) throw Error(bad("Relation inconnue : " + std::string(path.substr(0, dot))));
      std::string a = alias_for_sub();
      std::string inner = condition(*rel->target, a, path.substr(dot + 1), encoded, params);
      std::string matches = "SELECT " + a + "." + quoteIdent(rel->remoteKey) + " FROM " + quoteIdent(rel->target->table) + " " + a +
                            " WHERE " + inner;
      if (rel->via) {
        std::string j = alias_for_sub();
        matches = "SELECT " + j + "." + quoteIdent(rel->viaOwnerKey) + " FROM " + quoteIdent(rel->via->table) + " " + j + " WHERE " +
                  j + "." + quoteIdent(rel->viaTargetKey) + " IN (" + matches + ")";
      }
      return alias + "." + quoteIdent(rel->localKey) + " IN (" + matches + ")";
    }
    const Column* c = e.column(path);
    if (!c) throw Error(bad("Champ inconnu : " + std::string(path)));
    checkReadable(e, *c);
    std::string col = alias + "." + quoteIdent(c->name);
    filters::DecodedValue d = filters::parseEncodedValue(encoded);
    std::string expr;
    auto push = [&](const std::string& text) {
      auto v = operand(*c, text);
      if (!v) throw Error(v.error());
      params.push_back(*v);
    };
    switch (d.kind) {
      case filters::MatchKind::IsNull: expr = col + " IS NULL"; break;
      case filters::MatchKind::Like:
        expr = (isTextKind(c->kind) ? col : "CAST(" + col + " AS TEXT)") + " LIKE ? ESCAPE '\\'";
        params.emplace_back("%" + escapeLike(d.operand) + "%");
        break;
      case filters::MatchKind::In: {
        expr = col + " IN (";
        for (size_t i = 0; i < d.values.size(); ++i) {
          expr += i ? ",?" : "?";
          push(d.values[i]);
        }
        expr += ")";
        break;
      }
      default: {
        const char* op = "=";
        if (d.kind == filters::MatchKind::Less) op = "<";
        else if (d.kind == filters::MatchKind::LessOrEqual) op = "<=";
        else if (d.kind == filters::MatchKind::Greater) op = ">";
        else if (d.kind == filters::MatchKind::GreaterOrEqual) op = ">=";
        expr = col + " " + op + " ?";
        push(d.operand);
      }
    }
    // Negation keeps rows where the condition is unknown (a null compared with a value).
    return d.negated ? "((" + expr + ") IS NOT 1)" : "(" + expr + ")";
  }

  std::string group(const EntityInfo& e, const std::string& alias, const Value& g, std::vector<DbValue>& params,
                    int depth = 0) {
    if (depth > 32) throw Error(bad("Filtre trop profond"));
    if (!g.is_object()) throw Error(bad("Filtre invalide"));
    std::string op = "AND";
    if (auto it = g.find("Operator"); it != g.end() && !it->is_null()) {
      if (!it->is_string()) throw Error(bad("Opérateur de filtre invalide"));
      std::string o = toLower(it->get<std::string>());
      if (o == "or") op = "OR";
      else if (o != "and") throw Error(bad("Opérateur de filtre invalide"));
    }
    std::vector<std::string> parts;
    if (auto it = g.find("Conditions"); it != g.end() && !it->is_null()) {
      if (!it->is_array()) throw Error(bad("Conditions de filtre invalides"));
      for (const auto& node : *it) {
        if (!node.is_object()) throw Error(bad("Condition de filtre invalide"));
        if (auto r = node.find("Rule"); r != node.end()) {
          if (!r->is_object() || r->empty()) throw Error(bad("Règle de filtre invalide"));
          std::vector<std::string> ands;
          for (const auto& [field, value] : r->items()) {
            std::string text = value.is_string() ? value.get<std::string>() : toText(value);
            ands.push_back(condition(e, alias, field, text, params));
          }
          parts.push_back(ands.size() == 1 ? ands[0] : "(" + join(ands, " AND ") + ")");
        } else if (auto gr = node.find("Group"); gr != node.end()) {
          parts.push_back(group(e, alias, *gr, params, depth + 1));
        } else {
          throw Error(bad("Condition de filtre invalide"));
        }
      }
    }
    if (parts.empty()) return "1";
    return "(" + join(parts, " " + op + " ") + ")";
  }

  // A sort or group key: a column, or a column reached through many-to-one relations.
  std::string valueExpr(const EntityInfo& e, const std::string& alias, std::string_view path) {
    auto dot = path.find('.');
    if (dot == std::string_view::npos) {
      const Column* c = e.column(path);
      if (!c) throw Error(bad("Champ inconnu : " + std::string(path)));
      checkReadable(e, *c);
      return alias + "." + quoteIdent(c->name);
    }
    auto rel = cat_.relation(e, path.substr(0, dot));
    if (!rel || rel->collection) throw Error(bad("Relation inconnue : " + std::string(path.substr(0, dot))));
    std::string a = alias_for_sub();
    return "(SELECT " + valueExpr(*rel->target, a, path.substr(dot + 1)) + " FROM " + quoteIdent(rel->target->table) +
           " " + a + " WHERE " + a + ".\"Id\" = " + alias + "." + quoteIdent(rel->localKey) + ")";
  }

  static std::string join(const std::vector<std::string>& v, const std::string& sep) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += (i ? sep : "") + v[i];
    return out;
  }

 private:
  std::string alias_for_sub() { return alias(); }
  const Catalog& cat_;
  const Principal& who_;
  int next_ = 1;
};

std::vector<std::string> stringList(const Value& body, const char* key) {
  std::vector<std::string> out;
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return out;
  if (!it->is_array()) throw Error(bad(std::string(key) + " doit être une liste"));
  for (const auto& v : *it) {
    if (!v.is_string()) throw Error(bad(std::string(key) + " doit être une liste de textes"));
    out.push_back(v.get<std::string>());
  }
  return out;
}

std::optional<std::string> optText(const Value& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw Error(bad(std::string(key) + " doit être un texte"));
  return it->get<std::string>();
}

int64_t optInt(const Value& body, const char* key, int64_t dflt) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return dflt;
  if (!it->is_number()) throw Error(bad(std::string(key) + " doit être un nombre"));
  double d = it->get<double>();
  if (d != std::floor(d)) throw Error(bad(std::string(key) + " doit être un entier"));
  return static_cast<int64_t>(d);
}

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    if (dot == std::string::npos) dot = path.size();
    out.push_back(path.substr(start, dot - start));
    start = dot + 1;
  }
  return out;
}

std::optional<Value> loadRow(Database& db, const EntityInfo& e, const std::string& id) {
  auto st = db.prepare("SELECT " + columnList(e, "t") + " FROM " + quoteIdent(e.table) + " t WHERE t.\"Id\" = ?");
  st->bind(1, id);
  if (!st->step()) return std::nullopt;
  return readRecord(e, *st);
}

// ---------------------------------------------------------------- accounting freezes

// Fields that settlement (receipts, credit notes, reminders) keeps writing on a frozen record.
const std::set<std::string>& invoiceWritableWhenFrozen() {
  static const std::set<std::string> s = {"PaidAmount", "NetToPay", "SettlementDate", "ReminderNumber",
                                          "LastReminderDate", "LastReminderDocument", "ToNotRemind", "SaveDate",
                                          "SaverUserId", "CeePaid", "AnahPaid", "FinancingPaid", "ArchivedAt",
                                          "ArchivedBy"};
  return s;
}
const std::set<std::string>& receiptWritableWhenFrozen() {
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
    if (it != stored.end() && it->is_string() && !it->get<std::string>().empty()) {
      return "Encaissement en remise en banque : il n'est plus modifiable";
    }
  }
  return {};
}

bool writableWhenFrozen(const EntityInfo& e, const std::string& field) {
  if (e.registryName == "invoice") return invoiceWritableWhenFrozen().count(field) > 0;
  if (e.registryName == "paymentReceipt") return receiptWritableWhenFrozen().count(field) > 0;
  return false;
}

bool isCreatorField(const std::string& name) {
  return name == "CreatorUserId" || name == "CreationUserId" || name == "CallCreatorUserId";
}

// ---------------------------------------------------------------- writes

struct RecordError {
  std::vector<std::string> messages;
};

class Writer {
 public:
  Writer(Database& db, const Catalog& cat, const Principal& who, ChangeLog& changes)
      : db_(db), cat_(cat), who_(who), changes_(changes) {}

  // Applies one record (and its collections) in create or change mode; throws RecordError.
  // Returns the stored record without collections.
  Value apply(const EntityInfo& e, const Value& entry, bool createOnly, const Relation* parentLink = nullptr,
              const std::string* parentId = nullptr, int depth = 0) {
    if (depth > 8) fail("Imbrication trop profonde");
    if (!entry.is_object()) fail("Enregistrement invalide");
    std::string id;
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
      if (const Column* c = e.column(k); c && (!v.is_array() || c->kind == FieldKind::Any)) {
        fields.emplace_back(c, &v);
        continue;
      }
      if (v.is_array()) {
        auto rel = cat_.relation(e, k);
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
      fields.emplace_back(fk, &keepValue(*parentId));
    }

    std::optional<Value> stored = loadRow(db_, e, id);
    if (stored && createOnly) fail("Un enregistrement avec cet identifiant existe déjà");
    if (stored && parentLink) {
      const Value& owner = (*stored)[parentLink->remoteKey];
      if (!owner.is_string() || owner.get<std::string>() != *parentId) fail("Cet enregistrement appartient à un autre document");
    }
    std::string frozen = stored ? frozenReason(e, *stored) : std::string();

    Value result;
    if (!stored) {
      result = insertRow(e, id, fields);
      changes_.created(e.modelName, result);
    } else {
      Value partial = Value::object();
      partial["Id"] = id;
      std::vector<std::pair<const Column*, DbValue>> sets;
      for (auto& [c, v] : fields) {
        if (isCreatorField(c->name)) continue;  // stamped at creation, never from a body
        if (c->name == "SaverUserId") continue;
        const Value& before = (*stored)[c->name];
        Value after = *v;
        if (c->kind == FieldKind::Number && after.is_number() && before.is_number() &&
            after.get<double>() == before.get<double>()) continue;
        if (sameJsonText(before, after)) continue;
        if (!frozen.empty() && !writableWhenFrozen(e, c->name)) fail(frozen);
        auto dbv = toDb(*c, after);
        if (!dbv) fail(dbv.error().message);
        sets.emplace_back(c, *dbv);
        partial[c->name] = after;
      }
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
        for (auto& [c, v] : sets) st->bind(n++, v);
        st->bind(n, id);
        st->step();
        if (partial.size() > 1) changes_.updated(e.modelName, partial);
      }
      result = *loadRow(db_, e, id);
    }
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
      if (!withId.contains("Id") || withId["Id"].is_null()) withId["Id"] = entities::newId();
      if (!withId["Id"].is_string()) fail("Id invalide");
      sent.insert(withId["Id"].get<std::string>());
      apply(child, withId, false, &rel, &parentId, depth + 1);
    }
    // Saved children missing from a sent collection are deleted.
    auto st = db_.prepare("SELECT \"Id\" FROM " + quoteIdent(child.table) + " WHERE " + quoteIdent(rel.remoteKey) + " = ?");
    st->bind(1, parentId);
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

  Value insertRow(const EntityInfo& e, const std::string& id, const std::vector<std::pair<const Column*, const Value*>>& fields) {
    std::vector<DbValue> values(e.columns.size());
    for (size_t i = 0; i < e.columns.size(); ++i) {
      if (e.columns[i].name == "Id") values[i] = id;
    }
    for (auto& [c, v] : fields) {
      size_t idx = static_cast<size_t>(c - e.columns.data());
      if (isCreatorField(c->name) || c->name == "SaverUserId") continue;
      auto dbv = toDb(*c, *v);
      if (!dbv) fail(dbv.error().message);
      values[idx] = *dbv;
    }
    // The creator and saver are the token's user, whatever the body says.
    for (size_t i = 0; i < e.columns.size(); ++i) {
      const std::string& n = e.columns[i].name;
      if ((isCreatorField(n) || n == "SaverUserId")) values[i] = who_.userId.empty() ? DbValue{} : DbValue{who_.userId};
      // A boolean is never absent: a new record without one holds false.
      if (e.columns[i].kind == FieldKind::Boolean && std::holds_alternative<std::monostate>(values[i])) values[i] = int64_t{0};
    }
    if (auto given = giveNumber(db_, e, values, currentYear()))
      changes_.serverGiven(e.modelName, Value{{"Id", id}, {given->field, given->value}});
    std::string sql = "INSERT INTO " + quoteIdent(e.table) + " (";
    std::string marks;
    for (size_t i = 0; i < e.columns.size(); ++i) {
      sql += (i ? ", " : "") + quoteIdent(e.columns[i].name);
      marks += i ? ",?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    auto st = db_.prepare(sql);
    st->bindAll(values);
    st->step();
    return *loadRow(db_, e, id);
  }

  [[noreturn]] static void fail(const std::string& message) { throw RecordError{{message}}; }

 private:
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

class Savepoint {
 public:
  explicit Savepoint(Database& db) : db_(db) { db_.exec("SAVEPOINT rec"); }
  ~Savepoint() {
    if (!done_) {
      try {
        db_.exec("ROLLBACK TO rec");
        db_.exec("RELEASE rec");
      } catch (...) {
      }
    }
  }
  void release() {
    db_.exec("RELEASE rec");
    done_ = true;
  }

 private:
  Database& db_;
  bool done_ = false;
};

Value idOf(const Value& entry) {
  if (entry.is_object()) {
    auto it = entry.find("Id");
    if (it != entry.end()) return *it;
  }
  return nullptr;
}

Value batch(Database& db, const Catalog& cat, const EntityInfo& e, const Value& body, const Principal& who,
            ChangeLog& changes, bool createOnly) {
  Value done = Value::array();
  Value skipped = Value::array();
  Transaction tx(db);
  for (const auto& entry : body) {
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
      s["Errors"] = Value::array({"Erreur de la base de données"});
      skipped.push_back(std::move(s));
    }
  }
  tx.commit();
  Value out = Value::object();
  out[createOnly ? "CreatedModels" : "SyncedModels"] = std::move(done);
  bool ok = skipped.empty();
  out["SkippedModels"] = std::move(skipped);
  out["IsSuccess"] = ok;
  out["Message"] = ok ? "" : std::to_string(out["SkippedModels"].size()) + " enregistrement(s) refusé(s)";
  return out;
}

}  // namespace

// ---------------------------------------------------------------- store

EntityStore::EntityStore(Database& db) : db_(db), pages_(std::make_unique<PageCache>()) {}
EntityStore::~EntityStore() = default;

void EntityStore::createTables() {
  Transaction tx(db_);
  for (const auto& e : catalog().entities()) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quoteIdent(e.table) + " (";
    for (size_t i = 0; i < e.columns.size(); ++i) {
      const Column& c = e.columns[i];
      std::string type = c.kind == FieldKind::Number ? "REAL" : c.kind == FieldKind::Boolean ? "INTEGER" : "TEXT";
      sql += (i ? ", " : "") + quoteIdent(c.name) + " " + type;
      if (c.name == "Id") sql += " PRIMARY KEY NOT NULL";
    }
    sql += ")";
    db_.exec(sql);
    for (const auto& col : indexedColumns(e)) {
      db_.exec("CREATE INDEX IF NOT EXISTS " + quoteIdent("ix_" + e.registryName + "_" + col) + " ON " +
               quoteIdent(e.table) + " (" + quoteIdent(col) + ")");
    }
  }
  tx.commit();
}

namespace {

// A slow page may have been planned without statistics on a table written in bulk since it was
// last analysed (an index chosen for an OR of lists, then a seek for every row it names):
// SQLite's optimize analyses the tables that need it, so the next pages are planned with them.
class OptimizeWhenSlow {
 public:
  explicit OptimizeWhenSlow(Database& db) : db_(db), start_(std::chrono::steady_clock::now()) {}
  OptimizeWhenSlow(const OptimizeWhenSlow&) = delete;
  OptimizeWhenSlow& operator=(const OptimizeWhenSlow&) = delete;
  ~OptimizeWhenSlow() {
    if (std::chrono::steady_clock::now() - start_ < std::chrono::milliseconds(30)) return;
    try {
      db_.exec("PRAGMA optimize");
    } catch (...) {
      // Statistics are an aid to the planner: a page is answered without them too.
    }
  }

 private:
  Database& db_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

Result<std::string> EntityStore::fetch(const EntityInfo& e, const Value& body, const Principal& who) {
  if (!body.is_object()) return bad("Le corps de la requête doit être un objet");
  OptimizeWhenSlow optimize(db_);
  try {
    QueryBuilder qb(catalog(), who);
    std::vector<DbValue> params;
    std::string where = "1";
    if (auto it = body.find("Filters"); it != body.end() && !it->is_null()) where = qb.group(e, "t0", *it, params);
    auto relations = stringList(body, "Relations");
    auto fields = stringList(body, "Fields");
    auto virtuals = stringList(body, "Virtuals");
    for (const auto& v : virtuals) {
      // No computed field is offered; their names are still checked, never used.
      if (!isIdentifier(v)) return bad("Champ virtuel invalide : " + v);
    }
    auto orderBy = optText(body, "OrderBy");
    auto groupBy = optText(body, "GroupBy");
    int64_t page = optInt(body, "Page", 1);
    int64_t pageSize = optInt(body, "PageSize", 10);
    if (page < 1) return bad("Page doit être au moins 1");
    if (pageSize < 1 || pageSize > 100000) return bad("PageSize doit être entre 1 et 100000");

    std::vector<const Column*> only;
    for (const auto& f : fields) {
      const Column* c = e.column(f);
      if (!c) return bad("Champ inconnu : " + f);
      only.push_back(c);
    }
    if (!only.empty() && std::find(only.begin(), only.end(), e.idColumn()) == only.end()) only.push_back(e.idColumn());
    for (const auto& r : relations) {
      // Checked before anything runs, so that a bad name is a 400 on an empty page too.
      const EntityInfo* cur = &e;
      for (const auto& seg : splitPath(r)) {
        auto rel = catalog().relation(*cur, seg);
        if (!rel) return bad("Relation inconnue : " + r);
        cur = rel->target;
      }
    }

    std::string order;
    if (orderBy && !orderBy->empty()) {
      std::string field = *orderBy;
      std::string dir = "ASC";
      if (auto dash = field.rfind('-'); dash != std::string::npos) {
        std::string d = toLower(field.substr(dash + 1));
        if (d == "asc" || d == "desc") {
          dir = d == "asc" ? "ASC" : "DESC";
          field = field.substr(0, dash);
        }
      }
      order = qb.valueExpr(e, "t0", field) + " " + dir + ", ";
    }

    Value out = Value::object();
    int64_t total = 0;
    Value data = Value::array();
    if (groupBy && !groupBy->empty()) {
      std::string key = qb.valueExpr(e, "t0", *groupBy);
      {
        auto st = db_.prepare("SELECT COUNT(*) FROM (SELECT 1 FROM " + quoteIdent(e.table) + " t0 WHERE " + where +
                              " GROUP BY " + key + ")");
        st->bindAll(params);
        st->step();
        total = st->getInt(0);
      }
      auto st = db_.prepare("SELECT " + key + ", COUNT(*) FROM " + quoteIdent(e.table) + " t0 WHERE " + where +
                            " GROUP BY " + key + " ORDER BY " + key + " LIMIT ? OFFSET ?");
      std::vector<DbValue> p = params;
      p.emplace_back(pageSize);
      p.emplace_back((page - 1) * pageSize);
      st->bindAll(p);
      const Column* gc = groupBy->find('.') == std::string::npos ? e.column(*groupBy) : nullptr;
      while (st->step()) {
        Value row = Value::object();
        if (gc) row[gc->name] = fromDb(*gc, *st, 0);
        else {
          DbValue v = st->get(0);
          if (auto* s = std::get_if<std::string>(&v)) row[*groupBy] = *s;
          else if (auto* i = std::get_if<int64_t>(&v)) row[*groupBy] = *i;
          else if (auto* d = std::get_if<double>(&v)) row[*groupBy] = *d;
          else row[*groupBy] = nullptr;
        }
        row["Count"] = st->getInt(1);
        data.push_back(std::move(row));
      }
    } else {
      {
        // Without a filter SQLite counts the pages of the smallest index instead of stepping rows.
        std::string filter = where == "1" ? std::string() : " WHERE " + where;
        auto st = db_.prepare("SELECT COUNT(*) FROM " + quoteIdent(e.table) + " t0" + filter);
        st->bindAll(params);
        st->step();
        total = st->getInt(0);
      }
      pages_->refresh(db_);
      auto st = db_.prepare("SELECT t0.rowid FROM " + quoteIdent(e.table) + " t0 WHERE " + where +
                            " ORDER BY " + order + "t0.rowid LIMIT ? OFFSET ?");
      std::vector<DbValue> p = params;
      p.emplace_back(pageSize);
      p.emplace_back((page - 1) * pageSize);
      st->bindAll(p);
      PageWriter pages(db_, *pages_, who);
      std::vector<uint32_t> rows = pages.readRows(e, *st);
      for (const auto& r : relations) pages.embed(e, rows, splitPath(r));
      // Projection after embedding: the keys that relations need are read first.
      std::vector<std::string> heads;
      for (const auto& r : relations) heads.push_back(splitPath(r)[0]);
      std::string text = "{\"Page\":";
      appendJsonText(text, Value(page));
      text += ",\"PageSize\":";
      appendJsonText(text, Value(pageSize));
      text += ",\"TotalItems\":";
      appendJsonText(text, Value(total));
      text += ",\"TotalPages\":";
      appendJsonText(text, Value((total + pageSize - 1) / pageSize));
      text += ",\"Data\":[";
      if (only.empty()) {
        size_t size = text.size() + rows.size() + 2;
        for (uint32_t r : rows) size += pages.writtenSize(r);
        text.reserve(size);
      }
      for (size_t i = 0; i < rows.size(); ++i) {
        if (i) text += ',';
        if (only.empty()) pages.write(text, rows[i]);
        else pages.writeProjected(text, rows[i], only, heads);
      }
      text += "]}";
      return text;
    }
    out["Page"] = page;
    out["PageSize"] = pageSize;
    out["TotalItems"] = total;
    out["TotalPages"] = (total + pageSize - 1) / pageSize;
    out["Data"] = std::move(data);
    return toJsonText(out);
  } catch (const Error& e2) {
    return e2;
  }
}

Value EntityStore::create(const EntityInfo& e, const Value& body, const Principal& who, ChangeLog& changes) {
  return batch(db_, catalog(), e, body, who, changes, true);
}

Value EntityStore::change(const EntityInfo& e, const Value& body, const Principal& who, ChangeLog& changes) {
  return batch(db_, catalog(), e, body, who, changes, false);
}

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
          if (c.target != e.modelName) continue;
          bool cascaded = false;
          for (const auto& r : rels) cascaded = cascaded || (r.target == &other && r.remoteKey == c.name);
          if (cascaded || (&other == &e && c.name == "Id")) continue;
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
    d["Message"] = ok ? std::string() : reasons.front();
    data.push_back(std::move(d));
    if (!id.empty()) result[id] = ok;
    if (!ok) {
      Value b = Value::object();
      b["Id"] = id;
      b["Reasons"] = reasons;
      blocking.push_back(std::move(b));
    }
  }
  tx.commit();
  Value out = Value::object();
  out["Data"] = std::move(data);
  out["Result"] = std::move(result);
  out["IsSuccess"] = all;
  out["BlockingItems"] = std::move(blocking);
  out["Message"] = all ? "" : "Suppression refusée";
  return out;
}

Value EntityStore::props(const EntityInfo& e) const {
  Value out = Value::array();
  for (const auto& c : e.columns) {
    Value p = Value::object();
    p["Name"] = c.name;
    const char* type = "string";
    if (c.kind == FieldKind::Number) type = "number";
    else if (c.kind == FieldKind::Boolean) type = "boolean";
    else if (c.kind == FieldKind::Date) type = "date";
    else if (c.kind == FieldKind::Uuid || c.kind == FieldKind::Guid) type = "guid";
    else if (c.kind == FieldKind::Any) type = "object";
    p["Type"] = type;
    p["Target"] = c.target.empty() ? Value(nullptr) : Value(c.target);
    out.push_back(std::move(p));
  }
  return out;
}

Result<Value> EntityStore::countField(const EntityInfo& e, const std::string& prop, const std::string& count,
                                      const std::string& orderBy, const Principal& who) {
  const Column* c = e.column(prop);
  if (!c) return bad("Champ inconnu : " + prop);
  if (!who.admin && isSecretField(e, c->name)) return bad("Champ non autorisé : " + c->name);
  int64_t limit = 100;
  if (!count.empty()) {
    auto n = parseNumber(count);
    if (!n || *n < 1 || *n != std::floor(*n) || *n > 100000) return bad("count invalide");
    limit = static_cast<int64_t>(*n);
  }
  std::string dir = toLower(orderBy) == "asc" ? "ASC" : "DESC";
  auto st = db_.prepare("SELECT " + quoteIdent(c->name) + ", COUNT(*) AS n FROM " + quoteIdent(e.table) + " GROUP BY " +
                        quoteIdent(c->name) + " ORDER BY n " + dir + ", 1 LIMIT ?");
  st->bind(1, limit);
  Value out = Value::array();
  while (st->step()) {
    Value row = Value::object();
    row["Value"] = fromDb(*c, *st, 0);
    row["Count"] = st->getInt(1);
    out.push_back(std::move(row));
  }
  return out;
}

std::optional<Value> EntityStore::get(const EntityInfo& e, const std::string& id, const Principal& who) {
  auto r = loadRow(db_, e, id);
  if (r && !who.admin) maskSecrets(e, *r);
  return r;
}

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
  std::string sql = "INSERT OR REPLACE INTO " + quoteIdent(e.table) + " (";
  std::string marks;
  for (size_t i = 0; i < e.columns.size(); ++i) {
    sql += (i ? ", " : "") + quoteIdent(e.columns[i].name);
    marks += i ? ",?" : "?";
  }
  sql += ") VALUES (" + marks + ")";
  auto st = db_.prepare(sql);
  st->bindAll(values);
  st->step();
  return okStatus();
}

}  // namespace vorlane::devserver
