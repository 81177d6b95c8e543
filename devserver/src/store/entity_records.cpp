// Records' members to and from their columns.
#include "store/entity_records.hpp"

#include <algorithm>
#include <cmath>

#include "http/http.hpp"

namespace vorlane::devserver::records {

using entities::FieldKind;

Error bad(std::string message) { return invalidArgument(std::move(message)); }

// A JSON null is bound as SQL NULL for a column of any kind. Otherwise the member's JSON type must
// match the column's kind, with no conversion: the text "12" is refused by a Number column.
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

// `col` is a position in the statement's result, not in the entity: the caller must have selected
// `c` there.
Value fromDb(const Column& c, const Statement& st, int col) {
  if (st.isNull(col)) return nullptr;
  switch (c.kind) {
    case FieldKind::Boolean: return st.getInt(col) != 0;
    case FieldKind::Number: {
      DbValue v = st.get(col);
      if (auto* i = std::get_if<int64_t>(&v)) return *i;
      if (auto* d = std::get_if<double>(&v)) {
        double x = *d;
        // Number columns are declared REAL, so a stored 12 comes back as 12.0 and is returned as
        // the integer 12, while 12.5 stays a real. Below 9e15 whole doubles are exact, so the cast
        // loses nothing.
        if (std::floor(x) == x && std::fabs(x) < 9e15) return static_cast<int64_t>(x);
        return x;
      }
      return st.getText(col);
    }
    case FieldKind::Any: {
      auto parsed = parseJson(st.getText(col));
      // Text that does not parse is returned as a plain string instead of failing the record.
      if (parsed) return std::move(parsed).value();
      return st.getText(col);
    }
    default: return st.getText(col);
  }
}
namespace {

std::string columnList(const EntityInfo& e, const std::string& alias) {
  std::string out;
  for (const auto& c : e.columns) {
    if (!out.empty()) out += ", ";
    out += alias + "." + quoteIdent(c.name);
  }
  return out;
}

// Result column i must be entity column i, the order columnList writes, so `i` advances even past
// a column that `only` leaves out.
Value readRecord(const EntityInfo& e, const Statement& st, const std::vector<const Column*>* only = nullptr) {
  Value r = Value::object();
  int i = 0;
  for (const auto& c : e.columns) {
    if (!only || std::find(only->begin(), only->end(), &c) != only->end()) r[c.name] = fromDb(c, st, i);
    ++i;
  }
  return r;
}

}  // namespace

std::optional<Value> loadRow(Database& db, const EntityInfo& e, const std::string& id) {
  auto st = db.prepare("SELECT " + columnList(e, "t") + " FROM " + quoteIdent(e.table) + " t WHERE t.\"Id\" = ?");
  st->bind(1, id);
  if (!st->step()) return std::nullopt;
  return readRecord(e, *st);
}

}  // namespace vorlane::devserver::records
