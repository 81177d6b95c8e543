// What the final-invoicing and purchase-generation dialogs of a quotation compute: their
// rows from the quotation's lines, the edits of a row, the amounts shown and the body sent
// to the server. Rows are records with the dialogs' own field names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::rules {

// ---- Final invoicing.

// Whether a line sits below a composite ("O") line: walks up ParentId among `byId`, stopping
// at a missing parent or at a parent already met (a loop).
bool hasCompositeAncestor(const Value& line, const std::unordered_map<std::string, const Value*>& byId);

// One row per line, in the order given (the caller passes the tree order): Id, Selected,
// Reference, Label, Quantity, Invoiced, InvoicedPct, UnitPrice, Amount, InvoiceQty, Pct,
// Enabled, IsComment, NetPrice. `references` gives the article reference by article id. A
// row of `previous` (same Id) is kept as it stands, with its edits.
std::vector<Value> buildFinalInvoiceRows(const std::vector<const Value*>& orderedLines,
                                         const std::unordered_map<std::string, std::string>& references,
                                         const std::vector<Value>& previous = {});

// The row after an edit of Selected, InvoiceQty or Pct: an empty quantity is 0, the
// percentage is kept between 0 and what remains of the line; a disabled row takes no edit.
Value editFinalInvoiceRow(const Value& row, const Value& changes);

// The highest percentage a row may still take: round2(100 − InvoicedPct), never below 0.
double finalInvoiceRemainingPct(const Value& row);

// The percentage text of "Appliquer" as a number (a comma taken as the decimal point);
// nothing when it is not a number.
std::optional<double> parsePercentText(std::string_view text);

// "Appliquer": every ticked enabled row takes the percentage, kept within its remainder.
std::vector<Value> applyFinalInvoicePct(std::vector<Value> rows, double pct);

// The amount about to be invoiced: over ticked, enabled, non-comment rows, Pct / 100 × Amount
// in situation mode, else InvoiceQty × NetPrice; rounded to the cent.
double finalInvoiceAmount(const std::vector<Value>& rows, bool situation);

// A dialog's rows as their JSON text (as toJsonText prints the list): every row of a dialog has
// the same names in the same order, so each name is written escaped once, not once a row.
std::string dialogRowsText(const std::vector<Value>& rows);

// The quotation's invoices that count as invoicing it: neither credit notes nor advance invoices.
bool countsAsQuotationInvoice(const Value& invoice, std::string_view quotationId);
// The sum of their TotalAmountWithoutTax, rounded to the cent.
double quotationAlreadyInvoiced(const std::vector<Value>& invoices, std::string_view quotationId);
// Whether one of them is a situation (Situation above 0).
bool quotationHasSituationInvoice(const std::vector<Value>& invoices, std::string_view quotationId);

struct FinalInvoiceChoice {
  std::string date;
  std::string invoiceNumber;  // trimmed by the body; left out when empty
  bool situation = false;
  bool updateStock = false;
};
// The body of "create-final-invoice": the ticked enabled rows in the order given, each with
// its quantity, or its percentage in situation mode.
Value finalInvoiceBody(const std::vector<Value>& rows, const FinalInvoiceChoice& choice);

// ---- Purchase generation.

// A line offered for purchase: ToOrder, an article, not a composite.
bool isLineToOrder(const Value& line);

struct PurchaseArticle {
  std::string reference;
  double available = 0;
  double availableInVehicle = 0;
};
// One row per offered line among those given (in their order): Id, Selected (true),
// Reference, Label, Quantity, Stock, Vehicle, PurchasePrice, Amount, OrderQty (= Quantity),
// Reservation (0). A row of `previous` (same Id) is kept as it stands.
std::vector<Value> buildPurchaseRows(const std::vector<const Value*>& orderedLines,
                                     const std::unordered_map<std::string, PurchaseArticle>& articles,
                                     const std::vector<Value>& previous = {});

// The row after an edit: Selected as given; OrderQty and Reservation kept complementary
// (a reservation alone sets the purchase to the rest of the quantity; a purchase, floored at
// 0, sets the reservation to the rest, floored at 0).
Value editPurchaseRow(const Value& row, const Value& changes);

// A real purchase (ticked rows ordering more than 0) without a supplier or "best price".
bool purchasesNeedSupplier(const std::vector<Value>& rows, std::string_view supplierId, bool bestPrice);

struct PurchaseChoice {
  std::string date;
  std::string supplierId;
  bool bestPrice = false;
  std::string senderTechnicianId;
  std::string appointmentId;
  bool generatePurchaseOrder = false;
};
// The body of "generate-purchases": the ticked rows with their purchase quantity; best price
// only without a supplier; empty ids as null.
Value purchasesBody(const std::vector<Value>& rows, const PurchaseChoice& choice);

}  // namespace vorlane::rules
