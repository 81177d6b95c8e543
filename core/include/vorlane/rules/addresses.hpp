// Where a client's or a site's address is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vorlane/engine/engine.hpp"

namespace vorlane::rules {

// The AddressType of a client's delivery address.
inline constexpr std::string_view DELIVERY_ADDRESS_TYPE = "delivery";

// The AddressId of the client's first ClientAddress of that type that has an address.
std::optional<std::string> findClientAddressIdByType(const engine::RuleContext& context, std::string_view clientId,
                                                     std::string_view addressType);
// The site's AddressId; none without a site id or a cached site.
std::optional<std::string> siteAddressId(const engine::RuleContext& context, std::string_view siteId);

}  // namespace vorlane::rules
