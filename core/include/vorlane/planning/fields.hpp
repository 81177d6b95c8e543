// The planning field catalogue: which appointment fields, own or reached through relations,
// an event card can show and the side panel can edit, how each is displayed, and which
// relations a set of shown fields needs loaded with the appointments.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/catalogues/relations.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::store {
class StoreRegistry;
}

namespace vorlane::planning {

struct PlanningField {
  std::string key;
  std::string label;
  std::string type;    // text, number, date, datetime, time, boolean, relation
  std::string format;  // "currency", "datetime" or empty
  bool editable = false;
  std::string editComponent;  // combobox, textarea, checkbox, datepicker, timepicker, input; empty when not editable
  std::string relationEntity;
  std::string relationStore;
  std::string relationField;
  std::string group;  // relation path of a relational key, empty for the appointment's own fields
};

struct PlanningFieldCatalog {
  std::vector<PlanningField> fields;
  std::map<std::string, std::size_t, std::less<>> byKey;
  std::shared_ptr<const catalogues::RelationChains> chains;
  const PlanningField* find(std::string_view key) const;
};

// The relation paths always loaded with planning appointments.
inline constexpr std::string_view IMPLICIT_PLANNING_CHAINS[] = {
    "siteClient.client.physicalEntity", "siteClient.client.legalEntity", "siteClient.site.address.geographicalArea"};

// Built from the appointment list catalogue's columns (base then offered), its relation
// chains and the appointment schema; labels in `language`. Built once per language.
std::shared_ptr<const PlanningFieldCatalog> loadPlanningFieldCatalog(std::string_view language);
Value toValue(const PlanningFieldCatalog& catalog);

// Every prefix of each implicit chain the catalogue knows, then the relation path each key
// needs with its prefixes; distinct, in that order. Implicit chains the catalogue lacks are
// appended to `missingImplicit` when given.
std::vector<std::string> collectExpandPaths(const std::vector<std::string>& keys, const PlanningFieldCatalog& catalog,
                                            std::vector<std::string>* missingImplicit = nullptr);

// The display text of a field of an appointment, "" when there is nothing to show (an empty
// value, a boolean, a related record not cached).
std::string formatPlanningFieldValue(const Record& appointment, std::string_view key, const PlanningFieldCatalog& catalog,
                                     store::StoreRegistry& stores, std::string_view language);
// "<label>: <text>" for each field with a text, joined by line breaks.
std::string buildEventTooltip(const Record& appointment, const std::vector<std::string>& keys,
                              const PlanningFieldCatalog& catalog, store::StoreRegistry& stores,
                              std::string_view language);

// An amount in euros as the interface language writes it (fr "1 234,50 €", en "€1,234.50",
// es "1234,50 €").
std::string formatEuros(double amount, std::string_view language);

}  // namespace vorlane::planning
