// The appointment screens' server actions: validation and unvalidation stamped with the
// token's user, and the duplication of one appointment on a list of dates. Ids that are not
// UUIDs, dates that are not "YYYY-MM-DD" and malformed hours are refused (400).
#include <gtest/gtest.h>

#include "server_fixture.hpp"

namespace vorlane::devserver::testing {
namespace {

// One appointment for each outcome of validation: kDone is validated already, kReady has a client
// and is not validated, kOrphan has no client. They are well-formed UUIDs because the actions
// refuse other ids before looking for a record.
const std::string kDone = "0195a000-0000-7000-8000-000000000001";
const std::string kReady = "0195a000-0000-7000-8000-000000000002";
const std::string kOrphan = "0195a000-0000-7000-8000-000000000003";

class AppointmentActions : public SignedInServerTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so these records are posted before each
  // test body runs.
  AppointmentActions() {
    ok("POST", "/api/appointment",
       R"([{"Id":")" + kDone + R"(","AppointmentNumber":"R-1","SiteClientId":"l-1","Validated":true},)"
       R"({"Id":")" + kReady + R"(","AppointmentNumber":"R-2","SiteClientId":"l-1","Validated":false,"StartDatetime":"2026-01-02T09:30:00","Duration":"01:00"},)"
       R"({"Id":")" + kOrphan + R"(","AppointmentNumber":"R-3","Validated":false}])");
    // Exactly one line hangs on kReady; the duplication test relies on it when it expects one line
    // per copy.
    ok("POST", "/api/appointmentline", R"([{"AppointmentId":")" + kReady + R"(","Label":"Main-d'œuvre","Type":"M"}])");
  }

  // Reads the record back through the fetch route, so the tests check what was stored and not just
  // the action's reply. The answer is a null value when no record has the id.
  Value appointment(const std::string& id) {
    Value page = ok("POST", "/api/appointment/fetch", R"({"Filters":{"Operator":"AND","Conditions":[{"Rule":{"Id":")" + id + R"("}}]}})");
    return page["Data"].empty() ? Value() : page["Data"][0];
  }
};

TEST_F(AppointmentActions, ValidationChangesOnlyThoseWithAClientNotValidatedYet) {
  // Three ids go in and the count is 1: the appointment already validated and the one without a
  // client are left out without failing the request.
  HttpResponse r = post("/api/appointment/validate", R"({"appointmentIds":[")" + kDone + R"(",")" + kReady + R"(",")" + kOrphan + R"("]})");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(parseJson(r.body).value()["count"], 1);
  EXPECT_EQ(appointment(kReady)["Validated"], true);
  EXPECT_TRUE(appointment(kReady)["ValidatedDate"].is_string());
  EXPECT_EQ(appointment(kOrphan)["Validated"], false);
  // Relies on the validation above having succeeded; otherwise there would be nothing to undo and
  // the count would not be 1.
  r = post("/api/appointment/unvalidate", R"({"appointmentIds":[")" + kReady + R"("]})");
  EXPECT_EQ(parseJson(r.body).value()["count"], 1);
  EXPECT_EQ(appointment(kReady)["Validated"], false);
  EXPECT_TRUE(appointment(kReady)["ValidatingUserId"].is_null());
}

TEST_F(AppointmentActions, UnsafeOrMalformedInputIsRefused) {
  // Each row spoils one thing in a request. "2026-02-30" has the right shape but is no day of the
  // calendar, and "25:00" is no hour of the day, so checking the pattern alone would not pass.
  const struct {
    std::string target;
    std::string body;
  } cases[] = {
      {"/api/appointment/validate", R"({"appointmentIds":["1; DROP TABLE appointment"]})"},
      {"/api/appointment/validate", R"({"ids":[]})"},
      {"/api/appointment/" + kReady + "/duplicate", R"({"dates":["2026-02-30"]})"},
      {"/api/appointment/" + kReady + "/duplicate", R"({"dates":["02/01/2026"]})"},
      {"/api/appointment/" + kReady + "/duplicate", R"({"dates":[]})"},
      {"/api/appointment/" + kReady + "/duplicate", R"({"dates":["2026-01-05"],"hour":"25:00"})"},
      {"/api/appointment/" + kReady + "/duplicate", R"({"dates":["2026-01-05"],"technicianId":"x' OR 1=1"})"},
      {"/api/appointment/not-a-uuid/duplicate", R"({"dates":["2026-01-05"]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(post(c.target, c.body).status, 400) << c.target << " " << c.body;
  // A well-formed id that belongs to no record answers 404, unlike the malformed ids above.
  EXPECT_EQ(post("/api/appointment/0195a000-0000-7000-8000-0000000000ff/duplicate", R"({"dates":["2026-01-05"]})").status, 404);
  // Goes to the server directly with an empty last argument, not through post, so that the request
  // carries no sign-in.
  EXPECT_EQ(server_.request("POST", "/api/appointment/validate", R"({"appointmentIds":[]})", {}).status, 401);
}

TEST_F(AppointmentActions, DuplicationMakesOneAppointmentPerDateWithTheLinesAndTheLinkOnRequest) {
  // The null hour keeps the source's 09:30, while the given duration replaces its 01:00 with
  // 02:00.
  HttpResponse r = post("/api/appointment/" + kReady + "/duplicate",
                        R"({"dates":["2026-01-05","2026-01-06"],"hour":null,"duration":"02:00","comment":"Suite","copyLines":true,"linkAppointments":true})");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(parseJson(r.body).value()["count"], 2);
  // The copies are found by their link to the source, which is why the request sets
  // linkAppointments.
  Value copies = ok("POST", "/api/appointment/fetch", R"({"Filters":{"Operator":"AND","Conditions":[{"Rule":{"OriginalAppointmentId":")" + kReady + R"("}}]}})");
  ASSERT_EQ(copies["TotalItems"], 2);
  for (const Value& copy : copies["Data"]) {
    const std::string start = copy["StartDatetime"].get<std::string>();
    // Either date is accepted because the order of the fetched rows is not assumed.
    EXPECT_TRUE(start == "2026-01-05T09:30:00" || start == "2026-01-06T09:30:00") << start;
    EXPECT_EQ(copy["Duration"], "02:00");
    EXPECT_EQ(copy["AppointmentComment"], "Suite");
    EXPECT_EQ(copy["SiteClientId"], "l-1");
    Value lines = ok("POST", "/api/appointmentline/fetch",
                     R"({"Filters":{"Operator":"AND","Conditions":[{"Rule":{"AppointmentId":")" + copy["Id"].get<std::string>() + R"("}}]}})");
    EXPECT_EQ(lines["TotalItems"], 1);
  }
}

}  // namespace
}  // namespace vorlane::devserver::testing
