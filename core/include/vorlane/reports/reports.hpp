// The selection reports that have a builder: each is a load plan, run by the page through the
// entity stores step by step, and a pure builder over the store caches.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/reports/frame.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::reports {

inline constexpr std::size_t IDS_CHUNK = 200;       // values per query by field value
inline constexpr std::size_t PARENTS_CHUNK = 100;   // parent ids per foreign-key query
inline constexpr int CHILDREN_PAGE_SIZE = 500;      // records a page of a foreign-key query
inline constexpr int LABEL_TABLE_PAGE_SIZE = 200;   // first page of a reference table
inline constexpr int AGENCIES_PAGE_SIZE = 50;       // first page of the agencies

// One load of a plan's step.
struct LoadSpec {
  enum class Mode {
    ByValue,   // the records whose `field` equals one of the values (Id: by id)
    Children,  // the records whose foreign key `field` is one of the values, every page
    Table,     // the first page of `pageSize` records
  };
  std::string name;   // the set of records it gives, for later steps ("" for none)
  std::string store;
  Mode mode = Mode::ByValue;
  std::string field = "Id";
  // Where the values come from: "selection" (the selected ids) or "<set>.<Field>" (the
  // distinct non-empty values of a field over an earlier set).
  std::string from = "selection";
  int pageSize = 0;
  // Only the records of the earlier set that it keeps give values (every record when empty).
  std::function<bool(const Value& record, store::StoreRegistry& stores)> keep = {};
  // The task of the document's load sequence it belongs to (its place in the binding's task
  // list, from 0), by which a failure is named; -1 for none.
  int task = -1;
};

// Steps run one after another; the loads of one step in parallel.
using LoadPlan = std::vector<std::vector<LoadSpec>>;

struct ReportInput {
  std::vector<std::string> entityIds;
  Value params = Value::object();
  std::string today;  // "YYYY-MM-DD", the injected clock's local date
  std::string language = "fr";
  store::StoreRegistry& stores;
  std::string now = {};  // local "YYYY-MM-DDTHH:mm:ss" of the injected clock; empty: today's midnight
  // Local time minus UTC at an instant (ms since 1970 UTC), in minutes, for the reports that
  // count time between local instants across a summer-time change; empty: a zone without
  // changes.
  std::function<int(double utcMs)> utcOffsetMinutesAt = {};
};

struct ReportDefinition {
  std::string id;
  std::string mainStore;
  LoadPlan plan;
  std::string loadingText;
  // The loading page shows only while none of the selected records is cached yet.
  bool loadingWhileEmpty = true;
  std::function<ReportDocument(const ReportInput&)> build;
  // When it gives a text, the report loads nothing and the page shows that text alone.
  std::function<std::optional<std::string>()> notice = {};
};

// The reports that have a builder, in catalogue order.
const std::vector<ReportDefinition>& builtReports();
const ReportDefinition* findReport(std::string_view id);

// The loads of a plan's step with their values read from the caches now: [{store, mode
// "byValue"|"children"|"table", field, values, pageSize, task?}]; nothing past the last step.
std::optional<Value> loadStep(const ReportDefinition& report, store::StoreRegistry& stores,
                              const std::vector<std::string>& entityIds, std::size_t step);

// Not found for an id without a builder.
Result<ReportDocument> buildReport(std::string_view id, const ReportInput& input);

// The client account.
ReportDocument buildClientAccount(const ReportInput& input);
extern const ReportDefinition CLIENT_ACCOUNT_REPORT;

}  // namespace vorlane::reports
