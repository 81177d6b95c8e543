// Call, comment and e-mail template, and anomaly rules.
#include "clients_fixture.hpp"

namespace vorlane::testing {
namespace {

TEST(CallDefaults, ANewCallIsDatedNowWithTheDefaultAgencyAndTheSignedInUser) {
  ClientRulesFixture f;
  // Signing in comes before the create because the creation rule takes the creator from the
  // signed-in user at that moment.
  f.signIn("u1");
  f.load("agency", R"([{"Id":"a1"}])");
  // create returns just the new id, so the record is read back from the store to see what the
  // creation rules wrote.
  Value call = f.record("call", f.create("call"));
  // The fixture's clock stands at 08:35 UTC with an offset of 120 minutes, so "now" is written as
  // 10:35 local time, without any zone suffix.
  EXPECT_EQ(call["CallDateTime"], "2024-05-14T10:35:00");
  EXPECT_EQ(call["CreationHour"], "2024-05-14T10:35:00");
  EXPECT_EQ(call["AgencyId"], "a1");
  EXPECT_EQ(call["CallCreatorUserId"], "u1");
  // Values passed at creation win over the defaults: the 1 May date and u7 stay, although the
  // clock says 14 May and u1 is signed in.
  Value given = f.record("call",
                               f.create("call", R"({"CallDateTime":"2024-05-01T09:00:00","CallCreatorUserId":"u7"})"));
  EXPECT_EQ(given["CallDateTime"], "2024-05-01T09:00:00");
  EXPECT_EQ(given["CallCreatorUserId"], "u7");
  // A second fixture with no user and no agency. The defaults that have no source stay null and
  // the call is still created.
  ClientRulesFixture nobody;
  EXPECT_TRUE(nobody.field("call", nobody.create("call"), "CallCreatorUserId").is_null());
  EXPECT_TRUE(nobody.field("call", nobody.create("call"), "AgencyId").is_null());
}

TEST(CallProcessed, EveryToggleStampsTheMomentAndUntickingKeepsIt) {
  ClientRulesFixture f;
  // Loaded, not created, so no creation rule has run and ProcessedDateTime is absent before the
  // first toggle.
  f.load("call", R"([{"Id":"k1","Processed":false}])");
  f.update("call", "k1", R"({"Processed":true})");
  EXPECT_EQ(f.field("call", "k1", "ProcessedDateTime"), "2024-05-14T10:35:00");
  // 90 * 60 * 1000 is 5,400,000 ms, an hour and a half, which moves the local time from 10:35 to
  // 12:05. The different hour shows that the second toggle, to false, writes a stamp of its own.
  f.clock.advance(90 * 60 * 1000);
  f.update("call", "k1", R"({"Processed":false})");
  EXPECT_EQ(f.field("call", "k1", "ProcessedDateTime"), "2024-05-14T12:05:00");
}

TEST(CallClient, TheAgencyFollowsTheClientOnlyWhenBothAreLoaded) {
  ClientRulesFixture f;
  f.load("client", R"([{"Id":"c1","AgencyId":"a2"}])");
  // sc2 belongs to c9, which is never loaded, so the path from site to client to agency breaks at
  // its last step.
  f.load("siteClient", R"([{"Id":"sc1","ClientId":"c1"},{"Id":"sc2","ClientId":"c9"}])");
  f.load("call", R"([{"Id":"k1","AgencyId":"a1"}])");
  // The unresolved site is tried first, while the call still holds a1. After sc1 it would hold a2,
  // and a kept agency could not be told from the one loaded.
  f.update("call", "k1", R"({"SiteClientId":"sc2"})");
  EXPECT_EQ(f.field("call", "k1", "AgencyId"), "a1") << "client not loaded";
  f.update("call", "k1", R"({"SiteClientId":"sc1"})");
  EXPECT_EQ(f.field("call", "k1", "AgencyId"), "a2");
}

TEST(CallAppointment, AnAppointmentOnTheCallsDayWithItsSubjectAsComment) {
  ClientRulesFixture f;
  // k1 has every field the appointment copies, and k2 has just its id, to cover the empty case.
  f.load("call", R"([{"Id":"k1","CallDateTime":"2024-05-14T10:35:00","Object":"Fuite chaudière","SiteClientId":"sc1",
                      "AgencyId":"a1","TechnicianId":"t1","SalespersonId":"sp1"},{"Id":"k2"}])");
  Value result = f.command("call", "k1", "create-appointment-from-call");
  // This must stop the test on failure, since the next line reads _createdId as a string and that
  // throws on any other JSON type.
  ASSERT_EQ(result["_createdEntity"], "appointment");
  Value appointment = f.record("appointment", result["_createdId"].get<std::string>());
  // Just the day of CallDateTime is kept: 2024-05-14T10:35:00 becomes 2024-05-14.
  EXPECT_EQ(appointment["StartDatetime"], "2024-05-14");
  EXPECT_EQ(appointment["AppointmentComment"], "Fuite chaudière");
  EXPECT_EQ(appointment["SiteClientId"], "sc1");
  EXPECT_EQ(appointment["AgencyId"], "a1");
  EXPECT_EQ(appointment["TechnicianId"], "t1");
  EXPECT_EQ(appointment["SalespersonId"], "sp1");
  // A call without date or subject still opens an appointment, with those fields null instead of
  // today's date or an empty text.
  Value bare = f.record("appointment",
                              f.command("call", "k2", "create-appointment-from-call")["_createdId"].get<std::string>());
  EXPECT_TRUE(bare["StartDatetime"].is_null());
  EXPECT_TRUE(bare["AppointmentComment"].is_null());
  // The engine is called directly here to pass a call with no Id, which yields no updates.
  EXPECT_TRUE(f.engine.executeCommandRule("call", json("{}"), "create-appointment-from-call").updates.empty());
  // Two appointments, one for k1 and one for k2, show that the call without Id created nothing.
  EXPECT_EQ(f.store("appointment").data().itemsCache.size(), 2u);
}

TEST(Templates, NewTemplatesTakeTheDefaultAgencyOrStayShared) {
  ClientRulesFixture single;
  // With one agency in the store there is no choice to make, so it becomes the default even with
  // nobody signed in.
  single.load("agency", R"([{"Id":"a1"}])");
  EXPECT_EQ(single.field("comment", single.create("comment"), "AgencyId"), "a1");
  EXPECT_EQ(single.field("typicalEmailContent", single.create("typicalEmailContent"), "AgencyId"), "a1");
  EXPECT_EQ(single.field("comment", single.create("comment", R"({"AgencyId":"a5"})"), "AgencyId"), "a5");
  ClientRulesFixture several;
  // Two agencies and no signed-in user leave no default, and a null AgencyId is what marks a
  // template as shared.
  several.load("agency", R"([{"Id":"a1"},{"Id":"a2"}])");
  EXPECT_TRUE(several.field("comment", several.create("comment"), "AgencyId").is_null());
  EXPECT_TRUE(several.field("typicalEmailContent", several.create("typicalEmailContent"), "AgencyId").is_null());
}

TEST(Templates, ThePlainTextFollowsTheRichTextUntilItIsEmptied) {
  ClientRulesFixture f;
  f.load("comment", R"([{"Id":"m1","Text":"à la main"}])");
  // Tags are dropped, the non-breaking space and the paragraph boundary each come out as a space,
  // and the text typed by hand is replaced.
  f.update("comment", "m1", R"({"RtfText":"<p>Contrôle&nbsp;annuel</p><p>effectué</p>"})");
  EXPECT_EQ(f.field("comment", "m1", "Text"), "Contrôle annuel effectué");
  f.update("comment", "m1", R"({"RtfText":"<p>Joint &amp; bague</p>"})");
  EXPECT_EQ(f.field("comment", "m1", "Text"), "Joint & bague");
  // Emptying the rich text is not copied over: the last derived text stays instead of becoming
  // empty.
  f.update("comment", "m1", R"({"RtfText":""})");
  EXPECT_EQ(f.field("comment", "m1", "Text"), "Joint & bague");
}

TEST(Anomalies, AModelReplacesTheDescriptionTypeAndBlockAnUnknownOneChangesNothing) {
  ClientRulesFixture f;
  f.load("anomalyModel", R"([{"Id":"am1","Label":"Fuite","Description":"Fuite de gaz","AnomalyTypeId":"at1",
                              "BlockAppointment":true}])");
  f.load("anomaly", R"([{"Id":"n1","Description":"déjà saisie","BlockAppointment":false}])");
  // The whole update object is compared, so the test also fails if the command starts to return a
  // field beyond these three.
  EXPECT_EQ(f.command("anomaly", "n1", rules::APPLY_ANOMALY_MODEL_COMMAND, R"({"anomalyModelId":"am1"})"),
            json(R"({"Description":"Fuite de gaz","AnomalyTypeId":"at1","BlockAppointment":true})"));
  // In turn: a model id that is not loaded, an id that is a number instead of a string, and no
  // parameter. Each must give an empty update, not an error.
  for (const char* params : {R"({"anomalyModelId":"am9"})", R"({"anomalyModelId":1})", "{}"})
    EXPECT_TRUE(f.command("anomaly", "n1", "apply-anomaly-model", params).empty()) << params;
}

TEST(Anomalies, TickingProcessedDatesItTodayAndUntickingKeepsTheDate) {
  ClientRulesFixture f;
  // The old ProcessedDate shows that ticking overwrites a date already present and does not merely
  // fill an empty one.
  f.load("anomaly", R"([{"Id":"n1","Processed":false,"ProcessedDate":"2024-01-01"}])");
  f.update("anomaly", "n1", R"({"Processed":true})");
  EXPECT_EQ(f.field("anomaly", "n1", "ProcessedDate"), "2024-05-14");
  // One day in milliseconds. Unticking on the 15th must leave the 14th in place, and ticking again
  // then moves the date to the 15th.
  f.clock.advance(86400000.0);
  f.update("anomaly", "n1", R"({"Processed":false})");
  EXPECT_EQ(f.field("anomaly", "n1", "ProcessedDate"), "2024-05-14");
  f.update("anomaly", "n1", R"({"Processed":true})");
  EXPECT_EQ(f.field("anomaly", "n1", "ProcessedDate"), "2024-05-15");
}

TEST(ClientAreaCatalogue, RulesAreRegisteredUnderTheirNamesWithTheirTriggersAndPriorities) {
  ClientRulesFixture f;
  struct Expected {
    const char* entity;
    const char* name;
    const char* trigger;
    int priority;
    const char* command;
  };
  // A sample of twelve rules, checked one by one. An empty command stands for a rule triggered by
  // a field or by creation.
  const std::vector<Expected> expected = {
      {"client", "UCL_CLIENT_019_ClientDefaults", "__CREATION__", 0, ""},
      {"client", "UCL_CLIENT_002_MontantTTCCalculation", "AmountVat", 1, ""},
      {"client", "UCL_CLIENT_003_VatChangePropagate", "VatId", 10, ""},
      {"client", "UCL_APPEL_005_ClientCreateCallDefaults", "__COMMAND__", 0, "create-call-from-client"},
      {"legalEntity", "UCL_CLIENT_007_AutoAuxiliaryFromName", "Name", 10, ""},
      {"physicalEntity", "UCL_CLIENT_007_AutoAuxiliaryFromLastName", "LastName", 10, ""},
      {"address", "UCL_CLIENT_023_ResidenceToAddressAutoFill", "ResidenceId", 10, ""},
      {"site", "UCL_CLIENT_024_VatPropagateToDevices", "__COMMAND__", 0, "propagate-vat-to-devices"},
      {"agency", "UCL_SOCIETE_001_AgencyCreateDefaults", "__COMMAND__", 0, "create-agency-from-source"},
      {"call", "UCL_APPEL_004_CallCreateAppointmentDefaults", "__COMMAND__", 0, "create-appointment-from-call"},
      {"anomaly", "UCL_ANOMALIE_002_AnomalyProcessedDate", "Processed", 0, ""},
      {"typicalEmailContent", "UCL_MODELE_EMAIL_001_TypicalEmailContentDefaults", "__CREATION__", 0, ""},
  };
  // The total runs over every entity in the registry, so adding or removing a client area rule
  // means changing 27 here, even if the rule is not in the sample.
  std::size_t total = 0;
  for (const auto& entity : f.registry.entities()) total += f.registry.getBusinessRules(entity).size();
  EXPECT_EQ(total, 27u);
  for (const auto& e : expected) {
    const engine::BusinessRule* found = nullptr;
    for (const auto* rule : f.registry.getBusinessRules(e.entity))
      if (rule->name == e.name) found = rule;
    // Stops the test when the name is missing, because the checks below dereference the pointer.
    ASSERT_NE(found, nullptr) << e.name;
    EXPECT_TRUE(found->listens(e.trigger)) << e.name;
    EXPECT_EQ(found->priority, e.priority) << e.name;
    EXPECT_EQ(found->commandName, e.command) << e.name;
  }
}

}  // namespace
}  // namespace vorlane::testing
