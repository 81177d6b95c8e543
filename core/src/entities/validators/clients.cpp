// Clients and their legal and physical entities, site clients.
#include "entities/validators/internal/common.hpp"

#include "entities/internal/text.hpp"

namespace vorlane::validators {

// An empty text and a text beginning with '+' pass without a look at the rest, so the scan below
// deals only with numbers beginning with 0. "01 23 45 67 89" passes: 0, then 1, then four pairs
// that each take their blank along.
bool looksLikePhone(std::string_view phone) {
  if (phone.empty() || phone.front() == '+') return true;
  // A French number: 0 or +NN, a digit 1-9, then four pairs each optionally preceded by
  // one hyphen, dot or blank.
  std::size_t i = 0;
  if (phone[i] != '0') return false;
  ++i;
  if (i >= phone.size() || phone[i] < '1' || phone[i] > '9') return false;
  ++i;
  // Checks the bound itself, so a text that ends inside a pair is refused rather than read past
  // its end.
  auto digit = [&](std::size_t at) { return at < phone.size() && phone[at] >= '0' && phone[at] <= '9'; };
  for (int pair = 0; pair < 4; ++pair) {
    // One separator at most; a second one fails the digit test that follows.
    if (i < phone.size() && (phone[i] == '-' || phone[i] == '.' || phone[i] == ' ')) ++i;
    if (!digit(i) || !digit(i + 1)) return false;
    i += 2;
  }
  // Anything left after the fourth pair is refused.
  return i == phone.size();
}

namespace internal {
namespace {

// Shared by the rule that asks for at least one phone and by the check of each phone's form.
constexpr std::string_view kPhones[] = {"HomePhone", "OfficePhone", "MobilePhone", "SecondMobilePhone"};

// True for an empty text, so callers test the length as well.
bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Luhn: from the rightmost digit, every second digit doubled (less 9 above 9), summed.
bool luhnOk(std::string_view digits) {
  // Expects digits only. For "59" the 9 counts as it is and the 5 becomes 10, then 1; the sum 10
  // passes.
  int sum = 0;
  bool doubled = false;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    int d = *it - '0';
    if (doubled) {
      d *= 2;
      // The same as adding the two digits of the product: 14 gives 5, which is 1 + 4.
      if (d > 9) d -= 9;
    }
    sum += d;
    doubled = !doubled;
  }
  return sum % 10 == 0;
}

// Only a warning: the issue has an empty code, which toValue leaves out, and the severity
// "warning".
Validator siretCheck() {
  return check([](const Value& item, const ValidatorContext&) -> Issues {
    const std::string_view siret = textOr(item, "Siret");
    // Anything but 14 digits is the pattern's to refuse.
    if (siret.size() != 14 || !allDigits(siret) || luhnOk(siret)) return {};
    return one(issue("Siret", "", "legalEntity.siretLooksInvalid", "warning"));
  });
}

Validator vatNumberCheck() {
  return check([](const Value& item, const ValidatorContext&) -> Issues {
    const std::string_view vat = textOr(item, "VatNumber");
    if (vat.empty()) return {};
    auto warn = [](const char* key) { return one(issue("VatNumber", "", key, "warning")); };
    // Counted in UTF-16 units, not bytes, so an accented letter in the country code counts once
    // although it takes two bytes.
    if (entities::internal::utf16Length(vat) != 13) return warn("legalEntity.vatNumberLength");
    // The country code may be any two characters; what follows must be 11 digits.
    std::size_t start = 0;
    // Steps over two whole characters, continuation bytes included, so that the cut never falls
    // inside one.
    for (int chars = 0; chars < 2 && start < vat.size(); ++chars) {
      ++start;
      while (start < vat.size() && (static_cast<unsigned char>(vat[start]) & 0xC0) == 0x80) ++start;
    }
    const std::string_view digits = vat.substr(start);
    // The size is tested again because a character outside the BMP counts as two units: with one
    // of them in the country code, 13 units leave only 10 after it.
    if (digits.size() != 11 || !allDigits(digits)) return warn("legalEntity.vatNumberNumeric");
    // Both conversions see digits only, two and then nine, so they can neither throw nor overflow.
    const int key = std::stoi(std::string(digits.substr(0, 2)));
    const long long siren = std::stoll(std::string(digits.substr(2)));
    // For 123456789 the remainder by 97 is 39, and 39 * 3 + 12 = 129 leaves 32, so "FR32123456789"
    // passes.
    if (key != static_cast<int>(((siren % 97) * 3 + 12) % 97)) return warn("legalEntity.vatNumberInvalid");
    return {};
  });
}

}  // namespace

void addClientLists(std::vector<NamedList>& lists) {
  // True when none of the four phones is set. The issue is then put on HomePhone, though setting
  // another phone also lifts the requirement.
  const auto hasNoPhone = [](const Value& item) {
    return std::none_of(std::begin(kPhones), std::end(kPhones), [&item](std::string_view f) { return isSet(item, f); });
  };
  // A mandate date makes both Iban and Umr required, independently of any parameter.
  const auto umrDateSet = [](const Value& item) { return isSet(item, "UmrDate"); };
  // Where the last argument is true, an Id of 0 is reported like a missing one.
  lists.emplace_back("clientValidators",
                     ValidatorList{
                         requiredUnder("Email", "mandatoryClientEmail"),
                         requiredWhen("HomePhone", hasNoPhone, {}, "clientPhoneMandatory"),
                         requiredUnder("ClientTypeId", "clientTypeMandatory", true),
                         requiredUnder("ClientOriginId", "clientOriginMandatory", true),
                         requiredUnder("PaymentMethodId", "clientPaymentMandatory", true),
                         requiredUnder("Auxiliary", "clientAuxiliaryMandatory"),
                         requiredUnder("AnalyticId", "mandatoryClientAnalytics", true),
                         requiredUnder("Reference", "clientReferenceNumber"),
                         requiredWhen("Iban", umrDateSet, "client.ibanRequiredIfUmrDate"),
                         requiredWhen("Umr", umrDateSet, "client.umrRequiredIfUmrDate"),
                         check([](const Value& item, const ValidatorContext&) -> Issues {
                           // Either entity is enough; when both are missing, the single issue goes
                           // to PhysicalEntityId.
                           if (!isMissing(member(item, "PhysicalEntityId")) || !isMissing(member(item, "LegalEntityId")))
                             return {};
                           return one(issue("PhysicalEntityId", "CUSTOM", "client.entityRequired"));
                         }),
                         paymentDayRange("client"),
                         check([](const Value& item, const ValidatorContext&) -> Issues {
                           Issues issues;
                           // Each doubtful phone gets its own warning, so one record can yield up
                           // to four.
                           for (std::string_view field : kPhones) {
                             const Value& v = member(item, field);
                             // A phone that is not a text is the schema's to report.
                             if (!v.is_string() || looksLikePhone(v.get_ref<const std::string&>())) continue;
                             issues.push_back(issue(std::string(field), "", "client.phoneLooksInvalid", "warning"));
                           }
                           return issues;
                         }),
                     });
  lists.emplace_back("legalEntityValidators", ValidatorList{requiredField("Name"), siretCheck(), vatNumberCheck()});
  lists.emplace_back("physicalEntityValidators", ValidatorList{requiredField("LastName")});
  lists.emplace_back("siteClientValidators", ValidatorList{requiredField("EntryDate")});
}

}  // namespace internal
}  // namespace vorlane::validators
