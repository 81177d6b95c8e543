// Company banks, bank deposits (a batch of payment receipts remitted to the bank) and bonuses
// (grants attached to a quotation or an invoice): the deposit codes and commands, and the
// deposit totals a screen shows for a selection of receipts.
#pragma once

#include <string_view>
#include <vector>

#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::rules {

// BankDeposit.Type: cheques, cash, interbank payment orders.
inline constexpr std::string_view BANK_DEPOSIT_TYPE_CHEQUE = "C";
inline constexpr std::string_view BANK_DEPOSIT_TYPE_CASH = "E";
inline constexpr std::string_view BANK_DEPOSIT_TYPE_TIP = "T";

inline constexpr std::string_view STAMP_BANK_DEPOSIT_INPUT_COMMAND = "stamp-bank-deposit-input";
inline constexpr std::string_view RECOMPUTE_BANK_DEPOSIT_TOTALS_COMMAND = "recompute-bank-deposit-totals";

// {PaymentNumber: the count of receipts, Amount: sumMoney of their Amount, missing as 0}.
Record computeBankDepositTotals(const std::vector<Record>& receipts);

// Adds the payment area's rule modules to the catalogue.
void registerPaymentRules(engine::RuleCatalogue& catalogue);

}  // namespace vorlane::rules
