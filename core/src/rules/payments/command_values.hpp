// What the receipt commands read from their parameters and the stores, and how they answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../shared/record_values.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::rules::payments {

// An explicit amount counts only when it is a number.
inline std::optional<double> amountParam(const Value& params) {
  if (!params.is_object()) return std::nullopt;
  const Value& v = member(params, "amount");
  if (!v.is_number()) return std::nullopt;
  return v.get<double>();
}

// The id of the detail a command created (or grew), nothing when none was written.
inline Record createdDetail(const std::optional<std::string>& id) {
  return id ? Record{{"_createdDetailId", *id}} : Value::object();
}

// A new receipt still without an amount takes the amount of the document it is dispatched
// to; `current` is the receipt as the command then sees it, `extra` what is written with it.
struct ReceiptView {
  Record current;
  Record extra = Value::object();
};

inline ReceiptView withDocumentAmount(const engine::RuleContext& ctx, const Record& receipt,
                                      std::optional<double> documentAmount) {
  ReceiptView view{receipt};
  if (!documentAmount || shared::num(member(receipt, "Amount")) != 0) return view;
  if (!shared::isNewIn(ctx.getStore("paymentReceipt"), receipt)) return view;
  view.current["Amount"] = *documentAmount;
  view.current["RemainingAmount"] = *documentAmount - shared::num(member(receipt, "DispatchedAmount"));
  view.extra["Amount"] = *documentAmount;
  return view;
}

// The dispatch lines of a receipt, those marked for deletion left out, in store order.
inline std::vector<Record> detailsOf(const engine::RuleContext& ctx, std::string_view receiptId) {
  std::vector<Record> out;
  store::StoreState details = ctx.getStore("paymentReceiptDetail");
  if (!details) return out;
  for (const auto& entry : details.itemsCache())
    if (!details.isItemDeleted(entry.id) && shared::refOf(*entry.record, "PaymentReceiptId") == receiptId)
      out.push_back(*entry.record);
  return out;
}

}  // namespace vorlane::rules::payments
