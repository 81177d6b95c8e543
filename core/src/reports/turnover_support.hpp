// The frame of the turnover analyses: the kept invoices of the period, their cached lines,
// the three line filters, the analytic key and the header.
#pragma once

#include <span>
#include <unordered_map>

#include "invoice_report_support.hpp"
#include "record_fields.hpp"

namespace vorlane::reports::inv {

struct TurnoverContext {
  store::StoreRegistry& stores;
  Period period;
  std::string advanceArticle;
  bool analyticalEntry = false;
  Selection selected;
  std::vector<const Value*> invoices;  // kept, in selection order
  std::unordered_map<std::string_view, std::size_t> positions;  // each kept invoice's in `invoices`, by id
  std::vector<const Value*> lines;  // the kept invoices' lines, by invoice, each invoice's in cache order
  std::vector<std::size_t> lineStarts;  // where each kept invoice's lines start in `lines`, and the end
  std::string agencyName;
  std::string today;

  // Advance invoices are dropped first when `leaveOutAdvance`.
  TurnoverContext(const ReportInput& input, bool leaveOutAdvance);
  std::span<const Value* const> linesOf(const Value& invoice) const;
  bool isAdvanceLine(const Value& line) const;
  // Not zero, not a comment, not the advance-invoice article.
  bool counted(const Value& line) const;
  // The same over a line's TotalAmount, Type and ArticleId, read already.
  bool counted(double totalAmount, std::string_view type, std::string_view articleId) const {
    return totalAmount != 0 && type != "C" && !(!advanceArticle.empty() && articleId == advanceArticle);
  }
  // The same, without a parent line.
  bool topLevel(const Value& line) const;
  const Value* clientOf(const Value& invoice) const;
  // The ClientId of the invoice's site client ("" when not cached).
  std::string_view clientIdOf(const Value& invoice) const;
  // The Code of the invoice's analytic (its own, or its client's without analytic entry).
  std::string analyticKey(const Value& invoice) const;
  ReportHeaderItem header(std::string title) const;
};

// A summed amount, rounded to the cent.
Cell money2(double v);
Cell countCell(std::size_t n);
void putKinds(Cells& cells, const Kinds& kinds, std::initializer_list<int> which);
ReportDefinition turnoverDefinition(std::string id, LoadPlan loads, std::function<ReportDocument(const ReportInput&)> build);

}  // namespace vorlane::reports::inv

namespace vorlane::reports::inv {

// A participant of an invoice line and its share of the line's amount: the main technician
// first, then each support technician that names one; shares rounded one by one, equal parts
// when no percentage is given.
struct TechnicianShare {
  std::string name;
  double percentage = 0;
  double amount = 0;
};
std::vector<TechnicianShare> technicianShares(store::StoreRegistry& stores, const Value& line,
                                              const std::vector<const Value*>& supports);

}  // namespace vorlane::reports::inv
