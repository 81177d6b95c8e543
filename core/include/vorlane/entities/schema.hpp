// The schema of an entity: its fields in schema order with their kind and constraints,
// its display description and the name of its validator list. The tables themselves are
// generated from core/data/entities.json.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorlane::entities {

enum class FieldKind : std::uint8_t {
  Text,     // any string (maybe not blank, bounded or matching a pattern)
  Date,     // a date or date-time text; only its being text is checked
  Time,     // a time-of-day or duration text; as Date
  Email,
  Url,
  Number,   // a finite number, maybe bounded
  Boolean,  // true or false, never absent
  Uuid,     // versions 1 to 8 with the RFC variant, or the nil and all-f UUIDs
  Guid,     // any 8-4-4-4-12 hexadecimal text (user ids of the authentication service)
  Any,
  Enum,     // one of a list of codes (LINE_TYPES, ARTICLE_TYPES)
};

struct FieldDef {
  std::string_view name;
  FieldKind kind;
  bool required;    // absent or null is REQUIRED (always so for booleans)
  bool notBlank;    // blank once trimmed is REQUIRED
  int minLength;    // in UTF-16 code units; 0 when unbounded
  std::optional<int> maxLength;
  std::optional<double> min;
  std::optional<double> max;
  std::string_view pattern;  // ECMAScript regular expression, empty when none
  bool patternIgnoreCase;
  std::string_view enumName;
  std::span<const std::string_view> enumValues;
  std::string_view target;  // entity a foreign key points to, empty when none
  std::string_view label;   // French label, empty when the label table has none
};

enum class DisplayKind : std::uint8_t { None, Field, Template };
// A record-level check beyond the fields; one entity has one.
enum class Refinement : std::uint8_t { None, PaymentReceipt };

struct Schema {
  std::string_view name;          // the model name, `SiteClient`
  std::string_view registryName;  // `siteClient`
  std::string_view endpoint;      // empty for the schemas without catalogue entry
  DisplayKind displayKind;
  std::string_view display;       // a field name or a template, empty when none
  std::string_view validatorList; // `clientValidators`, empty when the entity has none
  Refinement refinement;
  std::span<const FieldDef> fields;

  // The field of that name, nullptr when the schema has none.
  const FieldDef* field(std::string_view fieldName) const;
  // Position of the field in schema order, -1 when absent.
  int fieldIndex(std::string_view fieldName) const;
};

}  // namespace vorlane::entities
