/*
 * Gives a tool one run object through which it reads its parameters, loads records, writes changes
 * and builds its report. The parameter getters return typed values or throw ParameterError.
 * Records are loaded, created, changed and removed through the entity store on behalf of the same
 * principal, and writes also hand it the change log. An accepted write raises a counter of its
 * entity, while a refused one throws ToolFailure, which ends the tool unless it catches it. The
 * free functions at the end read record fields leniently, giving an empty, zero or false value
 * where the field is absent.
 */
#include "tools/tool_kit.hpp"

#include <cmath>

#include "vorlane/dates/dates.hpp"
#include "vorlane/model/providers.hpp"
#include "vorlane/params/catalogue.hpp"
#include "vorlane/params/parameters.hpp"

namespace vorlane::devserver::tools {
namespace {

const EntityInfo& entityOf(const char* registryName) {
  // The lookup goes by route name, so the tools write "paymentReceipt" and the table name comes
  // from the catalogue entry.
  const EntityInfo* e = catalog().byRoute(registryName);
  if (!e) throw ToolFailure{std::string("Entité inconnue : ") + registryName};
  return *e;
}

// The report's name of each entity the tools change, in French as the page shows it.
std::string labelOf(const std::string& entity) {
  static const std::map<std::string, std::string> kLabels = {
      {"address", "Adresse"},
      {"appointment", "Rendez-vous"},
      {"appointmentLine", "Ligne de rendez-vous"},
      {"article", "Article"},
      {"articleDepot", "Stock dépôt"},
      {"articleTariff", "Tarif article"},
      {"client", "Client"},
      {"componentArticle", "Composant d'ouvrage"},
      {"contract", "Contrat"},
      {"contractBillingTerm", "Échéance contrat"},
      {"device", "Appareil"},
      {"invoice", "Facture"},
      {"paymentReceipt", "Encaissement"},
      {"paymentReceiptDetail", "Répartition d'encaissement"},
      {"periodicDeviceAppointment", "Entretien périodique"},
      {"phoneBook", "Annuaire téléphonique"},
      {"site", "Site"},
      {"supplierArticle", "Référence fournisseur"},
      {"tariff", "Tarif"},
      {"technician", "Technicien"},
      {"vehicleStock", "Stock véhicule"},
  };
  auto it = kLabels.find(entity);
  // An entity without a label appears under its own name, so a tool on a new entity still gets a
  // readable report.
  return it == kLabels.end() ? entity : it->second;
}

// The length is tested first, so that the fixed positions exist. The shape test alone would accept
// "2024-13-45"; adding zero days leaves it to the date library to say whether the digits form a
// day.
bool isDay(const std::string& s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return dates::addDaysIso(s, 0).has_value();
}

// Whether a stored value already holds what a tool would write: numbers to the cent's
// millionth, a day and the same day at midnight alike, null and absent alike.
bool sameValue(const Value& stored, const Value& wanted) {
  const bool storedNone = stored.is_null(), wantedNone = wanted.is_null();
  if (storedNone || wantedNone) return storedNone == wantedNone;
  if (stored.is_number() && wanted.is_number()) return std::fabs(stored.get<double>() - wanted.get<double>()) < 1e-9;
  if (stored.is_string() && wanted.is_string()) {
    const std::string a = stored.get<std::string>(), b = wanted.get<std::string>();
    if (a == b) return true;
    // The length test must come first: substr(10) throws on a shorter string. 19 is the ten
    // characters of the day plus the nine of "T00:00:00", so "2024-03-01" matches
    // "2024-03-01T00:00:00" but not "2024-03-01T08:00:00".
    auto midnight = [](const std::string& x, const std::string& day) { return x.size() == 19 && x.compare(0, 10, day) == 0 && x.substr(10) == "T00:00:00"; };
    return (a.size() == 10 && midnight(b, a)) || (b.size() == 10 && midnight(a, b));
  }
  return stored == wanted;
}

}  // namespace

ToolRun::ToolRun(Database& db, EntityStore& store, const Principal& who, ChangeLog& changes, Value params)
    : db_(db), store_(store), who_(who), changes_(changes), params_(std::move(params)) {
  // Parameters that are not an object, such as null or a list, become an empty object, so the
  // getters find each key absent and a required one is reported as missing.
  if (!params_.is_object()) params_ = Value::object();
}

namespace {
// An explicit null counts as not given. The pointer refers into params and holds only as long as
// they are unchanged.
const Value* given(const Value& params, const char* key) {
  auto it = params.find(key);
  if (it == params.end() || it->is_null()) return nullptr;
  return &*it;
}
}  // namespace

bool ToolRun::flag(const char* key, bool byDefault) const {
  const Value* v = given(params_, key);
  if (!v) return byDefault;
  // No conversion is made: 1 or "true" is refused rather than read as true.
  if (!v->is_boolean()) throw ParameterError{key, std::string("Paramètre invalide : ") + key + " doit être vrai ou faux"};
  return v->get<bool>();
}

std::optional<double> ToolRun::number(const char* key) const {
  const Value* v = given(params_, key);
  if (!v) return std::nullopt;
  if (!v->is_number()) throw ParameterError{key, std::string("Paramètre invalide : ") + key + " doit être un nombre"};
  return v->get<double>();
}

// The default replaces only an absent or null parameter. A given 0 is kept, and a value of the
// wrong type still throws.
double ToolRun::number(const char* key, double byDefault) const { return number(key).value_or(byDefault); }

std::optional<std::string> ToolRun::text(const char* key) const {
  const Value* v = given(params_, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw ParameterError{key, std::string("Paramètre invalide : ") + key + " doit être un texte"};
  std::string s = v->get<std::string>();
  // Text of spaces and tabs only counts as not given; other text is returned untrimmed.
  if (s.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
  return s;
}

// With required set, the result always holds a value, since absence throws; the payment tools rely
// on this when they dereference it at once.
std::optional<std::string> ToolRun::date(const char* key, bool required) const {
  const Value* v = given(params_, key);
  if (!v || (v->is_string() && v->get<std::string>().empty())) {
    if (required) throw ParameterError{key, std::string("Paramètre obligatoire manquant : ") + key};
    return std::nullopt;
  }
  // A longer string is cut to its day: "2024-03-01T10:30:00" gives "2024-03-01", provided
  // isoDatePart accepts the whole text. A value that is not a string leaves the day empty, which
  // isDay refuses.
  std::string day = v->is_string() ? v->get<std::string>().substr(0, 10) : std::string();
  const bool timePart = v->is_string() && v->get<std::string>().size() > 10;
  if (!isDay(day) || (timePart && !dates::isoDatePart(v->get<std::string>())))
    throw ParameterError{key, std::string("Paramètre invalide : ") + key + " n'est pas une date"};
  return day;
}

std::optional<std::string> ToolRun::id(const char* key, const char* entity, bool required) const {
  const Value* v = given(params_, key);
  if (!v || (v->is_string() && v->get<std::string>().empty())) {
    if (required) throw ParameterError{key, std::string("Paramètre obligatoire manquant : ") + key};
    return std::nullopt;
  }
  if (!v->is_string()) throw ParameterError{key, std::string("Paramètre invalide : ") + key + " doit être un identifiant"};
  const std::string value = v->get<std::string>();
  // The record must exist before the tool starts its work, so a wrong id ends in a parameter error
  // instead of a run that matches nothing.
  auto st = db_.prepare("SELECT 1 FROM " + quoteIdent(entityOf(entity).table) + " WHERE \"Id\" = ?");
  st->bind(1, value);
  if (!st->step()) throw ParameterError{key, std::string("Paramètre invalide : ") + key + " ne désigne aucun enregistrement"};
  return value;
}

// An absent list gives an empty one. Order and duplicates are kept, and one unknown id refuses the
// whole list; an empty string is looked up like the others, not skipped as in id().
std::vector<std::string> ToolRun::ids(const char* key, const char* entity) const {
  const Value* v = given(params_, key);
  std::vector<std::string> out;
  if (!v) return out;
  if (!v->is_array()) throw ParameterError{key, std::string("Paramètre invalide : ") + key + " doit être une liste"};
  const std::string table = entityOf(entity).table;
  for (const Value& item : *v) {
    if (!item.is_string()) throw ParameterError{key, std::string("Paramètre invalide : ") + key + " doit être une liste d'identifiants"};
    auto st = db_.prepare("SELECT 1 FROM " + quoteIdent(table) + " WHERE \"Id\" = ?");
    st->bind(1, item.get<std::string>());
    if (!st->step()) throw ParameterError{key, std::string("Paramètre invalide : ") + key + " ne désigne aucun enregistrement"};
    out.push_back(item.get<std::string>());
  }
  return out;
}

// The condition is put into the SQL as it stands, so values belong in binds, in the order of the
// question marks. The result is a snapshot sorted by Id: a tool can update the records while
// looping over it, but does not see those changes in it.
std::vector<Value> ToolRun::rows(const char* entity, const std::string& where, const std::vector<DbValue>& binds) const {
  const EntityInfo& e = entityOf(entity);
  // The ids are collected first and the statement is released with its block, so no query is still
  // open while the store loads the records.
  std::vector<std::string> found;
  {
    auto st = db_.prepare("SELECT \"Id\" FROM " + quoteIdent(e.table) + " WHERE " + where + " ORDER BY \"Id\"");
    st->bindAll(binds);
    while (st->step()) found.push_back(st->getText(0));
  }
  std::vector<Value> out;
  out.reserve(found.size());
  for (const auto& id : found)
    if (auto r = store_.get(e, id, who_)) out.push_back(std::move(*r));
  return out;
}

std::optional<Value> ToolRun::get(const char* entity, const std::string& id) const {
  // Callers pass optional links unchecked, such as a device without type or a receipt without
  // client; an empty id means no record.
  if (id.empty()) return std::nullopt;
  return store_.get(entityOf(entity), id, who_);
}

Value ToolRun::setting(const char* name) const {
  // If several rows bear the name, the one with the lowest Id counts. A row whose text gives no
  // typed value falls through to the catalogue default, and without a default the result is null,
  // so callers test the type before reading it.
  auto st = db_.prepare("SELECT \"Type\", \"Value\" FROM \"e_parameter\" WHERE \"Name\" = ? ORDER BY \"Id\" LIMIT 1");
  st->bind(1, std::string(name));
  if (st->step()) {
    Value typed = params::typeParameterText(st->isNull(0) ? "string" : st->getText(0), st->isNull(1) ? "" : st->getText(1));
    if (!isUndefined(typed)) return typed;
  }
  const Value& byDefault = params::parameterDefault(name);
  return isUndefined(byDefault) ? Value(nullptr) : byDefault;
}

ToolRun::Counts& ToolRun::counts(const char* entity) {
  auto it = counts_.find(entity);
  if (it != counts_.end()) return it->second;
  // The order of first use is kept apart from the counters; a name must enter both together,
  // because report() looks up each ordered name with at().
  order_.emplace_back(entity);
  return counts_[entity];
}

namespace {
// Takes the store's answer to a create or change. One skipped model is enough to throw; the
// message carries the first error of the first one, or no reason if that is not a text.
void check(const Value& answer, const char* entity) {
  const auto skipped = answer.find("SkippedModels");
  if (skipped == answer.end() || skipped->empty()) return;
  std::string why;
  const Value& first = (*skipped)[0];
  if (first.contains("Errors") && first["Errors"].is_array() && !first["Errors"].empty() && first["Errors"][0].is_string())
    why = first["Errors"][0].get<std::string>();
  throw ToolFailure{std::string("Enregistrement refusé (") + labelOf(entity) + ") : " + why};
}
}  // namespace

// Compares with the record as the caller loaded it and sends only the fields that differ. Returns
// false, without writing or counting, when nothing does.
bool ToolRun::update(const char* entity, const Value& current, const Value& fields) {
  Value patch{{"Id", str(current, "Id")}};
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    auto stored = current.find(it.key());
    // A field missing from the record is already equal to a wanted null, so only another value is
    // written there.
    if (stored != current.end() ? sameValue(*stored, *it) : it->is_null()) continue;
    patch[it.key()] = *it;
  }
  // The patch starts with the Id alone, so size 1 means no field differed. A contract holding
  // "01:30" for a wanted "01:30" stops here.
  if (patch.size() == 1) return false;
  check(store_.change(entityOf(entity), Value::array({patch}), who_, changes_), entity);
  ++counts(entity).updated;
  return true;
}

// Returns the new record's Id, which a caller needs to attach details to it, as a receipt's
// allocation does; it is empty if the answer lists no created model.
std::string ToolRun::create(const char* entity, Value record) {
  const Value answer = store_.create(entityOf(entity), Value::array({std::move(record)}), who_, changes_);
  check(answer, entity);
  ++counts(entity).created;
  const auto made = answer.find("CreatedModels");
  return made != answer.end() && !made->empty() ? str((*made)[0], "Id") : std::string();
}

void ToolRun::remove(const char* entity, const std::string& id) {
  const Value answer = store_.remove(entityOf(entity), Value::array({id}), who_, changes_);
  const auto ok = answer.find("IsSuccess");
  // Only an explicit false counts as a refusal; an answer without IsSuccess is counted as a
  // deletion.
  if (ok != answer.end() && ok->is_boolean() && !ok->get<bool>())
    throw ToolFailure{std::string("Suppression refusée (") + labelOf(entity) + ") : " + toJsonText(answer.value("Data", Value::array()))};
  ++counts(entity).deleted;
}

void ToolRun::ignore(const char* entity, int n) { counts(entity).ignored += n; }

Value ToolRun::report() const {
  Value entities = Value::array();
  for (const auto& name : order_) {
    const Counts& c = counts_.at(name);
    entities.push_back(Value{{"entity", labelOf(name)}, {"created", c.created}, {"updated", c.updated}, {"deleted", c.deleted},
                             {"ignored", c.ignored}});
  }
  Value warnings = Value::array();
  for (const auto& w : warnings_) warnings.push_back(w);
  return Value{{"entities", entities}, {"warnings", warnings}};
}

double roundTo(double x, int digits) {
  const double scale = std::pow(10.0, digits);
  // The small push away from zero makes up for binary fractions: 1.005 * 100 is stored just below
  // 100.5 and would round to 1.00, but with the push gives 1.01. Negative amounts mirror this, so
  // -1.005 gives -1.01.
  return std::round(x * scale + (x >= 0 ? 1e-9 : -1e-9)) / scale;
}

std::string today() { return dates::todayIso(systemClock()); }

// Accepts a day or a timestamp, of which the first ten characters are used; a text that is no date
// gives an empty string instead of an error.
std::string addDays(const std::string& day, long long n) { return dates::addDaysIso(day.substr(0, 10), n).value_or(""); }

std::string addMonths(const std::string& day, long long n) {
  return dates::addMonthsToDateIso(day.substr(0, 10), n).value_or("");
}

std::string str(const Value& record, const char* field) {
  if (!record.is_object()) return {};
  auto it = record.find(field);
  if (it == record.end() || it->is_null()) return {};
  // Other kinds of value come back as JSON text, so a stored 42 reads "42".
  return it->is_string() ? it->get<std::string>() : toJsonText(*it);
}

std::string dayOf(const Value& record, const char* field) {
  std::string s = str(record, field);
  return s.size() >= 10 ? s.substr(0, 10) : std::string();
}

double num(const Value& record, const char* field) {
  if (!record.is_object()) return 0;
  auto it = record.find(field);
  // A number stored as text is not parsed: "12.5" counts as 0.
  return it != record.end() && it->is_number() ? it->get<double>() : 0;
}

bool on(const Value& record, const char* field) {
  if (!record.is_object()) return false;
  auto it = record.find(field);
  // Only a JSON true counts; a stored 1 reads as false.
  return it != record.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace vorlane::devserver::tools
