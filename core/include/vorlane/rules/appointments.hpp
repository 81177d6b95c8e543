// Appointment rules: the header defaults (client, payer, contract, device, salesperson,
// vehicle, depot), the schedule (duration, time slot, day part, the two time triangles),
// and the commands that follow from an appointment (call, quotation, payment receipt,
// devices of the installed base, support technicians, advices). Also the billing services
// the appointment lines and the planning use: who pays what on an appointment; the line
// rules (prices, labels, article, billing exclusivity), the totals from the lines, and the
// commands that add lines from the contract, the installed base, a quotation or movements.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::rules {

void registerAppointmentRules(engine::RuleCatalogue& catalogue);

// ---- Who pays what on an appointment.

// The site's payer rows: its SiteClient rows with a PayingClientNumber above 0, by that
// number (a missing one last). Empty without site id or store.
std::vector<Record> payerLinksOf(const engine::RuleContext& context, std::string_view siteId);
// What the appointment's own client is billed for: the letters P, M, D in that order as the
// intervention type bills pieces, labour and travel; nothing without a type or under a total
// guarantee (of the collective contract when one is given, else of the contract's type when
// the intervention type is under contract).
std::string billableTypesForClient(const engine::RuleContext& context, const Record* interventionType,
                                   const Record* contract, std::string_view collectiveContractId);
// What one payer is billed for, in the order E, P, M, D: E when it is the contract's paying
// client (maintenance types only), then the client types its billing matrix takes on
// maintenance visits or on repairs. Nothing for a type not chargeable to payers.
std::string billableTypesForPayer(const Record* payer, const Record* interventionType, std::string_view clientTypes,
                                  std::string_view contractPayingClientId);
// Whether the intervention type bills lines of that type (P and O pieces, M labour, D travel;
// E always).
bool isLineTypeBillableForInterventionType(std::string_view lineType, const Record* interventionType);
// One of the client's collective contracts in use is paid by that payer.
bool clientCoveredByPayerCollective(const engine::RuleContext& context, std::string_view clientId,
                                    std::string_view payerClientId);

struct ClientBlock {
  bool blocked = false;
  std::optional<std::string> reason;  // "blocked-input", "untreated-anomaly"
};
// Whether no appointment may be made for the client at that site: its input is blocked, or
// it has an untreated anomaly that blocks appointments.
ClientBlock checkAppointmentClientBlocked(const engine::RuleContext& context, std::string_view siteClientId);
// The analytic a line of the appointment gets: the intervention type's analytic code for
// the line type, else the appointment's own analytic; none for contract lines and lines
// without type.
std::optional<std::string> resolveAppointmentLineAnalyticId(const engine::RuleContext& context,
                                                            const Record& appointment, const Record& line);

// ---- What screens enable the appointment commands with.

// Still unsaved: its id is among the appointment store's created ids.
bool canConvertAppointmentToCall(const Record& appointment, const engine::RuleContext& context);
bool canCreateQuotationFromAppointment(const Record& appointment);
bool canCreateAppointmentFromSiteClient(const engine::RuleContext& context, std::string_view siteClientId);
bool canCreatePaymentReceiptFromAppointment(const Record& appointment);
// Some line of the appointment is not marked for deletion.
bool appointmentHasLines(const engine::RuleContext& context, std::string_view appointmentId);
// The appointment's InterventionSupportTechnician rows not marked for deletion.
std::vector<Record> supportTechniciansOf(const engine::RuleContext& context, std::string_view appointmentId);
// The main technician and the support technicians: who cannot be added again.
std::vector<std::string> excludedSupportTechnicianIds(const engine::RuleContext& context, const Record& appointment);
std::vector<std::string> appointmentAdviceIdsOf(const engine::RuleContext& context, std::string_view appointmentId);

// "appointment-add-contract-lines": the appointment has a contract and no collective contract.
bool canAddContractLinesToAppointment(const Record& appointment);
// "appointment-add-parc-lines": a site client and an intervention type, no contract, no
// collective contract, and not under contract.
bool canAddParcSelectionToAppointment(const Record& appointment);

// ---- Totals from the lines.

// Every works line of the appointment made consistent with its components: they take its
// discount and no VAT, it takes their summed cost, sale price and discount.
void processAppointmentOuvrages(const engine::RuleContext& context, std::string_view appointmentId,
                                engine::TransactionContext& transaction);
// The works pass, then the header's totals and ClientInvoicing, the payers' rows switched
// and the VAT breakdown, from the lines that count.
void appointmentTotalsRecalc(const engine::RuleContext& context, const Record& appointment,
                             engine::TransactionContext& transaction);

// A device the installed base may get from a line of the quotation the appointment comes from.
struct ParcDeviceCandidate {
  std::string lineId;
  std::string deviceTypeId;
  long long quantity = 1;
};
std::vector<ParcDeviceCandidate> findParcDeviceCandidates(const engine::RuleContext& context,
                                                          const Record& appointment);

// ---- The sheet and its actions.

// The fields of a new line of the appointment (its place among the lines is the caller's).
Record appointmentLineDefaults(std::string_view appointmentId);

// The payers matrix of a site: {invoice: {P, M, D} from the intervention type's invoicing
// flags, rows: [{siteClientId, clientId, P, M, D}]}, one row per payer of the site in
// payer order, the flags from its maintenance coverage for a maintenance type, else from its
// repair coverage.
Value appointmentPayerMatrix(const engine::RuleContext& context, std::string_view siteId,
                             const Record* interventionType);
// Makes the line's active payer links those of `payerIds` (a comment line keeps several, any
// other line the first one only): links no longer wanted are marked for deletion, a wanted
// payer's deleted link is restored before a new one is made; a priced line that gets a payer
// is no longer invoiced to the client. Each change is a store operation of its own: the first
// that fails (a rule refusing it) ends the call with its error.
Status setLinePayers(const engine::RuleContext& context, std::string_view lineId,
                     const std::vector<std::string>& payerIds);
// The lines whose payer links were created or marked for deletion, sorted.
std::vector<std::string> changedPayerLineIds(const engine::RuleContext& context);
// The payer choices of a line: the site's payers, then the extra clients not among them;
// [{value, label}], the label the client's name, else its Reference, else "…".
Value payerOptions(const engine::RuleContext& context, store::StoreRegistry& stores, std::string_view siteId,
                   const std::vector<std::string>& extraClientIds);
// Both "HH:mm" set and the spent time longer than the planned one (a malformed time is 0).
bool spentTimeOverDuration(const Value& spentTime, const Value& duration);
// The dates a duplication from `from` to `to` creates: {dates, endBeforeStart, warning
// (more than 25 dates)}; weekends left out unless allowed.
Value appointmentDuplicateDates(std::string_view from, std::string_view to, bool saturday, bool sunday);
// The appointments a grouped action works on ("validate", "unvalidate", "assignToApp",
// "invoiceAndArchive"), in their order.
Value appointmentActionSelection(std::string_view action, const Value& appointments);

}  // namespace vorlane::rules
