// Field and action locks: the page's guidance on what a user may change or run on one record
// now, and why not. A lock machine per entity lists its field locks and action locks in
// evaluation order; a lock's predicate reads the record, the local stores and the company
// parameters, never the server, and answers "unknown" for what is not loaded here.
//
// Locks are guidance, not authorisation: the server decides what it accepts.
//
// Texts held as std::string_view (ids, field names, keys) must outlive the registry: the
// machines are built from literals and the generated field-name constants.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/entities/catalogue.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::store {
class EntityStore;
class StoreRegistry;
}  // namespace vorlane::store

namespace vorlane::locks {

// What a predicate answers. Only Yes locks with the lock's reason; Unknown locks with the
// not-loaded reason; No lets the next lock speak.
enum class Answer : std::uint8_t { No, Yes, Unknown };
inline constexpr Answer answer(bool locked) { return locked ? Answer::Yes : Answer::No; }

// The root record of the sheet that shows the record.
struct MaeRoot {
  std::string endpoint;
  std::string id;
};

// What a predicate may read besides the record. Built by the caller.
struct MaeContext {
  // The local store of an endpoint, or nullptr when there is none.
  std::function<const store::EntityStore*(std::string_view endpoint)> getStore;
  // A company parameter typed as the parameter store types it; undefined when unset.
  std::function<Value(std::string_view key)> param;
  // The signed-in user (what the "auth" store says), none when nobody is signed in.
  std::optional<std::string> userId;
  // The record was created locally and is not saved yet.
  bool isNew = false;
  // The record's child collections are loaded in this view (it is the sheet's own record).
  bool collectionsLoaded = false;
  std::optional<MaeRoot> root;

  const store::EntityStore* store(std::string_view endpoint) const { return getStore ? getStore(endpoint) : nullptr; }
  Value parameter(std::string_view key) const { return param ? param(key) : undefinedValue(); }
};

// A context reading the stores and parameters of one window (its signed-in user included).
MaeContext storeContext(store::StoreRegistry& stores);

using MaePredicate = std::function<Answer(const Record& item, const MaeContext& ctx)>;

// Another store a predicate reads: the records of `entity` pointing to this one ("children"),
// or the record reached through the foreign key `via` ("foreign"). Descriptive only.
struct MaeRead {
  std::string_view kind;
  std::string_view entity;
  std::string_view via;
};

struct MaeLock {
  std::string_view id;                    // kebab-case, unique within its machine
  std::vector<std::string_view> fields;   // field lock: the fields (or column keys) it locks
  std::vector<std::string_view> actions;  // action lock: the action ids it locks
  std::vector<std::string_view> dependsOn;
  std::vector<MaeRead> reads;
  std::vector<std::string_view> params;
  MaePredicate when;                      // empty: always locked
  std::string_view reasonKey;
  std::string_view unknownReasonKey;      // empty: "NOT_LOADED_HERE"
};

struct EntityAccessMachine {
  std::string_view entity;  // endpoint
  std::vector<MaeLock> fieldLocks;
  std::vector<MaeLock> actionLocks;
  std::string_view name;    // "MAE_<ENTITY>"; set at registration when empty
};

inline constexpr std::string_view NOT_LOADED_HERE = "NOT_LOADED_HERE";

// Action ids every entity shares.
namespace MAE_ACTIONS {
inline constexpr std::string_view UPDATE = "update";        // change the record at all
inline constexpr std::string_view DELETE = "delete";
inline constexpr std::string_view EDIT_LINES = "editLines";  // add, change or remove its lines
}  // namespace MAE_ACTIONS

// ---- Reading a record as the conditions do.

// Not null and not absent.
inline bool isSet(const Record& item, std::string_view field) { return !isMissing(member(item, field)); }
// Exactly the boolean true.
inline bool isTrue(const Record& item, std::string_view field) {
  const Value& v = member(item, field);
  return v.is_boolean() && v.get<bool>();
}
// Truthy as the page's conditions read it: true, a number other than 0 (and not NaN), a
// non-empty text, any list or object.
inline bool isTruthy(const Record& item, std::string_view field) {
  const Value& v = member(item, field);
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) {
    const double x = v.get<double>();
    return x == x && x != 0;
  }
  if (v.is_string()) return !v.get_ref<const std::string&>().empty();
  return v.is_array() || v.is_object();
}
// The number, absent (or not a number) as 0.
inline double numberOr0(const Record& item, std::string_view field) { return numberOf(member(item, field)).value_or(0); }
// The text, absent (or not a text) as empty.
inline std::string_view textOrEmpty(const Record& item, std::string_view field) {
  return textOf(member(item, field)).value_or(std::string_view{});
}
// Absent, null or the empty text.
inline bool isEmptyValue(const Record& item, std::string_view field) {
  const Value& v = member(item, field);
  return isMissing(v) || (v.is_string() && v.get_ref<const std::string&>().empty());
}
// The text with its surrounding blanks removed.
std::string_view trimmed(std::string_view text);

}  // namespace vorlane::locks
