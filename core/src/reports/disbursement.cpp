// A quotation's disbursement by kind of work.
#include "vorlane/reports/disbursement.hpp"

#include <cmath>
#include <cstdio>
#include <map>

#include "vorlane/calc/money.hpp"

namespace vorlane::reports {
namespace {

double zeroOf(const Value& r, std::string_view field) { return numberOf(member(r, field)).value_or(0); }
std::string textOfField(const Value& r, std::string_view field) {
  auto t = textOf(member(r, field));
  return t ? std::string(*t) : std::string();
}

// Tells whether a line stays out of the sums: its NoTotal is a JSON true, or its type is C or S. A
// NoTotal of another JSON type does not exclude the line.
bool leftOut(const Value& line) {
  const Value& noTotal = member(line, "NoTotal");
  const std::string type = textOfField(line, "Type");
  return (noTotal.is_boolean() && noTotal.get<bool>()) || type == "C" || type == "S";
}

// The composite a line belongs to; "" for a top line (no parent, or a parent id of 0).
std::string parentOf(const Value& line) {
  const Value& p = member(line, "ParentId");
  if (auto t = textOf(p)) return std::string(*t);
  if (p.is_number() && p.get<double>() != 0) return toText(p);
  return {};
}

// Gathers the amounts of one kind of work and adds them up once at the end, through sumMoney,
// instead of keeping running totals. The three lists grow together, one entry each per add.
struct Collected {
  std::vector<calc::Amount> purchase, cost, sale;
  void add(double p, double c, double s) {
    purchase.emplace_back(p);
    cost.emplace_back(c);
    sale.emplace_back(s);
  }
  DisbursementKind sums() const { return {calc::sumMoney(purchase), calc::sumMoney(cost), calc::sumMoney(sale)}; }
};

// Leading digits after blanks, as a whole number; 0 when there are none.
double leadingInteger(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  // The sign is consumed here whether it is a plus or a minus, so the digit loop starts on the
  // first digit.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  double n = 0;
  bool any = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    n = n * 10 + (s[i] - '0');
    any = true;
  }
  return any ? (negative ? -n : n) : 0;
}

}  // namespace

// Reads "h:mm" as minutes: "1:30" gives 1 * 60 + 30 = 90. Without a colon the whole text counts as
// hours, so "2" gives 120. Anything after a second colon is ignored, so "1:30:45" is also 90.
double parseDurationMinutes(std::string_view text) {
  if (text.empty()) return 0;
  const auto colon = text.find(':');
  const std::string_view hours = text.substr(0, colon);
  std::string_view minutes;
  if (colon != std::string_view::npos) {
    minutes = text.substr(colon + 1);
    minutes = minutes.substr(0, minutes.find(':'));
  }
  return leadingInteger(hours) * 60 + leadingInteger(minutes);
}

// Formats minutes as "hh:mm" with a leading minus when negative: 90 gives "01:30" and -90 gives
// "-01:30". The sign is taken after rounding, so a tiny negative value that rounds to zero prints
// as "00:00". Hours are not wrapped at 24.
std::string formatSignedMinutes(double minutes) {
  const double rounded = calc::jsRound(minutes);
  const long long whole = static_cast<long long>(std::fabs(rounded));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%02lld:%02lld", rounded < 0 ? "-" : "", whole / 60, whole % 60);
  return buf;
}

// Splits the lines into pieces, labour and travel and adds up the labour minutes. A first pass
// groups the components by parent id, so they may come before or after their composite in the
// input; the second walks the top lines and reaches components through that map.
Disbursement computeDisbursement(const std::vector<const Value*>& lines) {
  std::map<std::string, std::vector<const Value*>> children;
  for (const Value* l : lines)
    if (const std::string p = parentOf(*l); !p.empty()) children[p].push_back(l);
  Collected pieces, labour, travel;
  double minutes = 0;
  for (const Value* l : lines) {
    if (leftOut(*l) || !parentOf(*l).empty()) continue;
    const std::string type = textOfField(*l, "Type");
    if (type == "O") {
      const double f = zeroOf(*l, "Quantity");
      const auto kids = children.find(textOfField(*l, "Id"));
      // A composite counts through its components alone, so one without any adds nothing, and its
      // own prices are not read.
      if (kids == children.end()) continue;
      for (const Value* c : kids->second) {
        if (leftOut(*c)) continue;
        const std::string kind = textOfField(*c, "Type");
        // The component's quantity is per composite: 3 in a composite of quantity 2 gives w = 6,
        // so a purchase price of 10 adds 60.
        const double w = zeroOf(*c, "Quantity") * f;
        const double purchase = zeroOf(*c, "PurchasePrice") * w, cost = zeroOf(*c, "CostPrice") * w;
        if (kind == "P") {
          // Amount is scaled by f and not by w, since it is taken as the component's amount for
          // one composite: 45 with f = 2 sells for 90.
          pieces.add(purchase, cost, zeroOf(*c, "Amount") * f);
        } else if (kind == "M") {
          labour.add(purchase, cost, w * zeroOf(*c, "HourlyCost"));
          minutes += parseDurationMinutes(textOfField(*c, "LabourTime")) * w;
        } else if (kind == "D") {
          travel.add(purchase, cost, zeroOf(*c, "Amount") * f);
        }
      }
      continue;
    }
    const double r = zeroOf(*l, "Quantity");
    const double purchase = zeroOf(*l, "PurchasePrice") * r, cost = zeroOf(*l, "CostPrice") * r;
    if (type == "M") {
      labour.add(purchase, cost, r * zeroOf(*l, "HourlyCost"));
      minutes += parseDurationMinutes(textOfField(*l, "LabourTime")) * r;
    } else if (type == "D") {
      travel.add(purchase, cost, zeroOf(*l, "Amount"));
    } else {
      // Any other top-level type counts as pieces, whereas a component of a type other than P, M
      // or D is skipped.
      pieces.add(purchase, cost, zeroOf(*l, "Amount"));
    }
  }
  return {pieces.sums(), labour.sums(), travel.sums(), minutes};
}

DisbursementKind disbursementTotal(const Disbursement& d) {
  return {calc::sumMoney({d.pieces.purchase, d.labour.purchase, d.travel.purchase}),
          calc::sumMoney({d.pieces.cost, d.labour.cost, d.travel.cost}),
          calc::sumMoney({d.pieces.sale, d.labour.sale, d.travel.sale})};
}

// Markup as a percentage of cost: cost 80 and sale 100 give 25. A zero cost returns 0 instead of
// dividing by zero.
double markupRate(const DisbursementKind& total) {
  return total.cost == 0 ? 0 : (total.sale - total.cost) / total.cost * 100;
}

}  // namespace vorlane::reports
