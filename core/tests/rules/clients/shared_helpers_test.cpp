// The agency, address and payment dispatch helpers that rules of many entities share.
#include <optional>

#include "clients_fixture.hpp"
#include "rules/shared/document_agency.hpp"
#include "vorlane/rules/addresses.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/payments.hpp"

namespace vorlane::testing {
namespace {

using rules::allowedAgencyIds;
using rules::isMultiAgency;
using rules::resolveAgencyForNewSalesDocument;
using rules::resolveDefaultAgencyId;

// One row of the default agency table; an expected value of nullopt means that no default can be
// given and the user has to choose.
struct AgencyCase {
  const char* name;
  const char* agencies;      // Agency records
  const char* userAgencies;  // UserAgency records (user u1 is signed in)
  std::optional<std::string> expected;
};

TEST(AgencyHelpers, DefaultAgencyFromAgenciesInUseThenUserAgencies) {
  // The agencies in use decide first: none gives no default, even with a user agency, and exactly
  // one wins over user agencies a9 and a8. With several, the user's single agency is taken, then
  // the one marked IsPrimary, else nothing. Agencies of other users and deleted records are not
  // counted, so two agencies with one deleted act as one.
  const std::vector<AgencyCase> cases = {
      {"no agency", "[]", R"([{"Id":"ua1","UserId":"u1","AgencyId":"a1"}])", std::nullopt},
      {"one agency, whatever the user agencies", R"([{"Id":"a1"}])",
       R"([{"Id":"ua1","UserId":"u1","AgencyId":"a9"},{"Id":"ua2","UserId":"u1","AgencyId":"a8"}])", "a1"},
      {"one agency left once the other is deleted", R"([{"Id":"a1"},{"Id":"a2","_deleted":true}])", "[]", "a1"},
      {"two agencies, one user agency", R"([{"Id":"a1"},{"Id":"a2"}])",
       R"([{"Id":"ua1","UserId":"u1","AgencyId":"a2"},{"Id":"ua2","UserId":"u2","AgencyId":"a1"}])", "a2"},
      {"two agencies, two user agencies, one primary", R"([{"Id":"a1"},{"Id":"a2"}])",
       R"([{"Id":"ua1","UserId":"u1","AgencyId":"a1"},{"Id":"ua2","UserId":"u1","AgencyId":"a2","IsPrimary":true}])",
       "a2"},
      {"two agencies, two user agencies, none primary", R"([{"Id":"a1"},{"Id":"a2"}])",
       R"([{"Id":"ua1","UserId":"u1","AgencyId":"a1"},{"Id":"ua2","UserId":"u1","AgencyId":"a2"}])", std::nullopt},
      {"a deleted user agency does not count", R"([{"Id":"a1"},{"Id":"a2"}])",
       R"([{"Id":"ua1","UserId":"u1","AgencyId":"a1"},{"Id":"ua2","UserId":"u1","AgencyId":"a2","_deleted":true}])",
       "a1"},
  };
  for (const auto& c : cases) {
    ClientRulesFixture f;
    f.signIn("u1");
    // The deletions are only marked in the store, so the helper itself has to leave those records
    // out.
    f.loadMarked("agency", c.agencies);
    f.loadMarked("userAgency", c.userAgencies);
    EXPECT_EQ(resolveDefaultAgencyId(f.context()), c.expected) << c.name;
  }
}

TEST(AgencyHelpers, AllowedAgenciesAreTheUserAgenciesElseAllInUse) {
  ClientRulesFixture f;
  f.load("agency", R"([{"Id":"a1"},{"Id":"a2"},{"Id":"a3"}])");
  // Without a user there are no user agencies to restrict the list, so every agency in use is
  // allowed.
  EXPECT_EQ(allowedAgencyIds(f.context()), (std::vector<std::string>{"a1", "a2", "a3"})) << "nobody signed in";
  f.signIn("u1");
  // ua2 gives a1 to another user, so u1 is left with a3 alone, and counts as single-agency
  // although three agencies are loaded.
  f.load("userAgency", R"([{"Id":"ua1","UserId":"u1","AgencyId":"a3"},{"Id":"ua2","UserId":"u2","AgencyId":"a1"}])");
  EXPECT_EQ(allowedAgencyIds(f.context()), (std::vector<std::string>{"a3"}));
  EXPECT_FALSE(isMultiAgency(f.context()));
  // A second load adds to the store and does not replace it: ua1 with a3 is still there, followed
  // by a2 and a second a3. Keeping the first of each gives a3, then a2.
  f.load("userAgency", R"([{"Id":"ua3","UserId":"u1","AgencyId":"a2"},{"Id":"ua4","UserId":"u1","AgencyId":"a3"}])");
  EXPECT_EQ(allowedAgencyIds(f.context()), (std::vector<std::string>{"a3", "a2"})) << "each agency once";
  EXPECT_TRUE(isMultiAgency(f.context()));
}

// One row of the sales document table: two settings, the agencies, those of the user, the client's
// agency and the expected result.
struct SalesDocumentCase {
  const char* name;
  bool multipleCompanyClients;
  bool withClientAgency;  // contractsWordWithPark
  const char* agencies;
  const char* userAgencies;
  const char* clientAgency;  // nullptr: the client has none
  std::optional<std::string> expected;
};

TEST(AgencyHelpers, AgencyOfANewSalesDocumentFollowsTheSettingsTable) {
  // Three agencies are listed, so that a3 can be a client's agency outside the a1 and a2 allowed
  // to the user.
  const char* two = R"([{"Id":"a1"},{"Id":"a2"},{"Id":"a3"}])";
  const char* multiUser = R"([{"Id":"ua1","UserId":"u1","AgencyId":"a1"},{"Id":"ua2","UserId":"u1","AgencyId":"a2"}])";
  const char* singleUser = R"([{"Id":"ua1","UserId":"u1","AgencyId":"a2"}])";
  // In single company, a single-agency user gets the client's a3, and a multi-agency user gets the
  // client's agency only with the setting on. In multi-company, a single-agency user gets the
  // default a2 even for a client of a3. A multi-agency user gets the client's agency if the
  // setting is on and the agency is allowed, so a2 passes and a3 does not; with no agency loaded
  // at all, a1 passes.
  const std::vector<SalesDocumentCase> cases = {
      {"single company, multi-agency user, client agency off", false, false, two, multiUser, "a1", std::nullopt},
      {"single company, multi-agency user, client agency on", false, true, two, multiUser, "a1", "a1"},
      {"single company, single-agency user", false, false, two, singleUser, "a3", "a3"},
      {"multi-company, no agency at all, client agency on", true, true, "[]", "[]", "a1", "a1"},
      {"multi-company, no agency at all, client agency off", true, false, "[]", "[]", "a1", std::nullopt},
      {"multi-company, multi-agency user, client agency allowed", true, true, two, multiUser, "a2", "a2"},
      {"multi-company, keep client agency, multi-agency user, client agency not allowed", true, true, two, multiUser,
       "a3", std::nullopt},
      {"multi-company, multi-agency user, client without agency", true, true, two, multiUser, nullptr, std::nullopt},
      {"multi-company, multi-agency user, client agency off", true, false, two, multiUser, "a1", std::nullopt},
      {"multi-company, single-agency user: the default agency", true, true, two, singleUser, "a3", "a2"},
  };
  for (const auto& c : cases) {
    ClientRulesFixture f;
    f.signIn("u1");
    // A setting that is off is left unset instead of stored as false, so these rows also cover a
    // company that never set it.
    if (c.multipleCompanyClients) f.setting("multipleCompanyClients", "true", "bit");
    // A bit stored as "1" has to read as true, just like the "true" of the line above.
    if (c.withClientAgency) f.setting("contractsWordWithPark", "1", "bit");
    f.loadMarked("agency", c.agencies);
    f.loadMarked("userAgency", c.userAgencies);
    // A client without agency carries an explicit JSON null, not a missing key.
    Record client{{"Id", "c1"}, {"AgencyId", c.clientAgency ? Value(c.clientAgency) : Value(nullptr)}};
    EXPECT_EQ(resolveAgencyForNewSalesDocument(client, f.context()), c.expected) << c.name;
  }
}

// A user of two agencies, with neither the multi-company clients nor the client's agency
// setting: the rule gives no agency, and the document keeps the one chosen when the client is
// of it.
TEST(AgencyHelpers, ANewDocumentKeepsTheAgencyChosenWhenItsClientBelongsToIt) {
  struct Case {
    const char* name;
    const char* chosen;        // the document's agency before the client is chosen; nullptr: none
    const char* clientAgency;  // nullptr: the client has none
    bool withClientAgency;
    Value expected;
  };
  // With the setting off, the rule gives no agency to this user, and the document's choice stays
  // only if it equals the client's: a1 with a1 is kept, a2 with a1 is emptied. With the setting
  // on, the client's a1 replaces the chosen a2.
  const std::vector<Case> cases = {
      {"the client's agency chosen: kept", "a1", "a1", false, "a1"},
      {"another agency chosen: emptied, for the user to choose", "a2", "a1", false, nullptr},
      {"none chosen: stays empty", nullptr, "a1", false, nullptr},
      {"a client without agency: emptied", "a1", nullptr, false, nullptr},
      {"the client's agency set to follow the client: it, whatever was chosen", "a2", "a1", true, "a1"},
  };
  for (const auto& c : cases) {
    ClientRulesFixture f;
    f.signIn("u1");
    if (c.withClientAgency) f.setting("contractsWordWithPark", "1", "bit");
    f.load("agency", R"([{"Id":"a1"},{"Id":"a2"}])");
    f.load("userAgency", R"([{"Id":"ua1","UserId":"u1","AgencyId":"a1"},{"Id":"ua2","UserId":"u1","AgencyId":"a2"}])");
    // Document and client are passed as plain records and never stored, so the helper has to work
    // from its arguments and the agency data alone.
    const Record document{{"Id", "q1"}, {"AgencyId", c.chosen ? Value(c.chosen) : Value(nullptr)}};
    const Record client{{"Id", "c1"}, {"AgencyId", c.clientAgency ? Value(c.clientAgency) : Value(nullptr)}};
    EXPECT_EQ(rules::shared::agencyForChosenClient(document, client, f.context()), c.expected) << c.name;
  }
}

TEST(AddressHelpers, ClientAddressOfATypeAndSiteAddress) {
  ClientRulesFixture f;
  // For c1 and delivery, x1 matches but has no address and is passed over, x2 is another client's
  // and x3 another type, so the search ends at x4 with ad4.
  f.load("clientAddress", R"([{"Id":"x1","ClientId":"c1","AddressType":"delivery","AddressId":null},
    {"Id":"x2","ClientId":"c2","AddressType":"delivery","AddressId":"ad2"},
    {"Id":"x3","ClientId":"c1","AddressType":"billing","AddressId":"ad3"},
    {"Id":"x4","ClientId":"c1","AddressType":"delivery","AddressId":"ad4"}])");
  f.load("site", R"([{"Id":"s1","AddressId":"ad7"},{"Id":"s2"}])");
  auto ctx = f.context();
  EXPECT_EQ(rules::findClientAddressIdByType(ctx, "c1", rules::DELIVERY_ADDRESS_TYPE), "ad4");
  EXPECT_EQ(rules::findClientAddressIdByType(ctx, "c1", "other"), std::nullopt);
  EXPECT_EQ(rules::siteAddressId(ctx, "s1"), "ad7");
  // A site without address, an unknown site and an empty id all give nullopt, so callers have one
  // empty case to handle.
  EXPECT_EQ(rules::siteAddressId(ctx, "s2"), std::nullopt);
  EXPECT_EQ(rules::siteAddressId(ctx, "s9"), std::nullopt);
  EXPECT_EQ(rules::siteAddressId(ctx, ""), std::nullopt);
}

TEST(PaymentDispatch, DetailIsDatedWithTheLocalDayAndMissingIdsAreNull) {
  ClientRulesFixture f;
  // 22:30 UTC plus 120 minutes is 00:30 on the 15th. A date cut from the UTC time would say the
  // 14th and fail the check below.
  f.clock.set(1715725800000.0);  // 2024-05-14T22:30Z: already the 15th in Paris
  auto txn = f.engine.createTransactionContext();
  // The quotation is passed as undefined and the appointment as null, to show that both end up as
  // null in the stored detail.
  auto id = rules::createPaymentReceiptDetail(f.context(), *txn, "r1", undefinedValue(), "i1", nullptr, 12.5,
                                              rules::PAYMENT_GAP_TYPES::PRODUCT);
  // The id is optional and is dereferenced below, so the test stops here if nothing was created.
  ASSERT_TRUE(id);
  Value detail = f.record("paymentReceiptDetail", *id);
  EXPECT_EQ(detail["PaymentReceiptId"], "r1");
  EXPECT_TRUE(detail["QuotationId"].is_null());
  EXPECT_EQ(detail["InvoiceId"], "i1");
  EXPECT_TRUE(detail["AppointmentId"].is_null());
  EXPECT_EQ(detail["Amount"], 12.5);
  EXPECT_EQ(detail["Gap"], "P");
  EXPECT_EQ(detail["DispatchingDate"], "2024-05-15");
  EXPECT_TRUE(f.store("paymentReceiptDetail").isItemCreated(*id));
}

TEST(PaymentDispatch, InvoicePaidAmountAndNetToPay) {
  struct Case {
    const char* name;
    const char* receiptType;
    bool balanceOnRemittance;
    double amount;
    double paid;
    double netToPay;
  };
  // The net to pay is the total less the amount paid: 120.5 - (10 + 30) is 80.5. A direct debit,
  // type P, leaves the invoice at 10 and 110.5 while updateBalanceOnSepaRemittance is on, and is
  // counted like a cheque otherwise.
  const std::vector<Case> cases = {
      {"cheque", "C", false, 30, 40, 80.5},
      {"direct debit while the balance moves at remittance", "P", true, 30, 10, 110.5},
      {"direct debit otherwise", "P", false, 30, 40, 80.5},
      {"zero amount", "C", false, 0, 10, 110.5},
      {"unrounded", "C", false, 0.1, 10.1, 110.4},
  };
  for (const auto& c : cases) {
    ClientRulesFixture f;
    if (c.balanceOnRemittance) f.setting("updateBalanceOnSepaRemittance", "true", "bit");
    f.load("invoice", R"([{"Id":"i1","PaidAmount":10,"NetToPay":110.5,"TotalAmountIncludingTax":120.5}])");
    auto txn = f.engine.createTransactionContext();
    Record receipt{{"Id", "r1"}, {"Type", c.receiptType}};
    (void)rules::addInvoicePaidAmount(f.context(), *txn, receipt, f.record("invoice", "i1"), c.amount);
    EXPECT_EQ(f.field("invoice", "i1", "PaidAmount"), c.paid) << c.name;
    // The difference is compared with a tolerance of a few units in the last place, since 120.5 -
    // 10.1 need not be exactly the double nearest to 110.4.
    EXPECT_DOUBLE_EQ(f.field("invoice", "i1", "NetToPay").get<double>(), c.netToPay) << c.name;
  }
  ClientRulesFixture f;
  f.load("invoice", R"([{"Id":"i2"}])");
  auto txn = f.engine.createTransactionContext();
  // An invoice holding nothing but its id: 0 + 25 is paid and 0 - 25 remains, so the net to pay
  // may go below zero.
  EXPECT_TRUE(rules::addInvoicePaidAmount(f.context(), *txn, Record{{"Type", "E"}}, f.record("invoice", "i2"), 25));
  EXPECT_EQ(f.field("invoice", "i2", "PaidAmount"), 25) << "a missing paid amount counts 0";
  EXPECT_EQ(f.field("invoice", "i2", "NetToPay"), -25) << "a missing total counts 0";
}

TEST(PaymentDispatch, DispatchedAndRemainingAmountsOfTheReceipt) {
  ClientRulesFixture f;
  f.load("paymentReceipt", R"([{"Id":"r1","Amount":100,"DispatchedAmount":20},{"Id":"r2"}])");
  auto txn = f.engine.createTransactionContext();
  // The dispatched amount goes from 20 to 50, and what remains is 100 - 50.
  ASSERT_TRUE(rules::addDispatchedAmount(f.context(), *txn, f.record("paymentReceipt", "r1"), 30));
  EXPECT_EQ(f.field("paymentReceipt", "r1", "DispatchedAmount"), 50);
  EXPECT_EQ(f.field("paymentReceipt", "r1", "RemainingAmount"), 50);
  // The receipt is read again, so the sum starts from the stored 50 and reaches 60. The extra
  // fields are written in the same update, and the new Amount is used at once: 200 - 60 is 140,
  // where the old 100 would give 40.
  ASSERT_TRUE(rules::addDispatchedAmount(f.context(), *txn, f.record("paymentReceipt", "r1"), 10,
                                         json(R"({"Amount":200,"Label":"Acompte"})")));
  EXPECT_EQ(f.field("paymentReceipt", "r1", "Amount"), 200);
  EXPECT_EQ(f.field("paymentReceipt", "r1", "Label"), "Acompte");
  EXPECT_EQ(f.field("paymentReceipt", "r1", "RemainingAmount"), 140) << "the extra amount wins over the receipt's";
  // Missing amounts count as 0, so 5 dispatched leaves -5: the remainder is not held at zero.
  ASSERT_TRUE(rules::addDispatchedAmount(f.context(), *txn, f.record("paymentReceipt", "r2"), 5));
  EXPECT_EQ(f.field("paymentReceipt", "r2", "RemainingAmount"), -5);
}

}  // namespace
}  // namespace vorlane::testing
