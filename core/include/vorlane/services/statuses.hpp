// A contract's status and the colour tone its badges and cards show for it.
#pragma once

#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::services {

enum class ContractStatus { Active, ActiveCancelled, Proposed, Cancelled, Inactive };

// From Active, CancellationDate and PrintedProposal: an active contract with a
// cancellation date runs until then ("activeCancelled"); an inactive one whose proposal
// was printed is "proposed" whatever its cancellation date.
ContractStatus getContractStatus(const Record& contract);
std::string_view contractStatusName(ContractStatus status);

// CONTRACT_STATUS_TONES: active success, activeCancelled warning, proposed info,
// cancelled and inactive error.
std::string_view contractStatusTone(ContractStatus status);
std::string_view getContractStatusTone(const Record& contract);

}  // namespace vorlane::services
