// Who makes a request, and the fields of a record kept from those who are not administrators:
// both the record store and the page writer read them, so they stand below both.
#pragma once

#include <string>
#include <string_view>

#include "store/catalog.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {

// Who makes a request: the user of the bearer token.
struct Principal {
  Principal() = default;
  Principal(std::string id, std::string name, bool isAdmin, std::string customer = {}, std::string roleText = {})
      : userId(std::move(id)), username(std::move(name)), admin(isAdmin), customerId(std::move(customer)), role(std::move(roleText)) {}
  std::string userId;
  std::string username;
  bool admin = false;
  std::string customerId;  // the customer the token was issued for; empty for the command-line token
  std::string role;        // the authentication service's role text ("Admin", "SuperAdmin", ...)
};

// The secret fields of a record, as this server keeps them from non-administrators.
bool isSecretField(const EntityInfo& entity, std::string_view field);
void maskSecrets(const EntityInfo& entity, Value& record);

}  // namespace vorlane::devserver
