// Authentication service routes and their SQLite tables.
#include "auth/auth_service.hpp"

#include <sodium.h>

#include <ctime>
#include <future>
#include <iostream>
#include <stdexcept>

#include "actions/action_support.hpp"
#include "auth/otp.hpp"
#include "auth/qr_png.hpp"
#include "vorlane/entities/id.hpp"

namespace vorlane::devserver {

namespace {

using actions::reply;
using actions::stringOf;
using actions::flag;

// Signs users in and keeps their sessions in SQLite. handle sends each request to its route: login
// checks the password and answers with a bearer token, or with a short-lived pending token when a
// second factor is due. That pending token leads through initializeSetup, if there is no
// authenticator yet, to verifyCode, which issues the bearer token. session turns a bearer token
// back into a principal for the routes that need one. Tokens are stored as hashes, and times are
// kept in Unix milliseconds taken from now().
constexpr const char* kIssuer = "Vorlane";

HttpResponse refusal(int status, const std::string& message) {
  Value v = Value::object();
  v["message"] = message;
  return reply(status, v);
}

// The two role sets differ on purpose of use: Support sees every customer without being an admin,
// while Admin is an admin who sees only customers it is a member of.
bool seesAllCustomers(const std::string& role) { return role == "SuperAdmin" || role == "Support"; }
bool isAdminRole(const std::string& role) { return role == "SuperAdmin" || role == "Admin"; }

std::string generatedPassword() {
  // Leaves out l, o, I, O, 0 and 1, which are easily misread when a password is copied by hand.
  static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string out;
  // The array's size counts the terminating NUL, hence the minus one. randombytes_uniform picks
  // without the bias that a plain modulo would bring.
  for (int i = 0; i < 14; ++i) out.push_back(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
  return out;
}

// The key as authenticator apps show it: lower case, in groups of four.
std::string groupedKey(const std::string& base32) {
  std::string out;
  for (size_t i = 0; i < base32.size(); ++i) {
    // "ABCDEFGH" becomes "abcd efgh"; the test on i keeps a space from leading the text.
    if (i && i % 4 == 0) out.push_back(' ');
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(base32[i]))));
  }
  return out;
}

std::string uriEncode(const std::string& s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  // Going through unsigned char keeps bytes above 127 positive, as isalnum and the hex table's
  // index require.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '@') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // The high half of the byte comes first: '+' is 0x2B and becomes "%2B".
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

std::string base64(const std::string& bytes) {
  // The length libsodium gives includes the terminating NUL, which sodium_bin2base64 writes and
  // which is cut off below.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

}  // namespace

// 32 random bytes make 43 characters of unpadded, URL-safe base64, so the token fits in a link or
// a header without escaping. Used for bearer, pending, trusted-device and reset tokens alike.
std::string randomToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  std::string out(sodium_base64_encoded_len(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(out.size() - 1);
  return out;
}

// An unkeyed hash, so the same token gives the same 64 hex digits and a row can be found by
// equality. Tokens made by randomToken are too random to guess, so they need neither the salt nor
// the slow hashing that passwords get.
std::string tokenHash(const std::string& token) {
  unsigned char h[32];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
  // Two digits for each of 32 bytes, and the NUL.
  char hex[65];
  sodium_bin2hex(hex, sizeof hex, h, sizeof h);
  return hex;
}

// Writes UTC and drops the milliseconds: 1500 gives "1970-01-01T00:00:01Z".
std::string isoTime(int64_t unixMs) {
  std::time_t secs = static_cast<std::time_t>(unixMs / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

AuthService::AuthService(Database& db, AuthConfig config) : db_(db), config_(std::move(config)) {
  // Has to succeed before the random and hashing functions are used. A repeated call returns 1,
  // which is not a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

int64_t AuthService::now() const {
  // A clock set in the configuration replaces the system's, which moves every expiry and code step
  // in this class together.
  if (config_.nowMs) return config_.nowMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void AuthService::createTables() {
  // Existing tables are left as they are, so a new column here does not reach a database made
  // earlier. NOCASE lets names and addresses match in any letter case. LastTotpStep starts at -1,
  // below any real step, so a first code is not taken for a used one. Purpose in auth_pending is
  // 'setup', 'setup-verify' or 'verify'.
  db_.exec(
      "CREATE TABLE IF NOT EXISTS auth_customers (Id TEXT PRIMARY KEY NOT NULL, Name TEXT NOT NULL, IsActive INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS auth_users (Id TEXT PRIMARY KEY NOT NULL, UserName TEXT NOT NULL UNIQUE COLLATE NOCASE,"
      " Email TEXT NOT NULL UNIQUE COLLATE NOCASE, Role TEXT NOT NULL, CustomerId TEXT NOT NULL, PasswordHash TEXT NOT NULL,"
      " TwoFactorRequired INTEGER NOT NULL, TotpSecret BLOB, LastTotpStep INTEGER NOT NULL DEFAULT -1,"
      " WrongCodes INTEGER NOT NULL DEFAULT 0, LockedUntil INTEGER NOT NULL DEFAULT 0);"
      "CREATE TABLE IF NOT EXISTS auth_memberships (UserId TEXT NOT NULL, CustomerId TEXT NOT NULL, PRIMARY KEY (UserId, CustomerId));"
      "CREATE TABLE IF NOT EXISTS auth_tokens (TokenHash TEXT PRIMARY KEY NOT NULL, UserId TEXT NOT NULL, CustomerId TEXT NOT NULL,"
      " ExpiresAt INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS auth_pending (TokenHash TEXT PRIMARY KEY NOT NULL, Purpose TEXT NOT NULL, UserId TEXT NOT NULL,"
      " Secret BLOB, RememberMachine INTEGER NOT NULL, ExpiresAt INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS auth_trusted_devices (TokenHash TEXT PRIMARY KEY NOT NULL, UserId TEXT NOT NULL,"
      " ExpiresAt INTEGER NOT NULL);");
}

// The text crypto_pwhash_str writes holds the salt and the cost settings along with the hash.
// Changing hashOps or hashMemory therefore leaves the stored passwords verifiable.
std::string AuthService::hashPassword(const std::string& password) const {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), config_.hashOps, config_.hashMemory) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return out;
}

std::string AuthService::addCustomer(const std::string& name, bool active) {
  std::string id = entities::newId();
  auto st = db_.prepare("INSERT INTO auth_customers (Id, Name, IsActive) VALUES (?, ?, ?)");
  st->bindAll({id, name, int64_t{active ? 1 : 0}});
  st->step();
  return id;
}

void AuthService::addMembership(const std::string& userId, const std::string& customerId) {
  // The pair is the primary key, so adding a membership twice changes nothing.
  auto st = db_.prepare("INSERT OR IGNORE INTO auth_memberships (UserId, CustomerId) VALUES (?, ?)");
  st->bindAll({userId, customerId});
  st->step();
}

std::string AuthService::addAccount(const std::string& userName, const std::string& email, const std::string& role,
                                    const std::string& customerId, const std::string& password, bool twoFactor) {
  std::string id = entities::newId();
  auto st = db_.prepare(
      "INSERT INTO auth_users (Id, UserName, Email, Role, CustomerId, PasswordHash, TwoFactorRequired) VALUES (?, ?, ?, ?, ?, ?, ?)");
  st->bindAll({id, userName, email, role, customerId, hashPassword(password), int64_t{twoFactor ? 1 : 0}});
  st->step();
  // The home customer needs a membership row as well: customers and mayUseCustomer read that
  // table, not the user's CustomerId column.
  addMembership(id, customerId);
  return id;
}

// May run at each start on the same database: customers already present are left alone, and
// accounts already present get the new password and a cleared lock. The answer holds the passwords
// in clear, as they cannot be read back from the tables.
std::vector<DemoAccount> AuthService::seedDemoAccounts(const std::optional<std::string>& password) {
  struct Seed {
    const char* id;
    const char* userName;
    const char* email;
    const char* role;
    bool twoFactor;
    bool both;  // member of both customers
  };
  // The ids are fixed so that a later run meets the same rows and takes the ON CONFLICT path.
  static const Seed seeds[] = {
      {"0b5e3f1a-6c1d-4e2a-9f00-0000000000a1", "claire.martin", "claire.martin@thermiservice.fr", "User", false, false},
      {"0b5e3f1a-6c1d-4e2a-9f00-0000000000a2", "julien.bernard", "julien.bernard@thermiservice.fr", "User", true, false},
      {"0b5e3f1a-6c1d-4e2a-9f00-0000000000a3", "admin", "admin@thermiservice.fr", "Admin", false, false},
      {"0b5e3f1a-6c1d-4e2a-9f00-0000000000a4", "superadmin", "support@vorlane.fr", "SuperAdmin", false, true},
  };
  const char* customerA = "0b5e3f1a-6c1d-4e2a-9f00-0000000000c1";
  const char* customerB = "0b5e3f1a-6c1d-4e2a-9f00-0000000000c2";

  std::vector<DemoAccount> out;
  std::vector<std::future<std::string>> hashes;
  for (const auto& s : seeds) {
    DemoAccount a{s.id, s.userName, s.email, s.role, s.twoFactor, password ? *password : generatedPassword(),
                  s.both ? "Thermiservice Lyon, Climatech Provence" : "Thermiservice Lyon"};
    // Hashing is slow by design, so each password gets its own thread. The lambda copies the
    // password because the account is moved into the list right after.
    hashes.push_back(std::async(std::launch::async, [this, p = a.password] { return hashPassword(p); }));
    out.push_back(std::move(a));
  }
  Transaction tx(db_);
  for (auto [id, name] : {std::pair{customerA, "Thermiservice Lyon"}, std::pair{customerB, "Climatech Provence"}}) {
    auto st = db_.prepare("INSERT OR IGNORE INTO auth_customers (Id, Name, IsActive) VALUES (?, ?, 1)");
    st->bindAll({std::string(id), std::string(name)});
    st->step();
  }
  for (size_t i = 0; i < std::size(seeds); ++i) {
    const Seed& s = seeds[i];
    // A kept account keeps its authenticator; only the password is set anew.
    auto st = db_.prepare(
        "INSERT INTO auth_users (Id, UserName, Email, Role, CustomerId, PasswordHash, TwoFactorRequired) VALUES (?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT(Id) DO UPDATE SET PasswordHash = excluded.PasswordHash, WrongCodes = 0, LockedUntil = 0");
    // get() waits for that account's hash and rethrows a failure from its thread. The hashes are
    // in the same order as the seeds.
    st->bindAll({std::string(s.id), std::string(s.userName), std::string(s.email), std::string(s.role), std::string(customerA),
                 hashes[i].get(), int64_t{s.twoFactor ? 1 : 0}});
    st->step();
    addMembership(s.id, customerA);
    if (s.both) addMembership(s.id, customerB);
  }
  tx.commit();
  return out;
}

// Reads the user's current row, so a changed role applies to tokens already issued. The customer
// given here is the home one, which session replaces.
std::optional<Principal> AuthService::principalOf(const std::string& userId) const {
  auto st = db_.prepare("SELECT UserName, Role, CustomerId FROM auth_users WHERE Id = ?");
  st->bind(1, userId);
  if (!st->step()) return std::nullopt;
  Principal p;
  p.userId = userId;
  p.username = st->getText(0);
  p.role = st->getText(1);
  p.customerId = st->getText(2);
  p.admin = isAdminRole(p.role);
  return p;
}

// Fills why only when it refuses. An expired token gets a message of its own, as long as
// issueToken's purge has left its row in place.
std::optional<AuthSession> AuthService::session(const std::string& bearerToken, std::string& why) const {
  auto st = db_.prepare("SELECT UserId, CustomerId, ExpiresAt FROM auth_tokens WHERE TokenHash = ?");
  st->bind(1, tokenHash(bearerToken));
  if (!st->step()) {
    why = "Jeton d'authentification invalide";
    return std::nullopt;
  }
  // A token is already expired in the very millisecond of its ExpiresAt; expireToken relies on
  // this when it writes the present time.
  if (st->getInt(2) <= now()) {
    why = "Jeton d'authentification expiré";
    return std::nullopt;
  }
  auto p = principalOf(st->getText(0));
  if (!p) {
    why = "Jeton d'authentification invalide";
    return std::nullopt;
  }
  // The customer comes from the token, not from the user's row; that is how a switch of customer
  // takes effect.
  p->customerId = st->getText(1);
  return AuthSession{*p, st->getInt(2)};
}

// Keeps the row, so that session answers "expired" and not "invalid". Returns false when no token
// has this hash.
bool AuthService::expireToken(const std::string& bearerToken) {
  auto st = db_.prepare("UPDATE auth_tokens SET ExpiresAt = ? WHERE TokenHash = ?");
  st->bindAll({now(), tokenHash(bearerToken)});
  st->step();
  return db_.changes() > 0;
}

bool AuthService::expireTokensOfUser(const std::string& userId) {
  // Only tokens still alive are touched, so the result tells whether the user had one, and older
  // expiry times stay as they were.
  auto st = db_.prepare("UPDATE auth_tokens SET ExpiresAt = ? WHERE UserId = ? AND ExpiresAt > ?");
  st->bindAll({now(), userId, now()});
  st->step();
  return db_.changes() > 0;
}

std::string AuthService::issueToken(const std::string& userId, const std::string& customerId) {
  auto purge = db_.prepare("DELETE FROM auth_tokens WHERE ExpiresAt <= ?");
  // Rows stay for 86,400,000 ms, one day, past their expiry, so session can still call them
  // expired; after that the token is simply unknown.
  purge->bind(1, now() - 24 * 3600 * 1000LL);
  purge->step();
  std::string token = randomToken();
  auto st = db_.prepare("INSERT INTO auth_tokens (TokenHash, UserId, CustomerId, ExpiresAt) VALUES (?, ?, ?, ?)");
  // Only the hash is stored, so the returned text is the sole copy of the token. The lifetime is
  // counted in seconds and the column in milliseconds, hence the factor 1000.
  st->bindAll({tokenHash(token), userId, customerId, now() + config_.tokenLifetime.count() * 1000});
  st->step();
  return token;
}

// Records a step of a sign-in that is not finished yet. Unlike bearer tokens, expired rows go at
// once, since callers answer alike for expired and unknown ones.
std::string AuthService::issuePending(const std::string& purpose, const std::string& userId, const std::string& secret,
                                      bool rememberMachine) {
  auto purge = db_.prepare("DELETE FROM auth_pending WHERE ExpiresAt <= ?");
  purge->bind(1, now());
  purge->step();
  std::string token = randomToken();
  auto st = db_.prepare(
      "INSERT INTO auth_pending (TokenHash, Purpose, UserId, Secret, RememberMachine, ExpiresAt) VALUES (?, ?, ?, ?, ?, ?)");
  // The fourth parameter starts out as an empty value and is bound again as a blob below when
  // there is a secret. Only the setup-verify step passes one.
  st->bindAll({tokenHash(token), purpose, userId, DbValue{}, int64_t{rememberMachine ? 1 : 0},
               now() + config_.twoFactorLifetime.count() * 1000});
  if (!secret.empty()) st->bindBlob(4, secret);
  st->step();
  return token;
}

Value AuthService::userJson(const std::string& userId, const std::string& customerId) const {
  // The customer's id is bound first because its placeholder stands in the join. With a LEFT JOIN
  // the user is found even when no customer matches, which initializeSetup uses by passing an
  // empty id to get at the address.
  auto st = db_.prepare(
      "SELECT u.UserName, u.Email, u.Role, c.Name FROM auth_users u LEFT JOIN auth_customers c ON c.Id = ? WHERE u.Id = ?");
  st->bindAll({customerId, userId});
  Value u = Value::object();
  // An unknown user gives an empty object, so callers that read a member need a default.
  if (!st->step()) return u;
  u["id"] = userId;
  u["userName"] = st->getText(0);
  u["email"] = st->getText(1);
  u["role"] = st->getText(2);
  u["customerId"] = customerId;
  u["customerName"] = st->getText(3);
  return u;
}

// The final answer of a completed sign-in, shared by login and verifyCode. It writes to the
// database: a new bearer token each time, and a trusted-device token if asked for.
Value AuthService::loginAnswer(const std::string& userId, const std::string& customerId, bool trustMachine) {
  Value a = Value::object();
  a["user"] = userJson(userId, customerId);
  a["token"] = issueToken(userId, customerId);
  a["expires"] = isoTime(now() + config_.tokenLifetime.count() * 1000);
  if (trustMachine) {
    // Sent to the client this once and stored only as a hash. A later login that presents it skips
    // the code until it expires.
    std::string device = randomToken();
    auto st = db_.prepare("INSERT INTO auth_trusted_devices (TokenHash, UserId, ExpiresAt) VALUES (?, ?, ?)");
    st->bindAll({tokenHash(device), userId, now() + config_.trustedDeviceLifetime.count() * 1000});
    st->step();
    a["trustedDeviceToken"] = device;
  }
  a["requiresTwoFactorSetup"] = false;
  a["requiresTwoFactor"] = false;
  return a;
}

HttpResponse AuthService::handle(const HttpRequest& request, const std::vector<std::string>& segs) {
  // Matches the number of segments as well as the names, so "login" does not also catch
  // "login/2fa". Letter case is ignored.
  auto route = [&](std::initializer_list<const char*> names) {
    if (segs.size() != names.size()) return false;
    size_t i = 0;
    for (const char* n : names) {
      if (!iequals(segs[i++], n)) return false;
    }
    return true;
  };
  // The path is checked before the method, so an unknown path gets 404 and a known one with the
  // wrong method 405. A new route must be added here as well as to the dispatch below.
  const bool knownRoute = route({"api", "auth", "login"}) || route({"api", "auth", "login", "2fa"}) ||
                          route({"api", "auth", "setup-2fa", "initialize"}) || route({"api", "auth", "setup-2fa", "verify"}) ||
                          route({"api", "users", "forgot-password"}) || route({"api", "customers"}) ||
                          route({"api", "auth", "switch-customer"});
  if (!knownRoute) return refusal(404, "Ressource introuvable");
  const bool isGet = route({"api", "customers"});
  if (request.method != (isGet ? "GET" : "POST")) return refusal(405, "Méthode non autorisée");

  Value body = Value::object();
  if (!isGet) {
    // An empty body reads as {}, so a missing field is reported by the route itself. Arrays and
    // bare values are refused.
    auto parsed = parseJson(request.body.empty() ? std::string("{}") : request.body);
    if (!parsed || !parsed->is_object()) return refusal(400, "Le corps doit être un objet JSON");
    body = std::move(parsed).value();
  }
  // These five routes work without a bearer token, as their callers are not signed in yet.
  // Whatever passes them needs a valid session.
  if (route({"api", "auth", "login"})) return login(body);
  if (route({"api", "auth", "setup-2fa", "initialize"})) return initializeSetup(body);
  if (route({"api", "auth", "setup-2fa", "verify"})) return verifyCode(request, body, true);
  if (route({"api", "auth", "login", "2fa"})) return verifyCode(request, body, false);
  if (route({"api", "users", "forgot-password"})) return forgotPassword(body);

  const std::string* auth = request.header("Authorization");
  // Eight characters is the least that holds "Bearer " and one character of token.
  if (!auth || auth->size() < 8 || !iequals(auth->substr(0, 7), "Bearer ")) return refusal(401, "Jeton d'authentification manquant");
  std::string bearer = auth->substr(7);
  std::string why;
  auto who = session(bearer, why);
  if (!who) return refusal(401, why);
  if (isGet) return customers(*who);
  // The last known route left. It gets the raw bearer too, because it has to delete that token's
  // row.
  return switchCustomer(*who, bearer, body);
}

HttpResponse AuthService::login(const Value& body) {
  const std::string name = stringOf(body, "Email");
  const std::string password = stringOf(body, "Password");
  if (name.empty() || password.empty()) return refusal(400, "Identifiant et mot de passe requis");
  auto st = db_.prepare("SELECT Id, PasswordHash, TwoFactorRequired, TotpSecret IS NOT NULL, CustomerId FROM auth_users"
                        " WHERE Email = ? OR UserName = ?");
  // One entry field serves for both the address and the user name.
  st->bindAll({name, name});
  // An unknown name costs a hash check too, so that timing does not tell which names exist.
  static const std::string dummy = hashPassword(randomToken());
  const bool found = st->step();
  const std::string hash = found ? st->getText(1) : dummy;
  // Zero means a match. The hash carries its own salt and cost, so nothing else is needed to check
  // it.
  const bool passwordOk = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
  // An unknown name and a wrong password get the same answer.
  if (!found || !passwordOk) return refusal(401, "Identifiant ou mot de passe incorrect");

  const std::string userId = st->getText(0);
  const bool twoFactor = st->getInt(2) != 0;
  const bool configured = st->getInt(3) != 0;
  const std::string customerId = st->getText(4);
  const bool remember = flag(body, "RememberMachine");
  if (!twoFactor) return reply(200, loginAnswer(userId, customerId, false));

  // A trusted device spares the code only if an authenticator is configured; otherwise setup still
  // comes first. The row must also belong to this user, so another account's device token does not
  // count.
  if (std::string device = stringOf(body, "TrustedDeviceToken"); !device.empty() && configured) {
    auto trusted = db_.prepare("SELECT 1 FROM auth_trusted_devices WHERE TokenHash = ? AND UserId = ? AND ExpiresAt > ?");
    trusted->bindAll({tokenHash(device), userId, now()});
    if (trusted->step()) return reply(200, loginAnswer(userId, customerId, false));
  }
  Value a = Value::object();
  // Exactly one of the two flags is true, and it tells which token the answer carries. No bearer
  // token is issued yet, and the wish to remember the machine waits in the pending row.
  a["requiresTwoFactorSetup"] = !configured;
  a["requiresTwoFactor"] = configured;
  if (configured) a["twoFactorToken"] = issuePending("verify", userId, "", remember);
  else a["twoFactorSetupToken"] = issuePending("setup", userId, "", remember);
  return reply(200, a);
}

// Exchanges the setup token from login for a new authenticator secret, shown as a QR code and as
// text, and a second pending token that verifyCode expects.
HttpResponse AuthService::initializeSetup(const Value& body) {
  const std::string setupToken = stringOf(body, "setupToken");
  auto st = db_.prepare("SELECT UserId, RememberMachine FROM auth_pending WHERE TokenHash = ? AND Purpose = 'setup' AND ExpiresAt > ?");
  st->bindAll({tokenHash(setupToken), now()});
  if (setupToken.empty() || !st->step()) return refusal(401, "Expired or unknown setup token");
  const std::string userId = st->getText(0);
  const bool remember = st->getInt(1) != 0;
  // The setup token works once: a repeated call finds no row and gets 401, so one login cannot
  // produce several secrets.
  auto used = db_.prepare("DELETE FROM auth_pending WHERE TokenHash = ?");
  used->bind(1, tokenHash(setupToken));
  used->step();

  // 20 bytes are 160 bits, which make exactly 32 base32 characters, with no padding to put in the
  // URI.
  std::string secret(20, '\0');
  randombytes_buf(secret.data(), secret.size());
  const std::string key = base32Encode(secret);
  auto user = userJson(userId, "");
  const std::string account = user.value("email", std::string());
  // The label joins issuer and account, and the address is percent-encoded since it may hold
  // characters with a meaning in a URI. The digits given here must agree with the length that
  // verifyCode checks.
  const std::string uri = std::string("otpauth://totp/") + kIssuer + ":" + uriEncode(account) + "?secret=" + key +
                          "&issuer=" + kIssuer + "&algorithm=SHA1&digits=6&period=30";
  auto png = qrCodePng(uri);
  if (!png) return refusal(500, "QR code impossible");
  Value a = Value::object();
  a["qrCodeBase64"] = base64(*png);
  a["sharedKey"] = groupedKey(key);
  // The secret waits in the pending row and reaches the user's row only after a correct code. A
  // setup that is abandoned leaves the account unconfigured.
  a["twoFactorToken"] = issuePending("setup-verify", userId, secret, remember);
  return reply(200, a);
}

// Serves both the first code after setup and the code of a later login. They differ in the purpose
// looked up, in where the secret comes from, and in whether it is then saved.
HttpResponse AuthService::verifyCode(const HttpRequest& request, const Value& body, bool setup) {
  const std::string* header = request.header("X-twofactor-token");
  const std::string pendingToken = header ? *header : std::string();
  auto st = db_.prepare("SELECT UserId, Secret, RememberMachine FROM auth_pending WHERE TokenHash = ? AND Purpose = ? AND ExpiresAt > ?");
  // Matching on the purpose keeps the token of one flow from being used in the other.
  st->bindAll({tokenHash(pendingToken), std::string(setup ? "setup-verify" : "verify"), now()});
  if (pendingToken.empty() || !st->step()) return refusal(401, "Expired or unknown two-factor session");
  const std::string userId = st->getText(0);
  const std::string pendingSecret = st->getBlob(1);
  bool remember = st->getInt(2) != 0;
  // At login, the choice sent with the code overrides the one sent with the password. During setup
  // the earlier choice stands.
  if (!setup && body.contains("RememberMachine")) remember = flag(body, "RememberMachine");

  auto u = db_.prepare("SELECT TotpSecret, LastTotpStep, WrongCodes, LockedUntil, CustomerId FROM auth_users WHERE Id = ?");
  u->bind(1, userId);
  if (!u->step()) return refusal(401, "Expired or unknown two-factor session");
  const std::string secret = setup ? pendingSecret : u->getBlob(0);
  const int64_t lastStep = u->getInt(1);
  const int64_t wrong = u->getInt(2);
  const std::string customerId = u->getText(4);
  // Removes all the user's rows waiting for a code, not just the one presented, so other
  // half-finished sign-ins end too. Rows of purpose 'setup' stay.
  auto dropPending = [&] {
    auto d = db_.prepare("DELETE FROM auth_pending WHERE UserId = ? AND Purpose IN ('verify', 'setup-verify')");
    d->bind(1, userId);
    d->step();
  };
  // Checked before the code, so even a correct one is refused during the lockout. The user then
  // has to start again from the password.
  if (u->getInt(3) > now()) {
    dropPending();
    return refusal(429, "Too many attempts, try again later");
  }

  // The current step and one on each side, for clocks a little apart; a step once used is
  // never accepted again, so an overheard code cannot be replayed.
  const std::string code = stringOf(body, "code");
  // totpStep takes seconds, while now() gives milliseconds.
  const int64_t current = totpStep(now() / 1000);
  int64_t matched = -1;
  // The comparison below reads six bytes, so the length has to be checked first. An empty secret
  // matches nothing.
  if (code.size() == 6 && !secret.empty()) {
    for (int64_t s = current - 1; s <= current + 1; ++s) {
      std::string expected = totpCode(secret, s);
      // With 100 both the last used step and the current one, steps 99 and 100 are skipped and
      // only 101 can match. sodium_memcmp takes the same time wherever the texts differ.
      if (s > lastStep && sodium_memcmp(expected.data(), code.data(), 6) == 0) matched = s;
    }
  }
  if (matched < 0) {
    // With maxWrongCodes at 5 and 4 wrong codes stored, this one locks the account. The count goes
    // back to zero, so a full set of tries is available once the lock ends. It belongs to the
    // user, so a fresh pending token does not reset it.
    if (wrong + 1 >= config_.maxWrongCodes) {
      auto lock = db_.prepare("UPDATE auth_users SET WrongCodes = 0, LockedUntil = ? WHERE Id = ?");
      lock->bindAll({now() + config_.lockout.count() * 1000, userId});
      lock->step();
      dropPending();
      return refusal(429, "Too many attempts, try again later");
    }
    auto count = db_.prepare("UPDATE auth_users SET WrongCodes = WrongCodes + 1 WHERE Id = ?");
    count->bind(1, userId);
    count->step();
    return refusal(401, "Invalid code");
  }
  // The used step, the new secret, the removal of the pending rows and the new tokens are
  // committed together, so a code is not spent without its session being stored.
  Transaction tx(db_);
  auto ok = db_.prepare("UPDATE auth_users SET LastTotpStep = ?, WrongCodes = 0, LockedUntil = 0 WHERE Id = ?");
  ok->bindAll({matched, userId});
  ok->step();
  if (setup) {
    // The code has just shown that the authenticator holds this secret, so it becomes the
    // account's own, and login will ask for codes from now on.
    auto keep = db_.prepare("UPDATE auth_users SET TotpSecret = ? WHERE Id = ?");
    keep->bindBlob(1, secret);
    keep->bind(2, userId);
    keep->step();
  }
  dropPending();
  Value a = loginAnswer(userId, customerId, remember);
  tx.commit();
  return reply(200, a);
}

// A reset asked for a well-formed address answers alike whether or not an account has it, so
// that it tells no one which accounts exist; only a known account's address gets the mail.
// The link carries a random token, which this stand-in does not keep: it changes no password.
// Its root is the one the server announced, never the request's Host header, which whoever
// asks may write.
HttpResponse AuthService::forgotPassword(const Value& body) {
  static const std::string kNotSent = "Impossible d'envoyer l'email de réinitialisation";
  std::string email = stringOf(body, "Email");
  // Blanks around the address are cut; for one made only of blanks, the search returns npos and
  // everything is erased.
  email.erase(0, email.find_first_not_of(" \t"));
  email.erase(email.find_last_not_of(" \t") + 1);
  if (!isMailAddress(email)) return refusal(400, kNotSent);
  // Without an outbox it refuses as a service without a mail transport does.
  if (!config_.outbox || !config_.outbox->enabled()) return refusal(503, kNotSent);
  auto st = db_.prepare("SELECT UserName, Email FROM auth_users WHERE Email = ?");
  st->bind(1, email);
  if (!st->step()) {
    // The log line leaves out the address that was asked for.
    std::cerr << "vorlane-devserver: password reset asked for an address of no account: no mail\n";
    return reply(200, Value::object());
  }
  MailMessage mail;
  mail.fromName = "Vorlane2";
  mail.from = "no-reply@vorlane-devserver.invalid";
  // The mail goes to the address as stored, which may differ in letter case from the one typed.
  mail.to = st->getText(1);
  mail.subject = "Réinitialisation du mot de passe";
  mail.text = "Bonjour " + st->getText(0) + ",\n\nUne réinitialisation du mot de passe de votre compte a été demandée.\n"
              "Ouvrez ce lien pour choisir un nouveau mot de passe :\n" + publicRoot() + "reset-password?token=" + randomToken() +
              "\n\nSi vous n'êtes pas à l'origine de cette demande, ignorez ce message.\n";
  // The answer is a success only once the mail has been kept; the reason for a failure goes to
  // stderr and not to the client.
  auto kept = config_.outbox->keep(mail);
  if (!kept) {
    std::cerr << "vorlane-devserver: password reset mail not kept: " << kept.error().message << "\n";
    return refusal(503, kNotSent);
  }
  std::cerr << "vorlane-devserver: password reset mail kept in " << kept->string() << "\n";
  return reply(200, Value::object());
}

// Says whether the user may work for an active customer. SuperAdmin and Support need no
// membership; the others do.
bool AuthService::mayUseCustomer(const std::string& userId, const std::string& role, const std::string& customerId) const {
  auto st = db_.prepare(seesAllCustomers(role)
                            ? "SELECT 1 FROM auth_customers WHERE Id = ? AND IsActive = 1"
                            : "SELECT 1 FROM auth_customers c JOIN auth_memberships m ON m.CustomerId = c.Id"
                              " WHERE c.Id = ? AND c.IsActive = 1 AND m.UserId = ?");
  st->bind(1, customerId);
  // Only the membership query has a second placeholder, so this condition must match the one that
  // chose the text.
  if (!seesAllCustomers(role)) st->bind(2, userId);
  return st->step();
}

HttpResponse AuthService::customers(const AuthSession& who) {
  // Inactive customers are listed too, marked by isActive, although mayUseCustomer refuses a
  // switch to them.
  const bool all = seesAllCustomers(who.principal.role);
  auto st = db_.prepare(all ? "SELECT Id, Name, IsActive FROM auth_customers ORDER BY Name"
                            : "SELECT c.Id, c.Name, c.IsActive FROM auth_customers c JOIN auth_memberships m ON m.CustomerId = c.Id"
                              " WHERE m.UserId = ? ORDER BY c.Name");
  if (!all) st->bind(1, who.principal.userId);
  Value list = Value::array();
  while (st->step()) {
    list.push_back(Value{{"id", st->getText(0)}, {"name", st->getText(1)}, {"isActive", st->getInt(2) != 0}});
  }
  return reply(200, list);
}

HttpResponse AuthService::switchCustomer(const AuthSession& who, const std::string& bearer, const Value& body) {
  const std::string customerId = stringOf(body, "customerId");
  // An empty, unknown, inactive or forbidden customer gets the same 403, so the answer does not
  // tell which it was.
  if (customerId.empty() || !mayUseCustomer(who.principal.userId, who.principal.role, customerId)) {
    return refusal(403, "Client inconnu ou non autorisé");
  }
  // Deleting the old token and storing the new one are committed as one, so the switch is saved
  // whole.
  Transaction tx(db_);
  // The old token gives way to the new one.
  auto revoke = db_.prepare("DELETE FROM auth_tokens WHERE TokenHash = ?");
  revoke->bind(1, tokenHash(bearer));
  revoke->step();
  Value a = Value::object();
  a["user"] = userJson(who.principal.userId, customerId);
  // The choice lives only in the new token. The user's own CustomerId is unchanged, so the next
  // login starts with the home customer again.
  a["token"] = issueToken(who.principal.userId, customerId);
  a["expires"] = isoTime(now() + config_.tokenLifetime.count() * 1000);
  tx.commit();
  return reply(200, a);
}

}  // namespace vorlane::devserver
