// The locks of articles and of the stock and purchasing flow: articles, article suppliers,
// fluid bottles, stock movements, purchases, supplier orders, supplier invoices and vehicle
// stock lines, with the action catalogues of their commands.
#pragma once

#include <string_view>

#include "vorlane/locks/machine.hpp"

namespace vorlane::locks {

namespace ARTICLE_ACTIONS {
inline constexpr std::string_view DUPLICATE = "duplicate";
}  // namespace ARTICLE_ACTIONS

namespace MOVEMENT_ACTIONS {
inline constexpr std::string_view MARK_RESERVATIONS_PREPARED = "markReservationsPrepared";
}  // namespace MOVEMENT_ACTIONS

namespace PURCHASE_ACTIONS {
inline constexpr std::string_view REQUEST_PRICE_QUOTE = "requestPriceQuote";
inline constexpr std::string_view GENERATE_SUPPLIER_ORDERS = "generateSupplierOrders";
inline constexpr std::string_view REPLENISH_STOCK = "replenishStock";
}  // namespace PURCHASE_ACTIONS

namespace SUPPLIER_ORDER_ACTIONS {
inline constexpr std::string_view RECEIVE = "receive";
inline constexpr std::string_view OPEN_DOCUMENTS = "openDocuments";
inline constexpr std::string_view DUPLICATE = "duplicate";
}  // namespace SUPPLIER_ORDER_ACTIONS

// A purchase of a finished supplier order: No without order, Unknown when the order is not in
// the local store (or that store is missing), else whether the order is finished.
Answer purchaseOfFinishedOrder(const Record& purchase, const MaeContext& ctx);

extern const EntityAccessMachine MAE_ARTICLE;
extern const EntityAccessMachine MAE_ARTICLE_SUPPLIER;
extern const EntityAccessMachine MAE_BOTTLE;
extern const EntityAccessMachine MAE_MOVEMENT;
extern const EntityAccessMachine MAE_PURCHASE;
extern const EntityAccessMachine MAE_SUPPLIER_ORDER;
extern const EntityAccessMachine MAE_SUPPLIER_INVOICE;
extern const EntityAccessMachine MAE_VEHICLE_STOCK;

}  // namespace vorlane::locks
