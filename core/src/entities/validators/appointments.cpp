// Appointments and calls.
#include "vorlane/dates/dates.hpp"
#include "entities/validators/internal/common.hpp"

namespace vorlane::validators::internal {
namespace {

// Missing for the intervention type's requirements: absent, null, the empty text or zero.
bool missingForType(const Value& v) {
  if (isMissing(v)) return true;
  if (v.is_string()) return v.get_ref<const std::string&>().empty();
  if (v.is_number()) return v.get<double>() == 0.0;
  return false;
}

// Whether a start carries a time of day: a date-time whose hour or minute is not zero. A
// plain date, midnight exactly or a text that is no date-time gives none.
bool hasTimeOfDay(std::string_view start) {
  const auto time = dates::isoTimePart(start);
  return time && *time != "00:00";
}

Issues typeMatrix(const Value& item, const ValidatorContext& ctx) {
  const Value* type = lookup(ctx, "interventionType", item, "InterventionTypeId");
  if (type == nullptr) return {};
  Issues issues;
  auto need = [&](std::string_view flag, const char* field) {
    if (isTrue(*type, flag) && missingForType(member(item, field))) issues.push_back(issue(field, "REQUIRED"));
  };
  need("ReasonRequired", "InterventionReason");
  need("CommentRequired", "AppointmentComment");
  need("DurationRequired", "Duration");
  need("QuotationRequired", "QuotationId");
  if (isTrue(*type, "HourRequired")) {
    const auto start = textOf(member(item, "StartDatetime"));
    if (start && !start->empty() && !hasTimeOfDay(*start))
      issues.push_back(issue("StartDatetime", "REQUIRED", "appointment.hourRequired"));
  }
  need("AppointmentStateRequired", "AppointmentStateId");
  if (isTrue(*type, "UnderContract") && missingForType(member(item, "ContractId")) &&
      missingForType(member(item, "CollectiveContractId")))
    issues.push_back(issue("ContractId", "REQUIRED"));
  return issues;
}

// A slot never crosses midnight: its end time of day is not before its start time of day,
// on the same day or on a later one.
Issues timeRange(const Value& item, const ValidatorContext&) {
  const auto start = textOf(member(item, "StartDatetime"));
  const auto end = textOf(member(item, "EndDatetime"));
  if (!start || !end || start->empty() || end->empty()) return {};
  const auto startDate = dates::isoDatePart(*start);
  const auto endDate = dates::isoDatePart(*end);
  if (startDate && endDate && *endDate < *startDate)
    return one(issue("EndDatetime", "CUSTOM", "appointment.endDayBeforeStartDay"));
  const auto startTime = dates::isoTimePart(*start);
  const auto endTime = dates::isoTimePart(*end);
  if (startTime && endTime) {
    const long long minutes = dates::timeToMinutes(*endTime) - dates::timeToMinutes(*startTime);
    if (minutes >= 0 && minutes < dates::MINUTES_PER_DAY) return {};
  }
  return one(issue("EndDatetime", "CUSTOM", "appointment.invalidDailyDuration"));
}

}  // namespace

void addAppointmentLists(std::vector<NamedList>& lists) {
  lists.emplace_back("appointmentValidators",
                     ValidatorList{requiredField("SiteClientId"), requiredField("AgencyId"),
                                   requiredUnder("AnalyticId", "analyticalEntry"), check(typeMatrix), check(timeRange)});

  const auto processed = [](const Value& item) { return isTrue(item, "Processed"); };
  lists.emplace_back(
      "callValidators",
      ValidatorList{
          requiredUnder("Contact", "mandatoryCallContact"),
          requiredWhen("Duration", processed, {}, "callDurationMandatory"),
          requiredUnder("CallStateId", "mandatoryCallStatus"),
          requiredUnder("CallTypeId", "mandatoryCallType"),
          requiredWhen("Answer", processed, {}, "callResponseMandatory"),
          requiredWhen("SiteClientId", [](const Value& item) { return !isSet(item, "ArticleSupplierId"); },
                       "call.clientOrSupplierRequired"),
      });
}

}  // namespace vorlane::validators::internal
