// Payment receipts and methods, banks and bank deposits.
#include "entities/validators/internal/common.hpp"

namespace vorlane::validators::internal {
namespace {

// Card, direct debit and transfer receipts go through a company bank, as do a TIP paid by
// direct debit and a regularisation that refunds the client.
bool needsCompanyBank(const Value& receipt) {
  const std::string_view type = textOr(receipt, "Type");
  if (type == "B" || type == "P" || type == "V") return true;
  if (type == "T") return textIs(receipt, "TipMode", "P");
  if (type == "R") return isTrue(receipt, "Refund");
  return false;
}

}  // namespace

void addPaymentLists(std::vector<NamedList>& lists) {
  RequiredOptions amount;
  amount.rejectZero = true;
  lists.emplace_back(
      "paymentReceiptValidators",
      ValidatorList{
          requiredField("ClientId"),
          requiredField("AgencyId"),
          requiredUnder("AnalyticId", "mandatoryAnalyticsPayment"),
          entities::required("Amount", amount),
          requiredField("VatId"),
          requiredWhen("CompanyBankId", needsCompanyBank),
          requiredWhen("TipMode", [](const Value& r) { return textIs(r, "Type", "T"); }),
          requiredWhen("Deadline", [](const Value& r) { return textIs(r, "Type", "P"); },
                       "paymentReceipt.deadlineRequiredForDirectDebit"),
      });

  lists.emplace_back("paymentMethodValidators",
                     ValidatorList{check([](const Value& item, const ValidatorContext&) -> Issues {
                       const Value& day = member(item, "PaymentDay");
                       // An empty day passes; one that is not a number is the schema's to report.
                       if (!day.is_number()) return {};
                       const double d = day.get<double>();
                       if (isTrue(item, "DiretctDebit")) {
                         if (d >= 1 && d <= 25) return {};
                         return one(issue("PaymentDay", "", "paymentMethod.paymentDayDirectDebitRange"));
                       }
                       if (d >= 0 && d <= 25) return {};
                       return one(issue("PaymentDay", "", "paymentMethod.paymentDayRange"));
                     })});

  lists.emplace_back("bankValidators", ValidatorList{check([](const Value& item, const ValidatorContext&) -> Issues {
                       const Value& phone = member(item, "Phone");
                       if (!phone.is_string() || looksLikePhone(phone.get_ref<const std::string&>())) return {};
                       return one(issue("Phone", "CUSTOM", "bank.phoneLooksInvalid", "warning"));
                     })});

  lists.emplace_back("bankDepositValidators", ValidatorList{requiredField("AgencyId")});
}

}  // namespace vorlane::validators::internal
