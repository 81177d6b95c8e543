// The client record's rules: creation defaults, amounts, type discounts, debit day,
// auxiliary, VAT propagation and the call opened from a client.
#include "clients_fixture.hpp"

namespace vorlane::testing {
namespace {

TEST(ClientDefaults, ANewClientIsAPersonDatedTodayWithTheCompanyDefaults) {
  ClientRulesFixture f;
  f.load("agency", R"([{"Id":"a1"}])");
  f.load("analytic", R"([{"Id":"an1","Code":"X"},{"Id":"an2","Code":"MAINT"}])");
  f.load("vat", R"([{"Id":"v10","Vat1":10},{"Id":"v20","Vat1":20}])");
  // Settings are given as text with a storage type and must be in place before the create, when
  // the rule reads them.
  f.setting("paymentClient", "pm1", "varchar");
  f.setting("analytical", "MAINT", "varchar");
  // The setting holds a rate, not an id: 20 is matched against Vat1 and resolves to v20. The
  // analytic is resolved the same way, from the code MAINT to an2.
  f.setting("vatRate", "20", "decimal");
  f.setting("clientGroupInternal", "true", "bit");
  f.setting("workOrderTemplate", "2", "int");
  // The three given values all differ from the expected ones, so each assertion on them proves a
  // replacement and not a mere default.
  const std::string id = f.create("client", R"({"CreationDate":"2020-01-01","AnalyticId":"an1","VatId":"v10"})");
  Value client = f.record("client", id);
  EXPECT_EQ(client["CreationDate"], "2024-05-14");
  EXPECT_EQ(client["AgencyId"], "a1");
  EXPECT_EQ(client["PaymentMethodId"], "pm1");
  EXPECT_EQ(client["AnalyticId"], "an2") << "the setting's analytic replaces the client's";
  EXPECT_EQ(client["VatId"], "v20") << "the setting's VAT replaces the client's";
  EXPECT_EQ(client["GroupDeliveryNote"], true);
  EXPECT_EQ(client["DisplayQuantifiedDeliveryNote"], true);
  // True because clientGroupInternal is on; the next test leaves that setting unset and expects
  // false.
  EXPECT_EQ(client["GroupByIntervention"], true);
  // The work order count comes from the setting, while the invoice count has none here and stays
  // at 1.
  EXPECT_EQ(client["WorkOrderCopyNumber"], 2);
  EXPECT_EQ(client["InvoiceCopyNumber"], 1);
  const auto& people = f.store("physicalEntity").data();
  // The size is asserted first because front() on an empty list would be undefined behaviour.
  ASSERT_EQ(people.createdItemIds.size(), 1u);
  // The client must point at the person its own creation rule opened, so the link and the new
  // record are checked together.
  EXPECT_EQ(client["PhysicalEntityId"], people.createdItemIds.ids().front());
  EXPECT_TRUE(member(*people.itemsCache.get(people.createdItemIds.ids().front()), "LastName").is_null());
}

TEST(ClientDefaults, OwnValuesStayWhenSettingsAreUnsetOrUnresolvedAndACompanyGetsNoPerson) {
  ClientRulesFixture f;
  f.load("agency", R"([{"Id":"a1"},{"Id":"a2"}])");
  // The rate resolves to nothing, so the client's v10 must survive instead of being emptied.
  f.setting("vatRate", "5.5", "decimal");  // no such VAT
  // The LegalEntityId makes this client a company, which is why no physicalEntity record may
  // appear below.
  const std::string id = f.create(
      "client", R"({"LegalEntityId":"le1","AnalyticId":"an1","VatId":"v10","PaymentMethodId":"pm9"})");
  Value client = f.record("client", id);
  EXPECT_EQ(client["AnalyticId"], "an1");
  EXPECT_EQ(client["VatId"], "v10");
  EXPECT_EQ(client["PaymentMethodId"], "pm9");
  EXPECT_TRUE(client["AgencyId"].is_null()) << "two agencies and no user agency: the user chooses";
  EXPECT_EQ(client["GroupByIntervention"], false);
  EXPECT_EQ(client["WorkOrderCopyNumber"], 1);
  EXPECT_TRUE(client["PhysicalEntityId"].is_null());
  EXPECT_TRUE(f.store("physicalEntity").data().itemsCache.empty());
}

TEST(ClientAmounts, AmountIncludingTaxIsTheRoundedSum) {
  struct Case {
    const char* updates;
    double expected;
  };
  // The cases trace as 120.006 to 120.01, 100.004 plus a null counted as 0 to 100, and 0.1 + 0.2,
  // which is 0.30000000000000004 in binary, to 0.3.
  const std::vector<Case> cases = {
      {R"({"AmountExclTax":100,"AmountVat":20.006})", 120.01},
      {R"({"AmountExclTax":100.004,"AmountVat":null})", 100},
      {R"({"AmountExclTax":0.1,"AmountVat":0.2})", 0.3},
  };
  for (const auto& c : cases) {
    // A new fixture for each case, so no amount is left over from the one before.
    ClientRulesFixture f;
    f.load("client", R"([{"Id":"c1"}])");
    f.update("client", "c1", c.updates);
    // The comparison is exact, with no tolerance, so a sum that was not rounded would fail the
    // third case.
    EXPECT_EQ(f.field("client", "c1", "AmountInclTax"), c.expected) << c.updates;
  }
}

TEST(ClientTypeDiscounts, ATypeWithDiscountsSetsAllThreeAndOneWithoutKeepsTheClients) {
  ClientRulesFixture f;
  // t5 leaves out TravelDiscount on purpose, and its LabourDiscount is 0: one discount above 0 is
  // enough for the type to count as having discounts.
  f.load("clientType", R"([{"Id":"t5","PieceDiscount":5,"LabourDiscount":0},
                           {"Id":"t0","PieceDiscount":0,"LabourDiscount":0,"TravelDiscount":0}])");
  f.load("client", R"([{"Id":"c1","PieceDiscount":1,"LabourDiscount":2,"TravelDiscount":3}])");
  // The type with all zeros comes first, while the client still has its own 1, 2 and 3, so a wrong
  // overwrite with 0 would show.
  f.update("client", "c1", R"({"ClientTypeId":"t0"})");
  EXPECT_EQ(f.field("client", "c1", "PieceDiscount"), 1);
  EXPECT_EQ(f.field("client", "c1", "TravelDiscount"), 3);
  // All three are written together: 5 from the type, an explicit 0 over the client's 2, and 0 for
  // the missing one over the client's 3.
  f.update("client", "c1", R"({"ClientTypeId":"t5"})");
  EXPECT_EQ(f.field("client", "c1", "PieceDiscount"), 5);
  EXPECT_EQ(f.field("client", "c1", "LabourDiscount"), 0);
  EXPECT_EQ(f.field("client", "c1", "TravelDiscount"), 0) << "an absent discount of the type counts 0";
  // A value typed by hand, different from the 5 of t5, so that applying the former type again
  // would be noticed after the next two updates.
  f.update("client", "c1", R"({"PieceDiscount":7})");
  f.update("client", "c1", R"({"ClientTypeId":"t9"})");
  f.update("client", "c1", R"({"ClientTypeId":null})");
  EXPECT_EQ(f.field("client", "c1", "PieceDiscount"), 7) << "an unknown or emptied type changes nothing";
}

TEST(ClientPaymentDay, OnlyADirectDebitWithADayGivesTheClientsDay) {
  ClientRulesFixture f;
  f.load("paymentMethod", R"([{"Id":"dd","DiretctDebit":true,"PaymentDay":10},
                              {"Id":"cheque","DiretctDebit":false,"PaymentDay":5},
                              {"Id":"ddNoDay","DiretctDebit":true,"PaymentDay":null}])");
  f.load("client", R"([{"Id":"c1","PaymentDay":3}])");
  // Both updates share the single check that follows: a wrong copy would leave 5 after the first
  // or null after the second, and neither is the client's 3.
  f.update("client", "c1", R"({"PaymentMethodId":"cheque"})");
  f.update("client", "c1", R"({"PaymentMethodId":"ddNoDay"})");
  EXPECT_EQ(f.field("client", "c1", "PaymentDay"), 3);
  f.update("client", "c1", R"({"PaymentMethodId":"dd"})");
  EXPECT_EQ(f.field("client", "c1", "PaymentDay"), 10);
}

TEST(ClientAuxiliary, FromTheReferenceOfANewClientInMode2) {
  ClientRulesFixture f;
  f.load("agency", R"([{"Id":"a1"}])");
  // Mode 2 builds the auxiliary from the client's Reference. The settings are made before the
  // updates that trigger the rule.
  f.setting("initializeAuxiliary", "2", "varchar");
  f.setting("auxiliary", "C", "varchar");
  f.setting("purgeAuxiliary", "true", "bit");
  // A loaded client counts as saved, unlike one made with create, and its auxiliary must never be
  // rewritten.
  f.load("client", R"([{"Id":"saved","Reference":"OLD","Auxiliary":"KEEP"}])");
  const std::string id = f.create("client", R"({"Auxiliary":"TYPED"})");
  // The prefix C is followed by the reference in capitals, with accents removed and the hyphen,
  // spaces and ampersand dropped: Dupont-Éléa & fils gives DUPONTELEAFILS. The typed auxiliary is
  // replaced.
  f.update("client", id, R"({"Reference":"Dupont-Éléa & fils"})");
  EXPECT_EQ(f.field("client", id, "Auxiliary"), "CDUPONTELEAFILS");
  f.update("client", id, R"({"Reference":""})");
  EXPECT_EQ(f.field("client", id, "Auxiliary"), "C") << "an empty reference gives the bare prefix";
  // The same trigger as above on the saved client; being no longer new is the one thing that
  // protects KEEP.
  f.update("client", "saved", R"({"Reference":"NEW"})");
  EXPECT_EQ(f.field("client", "saved", "Auxiliary"), "KEEP");
}

TEST(ClientAuxiliary, FromTheNameOfThePersonOrCompanyOfNewClientsInMode3) {
  ClientRulesFixture f;
  // The mode is stored as an int here and as a varchar in the test before, so the rule has to
  // accept both storage types.
  f.setting("initializeAuxiliary", "3", "int");
  f.setting("auxiliary", "411", "varchar");
  // The length covers the prefix too: 411 takes three of the six characters and leaves three for
  // the name, so Martin gives 411MAR.
  f.setting("auxiliaryLength", "6", "int");
  f.load("physicalEntity", R"([{"Id":"p1"},{"Id":"p2"}])");
  f.load("legalEntity", R"([{"Id":"l1"}])");
  f.load("client", R"([{"Id":"saved","PhysicalEntityId":"p2","Auxiliary":"KEEP"}])");
  // The clients exist before their names do. The rule runs on the person or company record and has
  // to find the new clients that point to it.
  const std::string person = f.create("client", R"({"PhysicalEntityId":"p1"})");
  const std::string company = f.create("client", R"({"LegalEntityId":"l1"})");
  f.update("physicalEntity", "p1", R"({"LastName":"Martin"})");
  EXPECT_EQ(f.field("client", person, "Auxiliary"), "411MAR");
  f.update("physicalEntity", "p1", R"({"LastName":"Lefèvre"})");
  EXPECT_EQ(f.field("client", person, "Auxiliary"), "411LEF") << "rewritten at each change";
  // Accents are removed before the cut, even with purgeAuxiliary unset: Énergie gives ENE.
  f.update("legalEntity", "l1", R"({"Name":"Énergie"})");
  EXPECT_EQ(f.field("client", company, "Auxiliary"), "411ENE");
  // The company's change must reach its own client and leave the person's alone.
  EXPECT_EQ(f.field("client", person, "Auxiliary"), "411LEF");
  // p2 is linked to the saved client, so the rule fires but finds no new client to write to.
  f.update("physicalEntity", "p2", R"({"LastName":"Durand"})");
  EXPECT_EQ(f.field("client", "saved", "Auxiliary"), "KEEP");
}

TEST(ClientAuxiliary, OtherModesLeaveItByHand) {
  ClientRulesFixture f;
  f.setting("initializeAuxiliary", "1", "int");
  f.load("physicalEntity", R"([{"Id":"p1"}])");
  const std::string id = f.create("client", R"({"PhysicalEntityId":"p1","Auxiliary":"HAND"})");
  // Both triggers, the reference of mode 2 and the name of mode 3, are fired before the one check,
  // so either of them writing would fail it.
  f.update("client", id, R"({"Reference":"R1"})");
  f.update("physicalEntity", "p1", R"({"LastName":"Martin"})");
  EXPECT_EQ(f.field("client", id, "Auxiliary"), "HAND");
}

TEST(ClientVat, AccountFollowsTheVatAndContractsTakeItEmptiedToo) {
  ClientRulesFixture f;
  // v10 has an empty ClientAccount, which is used below to show that an account is not erased by a
  // VAT that has none.
  f.load("vat", R"([{"Id":"v20","Vat1":20,"ClientAccount":"41100020"},{"Id":"v10","Vat1":10,"ClientAccount":""}])");
  f.load("client", R"([{"Id":"c1","VatId":null,"Account":"411"},{"Id":"c2"}])");
  // Contracts hold no client id; they are reached through their site. c1 has two sites, so
  // propagation has to cover both, and sc2 of c2 is the control.
  f.load("siteClient", R"([{"Id":"sc1","ClientId":"c1"},{"Id":"sc2","ClientId":"c2"},{"Id":"sc3","ClientId":"c1"}])");
  // k1 starts with another VAT and k3 with none: the client's VAT replaces the first and fills the
  // second.
  f.load("contract", R"([{"Id":"k1","SiteClientId":"sc1","VatId":"v10"},{"Id":"k2","SiteClientId":"sc2","VatId":"v10"},
                         {"Id":"k3","SiteClientId":"sc3"}])");
  f.update("client", "c1", R"({"VatId":"v20"})");
  EXPECT_EQ(f.field("client", "c1", "Account"), "41100020");
  EXPECT_EQ(f.field("contract", "k1", "VatId"), "v20");
  EXPECT_EQ(f.field("contract", "k3", "VatId"), "v20");
  EXPECT_EQ(f.field("contract", "k2", "VatId"), "v10");
  f.update("client", "c1", R"({"VatId":"v10"})");
  EXPECT_EQ(f.field("client", "c1", "Account"), "41100020") << "a VAT without client account keeps the account";
  // Emptying the VAT treats the two targets differently: the account keeps its last value, while
  // the contracts of the client are emptied as well.
  f.update("client", "c1", R"({"VatId":null})");
  EXPECT_EQ(f.field("client", "c1", "Account"), "41100020");
  EXPECT_TRUE(f.field("contract", "k1", "VatId").is_null());
  EXPECT_TRUE(f.field("contract", "k3", "VatId").is_null());
  // The contract of the other client must stay untouched through all three changes.
  EXPECT_EQ(f.field("contract", "k2", "VatId"), "v10");
}

TEST(CreateCallFromClient, OpensANewCallForTheClientsFirstSiteOrTheGivenOne) {
  ClientRulesFixture f;
  f.signIn("u1");
  f.load("client", R"([{"Id":"c1","AgencyId":"a2","SalespersonId":"sp1"},{"Id":"c2"}])");
  // sc0 comes first but belongs to c2, so picking the first site without filtering by client would
  // fail. Between sc1 and sc2 the load order decides.
  f.load("siteClient", R"([{"Id":"sc0","ClientId":"c2"},{"Id":"sc1","ClientId":"c1"},{"Id":"sc2","ClientId":"c1"}])");
  Value result = f.command("client", "c1", "create-call-from-client");
  ASSERT_EQ(result["_createdEntity"], "call");
  const std::string callId = result["_createdId"].get<std::string>();
  Value call = f.record("call", callId);
  EXPECT_EQ(call["SiteClientId"], "sc1");
  EXPECT_EQ(call["CallDateTime"], "2024-05-14T10:35:00");
  // No agency is loaded in this test, so a2 can come from nowhere but the client.
  EXPECT_EQ(call["AgencyId"], "a2");
  EXPECT_EQ(call["SalespersonId"], "sp1");
  EXPECT_EQ(call["CreationHour"], "2024-05-14T10:35:00") << "the call's creation rules ran";
  EXPECT_EQ(call["CallCreatorUserId"], "u1");
  // The call is still marked as created locally, so it is treated as a new record and not as a
  // saved one.
  EXPECT_TRUE(f.store("call").isItemCreated(callId));

  // An explicit site replaces the first one, and each run of the command opens another call with
  // its own id.
  result = f.command("client", "c1", "create-call-from-client", R"({"siteClientId":"sc2"})");
  EXPECT_EQ(f.field("call", result["_createdId"].get<std::string>(), "SiteClientId"), "sc2");
  result = f.command("client", "c1", "create-call-from-client", R"({"siteClientId":42})");
  EXPECT_EQ(f.field("call", result["_createdId"].get<std::string>(), "SiteClientId"), "sc1")
      << "a parameter of the wrong type falls back to the first site";
}

TEST(CreateCallFromClient, AClientWithoutIdChangesNothing) {
  ClientRulesFixture f;
  // The engine is called directly to hand over a record that has an agency but no Id, and neither
  // an update nor a call may result.
  auto result = f.engine.executeCommandRule("client", json(R"({"AgencyId":"a1"})"), "create-call-from-client");
  EXPECT_TRUE(result.updates.empty());
  EXPECT_TRUE(f.store("call").data().itemsCache.empty());
  // An empty Id is refused like a missing one.
  EXPECT_FALSE(rules::canCreateCallFromClient(json(R"({"Id":""})")));
  EXPECT_TRUE(rules::canCreateCallFromClient(json(R"({"Id":"c1"})")));
}

}  // namespace
}  // namespace vorlane::testing
