// The locks of a collective contract's tree: the contract, its services with their
// instalment schedules, its price list with dated prices, its intervention campaigns, price
// reviews and article updates. The child tests read only what the local stores hold: a
// collection that was not loaded shows no child.
#pragma once

#include <string_view>

#include "vorlane/locks/machine.hpp"

namespace vorlane::locks {

namespace COLLECTIVE_CONTRACT_ACTIONS {
inline constexpr std::string_view RENEW = "renew";
inline constexpr std::string_view ADD_PARC_DEVICE = "addParcDevice";
inline constexpr std::string_view DUPLICATE = "duplicate";
inline constexpr std::string_view INVOICE = "invoice";
}  // namespace COLLECTIVE_CONTRACT_ACTIONS

namespace COLLECTIVE_CONTRACT_SERVICE_ACTIONS {
inline constexpr std::string_view GENERATE_SCHEDULE = "generateSchedule";
inline constexpr std::string_view DELETE_SCHEDULE = "deleteSchedule";
}  // namespace COLLECTIVE_CONTRACT_SERVICE_ACTIONS

extern const EntityAccessMachine MAE_COLLECTIVE_CONTRACT;
extern const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_SERVICE;
extern const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_DEADLINE;
extern const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_ARTICLE;
extern const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_ARTICLE_PRICE;
extern const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_PRICE_REVIEW;
extern const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_UPDATE_ARTICLE;
extern const EntityAccessMachine MAE_COLLECTIVE_CONTRACT_INTERVENTION;

}  // namespace vorlane::locks
