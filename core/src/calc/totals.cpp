// Document totals from their lines.
#include "vorlane/calc/totals.hpp"

#include "vorlane/calc/money.hpp"

namespace vorlane::calc {

// Sums the lines belonging to one parent and returns a new record with its HT, VAT and TTC totals.
// The overload taking records by value only collects pointers and forwards to this one.
Record aggregateLinesToParent(const std::vector<const Record*>& lines, const Value& parentId,
                              const LineTotalsFields& lineFields, const HeaderTotalsFields& headerFields,
                              const AggregateOptions& options) {
  // Sums accumulate in line order without rounding and are rounded once, as sumMoney does.
  double ht = 0;
  double vat = 0;
  for (const Record* line : lines) {
    if (!line || !strictEquals(member(*line, lineFields.parentFk), parentId)) continue;
    if (options.shouldExclude && options.shouldExclude(*line)) continue;
    // A line without a numeric amount counts as 0 and does not stop the sum.
    const double amount = numberOf(member(*line, lineFields.amount)).value_or(0.0);
    ht += amount;
    // Rates are percentages: 100 at 20 plus 50 at 10 gives 20 + 5 = 25.
    if (options.getVatRate) vat += amount * options.getVatRate(*line) / 100;
  }
  const double totalHT = roundMoney(ht, options.currencyCode);
  const double totalVat = options.getVatRate ? roundMoney(vat, options.currencyCode) : 0.0;
  Record totals = Record::object();
  setMember(totals, headerFields.totalHT, Value(totalHT));
  setMember(totals, headerFields.totalVat, Value(totalVat));
  // Adds the two rounded figures, so the TTC agrees with the HT and VAT stored beside it.
  setMember(totals, headerFields.totalTTC, Value(sumMoney({totalHT, totalVat}, options.currencyCode)));
  return totals;
}

Record aggregateLinesToParent(const std::vector<Record>& lines, const Value& parentId,
                              const LineTotalsFields& lineFields, const HeaderTotalsFields& headerFields,
                              const AggregateOptions& options) {
  std::vector<const Record*> refs;
  refs.reserve(lines.size());
  // The pointers refer to the caller's vector, which outlives this call.
  for (const Record& line : lines) refs.push_back(&line);
  return aggregateLinesToParent(refs, parentId, lineFields, headerFields, options);
}

}  // namespace vorlane::calc
