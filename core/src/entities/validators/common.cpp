/*
 * Supplies the building blocks of the entities' validator lists and gathers the built-in lists for
 * the registry. The small factories fill in the options of the general required validator or wrap
 * a function as a validator. Rules that need other records reach them through the context: by Id
 * for a referenced record, or through an index of keys, kept per store, for uniqueness. When the
 * store or the key is absent, uniqueness reports nothing.
 */
#include "entities/validators/internal/common.hpp"

#include "entities/internal/text.hpp"

namespace vorlane::validators::internal {

// Follows JavaScript truthiness: false, 0, NaN and the empty text are unset, while an object or
// array is set even when empty.
bool isSet(const Value& v) {
  if (isMissing(v)) return false;
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) {
    const double d = v.get<double>();
    // NaN is the one value that differs from itself.
    return d != 0.0 && d == d;
  }
  if (v.is_string()) return !v.get_ref<const std::string&>().empty();
  return true;
}

bool isBlank(std::string_view text) { return entities::internal::jsTrim(text).empty(); }

// Tests the shape only: "2024-99-99" passes. The size test comes first because the fixed positions
// are read after it.
bool isIsoDate(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

namespace {

// The day and the time of day ("HH:MM[:SS]", empty for none) of a date or date-time text.
std::optional<std::pair<std::string_view, std::string_view>> dayAndTime(const Value& v) {
  const auto text = textOf(v);
  if (!text || text->size() < 10 || !isIsoDate(text->substr(0, 10))) return std::nullopt;
  std::string_view time;
  // Takes at most eight characters, so "2024-05-01T08:30:00.000Z" gives "08:30:00", without
  // fraction and zone.
  if (text->size() > 11 && ((*text)[10] == 'T' || (*text)[10] == ' ')) time = text->substr(11, 8);
  return std::make_pair(text->substr(0, 10), time);
}

}  // namespace

// Days of this fixed-width form sort as text in calendar order. Times matter only on the same day
// and when both sides have one, so a start of "2024-05-01T14:00" with an end of "2024-05-01" is
// accepted.
Validator endNotBefore(std::string start, std::string end, std::string messageKey) {
  return check([start = std::move(start), end = std::move(end), messageKey = std::move(messageKey)](
                   const Value& item, const ValidatorContext&) -> Issues {
    const auto from = dayAndTime(member(item, start));
    const auto to = dayAndTime(member(item, end));
    // A side that is missing or not a date leaves nothing to compare.
    if (!from || !to) return {};
    const bool before = to->first < from->first ||
                        (to->first == from->first && !from->second.empty() && !to->second.empty() && to->second < from->second);
    if (!before) return {};
    return one(issue(end, "CUSTOM", messageKey));
  });
}

ValidationIssue issue(std::string field, std::string code, std::string messageKey, std::string severity) {
  ValidationIssue i;
  i.field = std::move(field);
  i.code = std::move(code);
  i.messageKey = std::move(messageKey);
  i.severity = std::move(severity);
  return i;
}

// A body that reads a parameter should have its key in params: the registry's parameter index is
// built from that list and cannot see what the body reads.
Validator check(std::vector<std::string> params, std::function<Issues(const Value&, const ValidatorContext&)> body) {
  return Validator{std::move(params), std::move(body)};
}

Validator requiredField(std::string field, std::string messageKey) {
  RequiredOptions o;
  o.messageKey = std::move(messageKey);
  return entities::required(std::move(field), std::move(o));
}

Validator requiredUnder(std::string field, std::string param, bool rejectZero) {
  RequiredOptions o;
  o.param = std::move(param);
  o.rejectZero = rejectZero;
  return entities::required(std::move(field), std::move(o));
}

// When a parameter is given as well, both conditions must hold; the parameter is tested first.
Validator requiredWhen(std::string field, std::function<bool(const Value&)> when, std::string messageKey,
                       std::string param) {
  RequiredOptions o;
  o.when = std::move(when);
  o.messageKey = std::move(messageKey);
  o.param = std::move(param);
  return entities::required(std::move(field), std::move(o));
}

// Null when the record has no id text, when the id is empty or when the context has no such store,
// so callers treat an unresolved reference as one case.
const Value* lookup(const ValidatorContext& ctx, std::string_view endpoint, const Value& record,
                    std::string_view idField) {
  const auto id = textOf(member(record, idField));
  if (!id || id->empty()) return nullptr;
  const entities::StoreView* store = ctx.getStore(endpoint);
  return store ? store->getById(*id) : nullptr;
}

// The index is requested by store and name alone; keyOf is not part of the request, so one name
// must always go with the same key function.
const KeyIndex& keyIndex(const ValidatorContext& ctx, const entities::StoreView& store, std::string_view name,
                         const KeyOf& keyOf) {
  return ctx.storeIndex<KeyIndex>(store, name, [&keyOf](const entities::StoreView& s) {
    KeyIndex index;
    s.forEachCached([&](const Value& record) {
      const auto id = textOf(member(record, "Id"));
      // Deleted records are left out, so their keys can be used again.
      if (!id || s.isDeleted(*id)) return;
      auto key = keyOf(record);
      if (key) index[std::move(*key)].emplace_back(*id);
    });
    return index;
  });
}

// An unset value gives no key, so empty fields and zeros never clash with each other. The number
// 12 and the text "12" give the same key.
std::optional<std::string> keyText(const Value& record, std::string_view field) {
  const Value& v = member(record, field);
  if (!isSet(v)) return std::nullopt;
  return v.is_string() ? v.get<std::string>() : toJsonText(v);
}

// The record's own id is passed over, so saving an edited record does not clash with its cached
// self.
bool otherHolds(const KeyIndex& index, const std::string& key, std::string_view ownId) {
  auto it = index.find(key);
  if (it == index.end()) return false;
  // Ids are unique in a cache, so the first or the second entry settles it.
  return std::any_of(it->second.begin(), it->second.end(), [ownId](const std::string& id) { return id != ownId; });
}

Validator uniqueInStore(std::string endpoint, std::string indexName, KeyOf keyOf, ValidationIssue onDuplicate) {
  return check([endpoint = std::move(endpoint), indexName = std::move(indexName), keyOf = std::move(keyOf),
                onDuplicate = std::move(onDuplicate)](const Value& item, const ValidatorContext& ctx) -> Issues {
    const auto key = keyOf(item);
    if (!key) return {};
    const entities::StoreView* store = ctx.getStore(endpoint);
    if (store == nullptr) return {};
    const Value& id = member(item, "Id");
    // Without a text Id the record compares as the empty id, so a cached holder with a real Id
    // counts as another record.
    const std::string ownId = id.is_string() ? id.get<std::string>() : std::string();
    if (!otherHolds(keyIndex(ctx, *store, indexName, keyOf), *key, ownId)) return {};
    // Copied, since the same validator reports it again for other records.
    return one(onDuplicate);
  });
}

Validator paymentDayRange(std::string prefix) {
  return check([prefix = std::move(prefix)](const Value& item, const ValidatorContext& ctx) -> Issues {
    const Value& day = member(item, "PaymentDay");
    // A payment day that is not a number is the schema's to report.
    if (!isMissing(day) && !day.is_number()) return {};
    // A missing day counts as 0: accepted by the general range, refused under direct debit, which
    // starts at 1.
    const double d = isMissing(day) ? 0.0 : day.get<double>();
    // A method that cannot be found falls through to the general range.
    const Value* method = lookup(ctx, "paymentMethod", item, "PaymentMethodId");
    if (method != nullptr && isTrue(*method, "DiretctDebit")) {
      if (d >= 1 && d <= 25) return {};
      return one(issue("PaymentDay", "", prefix + ".paymentDayDirectDebitRange"));
    }
    if (d >= 0 && d <= 25) return {};
    return one(issue("PaymentDay", "", prefix + ".paymentDayRange"));
  });
}

}  // namespace vorlane::validators::internal

namespace vorlane::validators {

// The order of the calls matters only if two lists share a name: the registry then keeps the later
// one.
std::vector<NamedList> builtinValidatorLists() {
  std::vector<NamedList> lists;
  internal::addClientLists(lists);
  internal::addInstalledBaseLists(lists);
  internal::addContractLists(lists);
  internal::addSalesLists(lists);
  internal::addAppointmentLists(lists);
  internal::addPlanningLists(lists);
  internal::addArticleLists(lists);
  internal::addPaymentLists(lists);
  return lists;
}

}  // namespace vorlane::validators
