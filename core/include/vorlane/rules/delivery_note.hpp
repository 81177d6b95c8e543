// Delivery-note rules: defaults, the depot of the agency, what the client brings, the
// recipient named from the delivery address; the lines' defaults, commission, price chain,
// labels, article, eco-participation and components; the bulk import of lines; the totals.
#pragma once

#include <string>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::rules {

// Adds the delivery-note area's rule modules to the catalogue.
void registerDeliveryNoteRules(engine::RuleCatalogue& catalogue);

// The client's legal entity's Name when it has one; else its physical entity's Civility,
// LastName and FirstName without the empty or blank parts, joined by one blank; else "".
std::string getClientDisplayName(const Record& client, const engine::RuleContext& context);

}  // namespace vorlane::rules
