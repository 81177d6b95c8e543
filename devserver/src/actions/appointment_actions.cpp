/*
 * Turns three POST routes on appointments into writes to the entity store. The dispatcher at the
 * end picks a handler by path; the handler parses the JSON body, reads the current records on
 * behalf of the caller, and gives the store patches or new records. Input is checked in full
 * before the first write, so a 400 answer leaves the store as it was. A duplication creates the
 * appointments first, because the copied lines need the new ids. Both handlers pass the caller's
 * change log on to the store.
 */
#include "actions/appointment_actions.hpp"

#include <cctype>
#include <ctime>

#include "store/clock.hpp"
#include "actions/action_support.hpp"
#include "store/catalog.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {
namespace {

using actions::reply;
using actions::refuse;
using actions::entity;
using actions::stringOf;
using actions::flag;
using actions::isUuid;

HttpResponse badRequest(const std::string& message) { return refuse(400, message, "InvalidArgument"); }

// A text too short for the range gives false, so the callers need no length test for it. The cast
// matters: isdigit is undefined for a negative char.
bool isDigits(const std::string& s, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i)
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}
// "YYYY-MM-DD" of a calendar day that exists.
bool isIsoDate(const std::string& s) {
  // Length, dashes and digits are settled first, so the conversions below cannot throw. "2024-2-1"
  // already fails here.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !isDigits(s, 0, 4) || !isDigits(s, 5, 2) || !isDigits(s, 8, 2)) return false;
  const int y = std::stoi(s.substr(0, 4)), m = std::stoi(s.substr(5, 2)), d = std::stoi(s.substr(8, 2));
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  // 2024-02-29 and 2000-02-29 pass, 1900-02-29 does not.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}
// "HH:mm" with hours 0-23 and minutes 0-59.
bool isHourMinute(const std::string& s) {
  if (s.size() != 5 || s[2] != ':' || !isDigits(s, 0, 2) || !isDigits(s, 3, 2)) return false;
  // "23:59" passes, "24:00" does not.
  return std::stoi(s.substr(0, 2)) < 24 && std::stoi(s.substr(3, 2)) < 60;
}

std::string nowLocal() { return clockStamp("%Y-%m-%dT%H:%M:%S"); }

// An optional id of the body: absent or null is none; anything but a UUID is refused.
bool optionalId(const Value& body, const char* field, Value& out) {
  // The result tells whether the field is acceptable, not whether it is there: true with a null
  // `out` means none was given. An empty string is not a UUID and is refused.
  auto it = body.find(field);
  if (it == body.end() || it->is_null()) {
    out = nullptr;
    return true;
  }
  if (!it->is_string() || !isUuid(it->get<std::string>())) return false;
  out = *it;
  return true;
}
// An optional text: absent, null or blank is none.
Value optionalText(const Value& body, const char* field) {
  // A value of another type also counts as none. A text that is kept is not trimmed, so an hour of
  // " 09:00" goes through here and is then refused by isHourMinute().
  auto it = body.find(field);
  if (it == body.end() || !it->is_string()) return nullptr;
  const std::string& s = it->get<std::string>();
  return s.find_first_not_of(" \t\r\n") == std::string::npos ? Value(nullptr) : Value(s);
}

// Serves both routes, `validate` being the state wanted. An empty body is read as {} and refused
// for its missing list.
HttpResponse setValidation(EntityStore& store, const HttpRequest& request, const Principal& who, bool validate, ChangeLog& changes) {
  auto body = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!body || !body->is_object() || !body->contains("appointmentIds") || !(*body)["appointmentIds"].is_array())
    return badRequest("appointmentIds attendu (liste d'identifiants)");
  const EntityInfo& appointments = entity("appointment");
  // Patches are collected and written in one call after the loop, so one malformed id refuses the
  // whole request with nothing changed.
  Value patches = Value::array();
  for (const Value& id : (*body)["appointmentIds"]) {
    if (!id.is_string() || !isUuid(id.get<std::string>())) return badRequest("Identifiant de rendez-vous invalide");
    // An id for which the store gives no record is passed over without an error, so the count
    // answered can be lower than the number of ids sent.
    auto record = store.get(appointments, id.get<std::string>(), who);
    // Only a change of state is written: a validated one again, or one without client, is left as it is.
    if (!record || stringOf(*record, "SiteClientId").empty() || flag(*record, "Validated") == validate) continue;
    // Both patches set the same three fields, so unvalidating also clears who validated and when.
    if (validate)
      patches.push_back(Value{{"Id", id}, {"Validated", true}, {"ValidatedDate", nowLocal()}, {"ValidatingUserId", who.userId.empty() ? Value(nullptr) : Value(who.userId)}});
    else
      patches.push_back(Value{{"Id", id}, {"Validated", false}, {"ValidatedDate", nullptr}, {"ValidatingUserId", nullptr}});
  }
  if (!patches.empty()) store.change(appointments, patches, who, changes);
  return reply(200, Value{{"count", patches.size()}});
}

// The source's fields a copy keeps: everything but its identity, its numbering, its report
// and its later life.
Value copyOf(const Value& source) {
  // A field not listed here is carried over, so a new field of the record is copied unless its
  // name is added. StartDatetime is absent from the list because the caller overwrites it.
  static const char* const dropped[] = {
      "Id", "AppointmentNumber", "Validated", "ValidatedDate", "ValidatingUserId", "Paid", "Archived", "ArchivedDate",
      "ArchiverUserId", "Printed", "PrintedDate", "PrinterUserId", "SendDate", "SenderUserId", "InputDatetime",
      "CreatorUserId", "ModificationDate", "ModifierUserId", "ExportedToApp", "FeedbackFromApp", "ArrivalHour",
      "DepartureHour", "SpentTime", "Report", "ClientInvoiceId", "WorkOrderInvoiceId", "WorkOrderOnApp", "EndDatetime",
      "CreatedAt", "UpdatedAt"};
  Value out = source;
  for (const char* field : dropped) out.erase(field);
  return out;
}

// Makes one copy of the source for each date. The source is looked up before the body is read, so
// an unknown appointment answers 404 even with a bad body.
HttpResponse duplicateAppointment(EntityStore& store, const HttpRequest& request, const Principal& who, const std::string& sourceId, ChangeLog& changes) {
  if (!isUuid(sourceId)) return badRequest("Identifiant de rendez-vous invalide");
  const EntityInfo& appointments = entity("appointment");
  auto source = store.get(appointments, sourceId, who);
  if (!source) return refuse(404, "Rendez-vous introuvable", "NotFound");
  auto body = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!body || !body->is_object() || !body->contains("dates") || !(*body)["dates"].is_array() || (*body)["dates"].empty())
    return badRequest("dates attendues (liste de dates AAAA-MM-JJ)");
  // Kept in the order given, repeats included: a date listed twice makes two copies.
  std::vector<std::string> dates;
  for (const Value& d : (*body)["dates"]) {
    if (!d.is_string() || !isIsoDate(d.get<std::string>())) return badRequest("Date invalide (AAAA-MM-JJ attendu)");
    dates.push_back(d.get<std::string>());
  }
  if (dates.size() > 366) return badRequest("Trop de dates");
  // Null in these three means that the copy keeps the source's value.
  Value typeId, technicianId, stateId;
  if (!optionalId(*body, "interventionTypeId", typeId) || !optionalId(*body, "technicianId", technicianId) ||
      !optionalId(*body, "appointmentStateId", stateId))
    return badRequest("Identifiant invalide");
  const Value hour = optionalText(*body, "hour");
  const Value duration = optionalText(*body, "duration");
  if ((hour.is_string() && !isHourMinute(hour.get<std::string>())) || (duration.is_string() && !isHourMinute(duration.get<std::string>())))
    return badRequest("Heure invalide (HH:mm attendu)");
  const bool copyLines = flag(*body, "copyLines");
  const bool link = flag(*body, "linkAppointments");
  // The source's own time of day, when no hour is given.
  const std::string start = stringOf(*source, "StartDatetime");
  // Characters 11 to 15 of the start are its time: "2024-03-05T14:30:00" gives "14:30". A start
  // shorter than 16 characters holds no full time, and 08:00 is used.
  const std::string sourceTime = start.size() >= 16 ? start.substr(11, 5) : std::string("08:00");
  const std::string number = stringOf(*source, "AppointmentNumber");
  Value records = Value::array();
  for (std::size_t i = 0; i < dates.size(); ++i) {
    Value copy = copyOf(*source);
    copy["StartDatetime"] = dates[i] + "T" + (hour.is_string() ? hour.get<std::string>() : sourceTime) + ":00";
    // Overrides are applied only when given, so a null in the body cannot clear a field of the
    // copy.
    if (!typeId.is_null()) copy["InterventionTypeId"] = typeId;
    if (!technicianId.is_null()) copy["TechnicianId"] = technicianId;
    if (!stateId.is_null()) copy["AppointmentStateId"] = stateId;
    if (duration.is_string()) copy["Duration"] = duration;
    if (const Value reason = optionalText(*body, "reason"); reason.is_string()) copy["InterventionReason"] = reason;
    if (const Value comment = optionalText(*body, "comment"); comment.is_string()) copy["AppointmentComment"] = comment;
    // Copies are numbered after the source, from 1: "120" on three dates gives 120-1, 120-2 and
    // 120-3. With no number on the source, the copy has none.
    if (!number.empty()) copy["AppointmentNumber"] = number + "-" + std::to_string(i + 1);
    // Written even without a link, because the source may itself be a linked copy whose link would
    // otherwise be carried over.
    copy["OriginalAppointmentId"] = link ? Value(sourceId) : Value(nullptr);
    records.push_back(std::move(copy));
  }
  const Value result = store.create(appointments, records, who, changes);
  // An answer without CreatedModels becomes an empty list, and then no line is copied.
  const Value made = result.is_object() && result.contains("CreatedModels") ? result["CreatedModels"] : Value::array();
  if (copyLines && made.is_array()) {
    const EntityInfo& lines = entity("appointmentLine");
    // The source's lines are fetched once and reused for every new appointment, with a page size
    // meant to take them in one page.
    auto page = store.fetch(lines, Value{{"Filters", Value{{"Operator", "AND"}, {"Conditions", Value::array({Value{{"Rule", Value{{"AppointmentId", sourceId}}}}})}}}, {"PageSize", 100000}}, who);
    auto parsed = page ? parseJson(*page) : Result<Value>(Value());
    if (parsed && parsed->is_object() && parsed->contains("Data") && (*parsed)["Data"].is_array()) {
      Value copies = Value::array();
      // Root lines only keep their place; the copies of a tree stay flat under their appointment.
      for (const Value& created : made) {
        const std::string appointmentId = stringOf(created, "Id");
        // Taken by value, as each copy is edited and then moved away. Three lines on four dates
        // make twelve records, written in one call.
        for (Value line : (*parsed)["Data"]) {
          line.erase("Id");
          line["AppointmentId"] = appointmentId;
          line["ParentId"] = nullptr;
          copies.push_back(std::move(line));
        }
      }
      if (!copies.empty()) store.create(lines, copies, who, changes);
    }
  }
  return reply(200, Value{{"count", dates.size()}});
}

}  // namespace

std::optional<HttpResponse> appointmentActionRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                                   const std::vector<std::string>& segs, ChangeLog& changes) {
  // No value means the route is not handled here, unlike a malformed id, which the handler answers
  // with 400. The number of segments is tested before the later ones are read.
  if (request.method != "POST" || segs.empty() || !iequals(segs[0], "appointment")) return std::nullopt;
  if (segs.size() == 2 && iequals(segs[1], "validate")) return setValidation(store, request, who, true, changes);
  if (segs.size() == 2 && iequals(segs[1], "unvalidate")) return setValidation(store, request, who, false, changes);
  if (segs.size() == 3 && iequals(segs[2], "duplicate")) return duplicateAppointment(store, request, who, segs[1], changes);
  return std::nullopt;
}

}  // namespace vorlane::devserver
