// What the contract reports share: the client of a contract through its site client, its
// contact address, the lodging text and the agency of the first selected contract.
#pragma once

#include "activity_support.hpp"

namespace vorlane::reports::act {

class ContractClients {
 public:
  explicit ContractClients(store::StoreRegistry& stores)
      : names(stores), siteClients_(stores, "siteClient"), addresses_(stores, "address") {
    Table(stores, "clientAddress").each([&](const Value& ca) {
      if (sv(ca, "AddressType") == "contact") contacts_.emplace(sv(ca, "ClientId"), &ca);  // the first one stays
    });
  }
  std::string_view clientIdOf(const Value& contract) const { return siteClients_.text(sv(contract, "SiteClientId"), "ClientId"); }
  const Value* contactAddress(std::string_view clientId) const {
    auto it = contacts_.find(clientId);
    return it == contacts_.end() ? nullptr : addresses_.get(sv(*it->second, "AddressId"));
  }
  ClientNames names;

 private:
  Table siteClients_, addresses_;
  std::unordered_map<std::string_view, const Value*> contacts_;
};

// "Bât. <Building>", "Esc. <Stairs>", "Étg. <Floor>", "Porte <Door>", the present ones joined by
// blanks.
inline std::string lodgingText(const Value* address) {
  if (!address) return {};
  return joinNonEmpty({labelled("Bât.", sv(*address, "Building")), labelled("Esc.", sv(*address, "Stairs")),
                       labelled("Étg.", sv(*address, "Floor")), labelled("Porte", sv(*address, "Door"))},
                      " ");
}

// The agency of the first selected contract, empty when it or its agency is not cached.
inline std::string firstSelectedAgency(store::StoreRegistry& stores, const std::vector<std::string>& ids) {
  if (ids.empty()) return {};
  const Value* contract = Table(stores, "contract").get(ids.front());
  if (!contract) return {};
  return std::string(Table(stores, "agency").name(sv(*contract, "AgencyId")));
}

}  // namespace vorlane::reports::act
