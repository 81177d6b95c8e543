// The devserver's bearer tokens: the fixed ones and the authentication service's sessions, and
// the user records that stand for them.
#include "app/app.hpp"

#include "store/catalog.hpp"

namespace vorlane::devserver {

// Writes the user row standing for a token's principal, in group 1 for an administrator and 2 for
// the others. A principal with an empty user id gets no row. The insert's result is dropped, so
// addToken registers the token either way.
void App::putUserRecord(const Principal& user, const std::string& email) {
  if (const EntityInfo* users = catalog().byRoute("user"); users && !user.userId.empty()) {
    Value record = Value::object();
    record["Id"] = user.userId;
    record["GroupId"] = user.admin ? 1 : 2;
    record["Username"] = user.username;
    record["Email"] = email;
    record["LastLoginAt"] = nullptr;
    record["IsConnected"] = true;
    (void)store_->insert(*users, record);
  }
}

// Holds mutex_ throughout; it is not recursive, so a caller must not hold it already. An account
// without a principal is still returned, but gets no user record.
std::vector<DemoAccount> App::seedDemoAccounts(const std::optional<std::string>& password) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto accounts = auth_->seedDemoAccounts(password);
  for (const auto& a : accounts) {
    if (auto p = auth_->principalOf(a.userId)) putUserRecord(*p, a.email);
  }
  return accounts;
}

void App::addToken(const std::string& token, Principal user, std::optional<std::chrono::system_clock::time_point> expiresAt) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Must come before the std::move below, which gives the user's strings away.
  putUserRecord(user, user.username + "@vorlane.local");
  tokens_[token] = TokenInfo{std::move(user), expiresAt};
}

std::optional<Principal> App::authenticate(const HttpRequest& request, std::string& why) const {
  const std::string* auth = request.header("Authorization");
  // Eight characters are the seven of "Bearer " and at least one of token: "bearer x" yields "x",
  // while "Bearer " alone is refused.
  if (!auth || auth->size() < 8 || !iequals(auth->substr(0, 7), "Bearer ")) {
    why = "Jeton d'authentification manquant";
    return std::nullopt;
  }
  return principalOfToken(auth->substr(7), why);
}

std::optional<Principal> App::principalOfToken(const std::string& token, std::string& why) const {
  // Fixed tokens are looked up first, so the authentication service is asked just for those not in
  // the map, and then fills in why itself.
  auto it = tokens_.find(token);
  if (it == tokens_.end()) {
    auto session = auth_->session(token, why);
    if (!session) return std::nullopt;
    return session->principal;
  }
  // An expiry equal to the present moment already counts as past.
  if (it->second.expiresAt && *it->second.expiresAt <= std::chrono::system_clock::now()) {
    why = "Jeton d'authentification expiré";
    return std::nullopt;
  }
  return it->second.user;
}

}  // namespace vorlane::devserver
