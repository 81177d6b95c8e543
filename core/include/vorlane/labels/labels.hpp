// Labels of entities, fields and enumeration values, and the validation message tables, in
// French, English and Spanish. Lookups never fail: a missing or empty label falls back to a
// readable form of the name.
#pragma once

#include <string>
#include <string_view>

#include "vorlane/labels/translations.hpp"

namespace vorlane::labels {

// Adds every entity label table to the namespace "entities" (each under its endpoint, the
// entity's own label as "_label", the pseudo-entities "_grouped" and "_sc" included) and the
// enumeration tables to "enums", for the three languages, in registration order.
void registerEntityLabels(TranslationStore& store);
// Adds the validation message tables to the namespace "validation".
void registerValidationMessages(TranslationStore& store);

// The core's store, with both registrations made on first use.
const TranslationStore& labelStore();

// The label of a field: "entities:<endpoint>.<field>" in `language` (the current language when
// empty), else in French; when missing or empty, humanizeFieldName(field).
std::string getFieldLabel(std::string_view endpoint, std::string_view field, std::string_view language = {});
// The label of an entity: "entities:<endpoint>._label" likewise; when missing or empty, the
// endpoint with its first letter upper-cased, humanised ("siteClient" gives "Site Client").
std::string getEntityLabel(std::string_view endpoint, std::string_view language = {});
// A list's fixed column header (a catalogue column's alias, written in French) in `language`:
// the text of the "entities:_headers" key whose French text it is; a header no key holds
// comes back as it was given.
std::string getFixedHeader(std::string_view header, std::string_view language = {});
// The same, read from another store.
std::string getFieldLabel(const TranslationStore& store, std::string_view endpoint, std::string_view field,
                          std::string_view language = {});
std::string getEntityLabel(const TranslationStore& store, std::string_view endpoint, std::string_view language = {});
std::string getFixedHeader(const TranslationStore& store, std::string_view header, std::string_view language = {});

// A readable name from a field name: one trailing "Id" removed (unless nothing would be left),
// then a blank between a lower-case letter or digit and a capital, and between a run of
// capitals and a capital followed by a lower-case letter ("VATNumber" gives "VAT Number").
std::string humanizeFieldName(std::string_view name);

}  // namespace vorlane::labels
