// The order and designation of a contract's devices on service lines.
#include "vorlane/rules/device_labels.hpp"

#include <algorithm>

#include "record_values.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/rules/quotation.hpp"

namespace vorlane::rules {

using shared::num;
using shared::text;

// Mode 1 groups devices by category id and mode 2 by location, with Order deciding inside a group;
// other modes use Order alone. The group key is compared as text, so "10" comes before "9". The
// lambda holds a pointer to a string literal, so it stays valid after this function returns.
std::function<bool(const Record&, const Record&)> makeDeviceComparator(int sortMode) {
  const char* first = sortMode == 1 ? "DeviceCategoryId" : sortMode == 2 ? "Location" : nullptr;
  return [first](const Record& a, const Record& b) {
    if (first) {
      const std::string x = text(member(a, first));
      const std::string y = text(member(b, first));
      if (x != y) return x < y;
    }
    return num(member(a, "Order")) < num(member(b, "Order"));
  };
}

// Keeps the recognised names in the order of the setting, which becomes the order of the words in
// the label. Unknown names are dropped silently and repeated ones are kept.
std::vector<std::string> parseDeviceDesignationFields(std::string_view setting) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= setting.size()) {
    std::size_t comma = setting.find(',', start);
    // The last part has no comma after it, so the end of the text stands in for one; start then
    // becomes size + 1 and ends the loop. For "a,b", start goes 0, 2, 4 against a size of 3.
    if (comma == std::string_view::npos) comma = setting.size();
    std::string part = trimText(setting.substr(start, comma - start));
    if (std::find(DEVICE_DESIGNATION_PARTS.begin(), DEVICE_DESIGNATION_PARTS.end(), part) !=
        DEVICE_DESIGNATION_PARTS.end())
      out.push_back(std::move(part));
    start = comma + 1;
  }
  return out;
}

// Writes the list in the form parseDeviceDesignationFields reads, without checking the names; an
// empty list gives an empty text.
std::string formatDeviceDesignationFields(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    out += fields[i];
  }
  return out;
}

std::string buildDeviceLabelFromPattern(const Record& device, std::string_view brandLabel, std::string_view typeLabel,
                                        std::string_view categoryLabel, std::string_view setting) {
  std::vector<std::string> fields = parseDeviceDesignationFields(setting);
  // A setting that is empty or holds no recognised name falls back to brand then type.
  if (fields.empty()) fields = {"DeviceBrandId", "DeviceTypeId"};
  std::string out;
  for (const std::string& field : fields) {
    // The brand, type and category fields hold ids on the device, so the caller's labels replace
    // them; other fields are read from the device itself.
    std::string part = field == "DeviceBrandId"      ? trimText(brandLabel)
                       : field == "DeviceTypeId"     ? trimText(typeLabel)
                       : field == "DeviceCategoryId" ? trimText(categoryLabel)
                                                     : text(member(device, field));
    // Skipped before the separator is added, so a missing part leaves no double space: "A", "" and
    // "B" give "A B".
    if (part.empty()) continue;
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

namespace {

// An unresolved reference gives an empty label, which buildDeviceLabelFromPattern then leaves out.
std::string labelOf(const engine::RuleContext& context, std::string_view endpoint, const Record& device,
                    std::string_view field) {
  store::RecordPtr r = shared::find(context.getStore(endpoint), shared::refOf(device, field));
  return r ? text(member(*r, "Label")) : std::string();
}

}  // namespace

// Looks up the three labels whatever the setting asks for; the pattern builder uses only those it
// names.
std::string deviceDesignationOf(const engine::RuleContext& context, const Record& device) {
  return buildDeviceLabelFromPattern(device, labelOf(context, "deviceBrand", device, "DeviceBrandId"),
                                     labelOf(context, "deviceType", device, "DeviceTypeId"),
                                     labelOf(context, "deviceCategory", device, "DeviceCategoryId"),
                                     text(context.getTypedValue("deviceDesignation")));
}

// Builds a root line, with no parent and level 0, and stores nothing: the caller adds the
// remaining fields. The views are copied into strings, so the record does not depend on the
// caller's text.
Record contractLineDefaults(std::string_view quotationId, std::string_view position) {
  Record line{{"QuotationId", std::string(quotationId)},
              {"ParentId", nullptr},
              {"Level", 0},
              {"Position", std::string(position)},
              {"Discount", 0}};
  appendQuotationLineFlags(line);
  return line;
}

// The invoice counterpart of contractLineDefaults, with its flags listed here instead of coming
// from appendQuotationLineFlags.
Record invoiceContractLineDefaults(std::string_view invoiceId, std::string_view position) {
  return Record{{"InvoiceId", std::string(invoiceId)},
                {"ParentId", nullptr},
                {"Level", 0},
                {"Position", std::string(position)},
                {"Discount", 0},
                {"DisplaySubTotal", false},
                {"DisplaySubTotalIncludingTax", false},
                {"PageBreakBefore", false},
                {"UpdateStocK", false},
                {"InvoicedPercentage", 0}};
}

}  // namespace vorlane::rules
