// The records an appointment leads to: the call a new appointment turns into, a quotation,
// an appointment made from a client at a site, and the payment receipt of a validated
// appointment, dispatched onto it.
#include <map>

#include "appointment_values.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/appointments.hpp"
#include "vorlane/rules/payments.hpp"
#include "vorlane/rules/quotation.hpp"
#include "vorlane/rules/vat_rates.hpp"

namespace vorlane::rules {

using namespace appointments;
namespace keys = params::PARAMETER_KEYS;

namespace {

// Four commands follow one path here: fetch the target store, test a precondition, create the
// record inside the caller's transaction, then return the entity name and id of what was created.
// A failed test or a refused creation ends in noChange. The preconditions sit in the can...
// functions, so the same answer can be asked for without running the command. The receipt command
// may need two runs: the first can return a list of payers and write nothing, the second brings
// the chosen payer in its parameters.
Record createdResult(std::string_view entity, const std::string& id) {
  return Record{{"_createdEntity", std::string(entity)}, {"_createdId", id}};
}

// One flag out of the three is enough: a payer that covers travel alone counts as paying
// maintenance.
bool paysMaintenance(const Record& payer) {
  return isTrue(member(payer, "PieceMaintenance")) || isTrue(member(payer, "LabourMaintenance")) ||
         isTrue(member(payer, "TravelMaintenance"));
}

// The appointment's lines, those marked for deletion left out.
std::vector<Record> linesOf(const RuleContext& ctx, std::string_view appointmentId) {
  return rowsOf(ctx, "appointmentLine", "AppointmentId", appointmentId);
}

// The payers (clients) a line is billed to.
std::vector<std::string> payersOfLine(const RuleContext& ctx, std::string_view lineId) {
  // Links marked for deletion are left out by rowsOf, so a payer just taken off the line no longer
  // counts.
  std::vector<std::string> out;
  for (const Record& link : rowsOf(ctx, "invoicePayingClient", "AppointmentLineId", lineId))
    out.push_back(refOf(link, "PayingClientId"));
  return out;
}

// What the payer owes on the appointment, VAT included: its lines' amounts summed per VAT
// rate, each rate's VAT rounded once on its sum.
double amountBilledTo(const RuleContext& ctx, const std::vector<Record>& lines, std::string_view payerClientId) {
  // The key is the rate itself, not the VatId, so two VAT records with the same rate share one
  // rounding. Two lines of 10.03 at 20 % give 20.06 and 4.01 of VAT; rounded line by line the VAT
  // would be 4.02.
  std::map<double, std::vector<calc::Amount>> byRate;
  for (const Record& line : lines) {
    // Lines of type "C" stay out even when they carry an amount. A zero line would add nothing,
    // and skipping it here saves the link lookup. Negative amounts go through and lower the total.
    if (text(member(line, "Type")) == "C" || num(member(line, "TotalAmount")) == 0) continue;
    bool linked = false;
    // The flag only says whether the payer is among the links, so a line counts once even if two
    // links name the same client. A line linked to two payers counts in full for each of them.
    for (const std::string& payer : payersOfLine(ctx, idOf(line))) linked = linked || payer == payerClientId;
    if (linked) byRate[vatRateOfId(ctx, refOf(line, "VatId"))].push_back(num(member(line, "TotalAmount")));
  }
  double total = 0;
  // The rate is a percentage: 100 at 20 and 50 at 10 give 120 + 55 = 175.
  for (const auto& group : byRate) {
    const double sum = calc::sumMoney(group.second);
    total += sum + calc::roundMoney(sum * group.first / 100);
  }
  // Adding doubles can leave a binary tail behind already rounded parts; this last rounding
  // removes it.
  return calc::roundMoney(total);
}

}  // namespace

// The command tests this again itself, so it does not depend on the caller having asked first.
bool canConvertAppointmentToCall(const Record& appointment, const RuleContext& ctx) {
  return isNewIn(ctx.getStore("appointment"), appointment);
}

// The quotation copies AgencyId as it stands, with no null fallback, hence the test before
// anything is built.
bool canCreateQuotationFromAppointment(const Record& appointment) {
  return !refOf(appointment, "AgencyId").empty();
}

// Takes the id of the client-at-site link, not the id of the client.
bool canCreateAppointmentFromSiteClient(const RuleContext& ctx, std::string_view siteClientId) {
  return !checkAppointmentClientBlocked(ctx, siteClientId).blocked;
}

bool canCreatePaymentReceiptFromAppointment(const Record& appointment) {
  return isTrue(member(appointment, "Validated"));
}

// The rule is a function-local static: built on the first call, then the same object each time.
// The catalogue keeps its address, so it has to outlive registration. The command creates the call
// and leaves the appointment itself untouched.
BusinessRule& UCL_APPEL_006_AppointmentConvertToCallDefaults() {
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState calls = ctx.getStore("call");
        if (!calls || !canConvertAppointmentToCall(r, ctx)) return noChange();
        // Read once, so the time of day and the fallback below come from the same instant. The
        // first 11 characters are the date and its separator: 2024-03-05T14:30:00 leaves 14:30:00,
        // which an appointment on 8 March turns into 8 March at 14:30.
        const std::string now = dates::nowLocalIso(ctx.clock());
        // The call is dated on the appointment's day, at the moment it is converted.
        auto when = dates::combineDateAndTime(text(member(r, "StartDatetime")), now.substr(11));
        // When the appointment's start holds no usable date, the call is dated at the present
        // moment instead.
        Record call{{"SiteClientId", refOrNull(member(r, "SiteClientId"))},
                    {"TechnicianId", refOrNull(member(r, "TechnicianId"))},
                    {"SalespersonId", refOrNull(member(r, "SalespersonId"))},
                    {"Object", refOrNull(member(r, "AppointmentComment"))},
                    {"CallDateTime", when ? *when : now}};
        // Without an agency the key is left out altogether, unlike the fields above, which are
        // written as null.
        if (!refOf(r, "AgencyId").empty()) call["AgencyId"] = refOf(r, "AgencyId");
        auto id = calls.createItemLocally(std::move(call), &txn);
        if (!id) return noChange();
        return createdResult("call", *id);
      },
      "convert-appointment-to-call");
  return rule;
}

BusinessRule& UCL_APPOINTMENT_056_AppointmentCreateQuotationDefaults() {
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState quotations = ctx.getStore("quotation");
        if (!quotations || !canCreateQuotationFromAppointment(r)) return noChange();
        const std::string today = dates::todayIso(ctx.clock());
        // The salesperson starts as null and is filled from the site further down; the
        // appointment's own salesperson is not carried over.
        Record quotation{{"AgencyId", refOf(r, "AgencyId")},
                         {"Date", today},
                         {"CreationDate", today},
                         {"TechnicianId", refOrNull(member(r, "TechnicianId"))},
                         {"SalespersonId", nullptr}};
        store::RecordPtr link = lookup(ctx, "siteClient", r, "SiteClientId");
        // The reference is copied even if its record cannot be found; only the values read through
        // that record depend on it.
        if (!refOf(r, "SiteClientId").empty()) quotation["SiteClientId"] = refOf(r, "SiteClientId");
        if (link) {
          if (store::RecordPtr site = lookup(ctx, "site", *link, "SiteId"))
            quotation["SalespersonId"] = refOrNull(member(*site, "SalespersonId"));
          // The payer is picked for the link's site; with none, the quotation has no
          // PayingClientId key.
          if (auto payer = pickQuotationPayer(ctx, refOf(*link, "SiteId")))
            quotation["PayingClientId"] = refOrNull(member(*payer, "ClientId"));
          store::RecordPtr client = lookup(ctx, "client", *link, "ClientId");
          // Three conditions: the client is found, the parameter is on, and the client has an
          // analytic reference to copy.
          if (client && isTrue(ctx.getTypedValue(keys::analyticsInitialization)) &&
              !refOf(*client, "AnalyticId").empty())
            quotation["AnalyticId"] = refOf(*client, "AnalyticId");
        }
        auto id = quotations.createItemLocally(std::move(quotation), &txn);
        if (!id) return noChange();
        return createdResult("quotation", *id);
      },
      "create-quotation-from-appointment");
  return rule;
}

// This command runs on a siteClient record, not on an appointment: the record's own id becomes the
// new appointment's SiteClientId.
BusinessRule& UCL_APPOINTMENT_057_AppointmentCreateFromClientDefaults() {
  static BusinessRule rule = makeRule(
      "siteClient", {command()}, 0,
      [](const Record& link, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState appointments = ctx.getStore("appointment");
        const std::string linkId = idOf(link);
        // The empty id is tested first, so the blocked-client check is not run for a link that has
        // no id.
        if (!appointments || linkId.empty() || !canCreateAppointmentFromSiteClient(ctx, linkId)) return noChange();
        auto id = appointments.createItemLocally(
            Record{{"SiteClientId", linkId}, {"StartDatetime", dates::todayLocalMidnightIso(ctx.clock())}}, &txn);
        if (!id) return noChange();
        return createdResult("appointment", *id);
      },
      "create-appointment-from-site-client");
  return rule;
}

// The receipt starts as the whole total, tax included, for the client of the appointment's site
// link. A chosen payer replaces both the client and the amount. Everything that can stop the
// command for want of a client or a choice comes before the first write.
BusinessRule& UCL_ENCAISSEMENT_017_CreatePaymentReceiptFromAppointment() {
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        store::StoreState receipts = ctx.getStore("paymentReceipt");
        if (!receipts || !canCreatePaymentReceiptFromAppointment(r)) return noChange();
        const std::string appointmentId = idOf(r);
        store::RecordPtr link = lookup(ctx, "siteClient", r, "SiteClientId");
        // Without a link the client stays empty, and only a payer given in the parameters can
        // still supply one.
        std::string clientId = link ? refOf(*link, "ClientId") : std::string();
        double amount = num(member(r, "TotalAmountIncludingTax"));

        const std::vector<Record> payers = payerLinksOf(ctx, link ? refOf(*link, "SiteId") : std::string());
        std::vector<Record> payerRows;
        for (const Record& p : payers) {
          const double rank = num(member(p, "PayingClientNumber"));
          // Only ranks 1 to 3 are offered as payers or looked at for maintenance.
          if (rank >= 1 && rank <= 3) payerRows.push_back(p);
        }
        bool somePaysMaintenance = false;
        for (const Record& p : payerRows) somePaysMaintenance = somePaysMaintenance || paysMaintenance(p);
        const std::vector<Record> lines = linesOf(ctx, appointmentId);
        bool someLineLinked = false;
        for (const Record& line : lines) someLineLinked = someLineLinked || !payersOfLine(ctx, idOf(line)).empty();
        const bool maintenanceUnderContract = isTrue(member(r, "MaintenanceVisit")) && isTrue(member(r, "UnderContract"));
        // The payers matter in two cases: a maintenance visit under contract with at least one
        // payer of maintenance, or at least one line linked to a payer.
        const bool withCandidates = (maintenanceUnderContract && somePaysMaintenance) || someLineLinked;

        const std::string payerId = paramText(params, "payingClientId");
        // Stops here with nothing written; the command must be run again with payingClientId. Even
        // a single payer row raises the question. With no payer rows it goes on with the site's
        // client and the full total.
        if (withCandidates && payerId.empty() && !payerRows.empty()) {
          Value choice = Value::array();
          for (const Record& p : payerRows) choice.push_back(refOrNull(member(p, "ClientId")));
          return Record{{"_requiresPayerChoice", choice}};
        }
        // Points into payerRows, which must not change from here on. It stays null when the payer
        // given matches no row, and ForContract is then false.
        const Record* payerRow = nullptr;
        if (!payerId.empty()) {
          clientId = payerId;
          if (withCandidates)
            for (const Record& p : payerRows)
              if (refOf(p, "ClientId") == payerId) {
                payerRow = &p;
                break;
              }
          // Only the lines linked to this payer count, so the amount can be less than the
          // appointment's total, down to zero.
          amount = amountBilledTo(ctx, lines, payerId);
        }
        if (clientId.empty()) return noChange();

        // With no payer chosen, the contract case requires that no ranked payer covers
        // maintenance; with one chosen, that this payer does.
        bool forContract = false;
        if (maintenanceUnderContract)
          if (store::RecordPtr contract = lookup(ctx, "contract", r, "ContractId"))
            forContract = text(member(*contract, "MaintenancePlanningDate")) == text(member(*contract, "LastMaintenance")) &&
                          (payerId.empty() ? !somePaysMaintenance : payerRow && paysMaintenance(*payerRow));

        // Created as not yet dispatched: 200 gives Amount 200, RemainingAmount 200,
        // DispatchedAmount 0. The update at the end turns the last two into 0 and 200.
        Record receipt{{"ClientId", clientId},
                       {"ForContract", forContract},
                       {"Amount", amount},
                       {"RemainingAmount", amount},
                       {"DispatchedAmount", 0}};
        if (auto day = dates::combineDateAndTime(text(member(r, "StartDatetime")), "00:00"))
          receipt["Date"] = day->substr(0, 10);
        // Comes before the contract link and the detail because both refer to the new receipt's
        // id.
        auto receiptId = receipts.createItemLocally(std::move(receipt), &txn);
        if (!receiptId) return noChange();
        // UnderContract is enough here, whether or not the appointment is a maintenance visit, so
        // this link does not follow ForContract.
        if (isTrue(member(r, "UnderContract")) && !refOf(r, "ContractId").empty())
          if (store::StoreState contractReceipts = ctx.getStore("contractPaymentReceipt"))
            engine::requireWritten(
                contractReceipts.createItemLocally(
                    Record{{"PaymentReceiptId", *receiptId}, {"ContractId", refOf(r, "ContractId")}}, &txn),
                "the receipt's contract link");
        // A zero or negative receipt gets no detail and keeps the remaining amount it was created
        // with.
        if (amount > 0) {
          // The whole receipt goes to the appointment it was taken for.
          // No detail store, no detail: the receipt is still dispatched to the appointment below.
          (void)createPaymentReceiptDetail(ctx, txn, Value(*receiptId), Value(nullptr), Value(nullptr),
                                           Value(appointmentId), amount, PAYMENT_GAP_TYPES::NONE);
          engine::requireWritten(receipts.updateItemLocally(
                                     *receiptId, Record{{"DispatchedAmount", amount}, {"RemainingAmount", 0}}, &txn),
                                 "the receipt's dispatched amount");
        }
        return createdResult("paymentReceipt", *receiptId);
      },
      "create-payment-receipt-from-appointment");
  return rule;
}

}  // namespace vorlane::rules
