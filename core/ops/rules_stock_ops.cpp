// Operations of the stock and purchasing helpers the movement and supplier-invoice sheets
// use to enable their actions, the invoice totals they show, and what the movement list,
// the movement sheet and the supplier order's reception compute.
#include "vorlane/api/ops.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::api {
namespace rules_stock_ops {
namespace {

// Anything but a record is a record without fields.
Json recordArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  return value.is_object() ? value : Json::object();
}
bool flagArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  return value.is_boolean() && value.get<bool>();
}
std::string directionArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  return value.is_string() ? value.get<std::string>() : std::string();
}

const OpRegistrar registrar{
    // (movement, is new, direction of its type)
    {"canCreateTransferMirror", "(movement: EntityRecord, isNew: boolean, direction: string) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canCreateTransferMirror(recordArg(args, 0), flagArg(args, 1), directionArg(args, 2)));
     }},
    {"canApplyPurchasePriceToArticle", "(movement: EntityRecord, isNew: boolean, direction: string) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canApplyPurchasePriceToArticle(recordArg(args, 0), flagArg(args, 1), directionArg(args, 2)));
     }},
    {"canAttachMovements", "(invoice: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::canAttachMovements(recordArg(args, 0))); }},
    // (invoice, movements)
    {"computeSupplierInvoiceTotals",
     "(invoice: EntityRecord, "
     "movements: readonly EntityRecord[]) => { AmountWithoutTax: number; AmountIncludingTax: number }",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& list = optionalArg(args, 1);
       std::vector<Record> movements;
       if (list.is_array())
         for (const auto& m : list)
           if (m.is_object()) movements.push_back(m);
       return rules::computeSupplierInvoiceTotals(recordArg(args, 0), movements);
     }},
    // (list's filter tree or null)
    {"reservationsToPrepareScope", "(tree: FilterGroup | null) => FilterGroup",
     [](Session&, const Json& args) -> Result<Json> { return rules::reservationsToPrepareScope(optionalArg(args, 0)); }},
    // ({isNew, articleId, direction, quantity, reserved, depotId, vehicleId})
    {"planMovementStockPreview", "(input: MovementStockPreviewInput) => MovementStockPreviewPlan",
     [](Session&, const Json& args) -> Result<Json> { return rules::planMovementStockPreview(recordArg(args, 0)); }},
    // (stock before, quantity, direction)
    {"movementStockAfter", "(before: number, quantity: number, direction: string) => number",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& before = optionalArg(args, 0);
       const Json& quantity = optionalArg(args, 1);
       return Json(rules::movementStockAfter(before.is_number() ? before.get<double>() : 0,
                                             quantity.is_number() ? quantity.get<double>() : 0, directionArg(args, 2)));
     }},
    // (remaining quantity, typed received quantity)
    {"receptionRow", "(remaining: number, typed: unknown) => ReceptionRowState",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& remaining = optionalArg(args, 0);
       return rules::receptionRow(remaining.is_number() ? remaining.get<double>() : 0, optionalArg(args, 1));
     }},
    // ([{received, price}])
    {"receptionReceivedTotal", "(rows: readonly { received: number; price: number }[]) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::receptionReceivedTotal(optionalArg(args, 0))); }},
    // (order's SiteId, client at site's SiteId, supplier's SiteId, agencies)
    {"deliveryAddressMode",
     "(siteId: string | null, clientSiteId: string | null, supplierSiteId: string | null, "
     "agencies: readonly EntityRecord[]) => DeliveryAddressMode",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::deliveryAddressMode(optionalArg(args, 0), optionalArg(args, 1), optionalArg(args, 2),
                                              optionalArg(args, 3)));
     }},
    {"supplierInvoiceVatAmount", "(invoice: EntityRecord) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::supplierInvoiceVatAmount(recordArg(args, 0))); }},
};

}  // namespace
}  // namespace rules_stock_ops
}  // namespace vorlane::api
