// Operations of the appointment helpers that screens use: the eligibility tests of the
// appointment commands, who pays what on an appointment, the blocked-client check, the line
// analytic, the support technicians and advices of an appointment, and the devices its
// quotation proposes; the eligibility of the commands that add lines, and the designation
// of a device on contract lines.
#include <algorithm>

#include "core_runtime_access.hpp"
#include "line_placement.hpp"
#include "vorlane/rules/appointments.hpp"
#include "vorlane/rules/device_labels.hpp"

namespace vorlane::api {
namespace rules_appointments_ops {
namespace {

// Anything but a record is a record without fields.
Json recordArg(const Json& args, std::size_t index) {
  // The answer is a value and not a reference, because the empty record built for the fallback
  // would be gone once the function returns; a record given by the caller is copied for the same
  // reason.
  const Json& value = optionalArg(args, index);
  return value.is_object() ? value : Json::object();
}
// A record, or none for anything else.
const Json* optionalRecordArg(const Json& args, std::size_t index) {
  // Bound by reference on purpose: the pointer handed back is to the argument itself, so a local
  // copy here would leave it dangling. The rule may use it during the call but must not keep it
  // longer than args.
  const Json& value = optionalArg(args, index);
  return value.is_object() ? &value : nullptr;
}
std::string textArg(const Json& args, std::size_t index) {
  // Nothing is converted: the number 12 gives an empty text and not "12". To the rules called
  // below, an omitted argument, a null and a value of another type all look like an empty text.
  const Json& value = optionalArg(args, index);
  return value.is_string() ? value.get<std::string>() : std::string();
}
Json texts(const std::vector<std::string>& values) {
  // Started as an array because a default Json is null: with no values the loop adds nothing, and
  // the page must still get [] as the signatures promise.
  Json out = Json::array();
  for (const auto& v : values) out.push_back(v);
  return out;
}
Json records(const std::vector<Record>& values) {
  // As in texts, the explicit array makes an empty result [] and not null.
  Json out = Json::array();
  for (const auto& v : values) out.push_back(v);
  return out;
}

// Built anew for each operation from the engine of the session's runtime. Operations whose lambda
// leaves its Session unnamed never call this; they decide from their arguments alone.
engine::RuleContext contextOf(Session& s) { return engine::RuleContext(coreRuntime(s).engine()); }

// The texts of a list argument, anything else left out.
std::vector<std::string> textListArg(const Json& args, std::size_t index) {
  std::vector<std::string> out;
  const Json& value = optionalArg(args, index);
  // Order and duplicates are kept, while positions may shift: ["a", 3, "b"] gives {"a", "b"}. A
  // null or any other non-list ends as an empty list, so setLinePayers can't tell it from an
  // explicit [].
  if (value.is_array())
    for (const Json& v : value)
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

// Each entry joins a name, the signature shown to callers and the lambda that answers. Nothing in
// the code ties the signature to the indexes read in the lambda, which count from 0, so a
// parameter that is added or moved has to be changed in both.
const OpRegistrar registrar{
    // (appointment id)
    {"appointmentLineDefaults",
     "(appointmentId: string) => EntityRecord",
     [](Session& s, const Json& args) -> Result<Json> {
       // Two steps on one record: the rule makes it from the appointment id alone, without the
       // session, then the placement, which does get the session, works on that same record. It
       // therefore has to run before the record is returned.
       Json defaults = rules::appointmentLineDefaults(textArg(args, 0));
       placeAfterLastRootLine(s, defaults, "appointmentLine", "AppointmentId", textArg(args, 0));
       return defaults;
     }},
    // (site id, intervention type)
    {"appointmentPayerMatrix",
     "(siteId: string, interventionType?: EntityRecord | null) => PayerMatrix",
     [](Session& s, const Json& args) -> Result<Json> {
       // The intervention type goes in as a pointer so that the rule can tell "none given" (null)
       // from a type without fields, which recordArg would merge into one case.
       return rules::appointmentPayerMatrix(contextOf(s), textArg(args, 0), optionalRecordArg(args, 1));
     }},
    // (store endpoint, line id, payer ids): the store argument lets the page apply the changes.
    {"setLinePayers",
     "(endpoint: string, lineId: string, payerIds: readonly string[]) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       // Reading starts at index 1, since index 0 is the endpoint, which this code leaves unread.
       // The condition is the negated status, so the branch runs when the write failed, and the
       // rule's error becomes the answer of the operation.
       if (Status written = rules::setLinePayers(contextOf(s), textArg(args, 1), textListArg(args, 2)); !written)
         return written.error();
       return Json(nullptr);
     }},
    {"changedPayerLineIds",
     "() => string[]",
     [](Session& s, const Json&) -> Result<Json> { return texts(rules::changedPayerLineIds(contextOf(s))); }},
    // (site id, extra client ids)
    {"payerOptions",
     "(siteId: string, extraClientIds: readonly string[]) => PayerOption[]",
     [](Session& s, const Json& args) -> Result<Json> {
       // The context and the stores are both taken from the same session's runtime, so the rule
       // sees one set of data through the two of them.
       return rules::payerOptions(contextOf(s), coreRuntime(s).stores(), textArg(args, 0), textListArg(args, 1));
     }},
    // (spent time, duration)
    {"spentTimeOverDuration",
     "(spentTime: string | null, duration: string | null) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       // Both values are passed on as they came, not through textArg, so a null time reaches the
       // rule as null and not as an empty text.
       return Json(rules::spentTimeOverDuration(optionalArg(args, 0), optionalArg(args, 1)));
     }},
    // (from, to, saturdays allowed, sundays allowed)
    {"appointmentDuplicateDates",
     "(from: string, to: string, saturdays?: boolean, sundays?: boolean) => AppointmentDuplicateDates",
     [](Session&, const Json& args) -> Result<Json> {
       // Comparing with Json(true) accepts the boolean true and nothing else: 1, "true", null and
       // an omitted argument all leave that day of the weekend out of what is allowed.
       return rules::appointmentDuplicateDates(textArg(args, 0), textArg(args, 1), optionalArg(args, 2) == Json(true),
                                               optionalArg(args, 3) == Json(true));
     }},
    // (action id, appointments)
    {"appointmentActionSelection",
     "(action: AppointmentGroupAction, appointments: readonly EntityRecord[]) => EntityRecord[]",
     [](Session&, const Json& args) -> Result<Json> {
       // The appointments are handed over unfiltered, so what isn't a list, or isn't a record
       // within it, is for the rule to deal with.
       return rules::appointmentActionSelection(textArg(args, 0), optionalArg(args, 1));
     }},
    // (site id)
    {"payerLinksOf",
     "(siteId: string) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> { return records(rules::payerLinksOf(contextOf(s), textArg(args, 0))); }},
    // (intervention type, contract, collective contract id)
    {"billableTypesForClient",
     "(interventionType: EntityRecord | null, contract: EntityRecord | null, collectiveContractId?: string | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       // Either record may be missing and is then a null pointer; an omitted collective contract
       // id is an empty text.
       return Json(rules::billableTypesForClient(contextOf(s), optionalRecordArg(args, 0), optionalRecordArg(args, 1),
                                                 textArg(args, 2)));
     }},
    // (payer row, intervention type, client types, paying client of the contract)
    {"billableTypesForPayer",
     "(payer: EntityRecord | null, interventionType: EntityRecord | null, clientTypes: string, contractPayingClientId?: string | null) => string",
     [](Session&, const Json& args) -> Result<Json> {
       // No context is passed, so everything the rule knows of the client and the contract comes
       // from the caller: the payer row, the type, and the two texts.
       return Json(rules::billableTypesForPayer(optionalRecordArg(args, 0), optionalRecordArg(args, 1), textArg(args, 2),
                                                textArg(args, 3)));
     }},
    // (line type, intervention type)
    {"isLineTypeBillableForInterventionType",
     "(lineType: string, interventionType: EntityRecord | null) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::isLineTypeBillableForInterventionType(textArg(args, 0), optionalRecordArg(args, 1)));
     }},
    // (client id, payer's client id)
    {"clientCoveredByPayerCollective",
     "(clientId: string, payerClientId: string) => boolean",
     [](Session& s, const Json& args) -> Result<Json> {
       // Both ids are plain texts, so swapping them would still compile: the client comes first,
       // the payer's client second.
       return Json(rules::clientCoveredByPayerCollective(contextOf(s), textArg(args, 0), textArg(args, 1)));
     }},
    // (site client id) → {blocked, reason}
    {"checkAppointmentClientBlocked",
     "(siteClientId: string) => AppointmentClientBlock",
     [](Session& s, const Json& args) -> Result<Json> {
       rules::ClientBlock block = rules::checkAppointmentClientBlocked(contextOf(s), textArg(args, 0));
       // Both keys are present in every answer. A block without a reason gives {"blocked": true,
       // "reason": null}, so the page can read reason without testing that it exists.
       return Json{{"blocked", block.blocked}, {"reason", block.reason ? Json(*block.reason) : Json(nullptr)}};
     }},
    // (appointment, line)
    {"resolveAppointmentLineAnalyticId",
     "(appointment: EntityRecord, line: EntityRecord) => string | null",
     [](Session& s, const Json& args) -> Result<Json> {
       // Arguments that aren't records become empty ones, so the rule runs in any case; when it
       // finds no analytic the answer is null, not an empty text.
       auto id = rules::resolveAppointmentLineAnalyticId(contextOf(s), recordArg(args, 0), recordArg(args, 1));
       return id ? Json(*id) : Json(nullptr);
     }},
    {"canConvertAppointmentToCall",
     "(appointment: EntityRecord) => boolean",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(rules::canConvertAppointmentToCall(recordArg(args, 0), contextOf(s)));
     }},
    {"canCreateQuotationFromAppointment",
     "(appointment: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       // Decided from the record as the caller holds it, with no look at the stores, so fields
       // missing from that record are missing for the test too.
       return Json(rules::canCreateQuotationFromAppointment(recordArg(args, 0)));
     }},
    // (site client id)
    {"canCreateAppointmentFromSiteClient",
     "(siteClientId: string) => boolean",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(rules::canCreateAppointmentFromSiteClient(contextOf(s), textArg(args, 0)));
     }},
    {"canCreatePaymentReceiptFromAppointment",
     "(appointment: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canCreatePaymentReceiptFromAppointment(recordArg(args, 0)));
     }},
    // (appointment id)
    {"appointmentHasLines",
     "(appointmentId: string) => boolean",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(rules::appointmentHasLines(contextOf(s), textArg(args, 0)));
     }},
    {"supportTechniciansOf",
     "(appointmentId: string) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> {
       // Whole records are answered here, whereas the two operations that follow answer ids only.
       return records(rules::supportTechniciansOf(contextOf(s), textArg(args, 0)));
     }},
    // (appointment)
    {"excludedSupportTechnicianIds",
     "(appointment: EntityRecord) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return texts(rules::excludedSupportTechnicianIds(contextOf(s), recordArg(args, 0)));
     }},
    // (appointment id)
    {"appointmentAdviceIdsOf",
     "(appointmentId: string) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return texts(rules::appointmentAdviceIdsOf(contextOf(s), textArg(args, 0)));
     }},
    {"canAddContractLinesToAppointment",
     "(appointment: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canAddContractLinesToAppointment(recordArg(args, 0)));
     }},
    {"canAddParcSelectionToAppointment",
     "(appointment: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canAddParcSelectionToAppointment(recordArg(args, 0)));
     }},
    // (setting text) → field names
    {"parseDeviceDesignationFields",
     "(setting: string | null) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       // A null setting becomes an empty text first, so an unset setting and an empty one give the
       // same fields.
       return texts(rules::parseDeviceDesignationFields(textArg(args, 0)));
     }},
    // (field names) → setting text; names that are not texts are left out
    {"formatDeviceDesignationFields",
     "(fields: readonly string[]) => string",
     [](Session&, const Json& args) -> Result<Json> {
       // The names reach the rule in the caller's order, duplicates included; an argument that
       // isn't a list counts as no names at all.
       std::vector<std::string> fields;
       if (const Json& list = optionalArg(args, 0); list.is_array())
         for (const auto& v : list)
           if (v.is_string()) fields.push_back(v.get<std::string>());
       return Json(rules::formatDeviceDesignationFields(fields));
     }},
    // (device, brand label, type label, category label, setting)
    {"buildDeviceLabelFromPattern",
     "(device: EntityRecord, brandLabel: string, typeLabel: string, categoryLabel: string, setting: string | null) => string",
     [](Session&, const Json& args) -> Result<Json> {
       // Four texts follow one another, so their order matters: brand, type, category, then the
       // setting. A label that isn't a text counts as empty.
       return Json(rules::buildDeviceLabelFromPattern(recordArg(args, 0), textArg(args, 1), textArg(args, 2),
                                                      textArg(args, 3), textArg(args, 4)));
     }},
    // (devices, sort mode) → the devices in that order
    {"sortDevicesForContract",
     "(devices: readonly EntityRecord[], sortMode?: number | null) => EntityRecord[]",
     [](Session&, const Json& args) -> Result<Json> {
       // The records are copied, so the sort leaves the caller's list alone. Entries that aren't
       // records are skipped, and the answer can be shorter than the argument.
       std::vector<Record> devices;
       if (const Json& list = optionalArg(args, 0); list.is_array())
         for (const auto& v : list)
           if (v.is_object()) devices.push_back(v);
       const Json& mode = optionalArg(args, 1);
       // A stable sort keeps devices that the comparator finds equal in the order given, so
       // repeating the call on its own answer changes nothing. Without a numeric mode, mode 0 is
       // used; a fraction is cut off, 2.9 giving 2.
       std::stable_sort(devices.begin(), devices.end(),
                        rules::makeDeviceComparator(mode.is_number() ? static_cast<int>(mode.get<double>()) : 0));
       return records(devices);
     }},
    // (quotation id, position)
    {"contractLineDefaults",
     "(quotationId: string, position: string) => EntityRecord",
     [](Session&, const Json& args) -> Result<Json> {
       // The position is chosen by the caller and passed as a text. Unlike
       // appointmentLineDefaults, this operation has no placement step and doesn't use the
       // session.
       return rules::contractLineDefaults(textArg(args, 0), textArg(args, 1));
     }},
    // (appointment) → [{lineId, deviceTypeId, quantity}]
    {"findParcDeviceCandidates",
     "(appointment: EntityRecord) => ParcDeviceCandidate[]",
     [](Session& s, const Json& args) -> Result<Json> {
       // Each candidate becomes an object with the three keys of the signature, in the rule's
       // order; without candidates the answer is [].
       Json out = Json::array();
       for (const auto& c : rules::findParcDeviceCandidates(contextOf(s), recordArg(args, 0)))
         out.push_back(Json{{"lineId", c.lineId}, {"deviceTypeId", c.deviceTypeId}, {"quantity", c.quantity}});
       return out;
     }},
};

}  // namespace
}  // namespace rules_appointments_ops
}  // namespace vorlane::api
