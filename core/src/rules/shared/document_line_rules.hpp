// The rules that the lines of sales documents hold alike, each built from the descriptor of
// its document: where its lines are, how a line names its document, whom the document is
// made for, and how the server spells the line's stock flag. Invoices and delivery notes
// build their price chain, labels, comment template and header readings from here;
// quotations their labels, comment template and composites.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rule_names.hpp"

namespace vorlane::rules::shared {

struct SalesDocument {
  std::string_view entity;         // the document's endpoint
  std::string_view lineStore;      // its lines' endpoint
  std::string_view documentField;  // the line's link to its document
  // The line's "update the stock" flag, spelt as the server spells it on that line entity.
  std::string_view stockFlag;
  // The document is made for its payer first, else for its site-client's client; otherwise
  // for the site-client's client alone.
  bool clientIsPayer;
};

inline constexpr SalesDocument INVOICE_DOCUMENT{"invoice", "invoiceLine", "InvoiceId", "UpdateStocK", true};
inline constexpr SalesDocument DELIVERY_NOTE_DOCUMENT{"deliveryNote", "deliveryNoteLine", "DeliveryNoteId",
                                                      "UpdateStock", false};

// The document of a line; none when its link is empty or the document is not loaded.
store::RecordPtr documentOfLine(const engine::RuleContext& ctx, const SalesDocument& doc, const Record& line);
// The id of the client the document is made for; none.
std::optional<std::string> clientIdOfDocument(const engine::RuleContext& ctx, const SalesDocument& doc, const Record& document);
// That client's record; none when it is not loaded.
store::RecordPtr clientOfDocument(const engine::RuleContext& ctx, const SalesDocument& doc, const Record& document);

// What a new client writes on the document's AnalyticId: its own analytic when analytics are
// initialised from the client and it has one; else null.
Value clientAnalyticOfDocument(const engine::RuleContext& ctx, const Record& client);

// The price chain of the document's lines. A typed quantity or net price also clears the
// line's stock flag: the stock movement the line made no longer matches what it bills.
engine::BusinessRule documentLinePriceChainRule(const SalesDocument& doc);
// The plain and rich labels of a line kept in step.
engine::BusinessRule lineLabelSyncRule(std::string_view lineStore);
// The "apply-comment-template" command of a line entity.
engine::BusinessRule lineCommentTemplateRule(std::string_view lineStore);

// A rule on the line's article (on ArticleId, priority 11): `apply` gives the line's new
// values from the article; nothing when the article is not loaded.
engine::BusinessRule articleChosenRule(std::string_view lineStore,
                                       Record (*apply)(const Record& line, const Record& article, engine::RuleContext& ctx));

// The VAT a line without one takes when its article is chosen: the client's (its VAT regime:
// the reduced rates of works in a dwelling are the client's, and an invoice line takes it as it
// is made), else the VAT of the article's rate (`Vat`, a percentage), else that of the company's
// default rate (`vatRate`). None for a line that has its VAT, a comment, a composite's member
// (only the composite's VAT counts) or when no VAT record has the rate.
std::optional<Value> lineVatOnArticleChosen(const engine::RuleContext& ctx, const Record& line, const Record& article,
                                            const Record* client);
// The VAT record whose rate (`Vat1`) is `rate`; none.
std::optional<Value> vatIdOfRate(const engine::RuleContext& ctx, double rate);

// What a chosen article gives an invoice or delivery-note line: its type, cost price and
// sale price.
Record articleTypeAndPrices(const Record& article);
// The line's article when it is a composite ("O"); none otherwise.
store::RecordPtr compositeArticleOf(const engine::RuleContext& ctx, const Record& line);
// The rule that gives a line the component lines of its composite article, once the
// article's own values are written (on ArticleId, priority 12): `addComponents` runs for a
// line whose article is a composite.
engine::BusinessRule compositeComponentsRule(std::string_view lineStore,
                                             void (*addComponents)(engine::RuleContext& ctx,
                                                                   engine::TransactionContext& txn, const Record& line));

// A new line of a document at its top level, linked by `documentField`: a priced line ("P")
// of one, nothing charged yet.
Record newDocumentLine(std::string_view documentField, std::string_view documentId);

// Where the `count` component lines of the composite line `lineId` go: the order keys after
// its last child, and the level below it. None when no order key can be made.
struct ComponentSlots {
  std::vector<std::string> positions;
  double level;
};
std::optional<ComponentSlots> componentSlotsOf(const store::StoreState& lines, const Record& line, const std::string& lineId,
                                               std::size_t count);
// The component line `index` of the composite `line` for its component article `component`,
// linked to the document as the composite is (`documentField`): what the appointment's and the
// quotation's component lines hold alike, up to the quantity; each then adds its prices.
Record componentLineOf(std::string_view documentField, const Record& line, const std::string& lineId,
                       const ComponentSlots& slots, std::size_t index, const Record& component);

}  // namespace vorlane::rules::shared
