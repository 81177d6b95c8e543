// Argument readers and answer writers shared by the store operations.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core_runtime_access.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::api::store_args {

// Checks the JSON arguments of the store operations and turns them into the types the stores take,
// and turns what the stores give back into JSON. A reader throws ArgumentError at the first value
// of the wrong shape, so a caller gets a complete list or none at all. Positions count from 0 in
// code and from 1 in messages: index 1 is reported as "argument 2".
inline std::string where(std::size_t index) { return "argument " + std::to_string(index + 1); }

inline Json ids(const std::vector<std::string>& list) {
  Json out = Json::array();
  for (const auto& id : list) out.push_back(id);
  return out;
}

// Each pointer is dereferenced and its record copied into the answer, so the list must hold no
// null pointer.
inline Json records(const std::vector<store::RecordPtr>& list) {
  Json out = Json::array();
  for (const auto& record : list) out.push_back(*record);
  return out;
}

// A status carries no value, so success becomes null, and a failure passes on the status's own
// error.
inline Result<Json> answer(const Status& status) {
  if (!status) return status.error();
  return Json(nullptr);
}

// An id or a list of ids.
inline std::vector<std::string> idList(const Json& value, std::size_t index) {
  std::vector<std::string> out;
  // A lone id becomes a list of one, so callers handle a single shape. A given list keeps its
  // order and its duplicates, and an empty one stays empty.
  if (value.is_string()) {
    out.push_back(value.get<std::string>());
    return out;
  }
  if (!value.is_array()) throw ArgumentError{where(index) + " must be an id or a list of ids"};
  for (const auto& id : value) {
    if (!id.is_string()) throw ArgumentError{where(index) + " must hold ids"};
    out.push_back(id.get<std::string>());
  }
  return out;
}

inline std::vector<Record> recordList(const Json& value, std::size_t index) {
  if (!value.is_array()) throw ArgumentError{where(index) + " must be a list of records"};
  std::vector<Record> out;
  for (const auto& record : value) {
    if (!record.is_object()) throw ArgumentError{where(index) + " must hold records"};
    out.push_back(record);
  }
  return out;
}

// Null passes through for the caller to test; only a value that is neither null nor an object is
// refused.
inline const Json& objectArg(const Json& args, std::size_t index, const char* what) {
  const Json& value = optionalArg(args, index);
  if (!value.is_null() && !value.is_object()) throw ArgumentError{where(index) + " must be " + what};
  return value;
}

inline store::HttpAnswer httpAnswerArg(const Json& args, std::size_t index) {
  auto answer = store::httpAnswerFromValue(arg(args, index));
  if (!answer) throw ArgumentError{where(index) + ": " + answer.error().message};
  return std::move(*answer);
}

inline std::uint64_t ticketArg(const Json& args, std::size_t index) {
  const double ticket = numberArg(args, index);
  // Written as a negated comparison so that NaN is refused along with 0 and negatives. The round
  // trip through an integer refuses fractions: 2.5 becomes 2, which differs from 2.5, while 3
  // passes.
  if (!(ticket >= 1) || ticket != static_cast<double>(static_cast<std::uint64_t>(ticket)))
    throw ArgumentError{where(index) + " must be a ticket"};
  return static_cast<std::uint64_t>(ticket);
}

inline std::optional<store::OrderBy> orderByOf(const Json& value, const std::string& name) {
  if (value.is_null() || isUndefined(value)) return std::nullopt;
  if (!value.is_object() || !member(value, "field").is_string())
    throw ArgumentError{name + ".orderBy must be {field, direction}"};
  // The direction stays "ASC" unless a text is given; a text is taken as it stands, and any other
  // type is ignored.
  store::OrderBy order{value["field"].get<std::string>(), "ASC"};
  const Json& direction = member(value, "direction");
  if (direction.is_string()) order.direction = direction.get<std::string>();
  return order;
}

inline std::vector<std::string> textList(const Json& value, const std::string& name) {
  std::vector<std::string> out;
  if (value.is_null() || isUndefined(value)) return out;
  if (!value.is_array()) throw ArgumentError{name + " must be a list of texts"};
  for (const auto& item : value) {
    if (!item.is_string()) throw ArgumentError{name + " must be a list of texts"};
    out.push_back(item.get<std::string>());
  }
  return out;
}

// {pageSize?, page?, filterTree?, relations?, orderBy?, navigationToStore?}
inline store::GetAllParams getAllParamsArg(const Json& args, std::size_t index) {
  const Json& asked = objectArg(args, index, "a query {pageSize, page, filterTree, relations, orderBy}");
  store::GetAllParams params;
  if (asked.is_null()) return params;
  const std::string name = where(index);
  // A size or page that yields no number leaves the default of GetAllParams in place, whereas a
  // filter, relation list or order of the wrong shape throws.
  if (auto size = numberOf(member(asked, "pageSize"))) params.pageSize = *size;
  if (auto page = numberOf(member(asked, "page"))) params.page = *page;
  const Json& filter = member(asked, "filterTree");
  if (!isMissing(filter)) {
    if (!filter.is_object()) throw ArgumentError{name + ".filterTree must be a filter group"};
    params.filterTree = filter;
  }
  params.relations = textList(member(asked, "relations"), name + ".relations");
  params.orderBy = orderByOf(member(asked, "orderBy"), name);
  const Json& navigation = member(asked, "navigationToStore");
  // Entries whose value is not a text are skipped without an error.
  if (navigation.is_object())
    for (auto it = navigation.begin(); it != navigation.end(); ++it)
      if (it.value().is_string()) params.navigationToStore.emplace_back(it.key(), it.value().get<std::string>());
  return params;
}

inline Json queryStartValue(const store::QueryStart& start) { return store::toValue(start); }

}  // namespace vorlane::api::store_args
