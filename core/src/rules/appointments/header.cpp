// An appointment's header: its defaults at creation, the guard against clients that may not
// get one, what choosing the client fills in, the work-order payer, the contract and device
// picked for it, and what follows the quotation, the technician, the agency and the
// intervention type.
#include <algorithm>

#include "appointment_values.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/appointments.hpp"
#include "../shared/document_agency.hpp"

namespace vorlane::rules {

using namespace appointments;
namespace keys = params::PARAMETER_KEYS;

namespace {

std::string parameterText(const RuleContext& ctx, std::string_view key) { return text(ctx.getTypedValue(key)); }
bool parameterOn(const RuleContext& ctx, std::string_view key) { return isTrue(ctx.getTypedValue(key)); }

// The first payer of the site at the appointment's site client, when it is billed for
// something on this appointment (or the company addresses work orders to payers anyway).
Value defaultPayer(const RuleContext& ctx, const Record& siteClient, const Record* interventionType,
                   std::string_view collectiveContractId) {
  std::vector<Record> payers = payerLinksOf(ctx, refOf(siteClient, "SiteId"));
  if (payers.empty()) return nullptr;
  // No individual contract is passed, so only a collective contract's total guarantee can empty
  // the client's types here.
  const std::string clientTypes = billableTypesForClient(ctx, interventionType, nullptr, collectiveContractId);
  // Only the first payer in rank is tried: if it takes nothing, the second is not considered. The
  // empty contract payer means that E cannot appear, so the payer must take pieces, labour or
  // travel.
  const std::string payerTypes = billableTypesForPayer(&payers.front(), interventionType, clientTypes, {});
  // With the parameter on, the first payer is kept even when it is billed for nothing. With it
  // off, an empty set of types means no payer.
  if (payerTypes.empty() && !parameterOn(ctx, keys::nonInvoicedworkOrderPayer)) return nullptr;
  return refOrNull(member(payers.front(), "ClientId"));
}

}  // namespace

// Runs at creation. The creator and the agency are filled only when the record has none, so values
// given by the caller survive, while the other fields set here replace whatever the record held.
BusinessRule& UCL_APPOINTMENT_022_AppointmentDefaults() {
  static BusinessRule rule = makeRule(
      "appointment", {creation()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        if (parameterOn(ctx, keys::appointmentInitialDate)) {
          // Only the first five characters of the setting are used: "08:30:00" becomes "08:30".
          // When the date and time cannot be combined, StartDatetime is left out instead of being
          // set to a wrong hour.
          const std::string morning = parameterText(ctx, keys::scheduleStartMorning);
          const std::string today = dates::todayIso(ctx.clock());
          // The day starts at the morning's first hour; seconds are never planned.
          auto start = morning.empty() ? std::optional<std::string>(today + "T00:00:00")
                                       : dates::combineDateAndTime(today, morning.substr(0, 5));
          if (start) out["StartDatetime"] = *start;
        }
        // Null, never "": the server refuses an empty text in a time field.
        out["Duration"] = nullptr;
        out["Confirmed"] = parameterOn(ctx, keys::confirmedAppointment);
        // An empty setting leaves the field out of the result, so a state already on the record is
        // not overwritten with nothing. The time slot below works the same way.
        if (std::string state = parameterText(ctx, keys::appointmentStatus); !state.empty())
          out["AppointmentStateId"] = state;
        out["InputDatetime"] = dates::nowLocalIso(ctx.clock());
        if (isEmptyRef(member(r, "CreatorUserId"))) out["CreatorUserId"] = idValue(ctx.auth().userId);
        if (std::string slot = parameterText(ctx, keys::timeSlot); !slot.empty()) out["TimeSlotId"] = slot;
        if (isEmptyRef(member(r, "AgencyId"))) out["AgencyId"] = idValue(resolveDefaultAgencyId(ctx));
        return out;
      });
  return rule;
}

// Refuses the client by clearing the field that was just set. Once SiteClientId is null, the check
// finds no link and reports no block, so the guard has nothing more to undo.
BusinessRule& UCL_APPOINTMENT_050_AppointmentBlockedClientGuard() {
  static BusinessRule rule = makeRule(
      "appointment", {"SiteClientId"}, 3,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        ClientBlock block = checkAppointmentClientBlocked(ctx, refOf(r, "SiteClientId"));
        if (!block.blocked) return noChange();
        if (block.reason == "blocked-input") return Record{{"SiteClientId", nullptr}};
        // For an untreated anomaly, the fields that depend on the chosen client are emptied along
        // with it, so nothing of the refused client stays on the appointment.
        Record out = Value::object();
        for (const char* field : {"SiteClientId", "PayingClientId", "AnalyticId", "AppointmentComment", "AgencyId",
                                  "ContractId", "CollectiveContractId", "TechnicianId"})
          out[field] = nullptr;
        return out;
      });
  return rule;
}

// Choosing a client replaces what came from the previous one: payer, analytic, comment and both
// contracts. The agency and the technician are treated with more care, as they may have been
// chosen for the appointment itself.
BusinessRule& UCL_APPOINTMENT_002_AppointmentClientAutoFill() {
  static BusinessRule rule = makeRule(
      "appointment", {"SiteClientId"}, 4,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        // The payer starts at null so that the former client's payer cannot stay behind. When the
        // new link or client is not found, this is the only change made.
        Record out{{"PayingClientId", nullptr}};
        store::RecordPtr link = lookup(ctx, "siteClient", r, "SiteClientId");
        store::RecordPtr client = link ? lookup(ctx, "client", *link, "ClientId") : nullptr;
        if (!client) return out;
        const Value& analytic = member(*client, "AnalyticId");
        // With the parameter off, the analytic is cleared, not kept, since the present one may
        // belong to the previous client.
        out["AnalyticId"] = parameterOn(ctx, keys::analyticsInitialization) ? refOrNull(analytic) : Value(nullptr);
        const Value& comment = member(*client, "CommentAboutAppointment");
        out["AppointmentComment"] = isMissing(comment) ? Value("") : comment;
        // The agency follows the client only while the appointment is new. An existing appointment
        // keeps its agency when its client changes.
        if (isNewIn(ctx.getStore("appointment"), r))
          out["AgencyId"] = shared::agencyForChosenClient(r, *client, ctx);
        out["ContractId"] = nullptr;
        out["CollectiveContractId"] = nullptr;
        // The site's technician is a suggestion only: it is used when the appointment has none,
        // and a technician already chosen is not replaced.
        if (isEmptyRef(member(r, "TechnicianId")))
          if (store::RecordPtr site = lookup(ctx, "site", *link, "SiteId"); site && !refOf(*site, "TechnicianId").empty())
            out["TechnicianId"] = refOf(*site, "TechnicianId");
        if (!refOf(r, "InterventionTypeId").empty()) {
          // A type missing from its store bills nothing. The collective contract is the one
          // before this rule, which clears it only afterwards.
          store::RecordPtr type = lookup(ctx, "interventionType", r, "InterventionTypeId");
          Value payer = defaultPayer(ctx, *link, type.get(), refOf(r, "CollectiveContractId"));
          if (!payer.is_null()) out["PayingClientId"] = payer;
        }
        return out;
      });
  return rule;
}

// Repeats the payer choice of the client rule when the type or the collective contract changes.
// The result is written even when it is null, so a payer who is no longer billed for anything is
// removed, including one entered by hand. Without a site client nothing changes.
BusinessRule& UCL_APPOINTMENT_013_AppointmentPayerBillingDefault() {
  static BusinessRule rule = makeRule(
      "appointment", {"InterventionTypeId", "CollectiveContractId"}, 4,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        store::RecordPtr link = lookup(ctx, "siteClient", r, "SiteClientId");
        if (!link) return noChange();
        store::RecordPtr type = lookup(ctx, "interventionType", r, "InterventionTypeId");
        return Record{{"PayingClientId", defaultPayer(ctx, *link, type.get(), refOf(r, "CollectiveContractId"))}};
      });
  return rule;
}

// Tries the client's own contracts first and the collective ones only when none is active. An
// appointment that already has either kind is left as it is, so the two fields are never both
// filled from here.
BusinessRule& UCL_APPOINTMENT_009_AppointmentContractAutoSelect() {
  static BusinessRule rule = makeRule(
      "appointment", {"UnderContract"}, 5,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        const std::string linkId = refOf(r, "SiteClientId");
        if (!isTrue(member(r, "UnderContract")) || !refOf(r, "ContractId").empty() ||
            !refOf(r, "CollectiveContractId").empty() || linkId.empty())
          return noChange();
        // The active contract with the smallest number, numbers compared as texts.
        const Record* best = nullptr;
        if (store::StoreState contracts = ctx.getStore("contract"))
          for (const auto& entry : contracts.itemsCache()) {
            const Record& c = *entry.record;
            if (refOf(c, "SiteClientId") != linkId || !isTrue(member(c, "Active"))) continue;
            // As texts, "10" comes before "9", so contract 10 is chosen over contract 9. The
            // strict comparison keeps the first one found when two numbers are equal.
            if (!best || text(member(c, "ContractNumber")) < text(member(*best, "ContractNumber"))) best = &c;
          }
        if (best) return Record{{"ContractId", idOf(*best)}};
        store::RecordPtr link = lookupId(ctx, "siteClient", linkId);
        const std::string clientId = link ? refOf(*link, "ClientId") : std::string();
        store::StoreState collectives = ctx.getStore("collectiveContract");
        store::StoreState rows = ctx.getStore("collectiveContractClient");
        if (clientId.empty() || !collectives || !rows) return noChange();
        // Collective contracts are not ranked: the first row of this client that leads to a
        // contract not marked obsolete is taken, in store order.
        for (const auto& entry : rows.itemsCache()) {
          if (refOf(*entry.record, "ClientId") != clientId) continue;
          const Record* collective = collectives.get(refOf(*entry.record, "CollectiveContractId"));
          if (collective && !isTrue(member(*collective, "Obsolete")))
            return Record{{"CollectiveContractId", idOf(*collective)}};
        }
        return noChange();
      });
  return rule;
}

// Picks the device only when the contract has exactly one, as there is then no choice to make.
// With none or several, DeviceId is left untouched, not cleared.
BusinessRule& UCL_APPOINTMENT_053_AppointmentDeviceAutoSelect() {
  static BusinessRule rule = makeRule(
      "appointment", {"ContractId"}, 6,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        const std::string contractId = refOf(r, "ContractId");
        store::StoreState devices = ctx.getStore("device");
        if (contractId.empty() || !devices || !parameterOn(ctx, keys::mandatoryDeviceAppointment)) return noChange();
        std::string only;
        int count = 0;
        // The counter moves only for devices of this contract, and the id is kept at the first
        // match. A second match raises the count to 2, which discards the pick below.
        for (const auto& entry : devices.itemsCache())
          if (refOf(*entry.record, "ContractId") == contractId && ++count == 1) only = entry.id;
        if (count != 1) return noChange();
        return Record{{"DeviceId", only}};
      });
  return rule;
}

// The salesperson always follows the quotation and becomes null when the quotation is removed. The
// construction site is replaced only when the quotation names one, so an earlier value otherwise
// remains.
BusinessRule& UCL_APPOINTMENT_005_AppointmentQuotationLink() {
  static BusinessRule rule = makeRule(
      "appointment", {"QuotationId"}, 1,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        store::RecordPtr quotation = lookup(ctx, "quotation", r, "QuotationId");
        Record out{{"SalespersonId", quotation ? refOrNull(member(*quotation, "SalespersonId")) : Value(nullptr)}};
        if (quotation && !refOf(*quotation, "ConstructionSiteId").empty())
          out["ConstructionSiteId"] = refOf(*quotation, "ConstructionSiteId");
        return out;
      });
  return rule;
}

// The vehicle is overwritten at each change of technician, and becomes null when there is no
// technician or the technician has none.
BusinessRule& UCL_APPOINTMENT_006_AppointmentTechnicianVehicle() {
  static BusinessRule rule = makeRule(
      "appointment", {"TechnicianId"}, 1,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        store::RecordPtr technician = lookup(ctx, "technician", r, "TechnicianId");
        return Record{{"VehicleId", technician ? refOrNull(member(*technician, "VehicleId")) : Value(nullptr)}};
      });
  return rule;
}

// An agency that is not found leaves the depot as it is, whereas a known agency without a depot
// clears it.
BusinessRule& UCL_APPOINTMENT_011_AppointmentDepotFromAgency() {
  static BusinessRule rule = makeRule(
      "appointment", {"AgencyId"}, 1,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        store::RecordPtr agency = lookup(ctx, "agency", r, "AgencyId");
        if (!agency) return noChange();
        return Record{{"DepotId", refOrNull(member(*agency, "DepotId"))}};
      });
  return rule;
}

// Copies the type's two flags to the appointment, then realigns the analytic of its existing
// lines. A type that is not found sets both flags to false. Changing UnderContract here is what
// UCL_APPOINTMENT_009 listens to when it looks for a contract.
BusinessRule& UCL_APPOINTMENT_003_AppointmentTypeInterventionApply() {
  static BusinessRule rule = makeRule(
      "appointment", {"InterventionTypeId"}, 10,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::RecordPtr type = lookup(ctx, "interventionType", r, "InterventionTypeId");
        Record out{{"MaintenanceVisit", type && isTrue(member(*type, "Maintenance"))},
                   {"UnderContract", type && isTrue(member(*type, "UnderContract"))}};
        // The rule's result is not yet applied to r, so the lines are resolved against a copy that
        // already has the new flags.
        Record future = r;
        future["MaintenanceVisit"] = out["MaintenanceVisit"];
        future["UnderContract"] = out["UnderContract"];
        store::StoreState lines = ctx.getStore("appointmentLine");
        const std::string appointmentId = idOf(r);
        // Without an id, no line can refer to the appointment, so the flags alone are returned.
        if (!lines || appointmentId.empty()) return out;
        for (const auto& entry : lines.itemsCache()) {
          const Record& line = *entry.record;
          // The cache can still hold lines marked as deleted, and those must not be updated.
          if (refOf(line, "AppointmentId") != appointmentId || lines.deletedItemIds().contains(entry.id)) continue;
          auto analytic = resolveAppointmentLineAnalyticId(ctx, future, line);
          // A line is written only when an analytic was resolved and differs from the present one.
          // E lines resolve to nothing and so keep the contract's analytic. The write takes the
          // rule's transaction, so it belongs to the same change as the type.
          if (analytic && *analytic != refOf(line, "AnalyticId"))
            engine::requireWritten(lines.updateItemLocally(entry.id, Record{{"AnalyticId", *analytic}}, &txn),
                                   "the appointment lines' analytic code");
        }
        return out;
      });
  return rule;
}

}  // namespace vorlane::rules
