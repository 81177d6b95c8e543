// The mail outbox: the addresses a mail may go to, the message files it keeps, a password
// reset and a quotation sent by e-mail written there (with the quotation as a PDF), and the
// refusals that write nothing.
#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "mail/mail_outbox.hpp"
#include "server_fixture.hpp"

namespace vorlane::devserver::testing::mail_outbox_test {
namespace {

namespace fs = std::filesystem;

// An address with the verdict isMailAddress must give for it; one row makes one test.
struct AddressCase {
  const char* address;
  bool valid;
};

class MailAddress : public ::testing::TestWithParam<AddressCase> {};

// The address is printed on failure because a generated test name carries just the row's index.
TEST_P(MailAddress, OnlyOnePlainAddressIsAccepted) { EXPECT_EQ(isMailAddress(GetParam().address), GetParam().valid) << GetParam().address; }

// The accepted rows have a dot and a plus before the @ and a hyphen in the domain. The refused
// ones lack the @ or what stands on one side of it, have a domain without a dot, a space, a second
// @, two dots in a row, or a display name around the address. The row with a line break would add
// a Bcc header if it were copied into a To line.
INSTANTIATE_TEST_SUITE_P(Cases, MailAddress,
                         ::testing::Values(AddressCase{"claire@example.test", true}, AddressCase{"c.durand+devis@thermi-service.fr", true},
                                           AddressCase{"claire", false}, AddressCase{"", false}, AddressCase{"@example.test", false},
                                           AddressCase{"claire@", false}, AddressCase{"claire@localhost", false},
                                           AddressCase{"claire durand@example.test", false}, AddressCase{"a@b@example.test", false},
                                           AddressCase{"claire@example.test\r\nBcc: x@evil.test", false},
                                           AddressCase{"Claire <claire@example.test>", false}, AddressCase{"claire..d@example.test", false},
                                           AddressCase{"claire@example..test", false}));

std::string readFile(const fs::path& path) {
  // Binary mode hands the bytes over as stored, since the searches in the tests spell out the CR
  // LF pairs.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  // With an error code a folder that does not exist gives an empty list instead of an exception.
  // The refusal tests need that, as the outbox folder may be absent when they look.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
  // A directory is walked in no set order, so the paths are sorted to give the same list on each
  // run.
  std::sort(out.begin(), out.end());
  return out;
}

// The body of the message file's section whose Content-Type starts so.
std::string sectionBody(const std::string& mail, const std::string& contentType) {
  // Only the start of the value is compared, so parameters such as a charset may follow the type.
  const auto at = mail.find("Content-Type: " + contentType);
  if (at == std::string::npos) return {};
  // An empty line ends the section's headers; the 4 steps over its CR LF CR LF to the first byte
  // of the body.
  const auto start = mail.find("\r\n\r\n", at) + 4;
  // The CR LF before the two dashes belongs to the multipart delimiter, so it is not counted in
  // the body. Without a delimiter the body runs to the end of the mail.
  const auto end = mail.find("\r\n--", start);
  return mail.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Decodes base64 that was wrapped into lines; text that does not decode gives an empty string. The
// line breaks are taken out first because the decoder is given no characters to ignore and would
// stop at one.
std::string fromBase64Lines(std::string text) {
  std::erase(text, '\r');
  std::erase(text, '\n');
  // Four characters decode to three bytes at most, so a buffer as long as the text is enough. The
  // decoder reports the real length in n: "QUJDRA==" takes a buffer of 8 and leaves n at 4, to
  // which the buffer is then cut.
  std::string out(text.size(), '\0');
  size_t n = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr, &n, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return {};
  out.resize(n);
  return out;
}

// A running server that writes its mails to a folder of this process and knows one account. The
// folder is removed after each test, so the counts of files start from zero.
class Outbox : public SignedInServerTest {
 protected:
  // The base class has started its server by the time this body runs, so the account is added to a
  // live app. dir() is static and can therefore be called before the object exists.
  Outbox() : SignedInServerTest(std::nullopt, dir().string()) {
    server_.app().auth().addAccount("claire", "claire@example.test", "User", server_.app().auth().addCustomer("Thermiservice"), "pw", false);
  }
  ~Outbox() override { fs::remove_all(dir()); }
  // The process id keeps two test runs on one machine out of each other's folder. The path is
  // computed once, so the server, the tests and the destructor agree on it.
  static fs::path dir() {
    static const fs::path d = fs::temp_directory_path() / ("vorlane-outbox-" + std::to_string(::getpid()));
    return d;
  }
  // Goes out without a token, since someone who forgot a password cannot be signed in. Writing the
  // body with toJsonText escapes a line break in the address, so it reaches the server as part of
  // the value.
  HttpResponse reset(const std::string& email) {
    return server_.request("POST", "/auth/api/users/forgot-password", toJsonText(Value{{"Email", email}}));
  }
};

TEST_F(Outbox, APasswordResetIsKeptAsOneMailToTheAccountWithItsLink) {
  // Capitals and surrounding spaces differ from the stored address on purpose: the account must
  // still be found, and the To line must carry the stored spelling.
  HttpResponse r = reset(" Claire@Example.test ");
  ASSERT_EQ(r.status, 200) << r.body;
  const auto files = filesIn(dir());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".eml");
  // Masking with perms::all leaves the nine read, write and execute bits, so equality means mode
  // 0600: the mail holds a reset link and no other user of the machine may read it.
  EXPECT_EQ(fs::status(files[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const std::string mail = readFile(files[0]);
  EXPECT_NE(mail.find("\r\nTo: <claire@example.test>\r\n"), std::string::npos) << mail;
  // This is how an encoded word in UTF-8 and base64 begins, the form mail headers use for text
  // outside ASCII.
  EXPECT_NE(mail.find("Subject: =?UTF-8?B?"), std::string::npos) << mail;
  EXPECT_NE(mail.find("Bonjour claire,"), std::string::npos) << mail;
  // The link is looked for in the raw file, so this part of the mail must be written unencoded and
  // the link must not be broken over two lines.
  EXPECT_NE(mail.find("http://127.0.0.1:5080/auth/reset-password?token="), std::string::npos) << mail;
}

// An address of no account is answered as a known one, so that the answer tells no one which
// accounts exist; nothing is written for it, nor for an address that is not one.
TEST_F(Outbox, AnUnknownAddressIsAnsweredAlikeAndAnInvalidOneRefusedAndNothingIsWritten) {
  // The known address is asked first, to have an answer the unknown one can be compared with.
  HttpResponse known = reset("claire@example.test");
  // The known address has just had its mail written. Removing the folder makes the final check
  // speak of the later requests alone.
  fs::remove_all(dir());
  HttpResponse unknown = reset("nobody@example.test");
  EXPECT_EQ(unknown.status, known.status);
  EXPECT_EQ(unknown.body, known.body);
  for (const char* bad : {"claire", "", "claire@example.test\r\nBcc: x@evil.test"}) {
    HttpResponse r = reset(bad);
    EXPECT_EQ(r.status, 400) << bad;
    EXPECT_EQ(SignedInServerTest::json(r)["message"], "Impossible d'envoyer l'email de réinitialisation") << bad;
  }
  EXPECT_TRUE(filesIn(dir()).empty());
}

// Adds an agency and three clients that differ in their address: a usable one, none, and a text
// that is not an address. A quotation reaches one of them through SiteClientId or PayingClientId.
class QuotationMail : public Outbox {
 protected:
  QuotationMail() {
    ok("POST", "/api/agency", R"([{"Id":")" + kAgency + R"(","Name":"Thermiservice Lyon"}])");
    ok("POST", "/api/client",
       R"([{"Id":")" + kClient + R"(","Reference":"C0042","Email":"m.bernard@example.test"},{"Id":")" + kNoMail + R"(","Reference":"C0043"},)"
       R"({"Id":")" + kBadMail + R"(","Reference":"C0044","Email":"bernard at example"}])");
    // Ties the client with the usable address to a site client, so it must come after the clients.
    ok("POST", "/api/siteclient", R"([{"Id":")" + kSiteClient + R"(","ClientId":")" + kClient + R"("}])");
  }
  // Creates a quotation and hands its id back. The extra text is pasted into the JSON right after
  // the last amount, so it must start with a comma or be empty.
  std::string quotation(const std::string& id, const std::string& extra) {
    ok("POST", "/api/quotation",
       R"([{"Id":")" + id + R"(","QuotationNumber":"D2026017","AgencyId":")" + kAgency + R"(","Date":"2026-01-20T00:00:00",)"
       R"("TotalAmountExcludingTax":1500,"TotalVatAmount":300,"TotalAmountIncludingTax":1800)" + extra + "}]");
    return id;
  }
  // The table of refusals below writes the ids of the site client and of the two clients without a
  // usable address as literals; a change here has to be made there too.
  static inline const std::string kAgency = "0190a000-0000-7000-8000-0000000e0001";
  static inline const std::string kClient = "0190a000-0000-7000-8000-0000000e0002";
  static inline const std::string kNoMail = "0190a000-0000-7000-8000-0000000e0003";
  static inline const std::string kBadMail = "0190a000-0000-7000-8000-0000000e0004";
  static inline const std::string kSiteClient = "0190a000-0000-7000-8000-0000000e0005";
};

TEST_F(QuotationMail, ACompletedQuotationGoesToItsClientWithItsPdfAndIsStampedAsSent) {
  // No paying client is named, so the address has to be found by way of the site client, its
  // ClientId and that client's Email.
  const std::string q = quotation("0190a000-0000-7000-8000-0000000e0101", R"(,"Completed":true,"SiteClientId":")" + std::string(kSiteClient) + "\"");
  ok("POST", "/api/quotationline",
     R"([{"Id":"0190a000-0000-7000-8000-0000000e0201","QuotationId":")" + q + R"(","Type":"P","Label":"Chaudière à condensation","Position":"a0","Quantity":1,"NetPrice":1500,"Amount":1500}])");
  HttpResponse r = post("/api/quotation/" + q + "/send-email");
  ASSERT_EQ(r.status, 200) << r.body;
  const auto files = filesIn(dir());
  ASSERT_EQ(files.size(), 1u);
  const std::string mail = readFile(files[0]);
  EXPECT_NE(mail.find("\r\nTo: <m.bernard@example.test>\r\n"), std::string::npos) << mail;
  // The line ends on both sides make this a match of the whole header line, with nothing before or
  // after the subject.
  EXPECT_NE(mail.find("\r\nSubject: Devis D2026017\r\n"), std::string::npos) << mail;
  EXPECT_NE(mail.find("From: Thermiservice Lyon <"), std::string::npos) << mail;
  // Amounts are written the French way: 1800 becomes 1800,00 with a decimal comma, two digits and
  // no thousands separator.
  EXPECT_NE(sectionBody(mail, "text/plain").find("notre devis D2026017 d'un montant de 1800,00 EUR TTC"), std::string::npos) << mail;
  EXPECT_NE(mail.find("Content-Disposition: attachment; filename=\"Devis D2026017.pdf\""), std::string::npos) << mail;
  const std::string pdf = fromBase64Lines(sectionBody(mail, "application/pdf"));
  // Searching backwards from position 0 can match at the very start alone, so the PDF signature
  // has to be the first bytes of the attachment.
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_NE(pdf.find("(Devis D2026017) Tj"), std::string::npos);
  // The accented letters are one byte each here (e8 and e0), not the two bytes of the UTF-8 that
  // was posted. Finding the line as it stands also means that the page content is not compressed.
  EXPECT_NE(pdf.find("(Chaudi\xe8re \xe0 condensation : 1,00 x 1500,00 = 1500,00 EUR HT) Tj"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  // The quotation is fetched again, so the stamp must have been stored and not just returned.
  const Value stamped = record("quotation", q);
  EXPECT_TRUE(stamped["EmailDate"].is_string()) << stamped.dump();
  EXPECT_EQ(stamped["EmailUserId"], kDevAdminUserId);
}

// One refused sending: the JSON given to quotation() as its extra text, then the status and error
// code expected. The name ends up in the test's name, where letters and digits are allowed but
// spaces are not.
struct Refusal {
  const char* name;
  const char* extra;
  int status;
  const char* code;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test beside the one QuotationMail already derives from.
class QuotationMailRefusal : public QuotationMail, public ::testing::WithParamInterface<Refusal> {};

TEST_P(QuotationMailRefusal, NothingIsWrittenNorStamped) {
  const Refusal& c = GetParam();
  const std::string q = quotation("0190a000-0000-7000-8000-0000000e0102", c.extra);
  HttpResponse r = post("/api/quotation/" + q + "/send-email");
  EXPECT_EQ(r.status, c.status) << r.body;
  EXPECT_EQ(json(r)["ErrorCode"], c.code);
  EXPECT_TRUE(filesIn(dir()).empty());
  const Value after = record("quotation", q);
  // A field left out and a field set to null both count as not stamped.
  EXPECT_TRUE(!after.contains("EmailDate") || after["EmailDate"].is_null()) << after.dump();
}

// The first row has a client with an address but is not completed, a conflict with its state
// (409). The others are completed but lead to a client without an address, to an invalid address
// or to no client (422); having no client gives the same code as having no address.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotationMailRefusal,
    ::testing::Values(Refusal{"NotCompleted", R"(,"SiteClientId":"0190a000-0000-7000-8000-0000000e0005")", 409, "QuotationNotCompleted"},
                      Refusal{"ClientWithoutAddress", R"(,"Completed":true,"PayingClientId":"0190a000-0000-7000-8000-0000000e0003")", 422,
                              "RecipientEmailMissing"},
                      Refusal{"ClientAddressInvalid", R"(,"Completed":true,"PayingClientId":"0190a000-0000-7000-8000-0000000e0004")", 422,
                              "RecipientEmailInvalid"},
                      Refusal{"NoClient", R"(,"Completed":true)", 422, "RecipientEmailMissing"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlane::devserver::testing::mail_outbox_test
