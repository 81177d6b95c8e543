// The printed business documents of one record (invoice, delivery note, quotation, supplier
// order): each a
// load plan run by the page through the stores and a pure builder over the caches that gives
// the print items the page lays out with its print blocks and the agency's letterhead.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/reports/document_lines.hpp"
#include "vorlane/reports/reports.hpp"

namespace vorlane::reports {

struct DocumentPrint {
  std::string id;
  std::string mainStore;
  std::string bindingName;    // the console prefix of a failed load, "[<binding>] load error:"
  std::string letterheadKind;  // "invoice", "quotation", "workOrder", "deliveryNote", "other"
  std::string loadingText;
  std::string notFoundPrefix;  // followed by the record id
  LoadPlan plan;
  std::function<Value(const ReportInput&, const Value& record)> build;
  // When set, a record still not cached after the first step stops the loads with this warning.
  std::string missingWarning = {};
  // The letterhead is the record's own agency only: without one it is the empty letterhead,
  // not the first cached agency.
  bool ownAgencyOnly = false;
  // Each failed load is logged as "[<binding>] task <n> rejected:", n its task's position among
  // the tasks started (the loads carry their task).
  bool numbersTasks = false;
};

// The store of the document's lines (the first load of a plan by foreign key), followed so an
// edit of a line prints at once.
std::string lineStoreOf(const DocumentPrint& document);

// The documents that have a builder.
const std::vector<DocumentPrint>& documentPrints();
const DocumentPrint* findDocumentPrint(std::string_view id);

// {found, agencyId (or null), items}; items are
//   {kind "header", id, label, number, date, isProForma, showLogo}
//   {kind "infoLines", id, lines: [{kind, text}]}
//   {kind "frames", id, frames: [{title, variant, lines: [{kind, text}]}]}
//   {kind "lines", ...} (linesGroupJson)
//   {kind "totals", id, rows: [{label: parts, value: parts, emphasized}]}
//   {kind "compactTotals", id, ht, vat, ttc}
//   {kind "keyValue", id, variant, title, labelWidth, pairs: [{label: parts, value: parts}]}
//   {kind "endText", id}  (the letterhead's end text, when it has one)
//   {kind "signatures", id, left, right}
// where parts is a list of typed cells printed one after another.
Value buildDocumentPrint(const DocumentPrint& document, const ReportInput& input);

// The text with &, <, >, " and ' written as entities, the ampersand first.
std::string escapeHtmlText(std::string_view text);

// The rows of the totals of an invoice or quotation: one per rate when the lines hold more
// than one, else one "TVA" row with the stored VAT total.
Value vatTotalsRows(const std::vector<LineDescriptor>& lines, double storedVat);

}  // namespace vorlane::reports
