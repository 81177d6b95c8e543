// Reading company settings from `Parameter` records ({Name, Value, Type, Length, ...}).
// A setting's value is the Value of the first record whose Name is exactly the key, typed by
// that record's Type; an empty or blank Value counts as absent. Every consumer (validators,
// rules, screens) reads through here, so a value means the same thing everywhere: a
// "varchar" record holding "true" is the text "true", which switches no requirement on.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::params {

// The value text read by a storage type, compared without case ("string" when missing):
// "tinyint", "smallint", "int", "integer" as a base-10 integer (its leading digits);
// "float", "double", "decimal", "numeric", "money" as a decimal number (its leading number);
// "bit", "bool", "boolean" as true for "true" in any case or "1", false otherwise; any other
// type as the text. The text is trimmed first; a blank text, or a number type whose text
// does not start with a number, gives undefined.
Value typeParameterText(std::string_view type, std::string_view text);
// The typed value of one record (undefined when its Value is missing or blank).
Value typedParameterValue(const Record& parameter);

class ParameterSet {
 public:
  // Replaces the records. Names already reported missing stay reported.
  void setRecords(std::vector<Record> records);
  const std::vector<Record>& records() const { return records_; }

  // The first record with that Name, or nullptr. A miss while records are held is reported
  // once per name (see takeMissing); a miss before any record is loaded is not.
  const Record* getByName(std::string_view name);
  // The typed value of the setting, undefined when absent.
  Value getTypedValue(std::string_view name);
  // The typed value, else the catalogue's default when absent, else undefined.
  Value value(std::string_view name);
  // Whether a switch is on: only the boolean true is.
  bool isOn(std::string_view name);

  // Names newly reported missing ("parameterMissing"), in the order found; drained.
  std::vector<std::string> takeMissing();

 private:
  std::vector<Record> records_;
  std::unordered_map<std::string, std::size_t> firstByName_;
  std::set<std::string, std::less<>> reported_;
  std::vector<std::string> pending_;
};

// Whether the company is the one customer with behaviour of its own (its `specific` setting
// holds that customer's code).
bool isSpecificCustomer(ParameterSet& parameters);

}  // namespace vorlane::params
