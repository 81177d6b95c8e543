// Contracts, contract groups, collective contracts and their parts, periodic appointments.
#include <cmath>
#include <cstdlib>

#include "vorlane/dates/dates.hpp"
#include "entities/validators/internal/common.hpp"

#include "entities/internal/text.hpp"

namespace vorlane::validators::internal {
namespace {

// "Set and at least 1", else REQUIRED. A value that is not a number is the schema's to report.
Validator atLeastOne(std::string field) {
  // The lambda keeps its own copy of the field name because the validator outlives this call. A
  // missing value, 0 or 0.5 gives the issue; 1.5 passes, as nothing here asks for a whole number.
  return check([field = std::move(field)](const Value& item, const ValidatorContext&) -> Issues {
    const Value& v = member(item, field);
    if (!isMissing(v) && !v.is_number()) return {};
    if (v.is_number() && v.get<double>() >= 1) return {};
    return one(issue(field, "REQUIRED"));
  });
}

// A part of a periodic list as a decimal number, nothing when it is not one.
std::optional<double> decimalNumber(std::string_view text) {
  // The shape is settled by hand before converting, since strtod alone would accept "inf", "0x10"
  // or the leading 12 of "12abc". Blanks are not skipped, so the caller trims first.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Digits on both sides of the dot share this count: "5." and ".5" are numbers, "." and a lone
  // sign are not.
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // A second index tries the exponent, and at least one digit must follow: "1e2" goes on, "1e"
    // and "1e+" are refused.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t expStart = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j == expStart) return std::nullopt;
    i = j;
  }
  if (i != text.size()) return std::nullopt;
  // strtod needs terminated text, which a string_view does not promise, hence the copy.
  return std::strtod(std::string(text).c_str(), nullptr);
}

// Whether a ";"-separated list holds a part that is not a whole number from `low` to `high`.
bool outOfRange(const Value& v, double low, double high) {
  const auto text = textOf(v);
  if (!text || text->empty()) return false;
  std::size_t start = 0;
  // The bound is inclusive so that a trailing ";" is handled: for "3;" the second pass starts at
  // 2, the size of the text, where substr still gives an empty part. The last part sets end to the
  // size, so start passes it and the loop stops.
  while (start <= text->size()) {
    std::size_t end = text->find(';', start);
    if (end == std::string_view::npos) end = text->size();
    const std::string_view part = entities::internal::jsTrim(text->substr(start, end - start));
    if (!part.empty()) {
      const auto n = decimalNumber(part);
      // Whole is judged by value, not spelling: for 1 to 12, "2.0" and "1e1" pass while "2.5"
      // fails the floor test. An exponent too large for a double becomes infinity and fails the
      // upper bound.
      if (!n || *n < low || *n > high || std::floor(*n) != *n) return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

void addContractLists(std::vector<NamedList>& lists) {
  lists.emplace_back(
      "contractValidators",
      ValidatorList{
          requiredUnder("PaymentMethodId", "clientPaymentMandatory", true),
          requiredUnder("ContractTypeId", "mandatoryContractType", true),
          requiredField("Deadline"),
          requiredField("NextMaintenance"),
          requiredWhen("NextInvoiceDate", [](const Value& item) { return numberOr(item, "Invoicing", 0) > 0; }),
          paymentDayRange("contract"),
          endNotBefore("SubscriptionDate", "Deadline", "contract.deadlineBeforeSubscription"),
          check([](const Value& item, const ValidatorContext& ctx) -> Issues {
            // The rule needs both the contract type and the payment method from the cached stores;
            // when either record is not found, nothing is reported, because the conflict cannot be
            // established.
            if (!isSet(item, "PaymentMethodId") || !isSet(item, "ContractTypeId")) return {};
            const Value* type = lookup(ctx, "contractType", item, "ContractTypeId");
            if (type == nullptr || !isTrue(*type, "NoBillingSchedule")) return {};
            const Value* method = lookup(ctx, "paymentMethod", item, "PaymentMethodId");
            // A method without a numeric Number counts as 0 and passes, as does 1; from 2 up it
            // conflicts with a type that has NoBillingSchedule.
            if (method == nullptr || numberOr(*method, "Number", 0) <= 1) return {};
            return one(issue("PaymentMethodId", "", "contract.paymentMethodScheduleForbidden"));
          }),
          check([](const Value& item, const ValidatorContext& ctx) -> Issues {
            // Dates are compared as text, which follows the calendar as long as both sides lead
            // with year, month and day. A deadline equal to today is not less than it, so it
            // expires only the day after.
            const auto deadline = textOf(member(item, "Deadline"));
            if (!deadline || deadline->empty() || !isTrue(item, "Active")) return {};
            // Deadlines are local dates, so "today" is the local one.
            if (!(*deadline < dates::todayIso(ctx.clock()))) return {};
            return one(issue("Deadline", "", "contract.deadlineExpired", "warning"));
          }),
      });

  lists.emplace_back("contractGroupValidators",
                     ValidatorList{uniqueInStore(
                         "contractGroup", "contractGroup.Label",
                         [](const Value& r) -> std::optional<std::string> {
                           // Labels are compared trimmed and in lower case, so " Gold " clashes
                           // with "gold". A blank or absent label gives no key and therefore
                           // clashes with nothing.
                           const auto label = textOf(member(r, "Label"));
                           if (!label) return std::nullopt;
                           const std::string_view trimmed = entities::internal::jsTrim(*label);
                           if (trimmed.empty()) return std::nullopt;
                           return entities::internal::jsLowerCase(trimmed);
                         },
                         issue("Label", "UNIQUE", "contractGroup.labelAlreadyUsed"))});

  lists.emplace_back("collectiveContractValidators",
                     ValidatorList{atLeastOne("Duration"), requiredField("AgencyId"),
                                   endNotBefore("ContractStartDate", "ContractEndDate", "collectiveContract.endBeforeStart")});

  // One default (dateless) price per price-list line.
  lists.emplace_back("collectiveContractArticlePriceValidators",
                     ValidatorList{uniqueInStore(
                         "collectiveContractArticlePrice", "collectiveContractArticlePrice.dateless",
                         [](const Value& r) -> std::optional<std::string> {
                           // Dated prices give no key, so a line may have many of them. Two
                           // dateless prices with the same CollectiveContractArticleId share a
                           // key, and the issue then asks for a Date, which is what would tell
                           // them apart.
                           if (!isMissing(member(r, "Date"))) return std::nullopt;
                           return keyText(r, "CollectiveContractArticleId");
                         },
                         issue("Date", "REQUIRED"))});

  lists.emplace_back("collectiveContractDeadlineValidators",
                     ValidatorList{requiredField("Deadline"), requiredField("StartDate"), requiredField("EndDate")});

  lists.emplace_back("collectiveContractInterventionValidators",
                     ValidatorList{check([](const Value& item, const ValidatorContext&) -> Issues {
                       // Duration is read as text here, unlike the number atLeastOne tests, so a
                       // text of blanks counts as unset.
                       const auto duration = textOf(member(item, "Duration"));
                       if (duration && !isBlank(*duration)) return {};
                       return one(issue("Duration", "REQUIRED"));
                     })});

  lists.emplace_back("collectiveContractPriceReviewValidators", ValidatorList{requiredField("Date")});
  lists.emplace_back("collectiveContractUpdateArticleValidators", ValidatorList{requiredField("Date")});
  lists.emplace_back("collectiveContractServiceValidators",
                     ValidatorList{atLeastOne("Duration"), atLeastOne("Periodicity")});

  lists.emplace_back("periodicDeviceAppointmentValidators",
                     ValidatorList{check([](const Value& item, const ValidatorContext&) -> Issues {
                       // Issues are collected rather than returned at the first hit, so one run
                       // can report all three lists. Week "1;54" with Month "13" gives two issues.
                       Issues issues;
                       if (outOfRange(member(item, "Week"), 1, 53))
                         issues.push_back(issue("Week", "CUSTOM", "planning.weekOutOfRange"));
                       if (outOfRange(member(item, "Month"), 1, 12))
                         issues.push_back(issue("Month", "CUSTOM", "planning.monthOutOfRange"));
                       if (outOfRange(member(item, "Day"), 1, 7))
                         issues.push_back(issue("Day", "CUSTOM", "planning.dayOutOfRange"));
                       return issues;
                     })});

  lists.emplace_back("plannedInterventionContractValidators", ValidatorList{requiredField("InterventionTypeId")});
}

}  // namespace vorlane::validators::internal
