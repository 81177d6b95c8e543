// Column headers and the columns the configurator offers from related catalogues.
#include "vorlane/catalogues/configurator.hpp"

#include <unordered_set>

#include "vorlane/labels/labels.hpp"

namespace vorlane::catalogues {
namespace {

// Builds column header labels and the list of columns a table can offer, both its own and those
// reached through relations. generateRelationalColumns expands each relation chain into the
// columns of its last store, getAllAvailableColumns puts them after the table's own and drops
// repeated keys, and configuratorOffer then removes excluded base columns. An OfferedColumn with
// base set is the table's own; one from a relation has target set instead. Both pointers refer to
// column definitions held by the catalogues, which must outlive the result.
std::string lowerFirst(std::string_view s) {
  std::string out(s);
  if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z') out[0] = static_cast<char>(out[0] - 'A' + 'a');
  return out;
}

OfferedColumn baseColumn(const ColumnDefinition& column) {
  OfferedColumn out;
  out.key = std::string(column.key);
  out.base = &column;
  out.type = column.type;
  out.width = column.width;
  out.align = column.align;
  out.alias = std::string(column.alias);
  return out;
}

}  // namespace

std::string getColumnHeaderLabel(std::string_view entity, std::string_view key, std::string_view alias,
                                 std::string_view language) {
  // An alias wins over the key, dotted or not.
  if (!alias.empty()) return labels::getFixedHeader(alias, language);
  const std::size_t last = key.rfind('.');
  if (last == std::string_view::npos) return labels::getFieldLabel(lowerFirst(entity), key, language);
  const std::string_view path = key.substr(0, last);
  const std::string_view field = key.substr(last + 1);
  const std::size_t previous = path.rfind('.');
  // Only the last relation names the source: for "a.b.Name" the segment is "b", and the header
  // joins its label to that of "Name".
  const std::string_view segment = previous == std::string_view::npos ? path : path.substr(previous + 1);
  // A segment starting with an underscore gets no label lookup; the bare field name is the header.
  if (!segment.empty() && segment[0] == '_') return std::string(field);
  return labels::getEntityLabel(segment, language) + " - " + labels::getFieldLabel(segment, field, language);
}

std::vector<OfferedColumn> generateRelationalColumns(const TableCatalog& /*catalogue*/, const RelationChains& chains,
                                                     std::string_view language) {
  std::vector<OfferedColumn> out;
  for (const auto& [path, chain] : chains.entries()) {
    if (chain.empty()) continue;
    const TableCatalog* target = findCatalogue(chain.back().store);
    if (!target) continue;
    const std::string source = target->displayName.empty()
                                   ? labels::getEntityLabel(lowerFirst(chain.back().store), language)
                                   : std::string(target->displayName);
    for (const ColumnDefinition& column : target->columns) {
      if (column.excluded) continue;
      const std::size_t last = column.key.rfind('.');
      // A dotted column needs its own relation chain too. Under path "client", a column
      // "address.city" is offered only if the chains contain "client.address".
      if (last != std::string_view::npos && !chains.contains(path + "." + std::string(column.key.substr(0, last))))
        continue;
      OfferedColumn offered;
      offered.key = path + "." + std::string(column.key);
      offered.target = &column;
      offered.type = column.type;
      offered.width = column.width;
      offered.align = column.align;
      offered.alias = source + " - " + getColumnHeaderLabel(target->entity, column.key, column.alias, language);
      out.push_back(std::move(offered));
    }
  }
  return out;
}

std::vector<OfferedColumn> getAllAvailableColumns(const TableCatalog& catalogue, const RelationChains& chains,
                                                  std::string_view language) {
  std::vector<OfferedColumn> out;
  std::unordered_set<std::string> keys;
  for (const ColumnDefinition& column : catalogue.columns) {
    out.push_back(baseColumn(column));
    // Base keys go in first, so a related column with the same key is dropped below.
    keys.insert(out.back().key);
  }
  for (OfferedColumn& offered : generateRelationalColumns(catalogue, chains, language))
    if (keys.insert(offered.key).second) out.push_back(std::move(offered));
  return out;
}

std::vector<OfferedColumn> configuratorOffer(const TableCatalog& catalogue, const RelationChains& chains,
                                             std::string_view language) {
  std::vector<OfferedColumn> out;
  // Filtering comes after the merge, so an excluded base column still holds its key and no related
  // column can take its place.
  for (OfferedColumn& column : getAllAvailableColumns(catalogue, chains, language))
    if (!column.base || !column.base->excluded) out.push_back(std::move(column));
  return out;
}

Value toValue(const OfferedColumn& column) {
  // A base column is written from its full definition, not from the fields copied into the offer.
  if (column.base) return toValue(*column.base);
  Value out = Value::object();
  out["key"] = column.key;
  out["excluded"] = false;
  out["type"] = std::string(columnTypeName(column.type));
  if (column.width > 0) out["width"] = column.width;
  if (column.align != Align::Unset) out["align"] = std::string(alignName(column.align));
  // Columns from a relation are written as not editable, whatever their own catalogue says.
  out["editable"] = false;
  out["alias"] = column.alias;
  return out;
}

}  // namespace vorlane::catalogues
