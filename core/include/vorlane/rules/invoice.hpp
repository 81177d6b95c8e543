// Invoice rules: the header's defaults, what follows its client, the net to pay, the due
// date, the guarantee retention and the lines' analytic; the lines' defaults, commission,
// price chain, labels, article and components; the totals from the lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::rules {

// Adds the invoice area's rule modules to the catalogue.
void registerInvoiceRules(engine::RuleCatalogue& catalogue);

// The AddressType of a client's billing address.
inline constexpr std::string_view BILLING_ADDRESS_TYPE = "billing";

// Among the client's ClientAddress rows that carry an address, in store order: the first
// billing one, else the first one; none.
std::optional<std::string> resolveBillingAddressId(const engine::RuleContext& context, std::string_view clientId);

// Recomputes the invoice from its lines: composites, header totals and derived fields,
// subtotal lines, the VAT breakdown; writes in the transaction.
void invoiceTotalsRecalc(const engine::RuleContext& context, engine::TransactionContext& transaction,
                         const Record& invoice);

}  // namespace vorlane::rules
