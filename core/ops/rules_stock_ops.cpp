// Operations of the stock and purchasing helpers the movement and supplier-invoice sheets
// use to enable their actions, and the invoice totals they show.
#include "vorlane/api/ops.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::api {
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
    {"canCreateTransferMirror",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canCreateTransferMirror(recordArg(args, 0), flagArg(args, 1), directionArg(args, 2)));
     }},
    {"canApplyPurchasePriceToArticle",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canApplyPurchasePriceToArticle(recordArg(args, 0), flagArg(args, 1), directionArg(args, 2)));
     }},
    {"canAttachMovements",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::canAttachMovements(recordArg(args, 0))); }},
    // (invoice, movements)
    {"computeSupplierInvoiceTotals",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& list = optionalArg(args, 1);
       std::vector<Record> movements;
       if (list.is_array())
         for (const auto& m : list)
           if (m.is_object()) movements.push_back(m);
       return rules::computeSupplierInvoiceTotals(recordArg(args, 0), movements);
     }},
};

}  // namespace
}  // namespace vorlane::api
