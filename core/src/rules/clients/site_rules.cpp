// Defaults of new sites, site links and residences, and the command that moves a site's
// devices from its old VAT to its new one.
#include "internal/values.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/clients.hpp"

namespace vorlane::rules {

using namespace internal;

// Fills gaps in new sites, site links and residences, and carries a site's VAT change over to its
// devices. The three creation rules follow one pattern: leave a field that already has a value,
// otherwise take it from a setting or the clock and return a record with just that field. The VAT
// command works the other way round: it writes to the device store within the caller's transaction
// and returns no change for the site itself. In all four, an empty record means there is nothing
// to apply to the triggering record.
BusinessRule& UCL_CLIENT_019_SiteTechnicianDefault() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::SITE.endpoint, {TRIGGERS::CREATION}, 0,
      [](const Record& site, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        const Value technician = ctx.getTypedValue(keys::technicianClient);
        // A technician already chosen wins over the setting, and an empty setting leaves the field
        // alone instead of writing an empty id.
        if (!isEmptyValue(member(site, fields::Site::TechnicianId)) || isEmptyValue(technician)) return noChange();
        Record out = Value::object();
        setMember(out, fields::Site::TechnicianId, technician);
        return out;
      });
  return rule;
}

// Joins through the site-device links, since it is the links that carry the site id. The caller
// supplies both VAT ids because the rule does not read the VAT from the site.
BusinessRule& UCL_CLIENT_024_VatPropagateToDevices() {
  static BusinessRule rule = commandRecord(
      ENTITIES::SITE.endpoint, "propagate-vat-to-devices",
      [](const Record& site, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        auto oldVat = idText(member(params, "oldVatId"));
        auto newVat = idText(member(params, "newVatId"));
        auto siteId = idText(member(site, fields::Site::Id));
        // Equal ids would rewrite devices with the value they have, and without a site id no link
        // could be matched.
        if (!oldVat || !newVat || *oldVat == *newVat || !siteId) return noChange();
        store::StoreState siteDevices = ctx.getStore(ENTITIES::SITE_DEVICE.endpoint);
        store::StoreState devices = ctx.getStore(ENTITIES::DEVICE.endpoint);
        if (!siteDevices || !devices) return noChange();
        // One change record serves every device, as it holds only the new VAT id.
        Record change = Value::object();
        setMember(change, fields::Device::VatId, *newVat);
        // Past and present rows alike: a device that left the site still had its VAT.
        for (const auto& entry : siteDevices.itemsCache()) {
          if (!sameText(member(*entry.record, fields::SiteDevice::SiteId), *siteId)) continue;
          auto deviceId = idText(member(*entry.record, fields::SiteDevice::DeviceId));
          if (!deviceId) continue;
          store::RecordPtr device = devices.getById(*deviceId);
          // A device whose VAT was set apart from the site's is kept: moving from A to B changes
          // devices on A and leaves one on C. A link to a device the store does not return is
          // skipped.
          if (device && sameText(member(*device, fields::Device::VatId), *oldVat))
            engine::requireWritten(devices.updateItemLocally(*deviceId, change, &txn), "the device's VAT");
        }
        return noChange();
      });
  return rule;
}

// Dates the link from the context's clock rather than the system's, so the day follows whatever
// clock the engine runs with. A date given at creation is kept.
BusinessRule& UCL_CLIENT_059_SiteClientDefaults() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::SITE_CLIENT.endpoint, {TRIGGERS::CREATION}, 0,
      [](const Record& link, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        if (!isEmptyValue(member(link, fields::SiteClient::EntryDate))) return noChange();
        Record out = Value::object();
        setMember(out, fields::SiteClient::EntryDate, dates::todayIso(ctx.clock()));
        return out;
      });
  return rule;
}

// The setting holds a rate while the residence stores a VAT id, so the rate has to be resolved
// first. If the setting is not a number or no VAT matches it, the field stays as it was.
BusinessRule& UCL_RESIDENCE_001_ResidenceDefaults() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::RESIDENCE.endpoint, {TRIGGERS::CREATION}, 0,
      [](const Record& residence, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        if (!isEmptyValue(member(residence, fields::Residence::VatId))) return noChange();
        auto rate = numberOf(ctx.getTypedValue(keys::vatRate));
        auto vat = rate ? resolveVatIdOfRate(ctx, *rate) : std::nullopt;
        if (!vat) return noChange();
        Record out = Value::object();
        setMember(out, fields::Residence::VatId, *vat);
        return out;
      });
  return rule;
}

}  // namespace vorlane::rules
