#include "vorlane/services/statuses.hpp"

namespace vorlane::services {
namespace {

// The page's truthiness of a record member.
bool truthy(const Value& v) {
  if (isMissing(v)) return false;
  if (v.is_boolean()) return v.get<bool>();
  if (const auto n = numberOf(v)) return *n != 0 && *n == *n;
  if (const auto t = textOf(v)) return !t->empty();
  return true;
}

}  // namespace

ContractStatus getContractStatus(const Record& contract) {
  const bool cancelled = truthy(member(contract, "CancellationDate"));
  if (truthy(member(contract, "Active"))) return cancelled ? ContractStatus::ActiveCancelled : ContractStatus::Active;
  if (truthy(member(contract, "PrintedProposal"))) return ContractStatus::Proposed;
  return cancelled ? ContractStatus::Cancelled : ContractStatus::Inactive;
}

std::string_view contractStatusName(ContractStatus status) {
  switch (status) {
    case ContractStatus::Active: return "active";
    case ContractStatus::ActiveCancelled: return "activeCancelled";
    case ContractStatus::Proposed: return "proposed";
    case ContractStatus::Cancelled: return "cancelled";
    case ContractStatus::Inactive: return "inactive";
  }
  return "inactive";
}

std::string_view contractStatusTone(ContractStatus status) {
  switch (status) {
    case ContractStatus::Active: return "success";
    case ContractStatus::ActiveCancelled: return "warning";
    case ContractStatus::Proposed: return "info";
    case ContractStatus::Cancelled:
    case ContractStatus::Inactive: return "error";
  }
  return "error";
}

std::string_view getContractStatusTone(const Record& contract) { return contractStatusTone(getContractStatus(contract)); }

}  // namespace vorlane::services
