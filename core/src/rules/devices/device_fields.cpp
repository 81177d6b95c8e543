// A device's own derived fields: creation defaults, warranty end, net price, category from
// the type, maintenance duration from the category or type, prices from the tariff; and the
// defaults of a warranty claim.
#include <cmath>
#include <string>

#include "device_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/devices.hpp"

namespace vorlane::rules {
namespace {

using namespace devices;
namespace keys = params::PARAMETER_KEYS;

// The answer of a rule that derives nothing: a record without fields, so the caller is handed no
// value to set.
Record noChange() { return Value::object(); }

// The leading integer of the commissioning year ("2024-02-29" → 2024), none when it has no
// digit in front.
std::optional<long> leadingYear(std::string_view date) {
  // Looks at the first four characters at most and stops at the first one that is not a digit:
  // "24-01" gives 24, "-5" gives none. Four digits cannot overflow the long.
  std::string_view head = date.substr(0, 4);
  long year = 0;
  std::size_t i = 0;
  for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) year = year * 10 + (head[i] - '0');
  if (i == 0) return std::nullopt;
  return year;
}

// A duration that counts: set, not empty, not "00:00:00".
std::string usableDuration(const Record* r) {
  // A null record gives an empty text, so callers can pass the pointer of a failed lookup straight
  // in.
  if (!r) return {};
  const std::string d = text(member(*r, "MaintenanceDuration"));
  return d == "00:00:00" ? std::string() : d;
}

}  // namespace

// The duplicate command asks this before it creates anything; a device without an id has no record
// to copy from yet.
bool canDuplicateDevice(const Record& device) { return !idOf(device).empty(); }

BusinessRule& UCL_CLIENT_037_DeviceDefaults() {
  // The function-local static is built at the first call and lives until the program ends, so the
  // address that registerDeviceRules takes of it stays valid. The other rules here are built the
  // same way.
  static BusinessRule rule =
      makeRule("device", {creation()}, 0,
               [](const Record& device, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 out["CreationDate"] = dates::todayIso(ctx.clock());
                 const std::string siteId = refOf(device, "SiteId");
                 store::StoreState links = ctx.getStore("siteClient");
                 // CreationDate is already in the result at this point, so a device without a site
                 // still gets it; only the VAT default is given up.
                 if (siteId.empty() || !links) return out;
                 for (const auto& entry : links.itemsCache()) {
                   // The first link of the site decides. The break stands outside the client test,
                   // so when that link's client is not found or has no VatId, later links of the
                   // same site are not tried.
                   if (refOf(*entry.record, "SiteId") != siteId) continue;
                   store::RecordPtr client = find(ctx.getStore("client"), refOf(*entry.record, "ClientId"));
                   if (client && !isEmptyRef(member(*client, "VatId"))) out["VatId"] = member(*client, "VatId");
                   break;
                 }
                 return out;
               });
  return rule;
}

BusinessRule& UCL_CLIENT_031_WarrantyEndCalculation() {
  static BusinessRule rule = makeRule(
      "device", {"GuaranteeDuration", "CommissioningDate"}, 1,
      [](const Record& device, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
        const double duration = num(member(device, "GuaranteeDuration"));
        // Whole years only, cut towards zero: 2.9 counts as 2, and 0.5 as 0, which gives no end
        // date. The finite test has to come before the cast to an integer below, which is
        // undefined for NaN or infinity.
        const double years = std::isfinite(duration) ? std::trunc(duration) : 0;
        const std::string commissioning = text(member(device, "CommissioningDate"));
        if (commissioning.empty() || years <= 0) return noChange();
        auto year = leadingYear(commissioning);
        // A date whose leading year is 0 or 1, such as "0001-01-01", counts as no commissioning
        // date.
        if (!year || *year <= 1) return noChange();
        // The years are passed on as months: a duration of 2.9 becomes 2 years, then 24 months.
        auto end = dates::addMonthsToDateIso(commissioning, static_cast<long long>(years) * 12);
        if (!end) return noChange();
        Record out = Value::object();
        out["EndGuaranteeDate"] = *end;
        return out;
      });
  return rule;
}

BusinessRule& UCL_CLIENT_032_NetPriceCalculation() {
  static BusinessRule rule = makeRule(
      "device", {"GrossPrice", "Discount"}, 2,
      [](const Record& device, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        // Worked out from both fields whichever of them changed: a gross price of 200 with a
        // discount of 10 gives 180.
        out["NetPrice"] = calc::applyDiscount(calc::amountOf(member(device, "GrossPrice")),
                                              calc::amountOf(member(device, "Discount")));
        return out;
      });
  return rule;
}

BusinessRule& UCL_CLIENT_035_DeviceCategoryToMaintenanceDuration() {
  static BusinessRule rule = makeRule(
      "device", {"DeviceCategoryId"}, 2,
      [](const Record& device, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        std::string candidate =
            usableDuration(find(ctx.getStore("deviceCategory"), refOf(device, "DeviceCategoryId")).get());
        // The type is the more precise description: its duration wins over the category's.
        const std::string ofType = usableDuration(find(ctx.getStore("deviceType"), refOf(device, "DeviceTypeId")).get());
        // A type whose duration is "00:00:00" reads as empty and so does not hide the category's:
        // category "01:30:00" with type "00:00:00" gives "01:30:00".
        if (!ofType.empty()) candidate = ofType;
        if (candidate.empty()) return noChange();
        Record out = Value::object();
        out["MaintenanceDuration"] = candidate;
        return out;
      });
  return rule;
}

BusinessRule& UCL_CLIENT_036_TariffToDevicePrice() {
  static BusinessRule rule = makeRule(
      "device", {"TariffId"}, 1,
      [](const Record& device, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        store::RecordPtr tariff = find(ctx.getStore("tariff"), refOf(device, "TariffId"));
        if (!tariff) return noChange();
        // The parameter decides which of the tariff's two amounts becomes the gross price; the
        // cost price does not depend on it. NetPrice is left to UCL_CLIENT_032, which has
        // GrossPrice among its triggers.
        const bool includingVat = isTrue(ctx.getTypedValue(keys::priceIncludingVat));
        Record out = Value::object();
        out["GrossPrice"] = orNull(member(*tariff, includingVat ? "AmountIncludingTax" : "AmoutWithoutTax"));
        out["CostPrice"] = orNull(member(*tariff, "CostPrice"));
        return out;
      });
  return rule;
}

BusinessRule& UCL_CLIENT_038_DeviceTypeToCategoryLookup() {
  static BusinessRule rule = makeRule(
      "device", {"DeviceTypeId"}, 1,
      [](const Record& device, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        store::RecordPtr type = find(ctx.getStore("deviceType"), refOf(device, "DeviceTypeId"));
        // A type without a category leaves the device's own category in place. A category set here
        // is in turn a trigger field of the maintenance duration and tariff selection rules.
        if (!type || isEmptyRef(member(*type, "DeviceCategoryId"))) return noChange();
        Record out = Value::object();
        out["DeviceCategoryId"] = member(*type, "DeviceCategoryId");
        return out;
      });
  return rule;
}

BusinessRule& UCL_GARANTIE_001_GuaranteeDefaults() {
  static BusinessRule rule = makeRule(
      "guarantee", {creation()}, 0,
      [](const Record& guarantee, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        // Fills only what is empty: a date or agency given when the claim is created stays.
        if (isEmptyRef(member(guarantee, "Date"))) out["Date"] = dates::todayIso(ctx.clock());
        if (isEmptyRef(member(guarantee, "AgencyId"))) out["AgencyId"] = idValue(resolveDefaultAgencyId(ctx));
        return out;
      });
  return rule;
}

}  // namespace vorlane::rules
