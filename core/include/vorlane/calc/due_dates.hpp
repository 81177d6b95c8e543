// The due date of an invoice from its date, its payment method and the client's payment day.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::calc {

// `date` is an ISO date or date-time (its time is ignored); `paymentMethod` a PaymentMethod
// record (BeforeEndOfMonth, Deadline, EndOfMonth, Number, Periodicity) or nullptr;
// `paymentDay` the client's PaymentDay, 0 for none. For a payment in several instalments
// the answer is the due date of the last one, or of the first with `firstInstallment`.
// Nothing when `date` does not start with a calendar date.
std::optional<std::string> computeDueDate(std::string_view date, const Record* paymentMethod, double paymentDay,
                                          bool firstInstallment = false);

}  // namespace vorlane::calc
