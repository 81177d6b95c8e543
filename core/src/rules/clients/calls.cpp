// Calls: a new call's defaults, the stamp of its processing, its agency following the
// client's, the appointment made from a call, and the call opened from a client's sheet.
#include "internal/values.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/clients.hpp"

namespace vorlane::rules {

using namespace internal;
namespace K = fields::Call;

// Also the guard of UCL_APPEL_005_ClientCreateCallDefaults, which reads the client's id without a
// further test once this has returned true.
bool canCreateCallFromClient(const Record& client) { return idText(member(client, fields::Client::Id)).has_value(); }

// An id is enough: a call with no client, date or technician can still give an appointment, with
// those fields left null.
bool canCreateAppointmentFromCall(const Record& call) { return idText(member(call, K::Id)).has_value(); }

// Fills in just what is empty, so values given when the call is created are kept.
BusinessRule& UCL_APPEL_001_CallDefaults() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::CALL.endpoint, {TRIGGERS::CREATION}, 0,
      [](const Record& call, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        // The clock is read once, so a call created with neither field filled gets exactly the
        // same moment in CallDateTime and CreationHour.
        const std::string now = dates::nowLocalIso(ctx.clock());
        if (isEmptyValue(member(call, K::CallDateTime))) setMember(out, K::CallDateTime, now);
        if (isEmptyValue(member(call, K::AgencyId))) setMember(out, K::AgencyId, idValue(resolveDefaultAgencyId(ctx)));
        // Despite its name, this field receives the same full text as CallDateTime, not the hour
        // alone.
        if (isEmptyValue(member(call, K::CreationHour))) setMember(out, K::CreationHour, now);
        if (isEmptyValue(member(call, K::CallCreatorUserId)))
          setMember(out, K::CallCreatorUserId, idValue(ctx.auth().userId));
        return out;
      });
  return rule;
}

BusinessRule& UCL_APPEL_002_CallProcessedTimestamp() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::CALL.endpoint, {K::Processed}, 1,
      [](const Record&, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        // Unticking stamps too and never clears the moment.
        Record out = Value::object();
        // Each change of the tick replaces the previous stamp, so the field holds the moment of
        // the latest change, not of the first processing.
        setMember(out, K::ProcessedDateTime, dates::nowLocalIso(ctx.clock()));
        return out;
      });
  return rule;
}

// Follows the call's link to the client, then the client to its agency. If any step finds nothing,
// the call keeps the agency it had.
BusinessRule& UCL_APPEL_003_CallOnClientChange() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::CALL.endpoint, {K::SiteClientId}, 1,
      [](const Record& call, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        auto linkId = idText(member(call, K::SiteClientId));
        store::StoreState links = ctx.getStore(ENTITIES::SITE_CLIENT.endpoint);
        store::StoreState clients = ctx.getStore(ENTITIES::CLIENT.endpoint);
        if (!linkId || !links || !clients) return noChange();
        const Record* link = links.get(*linkId);
        auto clientId = link ? idText(member(*link, fields::SiteClient::ClientId)) : std::nullopt;
        const Record* client = clientId ? clients.get(*clientId) : nullptr;
        if (!client) return noChange();
        Record out = Value::object();
        // Once the client is found its agency is taken as it is: a client without one empties the
        // call's agency.
        setMember(out, K::AgencyId, orNull(member(*client, fields::Client::AgencyId)));
        return out;
      });
  return rule;
}

// Builds the appointment from the call's fields and creates it in the running transaction. The
// call itself is not modified, nor is it marked as processed.
BusinessRule& UCL_APPEL_004_CallCreateAppointmentDefaults() {
  static BusinessRule rule = commandRecord(
      ENTITIES::CALL.endpoint, "create-appointment-from-call",
      [](const Record& call, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        namespace A = fields::Appointment;
        store::StoreState appointments = ctx.getStore(ENTITIES::APPOINTMENT.endpoint);
        if (!canCreateAppointmentFromCall(call) || !appointments) return noChange();
        Record appointment = Value::object();
        setMember(appointment, A::SiteClientId, orNull(member(call, K::SiteClientId)));
        setMember(appointment, A::AgencyId, orNull(member(call, K::AgencyId)));
        setMember(appointment, A::TechnicianId, orNull(member(call, K::TechnicianId)));
        setMember(appointment, A::SalespersonId, orNull(member(call, K::SalespersonId)));
        auto when = textOf(member(call, K::CallDateTime));
        // The first ten characters are the date part: YYYY-MM-DDThh:mm becomes YYYY-MM-DD, so the
        // appointment gets the day of the call but not its time. A missing or empty moment gives
        // null.
        setMember(appointment, A::StartDatetime,
                  when && !when->empty() ? Value(std::string(when->substr(0, 10))) : Value(nullptr));
        setMember(appointment, A::AppointmentComment, orNull(member(call, K::Object)));
        // No options are passed, in contrast to the agency copy, which asks for the creation rules
        // to be skipped.
        auto id = appointments.createItemLocally(std::move(appointment), &txn);
        if (!id) return noChange();
        return Record{{"_createdEntity", std::string(ENTITIES::APPOINTMENT.endpoint)}, {"_createdId", *id}};
      });
  return rule;
}

// The site link comes from the parameters if they name one, otherwise from a search of the
// client's links. The agency and salesperson come from the client.
BusinessRule& UCL_APPEL_005_ClientCreateCallDefaults() {
  static BusinessRule rule = commandRecord(
      ENTITIES::CLIENT.endpoint, "create-call-from-client",
      [](const Record& client, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        namespace C = fields::Client;
        store::StoreState calls = ctx.getStore(ENTITIES::CALL.endpoint);
        if (!canCreateCallFromClient(client) || !calls) return noChange();
        // The dereference relies on canCreateCallFromClient having just found this id.
        const std::string clientId = *idText(member(client, C::Id));
        std::optional<std::string> linkId = idText(member(params, "siteClientId"));
        if (!linkId) {
          if (store::StoreState links = ctx.getStore(ENTITIES::SITE_CLIENT.endpoint)) {
            for (const auto& entry : links.itemsCache()) {
              if (sameText(member(*entry.record, fields::SiteClient::ClientId), clientId)) {
                // Takes the first link in cache order, so a client with several sites gets the
                // call on that one unless the caller names another.
                linkId = entry.id;
                break;
              }
            }
          }
        }
        Record call = Value::object();
        // A client without any link still gets its call, just with no site attached.
        setMember(call, K::SiteClientId, idValue(linkId));
        setMember(call, K::CallDateTime, dates::nowLocalIso(ctx.clock()));
        setMember(call, K::AgencyId, orNull(member(client, C::AgencyId)));
        setMember(call, K::SalespersonId, orNull(member(client, C::SalespersonId)));
        auto id = calls.createItemLocally(std::move(call), &txn);
        if (!id) return noChange();
        // Returned so that the caller can find the new call; no field of the client changes.
        return Record{{"_createdEntity", std::string(ENTITIES::CALL.endpoint)}, {"_createdId", *id}};
      });
  return rule;
}

}  // namespace vorlane::rules
