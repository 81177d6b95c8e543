// The planning field catalogue, the relations its fields need and their display texts.
#include "vorlane/planning/fields.hpp"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "vorlane/catalogues/catalogue.hpp"
#include "vorlane/catalogues/configurator.hpp"
#include "vorlane/entities/registry.hpp"
#include "vorlane/labels/labels.hpp"
#include "vorlane/rules/display_names.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::planning {

namespace {

using catalogues::ColumnType;

// Currency keeps the type "number" and is told apart only by its format, which formatByType later
// checks to choose formatEuros. A plain number leaves format alone.
void setFieldType(PlanningField& field, ColumnType type) {
  switch (type) {
    case ColumnType::Boolean: field.type = "boolean"; break;
    case ColumnType::Number: field.type = "number"; break;
    case ColumnType::Currency: field.type = "number"; field.format = "currency"; break;
    case ColumnType::Date: field.type = "date"; break;
    case ColumnType::Datetime: field.type = "datetime"; field.format = "datetime"; break;
    case ColumnType::Time: field.type = "time"; break;
    case ColumnType::Text: field.type = "text"; break;
  }
}

// Only ASCII capitals change, so the result does not depend on the locale, and empty text passes
// through.
std::string lowerFirst(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z') out[0] = static_cast<char>(out[0] - 'A' + 'a');
  return out;
}

// The relation a foreign key names: "SiteClientId" gives "siteClient"; empty for other names.
std::string relationNameOf(std::string_view field) {
  // The suffix match is case-sensitive, and a bare "Id" gives empty text because nothing would be
  // left as the relation's name.
  if (field.size() <= 2 || field.substr(field.size() - 2) != "Id") return {};
  return lowerFirst(field.substr(0, field.size() - 2));
}

// Without the table or its schema the result has no fields and a null chains pointer, which is why
// the functions below test chains before using it.
std::shared_ptr<const PlanningFieldCatalog> buildCatalog(std::string_view language) {
  auto out = std::make_shared<PlanningFieldCatalog>();
  const catalogues::TableCatalog* catalogue = catalogues::findCatalogue("appointment");
  const entities::Schema* schema = entities::findSchema("appointment");
  if (!catalogue || !schema) return out;
  out->chains = catalogues::buildRelationChains(*catalogue, catalogue->name);
  const catalogues::RelationChains& chains = *out->chains;
  for (const catalogues::OfferedColumn& column : catalogues::getAllAvailableColumns(*catalogue, chains, language)) {
    // The first column offered under a key wins; later duplicates are skipped, so byKey and fields
    // stay one to one.
    if (out->byKey.count(column.key)) continue;
    const bool excluded = column.base && column.base->excluded;
    const bool columnEditable = column.base && column.base->editable == catalogues::Editable::True;
    PlanningField field;
    field.key = column.key;
    field.label = column.base ? catalogues::getColumnHeaderLabel("appointment", column.key, column.base->alias, language)
                              : column.alias;
    // The last dot splits path from field: "siteClient.client.Name" gives the path
    // "siteClient.client" and the field "Name". Columns reached through a relation get no editing
    // settings here.
    const auto dot = column.key.rfind('.');
    if (dot != std::string::npos) {
      if (excluded) continue;
      const std::string path = column.key.substr(0, dot);
      const catalogues::RelationChain* chain = chains.find(path);
      // An empty chain is skipped as well, because back() below needs at least one step.
      if (!chain || chain->empty()) continue;
      setFieldType(field, column.type);
      // The last step's store is the one that holds the displayed field, however many relations
      // lie before it.
      field.relationEntity = field.relationStore = chain->back().store;
      field.relationField = column.key.substr(dot + 1);
      field.group = path;
    } else {
      // A key without a dot must be a field of the appointment schema itself, otherwise the column
      // is left out.
      if (!schema->field(column.key)) continue;
      const std::string relation = relationNameOf(column.key);
      const catalogues::RelationChain* chain = relation.empty() ? nullptr : chains.find(relation);
      // A foreign key becomes a relation only when its chain starts at an existing store.
      // Otherwise it falls through and is shown by its own column type.
      if (chain && !chain->empty() && catalogues::hasStoreNamed(chain->front().store)) {
        field.type = "relation";
        field.relationEntity = field.relationStore = chain->front().store;
        field.editable = columnEditable;
        if (field.editable) field.editComponent = "combobox";
      } else {
        setFieldType(field, column.type);
        // An excluded text column of the appointment is still offered, as an editable textarea,
        // whatever its editable flag says. Excluded columns of other types follow that flag, while
        // excluded dotted columns were dropped above.
        if (excluded && field.type == "text") {
          field.editable = true;
          field.editComponent = "textarea";
        } else if (columnEditable) {
          field.editable = true;
          field.editComponent = field.type == "boolean"                             ? "checkbox"
                                : field.type == "date" || field.type == "datetime" ? "datepicker"
                                : field.type == "time"                             ? "timepicker"
                                                                                   : "input";
        }
      }
    }
    // The size before push_back is the index the field is about to get, and the key must be read
    // before the field is moved. An index stays valid when the vector reallocates, where a pointer
    // would not.
    out->byKey.emplace(field.key, out->fields.size());
    out->fields.push_back(std::move(field));
  }
  return out;
}

// Adds each leading part of a dotted path and then the path itself: "a.b.c" gives "a", "a.b" and
// "a.b.c". The loop runs one past the last character so that the full path is added too. Parents
// therefore stand before their children in out, and prefixes already present are not repeated.
void addWithPrefixes(std::vector<std::string>& out, std::string_view path) {
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '.') continue;
    std::string prefix(path.substr(0, i));
    bool seen = false;
    for (const auto& p : out) seen = seen || p == prefix;
    if (!seen) out.push_back(std::move(prefix));
  }
}

// The record at the end of a chain, nullptr when a key is missing or a record is not cached.
store::RecordPtr followChain(const catalogues::RelationChain& chain, const Record& from, store::StoreRegistry& stores) {
  // Each step reads its foreign key from the record reached so far, starting at the given one.
  // held keeps the record that current points to, so both move on together.
  const Record* current = &from;
  store::RecordPtr held;
  for (const catalogues::RelationStep& step : chain) {
    auto id = textOf(member(*current, step.fk));
    if (!id || id->empty()) return nullptr;
    store::EntityStore* target = stores.getStoreByName(step.store);
    if (!target) return nullptr;
    held = target->getById(*id);
    if (!held) return nullptr;
    current = held.get();
  }
  return held;
}

// substr throws when the position lies past the end, so the caller checks the length first. The
// characters are not checked to be digits.
std::string twoDigits(std::string_view text, std::size_t at) { return std::string(text.substr(at, 2)); }

// Missing values and booleans give empty text, which makes buildEventTooltip leave their line out.
// A null field is treated as plain text.
std::string formatByType(const Value& value, const PlanningField* field, std::string_view language) {
  if (isMissing(value) || value.is_boolean()) return {};
  const std::string type = field ? field->type : "text";
  if (auto text = textOf(value)) {
    if (text->empty()) return {};
    // "2024-03-05T14:30:00" becomes "05/03/2024 14:30" for a datetime and "05/03/2024" for a date.
    // The parts are cut from the text with no time zone conversion. A datetime shorter than 16
    // characters shows its date only, and text without the two dashes is returned unchanged
    // further down.
    if ((type == "datetime" || type == "date") && text->size() >= 10 && (*text)[4] == '-' && (*text)[7] == '-') {
      std::string out = twoDigits(*text, 8) + "/" + twoDigits(*text, 5) + "/" + std::string(text->substr(0, 4));
      if (type == "datetime" && text->size() >= 16) out += " " + std::string(text->substr(11, 5));
      return out;
    }
    // "08:30:00" gives "08:30"; shorter text comes back whole.
    if (type == "time") return std::string(text->substr(0, 5));
    return std::string(*text);
  }
  if (auto number = numberOf(value)) {
    if (field && field->format == "currency") return formatEuros(*number, language);
    return numberToText(*number);
  }
  return toText(value);
}

}  // namespace

// The pointer leads into the fields vector, so it is valid only while the catalogue lives and its
// fields stay unchanged.
const PlanningField* PlanningFieldCatalog::find(std::string_view key) const {
  auto it = byKey.find(key);
  return it == byKey.end() ? nullptr : &fields[it->second];
}

// Builds one catalogue per language and shares it for the life of the process. The lock is held
// during the build, so two first calls for the same language cannot both build it, and calls for
// other languages wait meanwhile. An empty catalogue is kept like any other.
std::shared_ptr<const PlanningFieldCatalog> loadPlanningFieldCatalog(std::string_view language) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const PlanningFieldCatalog>, std::less<>> built;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = built.find(language);
  if (it != built.end()) return it->second;
  auto catalog = buildCatalog(language);
  built.emplace(std::string(language), catalog);
  return catalog;
}

// Empty optional texts are omitted rather than written as "", while key, label, type and editable
// are present for each field. chains is an object even when the catalogue has none.
Value toValue(const PlanningFieldCatalog& catalog) {
  Value fields = Value::array();
  for (const PlanningField& f : catalog.fields) {
    Value v = Value::object();
    v["key"] = f.key;
    v["label"] = f.label;
    v["type"] = f.type;
    if (!f.format.empty()) v["format"] = f.format;
    v["editable"] = f.editable;
    if (!f.editComponent.empty()) v["editComponent"] = f.editComponent;
    if (!f.relationEntity.empty()) v["relationEntity"] = f.relationEntity;
    if (!f.relationStore.empty()) v["relationStore"] = f.relationStore;
    if (!f.relationField.empty()) v["relationField"] = f.relationField;
    if (!f.group.empty()) v["group"] = f.group;
    fields.push_back(std::move(v));
  }
  Value chains = Value::object();
  if (catalog.chains)
    for (const auto& [path, chain] : catalog.chains->entries()) {
      Value links = Value::array();
      for (const auto& step : chain) links.push_back(Value{{"fk", step.fk}, {"store", step.store}});
      chains[path] = std::move(links);
    }
  return Value{{"fields", std::move(fields)}, {"chains", std::move(chains)}};
}

// The implicit chains come first, then the paths the keys need, in key order and without repeats.
// Paths the catalogue does not know are left out; only implicit ones are reported, and only if
// missingImplicit is given.
std::vector<std::string> collectExpandPaths(const std::vector<std::string>& keys, const PlanningFieldCatalog& catalog,
                                            std::vector<std::string>* missingImplicit) {
  std::vector<std::string> out;
  const auto known = [&](std::string_view path) { return catalog.chains && catalog.chains->contains(path); };
  for (std::string_view chain : IMPLICIT_PLANNING_CHAINS) {
    if (known(chain))
      addWithPrefixes(out, chain);
    else if (missingImplicit)
      missingImplicit->emplace_back(chain);
  }
  for (const std::string& key : keys) {
    std::string path;
    // A dotted key needs the path before its last dot, and a relation key needs the relation it
    // names. Other plain keys need no expansion.
    if (const auto dot = key.rfind('.'); dot != std::string::npos)
      path = key.substr(0, dot);
    else if (const PlanningField* field = catalog.find(key); field && field->type == "relation")
      path = relationNameOf(key);
    if (!path.empty() && known(path)) addWithPrefixes(out, path);
  }
  return out;
}

// Works only from the appointment and what the stores return by id. A relation that cannot be
// followed gives empty text.
std::string formatPlanningFieldValue(const Record& appointment, std::string_view key, const PlanningFieldCatalog& catalog,
                                     store::StoreRegistry& stores, std::string_view language) {
  const PlanningField* field = catalog.find(key);
  // field may be null here although the chain exists, as for an excluded column; the value is then
  // formatted as text.
  if (const auto dot = key.rfind('.'); dot != std::string_view::npos) {
    const catalogues::RelationChain* chain = catalog.chains ? catalog.chains->find(key.substr(0, dot)) : nullptr;
    if (!chain) return {};
    store::RecordPtr end = followChain(*chain, appointment, stores);
    return end ? formatByType(member(*end, key.substr(dot + 1)), field, language) : std::string();
  }
  if (field && field->type == "relation") {
    const catalogues::RelationChain* chain = catalog.chains ? catalog.chains->find(relationNameOf(key)) : nullptr;
    if (!chain) return {};
    store::RecordPtr related = followChain(*chain, appointment, stores);
    if (!related) return {};
    // A siteClient is shown by the name of its client, which takes further lookups: ClientId to
    // the client, then the client's two entity keys. An entity that is not found is passed on as
    // null, but a missing client ends with empty text.
    if (field->relationStore == "siteClient") {
      store::EntityStore* clients = stores.getStoreByName("client");
      auto clientId = textOf(member(*related, "ClientId"));
      store::RecordPtr client = clients && clientId ? clients->getById(*clientId) : nullptr;
      if (!client) return {};
      const auto entity = [&](const char* storeName, const char* fk) -> Value {
        store::EntityStore* s = stores.getStoreByName(storeName);
        auto id = textOf(member(*client, fk));
        store::RecordPtr r = s && id ? s->getById(*id) : nullptr;
        return r ? *r : Value(nullptr);
      };
      return labels::entityPersonName(entity("legalEntity", "LegalEntityId"), entity("physicalEntity", "PhysicalEntityId"));
    }
    return entities::describeItem(field->relationStore, *related);
  }
  return formatByType(member(appointment, key), field, language);
}

// Writes one "label: text" line per key, in the order of keys. An unknown or unlabelled field
// shows its key instead.
std::string buildEventTooltip(const Record& appointment, const std::vector<std::string>& keys,
                              const PlanningFieldCatalog& catalog, store::StoreRegistry& stores,
                              std::string_view language) {
  std::string out;
  if (!appointment.is_object()) return out;
  for (const std::string& key : keys) {
    std::string text = formatPlanningFieldValue(appointment, key, catalog, stores, language);
    if (text.empty()) continue;
    const PlanningField* field = catalog.find(key);
    // Placing the break before each later line means skipped fields leave no blank lines and the
    // text has no trailing one.
    if (!out.empty()) out += "\n";
    out += (field && !field->label.empty() ? field->label : key) + ": " + text;
  }
  return out;
}

// Rounds to whole cents before splitting, so a carry reaches the euros: 1.999 becomes 200 cents,
// then 2 and 00. For 1234.5 the result is "€1,234.50" in "en" and "1234,50 €" in "es". Languages
// other than these two get the French form.
std::string formatEuros(double amount, std::string_view language) {
  const double rounded = std::round(std::fabs(amount) * 100);
  // The sign is decided after rounding, so -0.004 does not show as minus zero.
  const bool negative = amount < 0 && rounded != 0;
  const auto cents = static_cast<long long>(std::fmod(rounded, 100));
  const std::string whole = std::to_string(static_cast<long long>(rounded / 100));
  const bool en = language == "en";
  // French groups with a narrow no-break space; Spanish groups only from five digits on.
  const std::string group = en ? "," : language == "es" ? "." : "\u202f";
  const bool grouped = language == "es" ? whole.size() > 4 : true;
  std::string digits;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A separator goes in wherever a multiple of three digits remains: "1234567" gets one before
    // the 2 and one before the 5. The test on i keeps "123" from starting with one.
    if (grouped && i > 0 && (whole.size() - i) % 3 == 0) digits += group;
    digits += whole[i];
  }
  char fraction[4];
  std::snprintf(fraction, sizeof fraction, "%02lld", cents);
  const std::string number = digits + (en ? "." : ",") + fraction;
  if (en) return std::string(negative ? "-" : "") + "€" + number;
  return std::string(negative ? "-" : "") + number + "\u00a0€";
}

}  // namespace vorlane::planning
