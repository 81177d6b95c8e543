// What the lines of every sales and intervention document share: the price chain over the
// common line fields (cost, sale, discount, net, quantity, amount), the margin shown beside
// a line, the plain and rich labels (from an article, from a comment template, kept in
// step), the client's discount, the salesperson's commission by line type, the client a
// document is made for and the analytic of a line from the document's sale type, and the
// component lines of a composite article. Quotation, invoice, delivery-note and appointment
// line rules read them from here so that every document computes the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "vorlane/calc/price_chain.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules {

// ---- Prices of appointment, invoice and delivery-note lines.

// CostPrice, UnitSalePrice, Discount, UnitNetPrice, Quantity, TotalAmount: no purchase
// price, overhead, margin or markup field; the margin is implied by the prices.
inline const calc::PriceChainFieldMap& DOCUMENT_LINE_PRICE_FIELDS() { return calc::documentLinePriceChainFields(); }

// UnitNetPrice = the sale price less the discount, TotalAmount = that net price × quantity;
// cost and sale price as they are.
Record reconcileDocumentLinePrices(const Record& line);
// The shared chain over DOCUMENT_LINE_PRICE_FIELDS; `previous` (the line before the edit,
// only its CostPrice and UnitSalePrice are read) gives the margin a new cost keeps.
Record applyDocumentLinePriceChain(const Record& line, std::string_view changedField,
                                   const Record* previous = nullptr);
// The line's price values before the user's edit of `field` in this transaction: a copy of
// the line whose `field` is the oldValue of the latest "update" entry for it when that is a
// number (a rule's own writes leave no such entry).
Record linePricesBeforeEdit(const Record& line, const engine::TransactionContext& transaction,
                            std::string_view entity, std::string_view field);
// The price rule of a document line: prices another rule wrote (an article chosen) are
// kept and only the net price and amount follow; a typed price moves the chain.
Record documentLinePriceRule(const Record& line, std::string_view changedField,
                             const engine::TransactionContext& transaction, std::string_view entity,
                             const std::vector<std::string>& chainTriggers);

// 0 when the cost is 0, else the margin on cost in percent (2 decimals).
double computeDocumentLineMarginRate(const Record& line);
// Sale price − cost price, 2 decimals.
double computeDocumentLineMarginAmount(const Record& line);
// The sale price that gives `rate` of margin on the line's cost.
double lineCostWithRate(const Record& line, double rate);

// ---- Labels.

// The article's label (and its comment as a second paragraph) as RtfLabel, escaped for rich
// text, and its plain text as Label.
Record articleLabelUpdates(const Record& article);
// The RtfLabel and Label a comment template gives a line; none for an id that is not a
// non-empty text or a template not in its store.
std::optional<Record> commentTemplateTexts(const engine::RuleContext& context, const Value& commentId);
// Keeps Label and RtfLabel in step after one of them changed (`richChanged`: RtfLabel did).
Record labelRtfSyncCompute(const Record& line, bool richChanged);

// The computes of the label-sync rule, of the "apply-comment-template" command and of the
// commission rule (the line type's commission of the line's salesperson), the same on every
// line entity.
engine::ComputeFn labelRtfSyncRuleCompute();
engine::ComputeFn commentTemplateCommandCompute();
engine::ComputeFn lineCommissionRuleCompute();

// The VAT rates of a document's lines (Vat1 of the VatId in the VAT store, 0 for none or an
// unknown one), each looked up once.
class VatRates {
 public:
  explicit VatRates(const engine::RuleContext& context);
  double operator()(const Value& vatId);

 private:
  store::StoreState vats_;
  std::vector<std::pair<std::string, double>> known_;
};

// ---- Client discount, commission, client, analytic.

// The Discount of the client's first ClientDiscount row, whatever its discount type; 0
// without client, type, store or row.
double lookupClientDiscount(const engine::RuleContext& context, std::string_view clientId, std::string_view lineType);

// The salesperson's commission rate for a line type: E contract, P piece, M labour, D travel,
// O works; 0 for any other type or without salesperson.
double commissionForLineType(std::string_view lineType, const Record* salesperson);
// What a new line inherits from its document's salesperson when it has none: the
// salesperson and, on a root line, its commission for the line type.
Record inheritedSalespersonDefaults(const Record& line, std::string_view lineType, std::string_view documentSalespersonId,
                                    const engine::RuleContext& context);

// The document's PayingClientId when set, else the ClientId of its SiteClient; none.
std::optional<std::string> resolveInvoiceEffectiveClientId(const Record& document, const engine::RuleContext& context);

// The sale type's analytic code for a line type (P PieceAnalytic, M LabourAnalytic,
// D TravelAnalytic, O OtherAnalytic); none for another type or an empty code.
std::optional<std::string> saleTypeAnalyticCode(const Record& saleType, std::string_view lineType);
// The id of the first Analytic whose Code is `code`.
std::optional<std::string> findAnalyticIdByCode(const engine::RuleContext& context, std::string_view code);
// The analytic of a line of that type on a quotation or an invoice: none for no type or a
// contract line; from the document's sale type (the analytic of its code for the type, else
// its AnalyticId) when it is found; else the document's AnalyticId.
std::optional<std::string> resolveSalesLineAnalyticId(const engine::RuleContext& context, const Record& document,
                                                      std::string_view lineType);
std::optional<std::string> resolveInvoiceLineAnalyticId(const engine::RuleContext& context, const Record& invoice,
                                                        const Record& line);

// ---- New root lines.

// Order keys for new root lines of one document, one after the other past its greatest root
// key (lines marked for deletion count: their keys stay taken until the save).
class RootLinePositions {
 public:
  RootLinePositions(const store::StoreState& lineStore, std::string_view documentField, std::string_view documentId);
  // The next key; empty when no key can follow (a malformed last key).
  std::string next();

 private:
  std::optional<std::string> last_;
};

// ---- Composite articles.

// The lines of one document not marked for deletion, in store order, and the ids of its
// composite ("O") lines. The pointers live as long as the store's cache is not changed.
struct DocumentLineSet {
  std::vector<const Record*> lines;
  std::unordered_set<std::string> composites;
};
DocumentLineSet documentLinesOf(const store::StoreState& lineStore, std::string_view parentField,
                                std::string_view parentId);

// The ComponentArticle rows of the article, by Order (missing counts 0), ties in store order.
std::vector<Record> componentArticlesOf(const engine::RuleContext& context, std::string_view articleId);
// The composite-works pass of invoices and delivery notes: for each composite line of the
// document (type "O", in store order, one pass), its components take its discount, lose
// their VAT and get their net price and amount again; then the composite takes their cost,
// sale and discount (the sums change sign when its quantity is negative). Writes what
// differs in the transaction; true when anything was written.
bool processDocumentLineOuvrages(const engine::RuleContext& context, engine::TransactionContext& transaction,
                                 std::string_view lineEndpoint, std::string_view documentField,
                                 std::string_view documentId);

// What a document's totals read of one of its lines. The pointers are into the line's record
// and live as long as it does (as long as the store's cache holds it).
struct DocumentLineRead {
  const Record* line = nullptr;
  const Value* amount = nullptr;  // TotalAmount (the shared undefined value when absent)
  const Value* vatId = nullptr;   // VatId (likewise)
  std::string_view type;          // Type's text; empty for anything else
  bool ownLine = false;           // the document field strictly equal to the document's id
};
struct DocumentLineReads {
  std::vector<DocumentLineRead> lines;             // as documentLinesOf lists them
  std::unordered_set<std::string> composites;      // as documentLinesOf finds them
};
// The document's lines (as documentLinesOf lists them) once that pass has run, with what the
// totals read of each line: the pass runs only when they hold composite lines, and they are
// read again after what it wrote, so a document without any is walked once. A document whose
// lines are created one by one is recalculated at each creation, each time over all its
// lines: what was read of a record is remembered (for the last few documents asked for), and
// read again only from a record that is new in its slot of the store. A cached record never
// changes (an edit puts a new record in its place), and the one remembered is held, so that
// no other record can take its address; what depends on more than the record (whether it is
// marked for deletion, the composites) is decided again at every call.
DocumentLineReads documentLineReadsAfterComposites(const engine::RuleContext& context,
                                                   engine::TransactionContext& transaction,
                                                   std::string_view lineEndpoint, std::string_view documentField,
                                                   std::string_view documentId);
// The same read from every record, remembering nothing (what the remembered reads must equal).
DocumentLineReads documentLineReadsOf(const store::StoreState& lineStore, std::string_view documentField,
                                      std::string_view documentId);
// The component lines a composite article gives a document line: one per ComponentArticle
// row in order, after the line's last child, one level deeper, with the component's label,
// quantity and prices; `type` fixes the type of every component ("" keeps the component's,
// "P" when it has none). Created in the transaction, each running its creation rules. The
// keys follow the line's last child, those marked for deletion counted unless told not to.
void createDocumentComponentLines(const engine::RuleContext& context, engine::TransactionContext& transaction,
                                  std::string_view lineEndpoint, std::string_view documentField, const Record& line,
                                  std::string_view articleId, std::string_view type = {},
                                  bool keysAfterDeletedChildren = true);
// Marks for deletion every line of the store whose ParentId is `lineId` (not yet marked).
void markChildLinesForDeletion(const engine::RuleContext& context, std::string_view lineEndpoint,
                               std::string_view lineId);

}  // namespace vorlane::rules
