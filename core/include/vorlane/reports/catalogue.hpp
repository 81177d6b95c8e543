// The report catalogue: every report over selected records ("selection") and every document
// of one record ("entity"), in registration order, with their parameters; which of them an
// entity type offers; and the values a report's parameters start from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"
#include "vorlane/params/parameters.hpp"

namespace vorlane::reports {

struct TemplateOption {
  std::string value;
  std::string label;
};

struct TemplateParameter {
  std::string key;
  std::string label;
  std::optional<std::string> help;  // the document options only
  std::string type;                 // "date", "choice" or "boolean"
  std::vector<TemplateOption> options;
  std::optional<std::string> defaultParameterName;  // booleans only
  Value defaultValue;                               // null, a text or a boolean
};

struct TemplateDescriptor {
  std::string kind;  // "entity" or "selection"
  std::string id;
  std::string label;
  std::string entityType;
  std::vector<TemplateParameter> parameters;
  std::string component;
};

// A choice parameter's constant map of member names to values.
struct ValueSetMember {
  std::string name;
  std::string value;
  std::string label;
};
struct ValueSet {
  std::string name;
  std::string report;
  std::string key;
  std::vector<ValueSetMember> members;
  std::string defaultValue;
};

const std::vector<TemplateDescriptor>& allTemplates();
const std::vector<ValueSet>& allValueSets();
const TemplateDescriptor* findTemplate(std::string_view id);
const ValueSet* findValueSet(std::string_view name);

// The documents of one record of that endpoint, and the reports over its records, in
// catalogue order (possibly none).
std::vector<const TemplateDescriptor*> getEntityTemplates(std::string_view entityType);
std::vector<const TemplateDescriptor*> getSelectionTemplates(std::string_view entityType);

// Key → initial value, in parameter order: a boolean with a company parameter takes that
// parameter's typed value when the company has set it, everything else its default.
Value initialTemplateParameterValues(const TemplateDescriptor& descriptor, params::ParameterSet& parameters);

// {kind, id, label, entityType, parameters: [{key, label, help?, type, options?,
// defaultParameterName?, defaultValue}], component}, as the page reads it.
Value descriptorJson(const TemplateDescriptor& descriptor);

}  // namespace vorlane::reports
