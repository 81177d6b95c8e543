// The field locks of document lines: appointment, quotation, invoice and delivery note lines
// share one set of lock kinds, declared once per machine with its own fields.
#pragma once

#include <string_view>

#include "vorlane/locks/machine.hpp"

namespace vorlane::locks {

// The column key of an appointment line's payers: a derived value locked like a field (the
// payer choice writes payer links, not the line).
inline constexpr std::string_view APPOINTMENT_LINE_PAYERS_FIELD = "Payers";

extern const EntityAccessMachine MAE_APPOINTMENT_LINE;
extern const EntityAccessMachine MAE_QUOTATION_LINE;
extern const EntityAccessMachine MAE_INVOICE_LINE;
extern const EntityAccessMachine MAE_DELIVERY_NOTE_LINE;

}  // namespace vorlane::locks
