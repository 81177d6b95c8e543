// The billing server actions: invoices made from delivery notes (only the notes that may be
// invoiced, each note's lines copied with their tree, the note tied to its invoice) and the
// refund of a receipt's remainder (only under the "TRELM47" company, only for a saved receipt
// with a remainder that is not cancelled, transferred or deposited). Each refusal makes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "server_fixture.hpp"

namespace vorlane::devserver::testing {
namespace {

// Only kOpen can be invoiced. kInvoiced already has an invoice, kPending is marked as pending,
// kZero totals 0, and kMissing is never created, for notes as for banks and receipts.
const std::string kOpen = "0190a000-0000-7000-8000-0000000b0001";
const std::string kInvoiced = "0190a000-0000-7000-8000-0000000b0002";
const std::string kPending = "0190a000-0000-7000-8000-0000000b0003";
const std::string kZero = "0190a000-0000-7000-8000-0000000b0004";
const std::string kMissing = "0190a000-0000-7000-8000-0000000b00ff";
const std::string kBank = "0190a000-0000-7000-8000-0000000ba001";
const std::string kReceipt = "0190a000-0000-7000-8000-0000000c0001";

class BillingActions : public SignedInServerTest {
 protected:
  BillingActions() {
    // kOpen's amounts agree with each other, 100 + 20 = 120, and the invoice is expected to carry
    // the 120 over.
    ok("POST", "/api/deliverynote",
       R"([{"Id":")" + kOpen + R"(","DeliveryNoteNumber":"BL1","Name":"Chaufferie","TotalAmountExcludingTax":100,"TotalAmountVat":20,"TotalAmountIncludingTax":120},)"
       R"({"Id":")" + kInvoiced + R"(","DeliveryNoteNumber":"BL2","TotalAmountIncludingTax":50,"InvoiceId":"0190a000-0000-7000-8000-0000000f0001"},)"
       R"({"Id":")" + kPending + R"(","DeliveryNoteNumber":"BL3","TotalAmountIncludingTax":50,"InvoicingPending":true},)"
       R"({"Id":")" + kZero + R"(","DeliveryNoteNumber":"BL4","TotalAmountIncludingTax":0}])");
    // A two-level tree: "Vanne" names "Kit" as its parent, which lets the test see whether the
    // parent link is moved to the copied line.
    ok("POST", "/api/deliverynoteline",
       R"([{"Id":"dl-kit","DeliveryNoteId":")" + kOpen + R"(","Type":"O","Label":"Kit","Level":0,"Position":"a0","Quantity":1,"TotalAmount":100},)"
       R"({"Id":"dl-vanne","DeliveryNoteId":")" + kOpen + R"(","ParentId":"dl-kit","Type":"P","Label":"Vanne","Level":1,"Position":"a0","Quantity":2,"TotalAmount":100}])");
    ok("POST", "/api/bank", R"([{"Id":")" + kBank + R"(","Name":"Banque"}])");
  }

  // Counts the rows of one page of 5000, so the figure is exact only while the table holds no more
  // than that.
  std::size_t count(const std::string& entity) { return ok("POST", "/api/" + entity + "/fetch", R"({"PageSize":5000})")["Data"].size(); }

};

TEST_F(BillingActions, OnlyTheInvoiceableNotesAreInvoicedEachWithItsLinesTree) {
  // Taken first so that the test checks the difference, whatever invoices exist already.
  const std::size_t before = count("invoice");
  // Five notes are asked for and one invoice comes back; the other four are skipped and the
  // request still answers 200.
  HttpResponse r = post("/api/invoice/generate-from-delivery-notes",
                        R"({"invoiceDate":"2026-03-10","deliveryNoteIds":[")" + kOpen + R"(",")" + kInvoiced + R"(",")" + kPending +
                            R"(",")" + kZero + R"(",")" + kMissing + R"("]})");
  ASSERT_EQ(r.status, 200) << r.body;
  const Value created = json(r)["createdInvoiceIds"];
  ASSERT_EQ(created.size(), 1u);
  const std::string invoiceId = created[0].get<std::string>();
  EXPECT_EQ(count("invoice"), before + 1);
  const Value invoice = record("invoice", invoiceId);
  // The invoice number is expected to be "F-" followed by the note's own number, BL1.
  EXPECT_EQ(invoice["InvoiceNumber"], "F-BL1");
  // The day sent as "2026-03-10" is stored as a date-time at midnight.
  EXPECT_EQ(invoice["Date"], "2026-03-10T00:00:00");
  EXPECT_EQ(invoice["TotalAmountIncludingTax"], 120);
  EXPECT_EQ(invoice["NetToPay"], 120);
  // The tie is checked from the note's side too, since it is what keeps the note from being
  // invoiced again below.
  EXPECT_EQ(record("deliverynote", kOpen)["InvoiceId"], invoiceId);
  EXPECT_TRUE(record("deliverynote", kPending)["InvoiceId"].is_null());
  // The member line hangs under the copy of its composite.
  const Value lines = rows("invoiceline", "InvoiceId", invoiceId);
  ASSERT_EQ(lines.size(), 2u);
  // Keyed by label because the copies have ids of their own and their order is not assumed.
  std::map<std::string, Value> byLabel;
  for (const Value& l : lines) byLabel[l["Label"].get<std::string>()] = l;
  EXPECT_TRUE(byLabel["Kit"]["ParentId"].is_null());
  // The parent must be the copied Kit's id; a ParentId taken over unchanged would still say
  // "dl-kit" and fail here.
  EXPECT_EQ(byLabel["Vanne"]["ParentId"], byLabel["Kit"]["Id"]);
  EXPECT_EQ(byLabel["Vanne"]["Quantity"], 2);

  // Invoiced now, the same note is not invoiced twice.
  r = post("/api/invoice/generate-from-delivery-notes", R"({"invoiceDate":"2026-03-11","deliveryNoteIds":[")" + kOpen + R"("]})");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_TRUE(json(r)["createdInvoiceIds"].empty());
  EXPECT_EQ(count("invoice"), before + 1);
}

TEST_F(BillingActions, BadInvoicingRequestsAreRefusedAndMakeNothing) {
  const std::size_t before = count("invoice");
  // signedIn is handed to post, and false sends the request without a token. The name appears only
  // in the failure message.
  struct Case {
    const char* name;
    std::string body;
    bool signedIn;
    int status;
  } cases[] = {
      {"no token", R"({"invoiceDate":"2026-03-10","deliveryNoteIds":[")" + kOpen + R"("]})", false, 401},
      {"no ids", R"({"invoiceDate":"2026-03-10"})", true, 400},
      {"an id that is not a UUID", R"({"invoiceDate":"2026-03-10","deliveryNoteIds":[")" + kOpen + R"(","1' OR '1'='1"]})", true, 400},
      {"a date that is not a day", R"({"invoiceDate":"10/03/2026","deliveryNoteIds":[")" + kOpen + R"("]})", true, 400},
      {"not JSON", "{", true, 400},
  };
  for (const Case& c : cases) {
    HttpResponse r = post("/api/invoice/generate-from-delivery-notes", c.body, c.signedIn);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
  }
  // Checked once after all the cases, so one invoice made by any of them fails the test. The
  // bad-id case also lists the valid kOpen, which shows that the whole request is refused and not
  // just the bad id.
  EXPECT_EQ(count("invoice"), before);
  EXPECT_TRUE(record("deliverynote", kOpen)["InvoiceId"].is_null());
}

// Adds the company parameter and the receipts to the billing records, with helpers whose defaults
// describe a refund that should succeed; a test then changes only what it is about.
class Refunds : public BillingActions {
 protected:
  // Writes the record as given: made the first time, changed after.
  void put(const std::string& entity, Value fields) {
    // Looks the record up by Id to choose between PATCH and POST, so fields must hold a string Id.
    const bool known = !rows(entity, "Id", fields["Id"].get<std::string>()).empty();
    ok(known ? "PATCH" : "POST", "/api/" + entity, toJsonText(Value::array({fields})));
  }
  // The fixed Id makes a second call change the same parameter instead of adding another, which
  // lets one test switch the value between cases.
  void specific(const std::string& value) {
    put("parameter", Value{{"Id", "0190a000-0000-7000-8000-0000000e0001"}, {"Name", "specific"}, {"Value", value}, {"Type", "string"}});
  }
  // A saved cheque of 100 of which 60 is dispatched, with the given fields changed.
  void receipt(const std::string& id = kReceipt, const Value& changed = Value::object()) {
    // The amounts must stay coherent: 100 - 60 leaves the 40 that the refund is expected to
    // return.
    Value r{{"Id", id}, {"Type", "C"}, {"Amount", 100}, {"DispatchedAmount", 60}, {"RemainingAmount", 40}, {"ClientId", "C1"},
            {"Cancelled", false}, {"TransferredtoAcoounting", false}, {"BankDepositId", nullptr}};
    // Overrides replace the defaults key by key. A case that changes DispatchedAmount must
    // therefore set RemainingAmount as well, since neither is worked out from the other here.
    for (auto it = changed.begin(); it != changed.end(); ++it) r[it.key()] = it.value();
    ok("POST", "/api/paymentreceipt", toJsonText(Value::array({r})));
  }
  std::string body(const std::string& date = "2026-03-10", const std::string& bank = kBank) {
    return R"({"date":")" + date + R"(","companyBankId":")" + bank + R"("})";
  }
  // Receipts made by receipt() have type "C" unless overridden, so only the transfers of type "V"
  // are counted.
  std::size_t refunds() { return rows("paymentreceipt", "Type", "V").size(); }
};

TEST_F(Refunds, TheRemainderBecomesATransferOfTheOppositeAmount) {
  specific("TRELM47");
  receipt();
  HttpResponse r = post("/api/paymentReceipt/" + kReceipt + "/refund-remainder", body());
  ASSERT_EQ(r.status, 200) << r.body;
  const Value refund = record("paymentreceipt", json(r)["refundReceiptId"].get<std::string>());
  EXPECT_EQ(refund["Type"], "V");
  // The refund carries the remainder with its sign reversed: 40 left on the cheque gives -40.
  EXPECT_EQ(refund["Amount"], -40);
  EXPECT_EQ(refund["RemainingAmount"], 0);
  EXPECT_EQ(refund["CompanyBankId"], kBank);
  EXPECT_EQ(refund["ClientId"], "C1");
  const Value refunded = record("paymentreceipt", kReceipt);
  // The refunded 40 is added to the 60 already dispatched, which brings the cheque to its full 100
  // and its remainder to 0.
  EXPECT_EQ(refunded["DispatchedAmount"], 100);
  EXPECT_EQ(refunded["RemainingAmount"], 0);
  // Nothing is left to refund.
  EXPECT_EQ(post("/api/paymentReceipt/" + kReceipt + "/refund-remainder", body()).status, 409);
  // Still one refund after the second call, so the 409 came without writing another.
  EXPECT_EQ(refunds(), 1u);
}

TEST_F(Refunds, WhatThePageOnlyShowsIsCheckedAgain) {
  // An empty target stands for the receipt made for the case, and a null code means that only the
  // status is checked. The changed fields are laid over the default receipt.
  struct Case {
    const char* name;
    std::string specificValue;
    Value changed;
    std::string target;
    std::string body;
    bool signedIn;
    int status;
    const char* code;
  } cases[] = {
      {"no token", "TRELM47", Value::object(), "", body(), false, 401, nullptr},
      {"another company", "", Value::object(), "", body(), true, 403, "RefundNotEnabled"},
      {"cancelled", "TRELM47", Value{{"Cancelled", true}}, "", body(), true, 409, "ReceiptCancelled"},
      {"transferred", "TRELM47", Value{{"TransferredtoAcoounting", true}}, "", body(), true, 409, "ReceiptTransferred"},
      {"deposited", "TRELM47", Value{{"BankDepositId", "0190a000-0000-7000-8000-0000000d0001"}}, "", body(), true, 409, "ReceiptDeposited"},
      {"nothing left", "TRELM47", Value{{"DispatchedAmount", 100}, {"RemainingAmount", 0}}, "", body(), true, 409, "NoRemainder"},
      {"unknown receipt", "TRELM47", Value::object(), kMissing, body(), true, 404, "NotFound"},
      {"a receipt id that is not a UUID", "TRELM47", Value::object(), "r1", body(), true, 400, "BadRequestException"},
      {"unknown bank", "TRELM47", Value::object(), "", body("2026-03-10", kMissing), true, 400, "BadRequestException"},
      {"a date that is not a day", "TRELM47", Value::object(), "", body("demain"), true, 400, "BadRequestException"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case on a receipt of its own: a cancelled or deposited one is not changed back.
    char id[40];
    // The number is padded to three digits to keep the last group at twelve characters, as a UUID
    // needs: the first case gets "0000000c1001". The 36 characters and the terminator fit in the
    // 40 bytes.
    std::snprintf(id, sizeof id, "0190a000-0000-7000-8000-0000000c1%03d", ++n);
    // Set again for each case because the parameter outlives the loop's turn; without it a case
    // would run under the previous one's value.
    specific(c.specificValue);
    receipt(id, c.changed);
    // The unknown and malformed ids replace only the address called; a receipt is still created,
    // so the checks below have a record to read.
    const std::string target = c.target.empty() ? std::string(id) : c.target;
    HttpResponse r = post("/api/paymentReceipt/" + target + "/refund-remainder", c.body, c.signedIn);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
    if (c.code) {
      EXPECT_EQ(json(r)["ErrorCode"], c.code) << c.name;
    }
    // The count covers the whole table, so it must stay at 0 through all the cases, and a refund
    // made by one would fail the later ones too.
    EXPECT_EQ(refunds(), 0u) << c.name;
    const Value kept = record("paymentreceipt", id);
    // The remainder must be what the case started with: 0 for "nothing left", which overrides it,
    // and the default 40 for the others.
    EXPECT_EQ(kept["RemainingAmount"], c.changed.contains("RemainingAmount") ? c.changed["RemainingAmount"] : Value(40)) << c.name;
  }
}

}  // namespace
}  // namespace vorlane::devserver::testing
