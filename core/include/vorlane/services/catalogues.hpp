// Fixed catalogues that screens and rules share: the accounting-export formats with the
// agency fields each needs, the image files an agency accepts, and the product-account
// and VAT slots of a tariff.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::services {

// Whether a format's entry-file setting names a file or a folder.
enum class EntryFileKind { File, Folder };
std::string_view entryFileKindName(EntryFileKind kind);

struct AccountingSoftwareDefinition {
  std::string_view name;                      // shown
  std::string_view tag;                       // stored in the agency's AccountingName
  std::vector<std::string_view> extraFields;  // agency fields besides AccountingEntryFile
  EntryFileKind entryFileKind = EntryFileKind::File;
};

extern const std::array<AccountingSoftwareDefinition, 27> ACCOUNTING_SOFTWARE_DEFINITIONS;

struct AccountingVisibility {
  // AccountingEntryFile then the format's extra fields; empty for an unknown or empty tag.
  std::vector<std::string_view> visibleFields;
  EntryFileKind entryFileKind = EntryFileKind::File;
};
AccountingVisibility resolveAccountingVisibility(std::string_view tag);

struct SelectOption {
  std::string value;
  std::string label;
};
// value = tag, label = name, in table order.
std::vector<SelectOption> getAccountingSoftwareOptions();

inline constexpr std::array<std::string_view, 4> ACCEPTED_IMAGE_EXTENSIONS{".bmp", ".jpg", ".jpeg", ".png"};
// The extension runs from the last "." and is compared in lower case.
bool isSupportedImageFile(std::string_view fileName);
// baseName followed by fileName's extension in lower case (nothing added when it has none).
std::string withFileExtension(std::string_view baseName, std::string_view fileName);

// The AccountType of a tariff's product-account rows (RateAccount).
inline constexpr std::string_view PRODUCT_ACCOUNT_TYPE = "produit";
// The parameters that hold the VAT rates a tariff has an account field for, in the order
// the sheet shows them; the last slot has no parameter and stands for the rate 0.
inline constexpr std::array<std::optional<std::string_view>, 6> VAT_RATE_PARAMETER_SLOTS{
    std::string_view("vatRate4"), std::string_view("vatRate5"), std::string_view("vat1"),
    std::string_view("vat2"),     std::string_view("vatRate3"), std::nullopt};

// The first product-account row of that tariff and VAT; nullptr when there is none.
const Record* findProductAccountingAccount(const std::vector<Record>& rows, const Value& tariffId, const Value& vatId);

}  // namespace vorlane::services
