// What the validator lists of every area share: reading members as the checks read them,
// issue construction, store lookups and the uniqueness index.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vorlane/entities/validator.hpp"
#include "vorlane/entities/validators/validators.hpp"

namespace vorlane::validators::internal {

using entities::RequiredOptions;
using entities::ValidationIssue;
using entities::Validator;
using entities::ValidatorContext;
using entities::ValidatorList;
using Issues = std::vector<ValidationIssue>;

// Set as a condition reads it: not absent, null, false, 0 or the empty text.
bool isSet(const Value& v);
inline bool isSet(const Value& record, std::string_view field) { return isSet(member(record, field)); }
inline bool isTrue(const Value& record, std::string_view field) {
  const Value& v = member(record, field);
  return v.is_boolean() && v.get<bool>();
}
// The member as a number; `fallback` for anything that is not one.
inline double numberOr(const Value& record, std::string_view field, double fallback) {
  return numberOf(member(record, field)).value_or(fallback);
}
// The member's text, empty for anything that is not one.
inline std::string_view textOr(const Value& record, std::string_view field) {
  return textOf(member(record, field)).value_or(std::string_view{});
}
inline bool textIs(const Value& record, std::string_view field, std::string_view expected) {
  const auto t = textOf(member(record, field));
  return t && *t == expected;
}
bool isBlank(std::string_view text);
// "YYYY-MM-DD" in form (digits and dashes; the calendar is not consulted).
bool isIsoDate(std::string_view text);

ValidationIssue issue(std::string field, std::string code, std::string messageKey = {}, std::string severity = {});
inline Issues one(ValidationIssue i) { return Issues{std::move(i)}; }

// A validator that reads the listed parameters.
Validator check(std::vector<std::string> params,
                std::function<Issues(const Value& item, const ValidatorContext& ctx)> body);
inline Validator check(std::function<Issues(const Value& item, const ValidatorContext& ctx)> body) {
  return check({}, std::move(body));
}

// required() with the usual option sets.
Validator requiredField(std::string field, std::string messageKey = {});
Validator requiredUnder(std::string field, std::string param, bool rejectZero = false);
Validator requiredWhen(std::string field, std::function<bool(const Value&)> when, std::string messageKey = {},
                       std::string param = {});

// The record that the record's `idField` points to in the store of `endpoint`; nullptr
// when the id is not a text, or there is no such store or cached record.
const Value* lookup(const ValidatorContext& ctx, std::string_view endpoint, const Value& record,
                    std::string_view idField);

// Ids of the store's cached records not marked for deletion, by a key the record gives (no
// key: not indexed). Built once per store version and context.
using KeyIndex = std::unordered_map<std::string, std::vector<std::string>>;
using KeyOf = std::function<std::optional<std::string>(const Value& record)>;
const KeyIndex& keyIndex(const ValidatorContext& ctx, const entities::StoreView& store, std::string_view name,
                         const KeyOf& keyOf);
// A set member as a uniqueness key: its text, or its JSON text when it is not a text.
std::optional<std::string> keyText(const Value& record, std::string_view field);
// Whether a record other than `ownId` holds `key` in the index.
bool otherHolds(const KeyIndex& index, const std::string& key, std::string_view ownId);
// A uniqueness validator over the store of `endpoint`: the record's key (from keyOf) must
// be held by no other live cached record; else one issue on `field`.
Validator uniqueInStore(std::string endpoint, std::string indexName, KeyOf keyOf, ValidationIssue onDuplicate);

// An end not before its start: when both members begin with a yyyy-mm-dd day, an end on an
// earlier day, or on the same day at an earlier time of day when both carry one, gives one
// CUSTOM issue on `end` under `messageKey`. A member that is no date is the schema's to report.
Validator endNotBefore(std::string start, std::string end, std::string messageKey);

// The payment-day range of a record paying by the method `PaymentMethodId`: 1..25 for a
// direct debit found in the store, 0..25 otherwise; messages under `prefix`.
Validator paymentDayRange(std::string prefix);

// The validator lists of each area.
void addClientLists(std::vector<NamedList>& lists);
void addInstalledBaseLists(std::vector<NamedList>& lists);
void addContractLists(std::vector<NamedList>& lists);
void addSalesLists(std::vector<NamedList>& lists);
void addAppointmentLists(std::vector<NamedList>& lists);
void addPlanningLists(std::vector<NamedList>& lists);
void addArticleLists(std::vector<NamedList>& lists);
void addPaymentLists(std::vector<NamedList>& lists);

}  // namespace vorlane::validators::internal
