// The filter catalogues, their converter and the default list configurations, read from the
// checked data text once.
#include "vorlane/catalogues/filter_catalogue.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "vorlane/dates/dates.hpp"

namespace vorlane::catalogues {
namespace internal {
// Turns the filters active on a list page into one AND group for the server query, and builds the
// requests and labels for filter suggestions. The text declared here is parsed on the first lookup
// into tables that are not changed afterwards, so lookups can hand out pointers into them.
// convertFilters finds the spec of an active filter, tries its conversion written as data, and
// falls back to a conversion by field type when the custom one declines. Conditions read what
// changes from call to call, such as today's date and cached records, from the ConversionContext.
// Suggestions go in two steps, requests first and then labels from the answers, matched by
// position.
std::string_view filterCatalogueDataText();
}  // namespace internal

namespace {

using filters::FilterNode;
using filters::RuleOptions;

// The indexes hold positions in the vectors rather than pointers, because the vectors reallocate
// while they are filled.
struct Tables {
  std::vector<FilterCatalog> catalogues;
  std::vector<EntityDefaultConfig> configs;
  std::unordered_map<std::string, std::size_t> catalogueIndex;
  std::unordered_map<std::string, std::size_t> configIndex;
};

std::vector<std::string> stringList(const Value& list) {
  std::vector<std::string> out;
  for (const Value& item : list) out.push_back(item.get<std::string>());
  return out;
}

const Tables& tables() {
  // A function-local static: the first caller runs the load, and callers on other threads wait for
  // it. Pointers and spans into the tables stay valid afterwards because nothing modifies them.
  static const Tables loaded = [] {
    Tables t;
    // The text was checked when it was generated; a parse failure here is a build fault.
    const std::string_view text = internal::filterCatalogueDataText();
    const Value data = Value::parse(text.begin(), text.end());
    for (const Value& c : data.at("catalogues")) {
      FilterCatalog catalog;
      catalog.entity = c.at("entity").get<std::string>();
      catalog.specs = c.at("specs");
      // Every spec carries its entity, for the labels of its field (forEntity).
      for (Value& spec : catalog.specs)
        if (!spec.contains("entity")) spec["entity"] = catalog.entity;
      // A missing section becomes an empty object, so a later lookup by key reads null and the
      // conversion goes by type.
      catalog.conversions = c.contains("conversions") ? c.at("conversions") : Value::object();
      catalog.constants = c.contains("constants") ? c.at("constants") : Value::object();
      catalog.group = c.at("group").get<std::string>();
      // The size before push_back is the position the entry is about to take, and the entity must
      // be read before the move empties it. With a repeated entity, emplace keeps the first
      // position.
      t.catalogueIndex.emplace(catalog.entity, t.catalogues.size());
      t.catalogues.push_back(std::move(catalog));
    }
    for (const Value& c : data.at("configurations")) {
      EntityDefaultConfig config;
      config.entity = c.at("entity").get<std::string>();
      config.defaultViewColumns = stringList(c.at("defaultView").at("columns"));
      if (c.contains("defaultFilters")) config.defaultFilters = stringList(c.at("defaultFilters"));
      // Stays null when the data has no such member, which keeps "not given" distinct from an
      // empty object.
      config.defaultFilterValues = c.contains("defaultFilterValues") ? c.at("defaultFilterValues") : Value();
      t.configIndex.emplace(config.entity, t.configs.size());
      t.configs.push_back(std::move(config));
    }
    return t;
  }();
  return loaded;
}

// ---- Reading filters and specs.

const Value& memberOrNull(const Value& object, std::string_view name) {
  // A shared null lets the function return a reference for an absent member or a non-object, so
  // lookups can be chained without checks. A found member is returned by reference into the object
  // passed in, which must therefore outlive the use.
  static const Value kNull;
  const Value* v = object.is_object() ? findMember(object, name) : nullptr;
  return v != nullptr ? *v : kNull;
}

// A member that is absent or of another type reads as empty text; callers cannot tell these cases
// apart.
std::string textMember(const Value& object, std::string_view name) {
  const Value& v = memberOrNull(object, name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

bool hasNoValue(const Value& v) { return isMissing(v) || (v.is_string() && v.get<std::string>().empty()); }

std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  // Still a view into the caller's text: copy it before that text changes or goes away.
  return s;
}

// The field at the end of a relation path ("Reference" of "siteClient.client.Reference").
std::string_view lastSegment(std::string_view path) {
  const auto dot = path.rfind('.');
  return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

// "=" is left out on purpose of the callers: convertByType turns whatever is not listed here into
// a plain equality rule.
bool isComparison(std::string_view op) { return op == "<" || op == ">" || op == "<=" || op == ">=" || op == "!="; }

// F op v. "!=" is written as the comparison text before the value, like the others.
FilterNode compare(std::string_view field, std::string_view op, const Value& value) {
  // The value becomes text here: 5 gives the rule value "!=5".
  if (op == "!=") return filters::rule(field, Value("!=" + toText(value)));
  // The operator must be one that comparisonFromText knows, as its result is dereferenced
  // directly. convertByType checks with isComparison first, and convertDate passes operators from
  // its own fixed set.
  return filters::rule(field, value, RuleOptions{.comparison = *filters::comparisonFromText(op)});
}

FilterNode isNullRule(std::string_view field) { return filters::rule(field, Value("null")); }
FilterNode isSet(std::string_view field) { return filters::rule(field, Value("null"), RuleOptions{.isNegated = true}); }

// ---- Conditions written as data.

struct Inputs {
  // Both members borrow from the conversion under way, so an Inputs must not be kept beyond that
  // call.
  const ConversionContext& context;
  const std::string* text = nullptr;  // the filter's text, in text conversions
};

std::optional<std::string> relativeDay(std::string_view name, const std::string& today) {
  // Adding zero days serves as the validity check of today. The weekday lookup and the substr
  // below rely on it having passed.
  if (!dates::addDaysIso(today, 0)) return std::nullopt;
  if (name == "today") return today;
  if (name == "tomorrow") return dates::addDaysIso(today, 1);
  if (name == "weekStart" || name == "nextWeekStart") {
    const int weekday = *dates::weekdayOfIso(today);
    // (weekday + 6) % 7 counts the days back to the day numbered 1. Weekday 3 gives 9 % 7 = 2, so
    // weekStart is two days back and nextWeekStart is -2 + 7 = 5 days ahead; a Sunday numbered 0
    // goes back 6.
    return dates::addDaysIso(today, -((weekday + 6) % 7) + (name == "nextWeekStart" ? 7 : 0));
  }
  // Keeps "2024-05-" of "2024-05-17" and appends "01". Adding a month to a first day lands on a
  // day that exists in whatever month follows, which a 31st would not.
  const std::string monthStart = today.substr(0, 8) + "01";
  if (name == "monthStart") return monthStart;
  if (name == "nextMonthStart") return dates::addMonthsToDateIso(monthStart, 1);
  return std::nullopt;
}

// The operand's value; nothing when it cannot be known (no today given).
std::optional<Value> operand(const Value& v, const Inputs& in) {
  // Anything but an object is a literal and is used as it stands, null included.
  if (!v.is_object()) return v;
  // The presence of a boolean "input" is the marker; its value is not looked at. Outside text
  // conversions there is no text, so the operand is unknown and the condition set fails.
  if (memberOrNull(v, "input").is_boolean()) return in.text != nullptr ? std::optional<Value>(Value(*in.text)) : std::nullopt;
  if (auto day = relativeDay(textMember(v, "day"), in.context.today)) return Value(*day);
  return std::nullopt;
}

// Declared ahead because groups nest: buildCondition calls it for the inner list, and it calls
// buildCondition back for the members.
bool buildConditions(const Value& list, const Inputs& in, std::vector<FilterNode>& out);

bool matchesWhere(const Value& record, const Value& where) {
  // A field the record lacks reads as null, so a null in "where" matches it too. An empty or
  // absent "where" matches every record.
  for (auto it = where.begin(); it != where.end(); ++it) {
    const Value& v = memberOrNull(record, it.key());
    if (v != it.value()) return false;
  }
  return true;
}

// The forms are tried in a fixed order and the first that applies wins: group, empty, set,
// inCachedIds, eq/like/not, then op with value. False means an operand could not be known, and it
// travels up through enclosing groups.
bool buildCondition(const Value& c, const Inputs& in, std::vector<FilterNode>& out) {
  for (const char* group : {"any", "all"}) {
    const Value& list = memberOrNull(c, group);
    if (list.is_array()) {
      std::vector<FilterNode> nodes;
      if (!buildConditions(list, in, nodes)) return false;
      // The second letter tells the two group names apart: 'n' in "any", 'l' in "all".
      out.push_back(group[1] == 'n' ? filters::or_(std::move(nodes)) : filters::and_(std::move(nodes)));
      return true;
    }
  }
  const std::string field = textMember(c, "field");
  // As with "input", a boolean of either value marks the form; false does not switch it off.
  if (memberOrNull(c, "empty").is_boolean()) {
    out.push_back(isNullRule(field));
    return true;
  }
  if (memberOrNull(c, "set").is_boolean()) {
    out.push_back(isSet(field));
    return true;
  }
  if (const Value& query = memberOrNull(c, "inCachedIds"); query.is_object()) {
    // The ids come from records already in the cache, not from a query. Without a cachedRecords
    // callback the list stays empty and the condition takes its "whenNone" path.
    std::vector<Value> ids;
    if (in.context.cachedRecords)
      for (const Value& record : in.context.cachedRecords(textMember(query, "store")))
        if (matchesWhere(record, memberOrNull(query, "where")) && !isMissing(memberOrNull(record, "Id")))
          ids.push_back(memberOrNull(record, "Id"));
    // The replacement conditions go straight into the caller's list, with no group around them.
    // When "whenNone" is absent nothing is added and the condition still counts as built.
    if (ids.empty()) return buildConditions(memberOrNull(c, "whenNone"), in, out);
    out.push_back(*filters::ruleIn(field, ids));
    return true;
  }
  for (const char* form : {"eq", "like", "not"}) {
    if (!c.contains(form)) continue;
    auto v = operand(c.at(form), in);
    if (!v) return false;
    RuleOptions options;
    // The first letter selects the options: "like" is the inexact form, "not" is exact and
    // negated, "eq" is exact and plain.
    options.isExact = form[0] != 'l';
    options.isNegated = form[0] == 'n';
    out.push_back(filters::rule(field, *v, options));
    return true;
  }
  // No other form matched, so this is field, operator and value. An absent value reads as null and
  // is passed on as a literal.
  auto v = operand(memberOrNull(c, "value"), in);
  if (!v) return false;
  out.push_back(compare(field, textMember(c, "op"), *v));
  return true;
}

// False when one condition cannot be built: the whole set then adds nothing.
bool buildConditions(const Value& list, const Inputs& in, std::vector<FilterNode>& out) {
  // Nodes collect in a local list and move to the caller's list after the last condition succeeds.
  // A failure halfway thus leaves the caller's list untouched. A list that is not an array
  // succeeds with nothing.
  std::vector<FilterNode> nodes;
  if (list.is_array())
    for (const Value& c : list)
      if (!buildCondition(c, in, nodes)) return false;
  for (auto& node : nodes) out.push_back(std::move(node));
  return true;
}

// Turns failure into an empty list, which convertFilters takes as final. If one of three
// conditions needs "tomorrow" and today is not given, the other two are dropped with it and the
// filter does not narrow the list.
std::vector<FilterNode> conditionsOrNothing(const Value& list, const Inputs& in) {
  std::vector<FilterNode> out;
  if (!buildConditions(list, in, out)) out.clear();
  return out;
}

// ---- Custom conversions: a list (even empty) is final; nothing means "by type".

using Nodes = std::optional<std::vector<FilterNode>>;

Nodes convertOptions(const Value& conversion, const Value& spec, const Value& value, const ConversionContext& context) {
  const bool textValues = textMember(conversion, "valueType") == "text";
  // A value of the wrong type for the options, a missing one included, declines the conversion
  // instead of ending it with an empty list.
  if (textValues ? !value.is_string() : !value.is_number()) return std::nullopt;
  const Value& options = memberOrNull(spec, "options");
  if (options.is_array())
    for (const Value& option : options) {
      // The first option with an equal value decides. If it has no conditions the result is an
      // empty list, which is final: choosing it filters nothing.
      if (memberOrNull(option, "value") != value) continue;
      std::vector<FilterNode> nodes = conditionsOrNothing(memberOrNull(option, "conditions"), Inputs{context});
      // Wraps the conditions into a single AND node. An empty list is left alone so that no empty
      // group is created.
      if (textMember(conversion, "group") == "all" && !nodes.empty()) {
        std::vector<FilterNode> grouped;
        grouped.push_back(filters::and_(std::move(nodes)));
        return grouped;
      }
      return nodes;
    }
  // A value found in no option either goes back to conversion by type or adds nothing, as the
  // conversion's "unknown" says.
  if (textMember(conversion, "unknown") == "byType") return std::nullopt;
  return std::vector<FilterNode>{};
}

Nodes convertBoolean(const Value& conversion, const Value& value, const ConversionContext& context) {
  // An unset value has to leave before the branches are chosen, or it would take the "other"
  // conditions.
  if (isMissing(value)) return std::vector<FilterNode>{};
  const char* branch = "other";
  // The value may arrive as a JSON boolean or as its text; both forms lead to the same branch.
  if (value == Value(true) || value == Value("true")) branch = "true";
  else if (value == Value(false) || value == Value("false")) branch = "false";
  return conditionsOrNothing(memberOrNull(conversion, branch), Inputs{context});
}

Nodes convertText(const Value& conversion, const Value& value, const ConversionContext& context) {
  // Returns an empty list rather than declining, so a value that is neither text nor number does
  // not reach the conversion by type.
  if (!value.is_string() && !value.is_number()) return std::vector<FilterNode>{};
  std::string text = value.is_string() ? value.get<std::string>() : toText(value);
  if (memberOrNull(conversion, "trim") == Value(true)) text = std::string(trimmed(text));
  if (text.empty()) return std::vector<FilterNode>{};
  const std::string separator = textMember(conversion, "separator");
  if (!separator.empty()) {
    // The last separator counts. With separator "-", "a-b-c" gives position 3 and the part "c",
    // which feeds the "separated" conditions. If only blanks follow it, as in "a-", the whole text
    // goes to the ordinary "conditions".
    const auto at = text.rfind(separator);
    if (at != std::string::npos) {
      const std::string part(trimmed(std::string_view(text).substr(at + separator.size())));
      if (!part.empty()) return conditionsOrNothing(memberOrNull(conversion, "separated"), Inputs{context, &part});
    }
  }
  return conditionsOrNothing(memberOrNull(conversion, "conditions"), Inputs{context, &text});
}

// An unknown kind declines, like an option value of the wrong type; convertFilters then decides
// whether the type applies.
Nodes convertCustom(const Value& conversion, const Value& spec, const Value& filter, const ConversionContext& context) {
  const std::string kind = textMember(conversion, "kind");
  const Value& value = memberOrNull(filter, "value");
  if (kind == "options") return convertOptions(conversion, spec, value, context);
  if (kind == "boolean") return convertBoolean(conversion, value, context);
  if (kind == "text") return convertText(conversion, value, context);
  return std::nullopt;
}

// ---- Conversion by type.

// The filter's own operator only: an active filter gets its filter spec's default when it is made,
// and a date filter that arrives without one stands for the whole day of its value.
std::vector<FilterNode> convertDate(const std::string& field, const Value& filter, int utcOffsetMinutes) {
  std::vector<FilterNode> out;
  const std::string op = textMember(filter, "operator");
  const auto dayOf = [&](const char* name) { return normalizeIsoDate(memberOrNull(filter, name), utcOffsetMinutes); };
  // Tested before the value is read, since this operator needs none.
  if (op == "IsNull") {
    out.push_back(isNullRule(field));
    return out;
  }
  if (op == "Period") {
    // The bounds are independent: a period with one readable bound is open on the other side. The
    // upper bound moves to the next day and becomes exclusive, so maxValue 2024-03-31 gives "<
    // 2024-04-01" and keeps the times of the 31st.
    if (auto from = dayOf("minValue"))
      out.push_back(compare(field, ">=", Value(*from)));
    if (auto to = dayOf("maxValue"))
      out.push_back(compare(field, "<", Value(*dates::addDaysIso(*to, 1))));
    return out;
  }
  auto day = dayOf("value");
  if (!day) return out;
  if (op == ">=" || op == ">" || op == "<" || op == "!=") {
    out.push_back(compare(field, op, Value(*day)));
  } else if (op == "<=") {
    // Up to and including the day is written as before the next one, so times within the day still
    // match.
    out.push_back(compare(field, "<", Value(*dates::addDaysIso(*day, 1))));
  } else {
    // Reached with no operator, and with one not listed above. The two bounds form the half-open
    // interval from this day to the next.
    out.push_back(compare(field, ">=", Value(*day)));
    out.push_back(compare(field, "<", Value(*dates::addDaysIso(*day, 1))));
  }
  return out;
}

}  // namespace

// Returns the first spec with the key, or nullptr; the pointer refers into this catalogue's own
// specs and lives as long as they do.
const Value* FilterCatalog::spec(std::string_view key) const {
  for (const Value& s : specs)
    if (textMember(s, "key") == key) return &s;
  return nullptr;
}

std::span<const FilterCatalog> allFilterCatalogues() { return tables().catalogues; }

// The pointer refers into the static tables, so callers may keep it but do not own it.
const FilterCatalog* findFilterCatalogue(std::string_view entity) {
  const Tables& t = tables();
  auto it = t.catalogueIndex.find(std::string(entity));
  return it == t.catalogueIndex.end() ? nullptr : &t.catalogues[it->second];
}

// Same lookup, with nullptr turned into a not-found error that names the entity.
Result<const FilterCatalog*> loadFilterCatalog(std::string_view entity) {
  if (const FilterCatalog* found = findFilterCatalogue(entity)) return found;
  return notFound("Catalogue de filtres introuvable pour l'entité: " + std::string(entity));
}

std::span<const EntityDefaultConfig> allDefaultConfigs() { return tables().configs; }

const EntityDefaultConfig* findDefaultConfig(std::string_view entity) {
  const Tables& t = tables();
  auto it = t.configIndex.find(std::string(entity));
  return it == t.configIndex.end() ? nullptr : &t.configs[it->second];
}

Result<const EntityDefaultConfig*> loadDefaultConfig(std::string_view entity) {
  if (const EntityDefaultConfig* found = findDefaultConfig(entity)) return found;
  return notFound("Configuration par défaut introuvable pour l'entité: " + std::string(entity));
}

namespace {

// Minutes east of UTC of a zone designator ending a date-time ("Z", "+02:00", "-0530");
// nothing when the text ends without one.
std::optional<int> zoneOffsetMinutes(std::string_view text) {
  if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) return 0;
  const auto sign = text.find_last_of("+-");
  // "2024-05-01T10:30" fills indexes 0 to 15, so a zone sign stands at 16 or later. An earlier one
  // is a hyphen of the date.
  if (sign == std::string_view::npos || sign < 16) return std::nullopt;
  std::string digits;
  for (char c : text.substr(sign + 1))
    if (c != ':') digits += c;
  // Colons are gone by now, so "+02:00" and "+0200" both read as "0200". An hour alone, as in
  // "+02", has two digits and counts as no zone.
  if (digits.size() != 4 || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // "-0530" gives 5 * 60 + 30 = 330, returned as -330.
  const int minutes = std::stoi(digits.substr(0, 2)) * 60 + std::stoi(digits.substr(2));
  return text[sign] == '-' ? -minutes : minutes;
}

}  // namespace

std::optional<std::string> normalizeIsoDate(const Value& value, int utcOffsetMinutes) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() < 10) return std::nullopt;
  if (text.size() > 10 && text[10] != 'T' && text[10] != ' ') return std::nullopt;
  std::string day = text.substr(0, 10);
  // The hyphens are checked by position, and adding zero days rejects what the date code cannot
  // read as a day.
  if (day[4] != '-' || day[7] != '-' || !dates::addDaysIso(day, 0)) return std::nullopt;
  if (text.size() <= 10) return day;
  const auto zone = zoneOffsetMinutes(text);
  // Without a zone there is nothing to convert: the day is kept as written, whatever the time
  // after it.
  if (!zone) return day;
  // A zoned text is a day the page chose, set to its local midnight, then written in UTC.
  // Moved to the page's offset of today and taken to the nearest midnight, it gives that
  // day back even when a summer-time change lies between the two.
  const auto time = dates::isoTimePart(text);
  if (!time) return std::nullopt;
  // Half a day is added so that cutting off the time rounds to the nearest midnight. Take 10 July
  // chosen at +02:00, sent as "2024-07-09T22:00:00Z" and read with an offset of 60: 60 - 0 + 720 =
  // 780 minutes, giving 11:00 on 10 July. Without the half day it would be 23:00 on the 9th.
  const auto local =
      dates::addMinutesToLocalIso(day + "T" + *time + ":00", utcOffsetMinutes - *zone + dates::MINUTES_PER_DAY / 2);
  if (!local) return std::nullopt;
  return local->substr(0, 10);
}

std::vector<FilterNode> convertByType(const Value& spec, const Value& filter, int utcOffsetMinutes) {
  std::vector<FilterNode> out;
  const std::string field = textMember(spec, "fieldName");
  // A spec without a field name has nothing to compare, so its filter adds no rule.
  if (field.empty()) return out;
  const std::string type = textMember(spec, "type");
  const Value& value = memberOrNull(filter, "value");
  if (type == "date") return convertDate(field, filter, utcOffsetMinutes);
  if (type == "multiselect") {
    const Value list = normalizeFilterValue(spec, value);
    // An empty selection adds no rule, so it leaves the list unrestricted rather than matching
    // nothing.
    if (list.is_array() && !list.empty()) out.push_back(*filters::ruleIn(field, {list.begin(), list.end()}));
    return out;
  }
  // Has to come after the date case: Period and IsNull filters work without a "value" and would be
  // dropped here.
  if (hasNoValue(value)) return out;
  if (type == "text") {
    out.push_back(filters::rule(field, value, RuleOptions{.isExact = false}));
  } else if (type == "number") {
    // The filter's own operator comes first, then the spec's default. If neither is a comparison,
    // the number is matched by equality.
    std::string op = textMember(filter, "operator");
    if (op.empty()) op = textMember(spec, "defaultOperator");
    out.push_back(isComparison(op) ? compare(field, op, value) : filters::rule(field, value));
  } else if (type == "select" || type == "boolean") {
    out.push_back(filters::rule(field, value));
  }
  return out;
}

filters::FilterGroup convertFilters(const Value& specs, const Value& conversions, const Value& activeFilters,
                                    const ConversionContext& context) {
  std::vector<FilterNode> nodes;
  // Input that is not an array gives an empty group, the same as no active filters.
  if (!activeFilters.is_array()) return filters::flatAnd({});
  for (const Value& filter : activeFilters) {
    const Value* spec = nullptr;
    // A spec carried by the filter itself takes precedence over the list. The pointer remains
    // valid after this block because it refers into the filter, not to a copy.
    if (const Value& own = memberOrNull(filter, "spec"); own.is_object()) {
      spec = &own;
    } else {
      // The scan runs to the end, so with a repeated key the last spec is used.
      const std::string key = textMember(filter, "key");
      if (specs.is_array())
        for (const Value& s : specs)
          if (textMember(s, "key") == key) spec = &s;
    }
    // Filters marked local, and those with no spec, contribute nothing to the server query.
    if (spec == nullptr || memberOrNull(*spec, "isLocalFilter") == Value(true)) continue;
    const std::string key = textMember(*spec, "key");
    const Value& conversion = memberOrNull(conversions, key);
    std::vector<FilterNode> added;
    if (conversion.is_object()) {
      // Tests whether a list was returned, not whether it has nodes: an empty list ends the
      // matter, and only a declined conversion moves on to the next test.
      if (Nodes custom = convertCustom(conversion, *spec, filter, context)) {
        added = std::move(*custom);
      } else if (textMember(*spec, "fieldName") != key) {
        // Used when the spec names a field other than its key. If both are the same, a declined
        // conversion adds nothing.
        added = convertByType(*spec, filter, context.utcOffsetMinutes);
      }
    } else {
      added = convertByType(*spec, filter, context.utcOffsetMinutes);
    }
    for (auto& node : added) nodes.push_back(std::move(node));
  }
  return filters::flatAnd(std::move(nodes));
}

filters::FilterGroup convertFilters(const FilterCatalog& catalog, const Value& activeFilters,
                                    const ConversionContext& context) {
  return convertFilters(catalog.specs, catalog.conversions, activeFilters, context);
}

Value filterSuggestionsRequest(std::string_view endpoint, std::string_view fieldName, std::string_view search,
                               int page) {
  // The request goes to the store that holds the field, so the relation path before it is dropped:
  // "client.Name" is asked for as "Name".
  const std::string field(lastSegment(fieldName));
  Value request = Value::object();
  request["store"] = std::string(endpoint);
  // Pages start at 1; zero and negative numbers are raised to it.
  request["page"] = std::max(page, 1);
  request["pageSize"] = kSuggestionPageSize;
  request["filter"] = filters::flatAnd({filters::rule(field, Value(std::string(search)), RuleOptions{.isExact = false})});
  request["groupBy"] = field;
  request["log"] = "Error fetching filter suggestions for " + std::string(endpoint) + ":";
  return request;
}

namespace {

Value suggestionQuery(const std::string& store, int page, Value filter) {
  Value request = Value::object();
  request["store"] = store;
  request["page"] = std::max(page, 1);
  request["pageSize"] = kSuggestionPageSize;
  request["filter"] = std::move(filter);
  return request;
}

}  // namespace

// Nothing means the spec has no composite suggestions. A blank search on a composite spec instead
// returns an object whose "requests" is empty, so the caller can tell the two apart.
std::optional<Value> compositeSuggestionsRequests(const Value& spec, std::string_view search, int page) {
  const Value& g = memberOrNull(spec, "suggestions");
  const std::string shape = textMember(g, "composite");
  if (shape.empty()) return std::nullopt;
  Value out = Value::object();
  Value requests = Value::array();
  const Value text(std::string{search});
  // Blanks are trimmed for this test alone; the rules receive the search text as typed.
  if (!trimmed(search).empty()) {
    if (shape == "name" || shape == "phone") {
      // One request per query, in the order of "queries". compositeSuggestionsFromAnswers pairs
      // answers with queries by index, so this order must be kept.
      for (const Value& q : memberOrNull(g, "queries")) {
        const std::string field = textMember(q, "field");
        Value request = suggestionQuery(textMember(q, "store"), page,
                                        filters::flatAnd({filters::rule(field, text, RuleOptions{.isExact = false})}));
        request["groupBy"] = field;
        requests.push_back(std::move(request));
      }
    } else {
      // Other shapes need a single request, where a match in one of the fields is enough.
      std::vector<FilterNode> any;
      for (const Value& field : memberOrNull(g, "fields"))
        any.push_back(filters::rule(field.get<std::string>(), text, RuleOptions{.isExact = false}));
      requests.push_back(suggestionQuery(textMember(g, "store"), page, filters::flatOr(std::move(any))));
    }
  }
  out["requests"] = std::move(requests);
  out["log"] = memberOrNull(g, "log");
  return out;
}

std::optional<std::string> clientLabelFromStores(const Value& client, const CachedRecordLookup& cached) {
  if (!cached) return std::nullopt;
  // Nothing when the client has no such key or the cache does not return the record; both cases
  // let the search go on to the next source.
  const auto lookup = [&](const char* store, const char* fk) -> std::optional<Value> {
    const Value& id = memberOrNull(client, fk);
    if (isMissing(id)) return std::nullopt;
    return cached(store, toText(id));
  };
  // The legal entity comes first. A blank name there does not end the search: the physical entity
  // is tried next.
  if (auto legal = lookup("legalEntity", "LegalEntityId")) {
    const std::string name(trimmed(textMember(*legal, "Name")));
    if (!name.empty()) return name;
  }
  if (auto physical = lookup("physicalEntity", "PhysicalEntityId")) {
    std::string name;
    // Last name before first name, joined by one space when both are present; a single part stands
    // alone without a stray space.
    for (const char* part : {"LastName", "FirstName"}) {
      const std::string text(trimmed(textMember(*physical, part)));
      if (text.empty()) continue;
      if (!name.empty()) name += ' ';
      name += text;
    }
    if (!name.empty()) return name;
  }
  return std::nullopt;
}

std::vector<std::string> compositeSuggestionsFromAnswers(const Value& spec, const Value& answers,
                                                         const CachedRecordLookup& cached) {
  const Value& g = memberOrNull(spec, "suggestions");
  const std::string shape = textMember(g, "composite");
  std::vector<std::string> out;
  const auto add = [&](std::string text) {
    // Keeps labels in order of first appearance, drops empty ones and repeats, and stops adding at
    // one page of suggestions, counted across the answers together.
    if (out.size() >= static_cast<std::size_t>(kSuggestionPageSize) || text.empty()) return;
    if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(std::move(text));
  };
  if (!answers.is_array()) return out;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const Value& rows = answers[i];
    // An answer without rows is skipped, but its index still counts, so later answers stay paired
    // with their queries.
    if (!rows.is_array()) continue;
    for (const Value& row : rows) {
      if (shape == "name" || shape == "phone") {
        const Value& queries = memberOrNull(g, "queries");
        // No query corresponds to this answer, so there is no field to read from its rows.
        if (i >= queries.size()) break;
        const Value& v = memberOrNull(row, textMember(queries[i], "field"));
        if (!isMissing(v)) add(toText(v));
      } else if (shape == "address") {
        std::string joined;
        for (const Value& field : memberOrNull(g, "fields")) {
          const Value& v = memberOrNull(row, field.get<std::string>());
          const std::string text = isMissing(v) ? std::string() : toText(v);
          // Empty parts are left out before joining, so the address has no doubled spaces.
          if (text.empty()) continue;
          if (!joined.empty()) joined += ' ';
          joined += text;
        }
        add(std::move(joined));
      } else if (shape == "payingClient") {
        const Value& reference = memberOrNull(row, "Reference");
        const std::string ref = isMissing(reference) ? std::string() : toText(reference);
        // The reference is what identifies the suggestion; a row without one is dropped even if
        // the client has a name.
        if (ref.empty()) continue;
        auto name = clientLabelFromStores(row, cached);
        // A name found in the caches is put in front, as in "Durand Anne — C12"; otherwise the
        // reference stands alone.
        add(name ? *name + " — " + ref : ref);
      }
    }
  }
  return out;
}

std::vector<std::string> filterSuggestionsFromRows(std::string_view fieldName, const Value& rows) {
  // The same shortening as in filterSuggestionsRequest, so the rows are read by the field name
  // that was requested.
  const std::string_view field = lastSegment(fieldName);
  std::vector<std::string> out;
  if (!rows.is_array()) return out;
  for (const Value& row : rows) {
    const Value& v = memberOrNull(row, field);
    if (isMissing(v)) continue;
    std::string text = toText(v);
    // Repeats are kept here, unlike in the composite suggestions.
    if (!text.empty()) out.push_back(std::move(text));
  }
  return out;
}

std::vector<std::string> defaultViewColumns(const EntityDefaultConfig& config,
                                            const std::vector<std::string>& availableKeys) {
  std::vector<std::string> out;
  // The configuration decides the order, not availableKeys. Columns that are not available are
  // dropped silently, so the result can be empty.
  for (const std::string& key : config.defaultViewColumns)
    if (std::find(availableKeys.begin(), availableKeys.end(), key) != availableKeys.end()) out.push_back(key);
  return out;
}

}  // namespace vorlane::catalogues
