/*
 * Holds the table of accounting software and answers simple questions from it, along with a few
 * helpers for image file names and product accounts. One table feeds both the choices of the
 * select list and the settings shown for a choice, so the tag picked in the list is the key that
 * finds the row again. The file name helpers share one reading of the extension, which makes the
 * check and the renaming agree. Nothing here keeps state between calls.
 */
#include "vorlane/services/catalogues.hpp"

#include <algorithm>

namespace vorlane::services {
namespace {

constexpr auto Folder = EntryFileKind::Folder;
constexpr auto File = EntryFileKind::File;

// Changes only the bytes A to Z, whatever the locale, so the bytes of accented UTF-8 letters pass
// through untouched.
std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The extension runs from the last dot and includes it: "Photo.Final.JPG" gives ".jpg". A name
// without a dot gives an empty text.
std::string lowerExtension(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  return dot == std::string_view::npos ? std::string() : asciiLower(fileName.substr(dot));
}

}  // namespace

std::string_view entryFileKindName(EntryFileKind kind) { return kind == EntryFileKind::Folder ? "folder" : "file"; }

// Each row gives the name, the tag, the extra fields and the kind of entry file. The size must
// follow the number of rows: too many do not compile, too few leave blank rows at the end. Row
// order is also the order of the select list.
const std::array<AccountingSoftwareDefinition, 27> ACCOUNTING_SOFTWARE_DEFINITIONS{{
    {"ACD Groupe", "ACDG", {}, File},
    {"API BAT", "APIBA", {"ApiAccountOption"}, Folder},
    {"AZUR", "AZUR", {"AccountFile"}, File},
    {"CADOR", "CADOR", {}, File},
    {"CCMX csv", "CCMXX", {"AccountLength"}, Folder},
    {"CDER", "CDER", {"AccountFile"}, File},
    {"CEGID", "CEGID", {}, File},
    {"CEGID csv", "CGIDX", {"AccountLength"}, Folder},
    {"CEGID csv 2", "CGIDY", {}, File},
    {"CEGID tra", "CGIDT", {"AccountLength", "CollectiveLength"}, File},
    {"CIEL Compta", "CIELC", {"AccountLength", "CollectiveLength", "Ciel2003Version"}, File},
    {"CIEL Compta 2010", "CIELX", {"AccountLength", "CollectiveLength"}, File},
    {"COALA", "COALA", {}, File},
    {"COTE OUEST", "OUEST", {}, File},
    {"DiaCompta", "DIAC", {}, File},
    {"EBP Comptabilit\xC3\xA9", "EBPC", {"AccountFile", "SeparateAccountAuxiliary"}, File},
    {"EBP WinCompta", "EBPWC", {}, File},
    {"EUROBAT", "EUROB", {}, File},
    {"GIMEL", "GIMEL", {"IsacFileNumber"}, File},
    {"TELQUOR", "TELQR", {}, File},
    {"ISACOMPTA", "ISAC",
     {"IsacFileNumber", "IsacFileName", "IsacFinancialYearStartDate", "IsacFinancialYearEndDate", "IsacDeadline"},
     File},
    {"ONAYA", "ONAYA", {"AccountFile"}, File},
    {"QuadraCompta", "QUADR", {"QuadrUpdateAccount"}, File},
    {"SAGE", "SAGE", {"AccountFile", "SageCompanyCode", "SageSiteCode", "SageVersion", "SageAnalyticalPosition"}, File},
    {"SAGE 50c", "CIELR", {"AccountLength", "CollectiveLength"}, File},
    {"SAGE pnm", "SAARI", {"AccountFile", "AccountLength"}, File},
    {"WINFIC", "WINFI", {}, File},
}};

// An empty or unknown tag returns the default visibility. A known one shows AccountingEntryFile
// first, then the row's extra fields in order without repeats: "SAARI" gives AccountingEntryFile,
// AccountFile, AccountLength. Tags are matched exactly, case included.
AccountingVisibility resolveAccountingVisibility(std::string_view tag) {
  AccountingVisibility out;
  if (tag.empty()) return out;
  for (const auto& row : ACCOUNTING_SOFTWARE_DEFINITIONS) {
    if (row.tag != tag) continue;
    out.visibleFields.push_back("AccountingEntryFile");
    for (std::string_view f : row.extraFields)
      if (std::find(out.visibleFields.begin(), out.visibleFields.end(), f) == out.visibleFields.end())
        out.visibleFields.push_back(f);
    out.entryFileKind = row.entryFileKind;
    break;
  }
  return out;
}

std::vector<SelectOption> getAccountingSoftwareOptions() {
  std::vector<SelectOption> out;
  for (const auto& row : ACCOUNTING_SOFTWARE_DEFINITIONS) out.push_back({std::string(row.tag), std::string(row.name)});
  return out;
}

// The extension is lowered before the look-up, so "LOGO.PNG" is tested as ".png"; accepted
// extensions must be listed in lower case with their dot.
bool isSupportedImageFile(std::string_view fileName) {
  const std::string ext = lowerExtension(fileName);
  return std::find(ACCEPTED_IMAGE_EXTENSIONS.begin(), ACCEPTED_IMAGE_EXTENSIONS.end(), ext) !=
         ACCEPTED_IMAGE_EXTENSIONS.end();
}

// Only the extension of fileName is used: "logo" and "Scan.JPG" give "logo.jpg". Without a dot the
// base name comes back alone.
std::string withFileExtension(std::string_view baseName, std::string_view fileName) {
  return std::string(baseName) + lowerExtension(fileName);
}

// Returns the first row of the product account type whose two ids both match strictly, as a
// pointer into rows, or null when there is none.
const Record* findProductAccountingAccount(const std::vector<Record>& rows, const Value& tariffId, const Value& vatId) {
  for (const Record& row : rows) {
    const auto type = textOf(member(row, "AccountType"));
    if (type && *type == PRODUCT_ACCOUNT_TYPE && strictEquals(member(row, "TariffId"), tariffId) &&
        strictEquals(member(row, "VatId"), vatId))
      return &row;
  }
  return nullptr;
}

}  // namespace vorlane::services
