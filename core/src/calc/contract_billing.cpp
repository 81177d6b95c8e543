// Contract line labels and the amounts billed per invoice or visit.
#include "vorlane/calc/contract_billing.hpp"

#include <cmath>
#include <locale>
#include <sstream>

#include "internal/calendar.hpp"
#include "vorlane/calc/money.hpp"

namespace vorlane::calc {
namespace {

using internal::CivilDate;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's characters and is valid only as long as they are.
std::string_view trimView(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view trimEnd(std::string_view s) {
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

double numberOr(const Value& v, double fallback) { return numberOf(v).value_or(fallback); }

// No text and an unreadable date give the same empty result, so callers treat a bad date as an
// absent one.
std::optional<CivilDate> dateOf(const Value& v) {
  auto text = textOf(v);
  if (!text) return std::nullopt;
  return internal::parseIsoDate(*text);
}

// Strict: two equal dates are not before each other.
bool before(const CivilDate& a, const CivilDate& b) {
  if (a.year != b.year) return a.year < b.year;
  if (a.month != b.month) return a.month < b.month;
  return a.day < b.day;
}

std::string shortDate(const CivilDate& d) {
  // The sign is dropped first, since a negative remainder would not produce digits in twoDigits.
  const int year = d.year < 0 ? -d.year : d.year;
  return internal::twoDigits(d.day) + "/" + internal::twoDigits(d.month) + "/" + internal::twoDigits(year % 100);
}

// The contract's duration in months; a type without one (or with 0) lasts a year.
double durationMonths(const Record* contractType) {
  if (!contractType) return 12;
  const double d = numberOr(member(*contractType, "ContractDuration"), 0);
  return d == 0 || !std::isfinite(d) ? 12 : d;
}

// An empty text stands for "no distribution", which is what the callers test for.
std::string distributionOf(const Record* contractType) {
  if (!contractType) return {};
  auto text = textOf(member(*contractType, "InvoiceDistribution"));
  return text ? std::string(*text) : std::string();
}

// The number a text begins with, as parseFloat reads it; nothing when it begins with none.
std::optional<double> leadingNumber(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (s.substr(i, 8) == "Infinity") return negative ? -INFINITY : INFINITY;
  const std::size_t start = i;
  // Counts digits on both sides of the point, so ".5" and "5." are numbers but a lone "." or "-"
  // is not.
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t expStart = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    // The exponent is taken only if it has a digit: "12e3" reads as 12000, "12e" as 12.
    if (j > expStart) i = j;
  }
  // The classic locale, so that a host that set a French locale does not read "1.5" as 1.
  std::istringstream in(std::string(s.substr(start, i - start)));
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  if (in.fail()) {
    // Out of range: the stream gives the largest finite value, parseFloat an infinity.
    value = INFINITY;
  }
  return negative ? -value : value;
}

// The part of `amount` for invoice or visit k of a distribution; the last one takes what the
// listed parts leave, so that all parts add up to the amount.
double distributedPart(double amount, const std::string& distribution, double k, bool last) {
  // k counts from 1. With 100 split as "33,33;33,33;33,33", part 2 is 33.33, and part 3 as the
  // last is 33.33 + (100 - 99.99) = 33.34. A k beyond the list repeats the last listed percentage,
  // and a k of 0 adds up nothing.
  const std::vector<double> percentages = parseInvoiceDistribution(distribution);
  double lastPart = 0;
  double total = 0;
  for (std::size_t i = 0; i < percentages.size() && static_cast<double>(i) < k; ++i) {
    lastPart = roundMoney(amount * percentages[i] / 100);
    total += lastPart;
  }
  if (last) return roundMoney(lastPart + (amount - total));
  return lastPart;
}

}  // namespace

std::vector<double> parseInvoiceDistribution(std::string_view distribution) {
  std::vector<double> percentages;
  std::size_t from = 0;
  // The bound includes the end of the text, where one empty piece may be read; the blank test
  // drops it, and the next start lies past the end.
  while (from <= distribution.size()) {
    std::size_t end = distribution.find(';', from);
    if (end == std::string_view::npos) end = distribution.size();
    std::string piece(distribution.substr(from, end - from));
    from = end + 1;
    // Blank pieces take no position, so "50;;50" has two parts.
    if (trimView(piece).empty()) continue;
    if (auto comma = piece.find(','); comma != std::string::npos) piece[comma] = '.';
    // A piece that is not a number still takes its position as 0, so the parts after it keep their
    // numbers.
    percentages.push_back(leadingNumber(piece).value_or(0.0));
  }
  return percentages;
}

// Builds the label step by step: the type's label, the period, the contract number, then the kind
// of invoice on a second line. Without a readable deadline only the type's label is returned, as
// the period is computed from it.
std::string getContractLabel(const Record& /*client*/, const Record& contract, const Record* contractType,
                             const ContractLabelOptions& options) {
  std::string label;
  if (contractType) {
    if (auto text = textOf(member(*contractType, "Label"))) label = std::string(trimView(*text));
  }
  const auto deadline = dateOf(member(contract, "Deadline"));
  if (!deadline) return label;

  bool inArrears = false;
  if (!options.isPlanningVersion) {
    const auto nextInvoice = options.isInvoicingContract ? dateOf(member(contract, "NextInvoiceDate")) : std::nullopt;
    if (nextInvoice) {
      // A next invoice date before the deadline means the invoice covers the period that ends
      // there; otherwise it covers the one that starts there.
      inArrears = before(*nextInvoice, *deadline);
    } else {
      const auto paid = dateOf(member(contract, "ContractPaymentDate"));
      // A payment date in year 1 or earlier counts as no payment.
      inArrears = paid && paid->year > 1;
    }
  }

  const double duration = durationMonths(contractType);
  // Drops fractions of a month and bounds the value, so that the conversion and the year
  // arithmetic cannot overflow.
  const long long months = static_cast<long long>(std::trunc(std::clamp(duration, -1e6, 1e6)));
  CivilDate start, end;
  // The last day is the one before the next period begins. For a deadline of 2025-03-01 and 12
  // months, arrears give 01/03/24 to 28/02/25, otherwise 01/03/25 to 28/02/26.
  if (inArrears) {
    start = internal::addMonthsRolling(*deadline, -months);
    end = internal::addDays(*deadline, -1);
  } else {
    start = *deadline;
    end = internal::addDays(internal::addMonthsRolling(*deadline, months), -1);
  }
  label += " du " + shortDate(start) + " au " + shortDate(end);

  if (options.formatInvoiceByType) {
    const Value& number = member(contract, "ContractNumber");
    std::string text = number.is_string() ? number.get<std::string>() : number.is_number() ? toText(number) : "";
    if (!trimView(text).empty()) label += ", N\xC2\xB0 " + std::string(trimEnd(text));
  }

  const double invoicing = numberOr(member(contract, "Invoicing"), 0);
  const double n = numberOr(member(contract, "InvoiceNumber"), 0);
  std::string wording;
  // Contracts longer than a year name the year billed, as in "Facture 2ème année". With invoicing
  // 0 this needs a distribution, and a yearly contract of 12 months or less gets no wording.
  if ((invoicing == 12 || invoicing == 0) && duration > 12) {
    if (invoicing == 12 || !distributionOf(contractType).empty())
      wording = "Facture " + numberToText(n) + (n == 1 ? "\xC3\xA8re" : "\xC3\xA8me") + " ann\xC3\xA9" "e";
  } else if (invoicing == 6) {
    wording = "Facture semestrielle";
  } else if (invoicing == 3) {
    wording = "Facture trimestrielle";
  } else if (invoicing == 2) {
    wording = "Facture bimestrielle";
  } else if (invoicing == 1) {
    wording = "Facture mensuelle";
  }
  if (!wording.empty()) label += "\n" + wording;
  return label;
}

// Picks the share of the amount by invoicing period: yearly, per visit when the period is 0 and an
// appointment is billed, or several times a year.
double computeContractAmountToInvoice(double amount, const Record& contract, const Record* contractType,
                                      bool isAppointment) {
  if (amount == 0) return 0;
  double invoicing = numberOr(member(contract, "Invoicing"), 0);
  const double duration = durationMonths(contractType);
  const std::string distribution = distributionOf(contractType);
  const bool distributed = !distribution.empty();
  const double n = numberOr(member(contract, "InvoiceNumber"), 0);
  const double visit = numberOr(member(contract, "VisitNumber"), 0);
  const double visits = numberOr(member(contract, "TotalVisitNumber"), 0);

  // The contract screens offer no period above a year; billing one as yearly keeps the
  // formula for shorter periods from dividing by zero invoices a year.
  if (invoicing > 12) invoicing = 12;

  auto yearly = [&] {
    // The last year is the duration rounded up, so 30 months make 3 yearly invoices and the third
    // takes the remainder.
    if (duration > 12 && distributed) return distributedPart(amount, distribution, n, n == std::ceil(duration / 12));
    return roundMoney(amount);
  };
  if (invoicing == 12) return yearly();
  if (invoicing == 0) {
    if (!isAppointment) return yearly();
    // Splitting needs more than one visit; the final visit takes what the earlier ones leave.
    if (visits > 1 && distributed) return distributedPart(amount, distribution, visit, visit == visits);
    return roundMoney(amount);
  }
  // A period below one month, or one that is not a number, cannot be turned into invoices a year,
  // so the amount is billed whole.
  if (invoicing < 1 || !std::isfinite(invoicing)) return roundMoney(amount);

  // Rounded down to whole invoices: a period of 5 months gives 2 a year.
  const double perYear = std::trunc(12 / invoicing);
  if (distributed) return distributedPart(amount, distribution, visit, n >= perYear);
  const double part = roundMoney(amount / perYear);
  // The last invoice of the year absorbs the rounding: 100 over 3 invoices is 33.33, 33.33, then
  // 100 - 66.66 = 33.34.
  return n >= perYear ? roundMoney(amount - part * (perYear - 1)) : part;
}

}  // namespace vorlane::calc
