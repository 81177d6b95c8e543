// The field-kind checker: a record against its schema. Issues come in schema order, then
// the record-level refinement; their codes and params are what the validation service
// turns into messages. Never throws; members the schema does not declare are ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/entities/schema.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::entities {

struct SchemaIssue {
  std::string field;  // "*" for the record as a whole
  // REQUIRED, INVALID_TYPE {expected, received}, MIN_LENGTH {min}, MAX_LENGTH {max},
  // MIN_VALUE {min}, MAX_VALUE {max}, INVALID_FORMAT {format}, INVALID_ENUM {options},
  // CUSTOM.
  std::string code;
  Value params = Value::object();
};

std::vector<SchemaIssue> checkSchema(const Schema& schema, const Value& record);
// By registry name; an unknown name gives no issue.
std::vector<SchemaIssue> checkSchema(std::string_view registryName, const Value& record);

Value toValue(const SchemaIssue& issue);

}  // namespace vorlane::entities
