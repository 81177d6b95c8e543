// What the column configurator offers for a catalogue: its own columns, then the non-hidden
// columns of the catalogues its relation chains reach, keyed by the chain's path and headed
// "<entity label> - <column header>".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/catalogues/catalogue.hpp"
#include "vorlane/catalogues/relations.hpp"

namespace vorlane::catalogues {

// The header of a column: a non-empty alias; else for a plain key its field label under the
// entity; for a relational key the label of the entity named by the last relation segment,
// " - " and the field's label there (only the field when that segment begins with "_").
std::string getColumnHeaderLabel(std::string_view entity, std::string_view key, std::string_view alias = {},
                                 std::string_view language = {});

// A column offered by the configurator: one of the catalogue's own (`base` set) or one
// reached through a chain (read-only, keyed "<path>.<target key>", headed by `alias`).
struct OfferedColumn {
  std::string key;
  const ColumnDefinition* base = nullptr;   // the catalogue's own column, else nullptr
  const ColumnDefinition* target = nullptr; // for an offered column, the column it shows
  ColumnType type = ColumnType::Text;
  int width = 0;
  Align align = Align::Unset;
  std::string alias;
};

// For every chain (in chain order), the non-hidden columns of the catalogue of its last
// store (in that catalogue's order); a target column that is itself relational only when the
// longer chain it needs exists. Catalogues that cannot be loaded contribute nothing.
std::vector<OfferedColumn> generateRelationalColumns(const TableCatalog& catalogue, const RelationChains& chains,
                                                     std::string_view language = {});
// Every column of the catalogue (hidden ones included), then the offered ones whose key is
// not already there.
std::vector<OfferedColumn> getAllAvailableColumns(const TableCatalog& catalogue, const RelationChains& chains,
                                                  std::string_view language = {});
// What the configurator lists: the non-hidden base columns, then the offered ones.
std::vector<OfferedColumn> configuratorOffer(const TableCatalog& catalogue, const RelationChains& chains,
                                             std::string_view language = {});

// A base column as toValue(ColumnDefinition); an offered one as
// {key, excluded: false, type, width?, align?, editable: false, alias}.
Value toValue(const OfferedColumn& column);

}  // namespace vorlane::catalogues
