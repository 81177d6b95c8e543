// The authentication service: accounts and customers in SQLite, sign-in with Argon2id
// password hashes, authenticator (TOTP) set-up and verification with a cap on wrong codes,
// trusted machines, password reset requests, the customer list and the customer switch.
// Bearer tokens, two-factor tokens and trusted-device tokens are random and kept only as
// hashes; the business routes accept the bearer tokens through session().
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/entity_store.hpp"
#include "http/http.hpp"
#include "mail/mail_outbox.hpp"

namespace vorlane::devserver {

struct AuthConfig {
  std::chrono::seconds tokenLifetime{8 * 3600};
  std::chrono::seconds twoFactorLifetime{5 * 60};
  std::chrono::seconds trustedDeviceLifetime{30 * 24 * 3600};
  std::chrono::seconds lockout{5 * 60};
  int maxWrongCodes = 5;
  // Argon2id cost; tests lower it, the binary never does.
  unsigned long long hashOps = 2;
  size_t hashMemory = 19 * 1024 * 1024;
  std::function<int64_t()> nowMs;  // unix milliseconds; the system clock when empty
  const MailOutbox* outbox = nullptr;  // where the reset mails go; none: a reset is refused
};

// A bearer token's holder as the business routes and the hubs see it.
struct AuthSession {
  Principal principal;  // userId, username, admin, customerId, role
  int64_t expiresAtMs = 0;
};

struct DemoAccount {
  std::string userId;
  std::string userName;
  std::string email;
  std::string role;
  bool twoFactor = false;
  std::string password;
  std::string customers;  // names, for the start-up notice
};

class AuthService {
 public:
  AuthService(Database& db, AuthConfig config = {});
  void createTables();
  // The service's own root as the server listens ("https://127.0.0.1:5080/auth/"), which the
  // links of its mails start with.
  void setPublicRoot(std::string root) {
    std::lock_guard<std::mutex> lock(publicRootMutex_);
    publicRoot_ = std::move(root);
  }
  std::string publicRoot() const {
    std::lock_guard<std::mutex> lock(publicRootMutex_);
    return publicRoot_;
  }

  // The demo customers and accounts; every start sets their passwords anew: `password` for all
  // when given, else a generated one each (returned, to be shown once).
  std::vector<DemoAccount> seedDemoAccounts(const std::optional<std::string>& password);

  // Routes under the authentication root, `segs` being the decoded path segments after it.
  HttpResponse handle(const HttpRequest& request, const std::vector<std::string>& segs);

  std::optional<AuthSession> session(const std::string& bearerToken, std::string& why) const;
  // Test hooks: the token (or every token of the user) expires now; false when none matched.
  bool expireToken(const std::string& bearerToken);
  bool expireTokensOfUser(const std::string& userId);
  std::optional<Principal> principalOf(const std::string& userId) const;

  // Sets an account up directly (tests and demo data); returns the user id.
  std::string addAccount(const std::string& userName, const std::string& email, const std::string& role,
                         const std::string& customerId, const std::string& password, bool twoFactor);
  std::string addCustomer(const std::string& name, bool active = true);
  void addMembership(const std::string& userId, const std::string& customerId);

  int64_t now() const;

 private:
  HttpResponse login(const Value& body);
  HttpResponse initializeSetup(const Value& body);
  HttpResponse verifyCode(const HttpRequest& request, const Value& body, bool setup);
  HttpResponse forgotPassword(const Value& body);
  HttpResponse customers(const AuthSession& who);
  HttpResponse switchCustomer(const AuthSession& who, const std::string& bearer, const Value& body);

  std::string hashPassword(const std::string& password) const;
  Value loginAnswer(const std::string& userId, const std::string& customerId, bool trustMachine);
  Value userJson(const std::string& userId, const std::string& customerId) const;
  std::string issueToken(const std::string& userId, const std::string& customerId);
  std::string issuePending(const std::string& purpose, const std::string& userId, const std::string& secret,
                           bool rememberMachine);
  bool mayUseCustomer(const std::string& userId, const std::string& role, const std::string& customerId) const;

  Database& db_;
  AuthConfig config_;
 private:
  mutable std::mutex publicRootMutex_;
  std::string publicRoot_ = "http://127.0.0.1:5080/auth/";
};

// Random URL-safe token text of 32 random bytes, and the hash under which tokens are kept.
std::string randomToken();
std::string tokenHash(const std::string& token);
std::string isoTime(int64_t unixMs);

}  // namespace vorlane::devserver
