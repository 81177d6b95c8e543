// What the stock and purchasing screens compute rather than read: the scope of the
// reservations still to prepare, the stock a new movement starts from and ends at, the rows
// and the received amount of a supplier order's reception, the delivery address mode of an
// order and a supplier invoice's VAT.
#include <cmath>
#include <string>
#include <vector>

#include "stock_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/catalogues/filter_catalogue.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules {

using namespace stock;

namespace {

constexpr int kReservationsToPrepare = 5;

// A reference given as an id text (numbers as their text); empty for null or blank.
std::string idText(const Value& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return text(v);
  return {};
}

}  // namespace

filters::FilterGroup reservationsToPrepareScope(const Value& tree) {
  // The same conditions as the list's quick filter, so that what is counted is what is marked.
  std::vector<filters::FilterNode> nodes;
  if (const catalogues::FilterCatalog* catalog = catalogues::findFilterCatalogue("movement")) {
    Value active = Value::array();
    active.push_back(Value{{"key", "predefined"}, {"value", kReservationsToPrepare}});
    filters::FilterGroup quick = catalogues::convertFilters(*catalog, active, catalogues::ConversionContext{});
    for (const Value& node : quick["Conditions"]) nodes.push_back(node);
  }
  if (tree.is_object() && tree.contains("Conditions") && tree["Conditions"].is_array() && !tree["Conditions"].empty()) {
    const Value& op = member(tree, "Operator");
    nodes.push_back(op.is_string() && op.get<std::string>() == "OR" ? filters::or_(tree["Conditions"].get<std::vector<Value>>())
                                                                      : filters::and_(tree["Conditions"].get<std::vector<Value>>()));
  }
  return filters::flatAnd(std::move(nodes));
}

Record planMovementStockPreview(const Record& input) {
  const std::string direction = text(member(input, "direction"));
  const double quantity = num(member(input, "quantity"));
  const bool active = isTrue(member(input, "isNew")) && !idText(member(input, "articleId")).empty() &&
                      !direction.empty() && quantity != 0 && std::isfinite(quantity);
  const bool reserved = isTrue(member(input, "reserved"));
  if (!active) return Record{{"active", false}, {"source", ""}, {"field", ""}, {"caption", ""}};
  if (!reserved && !idText(member(input, "vehicleId")).empty())
    return Record{{"active", true}, {"source", "vehicle"}, {"field", "Available"}, {"caption", "vehicleStock"}};
  const char* field = reserved ? "Reserved" : "Available";
  const char* caption = reserved ? "reservedStock" : "availableStock";
  const char* source = idText(member(input, "depotId")).empty() ? "article" : "depot";
  return Record{{"active", true}, {"source", source}, {"field", field}, {"caption", caption}};
}

double movementStockAfter(double before, double quantity, std::string_view direction) {
  return direction == MOVEMENT_DIRECTIONS::OUT ? before - quantity : before + quantity;
}

Record receptionRow(double remaining, const Value& typed) {
  double received = num(typed);
  if (!std::isfinite(received) || received < 0) received = 0;
  const double rest = remaining - received;
  return Record{{"received", received}, {"rest", rest}, {"canClear", rest != 0}};
}

double receptionReceivedTotal(const Value& rows) {
  std::vector<calc::Amount> amounts;
  if (rows.is_array())
    for (const Value& row : rows) {
      const double received = num(member(row, "received"));
      if (received > 0) amounts.push_back(calc::roundMoney(received * num(member(row, "price"))));
    }
  return calc::sumMoney(amounts);
}

std::string deliveryAddressMode(const Value& siteId, const Value& clientSiteId, const Value& supplierSiteId,
                                const Value& agencies) {
  const std::string site = idText(siteId);
  if (site.empty()) return "none";
  if (site == idText(clientSiteId)) return "client";
  if (site == idText(supplierSiteId)) return "supplier";
  if (agencies.is_array())
    for (const Value& agency : agencies)
      if (idText(member(agency, "AgencyDeliverySiteId")) == site && !idText(member(agency, "Id")).empty())
        return "agency:" + idText(member(agency, "Id"));
  return "none";
}

double supplierInvoiceVatAmount(const Record& invoice) {
  return calc::roundMoney(num(member(invoice, "AmountIncludingTax")) - num(member(invoice, "AmountWithoutTax")));
}

}  // namespace vorlane::rules
