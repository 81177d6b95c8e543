// The follow-up reports a service manager prints from the lists: quotations turned into
// orders, stock and restocking, purchasing, intervention lists and analyses, periodic plan
// tracking, statistics and the reference lists of devices, installers and suppliers. Each is a
// load plan and a pure builder over the store caches, as every selection report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/dates/calendar.hpp"
#include "vorlane/reports/reports.hpp"

namespace vorlane::reports {

// Adds the follow-up reports to the built ones, family by family.
void appendFollowUpReports(std::vector<ReportDefinition>& reports);

namespace followup {

// ---- Quotations.
struct Bucket {
  long long count = 0;
  double amount = 0;
};
struct QuotationBuckets {
  Bucket quotes, waiting, converted, direct;
  void add(const QuotationBuckets& other);
};
// A quotation ordered on its own day is a direct order only; any other counts as issued, and
// also as converted when ordered later, or as waiting when neither ordered nor invoiced.
void classifyQuotationReturn(const Value& quotation, QuotationBuckets& into);
// P "Pièce", M "M.O.", D "Dépl.", O "Ouvrage"; "" otherwise.
std::string outputLineTypeLabel(std::string_view type);

// ---- Stock.
// E "Entrée", S "Sortie", A "Achat"; another code as stored.
std::string movementDirectionLabel(std::string_view direction);

// ---- Interventions.
// "2h05" from start to end when both are date-times and the end comes later; "" otherwise.
std::string formatUnavailabilityDuration(std::string_view start, std::string_view end);
// "dd/mm/yyyy", then " HH:MM" unless the time is midnight; "" for no date.
std::string formatDateTimeShort(std::string_view dateTime);
// "HH:MM" of a date-time, "" at exactly midnight or without a time.
std::string timeOfDayOrEmpty(std::string_view dateTime);
// 2 "Échange", 3 "Remboursement", any other "Sous garantie".
std::string warrantyKindLabel(double underGuarantee);
// V "Vierge", R "Recyclé", G "Régénéré", T "Traitement", U "Réutilisation"; "" otherwise.
std::string fluidQualityLabel(std::string_view quality);
// The labels of a leak check's ticked kinds, in their fixed order, joined by ", ".
std::string leakCheckInterventionTypes(const Value& leakCheck);

// ---- Periodic plans.
// Whether the business server serves the periodic plans yet: the build's setting, which a
// test may change for the time of a run.
bool periodicPlanApiReady();
void setPeriodicPlanApiReady(bool ready);
inline constexpr std::string_view PERIODIC_PLAN_NOTICE =
    "État en préparation : les données du plan périodique attendent une mise à jour de la base.";

// A plan's lists read once for a walk over many days.
struct PlanLists {
  dates::NumberList months, weeks, weekdays;
  bool hasWeekdays = false;
};
PlanLists planLists(const Value& plan);
// The visits a plan calls for over the days of a period (a walk of dates::calendarDays): on a
// matching month or ISO week, every listed weekday, or without weekdays one working day (not a
// weekend, not a public holiday) per matching week, else per matching month.
long long countPlannedOccurrences(const PlanLists& plan, const std::vector<dates::CalendarDay>& days);
long long countPlannedOccurrences(const Value& plan, std::string_view from, std::string_view to);
// Hours as a plain number, ":" and two-digit minutes ("3:00"); "" for 0.
std::string formatHoursMinutesCompact(long long minutes);

}  // namespace followup
}  // namespace vorlane::reports
