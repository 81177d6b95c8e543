// The billing lines of a maintenance contract on a quotation or an invoice: its total line,
// or one line per device (under a heading comment when there is no total), and the contract
// type's comment to close the block; and the contract's whole device park, priced per device
// unless the contract type sets the amount on the contract. New lines go after the
// document's last root line and each runs its own creation rules.
#include <algorithm>
#include <vector>

#include "line_documents.hpp"
#include "vorlane/calc/contract_billing.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/rules/device_labels.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/rules/line_filling.hpp"

namespace vorlane::rules {

using namespace line_filling;

namespace line_filling {

// Creates contract and device lines on a quotation or an invoice with one set of functions,
// steered by a LineDocument that gives the field names and switches of each document. A command
// finds the contract from its parameters, ContractBilling gathers the values its lines share, and
// NewLines creates them one by one in the transaction. addContractLines bills the part of the
// contract due on this document, while addDeviceParc takes the contract's and devices' amounts as
// they stand. Both return the number of lines created, or an empty record when no contract is
// found.
const LineDocument& quotationLines() {
  // Static because the command functions keep a reference to it for as long as the rules exist.
  // The designated initialisers must stay in the order in which LineDocument declares its fields.
  static const LineDocument doc{.entity = "quotation",
                                .lineStore = "quotationLine",
                                .documentField = "QuotationId",
                                .salePrice = "SalePrice",
                                .netPrice = "NetPrice",
                                .amount = "Amount",
                                .lineDefaults = &contractLineDefaults,
                                .activeDevicesOnly = true,
                                .userOptions = true,
                                .groupedClientListsDevices = false,
                                .totalFollowsPriceIncludingTax = true,
                                .amountPerVisit = false,
                                .clientIsPayer = false,
                                .saleTypeFromContractType = false,
                                .parcForAppointment = true};
  return doc;
}

const LineDocument& invoiceLines() {
  // Unlike a quotation, an invoice takes devices whether or not their contract is active, ignores
  // the caller's label and device options, and looks for the paying client. For a client grouped
  // by intervention it can still name the devices, as comments under the total.
  static const LineDocument doc{.entity = "invoice",
                                .lineStore = "invoiceLine",
                                .documentField = "InvoiceId",
                                .salePrice = "UnitSalePrice",
                                .netPrice = "UnitNetPrice",
                                .amount = "TotalAmount",
                                .lineDefaults = &invoiceContractLineDefaults,
                                .activeDevicesOnly = false,
                                .userOptions = false,
                                .groupedClientListsDevices = true,
                                .totalFollowsPriceIncludingTax = false,
                                .amountPerVisit = true,
                                .clientIsPayer = true,
                                .saleTypeFromContractType = true,
                                .parcForAppointment = false};
  return doc;
}

}  // namespace line_filling

// The quotation needs an Id to attach lines to, and a site client because ContractBilling reaches
// the client through that link.
bool canAddContractLines(const Record& quotation) {
  return !idOf(quotation).empty() && !refOf(quotation, "SiteClientId").empty();
}
bool canAddDeviceParc(const Record& quotation) { return canAddContractLines(quotation); }

// Either client is enough here, since billing resolves the invoice's effective client. An invoice
// already transferred to accounting is refused.
bool canAddContractLinesToInvoice(const Record& invoice) {
  return !idOf(invoice).empty() &&
         (!refOf(invoice, "SiteClientId").empty() || !refOf(invoice, "PayingClientId").empty()) &&
         !isTrue(member(invoice, "TransferredToAccounting"));
}
bool canAddDeviceParcToInvoice(const Record& invoice) { return canAddContractLinesToInvoice(invoice); }

namespace {

// What every line of one contract on one document shares.
struct ContractBilling {
  // The line document and the document record are held by reference, so a ContractBilling must not
  // outlive the command call that builds it.
  const LineDocument& doc;
  const Record& document;
  store::RecordPtr contract;
  store::RecordPtr contractType;  // may be null
  Record client = Value::object();  // empty when unknown
  Value salesperson;
  double commission = 0;
  Value analytic;

  // The contract must not be null, as it is dereferenced at once; both commands return before this
  // point when none is found. The body reads the member, because the parameter has been moved
  // from.
  ContractBilling(const LineDocument& lineDocument, const Record& documentRecord, store::RecordPtr contractRecord,
                  const RuleContext& ctx)
      : doc(lineDocument), document(documentRecord), contract(std::move(contractRecord)) {
    contractType = find(ctx.getStore("contractType"), refOf(*contract, "ContractTypeId"));
    std::string clientId;
    if (doc.clientIsPayer) {
      clientId = resolveInvoiceEffectiveClientId(document, ctx).value_or("");
    } else if (store::RecordPtr link = find(ctx.getStore("siteClient"), refOf(document, "SiteClientId"))) {
      clientId = refOf(*link, "ClientId");
    }
    // When no client is found the record stays an empty object, so later reads of its VAT or
    // grouping flag need no null test.
    if (store::RecordPtr found = find(ctx.getStore("client"), clientId)) client = *found;
    salesperson = refOrNull(member(document, "SalespersonId"));
    store::RecordPtr seller = find(ctx.getStore("salesperson"), refOf(document, "SalespersonId"));
    commission = seller ? num(member(*seller, "ContractCommission")) : 0;
    // The contract type's analytic takes precedence over the document's; with neither, the lines
    // get null.
    analytic = contractType && !isEmptyRef(member(*contractType, "AnalyticId"))
                   ? member(*contractType, "AnalyticId")
                   : refOrNull(member(document, "AnalyticId"));
  }

  const Record& c() const { return *contract; }

  // The part of an amount billed on this document.
  double billed(const Value& amount) const {
    return calc::computeContractAmountToInvoice(num(amount), *contract, contractType.get(), doc.amountPerVisit);
  }

  // The contract's devices not marked for deletion (under an active contract when the
  // document bills only those), in the contract's chosen order.
  std::vector<Record> devices(const RuleContext& ctx, bool activeOnly) const {
    // Records are copied out of the store's cache, so the list does not depend on the cache while
    // lines are being created.
    std::vector<Record> out;
    store::StoreState store = ctx.getStore("device");
    if (!store) return out;
    const std::string contractId = idOf(*contract);
    for (const auto& entry : store.itemsCache()) {
      const Record& d = *entry.record;
      if (store.deletedItemIds().contains(entry.id) || refOf(d, "ContractId") != contractId) continue;
      if (activeOnly && !isTrue(member(d, "UnderActiveContract"))) continue;
      out.push_back(d);
    }
    // The stable sort keeps devices that compare equal in the cache's order.
    std::stable_sort(out.begin(), out.end(),
                     makeDeviceComparator(static_cast<int>(num(member(*contract, "SortingDevice")))));
    return out;
  }

  // A line of type E billed to the document's salesperson and analytic.
  Record serviceLine(const std::string& label) const {
    return Record{{"Type", "E"},           {"Quantity", 1},
                  {"Label", label},        {"RtfLabel", label},
                  {"SalespersonId", salesperson}, {"Commission", commission},
                  {"AnalyticId", analytic}};
  }

  // A service line at one price, without discount.
  Record pricedAt(const std::string& label, double price) const {
    Record line = serviceLine(label);
    // The keys depend on the document: SalePrice, NetPrice and Amount on a quotation,
    // UnitSalePrice, UnitNetPrice and TotalAmount on an invoice.
    line[std::string(doc.salePrice)] = price;
    line[std::string(doc.netPrice)] = price;
    line[std::string(doc.amount)] = calc::roundMoney(calc::multiplyQuantity(price, 1));
    return line;
  }

  // A device's service line: its price less its discount.
  Record devicePriced(const Record& device, const std::string& label, double sale) const {
    Record line = serviceLine(label);
    const double discount = num(member(device, "Discount"));
    // The net price is kept as calculated, and only the line amount below is rounded to money. VAT
    // comes from the device here, while the total line takes the client's.
    const double net = calc::applyDiscount(sale, discount);
    line["DeviceId"] = idOf(device);
    line["ContractId"] = idOf(*contract);
    line["VatId"] = refOrNull(member(device, "VatId"));
    line[std::string(doc.salePrice)] = sale;
    line["Discount"] = discount;
    line[std::string(doc.netPrice)] = net;
    line[std::string(doc.amount)] = calc::roundMoney(calc::multiplyQuantity(net, 1));
    return line;
  }
};

// Quantity 0 and a null VatId match what UCL_FACTURE_023_InvoiceLineDefaults requires of type C,
// so that rule has nothing to correct on these lines.
Record comment(const std::string& label) {
  return Record{{"Type", "C"}, {"Quantity", 0}, {"Label", label}, {"RtfLabel", label}, {"VatId", nullptr}};
}

// The new lines of one command, after the document's last root line, each created with its
// creation rules; counts the lines created.
class NewLines {
 public:
  NewLines(const LineDocument& doc, const RuleContext& ctx, TransactionContext& txn, std::string documentId)
      : doc_(doc),
        lines_(ctx.getStore(doc.lineStore)),
        positions_(lines_, doc.documentField, documentId),
        txn_(txn),
        documentId_(std::move(documentId)) {}

  // The document's defaults come first and the given fields are laid over them. A position is
  // taken before the creation is tried, so a failed creation uses one up without being counted.
  void add(const Record& fields) {
    Record line = doc_.lineDefaults(documentId_, positions_.next());
    overlay(line, fields);
    if (lines_.createItemLocally(std::move(line), &txn_)) ++count_;
  }
  int count() const { return count_; }

 private:
  // Members are initialised in this order, whatever the constructor's list says. lines_ must
  // precede positions_, which is built from it, and documentId_ must come after positions_,
  // because it moves from the string that positions_ reads.
  const LineDocument& doc_;
  store::StoreState lines_;
  RootLinePositions positions_;
  TransactionContext& txn_;
  std::string documentId_;
  int count_ = 0;
};

// The contract of the command, none when the parameter, the document's Id, the line store or
// the contract is missing.
store::RecordPtr contractOfCommand(const LineDocument& doc, const Record& document, const RuleContext& ctx,
                                   const Value& params) {
  const std::string contractId = paramText(params, "contractId");
  if (contractId.empty() || idOf(document).empty() || !ctx.getStore(doc.lineStore)) return nullptr;
  return find(ctx.getStore("contract"), contractId);
}

// The contract type's comment closes the block, when it has one.
void closingComment(const ContractBilling& billing, NewLines& added) {
  if (!billing.contractType) return;
  const std::string note = text(member(*billing.contractType, "Comment"));
  // A comment made only of blanks counts as none, but a real one is written untrimmed.
  if (!trimText(note).empty()) added.add(comment(note));
}

Record addContractLines(const LineDocument& doc, const Record& document, RuleContext& ctx, TransactionContext& txn,
                        const Value& params) {
  store::RecordPtr contract = contractOfCommand(doc, document, ctx, params);
  if (!contract) return Value::object();
  const ContractBilling billing(doc, document, contract, ctx);
  const Record& c = billing.c();

  Record out = Value::object();
  // A sale type already on the invoice is kept. Otherwise the contract type's sale type and that
  // sale type's analytic are returned as header fields, and the document record itself is not
  // modified here.
  if (doc.saleTypeFromContractType && isEmptyRef(member(document, "SaleTypeId")) && billing.contractType &&
      !isEmptyRef(member(*billing.contractType, "SaleTypeId"))) {
    out["SaleTypeId"] = member(*billing.contractType, "SaleTypeId");
    if (store::RecordPtr saleType = find(ctx.getStore("saleType"), refOf(*billing.contractType, "SaleTypeId")))
      if (!isEmptyRef(member(*saleType, "AnalyticId"))) out["AnalyticId"] = member(*saleType, "AnalyticId");
  }

  const std::vector<Record> devices = billing.devices(ctx, doc.activeDevicesOnly);
  // Decides between one total and a line per device. On a quotation, two devices are enough for
  // detail, and a single one needs withDevices. On an invoice, only devices with a non-zero
  // NetPrice count: prices 50 and 0 give one total, 50 and 30 give detail. Once detail is chosen,
  // the zero-priced devices get their line too.
  bool detail = false;
  if (doc.userOptions) {
    detail = (params.is_object() && isTrue(member(params, "withDevices"))) || devices.size() > 1;
  } else {
    detail = std::count_if(devices.begin(), devices.end(),
                           [](const Record& d) { return num(member(d, "NetPrice")) != 0; }) > 1;
  }
  bool total = !detail;
  bool priceDevices = true;
  // Total and priced device lines never go together, or the contract would be billed twice.
  // Grouping forces the total, so a quotation drops the detail and an invoice turns its device
  // lines into comments without a price.
  if (isTrue(member(billing.client, "GroupByIntervention"))) {
    total = true;
    if (doc.groupedClientListsDevices)
      priceDevices = false;
    else
      detail = false;
  }

  // A custom label is read only for documents with user options; when it is empty, the label is
  // built from the client, the contract and its type.
  std::string label = doc.userOptions ? paramText(params, "customLabel") : std::string();
  if (label.empty()) label = calc::getContractLabel(billing.client, c, billing.contractType.get(), {});

  NewLines added(doc, ctx, txn, idOf(document));
  if (total) {
    // Only a quotation can take the amount including tax, and only when it is itself priced
    // including tax.
    const bool includingTax = doc.totalFollowsPriceIncludingTax && isTrue(member(document, "PriceIncludingTax"));
    Record line = billing.pricedAt(label, billing.billed(member(c, includingTax ? "AmountIncludingTax" : "AmountWithoutTax")));
    line["ContractId"] = idOf(c);
    line["CostPrice"] = billing.billed(member(c, "ContractRateCostPrice"));
    line["VatId"] = refOrNull(member(billing.client, "VatId"));
    added.add(line);
  }
  if (detail) {
    // The total line already shows the label, so a heading is needed only when there is no total.
    if (!total && !label.empty()) added.add(comment(label));
    for (const Record& d : devices) {
      const std::string name = deviceDesignationOf(ctx, d);
      if (priceDevices) {
        // The share to bill is taken from the gross price first, and the device's own discount
        // then applies to that share.
        Record line = billing.devicePriced(d, name, billing.billed(member(d, "GrossPrice")));
        line["CostPrice"] = billing.billed(member(d, "CostPrice"));
        added.add(line);
      } else {
        Record line = comment(name);
        // The comment keeps its link to the device although it has no amount.
        line["DeviceId"] = idOf(d);
        added.add(line);
      }
    }
  }
  closingComment(billing, added);
  // The count covers headings and comments as well as priced lines, and is set even when it is 0.
  // It is absent only when no contract was found.
  out["_createdCount"] = added.count();
  return out;
}

Record addDeviceParc(const LineDocument& doc, const Record& document, RuleContext& ctx, TransactionContext& txn,
                     const Value& params) {
  store::RecordPtr contract = contractOfCommand(doc, document, ctx, params);
  if (!contract) return Value::object();
  const ContractBilling billing(doc, document, contract, ctx);
  const Record& c = billing.c();
  // Without a contract type the amounts are per device. When the type sets the amount on the
  // contract, the label line bears the price and the devices become comments; otherwise the roles
  // are reversed.
  const bool amountsPerDevice = !(billing.contractType && isTrue(member(*billing.contractType, "SetContractAmount")));
  // The label names no client: the client never changes it.
  const std::string label = calc::getContractLabel(Value::object(), c, billing.contractType.get(), {});

  // The appointment flag goes on the label line and the device lines, but the technician on device
  // lines only, hence two sets of extras. Both stay empty for an invoice.
  Record extras = Value::object();
  if (doc.parcForAppointment) extras["LoadInAppointment"] = true;
  Record deviceExtras = extras;
  if (doc.parcForAppointment) deviceExtras["TechnicianId"] = refOrNull(member(document, "TechnicianId"));

  NewLines added(doc, ctx, txn, idOf(document));
  if (!label.empty()) {
    Record line = amountsPerDevice ? comment(label) : billing.pricedAt(label, num(member(c, "AmountWithoutTax")));
    if (!amountsPerDevice) {
      line["ContractId"] = idOf(c);
      line["VatId"] = refOrNull(member(c, "VatId"));
    }
    overlay(line, extras);
    added.add(line);
  }
  // The false argument takes the whole park, even on a quotation, where addContractLines keeps
  // only devices under an active contract.
  for (const Record& d : billing.devices(ctx, false)) {
    const std::string name = deviceDesignationOf(ctx, d);
    Record line = Value::object();
    if (amountsPerDevice) {
      line = billing.devicePriced(d, name, num(member(d, "GrossPrice")));
    } else {
      line = comment(name);
      line["DeviceId"] = idOf(d);
    }
    overlay(line, deviceExtras);
    added.add(line);
  }
  return Record{{"_createdCount", added.count()}};
}

// The returned function captures doc by reference and runs long after this call, so doc must be an
// object of static lifetime, as quotationLines() and invoiceLines() return. The same holds for
// deviceParcCommand.
engine::ComputeFn contractLinesCommand(const LineDocument& doc) {
  return [&doc](const Record& document, std::string_view, RuleContext& ctx, TransactionContext& txn,
                const Value& params) -> Record { return addContractLines(doc, document, ctx, txn, params); };
}

engine::ComputeFn deviceParcCommand(const LineDocument& doc) {
  return [&doc](const Record& document, std::string_view, RuleContext& ctx, TransactionContext& txn,
                const Value& params) -> Record { return addDeviceParc(doc, document, ctx, txn, params); };
}

}  // namespace

// The command is the sole trigger, so editing a quotation does not add lines through this rule.
BusinessRule& UCL_DEVIS_068_QuotationAddContractLinesCommand() {
  static BusinessRule rule = makeRule("quotation", {command()}, 0, contractLinesCommand(quotationLines()),
                                      "quotation-add-contract-lines");
  return rule;
}

BusinessRule& UCL_DEVIS_069_QuotationAddDeviceParcCommand() {
  static BusinessRule rule =
      makeRule("quotation", {command()}, 0, deviceParcCommand(quotationLines()), "quotation-add-device-parc");
  return rule;
}

BusinessRule& UCL_FACTURE_024_InvoiceAddContractLinesCommand() {
  static BusinessRule rule =
      makeRule("invoice", {command()}, 0, contractLinesCommand(invoiceLines()), "invoice-add-contract-lines");
  return rule;
}

// Shares its code with the quotation's device command; only the description from invoiceLines()
// changes the field names, the line defaults and the appointment extras.
BusinessRule& UCL_FACTURE_026_InvoiceAddDeviceParcCommand() {
  static BusinessRule rule =
      makeRule("invoice", {command()}, 0, deviceParcCommand(invoiceLines()), "invoice-add-device-parc");
  return rule;
}

}  // namespace vorlane::rules
