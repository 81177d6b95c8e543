// Invoice commands run from the invoice screens: the credit note that cancels an invoice and
// the test that offers it.
#pragma once

#include <string>
#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::rules {

inline constexpr std::string_view INVOICE_CREATE_CREDIT_NOTE_COMMAND = "invoice-create-credit-note";
// The comment that opens a credit note, followed by the invoice's number.
inline constexpr std::string_view CREDIT_NOTE_LABEL_PREFIX = "Avoir sur la facture N\xC2\xB0 ";

// Only an invoice with something to cancel gets a credit note.
bool canCreateCreditNoteFromInvoice(const Record& invoice);
// A date text "YYYY-MM-DD[...]" as day/month/two-digit year ("15/01/26"); an empty text for
// anything else.
std::string formatCreditNoteDate(const Value& date);

}  // namespace vorlane::rules
