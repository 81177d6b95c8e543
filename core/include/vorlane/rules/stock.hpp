// Stock and purchasing rules: stock movements, vehicle stock and fluid bottles, purchases and
// supplier orders, supplier invoices, and the helpers their screens use to enable actions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/filters/filter.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules {

// Direction codes of MovementType.Direction.
struct MOVEMENT_DIRECTIONS {
  static constexpr std::string_view PURCHASE = "A";
  static constexpr std::string_view IN = "E";
  static constexpr std::string_view OUT = "S";
};

// Bottle.Type and Bottle.Quality codes.
inline constexpr std::string_view BOTTLE_TYPE_CHARGE = "C";
inline constexpr std::string_view BOTTLE_TYPE_RECOVERY = "R";
inline constexpr std::string_view BOTTLE_QUALITY_TREATMENT = "T";
inline constexpr std::string_view BOTTLE_QUALITY_REUSE = "U";

// Adds the stock and purchasing area's rule modules to the catalogue.
void registerStockRules(engine::RuleCatalogue& catalogue);

// A new movement with a type whose direction is an exit: its transfer entry can be made.
bool canCreateTransferMirror(const Record& movement, bool isNew, std::string_view direction);
// A new purchase movement of an article: its price can be carried to the article.
bool canApplyPurchasePriceToArticle(const Record& movement, bool isNew, std::string_view direction);

// The client-at-site of a client's own site (the first cached SiteClient of the client's
// SiteId and of the client); none when the client, its site or the store is missing.
std::optional<Record> resolvePrimarySiteClient(std::string_view clientId, const engine::RuleContext& context);

// A supplier invoice with a supplier and a number: movements may be attached or added.
bool canAttachMovements(const Record& invoice);
// The cached movements attached to the invoice, those marked for deletion left out.
std::vector<Record> getLinkedMovements(const store::StoreState& movements, std::string_view invoiceId);
// {AmountWithoutTax, AmountIncludingTax} of the invoice over those movements, at its Vat rate.
Record computeSupplierInvoiceTotals(const Record& invoice, const std::vector<Record>& movements);

// ---- What the stock and purchasing screens compute.

// The movements that are reservations still to prepare (quick filter 5 of the movement
// filters), ANDed with the given tree as one nested group when it holds a condition.
filters::FilterGroup reservationsToPrepareScope(const Value& tree);

// Where the stock shown before a new movement comes from: {active, source ("vehicle",
// "depot", "article" or "" when inactive), field ("Available" or "Reserved"), caption
// ("vehicleStock", "reservedStock" or "availableStock")}. `input` holds isNew, articleId,
// direction (of the movement's type), quantity, reserved, depotId, vehicleId.
Record planMovementStockPreview(const Record& input);
// The stock after the movement: an exit takes the quantity off, anything else adds it.
double movementStockAfter(double before, double quantity, std::string_view direction);

// One reception row after an edit of its received quantity: {received (not below 0), rest
// (the remaining quantity less the received one), canClear (rest is not 0)}.
Record receptionRow(double remaining, const Value& typed);
// The received amount: the money sum of round(received × price) over the rows received
// above 0; each row holds received and price.
double receptionReceivedTotal(const Value& rows);

// The delivery address mode an order's SiteId reads as: "none", "client", "supplier" or
// "agency:<id>" (agencies: records with Id and AgencyDeliverySiteId).
std::string deliveryAddressMode(const Value& siteId, const Value& clientSiteId, const Value& supplierSiteId,
                                const Value& agencies);

// The VAT of a supplier invoice: AmountIncludingTax − AmountWithoutTax, missing values as 0.
double supplierInvoiceVatAmount(const Record& invoice);

}  // namespace vorlane::rules
