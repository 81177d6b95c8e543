// The column catalogues: for every entity a generic table can show, the complete, ordered
// set of columns any table of it may display, with each column's kind, width, editability,
// relation and the names of the behaviour (cell template, editor, predicate, suggestions,
// banner buttons) that the page registers under those names. The 110 catalogues are data
// (core/data/catalogues/), compiled into static tables at build time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "vorlane/catalogues/catalogue_constants.hpp"
#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::catalogues {

// The factory that builds a column; its defaults are already laid under the column here.
enum class ColumnFactory : std::uint8_t { Text, Bool, Number, Currency, Percent, Date, Datetime, Time, Fk, Plain };
enum class ColumnType : std::uint8_t { Text, Boolean, Number, Currency, Date, Datetime, Time };
enum class Align : std::uint8_t { Unset, Left, Center, Right };
// Unmarked tables treat as editable; the planning event editor counts only True.
enum class Editable : std::uint8_t { Unmarked, True, False, Predicate };
// A field of the entity, a dotted relational path ending with a field, or a virtual key
// that only its cell template renders.
enum class KeyForm : std::uint8_t { Field, Relational, Virtual };
enum class Tristate : std::uint8_t { Unset, False, True };

// A behaviour named by a column, with its argument ("SiteClientId" for
// makeSiteClientReferenceCellTemplate, an inner template for hideOnCommentLine).
struct BehaviourRef {
  std::string_view name;
  std::string_view argument;
  bool empty() const { return name.empty(); }
};

// The chosen record must belong to the row's parent (see relationWriteAccepted).
struct DependsOn {
  std::string_view parentField;
  std::string_view targetField;
  Tristate requireParent = Tristate::Unset;
  Tristate includeUnassigned = Tristate::Unset;
};

struct RelationEditConfig {
  std::string_view targetStore;      // empty: the store comes from the relation chain
  std::string_view labelField;
  std::string_view searchFieldName;
  std::string_view queryConditions;  // a name of queryConditionNames(), empty when none
  int maxPreloadItems = 0;           // 0: the combobox default
  const DependsOn* dependsOn = nullptr;
};

struct ColumnDefinition {
  std::string_view key;
  KeyForm form = KeyForm::Field;
  ColumnFactory factory = ColumnFactory::Text;
  ColumnType type = ColumnType::Text;
  bool excluded = false;  // hidden: never offered, never shown by default
  int width = 0;          // pixels; 0: none (the table's default)
  Align align = Align::Unset;
  Editable editable = Editable::Unmarked;
  std::string_view editablePredicate;  // with Editable::Predicate
  std::string_view alias;
  Tristate sortable = Tristate::Unset;  // False: not sortable
  Tristate instantCommit = Tristate::Unset;
  BehaviourRef cellTemplate;
  BehaviourRef cellEditor;
  const RelationEditConfig* relation = nullptr;
  std::span<const std::string_view> needsRelations;
  std::string_view suggestionsProvider;
  std::span<const std::string_view> bannerButtons;

  bool isRelational() const { return form == KeyForm::Relational; }
};

struct FkTarget {
  std::string_view field;
  std::string_view store;
};

struct TableCatalog {
  std::string_view name;    // the entity's endpoint, by which the catalogue is found: "siteClient"
  std::string_view entity;  // as the schema names it: "SiteClient"
  std::string_view group;   // the data file it is entered in: "clients"
  std::span<const ColumnDefinition> columns;
  std::span<const std::string_view> configuratorDeepRelations;
  std::string_view displayName;  // empty: the entity label is used
  std::span<const FkTarget> fkTargets;

  // The column of that key (through an index built once), nullptr when none.
  const ColumnDefinition* column(std::string_view key) const;
  // The fkTargets entry of a foreign key, empty when none.
  std::string_view fkTarget(std::string_view field) const;
};

// Every catalogue, in data order.
std::span<const TableCatalog> allCatalogues();
// The catalogue of that entity (its endpoint name, exactly), nullptr when none.
const TableCatalog* findCatalogue(std::string_view entity);
// The same, failing with "Catalogue introuvable pour l'entité: <e> (attendu: <e>.catalog)".
Result<const TableCatalog*> loadRawCatalog(std::string_view entity);

// ---- The closed lists of behaviour a column may name.

enum class ArgumentKind : std::uint8_t { None, Field, Template, Count };
struct BehaviourName {
  std::string_view name;
  ArgumentKind argument = ArgumentKind::None;
  bool argumentOptional = false;
};
std::span<const BehaviourName> cellTemplateNames();
std::span<const BehaviourName> cellEditorNames();
std::span<const BehaviourName> editablePredicateNames();
std::span<const BehaviourName> suggestionsProviderNames();
std::span<const BehaviourName> bannerButtonNames();
std::span<const std::string_view> queryConditionNames();
// The filter-tree conditions of a named set (ACTIVE_TECHNICIAN_CONDITIONS: the technician's
// Obsolete equals false), nothing for an unknown name.
std::optional<Value> queryConditions(std::string_view name);

// ---- Texts and JSON forms, as the page reads them.

std::string_view factoryName(ColumnFactory factory);  // "textCol" ... "fkCol", "plain"
std::string_view columnTypeName(ColumnType type);     // "text" ... "time"
std::string_view alignName(Align align);              // "" for Unset
std::string_view keyFormName(KeyForm form);           // "field", "relational", "virtual"
// {key, keyForm, factory, type, excluded, width?, align?, editable?, alias?, ...}: members
// left unset are left out; an editable predicate is {predicate: name}.
Value toValue(const ColumnDefinition& column);
// {entity, columns, configuratorDeepRelations?, displayName?, fkTargets?}.
Value toValue(const TableCatalog& catalogue);

}  // namespace vorlane::catalogues
