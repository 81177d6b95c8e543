// The agency a new sales document takes when its client is chosen.
#pragma once

#include "vorlane/rules/agencies.hpp"

namespace vorlane::rules::shared {

// The agency of a new quotation, invoice, delivery note, receipt, works site or appointment
// once its client is chosen: the one `resolveAgencyForNewSalesDocument` gives; when that is none
// (a user of several agencies chooses), the agency already on the document when the client
// belongs to it, since the choice made stands; else null, for the user to choose.
Value agencyForChosenClient(const Record& document, const Record& client, const engine::RuleContext& context);

}  // namespace vorlane::rules::shared
