// The window's stores as the application has them: the registry's 173 endpoints, records
// created with their schema defaults and validated by the entity validators, revalidation
// when a company parameter or the interface language changes, and the per-store extras.
#include "vorlane/store/store_registry.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "vorlane/labels/language.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/store/runtime.hpp"

namespace vorlane::store::registry_test {
namespace {

using Ids = std::vector<std::string>;
// Checks the stores as the registry declares them: defaults and validation of new records,
// revalidation after parameter or language changes, and the free functions that search a store's
// cache. Each test gets a new fixture, where one parameter set is bound to the stores and the
// clock and id seed are fixed before any record exists. A test then loads small JSON lists, acts
// on a store and compares the ids, validation flags or events that come back. The interface
// language is set through a free function instead of the fixture, so the test that changes it also
// sets French again.
Value json(const char* text) { return Value::parse(text); }

struct RegistryTest : ::testing::Test {
  CoreRuntime core;
  params::ParameterSet parameters;
  RegistryTest() {
    // The stores get the address of this set, which is how values loaded into the "parameter"
    // store can later be read from the fixture's own object.
    core.stores().setParameters(&parameters);
    core.clock.set(1700000000000.0);
    core.seedIds(3);
  }
  // The lookup gives null for a name outside the registry and is dereferenced unchecked here, so
  // pass registered endpoints only. Tests of unknown names call getStoreByName themselves.
  EntityStore& store(std::string_view endpoint) { return *core.stores().getStoreByName(endpoint); }
  void load(std::string_view endpoint, const char* records) {
    std::vector<Record> list;
    for (const auto& r : Value::parse(records)) list.push_back(r);
    // The assertion returns from this helper only: a refused load is reported as a failure, but
    // the calling test still runs on.
    ASSERT_TRUE(store(endpoint).loadRecords(list).ok());
  }
  // Keeps the order of the records, so comparing the result with a list checks the order as well
  // as the ids.
  static Ids idsOf(const std::vector<RecordPtr>& records) {
    Ids out;
    for (const auto& r : records) out.push_back((*r)["Id"].get<std::string>());
    return out;
  }
};

TEST_F(RegistryTest, HoldsTheStoresOfTheRegistryOnly) {
  const auto& names = core.stores().getAllStoreNames();
  // Asserted rather than expected, because front() and back() need a list that is not empty.
  ASSERT_EQ(names.size(), 173u);
  EXPECT_EQ(names.front(), "accountingEntry");
  EXPECT_EQ(names.back(), "yield");
  EXPECT_EQ(core.stores().getStoreByName("auditLog"), nullptr);
  EXPECT_EQ(core.stores().getStoreByName("user"), nullptr);
  EXPECT_TRUE(core.stores().hasStore("client"));
  EXPECT_EQ(core.stores().getStoreByName("siteClient")->endpoint(), "siteClient");
}

TEST_F(RegistryTest, NewRecordTakesItsDefaultsAnIdAndIsValidated) {
  // Only Name is given. The fields checked below come from the defaults, and the null AgencyId
  // among them is what the validator flags.
  auto id = store("client").createItemLocally(json(R"({"Name":"Dupont"})"));
  ASSERT_TRUE(id.ok());
  // The 7 that opens the third group and the 8, 9, a or b that opens the fourth are the version
  // and variant digits of a version 7 UUID.
  EXPECT_TRUE(std::regex_match(*id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  const Record& record = *store("client").getById(*id);
  EXPECT_EQ(record["Name"], "Dupont");
  EXPECT_EQ(record["UnderContract"], false);
  EXPECT_EQ(record["PaymentDay"], 0);
  EXPECT_TRUE(record["AgencyId"].is_null());
  // Null is an accepted default, undefined is not: a field without a default would show up here
  // under its key.
  for (auto it = record.begin(); it != record.end(); ++it)
    EXPECT_FALSE(isUndefined(it.value())) << it.key();
  EXPECT_TRUE(store("client").isItemCreated(*id));
  EXPECT_TRUE(store("client").hasFieldValidationError(*id, "AgencyId"));
  EXPECT_TRUE(store("client").hasDirtyValidationErrors());

  // An update that changes nothing emits nothing and marks nothing.
  (void)core.takeChanges();
  load("client", R"([{"Id":"c1","Name":"Saved"}])");
  (void)core.takeChanges();
  core.beginRootChange();
  ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"Name":"Saved"})")).ok());
  EXPECT_FALSE(store("client").isItemModified("c1"));
  EXPECT_TRUE(core.events().empty());
  // The creation and the load were drained beforehand, so anything in these three lists could only
  // come from the update.
  EXPECT_EQ(toJsonText(core.takeChanges()), R"({"stores":[],"messages":[],"events":[]})");
}

// No step writes the call record after its load. Its validation flips because the parameter it
// depends on arrives, then changes value.
TEST_F(RegistryTest, ParameterChangesRevalidateTheEntitiesThatReadThem) {
  load("call", R"([{"Id":"k1","Contact":null}])");
  EXPECT_FALSE(store("call").hasFieldValidationError("k1", "Contact"));
  load("parameter", R"([{"Id":"p1","Name":"mandatoryCallContact","Value":"1","Type":"bit"}])");
  EXPECT_TRUE(store("call").hasFieldValidationError("k1", "Contact"));
  // Another field of the parameter record, same value: nothing is revalidated.
  const auto version = store("call").version();
  store("parameter").syncFromWebSocket({{"p1", {{"Length", Value(1)}}}});
  // An unchanged version shows that the call store was left alone, which the validation flag by
  // itself could not tell.
  EXPECT_EQ(store("call").version(), version);
  // A value received from the hub takes the same effect as a loaded one: "0" as a bit reads false,
  // so the contact is optional again.
  store("parameter").syncFromWebSocket({{"p1", {{"Value", Value("0")}}}});
  EXPECT_FALSE(store("call").hasFieldValidationError("k1", "Contact"));
  EXPECT_EQ(parameters.getTypedValue("mandatoryCallContact"), false);
}

TEST_F(RegistryTest, LanguageChangeRewritesTheMessages) {
  auto id = store("client").createItemLocally(json("{}"));
  ASSERT_TRUE(id.ok());
  // Reads the store anew on each call and returns a copy, so french and english keep their text
  // when the stored message is rewritten.
  auto message = [&] { return (*store("client").getFieldValidation(*id, "AgencyId"))["errors"][0]["message"]; };
  const Value french = message();
  ASSERT_TRUE(labels::setLanguage("en").ok());
  const Value english = message();
  ASSERT_TRUE(labels::setLanguage("fr").ok());
  EXPECT_NE(french, english);
  // Holds only if the test began in French, since the first message was read before any language
  // was set.
  EXPECT_EQ(message(), french);
}

TEST_F(RegistryTest, ParameterStoreReadsTypedValuesAndReportsMissingNamesOnce) {
  std::vector<Value> missing;
  core.bus.subscribe([&](const Value& e) {
    if (e["kind"] == "parameterMissing") missing.push_back(e);
  });
  EXPECT_EQ(parameterByName(store("parameter"), "absent"), nullptr);
  EXPECT_TRUE(missing.empty());  // nothing loaded yet: nothing to report
  load("parameter", R"([{"Id":"p1","Name":"count","Value":" 12 ","Type":"INT"},
                        {"Id":"p2","Name":"flag","Value":"1","Type":"bit"},
                        {"Id":"p3","Name":"price","Value":"","Type":"money"},
                        {"Id":"p4","Name":"code","Value":" G "}])");
  // Surrounding spaces are dropped and the type name may be in capitals: " 12 " with INT gives the
  // number 12. Below, an empty money value gives undefined rather than 0, and a parameter without
  // a type gives its trimmed text.
  EXPECT_EQ(parameterTypedValue(store("parameter"), "count"), 12);
  EXPECT_EQ(parameterTypedValue(store("parameter"), "flag"), true);
  EXPECT_TRUE(isUndefined(parameterTypedValue(store("parameter"), "price")));
  EXPECT_EQ(parameterTypedValue(store("parameter"), "code"), "G");
  EXPECT_EQ(parameterByName(store("parameter"), "absent"), nullptr);
  EXPECT_EQ(parameterByName(store("parameter"), "absent"), nullptr);
  // Two lookups of the same absent name after the load give one event; the lookup on the empty
  // store gave none.
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0]["name"], "absent");
}

TEST_F(RegistryTest, AppointmentsAreFoundByTheirLocalDay) {
  // With local time an hour ahead of UTC, a1 at 00:30 on 5 March would be 23:30 on 4 March in UTC.
  // Finding it under the 5th shows that the local day counts.
  core.clock.setUtcOffsetMinutes(60);
  load("appointment", R"([{"Id":"a1","StartDatetime":"2024-03-05T00:30:00","Pending":true},
                          {"Id":"a2","StartDatetime":"2024-03-04T23:45","Confirmed":true},
                          {"Id":"a3","StartDatetime":"2024-03-06T08:00:00"},
                          {"Id":"a4","StartDatetime":null,"SiteClientId":"sc1"}])");
  EXPECT_EQ(idsOf(appointmentsByDate(store("appointment"), "2024-03-05")), Ids{"a1"});
  // An end given as a bare date covers that whole day, so a3 at 08:00 on the 6th is inside.
  EXPECT_EQ(idsOf(appointmentsByDateRange(store("appointment"), "2024-03-05", "2024-03-06")), (Ids{"a1", "a3"}));
  // A bound with a time is compared to the minute and included: a2 starts at exactly 23:45. The
  // result keeps load order, a1 before a2, not time order.
  EXPECT_EQ(idsOf(appointmentsByDateRange(store("appointment"), "2024-03-04T23:45:00", "2024-03-05")), (Ids{"a1", "a2"}));
  EXPECT_EQ(idsOf(appointmentsByStatus(store("appointment"), "pending")), Ids{"a1"});
  EXPECT_EQ(idsOf(appointmentsByStatus(store("appointment"), "confirmed")), Ids{"a2"});
  EXPECT_TRUE(appointmentsByStatus(store("appointment"), "other").empty());
  EXPECT_EQ(idsOf(unscheduledAppointments(store("appointment"))), Ids{"a4"});
  EXPECT_EQ(idsOf(getByClientId(store("appointment"), "sc1")), Ids{"a4"});
}

TEST_F(RegistryTest, UnavailabilitiesOverlappingARange) {
  load("technicianUnavailability", R"([
      {"Id":"u1","TechnicianId":"t1","StartDatetime":"2024-03-01T08:00:00","EndDatetime":"2024-03-03T18:00:00"},
      {"Id":"u2","TechnicianId":"t2","StartDatetime":"2024-03-04T08:00:00"},
      {"Id":"u3","TechnicianId":"t1","StartDatetime":null},
      {"Id":"u4","StartDatetime":"2024-03-02T08:00:00"}])");
  EntityStore& u = store("technicianUnavailability");
  // Both bounds are included: u2 starts at the very end of the range. u3 has no start and matches
  // no range.
  EXPECT_EQ(idsOf(unavailabilitiesByDateRange(u, "2024-03-02T00:00:00", "2024-03-04T08:00:00")), (Ids{"u1", "u2", "u4"}));
  // One second after the end of u1. The absence of u4, which has no end, shows that a missing end
  // does not mean open-ended.
  EXPECT_EQ(idsOf(unavailabilitiesByDateRange(u, "2024-03-03T18:00:01", "2024-03-03T20:00:00")), Ids{});
  EXPECT_EQ(idsOf(unavailabilitiesByTechnicianAndDateRange(u, "t1", "2024-03-01", "2024-03-31")), Ids{"u1"});
  EXPECT_EQ(idsOf(unavailabilitiesByTechniciansAndDateRange(u, {"t1", "t2"}, "2024-03-01", "2024-03-31")),
            (Ids{"u1", "u2"}));
}

TEST_F(RegistryTest, CacheBindings) {
  load("invoice", R"([{"Id":"i1","Send":true,"SiteClientId":"s"},{"Id":"i2","Send":false,"TransferredToAccounting":true}])");
  EXPECT_EQ(idsOf(invoicesBySent(store("invoice"), true)), Ids{"i1"});
  EXPECT_EQ(idsOf(invoicesByTransferredToAccounting(store("invoice"), true)), Ids{"i2"});
  // i2 was loaded without a client, yet asking for null finds nothing: null is not a value to
  // search for.
  EXPECT_TRUE(filterCacheByField(store("invoice"), "SiteClientId", Value(nullptr)).empty());
  // Every condition must hold, which leaves out i1 because it was sent.
  EXPECT_EQ(idsOf(filterCacheByFields(store("invoice"), {{"Send", Value(false)}, {"TransferredToAccounting", Value(true)}})),
            Ids{"i2"});
  auto created = store("invoice").createItemsLocally({json(R"({"Id":"n1","Send":true})"), json(R"({"Id":"n2"})")},
                                                     nullptr, {.skipRules = true});
  ASSERT_TRUE(created.ok());
  auto accepted = scopedItems(store("invoice"), {"i2", "absent", "i1"},
                              [](const Record& r) { return strictEquals(member(r, "Send"), Value(true)); });
  // Listed ids come first in the order asked, without the absent one, and the predicate is not
  // applied to them: i2 stays although Send is false. Records created here follow if they pass it,
  // so n1 is added and n2 is not.
  EXPECT_EQ(idsOf(accepted), (Ids{"i2", "i1", "n1"}));
  EXPECT_TRUE(storeHasExtra("invoice", "getBySent"));
  EXPECT_FALSE(storeHasExtra("client", "getBySent"));
}

TEST_F(RegistryTest, LoadRelationsQueriesTogetherAndFindsTheRecord) {
  auto queries = beginLoadRelations(store("site"), "s1");
  ASSERT_TRUE(queries.ok());
  // One query asks for the site with its address, the other for its devices. Both are only
  // prepared here, not sent.
  ASSERT_EQ(queries->size(), 2u);
  EXPECT_EQ(toJsonText((*queries)[0].start.request->body["Relations"]), R"(["address"])");
  EXPECT_EQ((*queries)[1].store, "device");
  EXPECT_EQ((*queries)[1].start.request->body["PageSize"], 100);
  // Neither query was answered, so the site is not in the cache and the result is an error naming
  // the id.
  auto missing = loadRelationsResult(store("site"), "s1");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message, "Site s1 not found");
  EXPECT_FALSE(beginLoadRelations(store("client"), "c1").ok());
}

}  // namespace
}  // namespace vorlane::store::registry_test
