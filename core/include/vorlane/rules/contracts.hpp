// Maintenance contracts and what is priced under them: contract tariffs and their
// conditions, contracts, contract types and construction sites; and the amounts a client's
// contracts take from the devices they cover, which the device rules keep up to date too.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules {

// Adds the tariff, contract, contract type and construction-site rule modules.
void registerContractRules(engine::RuleCatalogue& catalogue);

// ---- Tariffs.

// The kinds of condition of a tariff that is a contract option (OptionCondition.ConditionType).
inline constexpr int TARIFF_CONDITION_DEVICE_CATEGORY = 0;
inline constexpr int TARIFF_CONDITION_CONTRACT_TYPE = 1;
inline constexpr int TARIFF_CONDITION_GEOGRAPHICAL_AREA = 2;
inline constexpr std::string_view SET_TARIFF_CONDITIONS_COMMAND = "set-tariff-conditions";

// The tariff is a contract option: only then has it conditions to set.
bool canSetTariffConditions(const Record& tariff);

// ---- Amounts of contracts from their devices.

struct ContractAmounts {
  double withoutTax = 0;
  double vat = 0;
  double includingTax = 0;
};

// Sums of the devices of the store whose ContractId is the contract, those marked for
// deletion included: each net price taken with its VAT rounded to cents, every sum rounded
// once. `current`, when given, stands for its stored copy (the device being edited).
ContractAmounts sumContractDeviceAmounts(std::string_view contractId, const store::StoreState& devices,
                                         const store::StoreState& vats, const Record* current = nullptr);
// The same for several contracts in one walk of the device store.
std::unordered_map<std::string, ContractAmounts> sumDeviceAmountsByContract(const std::vector<std::string>& contractIds,
                                                                            const store::StoreState& devices,
                                                                            const store::StoreState& vats,
                                                                            const Record* current = nullptr);

// The ClientId of the first SiteClient of the store on that site, past or present; empty
// when there is none.
std::string clientOfSite(std::string_view siteId, const engine::RuleContext& context);
// The ids of the contracts whose SiteClientId is a SiteClient of that client, in contract
// store order.
std::vector<std::string> contractsOfClient(std::string_view clientId, const engine::RuleContext& context);
// Writes ShowContractAmount = total into the client of the site's first SiteClient, when the
// contract and client stores are loaded.
void setClientContractTotal(std::string_view siteId, double total, const engine::RuleContext& context,
                            engine::TransactionContext& transaction);

}  // namespace vorlane::rules
