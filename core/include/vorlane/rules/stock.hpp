// Stock and purchasing rules: stock movements, vehicle stock and fluid bottles, purchases and
// supplier orders, supplier invoices, and the helpers their screens use to enable actions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/engine.hpp"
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

}  // namespace vorlane::rules
