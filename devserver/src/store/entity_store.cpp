// Entity records over SQLite: the tables, and the queries that answer pages, counts and single
// records. The batches that write records are in entity_writes.cpp.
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
using records::fromDb;
using records::loadRow;

// The kinds that LIKE compares directly; the others are cast to text first. Any is left out
// although createTables gives it a TEXT column.
bool isTextKind(FieldKind k) {
  return k != FieldKind::Number && k != FieldKind::Boolean && k != FieldKind::Any;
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

// Makes %, _ and the backslash literal in a LIKE pattern that declares the backslash as its
// escape: 50%_a becomes 50\%\_a. Without this a % typed by a user would match any run of
// characters.
std::string escapeLike(std::string_view s) {
  std::string out;
  for (char ch : s) {
    if (ch == '\\' || ch == '%' || ch == '_') out += '\\';
    out += ch;
  }
  return out;
}

// The whole string must be one finite number: "12.5" gives 12.5, while "12x" is refused because
// `end` stops before the last character, and "1e999" because it overflows to infinity.
std::optional<double> parseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// The operand of a comparison, typed as the column stores it.
Result<DbValue> operand(const Column& c, const std::string& text) {
  // toDb binds numbers as doubles too, so both sides of the comparison are numeric.
  if (c.kind == FieldKind::Number) {
    auto d = parseNumber(text);
    if (!d) return bad("Valeur numérique invalide pour " + c.name);
    return DbValue{*d};
  }
  // toDb stores booleans as 1 and 0, so the accepted spellings, in upper or lower case, map to
  // those integers.
  if (c.kind == FieldKind::Boolean) {
    std::string t = toLower(text);
    if (t == "true" || t == "1") return DbValue{int64_t{1}};
    if (t == "false" || t == "0") return DbValue{int64_t{0}};
    return bad("Valeur booléenne invalide pour " + c.name);
  }
  // The remaining kinds, dates included, compare as text, so < and > follow text order.
  return DbValue{text};
}

// Turns filter trees and sort or group paths into SQL text. A name enters the text only once the
// catalogue has resolved it; a value becomes a ? whose parameter is pushed in the order the marks
// appear. Refusals are thrown as Error, which fetch catches and returns. The catalogue and the
// principal are held by reference and must outlive the builder.
class QueryBuilder {
 public:
  QueryBuilder(const Catalog& cat, const Principal& who) : cat_(cat), who_(who) {}

  // Gives t1, t2 and so on, without reuse within one builder. fetch names the main table t0, so a
  // nested subquery can refer to an outer row without ambiguity.
  std::string alias() { return "t" + std::to_string(next_++); }

  // Called for conditions and for sort and group keys alike: even without showing a secret's
  // value, the rows that match or their order would tell something about it.
  void checkReadable(const EntityInfo& e, const Column& c) {
    if (!who_.admin && isSecretField(e, c.name)) throw Error(bad("Champ non autorisé : " + c.name));
  }

  // A condition on a (maybe dotted) field of the entity whose row is `alias`.
  std::string condition(const EntityInfo& e, const std::string& alias, std::string_view path,
                        const std::string& encoded, std::vector<DbValue>& params) {
    // Each dot crosses one relation and adds one nested IN. A path "X.Y" on t0 becomes t0.localKey
    // IN (SELECT t1.remoteKey FROM target t1 WHERE condition on t1.Y). Through a collection this
    // asks for at least one related record that matches. A negated value is negated inside the
    // subquery, so it asks for a related record that does not match, not for the absence of a
    // match.
    auto dot = path.find('.');
    if (dot != std::string_view::npos) {
      auto rel = cat_.relation(e, path.substr(0, dot));
      if (!rel) throw Error(bad("Relation inconnue : " + std::string(path.substr(0, dot))));
      std::string a = alias_for_sub();
      std::string inner = condition(*rel->target, a, path.substr(dot + 1), encoded, params);
      std::string matches = "SELECT " + a + "." + quoteIdent(rel->remoteKey) + " FROM " + quoteIdent(rel->target->table) + " " + a +
                            " WHERE " + inner;
      // A relation with a link table needs one more step: the target keys found so far select link
      // rows, and the owner keys of those rows are what the outer IN compares.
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
    // Parameters are bound by position, so each push must follow the order of the ? marks in the
    // final SQL. The operand is converted to the column's type first, and one that does not fit
    // ends the whole query.
    auto push = [&](const std::string& text) {
      auto v = operand(*c, text);
      if (!v) throw Error(v.error());
      params.push_back(*v);
    };
    switch (d.kind) {
      case filters::MatchKind::IsNull: expr = col + " IS NULL"; break;
      case filters::MatchKind::Like:
        // Matches the operand anywhere in the text: the operand 50% is bound as %50\%%. The
        // pattern is pushed directly, not through operand(), because a piece of a number need not
        // be valid for the column's kind.
        expr = (isTextKind(c->kind) ? col : "CAST(" + col + " AS TEXT)") + " LIKE ? ESCAPE '\\'";
        params.emplace_back("%" + escapeLike(d.operand) + "%");
        break;
      case filters::MatchKind::In: {
        // Three values give IN (?,?,?). An empty list gives IN (), which SQLite accepts and which
        // matches no row.
        expr = col + " IN (";
        for (size_t i = 0; i < d.values.size(); ++i) {
          expr += i ? ",?" : "?";
          push(d.values[i]);
        }
        expr += ")";
        break;
      }
      default: {
        // Equality also serves a kind that none of the tests below names.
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

  // Renders one group as its rules and subgroups joined by its Operator, AND when that is absent
  // or null. The result is in parentheses, so a subgroup keeps its meaning inside a parent with
  // the other operator. Nodes are rendered in their order in the body, which keeps `params` in
  // step with the marks.
  std::string group(const EntityInfo& e, const std::string& alias, const Value& g, std::vector<DbValue>& params,
                    int depth = 0) {
    // The root is depth 0, so 32 levels of subgroups are accepted; the limit bounds the recursion
    // that a body can cause.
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
          // Fields of the same Rule are joined by AND whatever the group's Operator is: a rule on
          // A and B followed by a rule on C in an OR group reads (A AND B) OR C.
          std::vector<std::string> ands;
          for (const auto& [field, value] : r->items()) {
            // A JSON number or boolean is written out as text so that it passes through the same
            // decoding as an encoded string.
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
    // An empty group is true for each row, so an empty subgroup makes an OR around it true as
    // well. fetch compares its filter with this exact text to leave the WHERE out of the count.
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
    // A collection is refused because a sort or group key must have one value per row, and a
    // subquery over several related records would not.
    if (!rel || rel->collection) throw Error(bad("Relation inconnue : " + std::string(path.substr(0, dot))));
    std::string a = alias_for_sub();
    // A related column is read by a correlated subquery, such as (SELECT t1.Y FROM target t1 WHERE
    // t1.Id = t0.localKey). It adds no row to the outer query, and gives NULL when the related
    // record is missing.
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

// An absent or null member is an empty list; a member of another type throws the Error that fetch
// returns.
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

// Absent and null both give nullopt, but an empty text is returned as such, so fetch tests for it
// separately.
std::optional<std::string> optText(const Value& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw Error(bad(std::string(key) + " doit être un texte"));
  return it->get<std::string>();
}

// Read as a double so that 2.0 is accepted as 2, while 2.5 is refused rather than cut.
int64_t optInt(const Value& body, const char* key, int64_t dflt) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return dflt;
  if (!it->is_number()) throw Error(bad(std::string(key) + " doit être un nombre"));
  double d = it->get<double>();
  if (d != std::floor(d)) throw Error(bad(std::string(key) + " doit être un entier"));
  return static_cast<int64_t>(d);
}

// Empty segments are kept: "a..b" gives "a", "" and "b", and an empty path gives one empty
// segment. The result therefore has a first element in each case, which fetch relies on when it
// takes the head of a path.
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

}  // namespace

EntityStore::EntityStore(Database& db) : db_(db), pages_(std::make_unique<PageCache>()) {}
// Defined here because the header only declares PageCache, and the unique_ptr needs the complete
// type to delete it.
EntityStore::~EntityStore() = default;

// Tables and indexes are made in one transaction, so a failure midway leaves none of this call's
// work. The call can be repeated, but a table that exists is left as it is: a column added to the
// catalogue later is not added to it.
void EntityStore::createTables() {
  Transaction tx(db_);
  for (const auto& e : catalog().entities()) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quoteIdent(e.table) + " (";
    for (size_t i = 0; i < e.columns.size(); ++i) {
      const Column& c = e.columns[i];
      // These types must agree with what toDb binds and fromDb expects: REAL for numbers, INTEGER
      // for 0 and 1, TEXT for the rest.
      std::string type = c.kind == FieldKind::Number ? "REAL" : c.kind == FieldKind::Boolean ? "INTEGER" : "TEXT";
      sql += (i ? ", " : "") + quoteIdent(c.name) + " " + type;
      // SQLite lets a text primary key hold NULL unless NOT NULL is written. A text key also
      // leaves the table its own rowid, which fetch uses to order and pick rows.
      if (c.name == "Id") sql += " PRIMARY KEY NOT NULL";
    }
    sql += ")";
    db_.exec(sql);
    for (const auto& col : indexedColumns(e)) {
      // Index names share one namespace across the database, hence the entity's name in front of
      // the column's.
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
    // The time runs from construction to the end of fetch's scope, so it covers counting, reading
    // and writing the page; below 30 ms nothing is done.
    if (std::chrono::steady_clock::now() - start_ < std::chrono::milliseconds(30)) return;
    // An exception that left a destructor would end the program, so a failing optimize is dropped
    // here.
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

// Checks the body and builds the SQL text first, then counts, then reads one page. With GroupBy
// the answer has one row per distinct key; otherwise the query picks rowids and PageWriter reads,
// embeds and writes the records. Errors thrown by the builder and the body readers are returned
// like the others; a DbError is not caught and reaches the caller.
Result<std::string> EntityStore::fetch(const EntityInfo& e, const Value& body, const Principal& who) {
  if (!body.is_object()) return bad("Le corps de la requête doit être un objet");
  OptimizeWhenSlow optimize(db_);
  try {
    QueryBuilder qb(catalog(), who);
    // Holds the values of `where` alone. Each query below binds them first, and the page queries
    // append LIMIT and OFFSET to a copy.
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
    // Page 1 is the first page, at offset 0; a smaller number would give a negative offset.
    if (page < 1) return bad("Page doit être au moins 1");
    // The lower bound also keeps the page count below from dividing by zero.
    if (pageSize < 1 || pageSize > 100000) return bad("PageSize doit être entre 1 et 100000");

    // An empty list means no projection: whole records are written.
    std::vector<const Column*> only;
    for (const auto& f : fields) {
      const Column* c = e.column(f);
      if (!c) return bad("Champ inconnu : " + f);
      only.push_back(c);
    }
    // A projection carries the Id even when Fields does not name it.
    if (!only.empty() && std::find(only.begin(), only.end(), e.idColumn()) == only.end()) only.push_back(e.idColumn());
    for (const auto& r : relations) {
      // Checked before anything runs, so that a bad name is a 400 on an empty page too.
      const EntityInfo* cur = &e;
      // Each segment is looked up on the entity that the one before it led to, so "a.b" needs b to
      // be a relation of a's target.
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
      // Only a last part reading asc or desc is taken as a direction: "Date-desc" sorts Date
      // downwards, while any other text after a dash stays part of the field name. Without a
      // direction the order is ascending.
      if (auto dash = field.rfind('-'); dash != std::string::npos) {
        std::string d = toLower(field.substr(dash + 1));
        if (d == "asc" || d == "desc") {
          dir = d == "asc" ? "ASC" : "DESC";
          field = field.substr(0, dash);
        }
      }
      // The trailing comma is for t0.rowid, which the page query adds after this key.
      order = qb.valueExpr(e, "t0", field) + " " + dir + ", ";
    }

    Value out = Value::object();
    int64_t total = 0;
    Value data = Value::array();
    if (groupBy && !groupBy->empty()) {
      std::string key = qb.valueExpr(e, "t0", *groupBy);
      {
        // The total is the number of groups, not of records: the inner query gives one row per key
        // and the outer one counts them.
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
      // Page 3 with a size of 10 skips (3 - 1) * 10 = 20 rows.
      p.emplace_back((page - 1) * pageSize);
      st->bindAll(p);
      // A direct column is read back by its kind, so a stored 1 becomes true for a Boolean. A
      // dotted key has no column in this entity and keeps its raw SQLite value: a related Boolean
      // appears as 0 or 1.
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
      // Ending the sort with the rowid makes the order total, so records with equal keys are
      // neither repeated nor missed from one page to the next while the data is unchanged.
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
      // The first segment of each path is the member of the page's own records under which that
      // relation hangs.
      for (const auto& r : relations) heads.push_back(splitPath(r)[0]);
      // The text is written directly instead of through a Value, with the same members as the
      // grouped answer further down; a change to one form needs the other.
      std::string text = "{\"Page\":";
      appendJsonText(text, Value(page));
      text += ",\"PageSize\":";
      appendJsonText(text, Value(pageSize));
      text += ",\"TotalItems\":";
      appendJsonText(text, Value(total));
      text += ",\"TotalPages\":";
      // Rounds up: 21 items by 10 give (21 + 9) / 10 = 3 pages, 20 give 2, and none give 0.
      appendJsonText(text, Value((total + pageSize - 1) / pageSize));
      text += ",\"Data\":[";
      if (only.empty()) {
        // Reserves the text in one go: what is written already, the records, a comma per row and
        // the closing two characters.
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

// A kind without its own name here is announced as string, and a column that points to no other
// entity has a null Target.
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

// Gives the distinct values of one column with the number of records holding each. NULL forms a
// group of its own and comes back as a null Value.
Result<Value> EntityStore::countField(const EntityInfo& e, const std::string& prop, const std::string& count,
                                      const std::string& orderBy, const Principal& who) {
  const Column* c = e.column(prop);
  if (!c) return bad("Champ inconnu : " + prop);
  if (!who.admin && isSecretField(e, c->name)) return bad("Champ non autorisé : " + c->name);
  int64_t limit = 100;
  // `count` arrives as text: "20" limits the answer to 20 values, an empty text leaves the default
  // of 100, and "0", "2.5" or "100001" are refused.
  if (!count.empty()) {
    auto n = parseNumber(count);
    if (!n || *n < 1 || *n != std::floor(*n) || *n > 100000) return bad("count invalide");
    limit = static_cast<int64_t>(*n);
  }
  // Anything other than asc, an empty text included, puts the most frequent values first.
  std::string dir = toLower(orderBy) == "asc" ? "ASC" : "DESC";
  // The 1 in ORDER BY is the first result column: values with equal counts are sorted by the value
  // itself, so the limit cuts at the same place each time.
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

// loadRow returns the record with its secrets, so they are masked here before it leaves the store.
std::optional<Value> EntityStore::get(const EntityInfo& e, const std::string& id, const Principal& who) {
  auto r = loadRow(db_, e, id);
  if (r && !who.admin) maskSecrets(e, *r);
  return r;
}

}  // namespace vorlane::devserver
