// Saving through a scripted server: the order and shape of the batches, how their answers
// change the stores, the nested document batch and its completeness guard, the validation
// gate, the cascade, and the outcomes callers test.
#include "save/save_fixture.hpp"
#include "vorlane/labels/labels.hpp"

namespace vorlane::testing {
namespace {

using Strings = std::vector<std::string>;

// A separate type from SaveFixture because the parameterized suite below needs the same fixture on
// top of another gtest base.
struct SaveTest : SaveFixture, ::testing::Test {};

// The article goes first in its own batch because L1 refers to it by ArticleId. The quotation and
// its lines then travel in one nested document, so the lines need no request of their own.
TEST_F(SaveTest, NewQuotationCreatesTheNewArticleThenSendsOnePatchWithBothLinesInFull) {
  ASSERT_TRUE(create("quotation", R"({"Id":"Q1","Label":"Chaudière","Total":0})").ok());
  ASSERT_TRUE(create("article", R"({"Id":"A1","Label":"Vanne"})").ok());
  ASSERT_TRUE(create("quotationLine", R"({"Id":"L1","QuotationId":"Q1","ArticleId":"A1","Quantity":2,"Tags":[1]})").ok());
  ASSERT_TRUE(create("quotationLine", R"({"Id":"L2","QuotationId":"Q1","Label":"Main d'oeuvre","Quantity":1})").ok());

  Value outcome = saveRecord("quotation", "Q1");

  EXPECT_EQ(outcome["status"], "saved");
  EXPECT_EQ(calls(), (Strings{"POST article", "PATCH quotation"}));
  EXPECT_EQ(sent[0].body, json(R"([{"Id":"A1","Label":"Vanne"}])"));
  // Plain fields only: the line's list is left out.
  EXPECT_EQ(sent[1].body, json(R"([{"Id":"Q1","Label":"Chaudière","Total":0,"QuotationLines":[
    {"Id":"L1","QuotationId":"Q1","ArticleId":"A1","Quantity":2},
    {"Id":"L2","QuotationId":"Q1","Label":"Main d'oeuvre","Quantity":1}]}])"));
  for (const auto& s : sent) EXPECT_EQ(s.connectionId, "hub-7");
  // The two answers together have to clear the created marks in three stores, including the lines,
  // which were only sent nested in their parent.
  EXPECT_EQ(store("quotation").getPendingCount(), 0u);
  EXPECT_EQ(store("quotationLine").getPendingCount(), 0u);
  EXPECT_EQ(store("article").getPendingCount(), 0u);
}

// The nested list stands for the whole collection, with three forms: the edited L1 sends its Id
// and changed field, the untouched L2 sends its Id alone, and the deleted L3 is absent. No
// separate DELETE is sent for L3.
TEST_F(SaveTest, DeletedLineIsLeftOutAndEditedLineSendsItsChangedFields) {
  load("quotation", R"([{"Id":"Q1","Label":"Devis"}])");
  load("quotationLine", R"([{"Id":"L1","QuotationId":"Q1","Quantity":1},{"Id":"L2","QuotationId":"Q1","Quantity":2},
                            {"Id":"L3","QuotationId":"Q1","Quantity":3}])");
  edit("quotationLine", "L1", R"({"Quantity":5})");
  remove("quotationLine", "L3");

  Value outcome = saveRecord("quotation", "Q1", [](const Sent& s) {
    // The total is still 3 because L3 is deleted only locally. The save goes through, so the
    // deleted line counts as held: 3 against 3, not the 2 remaining lines against 3.
    if (s.method == "POST") return page(Value::array(), 3);  // the server holds the 3 lines
    return accept(s);
  });

  EXPECT_EQ(outcome["status"], "saved");
  // Not known to be loaded in full: counted first (page size 1 on the parent's key).
  ASSERT_EQ(calls(), (Strings{"POST quotationline/fetch", "PATCH quotation"}));
  // Only the total of the answer matters, so the query asks for the smallest page.
  EXPECT_EQ(sent[0].body["PageSize"], 1);
  EXPECT_EQ(sent[0].body["Filters"], json(R"({"Operator":"AND","Conditions":[{"Rule":{"QuotationId":"Q1"}}]})"));
  // Q1 itself did not change, so it carries nothing but its Id and the list.
  EXPECT_EQ(sent[1].body, json(R"([{"Id":"Q1","QuotationLines":[{"Id":"L1","Quantity":5},{"Id":"L2"}]}])"));
  // L3 leaves the store only now, when the answer to the PATCH confirms the document.
  EXPECT_FALSE(store("quotationLine").getById("L3"));
  EXPECT_EQ(store("quotationLine").getPendingCount(), 0u);
}

// One setup of a child collection under Q1 and whether saving it must first ask the server for its
// size.
struct GuardCase {
  const char* name;
  const char* child;  // store
  const char* fk;
  // Number of children put in the store, which is also the total the scripted server reports.
  int cached;
  // Whether the collection is declared complete through markCollectionLoaded; loading records
  // alone does not declare it.
  bool markedLoaded;
  bool counted;  // the count query is sent
};

// Each case gets a fresh fixture, so the loaded mark of one collection cannot leak into the next
// case.
struct CompletenessGuard : SaveFixture, ::testing::TestWithParam<GuardCase> {};

TEST_P(CompletenessGuard, CountsWhenTheCollectionIsNotKnownCompleteOrReachesItsPageSize) {
  const GuardCase& c = GetParam();
  load("quotation", R"([{"Id":"Q1"}])");
  std::vector<Record> children;
  // C0 starts at Quantity 0, so setting it to 100 below is a real change and gives the save
  // something to send.
  for (int i = 0; i < c.cached; ++i)
    children.push_back(Value{{"Id", "C" + std::to_string(i)}, {c.fk, "Q1"}, {"Quantity", i}});
  ASSERT_TRUE(store(c.child).loadRecords(children).ok());
  if (c.markedLoaded) save::markCollectionLoaded(stores, c.child, c.fk, "Q1");
  edit(c.child, "C0", R"({"Quantity":100})");

  saveRecord("quotation", "Q1", [&](const Sent& s) {
    // The reported total equals what is cached, so the count, when it is asked for, lets the save
    // continue and the PATCH comes last in both kinds of case.
    if (s.method == "POST") return page(Value::array(), c.cached);
    return accept(s);
  });

  // The count has to precede the PATCH it protects, so looking at the first request is enough.
  const bool countSent = !sent.empty() && sent[0].resource.find("/fetch") != std::string::npos;
  EXPECT_EQ(countSent, c.counted);
  EXPECT_EQ(sent.back().method, "PATCH");
}

// The cases sit on both sides of each limit: 499 loaded lines are trusted as complete while 500
// are counted, and for bonuses the limit lies between 99 and 100. LinesNotLoaded shows that 3
// lines without the loaded mark are counted too.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, CompletenessGuard,
    ::testing::Values(GuardCase{"LinesBelow500Loaded", "quotationLine", "QuotationId", 499, true, false},
                      GuardCase{"Lines500Loaded", "quotationLine", "QuotationId", 500, true, true},
                      GuardCase{"LinesNotLoaded", "quotationLine", "QuotationId", 3, false, true},
                      GuardCase{"BonusesBelow100Loaded", "bonus", "QuotationId", 99, true, false},
                      GuardCase{"Bonuses100Loaded", "bonus", "QuotationId", 100, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Sending a partial list would read as a deletion of the lines left out, so a cache of 500 lines
// against 501 on the server has to stop the save. The loaded mark does not help here, since 500
// reaches the limit at which the count is made anyway.
TEST_F(SaveTest, IncompleteCollectionIsNeverSent) {
  load("quotation", R"([{"Id":"Q1"}])");
  std::vector<Record> lines;
  for (int i = 0; i < 500; ++i) lines.push_back(Value{{"Id", "L" + std::to_string(i)}, {"QuotationId", "Q1"}});
  ASSERT_TRUE(store("quotationLine").loadRecords(lines).ok());
  save::markCollectionLoaded(stores, "quotationLine", "QuotationId", "Q1");
  edit("quotationLine", "L7", R"({"Quantity":2})");

  // Every request gets the same count page; a PATCH sent by mistake would still be recorded and
  // show up in calls.
  Value outcome = saveRecord("quotation", "Q1", [](const Sent&) { return page(Value::array(), 501); });

  EXPECT_EQ(calls(), (Strings{"POST quotationline/fetch"}));
  EXPECT_EQ(sent[0].body["PageSize"], 1);
  EXPECT_EQ(outcome["status"], "failed");
  EXPECT_EQ(outcome["message"], "Chargement incomplet (500/501) — rechargez « " + labels::getEntityLabel("quotation") +
                                    " » avant d'enregistrer.");
  EXPECT_EQ(outcome["toast"]["title"], "Erreur de sauvegarde");
  // The refused save leaves the edit pending, so it can be saved after a reload.
  EXPECT_TRUE(store("quotationLine").isItemModified("L7"));
}

// Far below the 500 limit, but nothing declared the collection complete, so the count is made and
// finds 2 of 40.
TEST_F(SaveTest, FewCachedLinesOfALargerCollectionAreNotSent) {
  load("quotation", R"([{"Id":"Q1"}])");
  load("quotationLine", R"([{"Id":"L1","QuotationId":"Q1"},{"Id":"L2","QuotationId":"Q1"}])");
  edit("quotationLine", "L1", R"({"Quantity":2})");

  Value outcome = saveRecord("quotation", "Q1", [](const Sent&) { return page(Value::array(), 40); });

  EXPECT_EQ(calls(), (Strings{"POST quotationline/fetch"}));
  EXPECT_EQ(outcome["message"], "Chargement incomplet (2/40) — rechargez « " + labels::getEntityLabel("quotation") +
                                    " » avant d'enregistrer.");
}

// Without a total there is no way to tell whether the list is complete, so an error on the count
// ends the save just as a mismatch does, and the PATCH is not attempted.
TEST_F(SaveTest, FailedCountStopsTheSave) {
  load("quotation", R"([{"Id":"Q1"}])");
  load("quotationLine", R"([{"Id":"L1","QuotationId":"Q1"}])");
  edit("quotationLine", "L1", R"({"Quantity":2})");

  Value outcome = saveRecord("quotation", "Q1", [](const Sent&) {
    return status(500, Value{{"Message", "Base indisponible"}, {"ExceptionType", "SqlException"}});
  });

  EXPECT_EQ(calls(), (Strings{"POST quotationline/fetch"}));
  EXPECT_EQ(outcome["status"], "failed");
  // The check looks for the server's message inside the outcome's text, leaving the rest of the
  // wording free.
  EXPECT_NE(outcome["message"].get<std::string>().find("Base indisponible"), std::string::npos);
  EXPECT_TRUE(store("quotationLine").isItemModified("L1"));
}

// One record in each pending state gives one batch per method. The edited V1 sends its Id and Rate
// only.
TEST_F(SaveTest, SaveAllSendsPostThenDeleteThenPatch) {
  load("vat", R"([{"Id":"V1","Rate":20},{"Id":"V2","Rate":10}])");
  edit("vat", "V1", R"({"Rate":5.5})");
  remove("vat", "V2");
  ASSERT_TRUE(create("vat", R"({"Id":"V3","Rate":2.1})").ok());

  Value outcome = saveStore("vat");

  EXPECT_EQ(outcome["status"], "saved");
  EXPECT_EQ(calls(), (Strings{"POST vat", "DELETE vat", "PATCH vat"}));
  EXPECT_EQ(sent[2].body, json(R"([{"Id":"V1","Rate":5.5}])"));
  EXPECT_EQ(store("vat").getPendingCount(), 0u);
  EXPECT_FALSE(store("vat").getById("V2"));
}

// The answer is read record by record: although IsSuccess is false, V1 is listed as synced and
// loses its mark, while V2 is skipped and stays pending for another try.
TEST_F(SaveTest, SkippedChangeStaysModifiedAndCountsAsFailed) {
  load("vat", R"([{"Id":"V1","Rate":20},{"Id":"V2","Rate":10}])");
  edit("vat", "V1", R"({"Rate":21})");
  edit("vat", "V2", R"({"Rate":11})");

  Value outcome = saveStore("vat", [](const Sent&) {
    return ok(json(R"({"IsSuccess":false,"SyncedModels":[{"Id":"V1"}],"SkippedModels":[{"Id":"V2","Errors":["Taux refusé"]}]})"));
  });

  EXPECT_EQ(outcome["status"], "failed");
  EXPECT_EQ(outcome["message"], "Taux refusé");
  // The same reason is kept on the store as well as in the outcome.
  EXPECT_EQ(*store("vat").data().error, "Taux refusé");
  EXPECT_FALSE(store("vat").isItemModified("V1"));
  EXPECT_TRUE(store("vat").isItemModified("V2"));
}

// The answer is the same as in the previous test, but saveScoped reports it differently: no toast
// in the outcome, and the store error is a count (1 of the 2 records) instead of the server's
// reason.
TEST_F(SaveTest, ChangeBatchErrorCountsTheFailedRecords) {
  load("vat", R"([{"Id":"V1","Rate":20},{"Id":"V2","Rate":10}])");
  edit("vat", "V1", R"({"Rate":21})");
  edit("vat", "V2", R"({"Rate":11})");
  save::StorePlan plan(stores);
  Value outcome = run(plan, save::saveScoped(plan, "vat", {"V1", "V2"}), [](const Sent&) {
    return ok(json(R"({"IsSuccess":false,"SyncedModels":[{"Id":"V1"}],"SkippedModels":[{"Id":"V2","Errors":["Taux refusé"]}]})"));
  });
  EXPECT_EQ(outcome["status"], "failed");
  EXPECT_FALSE(outcome.contains("toast"));
  EXPECT_EQ(*store("vat").data().error, "1 item(s) failed to save");
}

// This answer has no IsSuccess; success is given per id in Result. Of the two deletions id1 is
// true and leaves the store, id2 is false and makes the "1" of the message.
TEST_F(SaveTest, DeleteAnswerResultMapIsReadPerId) {
  load("vat", R"([{"Id":"id1"},{"Id":"id2"}])");
  remove("vat", "id1");
  remove("vat", "id2");

  Value outcome = saveStore("vat", [](const Sent&) { return ok(json(R"({"Result":{"id1":true,"id2":false}})")); });

  EXPECT_EQ(outcome["message"], "1 suppression(s) en échec");
  EXPECT_FALSE(store("vat").getById("id1"));
  // The refused deletion keeps its mark, so the next save can send it again.
  EXPECT_TRUE(store("vat").isItemDeleted("id2"));
  EXPECT_EQ(*store("vat").data().error, "1 suppression(s) en échec");
}

// The Rate goes from 20 to 21 and back, so nothing differs from the loaded record. The save sends
// no request yet still has to clear the modified mark.
TEST_F(SaveTest, RecordSetBackByHandIsNotSent) {
  load("vat", R"([{"Id":"V1","Rate":20}])");
  edit("vat", "V1", R"({"Rate":21})");
  edit("vat", "V1", R"({"Rate":20})");

  Value outcome = saveStore("vat");

  EXPECT_EQ(outcome["status"], "saved");
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(store("vat").isItemModified("V1"));
}

TEST_F(SaveTest, DeletingAnArticleNamesItsComponentRelation) {
  load("article", R"([{"Id":"A1"}])");
  load("componentArticle", R"([{"Id":"K1","MainArticleId":"A1"}])");
  remove("article", "A1");
  // Marking the article already marks its component, through the cascade children taken from the
  // relation configuration.
  EXPECT_TRUE(store("componentArticle").isItemDeleted("K1"));

  Value outcome = saveRecord("article", "A1");

  EXPECT_EQ(outcome["status"], "saved");
  EXPECT_EQ(calls(), (Strings{"DELETE article"}));
  // K1 is not sent in a DELETE of its own; the relation named beside the article's id covers it.
  EXPECT_EQ(sent[0].body, json(R"([{"id":"A1","relations":["ComponentArticleMainArticles"]}])"));
  // The server deleted the components with it.
  EXPECT_FALSE(store("componentArticle").getById("K1"));
}

// The children were marked only because of their parent. When the server blocks the deletion, the
// article keeps its own mark but K1 is released, so a later save cannot delete it alone.
TEST_F(SaveTest, FailedDeleteUnmarksTheCascadeChildren) {
  load("article", R"([{"Id":"A1"}])");
  load("componentArticle", R"([{"Id":"K1","MainArticleId":"A1"}])");
  remove("article", "A1");

  Value outcome = saveRecord("article", "A1", [](const Sent&) {
    return ok(json(R"({"IsSuccess":false,"BlockingItems":[{"Reasons":["Utilisé dans un devis"]}]})"));
  });

  EXPECT_EQ(outcome["message"], "Utilisé dans un devis");
  EXPECT_TRUE(store("article").isItemDeleted("A1"));
  EXPECT_FALSE(store("componentArticle").isItemDeleted("K1"));
}

TEST_F(SaveTest, AppointmentNestedSaveLeavesItsCheckForTheNextSave) {
  load("appointment", R"([{"Id":"P1"}])");
  load("appointmentLine", R"([{"Id":"AL1","AppointmentId":"P1","Quantity":1}])");
  load("check", R"([{"Id":"K1","AppointmentId":"P1","Done":false}])");
  // Declaring the lines complete avoids the count query, which is why the first save below is a
  // single PATCH.
  save::markCollectionLoaded(stores, "appointmentLine", "AppointmentId", "P1");
  edit("appointmentLine", "AL1", R"({"Quantity":2})");
  edit("check", "K1", R"({"Done":true})");

  EXPECT_EQ(saveRecord("appointment", "P1")["status"], "saved");
  EXPECT_EQ(calls(), (Strings{"PATCH appointment"}));
  EXPECT_EQ(sent[0].body, json(R"([{"Id":"P1","AppointmentLines":[{"Id":"AL1","Quantity":2}]}])"));
  // The nested document carries the lines but not the check, so K1 has to remain pending instead
  // of being cleared with the rest.
  EXPECT_TRUE(store("check").isItemModified("K1"));

  // Emptied so that calls shows the second save alone. With the lines now saved, the check is what
  // is left to send.
  sent.clear();
  EXPECT_EQ(saveRecord("appointment", "P1")["status"], "saved");
  EXPECT_EQ(calls(), (Strings{"PATCH check"}));
  EXPECT_FALSE(store("check").isItemModified("K1"));
}

// A partly refused creation: V1 becomes an ordinary record, V2 stays as a local creation with its
// values so that it can be corrected and sent again.
TEST_F(SaveTest, RefusedCreationKeepsTheRecordWithItsError) {
  ASSERT_TRUE(create("vat", R"({"Id":"V1","Rate":20})").ok());
  ASSERT_TRUE(create("vat", R"({"Id":"V2","Rate":30})").ok());

  Value outcome = saveStore("vat", [](const Sent&) {
    // Errors is here an object of lists per field, where the skipped changes above use a plain
    // list; both have to give the bare text, here "Taux inconnu".
    return ok(json(R"({"CreatedModels":[{"Id":"V1","Rate":20,"Code":"T1"}],"SkippedModels":[{"Id":"V2","Errors":{"Rate":["Taux inconnu"]}}]})"));
  });

  EXPECT_EQ(outcome["status"], "failed");
  EXPECT_EQ(outcome["errors"], json(R"([{"store":"vat","id":"V2","error":"Taux inconnu"}])"));
  // The Code was not in the record sent; it comes from the server's created model and has to reach
  // the store.
  EXPECT_EQ((*store("vat").getById("V1"))["Code"], "T1");
  EXPECT_FALSE(store("vat").isItemCreated("V1"));
  ASSERT_TRUE(store("vat").getById("V2"));
  EXPECT_TRUE(store("vat").isItemCreated("V2"));
  EXPECT_EQ((*store("vat").getById("V2"))["Rate"], 30);
}

TEST_F(SaveTest, ValidationRefusalIsAnOutcomeCallersCanTell) {
  load("vat", R"([{"Id":"V1","Rate":20}])");
  edit("vat", "V1", R"({"Bad":true})");

  Value outcome = saveRecord("vat", "V1");

  // The outcome is compared whole: status "invalid" tells a local refusal from a "failed" request,
  // and focus gives the store, id and fields to show.
  EXPECT_EQ(outcome, json(R"({"ok":false,"status":"invalid","message":"• bad",
                              "toast":{"title":"Sauvegarde impossible","message":"• bad",
                                       "focus":{"store":"vat","id":"V1","fields":["Bad"]}}})"));
  EXPECT_TRUE(sent.empty());
  // With no message to list, the toast falls back to a general sentence.
  EXPECT_EQ(save::validationToastText({}), "Erreurs de validation détectées");
}

// The message names the record of the aggregate it concerns, and the sheet is told which
// record's fields to focus.
TEST_F(SaveTest, InvalidLineRefusesTheDocumentSaveAndIsNamed) {
  load("quotation", R"([{"Id":"Q1"}])");
  ASSERT_TRUE(create("quotationLine", R"({"Id":"L1","QuotationId":"Q1","Label":"Pose"})").ok());
  // L2 has no Label, so the message can name it only by its kind, while L3 below is also quoted by
  // its Label.
  ASSERT_TRUE(create("quotationLine", R"({"Id":"L2","QuotationId":"Q1","Bad":true})").ok());
  ASSERT_TRUE(create("quotationLine", R"({"Id":"L3","QuotationId":"Q1","Label":"Dépose","Bad":true})").ok());

  Value outcome = saveRecord("quotation", "Q1");

  EXPECT_EQ(outcome["status"], "invalid");
  const std::string line = labels::getEntityLabel("quotationLine");
  EXPECT_EQ(outcome["message"], "• " + line + " : bad\n• " + line + " « Dépose » : bad");
  // The message lists both invalid lines, but the focus goes to the first one, L2. The valid L1
  // appears in neither.
  EXPECT_EQ(outcome["toast"]["focus"], json(R"({"store":"quotationLine","id":"L2","fields":["Bad"]})"));
  EXPECT_TRUE(sent.empty());
}

// Here no answer arrives at all: the failed flag is set and there is no body to read, so the
// message is the transport's own text.
TEST_F(SaveTest, RequestFailureSetsTheStoreErrorAndKeepsTheChanges) {
  load("vat", R"([{"Id":"V1","Rate":20}])");
  edit("vat", "V1", R"({"Rate":21})");
  Value outcome = saveStore("vat", [](const Sent&) {
    store::HttpAnswer failed;
    failed.failed = true;
    failed.failure = "Failed to fetch";
    return failed;
  });
  EXPECT_EQ(outcome["status"], "failed");
  EXPECT_EQ(outcome["message"], "Failed to fetch");
  // The loading state has to be released on the failure path too, or the store would still look
  // busy.
  EXPECT_FALSE(store("vat").data().isLoading);
  EXPECT_TRUE(store("vat").isItemModified("V1"));
}

// Client information is not nested in the client's document: it goes in a request of its own,
// after the parent's batch.
TEST_F(SaveTest, ChildrenSavedThroughTheCascadeAfterTheirParent) {
  load("client", R"([{"Id":"C1","Name":"Dupont"}])");
  edit("client", "C1", R"({"Name":"Durand"})");
  ASSERT_TRUE(create("clientInformation", R"({"Id":"I1","ClientId":"C1","Text":"Digicode 1234"})").ok());

  EXPECT_EQ(saveRecord("client", "C1")["status"], "saved");
  EXPECT_EQ(calls(), (Strings{"PATCH client", "POST clientinformation"}));
}

// A device added from a client's park: a new device at one of the client's sites and its new
// placement there. The client's save creates the device, then its placement (the site's
// cascade), though neither the client nor the site changed.
struct ClientPark : SaveTest {
  // The path the save has to follow is client C1, its link SC1, site S1. Nothing here is pending,
  // so what a test finds to send comes from its own changes.
  ClientPark() {
    load("client", R"([{"Id":"C1","SiteId":"S1"}])");
    load("site", R"([{"Id":"S1","Name":"Maison"}])");
    load("siteClient", R"([{"Id":"SC1","ClientId":"C1","SiteId":"S1"}])");
  }
  // The placement has fixed ids, so the device passed in must use Id "D1". The placement names
  // both ends of the link, the device and the site.
  void addDevice(const char* device) {
    ASSERT_TRUE(create("device", device).ok());
    ASSERT_TRUE(create("siteDevice", R"({"Id":"SD1","DeviceId":"D1","SiteId":"S1","EntryDate":"2026-03-02"})").ok());
  }
};

TEST_F(ClientPark, TheClientsSaveCreatesTheNewDeviceThenItsPlacement) {
  addDevice(R"({"Id":"D1","SiteId":"S1"})");

  EXPECT_EQ(saveRecord("client", "C1")["status"], "saved");

  // The placement refers to the device, hence the order. There is no PATCH, since the client and
  // the site are only walked through, not sent.
  EXPECT_EQ(calls(), (Strings{"POST device", "POST sitedevice"}));
  EXPECT_EQ(sent[1].body[0]["DeviceId"], "D1");
  EXPECT_EQ(sent[1].body[0]["SiteId"], "S1");
  EXPECT_FALSE(store("device").isItemCreated("D1"));
  EXPECT_FALSE(store("siteDevice").isItemCreated("SD1"));
}

// The client's own edit is valid and would normally go out first. Validation covers the whole tree
// before the first request, so one invalid device two relations away holds everything back and no
// half-saved state can arise.
TEST_F(ClientPark, AnInvalidNewDeviceRefusesTheWholeSaveBeforeAnythingIsSent) {
  edit("client", "C1", R"({"Name":"Durand"})");
  addDevice(R"({"Id":"D1","SiteId":"S1","Bad":true})");

  Value outcome = saveRecord("client", "C1");

  EXPECT_EQ(outcome["status"], "invalid");
  EXPECT_EQ(outcome["message"], "• " + labels::getEntityLabel("device") + " : bad");
  EXPECT_EQ(outcome["toast"]["focus"]["id"], "D1");
  EXPECT_TRUE(sent.empty());
  // The refusal changes no tracking: the edit and both creations are still pending.
  EXPECT_TRUE(store("client").isItemModified("C1"));
  EXPECT_TRUE(store("device").isItemCreated("D1"));
  EXPECT_TRUE(store("siteDevice").isItemCreated("SD1"));
}

TEST_F(ClientPark, TheNewDeviceAndItsPlacementAreTheClientsPendingChanges) {
  addDevice(R"({"Id":"D1","SiteId":"S1"})");

  std::vector<std::string> changes;
  for (const auto& change : save::collectTreeChanges(stores, "client", std::string("C1")))
    changes.push_back(change.storeName + " " + change.id + " " + change.kind);
  // Changes are listed as the tree is walked, the placement under the site and then the device it
  // points to. The save sends them the other way round, device first.
  EXPECT_EQ(changes, (Strings{"siteDevice SD1 created", "device D1 created"}));

  // Reverting from the client reaches the same two records as the list above; both were created
  // locally, so both leave their stores.
  ASSERT_TRUE(save::revertAggregate(stores, "client", std::string("C1")).ok());
  EXPECT_FALSE(store("device").getById("D1"));
  EXPECT_FALSE(store("siteDevice").getById("SD1"));
}

}  // namespace
}  // namespace vorlane::testing
