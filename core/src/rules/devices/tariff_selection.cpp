// The tariff of a device chosen from its contract type, its site's geographical area and its
// category, when exactly one tariff fits all three.
#include <string>
#include <vector>

#include "device_helpers.hpp"
#include "vorlane/rules/devices.hpp"

namespace vorlane::rules {
namespace {

using namespace devices;

// The pointers own nothing: they hold good while the store keeps those records. The rule below
// uses them within one run and writes to no store meanwhile.
std::vector<const Record*> rowsOf(const RuleContext& ctx, std::string_view endpoint) {
  std::vector<const Record*> out;
  store::StoreState s = ctx.getStore(endpoint);
  if (!s) return out;  // a condition store that is not loaded restricts nothing
  out.reserve(s.itemsCache().size());
  for (const auto& entry : s.itemsCache()) out.push_back(entry.record.get());
  return out;
}

}  // namespace

// A tariff with no row in the list accepts any value; one with rows accepts only the values they
// name. With rows for areas A and B, A matches and C does not.
bool tariffCriterionMatches(const std::vector<const Record*>& rows, std::string_view tariffId, std::string_view field,
                            std::string_view value) {
  bool restricted = false;
  for (const Record* row : rows) {
    if (!row || refOf(*row, "TariffId") != tariffId) continue;
    if (refOf(*row, field) == value) return true;
    // Remembers that the tariff has at least one row, which turns a search without a match into a
    // refusal.
    restricted = true;
  }
  return !restricted;
}

BusinessRule& UCL_CLIENT_039_TariffAutoSelection() {
  static BusinessRule rule = makeRule(
      "device", {"DeviceCategoryId", "ContractId"}, 3,
      [](const Record& device, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        const std::string category = refOf(device, "DeviceCategoryId");
        store::RecordPtr contract = find(ctx.getStore("contract"), refOf(device, "ContractId"));
        const std::string contractType = contract ? refOf(*contract, "ContractTypeId") : std::string();
        store::RecordPtr site = find(ctx.getStore("site"), refOf(device, "SiteId"));
        store::RecordPtr address = site ? find(ctx.getStore("address"), refOf(*site, "AddressId")) : nullptr;
        const std::string area = address ? refOf(*address, "GeographicalAreaId") : std::string();
        store::StoreState tariffs = ctx.getStore("tariff");
        // All three criteria must be known, the area being reached through site and address. If
        // one is missing, the device's TariffId is left alone.
        if (category.empty() || contractType.empty() || area.empty() || !tariffs) return out;
        // The condition rows are gathered once, before the walk, because every tariff is tested
        // against the same lists.
        const auto byType = rowsOf(ctx, "tariffContractType");
        const auto byArea = rowsOf(ctx, "tariffGeographicalArea");
        const auto byCategory = rowsOf(ctx, "tariffDeviceCategory");
        std::string chosen;
        int candidates = 0;
        for (const auto& entry : tariffs.itemsCache()) {
          if (!tariffCriterionMatches(byType, entry.id, "ContractTypeId", contractType) ||
              !tariffCriterionMatches(byArea, entry.id, "GeographicalAreaId", area) ||
              !tariffCriterionMatches(byCategory, entry.id, "DeviceCategoryId", category))
            continue;
          chosen = entry.id;
          if (++candidates > 1) return out;  // several fit: the user chooses
        }
        // With no fitting tariff the result is empty as well, so an earlier choice is not cleared.
        // A tariff set here is the trigger field of UCL_CLIENT_036, which takes the prices from
        // it.
        if (candidates == 1) out["TariffId"] = chosen;
        return out;
      });
  return rule;
}

}  // namespace vorlane::rules
