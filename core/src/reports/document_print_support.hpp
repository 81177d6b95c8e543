// What the document prints share: reading the caches, the typed cells, the frames and items
// every print lays out, the common reading of a document line, and each print's builder and
// load plan, which the table of document prints names.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/reports/document_prints.hpp"

namespace vorlane::reports::docprint {

std::optional<double> num(const Value& r, std::string_view field);
double zero(const Value& r, std::string_view field);
bool isTrueField(const Value& r, std::string_view field);

store::RecordPtr cached(store::StoreRegistry& stores, std::string_view storeName, std::string_view id);
std::vector<store::RecordPtr> childrenOf(store::StoreRegistry& stores, std::string_view storeName, std::string_view key,
                                         std::string_view parentId);

// Typed cells printed one after another.
Value parts(std::initializer_list<Cell> cells);
Value parts(std::vector<Cell> cells);
Cell t(std::string text);

// "− " (minus sign) before a deducted amount.
inline const std::string MINUS = "\u2212 ";

Value totalsRow(Value label, Value value, bool emphasized = false);
Value infoLine(std::string kind, std::string text);
Value frame(std::string title, Value lines, std::string variant = "filled");
Value framesItem(Value frames);
Value keyValueItem(std::string id, std::string variant, std::string title, std::string labelWidth, Value pairs);
Value signaturesItem(std::string left, std::string right);
Value documentHeaderItem(const Value& record, const ReportInput& input, std::string label, std::string_view numberField, bool proForma);

std::string join(std::initializer_list<std::string> partsOf);

// The common reading of a document line; the document then sets what it shows.
LineDescriptor descriptorOf(const Value& line, store::StoreRegistry& stores);

LoadPlan lineDocumentPlan(std::string mainStore, std::string lineStore, std::string key);
LineTableOptions columnOptions(const Value& params, bool priced, bool detail);
Value financingLabel(const Value& record);

// ---- The prints, one file each.
Value buildInvoice(const ReportInput& input, const Value& invoice);
LoadPlan invoicePlan();
Value buildDeliveryNote(const ReportInput& input, const Value& note);
Value buildQuotation(const ReportInput& input, const Value& quotation);
Value buildQuotationAnalysis(const ReportInput& input, const Value& quotation);
Value buildQuotationDgd(const ReportInput& input, const Value& quotation);
LoadPlan dgdPlan();
Value buildIntervention(const ReportInput& input, const Value& appt);
LoadPlan interventionPlan();
Value buildSupplierOrder(const ReportInput& input, const Value& order);
LoadPlan supplierOrderPlan();

}  // namespace vorlane::reports::docprint
