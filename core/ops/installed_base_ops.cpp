// Operations of the installed-base sheets: the device's title, a device category's
// information slots, label changes and group suggestions, the options of a field's values,
// a residence's contracts with their totals, and the tab strip's scroll bar.
#include "vorlane/api/ops.hpp"
#include "vorlane/services/installed_base.hpp"
#include "vorlane/services/lookups.hpp"

namespace vorlane::api {
namespace installed_base_ops {
namespace {

using namespace vorlane::services;

const std::vector<Value>& recordList(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a list of records"};
  for (const Value& v : value)
    if (!v.is_object()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a list of records"};
  return value.get_ref<const Value::array_t&>();
}

bool flag(const Json& args, std::size_t index) {
  const Json& v = optionalArg(args, index);
  return v.is_boolean() && v.get<bool>();
}

std::string textOr(const Json& args, std::size_t index) {
  const Json& v = optionalArg(args, index);
  return v.is_string() ? v.get<std::string>() : std::string();
}

const OpRegistrar registrar{
    // (brand label, type label) → the title, "" when neither is set
    {"deviceSheetTitle", "(brandLabel?: unknown, typeLabel?: unknown) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(deviceTitle(optionalArg(args, 0), optionalArg(args, 1))); }},
    // (category id, additional information records) → 15 × {order, companyLabel, recordId, label}
    {"deviceCategorySlots", "(categoryId: string | null, informations: readonly EntityRecord[]) => CategorySlot[]",
     [](Session&, const Json& args) -> Result<Json> { return toValue(deviceCategorySlots(optionalArg(args, 0), recordList(args, 1))); }},
    // (has record, created here, current label, typed text) → {change, label}
    {"deviceCategoryLabelChange",
     "(hasRecord?: boolean, createdHere?: boolean, currentLabel?: string | null, typed?: string) => CategorySlotChange",
     [](Session&, const Json& args) -> Result<Json> {
       const SlotChange c = categoryLabelChange(flag(args, 0), flag(args, 1), optionalArg(args, 2), textOr(args, 3));
       return Json{{"change", std::string(c.change)}, {"label", c.label}};
     }},
    // (device categories, typed text) → the group texts to offer
    {"deviceGroupSuggestions", "(categories: readonly EntityRecord[], typed?: string) => string[]",
     [](Session&, const Json& args) -> Result<Json> { return Json(deviceGroupSuggestions(recordList(args, 0), textOr(args, 1))); }},
    // (records, field) → [{label, value}]
    {"fieldValueOptions", "(records: readonly EntityRecord[], field: string) => FieldValueOption[]",
     [](Session&, const Json& args) -> Result<Json> { return fieldValueOptions(recordList(args, 0), stringArg(args, 1)); }},
    // (residence id, clients, client-at-site links, contracts) → {contractIds, count, total, average}
    {"residenceContractScope",
     "(residenceId: string, clients: readonly EntityRecord[], links: readonly EntityRecord[], "
     "contracts: readonly EntityRecord[]) => ResidenceContractScope",
     [](Session&, const Json& args) -> Result<Json> {
       const auto contracts = residenceContracts(textOr(args, 0), recordList(args, 1), recordList(args, 2), recordList(args, 3));
       const ResidenceContractTotals t = computeResidenceContractTotals(contracts);
       Json ids = Json::array();
       for (const Record& c : contracts) ids.push_back(member(c, "Id"));
       return Json{{"contractIds", ids}, {"count", t.count}, {"total", t.total}, {"average", t.average}};
     }},
    // (box width, content width, scroll offset) → {visible, width, left, scrollPerPixel, maxOffset}
    {"tabStripThumb", "(boxWidth: number, contentWidth: number, scrollOffset: number) => TabStripThumb",
     [](Session&, const Json& args) -> Result<Json> {
       const StripThumb t = tabStripThumb(numberArg(args, 0), numberArg(args, 1), numberArg(args, 2));
       return Json{{"visible", t.visible}, {"width", t.width}, {"left", t.left}, {"scrollPerPixel", t.scrollPerPixel}, {"maxOffset", t.maxOffset}};
     }},
    // (box width, content width, x on the track) → the offset to scroll to
    {"tabStripTrackOffset", "(boxWidth: number, contentWidth: number, trackX: number) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(tabStripTrackOffset(numberArg(args, 0), numberArg(args, 1), numberArg(args, 2))); }},
};

}  // namespace
}  // namespace installed_base_ops
}  // namespace vorlane::api
