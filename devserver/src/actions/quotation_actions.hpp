// The quotation's server actions, as the devserver answers them: sending by e-mail (stamped,
// no mail sent), the construction site, the delivery note, the final or situation invoice and
// the purchases. Each re-checks what the page checked and refuses with an error code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/entity_store.hpp"
#include "http/http.hpp"
#include "store/principal.hpp"

namespace vorlane::devserver {

// The answer of POST quotation/<id>/<action> for the five actions (segments after /api/,
// decoded); nullopt for any other route. What they write is put in `changes`.
std::optional<HttpResponse> quotationActionRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                                 const std::vector<std::string>& segs, ChangeLog& changes);

// What every invoice this server makes from lines gets: the header's totals (the invoice totals
// rule's, nothing paid yet) with one VAT breakdown row per VAT id, and the due date from its
// date, payment method and the payment day of the client it is addressed to.
struct ServerInvoiceTotals {
  Value header;
  Value rateAmounts;
};
ServerInvoiceTotals serverInvoiceTotals(EntityStore& store, const Principal& who, const Value& lines);
std::optional<std::string> serverInvoiceDueDate(EntityStore& store, const Principal& who, const Value& header);

}  // namespace vorlane::devserver
