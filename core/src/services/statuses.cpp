/*
 * Classifies contracts and articles from loosely typed record fields, then maps each status to a
 * name and a display tone. Missing fields count as false or 0, so a status comes out even for an
 * incomplete record. The order of the tests in the two classifying functions is what settles
 * records that meet several conditions.
 */
#include "vorlane/services/statuses.hpp"

namespace vorlane::services {
namespace {

// The page's truthiness of a record member.
bool truthy(const Value& v) {
  if (isMissing(v)) return false;
  if (v.is_boolean()) return v.get<bool>();
  // NaN is the one number not equal to itself, so the second test makes it false, as in
  // JavaScript.
  if (const auto n = numberOf(v)) return *n != 0 && *n == *n;
  if (const auto t = textOf(v)) return !t->empty();
  // What is left are objects and arrays, which count as true even when empty.
  return true;
}

}  // namespace

ContractStatus getContractStatus(const Record& contract) {
  const bool cancelled = truthy(member(contract, "CancellationDate"));
  if (truthy(member(contract, "Active"))) return cancelled ? ContractStatus::ActiveCancelled : ContractStatus::Active;
  // Outranks a cancellation: an inactive contract with both a printed proposal and a cancellation
  // date is Proposed.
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
  // Reached only by a value that matches none of the cases.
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

StockStatus getArticleStockStatus(const Record& article) {
  if (!truthy(member(article, "ProcessedInStock"))) return StockStatus::NotStocked;
  const double available = numberOf(member(article, "Available")).value_or(0);
  const double minimum = numberOf(member(article, "MinimumQuantity")).value_or(0);
  // Tested before the minimum, so 0 available with a minimum of 0 is out of stock and not low.
  if (available == 0) return StockStatus::OutOfStock;
  // The minimum itself is already low: with a minimum of 5, having 5 gives Low and 6 gives Ok.
  if (available <= minimum) return StockStatus::Low;
  return StockStatus::Ok;
}

StockSummary getArticleStockSummary(const Record& article) {
  StockSummary summary;
  summary.status = getArticleStockStatus(article);
  summary.available = numberOf(member(article, "Available")).value_or(0);
  summary.minimum = numberOf(member(article, "MinimumQuantity")).value_or(0);
  // Worked out whatever the status, even NotStocked: 4 available at 2.5 each are worth 10.
  summary.value = summary.available * numberOf(member(article, "PurchaseUnitPrice")).value_or(0);
  return summary;
}

std::string_view stockStatusName(StockStatus status) {
  switch (status) {
    case StockStatus::NotStocked: return "notStocked";
    case StockStatus::OutOfStock: return "outOfStock";
    case StockStatus::Low: return "low";
    case StockStatus::Ok: return "ok";
  }
  return "notStocked";
}

std::string_view stockStatusTone(StockStatus status) {
  switch (status) {
    case StockStatus::OutOfStock: return "error";
    case StockStatus::Low: return "warning";
    case StockStatus::Ok: return "success";
    case StockStatus::NotStocked: return "neutral";
  }
  return "neutral";
}

}  // namespace vorlane::services
