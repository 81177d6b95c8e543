// Document totals: the lines of one document summed into its header's amounts excluding
// tax, VAT and including tax.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::calc {

struct LineTotalsFields {
  std::string parentFk;  // the line field holding the document id
  std::string amount;    // the line field holding its amount excluding tax
};

struct HeaderTotalsFields {
  std::string totalHT;
  std::string totalVat;
  std::string totalTTC;
};

struct AggregateOptions {
  // The VAT rate of a line (20 for 20 %); without it the VAT is 0.
  std::function<double(const Record& line)> getVatRate;
  // Lines that do not count (comments, components of a composite line).
  std::function<bool(const Record& line)> shouldExclude;
  std::string currencyCode = "EUR";
};

// {totalHT: HT, totalVat: VAT, totalTTC: TTC} over the lines whose parentFk equals
// parentId. Each line's VAT is summed unrounded and the sum rounded once, so the header's
// TTC can differ by a cent from the sum of the per-rate breakdown rows.
Record aggregateLinesToParent(const std::vector<const Record*>& lines, const Value& parentId,
                              const LineTotalsFields& lineFields, const HeaderTotalsFields& headerFields,
                              const AggregateOptions& options = {});
Record aggregateLinesToParent(const std::vector<Record>& lines, const Value& parentId,
                              const LineTotalsFields& lineFields, const HeaderTotalsFields& headerFields,
                              const AggregateOptions& options = {});

}  // namespace vorlane::calc
