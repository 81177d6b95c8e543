// The installed-base tools: device categories and maintenance durations.
#include <map>

#include "tools/families.hpp"
#include "tools/tool_kit.hpp"
#include "vorlane/dates/dates.hpp"

namespace vorlane::devserver::tools::device_tools {
namespace {

// Devices without category get the category of their device type; a category already set is
// never overwritten, and a device whose type has no category is left as it is (ignored).
Value deviceCategoryReload(ToolRun& run) {
  std::map<std::string, std::string> categoryOfType;
  for (const Value& t : run.rows("deviceType", "\"DeviceCategoryId\" IS NOT NULL AND \"DeviceCategoryId\" <> ''"))
    categoryOfType[str(t, "Id")] = str(t, "DeviceCategoryId");
  run.touch("device");
  for (const Value& d : run.rows("device", "\"DeviceCategoryId\" IS NULL OR \"DeviceCategoryId\" = ''")) {
    auto it = categoryOfType.find(str(d, "DeviceTypeId"));
    if (it == categoryOfType.end()) {
      run.ignore("device");
      continue;
    }
    run.update("device", d, Value{{"DeviceCategoryId", it->second}});
  }
  return run.report();
}

// Each device takes the maintenance duration ("HH:mm") of its type, else of its category; a
// device whose type and category give none keeps its own (ignored). Each live contract's
// installed-base duration becomes the sum of its devices' durations.
Value deviceMaintenanceDurationReload(ToolRun& run) {
  auto durationOf = [&](const char* entity, const std::string& id) {
    auto r = run.get(entity, id);
    return r ? str(*r, "MaintenanceDuration") : std::string();
  };
  run.touch("device");
  for (const Value& d : run.rows("device")) {
    std::string duration = durationOf("deviceType", str(d, "DeviceTypeId"));
    if (duration.empty()) duration = durationOf("deviceCategory", str(d, "DeviceCategoryId"));
    if (duration.empty()) {
      run.ignore("device");
      continue;
    }
    run.update("device", d, Value{{"MaintenanceDuration", duration}});
  }
  run.touch("contract");
  for (const Value& c : run.rows("contract", "(\"CancellationDate\" IS NULL OR \"CancellationDate\" = '') AND \"Id\" IN (SELECT \"ContractId\" FROM \"e_device\")")) {
    long long minutes = 0;
    for (const Value& d : run.rows("device", "\"ContractId\" = ?", {str(c, "Id")}))
      if (const std::string duration = str(d, "MaintenanceDuration"); !duration.empty()) minutes += dates::timeToMinutes(duration);
    run.update("contract", c, Value{{"MaintenanceDeviceDuration", dates::minutesToTime(static_cast<double>(minutes))}});
  }
  return run.report();
}

}  // namespace

const std::vector<ToolEntry>& entries() {
  static const std::vector<ToolEntry> kEntries = {
      {"deviceCategoryReload", deviceCategoryReload},
      {"deviceMaintenanceDurationReload", deviceMaintenanceDurationReload},
  };
  return kEntries;
}

}  // namespace vorlane::devserver::tools::device_tools
