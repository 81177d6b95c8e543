// A document's VAT breakdown: one RateAmount record per VAT rate, kept in step with the
// document's lines through the RateAmount store inside the caller's transaction.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "vorlane/calc/money.hpp"
#include "vorlane/engine/transaction.hpp"
#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::store {
class EntityStore;
}

namespace vorlane::calc {

// One counting line of the document: its VAT id (null allowed) and amount excluding tax.
struct BreakdownEntry {
  Value vatId;
  Amount ht;
};

// The same entry read where it stands: `vatId` points at the line's member (which must outlive
// the call), taken as null when it is an empty reference (null, absent or an empty text), as
// callers copy it into a BreakdownEntry. A document recalculated at each line created passes
// its lines without copying each one's VAT id.
struct BreakdownRef {
  const Value* vatId;
  Amount ht;
};

// The VAT rate of a VAT id (20 for 20 %); 0 for null or an unknown one, as callers decide.
using VatRateOf = std::function<double(const Value& vatId)>;

// Groups the entries by VAT id and, among the document's rows (fkField = documentId, not
// marked for deletion): updates the first row of each VAT id whose amounts differ, creates
// the rows that are missing and marks for deletion the rows of VAT ids no line uses any
// more. A row already right is not touched; a second row of the same VAT id is left alone.
Status syncRateAmounts(std::string_view fkField, const Value& documentId, const std::vector<BreakdownEntry>& entries,
                       const VatRateOf& vatRateOf, store::EntityStore& rateAmountStore,
                       engine::TransactionContext& txn);
Status syncRateAmounts(std::string_view fkField, const Value& documentId, const std::vector<BreakdownRef>& entries,
                       const VatRateOf& vatRateOf, store::EntityStore& rateAmountStore,
                       engine::TransactionContext& txn);

}  // namespace vorlane::calc
