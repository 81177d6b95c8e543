// "duplicate-device": a new device of the same make and kind on the same site, at the row
// the screen gives; serial number, dates, warranty, contract, tariff and prices stay behind.
#include "device_helpers.hpp"
#include "vorlane/rules/devices.hpp"

namespace vorlane::rules {

using namespace devices;

BusinessRule& UCL_CLIENT_063_DeviceDuplicate() {
  static BusinessRule rule = makeRule(
      "device", {command()}, 0,
      [](const Record& source, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        store::StoreState deviceStore = ctx.getStore("device");
        if (!canDuplicateDevice(source) || !deviceStore) return Value::object();
        Record copy = Value::object();
        for (const char* field : {"DeviceBrandId", "DeviceTypeId", "DeviceCategoryId", "DeviceEnergyId", "Power",
                                  "FluidId", "Load", "VatId", "MaintenanceDuration", "SiteId"})
          copy[field] = orNull(member(source, field));
        const Value& order = params.is_object() ? member(params, "order") : Value(nullptr);
        copy["Order"] = order.is_number() ? order : Value(nullptr);
        auto created = deviceStore.createItemLocally(std::move(copy), &txn);
        if (!created) return Value::object();
        Record out = Value::object();
        out["_createdEntity"] = "device";
        out["_createdId"] = *created;
        return out;
      },
      std::string(DUPLICATE_DEVICE_COMMAND));
  return rule;
}

}  // namespace vorlane::rules
