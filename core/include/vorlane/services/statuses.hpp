// A contract's status and the colour tone its badges and cards show for it; an article's
// stock status and its tone.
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

// ProcessedInStock false: NotStocked (no stock badge at all). Otherwise, missing quantities
// counting as 0: OutOfStock when Available is exactly 0, Low when it is at most
// MinimumQuantity, else Ok.
enum class StockStatus { NotStocked, OutOfStock, Low, Ok };
StockStatus getArticleStockStatus(const Record& article);
// "notStocked", "outOfStock", "low", "ok": the keys of the sheet's texts.
std::string_view stockStatusName(StockStatus status);
// outOfStock error, low warning, ok success, notStocked neutral.
std::string_view stockStatusTone(StockStatus status);

// What the article sheet's stock badges show: the status, Available and MinimumQuantity
// (missing as 0) and the stock's value, Available times PurchaseUnitPrice (missing as 0).
struct StockSummary {
  StockStatus status = StockStatus::NotStocked;
  double available = 0;
  double minimum = 0;
  double value = 0;
};
StockSummary getArticleStockSummary(const Record& article);

}  // namespace vorlane::services
