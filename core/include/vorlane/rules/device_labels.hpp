// How contract service lines name and order the devices they bill: the order of a
// contract's devices, the designation of a device from the company's chosen fields, and the
// defaults of a new quotation or invoice line carrying a contract. Appointment, planning,
// quotation and invoice commands that add contract lines share them.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::engine {
class RuleContext;
}

namespace vorlane::rules {

// The device fields a designation may use, in this order.
inline constexpr std::array<std::string_view, 6> DEVICE_DESIGNATION_PARTS = {
    "DeviceBrandId", "DeviceTypeId", "DeviceCategoryId", "Power", "SerialNumber", "Location"};

// Devices by Order ascending (missing 0); mode 1 first by DeviceCategoryId, mode 2 first by
// Location (texts, missing as empty); any other mode by Order alone. True when a sorts first.
std::function<bool(const Record& a, const Record& b)> makeDeviceComparator(int sortMode);

// The setting split on ",", each part trimmed, only designation field names, in the
// setting's order; an empty setting gives an empty list.
std::vector<std::string> parseDeviceDesignationFields(std::string_view setting);
// The field names joined with ",".
std::string formatDeviceDesignationFields(const std::vector<std::string>& fields);

// The texts of the setting's fields (the brand and type when it names none), empty texts
// dropped, joined with one blank. Labels are trimmed; the device's own values as they are.
std::string buildDeviceLabelFromPattern(const Record& device, std::string_view brandLabel, std::string_view typeLabel,
                                        std::string_view categoryLabel, std::string_view setting);

// The designation of a device on a service line: buildDeviceLabelFromPattern with the labels
// of its brand, type and category from their stores (empty when missing) and the company
// parameter deviceDesignation.
std::string deviceDesignationOf(const engine::RuleContext& context, const Record& device);

// A new quotation line for a contract: QuotationId, root, Position, Discount 0, every flag
// false and nothing invoiced.
Record contractLineDefaults(std::string_view quotationId, std::string_view position);
// A new invoice line for a contract: InvoiceId, root, Position, Discount 0, no subtotal, no
// page break, no stock movement and nothing invoiced.
Record invoiceContractLineDefaults(std::string_view invoiceId, std::string_view position);

}  // namespace vorlane::rules
