// A service's schedule of deadlines: built from its period, periodicity and prices, the
// prorated prices of each twelve-month cycle adding up to the service's total; and the
// deletion of a period's deadlines, all or none.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "collective_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/rules/collective_contracts.hpp"

namespace vorlane::rules {
namespace {

using namespace collective;

// Builds a service's deadlines and deletes them again, through two command rules. Generation
// checks the dates and the existing deadlines, fills a request from the service and its contract,
// lets a store-free builder compute the records and creates them in the caller's transaction;
// deletion picks deadlines by due date and marks their ids. Both answer with a refusal reason, a
// count, or an empty record when the deadline store is missing or does not accept the change.
// Dates are compared as text with both ends included, which follows the calendar only for ISO
// dates; an empty date is never inside a period.
bool between(const std::string& date, std::string_view start, std::string_view end) {
  return !date.empty() && date >= start && date <= end;
}

}  // namespace

ScheduleResult generateCollectiveServiceSchedule(const ScheduleRequest& q) {
  ScheduleResult result;
  if (q.startDate.empty()) return {false, "missing-dates", {}};
  const double periodicity = std::isfinite(q.periodicity) ? q.periodicity : 0;
  // No periodicity, or one that is not finite, gives the default result without deadlines, whereas
  // an unsupported one is refused with a reason.
  if (periodicity == 0) return result;
  if (std::find(SUPPORTED_PERIODICITIES.begin(), SUPPORTED_PERIODICITIES.end(), periodicity) ==
      SUPPORTED_PERIODICITIES.end())
    return {false, "unsupported-periodicity", {}};
  const int step = static_cast<int>(periodicity);
  const bool prorata = q.invoicing == "P";
  const bool atEnd = q.term == "E";
  // Deadlines in twelve months, the divisor of the prorated prices: a step of 3 gives 4.
  const double perYear = 12.0 / step;
  const double months = std::isfinite(q.months) ? q.months : 0;
  double carried = 0;
  // A last period that has begun is built whole: 14 months in steps of 3 give offsets 0, 3, 6, 9
  // and 12, the last one running to month 15. A duration of zero or less gives no deadline.
  for (int offset = 0; offset < months; offset += step) {
    // Both dates are counted from the service's start and not from the previous period, so a
    // month-end adjustment cannot pile up. Ending the day before the next start leaves neither gap
    // nor overlap.
    auto periodStart = dates::addMonthsToDateIso(q.startDate, offset);
    auto nextStart = dates::addMonthsToDateIso(q.startDate, offset + step);
    // A date that cannot be computed drops the deadlines already built, so a schedule is never
    // returned in part.
    if (!periodStart || !nextStart) return {false, "missing-dates", {}};
    const std::string periodEnd = dates::addDaysIso(*nextStart, -1).value_or(std::string());
    // These values stand when the contract is not prorated: the full annual price on every
    // deadline, and a null quantity.
    Value quantity(nullptr);
    double price = q.annualPrice;
    double initial = q.initialPrice;
    if (prorata) {
      quantity = q.quantity;
      price = q.annualPrice != 0 ? calc::roundToDecimal(q.annualPrice / perYear, 4) : 0;
      // With a step of 1, quantity 1 and both annual price and total at 100, eleven deadlines cost
      // 8.3333 and carry 91.6663, so the twelfth costs 8.3337. A quantity of 0 keeps the plain
      // share, as the remainder cannot be divided by it.
      if ((offset + step) % 12 == 0) {
        // The deadline that closes a cycle takes what the cycle still lacks.
        if (q.quantity != 0) price = q.totalAmount != 0 ? calc::roundToDecimal((q.totalAmount - carried) / q.quantity, 4) : 0;
        // Without this reset, the next cycle's closing price would also be reduced by the amounts
        // of this one.
        carried = 0;
      } else {
        carried += calc::roundToDecimal(q.quantity * price, 4);
      }
      // The initial price gets no closing correction, so its rounded shares may miss the whole
      // slightly: 12 times 8.3333 is 99.9996.
      initial = q.initialPrice != 0 ? calc::roundToDecimal(q.initialPrice / perYear, 4) : 0;
    }
    Record d = Value::object();
    d["CollectiveContractId"] = q.contractId;
    d["CollectiveContractServiceId"] = q.serviceId;
    d["StartDate"] = *periodStart;
    d["EndDate"] = periodEnd;
    d["Deadline"] = atEnd ? periodEnd : *periodStart;
    d["AnnualPrice"] = q.annualPrice;
    d["Quantity"] = quantity;
    d["ReviewedPrice"] = price;
    d["InitialPrice"] = initial;
    result.deadlines.push_back(std::move(d));
  }
  return result;
}

// True does not promise a schedule: supported periodicities and deadlines already present are
// checked only when the command runs.
bool canGenerateCollectiveServiceSchedule(const Record& service) {
  return canDeleteCollectiveServiceSchedule(service) && num(member(service, "Periodicity")) > 0;
}

bool canDeleteCollectiveServiceSchedule(const Record& service) {
  return !text(member(service, "StartDate")).empty() && !text(member(service, "EndDate")).empty();
}

// Null entries are skipped and the input order is kept. The result borrows the caller's records
// and owns none of them.
std::vector<const Record*> getDeadlinesInServicePeriod(std::string_view serviceId, std::string_view startDate,
                                                       std::string_view endDate,
                                                       const std::vector<const Record*>& deadlines) {
  std::vector<const Record*> out;
  for (const Record* d : deadlines)
    if (d && refOf(*d, "CollectiveContractServiceId") == serviceId &&
        between(text(member(*d, "Deadline")), startDate, endDate))
      out.push_back(d);
  return out;
}

// The service is not compared here, so the caller must pass the deadlines of one service only, as
// the generation rule does.
bool hasDeadlineInServicePeriod(const std::vector<const Record*>& deadlines, std::string_view startDate,
                                std::string_view endDate) {
  return std::any_of(deadlines.begin(), deadlines.end(), [&](const Record* d) {
    return d && between(text(member(*d, "Deadline")), startDate, endDate);
  });
}

BusinessRule& UCL_CONTRAT_COLLECTIF_027_ServiceScheduleGeneration() {
  static BusinessRule rule = makeRule(
      "collectiveContractService", {command()}, 0,
      [](const Record& service, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const std::string serviceId = idOf(service);
        store::StoreState services = ctx.getStore("collectiveContractService");
        if (services && !serviceId.empty() && services.deletedItemIds().contains(serviceId))
          return Record{{"_refused", "service-deleted"}};
        const std::string start = text(member(service, "StartDate"));
        const std::string end = text(member(service, "EndDate"));
        if (start.empty() || end.empty()) return Record{{"_refused", "missing-dates"}};
        store::StoreState deadlines = ctx.getStore("collectiveContractDeadline");
        if (!deadlines) return Value::object();
        // Deadlines marked for deletion are already left out by liveRecords, so they do not block
        // a new generation.
        std::vector<const Record*> existing;
        for (const Record* d : liveRecords(deadlines))
          if (refOf(*d, "CollectiveContractServiceId") == serviceId) existing.push_back(d);
        // Due dates only: a deadline of the period due outside it does not count.
        if (hasDeadlineInServicePeriod(existing, start, end)) return Record{{"_refused", "deadline-exists"}};
        ScheduleRequest q;
        q.contractId = refOf(service, "CollectiveContractId");
        q.serviceId = serviceId;
        q.startDate = start;
        q.months = num(member(service, "Duration"));
        q.periodicity = num(member(service, "Periodicity"));
        q.annualPrice = num(member(service, "AnnualPrice"));
        q.initialPrice = num(member(service, "InitialPrice"));
        q.quantity = num(member(service, "Quantity"));
        q.totalAmount = num(member(service, "TotalAmount"));
        // If the contract is not found, term and invoicing keep the request's defaults and the
        // generation still goes on.
        if (store::RecordPtr contract = find(ctx.getStore("collectiveContract"), q.contractId)) {
          q.term = text(member(*contract, "Term"));
          q.invoicing = text(member(*contract, "Invoicing"));
        }
        ScheduleResult schedule = generateCollectiveServiceSchedule(q);
        if (!schedule.ok) return Record{{"_refused", schedule.refusal}};
        // Counted before the list is moved into the store, since a moved-from vector no longer has
        // a reliable size.
        const std::size_t count = schedule.deadlines.size();
        if (count == 0) return Record{{"_createdCount", 0}};
        if (!deadlines.createItemsLocally(std::move(schedule.deadlines), &txn)) return Value::object();
        return Record{{"_createdCount", count}};
      },
      std::string(GENERATE_COLLECTIVE_SERVICE_SCHEDULE_COMMAND));
  return rule;
}

BusinessRule& UCL_CONTRAT_COLLECTIF_030_ServiceSchedulePeriodDeletion() {
  static BusinessRule rule = makeRule(
      "collectiveContractService", {command()}, 0,
      [](const Record& service, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        if (!canDeleteCollectiveServiceSchedule(service)) return Record{{"_refused", "missing-dates"}};
        store::StoreState deadlines = ctx.getStore("collectiveContractDeadline");
        if (!deadlines) return Value::object();
        const auto targets = getDeadlinesInServicePeriod(idOf(service), text(member(service, "StartDate")),
                                                         text(member(service, "EndDate")), liveRecords(deadlines));
        // An invoiced deadline keeps the whole period: deleting part of it would leave holes.
        for (const Record* d : targets)
          if (!isEmptyRef(member(*d, "InvoiceId"))) return Record{{"_refused", "deadline-invoiced"}};
        if (targets.empty()) return Record{{"_deletedCount", 0}};
        // The targets point at the store's own records, so their ids are copied out before the
        // store is changed.
        std::vector<std::string> ids;
        for (const Record* d : targets) ids.push_back(idOf(*d));
        if (!deadlines.markItemsForDeletion(ids).ok()) return Value::object();
        return Record{{"_deletedCount", ids.size()}};
      },
      std::string(DELETE_COLLECTIVE_SERVICE_SCHEDULE_COMMAND));
  return rule;
}

}  // namespace vorlane::rules
