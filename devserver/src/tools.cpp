/*
 * Matches request routes to tool keys, runs two maintenance tools on the database and tells which
 * writes are reserved to administrators. The key toolOfRoute finds is the one runTool expects.
 * Both tools read their tables with plain SQL, gather patches in memory and hand them to
 * applyPatches, which writes through the store and records the changes in the caller's ChangeLog.
 * The write checks stand apart from the tools and change nothing.
 */
#include "tools.hpp"

#include <cmath>
#include <map>
#include <vector>

#include "catalog.hpp"
#include "vorlane/params/tool_catalog.hpp"

namespace vorlane::devserver {
namespace {

bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast matters: std::tolower is undefined for a negative char, which a byte above 127 can
  // be.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Created and deleted are fixed at 0 because the tools here only update existing records.
Value countsOf(const char* entity, int updated, int ignored) {
  return Value{{"entity", entity}, {"created", 0}, {"updated", updated}, {"deleted", 0}, {"ignored", ignored}};
}

// Applies the patches as one change batch of the entity, so the hub publishes them like any
// saved change.
int applyPatches(EntityStore& store, const char* registryName, const Value& patches, const Principal& who, ChangeLog& changes) {
  if (patches.empty()) return 0;
  const EntityInfo* entity = catalog().byRoute(registryName);
  if (!entity) return 0;
  const Value answer = store.change(*entity, patches, who, changes);
  // Counts the records the store lists in its answer, not the patches sent; an answer without that
  // list counts as 0.
  return static_cast<int>(answer.value("SyncedModels", Value::array()).size());
}

// Devices without category get the category of their device type; a category already set is
// never overwritten, and a device whose type has no category is left as it is.
Value deviceCategoryReload(Database& db, EntityStore& store, const Principal& who, ChangeLog& changes) {
  // Category by device type Id, loaded first so that the device loop needs no query of its own.
  std::map<std::string, std::string> categoryOfType;
  {
    auto st = db.prepare("SELECT \"Id\", \"DeviceCategoryId\" FROM \"e_deviceType\" WHERE \"DeviceCategoryId\" IS NOT NULL AND \"DeviceCategoryId\" <> ''");
    while (st->step()) categoryOfType[st->getText(0)] = st->getText(1);
  }
  Value patches = Value::array();
  int ignored = 0;
  auto st = db.prepare("SELECT \"Id\", \"DeviceTypeId\" FROM \"e_device\" WHERE \"DeviceCategoryId\" IS NULL OR \"DeviceCategoryId\" = ''");
  while (st->step()) {
    // A device without type and one whose type is not in the map both end at end(), and so count
    // as ignored.
    auto it = st->isNull(1) ? categoryOfType.end() : categoryOfType.find(st->getText(1));
    if (it == categoryOfType.end()) {
      ++ignored;
      continue;
    }
    patches.push_back(Value{{"Id", st->getText(0)}, {"DeviceCategoryId", it->second}});
  }
  // The patches go out only once the SELECT has been stepped to its end, so the table is not
  // changed while it is being read.
  const int updated = applyPatches(store, "device", patches, who, changes);
  return Value{{"entities", Value::array({countsOf("Appareil", updated, ignored)})}, {"warnings", Value::array()}};
}

// Each fully paid invoice takes as settlement date the date of the last payment receipt
// allocated to it; a paid invoice without allocated receipt keeps its date.
Value invoiceSettlementDateRefresh(Database& db, EntityStore& store, const Principal& who, ChangeLog& changes) {
  std::map<std::string, std::string> lastReceipt;
  {
    // MAX gives the last date only as long as the stored dates sort in time order. A receipt whose
    // Cancelled is null counts as valid.
    auto st = db.prepare(
        "SELECT d.\"InvoiceId\", MAX(r.\"Date\") FROM \"e_paymentReceiptDetail\" d JOIN \"e_paymentReceipt\" r ON r.\"Id\" = d.\"PaymentReceiptId\" "
        "WHERE d.\"InvoiceId\" IS NOT NULL AND r.\"Date\" IS NOT NULL AND (r.\"Cancelled\" IS NULL OR r.\"Cancelled\" = 0) GROUP BY d.\"InvoiceId\"");
    while (st->step())
      if (!st->isNull(1)) lastReceipt[st->getText(0)] = st->getText(1);
  }
  Value patches = Value::array();
  int ignored = 0;
  auto st = db.prepare("SELECT \"Id\", \"TotalAmountIncludingTax\", \"PaidAmount\", \"SettlementDate\" FROM \"e_invoice\"");
  while (st->step()) {
    const double total = st->isNull(1) ? 0.0 : st->getDouble(1);
    const double paid = st->isNull(2) ? 0.0 : st->getDouble(2);
    // Half a cent of tolerance absorbs rounding in the sums: for a total of 100.00, 99.996 paid
    // passes but 99.99 does not. Invoices skipped here, those with a zero or negative total
    // included, are not counted as ignored.
    if (total <= 0.0 || paid + 0.005 < total) continue;  // not fully paid
    auto it = lastReceipt.find(st->getText(0));
    if (it == lastReceipt.end()) {
      ++ignored;
      continue;
    }
    // An invoice already holding that date needs no patch and enters neither count.
    if (!st->isNull(3) && st->getText(3) == it->second) continue;
    patches.push_back(Value{{"Id", st->getText(0)}, {"SettlementDate", it->second}});
  }
  const int updated = applyPatches(store, "invoice", patches, who, changes);
  return Value{{"entities", Value::array({countsOf("Facture", updated, ignored)})}, {"warnings", Value::array()}};
}

}  // namespace

std::optional<std::string> toolOfRoute(std::string_view route) {
  for (const Value& tool : params::toolCatalog()) {
    const std::string key = tool.value("key", "");
    // Returns the key as the catalogue spells it, since runTool compares keys exactly.
    if (const auto r = params::toolRoute(key); r && sameText(r->route, route)) return key;
  }
  return std::nullopt;
}

std::optional<Value> runTool(std::string_view key, Database& db, EntityStore& store, const Principal& who, ChangeLog& changes) {
  if (key == "deviceCategoryReload") return deviceCategoryReload(db, store, who, changes);
  if (key == "invoiceSettlementDateRefresh") return invoiceSettlementDateRefresh(db, store, who, changes);
  return std::nullopt;
}

bool isAdminOnlyWrite(std::string_view registryName) {
  for (std::string_view name : {"parameter", "agency", "agencyHeader", "company"})
    if (registryName == name) return true;
  return false;
}

// Looks first at the body alone, then asks the store about the ids it collected, because a patch
// may leave out the CompanyId its stored record has.
bool touchesCompanyAccounts(EntityStore& store, const EntityInfo& entity, const Value& body, const Principal& who) {
  if (entity.registryName != "costTypeAccount" || !body.is_array()) return false;
  std::vector<Value> ids;
  for (const Value& item : body) {
    if (item.is_string()) ids.push_back(item);
    if (!item.is_object()) continue;
    // Both spellings are checked, and any value other than null counts, even an empty string.
    for (const char* key : {"CompanyId", "companyId"})
      if (auto it = item.find(key); it != item.end() && !it->is_null()) return true;
    for (const char* key : {"Id", "id"})
      if (auto it = item.find(key); it != item.end() && it->is_string()) ids.push_back(*it);
  }
  // Only new records without a CompanyId, or nothing usable: no stored row to look up.
  if (ids.empty()) return false;
  Value conditions = Value::array();
  conditions.push_back(Value{{"Rule", Value{{"CompanyId", "!null"}}}});
  std::string joined;
  for (const Value& id : ids) joined += (joined.empty() ? "" : ",") + id.get<std::string>();
  conditions.push_back(Value{{"Rule", Value{{"Id", joined}}}});
  // One row per page is enough, as only TotalItems is read: with ids a and b, the filter "a,b"
  // counts those of the two that have a company.
  Value query{{"Filters", Value{{"Operator", "AND"}, {"Conditions", conditions}}}, {"Fields", Value::array({"Id"})}, {"PageSize", 1}};
  auto answer = store.fetch(entity, query, who);
  if (!answer) return true;  // unreadable: refused rather than let through
  auto page = parseJson(*answer);
  // An answer that does not parse or has no numeric total is refused as well.
  return !page || !(*page)["TotalItems"].is_number() || (*page)["TotalItems"].get<double>() > 0;
}

}  // namespace vorlane::devserver
