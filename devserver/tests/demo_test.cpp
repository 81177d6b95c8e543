// The small demo company against the lists and the core's validators: every list catalogue's
// page, asked with the relations its columns need, answers and holds records, and every demo
// record passes its entity's schema and validators.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "demo_data.hpp"
#include "server_fixture.hpp"
#include "vorlane/catalogues/catalogue.hpp"
#include "vorlane/catalogues/relations.hpp"
#include "vorlane/validation/validation_service.hpp"

namespace vorlane::devserver::testing {
namespace {

const std::string kToken = "demo-test-token";
const std::string kDay = "2026-01-31";  // a Saturday

// The rows of a table as "Id|column|column..." texts, in id order.
std::vector<std::string> tableRows(Database& db, const std::string& table, const std::string& columns) {
  // Rows come back as plain text so that two databases can be compared with one vector equality;
  // the fixed id order is what makes that comparison meaningful.
  std::vector<std::string> out;
  // Only the table name is quoted. The column list goes into the SQL as written, so it must be a
  // valid, comma-separated select list.
  auto st = db.prepare("SELECT Id, " + columns + " FROM " + quoteIdent(table) + " ORDER BY Id");
  while (st->step()) {
    std::string row = st->getText(0);
    // The column count is the number of commas plus one: "A, B" has one comma, so i runs over 1
    // and 2, after the id at 0. An expression with a comma of its own, such as a two-argument
    // function, would be counted as two columns.
    for (int i = 1; i <= static_cast<int>(std::count(columns.begin(), columns.end(), ',')) + 1; ++i) row += "|" + st->getText(i);
    out.push_back(row);
  }
  return out;
}

// One server and one generated company serve the whole suite, so the tests here only read from it;
// a test that needs other data starts its own server.
class SmallDemo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Options o = testOptions();
    o.token = kToken;
    server_ = new RunningServer(std::move(o));
    // Must run after the server exists and before the generator does: rows already present at
    // start are counted here, so that before_ + written_ can later be held against the full
    // tables.
    before_ = rows();
    written_ = generateDemoData(server_->app().database(), server_->app().store(), DemoSize::Small, kDay);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  static HttpResponse fetch(const std::string& endpoint, const Value& body) {
    return server_->request("POST", "/api/" + endpoint + "/fetch", toJsonText(body),
                            {{"Authorization", "Bearer " + kToken}});
  }

  // Every record of every entity table.
  static size_t rows() {
    size_t n = 0;
    for (const EntityInfo& entity : catalog().entities()) {
      auto count = server_->app().database().prepare("SELECT COUNT(*) FROM " + quoteIdent(entity.table));
      count->step();
      n += static_cast<size_t>(count->getInt(0));
    }
    return n;
  }

  static RunningServer* server_;
  static size_t before_, written_;
};
RunningServer* SmallDemo::server_ = nullptr;
size_t SmallDemo::before_ = 0;
size_t SmallDemo::written_ = 0;

// Lists whose records the demo leaves out, and why.
const std::set<std::string> kLeftEmpty = {
};

TEST_F(SmallDemo, EveryListAnswersItsRelationPlanWithRecords) {
  std::vector<std::string> empty;
  for (const catalogues::TableCatalog& list : catalogues::allCatalogues()) {
    const std::string name(list.name);
    const auto chains = catalogues::buildRelationChains(list, list.name);
    // The relations are asked for with every column of the list shown, the widest plan the
    // catalogue can produce.
    std::vector<std::string> keys;
    for (const auto& column : list.columns) keys.emplace_back(column.key);
    Value relations = Value::array();
    for (const std::string& r : catalogues::relationsToLoad(list, *chains, keys).relations) relations.push_back(r);
    HttpResponse r = fetch(name, Value{{"Relations", relations}, {"Page", 1}, {"PageSize", 50}});
    ASSERT_EQ(r.status, 200) << name << " " << toJsonText(relations) << ": " << r.body;
    auto parsed = parseJson(r.body);
    ASSERT_TRUE(parsed.ok()) << name;
    const Value page = std::move(parsed).value();
    // TotalItems is looked at rather than the page's rows. An empty list is only noted, so that
    // one run names them all, whereas a bad status or unreadable body ends the test at once.
    if (page["TotalItems"].get<double>() == 0) empty.push_back(name);
  }
  // The comparison goes both ways: a list that is empty without being declared fails, and so does
  // a declared one that has since gained records, which keeps kLeftEmpty exact.
  std::vector<std::string> unexpected, filled;
  for (const std::string& name : empty)
    if (!kLeftEmpty.count(name)) unexpected.push_back(name);
  for (const std::string& name : kLeftEmpty)
    if (std::find(empty.begin(), empty.end(), name) == empty.end()) filled.push_back(name);
  EXPECT_TRUE(unexpected.empty()) << "empty lists: " << toJsonText(Value(unexpected));
  EXPECT_TRUE(filled.empty()) << "lists said to be empty that hold records: " << toJsonText(Value(filled));
}

TEST_F(SmallDemo, TheSupplierListsReadTheirAddressThroughTheirSite) {
  for (const std::string endpoint : {"articleSupplier", "supplierOrder"}) {
    HttpResponse r = fetch(endpoint, Value{{"Relations", Value::array({"Site", "Site.Address"})}, {"PageSize", 50}});
    ASSERT_EQ(r.status, 200) << endpoint << ": " << r.body;
    const Value page = parseJson(r.body).value();
    // Without this the loop below would pass on an empty page without checking anything.
    ASSERT_FALSE(page["Data"].empty()) << endpoint;
    for (const Value& row : page["Data"])
      EXPECT_TRUE(row["Site"]["Address"]["City"].is_string()) << endpoint << " " << toJsonText(row["Site"]);
  }
}

TEST_F(SmallDemo, EveryRecordPassesItsEntitysValidators) {
  ASSERT_GT(written_, 0u);
  const Principal admin("demo-test", "demo-test", true);
  size_t checked = 0;
  for (const EntityInfo& entity : catalog().entities()) {
    // Ids are read straight from the table, but each record is then loaded through the store, so
    // the validators see it in the form the store hands out.
    auto ids = server_->app().database().prepare("SELECT Id FROM " + quoteIdent(entity.table));
    while (ids->step()) {
      const std::string id = ids->getText(0);
      std::optional<Value> record = server_->app().store().get(entity, id, admin);
      ASSERT_TRUE(record.has_value()) << entity.route << " " << id;
      const validation::ValidationResults results =
          validation::validateItem(entity.registryName, *record, &entities::emptyValidatorContext(), "fr");
      // Results of any severity other than "error" are let through. ADD_FAILURE doesn't stop the
      // test, so every failing field of every record is reported.
      for (const validation::ValidationError& e : validation::getAllErrors(results))
        if (e.severity == "error")
          ADD_FAILURE() << entity.route << " " << id << ": " << e.field << " " << e.code << " " << e.message;
      ++checked;
    }
  }
  // Ties the loop to the generator's own count: a record written but not reached, or a wrong count
  // returned, shows up here.
  EXPECT_EQ(checked, before_ + written_);
}

TEST_F(SmallDemo, TheWeeksAroundTheDayHoldWorkAndTheSameDayGivesTheSameRecords) {
  Database& db = server_->app().database();
  const std::string columns = "StartDatetime, TechnicianId, AppointmentStateId, InterventionTypeId, SiteClientId";
  const std::vector<std::string> appointments = tableRows(db, "e_appointment", columns);
  size_t around = 0, unassigned = 0, thisWeek = 0;
  std::set<std::string> technicians, hours;
  for (const std::string& row : appointments) {
    // A row reads "Id|start|technician|...", so the start follows the first bar; 19 characters
    // cover "2026-01-26T08:30:00".
    const std::string start = row.substr(row.find('|') + 1, 19);
    // Dates compare as text, which works because the year comes first. The upper bound carries a
    // time because "2026-02-28T08:00:00" sorts after a bare "2026-02-28" and would be dropped.
    if (start < "2026-01-17" || start > "2026-02-28T23:59:59") continue;
    ++around;
    // Monday to Friday of the week of kDay: "2026-01-30T16:00:00" sorts before "2026-01-31", while
    // any time on the Saturday itself sorts after it.
    if (start >= "2026-01-26" && start < "2026-01-31") ++thisWeek;
    // The technician follows the second bar. When that column is empty the next character is
    // already the third bar, which is how an unassigned appointment is recognised.
    const std::string technician = row.substr(row.find('|', row.find('|') + 1) + 1, 36);
    if (technician.front() == '|') ++unassigned; else technicians.insert(technician);
    // Characters 11 to 15 are the hour and minute, "08:30" in the example above, so the set counts
    // distinct starting times.
    hours.insert(start.substr(11, 5));
  }
  EXPECT_GE(around, 60u);
  EXPECT_GE(thisWeek, 10u);
  EXPECT_GT(unassigned, 0u);
  EXPECT_GE(technicians.size(), 5u);
  EXPECT_GE(hours.size(), 5u);
  auto supports = db.prepare("SELECT COUNT(*) FROM \"e_interventionSupportTechnician\"");
  supports->step();
  EXPECT_GT(supports->getInt(0), 0);

  // A second company from the same day, and one from another day.
  auto again = [&](const std::string& day) {
    Options o = testOptions();
    RunningServer other(std::move(o));
    generateDemoData(other.app().database(), other.app().store(), DemoSize::Small, day);
    return tableRows(other.app().database(), "e_appointment", columns);
  };
  // The rows include their ids, so equality asks the generator for the same ids as well as the
  // same dates and links.
  EXPECT_EQ(again(kDay), appointments);
  const std::vector<std::string> later = again("2026-06-15");
  EXPECT_NE(later, appointments);
  // The records of the first part are the same whatever the day.
  size_t shared = 0;
  // A row counts as shared only if its id, start and every other selected column match, so these
  // appointments can't depend on the day passed in.
  for (const std::string& row : later)
    if (std::find(appointments.begin(), appointments.end(), row) != appointments.end()) ++shared;
  EXPECT_GE(shared, 20u);
}

}  // namespace
}  // namespace vorlane::devserver::testing
