// The locks of the sales documents and payments: quotations, invoices and credit notes,
// delivery notes, payment receipts, bank deposits, tariffs and comment templates, with the
// action catalogues of their commands (the ids of the sheet banner, list toolbar and line
// drawer buttons; the line drawers' commands resolve against the document).
#pragma once

#include <array>
#include <string_view>

#include "vorlane/locks/machine.hpp"

namespace vorlane::locks {

namespace QUOTATION_ACTIONS {
inline constexpr std::string_view SEND_BY_EMAIL = "sendByEmail";
inline constexpr std::string_view CREATE_PAYMENT_RECEIPT = "createPaymentReceipt";
inline constexpr std::string_view CREATE_ADVANCE_INVOICE = "createAdvanceInvoice";
inline constexpr std::string_view CREATE_FINAL_INVOICE = "createFinalInvoice";
inline constexpr std::string_view CREATE_DELIVERY_NOTE = "createDeliveryNote";
inline constexpr std::string_view CREATE_CONSTRUCTION_SITE = "createConstructionSite";
inline constexpr std::string_view DUPLICATE = "duplicate";
inline constexpr std::string_view CREATE_APPOINTMENT = "createAppointment";
inline constexpr std::string_view GENERATE_PURCHASES = "generatePurchases";
inline constexpr std::string_view SET_WORK_COMPLETION = "setWorkCompletion";
inline constexpr std::string_view ADD_CONTRACT_LINES = "addContractLines";
inline constexpr std::string_view ADD_DEVICE_PARC = "addDeviceParc";
inline constexpr std::string_view ADD_QUOTATION_LINES = "addQuotationLines";
inline constexpr std::string_view ADD_SUBTOTAL_LINE = "addSubtotalLine";
inline constexpr std::string_view ADD_COMMENT_LINE = "addCommentLine";
}  // namespace QUOTATION_ACTIONS

namespace INVOICE_ACTIONS {
inline constexpr std::string_view CREATE_CREDIT_NOTE = "createCreditNote";
inline constexpr std::string_view ALLOCATE_CREDIT_NOTE = "allocateCreditNote";
inline constexpr std::string_view CREATE_PAYMENT_RECEIPT = "createPaymentReceipt";
inline constexpr std::string_view PUBLISH_CHORUS = "publishChorus";
inline constexpr std::string_view ADD_CONTRACT_LINES = "addContractLines";
inline constexpr std::string_view ADD_DEVICE_PARC = "addDeviceParc";
inline constexpr std::string_view SEND_BY_EMAIL = "sendByEmail";
inline constexpr std::string_view QUERY_CHORUS = "queryChorus";
inline constexpr std::string_view ADD_COMMENT_LINE = "addCommentLine";
}  // namespace INVOICE_ACTIONS

namespace DELIVERY_NOTE_ACTIONS {
inline constexpr std::string_view INVOICE = "invoice";
inline constexpr std::string_view IMPORT_LINES = "importLines";
inline constexpr std::string_view ADD_COMMENT_LINE = "addCommentLine";
}  // namespace DELIVERY_NOTE_ACTIONS

namespace PAYMENT_RECEIPT_ACTIONS {
inline constexpr std::string_view REFUND_REMAINDER = "refundRemainder";
inline constexpr std::string_view ADD_GAP_PRODUCT = "addGapProduct";
inline constexpr std::string_view ADD_GAP_CHARGE = "addGapCharge";
inline constexpr std::string_view CANCEL_RECEIPT = "cancelReceipt";
}  // namespace PAYMENT_RECEIPT_ACTIONS

// The commands that dispatch the remainder of a receipt.
inline constexpr std::array<std::string_view, 3> PAYMENT_RECEIPT_DISPATCH_COMMANDS{
    PAYMENT_RECEIPT_ACTIONS::REFUND_REMAINDER, PAYMENT_RECEIPT_ACTIONS::ADD_GAP_PRODUCT,
    PAYMENT_RECEIPT_ACTIONS::ADD_GAP_CHARGE};

namespace TARIFF_ACTIONS {
inline constexpr std::string_view SET_CONDITIONS = "setConditions";
}  // namespace TARIFF_ACTIONS

// A delivery note the invoice screens may invoice: not pending, a non-zero total including
// tax and no invoice yet.
bool isDeliveryNoteInvoiceable(const Record& deliveryNote);

extern const EntityAccessMachine MAE_QUOTATION;
extern const EntityAccessMachine MAE_INVOICE;
extern const EntityAccessMachine MAE_DELIVERY_NOTE;
extern const EntityAccessMachine MAE_PAYMENT_RECEIPT;
extern const EntityAccessMachine MAE_BANK_DEPOSIT;
extern const EntityAccessMachine MAE_TARIFF;
extern const EntityAccessMachine MAE_COMMENT;

}  // namespace vorlane::locks
