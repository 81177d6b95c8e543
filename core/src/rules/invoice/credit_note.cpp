// The credit note of an invoice: a copy of the invoice with its lines negated under a comment
// naming the invoice, the invoice itself settled, and the link between them when nothing had
// been paid. The screen refuses a partly paid invoice before running it.
#include <cctype>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "../shared/document_line_rules.hpp"
#include "../shared/rule_names.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/invoice_commands.hpp"

namespace vorlane::rules {
namespace {

using namespace shared::rule_names;

// The fields a credit note does not take from the invoice it cancels.
Record creditNoteHeader(const RuleContext& ctx, const Record& invoice, const std::string& date, const std::string& today) {
  Record note = invoice;
  removeMember(note, "Id");
  note["CreditNote"] = true;
  note["TransferredToAccounting"] = false;
  note["Date"] = date;
  note["Deadline"] = date;
  for (const char* f : {"LastReminderDate", "LastReminderDocument", "EmailDate", "EmailSenderUserId",
                        "WithheldOnGuaranteeDeadline", "ChorusNumber", "CeeAcceptanceDate", "AnahAcceptanceDate",
                        "FinancingLabel", "FinancingAcceptanceDate", "FinancingReference", "SettlementDate"})
    note[f] = nullptr;
  note["ReminderNumber"] = 0;
  // Numbers are given when the credit note is saved.
  note["InvoiceNumber"] = "";
  note["Send"] = false;
  note["FinancingAmount"] = 0;
  note["AdvanceInvoiceAmount"] = 0 - num(member(invoice, "AdvanceInvoiceAmount"));
  if (!isMissing(member(invoice, "PaidAmount"))) note["PaidAmount"] = 0;
  note["CreationDate"] = today;
  // The state of the public e-invoicing platform is that of a new invoice of the same payer:
  // the invoice's own ("D" submitted, "I" integrated) would freeze the credit note's lines
  // and refuse its submission.
  store::RecordPtr client = shared::clientOfDocument(ctx, shared::INVOICE_DOCUMENT, invoice);
  note["ChorusState"] = client && isTrue(member(*client, "UseChorusPortal")) ? Value("A") : Value(nullptr);
  return note;
}

// The invoice's lines still in it, in document order (parents before their children).
std::vector<Record> linesInTreeOrder(const store::StoreState& lines, const std::string& invoiceId) {
  std::vector<Value> own;
  for (const auto& entry : lines.itemsCache())
    if (!lines.isItemDeleted(entry.id) && refOf(*entry.record, "InvoiceId") == invoiceId) own.push_back(*entry.record);
  std::vector<Record> out;
  for (const Value* line : calc::flattenLineTree(own)) out.push_back(*line);
  return out;
}

std::string keyBefore(const std::vector<Record>& lines) {
  std::optional<std::string_view> first;
  if (!lines.empty())
    if (auto p = textOf(member(lines.front(), "Position"))) first = *p;
  auto key = calc::positionBetween(std::nullopt, first);
  if (key) return *key;
  return *calc::positionBetween(std::nullopt, std::nullopt);
}

}  // namespace

bool canCreateCreditNoteFromInvoice(const Record& invoice) {
  return num(member(invoice, "TotalAmountIncludingTax")) > 0;
}

std::string formatCreditNoteDate(const Value& date) {
  const std::string d = text(date);
  auto digits = [&](std::size_t from, std::size_t n) {
    for (std::size_t i = from; i < from + n; ++i)
      if (i >= d.size() || !std::isdigit(static_cast<unsigned char>(d[i]))) return false;
    return true;
  };
  if (!digits(0, 4) || d[4] != '-' || !digits(5, 2) || d[7] != '-' || !digits(8, 2)) return {};
  return d.substr(8, 2) + "/" + d.substr(5, 2) + "/" + d.substr(2, 2);
}

BusinessRule& UCL_FACTURE_037_InvoiceCreateCreditNote() {
  static BusinessRule rule = makeRule(
      "invoice", {command()}, 0,
      [](const Record& invoice, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        store::StoreState invoices = ctx.getStore("invoice");
        store::StoreState lines = ctx.getStore("invoiceLine");
        const std::string invoiceId = idOf(invoice);
        if (!canCreateCreditNoteFromInvoice(invoice) || !invoices || !lines || invoiceId.empty())
          return Value::object();
        const std::string today = dates::todayIso(ctx.clock());
        const std::string given = paramText(params, "date");
        const bool updateStock = isTrue(member(params, "updateStock"));
        const double total = num(member(invoice, "TotalAmountIncludingTax"));
        const bool unpaid = num(member(invoice, "PaidAmount")) == 0;

        auto noteId = invoices.createItemLocally(creditNoteHeader(ctx, invoice, given.empty() ? today : given, today), &txn);
        if (!noteId) return Value::object();
        engine::requireWritten(invoices.updateItemLocally(invoiceId, Record{{"PaidAmount", total}}, &txn),
                               "the invoice's paid amount");

        const std::vector<Record> sources = linesInTreeOrder(lines, invoiceId);
        Record comment{{"InvoiceId", *noteId},
                       {"ParentId", nullptr},
                       {"Type", "C"},
                       {"Label", std::string(CREDIT_NOTE_LABEL_PREFIX) + text(member(invoice, "InvoiceNumber")) +
                                     " du " + formatCreditNoteDate(member(invoice, "Date"))},
                       {"Quantity", 0},
                       {"Level", 0},
                       {"Position", keyBefore(sources)}};
        engine::requireWritten(lines.createItemLocally(std::move(comment), &txn), "the credit note's comment line");

        std::unordered_map<std::string, std::string> copies;
        for (const Record& source : sources) {
          Record copy = source;
          removeMember(copy, "Id");
          copy["InvoiceId"] = *noteId;
          auto parent = copies.find(refOf(source, "ParentId"));
          copy["ParentId"] = parent == copies.end() ? Value(nullptr) : Value(parent->second);
          copy["Quantity"] = 0 - num(member(source, "Quantity"));
          copy["TotalAmount"] = 0 - num(member(source, "TotalAmount"));
          // The credit note's own stock movement is still to be made.
          if (updateStock) copy["UpdateStocK"] = false;
          auto id = lines.createItemLocally(std::move(copy), &txn);
          if (id) copies.emplace(idOf(source), *id);
        }

        if (unpaid)
          if (store::StoreState links = ctx.getStore("creditNote"))
            engine::requireWritten(
                links.createItemLocally(
                    Record{{"NewInvoiceId", *noteId}, {"OldInvoiceId", invoiceId}, {"TotalAmount", total}}, &txn),
                "the credit note's line payer");
        return Record{{"_createdEntity", "invoice"}, {"_createdId", *noteId}};
      },
      std::string(INVOICE_CREATE_CREDIT_NOTE_COMMAND));
  return rule;
}

}  // namespace vorlane::rules
