// The authentication service over HTTP: sign-in with and without a second factor, the
// authenticator set-up, trusted machines, wrong passwords and codes, the password reset
// request, the customer list and the customer switch, and its tokens on the business routes.
#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>

#include "auth/otp.hpp"
#include "qr_reader.hpp"
#include "server_fixture.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver::testing {
namespace {

// The tests drive an in-process server over HTTP, with customers and accounts seeded straight into
// its AuthService by the AuthApi fixture. A password sign-in answers either with a session token
// or with a pending token for the second factor, which the code helper sends back in a header
// together with a one-time code. Session tokens are then tried on a business route through
// businessStatus. The codes are computed here from the shared key and the system clock, as steps
// before or after the current one, so the results depend on the server's window and on which steps
// were already used. Text that is not JSON fails the test and gives a null value.
Value parse(const std::string& s) {
  auto v = parseJson(s);
  EXPECT_TRUE(v.ok()) << s;
  return v.ok() ? std::move(v).value() : Value();
}

// Decodes standard Base64 with its padding. The buffer starts at the length of the text, which is
// more than enough since four characters give at most three bytes, and is then cut to the n bytes
// written. No characters are skipped, so a line break in the text would fail the decoding.
std::string fromBase64(const std::string& text) {
  std::string out(text.size(), '\0');
  size_t n = 0;
  EXPECT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr, &n,
                              nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  out.resize(n);
  return out;
}

// The one-time code step for now, shifted by some seconds. With the 30-second period an offset of
// -90 lands three steps back.
int64_t nowStep(int64_t offsetSeconds = 0) {
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return totpStep(secs + offsetSeconds);
}

// GoogleTest builds a new fixture for each test, so every test has its own server and no lock,
// used code or token carries over from another.
class AuthApi : public ::testing::Test {
 protected:
  AuthApi() : server_(testOptions()) {
    // Seeding goes through the service itself, not over HTTP. The last argument of addAccount
    // decides whether a second factor is required: only julien has one. sam's Support role is what
    // the customer switch test relies on.
    AuthService& auth = server_.app().auth();
    lyon_ = auth.addCustomer("Thermiservice Lyon");
    provence_ = auth.addCustomer("Climatech Provence");
    // Added as inactive, to show who still sees it in the customer list.
    auth.addCustomer("Ancien client", false);
    plainId_ = auth.addAccount("claire", "claire@example.test", "User", lyon_, "pw-claire", false);
    auth.addAccount("julien", "julien@example.test", "User", lyon_, "pw-julien", true);
    auth.addAccount("sam", "sam@example.test", "Support", lyon_, "pw-sam", false);
  }

  HttpResponse post(const std::string& path, const Value& body, std::vector<std::pair<std::string, std::string>> headers = {}) {
    return server_.request("POST", "/auth/" + path, toJsonText(body), headers);
  }
  // Signs in with a right password. Status 200 is expected even when the answer only asks for a
  // second factor or its set-up, so callers look at the body to tell which they got; refused
  // sign-ins go through post instead.
  Value login(const std::string& name, const std::string& password, Value extra = Value::object()) {
    extra["Email"] = name;
    extra["Password"] = password;
    HttpResponse r = post("api/auth/login", extra);
    EXPECT_EQ(r.status, 200) << r.body;
    return parse(r.body);
  }
  // Sends a one-time code with the pending token in its header. body carries further fields, such
  // as RememberMachine.
  HttpResponse code(const std::string& path, const std::string& twoFactorToken, const std::string& value, Value body = Value::object()) {
    body["code"] = value;
    return post(path, body, {{"X-twofactor-token", twoFactorToken}});
  }
  // Runs the set-up of julien's authenticator; gives its raw key and the step its code used.
  struct Authenticator {
    // The decoded bytes, not the Base32 text, as totpCode takes them.
    std::string key;
    // A step's code is accepted once, so later sign-ins have to use another step than this one.
    int64_t usedStep = 0;
  };
  // Walks the whole chain: the sign-in gives a set-up token, initialize trades it for the shared
  // key and a two-factor token, and verify takes that token with the first code.
  Authenticator setUpAuthenticator(bool rememberMachine) {
    Value first = login("julien", "pw-julien", Value{{"RememberMachine", rememberMachine}});
    EXPECT_EQ(first["requiresTwoFactorSetup"], true) << toJsonText(first);
    HttpResponse init = post("api/auth/setup-2fa/initialize", Value{{"setupToken", first["twoFactorSetupToken"]}});
    EXPECT_EQ(init.status, 200) << init.body;
    Value setup = parse(init.body);
    auto key = base32Decode(setup["sharedKey"].get<std::string>());
    EXPECT_TRUE(key && key->size() == 20);
    // Read once and kept, so the step returned is the one the code was made from even if the clock
    // moves on to the next step meanwhile.
    int64_t step = nowStep();
    HttpResponse done = code("api/auth/setup-2fa/verify", setup["twoFactorToken"], totpCode(*key, step));
    EXPECT_EQ(done.status, 200) << done.body;
    return {key.value_or(""), step};
  }
  // 200 when the business routes accept the token, 401 when they do not.
  int businessStatus(const std::string& token) {
    return server_.request("POST", "/api/client/fetch", "{}", {{"Authorization", "Bearer " + token}}).status;
  }

  RunningServer server_;
  // Ids given out by the service while seeding, to compare with those in the answers.
  std::string lyon_, provence_, plainId_;
};

TEST_F(AuthApi, SignInWithoutTwoFactorGivesATokenThatTheBusinessRoutesAccept) {
  // The same account is found by its user name and by its e-mail address, whatever the case of the
  // letters.
  for (const char* name : {"claire", "CLAIRE@example.test"}) {
    Value a = login(name, "pw-claire");
    EXPECT_EQ(a["user"]["id"], plainId_);
    EXPECT_EQ(a["user"]["userName"], "claire");
    EXPECT_EQ(a["user"]["email"], "claire@example.test");
    EXPECT_EQ(a["user"]["role"], "User");
    EXPECT_EQ(a["user"]["customerId"], lyon_);
    EXPECT_EQ(a["user"]["customerName"], "Thermiservice Lyon");
    EXPECT_EQ(a["requiresTwoFactor"], false);
    // No trust was asked for, so no device token is handed out.
    EXPECT_FALSE(a.contains("trustedDeviceToken"));
    // Compared as text, which works because ISO times of one format sort in time order. The
    // server's own clock gives the lower bound.
    EXPECT_GT(a["expires"].get<std::string>(), isoTime(server_.app().auth().now()));
    EXPECT_EQ(businessStatus(a["token"]), 200);
  }
  EXPECT_EQ(businessStatus("made-up"), 401);
}

TEST_F(AuthApi, WrongCredentialsAre401WithAJsonMessage) {
  struct Case {
    const char* name;
    const char* password;
    int status;
  } cases[] = {{"claire", "wrong", 401}, {"nobody", "pw-claire", 401}, {"claire", "", 400}, {"", "pw-claire", 400}};
  // An unknown name gets the same 401 as a wrong password, while an empty name or password is a
  // malformed request and gets 400.
  for (const auto& c : cases) {
    HttpResponse r = post("api/auth/login", Value{{"Email", c.name}, {"Password", c.password}});
    EXPECT_EQ(r.status, c.status) << c.name << "/" << c.password;
    Value body = parse(r.body);
    EXPECT_TRUE(body["message"].is_string()) << r.body;
    EXPECT_FALSE(body.contains("token"));
  }
}

TEST_F(AuthApi, FirstSignInSetsUpTheAuthenticatorThenAskForACodeUnlessTheMachineIsTrusted) {
  // Trust is asked for here, at the password step, and not repeated with the code: the server has
  // to remember it through the set-up until it answers with the trusted device token.
  Value first = login("julien", "pw-julien", Value{{"RememberMachine", true}});
  ASSERT_EQ(first["requiresTwoFactorSetup"], true);
  EXPECT_FALSE(first.contains("token"));
  HttpResponse init = post("api/auth/setup-2fa/initialize", Value{{"setupToken", first["twoFactorSetupToken"]}});
  ASSERT_EQ(init.status, 200) << init.body;
  Value setup = parse(init.body);
  // The image read back as an authenticator app reads it: the account, and the key shown beside it.
  auto uri = readQrPng(fromBase64(setup["qrCodeBase64"]));
  ASSERT_TRUE(uri);
  const std::string prefix = "otpauth://totp/Vorlane:julien@example.test?secret=";
  ASSERT_EQ(uri->substr(0, prefix.size()), prefix) << *uri;
  // The secret runs from the end of the prefix to the first '&', where the other parameters begin.
  const std::string secret = uri->substr(prefix.size(), uri->find('&') - prefix.size());
  EXPECT_NE(uri->find("&issuer=Vorlane"), std::string::npos) << *uri;
  EXPECT_NE(uri->find("&digits=6&period=30"), std::string::npos) << *uri;
  auto key = base32Decode(setup["sharedKey"].get<std::string>());
  ASSERT_TRUE(key);
  // The key in the image and the one shown as text are compared as decoded bytes.
  EXPECT_EQ(base32Decode(secret), key);
  EXPECT_EQ(key->size(), 20u);
  // The set-up token serves once.
  EXPECT_EQ(post("api/auth/setup-2fa/initialize", Value{{"setupToken", first["twoFactorSetupToken"]}}).status, 401);

  // Five steps ahead is 150 seconds in the future, outside the window the server accepts.
  HttpResponse wrong = code("api/auth/setup-2fa/verify", setup["twoFactorToken"], totpCode(*key, nowStep() + 5));
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(parse(wrong.body)["message"], "Invalid code");
  // The same two-factor token works after the wrong code: a refusal does not use it up.
  HttpResponse ok = code("api/auth/setup-2fa/verify", setup["twoFactorToken"], totpCode(*key, nowStep()));
  ASSERT_EQ(ok.status, 200) << ok.body;
  Value signedIn = parse(ok.body);
  EXPECT_EQ(signedIn["user"]["userName"], "julien");
  EXPECT_EQ(businessStatus(signedIn["token"]), 200);
  ASSERT_TRUE(signedIn["trustedDeviceToken"].is_string());

  // The trusted machine skips the code; a strange token or none does not.
  Value trusted = login("julien", "pw-julien", Value{{"TrustedDeviceToken", signedIn["trustedDeviceToken"]}});
  EXPECT_EQ(trusted["user"]["userName"], "julien");
  EXPECT_EQ(businessStatus(trusted["token"]), 200);
  // Both sign-ins have the right password, so they get a 200 that asks for the code but carries no
  // user.
  for (Value extra : {Value::object(), Value{{"TrustedDeviceToken", "forged"}}}) {
    Value again = login("julien", "pw-julien", extra);
    EXPECT_EQ(again["requiresTwoFactor"], true) << toJsonText(again);
    EXPECT_FALSE(again.contains("user"));
  }
}

TEST_F(AuthApi, RefusedCodesAnswerJsonWithoutUser) {
  auto [key, used] = setUpAuthenticator(false);
  Value second = login("julien", "pw-julien");
  ASSERT_EQ(second["requiresTwoFactor"], true);
  const std::string token = second["twoFactorToken"];
  // The first three cases have a valid pending token and a bad code; the last two have a code for
  // the coming step, so only the token can be the reason for the refusal. The replayed code is
  // recent enough for the window and is refused because the set-up already used its step.
  struct Case {
    std::string what, pending, code;
    int status;
  } cases[] = {
      {"stale code", token, totpCode(key, nowStep(-90)), 401},
      {"replayed code of the set-up", token, totpCode(key, used), 401},
      {"not six digits", token, "12345", 401},
      {"unknown two-factor token", "forged", totpCode(key, nowStep() + 1), 401},
      {"no two-factor token", "", totpCode(key, nowStep() + 1), 401},
  };
  // At most three of these can count as wrong codes for julien, below the fifth that locks the
  // second factor, so the right code that follows can still pass.
  for (const auto& c : cases) {
    HttpResponse r = code("api/auth/login/2fa", c.pending, c.code);
    EXPECT_EQ(r.status, c.status) << c.what;
    Value body = parse(r.body);
    EXPECT_FALSE(body.contains("user")) << c.what;
    EXPECT_TRUE(body["message"].is_string()) << c.what;
  }
  // The next step is within the window and was never used.
  HttpResponse ok = code("api/auth/login/2fa", token, totpCode(key, used + 1), Value{{"RememberMachine", true}});
  // The same pending token succeeds after the refusals above, which did not consume it.
  ASSERT_EQ(ok.status, 200) << ok.body;
  EXPECT_EQ(parse(ok.body)["user"]["userName"], "julien");
  EXPECT_TRUE(parse(ok.body)["trustedDeviceToken"].is_string());
  // A two-factor token serves one sign-in.
  EXPECT_EQ(code("api/auth/login/2fa", token, totpCode(key, used + 2)).status, 401);
}

TEST_F(AuthApi, TooManyWrongCodesLockTheSecondFactor) {
  const std::string key = setUpAuthenticator(false).key;
  const std::string token = login("julien", "pw-julien")["twoFactorToken"];
  // Seven steps ahead is 210 seconds, far enough that the code stays outside the window while the
  // test runs.
  const std::string bad = totpCode(key, nowStep() + 7);
  // Four wrong codes are plain refusals; the fifth reaches the limit and already answers 429
  // itself.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(code("api/auth/login/2fa", token, bad).status, 401) << i;
  HttpResponse fifth = code("api/auth/login/2fa", token, bad);
  EXPECT_EQ(fifth.status, 429);
  EXPECT_EQ(parse(fifth.body)["message"], "Too many attempts, try again later");
  // Locked: a new sign-in's right code is refused too.
  const std::string fresh = login("julien", "pw-julien")["twoFactorToken"];
  HttpResponse locked = code("api/auth/login/2fa", fresh, totpCode(key, nowStep() + 1));
  EXPECT_EQ(locked.status, 429);
  EXPECT_FALSE(parse(locked.body).contains("user"));
}

// No mail transport: the reset is refused, never said sent, and alike for known and unknown
// addresses.
TEST_F(AuthApi, ForgotPasswordIsRefusedWithoutAMailTransportAlikeForKnownAndUnknownAddresses) {
  HttpResponse known = post("api/users/forgot-password", Value{{"Email", "claire@example.test"}});
  HttpResponse unknown = post("api/users/forgot-password", Value{{"Email", "nobody@example.test"}});
  EXPECT_EQ(known.status, 503);
  // The whole bodies are compared, since any difference would tell whether an address has an
  // account.
  EXPECT_EQ(known.body, unknown.body);
  EXPECT_EQ(parse(known.body)["message"], "Impossible d'envoyer l'email de réinitialisation");
  // A request without an address gets 400 and not 503, so the input is checked before the missing
  // mail transport is reported.
  HttpResponse missing = post("api/users/forgot-password", Value::object());
  EXPECT_EQ(missing.status, 400);
  EXPECT_TRUE(parse(missing.body)["message"].is_string());
}

TEST_F(AuthApi, CustomersAndTheCustomerSwitch) {
  // Gives the names in the order the server sends them, with inactive customers marked.
  auto customers = [&](const std::string& token) {
    HttpResponse r = server_.request("GET", "/auth/api/customers", "", {{"Authorization", "Bearer " + token}});
    EXPECT_EQ(r.status, 200) << r.body;
    std::vector<std::string> names;
    for (const auto& c : parse(r.body)) names.push_back(c["name"].get<std::string>() + (c["isActive"] ? "" : " (inactive)"));
    return names;
  };
  auto switchTo = [&](const std::string& token, const std::string& id) {
    return post("api/auth/switch-customer", Value{{"customerId", id}}, {{"Authorization", "Bearer " + token}});
  };
  const std::string claire = login("claire", "pw-claire")["token"];
  const std::string sam = login("sam", "pw-sam")["token"];
  EXPECT_EQ(customers(claire), (std::vector<std::string>{"Thermiservice Lyon"}));
  // Support sees every customer, inactive ones included, sorted by name: they were added as
  // Thermiservice Lyon, Climatech Provence, Ancien client.
  EXPECT_EQ(customers(sam), (std::vector<std::string>{"Ancien client (inactive)", "Climatech Provence", "Thermiservice Lyon"}));

  // A plain user may not switch even to an existing customer. For sam an unknown id gets the same
  // 403, not a 404.
  EXPECT_EQ(switchTo(claire, provence_).status, 403);
  EXPECT_EQ(switchTo(sam, "no-such-customer").status, 403);
  EXPECT_EQ(server_.request("GET", "/auth/api/customers").status, 401);

  HttpResponse switched = switchTo(sam, provence_);
  ASSERT_EQ(switched.status, 200) << switched.body;
  Value a = parse(switched.body);
  // The answer is a full sign-in for the other customer: the account keeps its role and gets a new
  // token.
  EXPECT_EQ(a["user"]["customerId"], provence_);
  EXPECT_EQ(a["user"]["customerName"], "Climatech Provence");
  EXPECT_EQ(a["user"]["role"], "Support");
  EXPECT_EQ(businessStatus(a["token"]), 200);
  EXPECT_EQ(businessStatus(sam), 401);  // the old token gave way
}

}  // namespace
}  // namespace vorlane::devserver::testing
