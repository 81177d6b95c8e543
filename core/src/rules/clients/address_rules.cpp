// Address rules: the geographical area of a zip code, the technician and analytic code that
// new sites at the address take from that area, the fill from a picked residence with the
// residence's VAT and map going to the occupants, and site names following the street.
#include <algorithm>

#include "internal/values.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/clients.hpp"

namespace vorlane::rules {

using namespace internal;
namespace A = fields::Address;

namespace {

// The sites of the store at that address.
std::vector<std::string> sitesAt(const store::StoreState& sites, std::string_view addressId) {
  std::vector<std::string> out;
  for (const auto& entry : sites.itemsCache())
    if (sameText(member(*entry.record, fields::Site::AddressId), addressId)) out.push_back(entry.id);
  return out;
}

// Keeps the order of first appearance; the linear search is what stops a client with two sites at
// the address from being updated twice.
void addOnce(std::vector<std::string>& ids, std::string id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
}

}  // namespace

// Works in two stages: first the clients linked to a site at the address, then, if that gives
// nobody, the clients who merely have the address among their contact addresses. An address
// without an id, or with no match, gives an empty list.
std::vector<std::string> findAddressOccupants(const Record& address, const RuleContext& context) {
  std::vector<std::string> out;
  auto addressId = idText(member(address, A::Id));
  if (!addressId) return out;
  store::StoreState sites = context.getStore(ENTITIES::SITE.endpoint);
  store::StoreState links = context.getStore(ENTITIES::SITE_CLIENT.endpoint);
  const std::vector<std::string> siteIds = sites ? sitesAt(sites, *addressId) : std::vector<std::string>{};
  if (!siteIds.empty() && links) {
    namespace SC = fields::SiteClient;
    for (const auto& entry : links.itemsCache()) {
      const Record& link = *entry.record;
      auto site = textOf(member(link, SC::SiteId));
      if (!site || std::find(siteIds.begin(), siteIds.end(), *site) == siteIds.end()) continue;
      // A link with an exit date belongs to a former occupant, and a deleted link can still be in
      // the cache, so both are passed over.
      if (!isEmptyValue(member(link, SC::ExitDate)) || links.deletedItemIds().contains(entry.id)) continue;
      if (auto client = idText(member(link, SC::ClientId))) addOnce(out, *client);
    }
    // Occupants found through sites settle the answer. With links to clients 7, 7 and 9 the result
    // is 7, 9 and the contact addresses are not read.
    if (!out.empty()) return out;
  }
  // Reached when the address has no site, when the link store is absent, or when no link above was
  // still current.
  if (store::StoreState contacts = context.getStore(ENTITIES::CLIENT_ADDRESS.endpoint)) {
    namespace CA = fields::ClientAddress;
    for (const auto& entry : contacts.itemsCache())
      if (sameText(member(*entry.record, CA::AddressId), *addressId))
        if (auto client = idText(member(*entry.record, CA::ClientId))) addOnce(out, *client);
  }
  return out;
}

// Triggered by the city but matched on the zip: the city only has to be filled in. When nothing
// matches, the area already on the address stays as it is.
BusinessRule& UCL_CLIENT_004_CityToGeoZone() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::ADDRESS.endpoint, {A::City}, 1,
      [](const Record& address, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        if (isEmptyValue(member(address, A::City)) || isEmptyValue(member(address, A::Zip))) return noChange();
        store::StoreState areas = ctx.getStore(ENTITIES::GEOGRAPHICAL_AREA.endpoint);
        if (!areas) return noChange();
        // Both zips are compared as text, so one held as a number can still match one held as a
        // string.
        const std::string zip = toText(member(address, A::Zip));
        for (const auto& entry : areas.itemsCache()) {
          const Value& areaZip = member(*entry.record, fields::GeographicalArea::Zip);
          if (isMissing(areaZip) || toText(areaZip) != zip) continue;
          Record out = Value::object();
          setMember(out, A::GeographicalAreaId, entry.id);
          // The first area in cache order wins when several share the zip.
          return out;
        }
        return noChange();
      });
  return rule;
}

// Triggered on the address but writes to its sites, which is why each path returns noChange for
// the address itself.
BusinessRule& UCL_CLIENT_008_GeoZoneToTechnicianAnalytic() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::ADDRESS.endpoint, {A::GeographicalAreaId}, 10,
      [](const Record& address, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        namespace S = fields::Site;
        auto addressId = idText(member(address, A::Id));
        store::StoreState sites = ctx.getStore(ENTITIES::SITE.endpoint);
        if (!addressId || !sites) return noChange();
        // Only new sites follow the area; a saved site keeps what was chosen for it.
        std::vector<std::string> targets;
        for (const std::string& id : sitesAt(sites, *addressId))
          if (sites.createdItemIds().contains(id)) targets.push_back(id);
        if (targets.empty()) return noChange();

        // The company settings are the starting point and the area overrides each value
        // separately. An area with an analytic code but no main technician gives its own code and
        // the settings' technician; an address whose area was cleared goes back to both settings.
        Value technician = orNull(ctx.getTypedValue(keys::technicianClient));
        Value analytic = idValue(analyticIdOfSetting(ctx));
        if (auto areaId = idText(member(address, A::GeographicalAreaId))) {
          store::StoreState areas = ctx.getStore(ENTITIES::GEOGRAPHICAL_AREA.endpoint);
          const Record* area = areas ? areas.get(*areaId) : nullptr;
          if (area && !isEmptyValue(member(*area, fields::GeographicalArea::AnalyticId)))
            analytic = member(*area, fields::GeographicalArea::AnalyticId);
          if (store::StoreState technicians = ctx.getStore(ENTITIES::TECHNICIAN_AREA.endpoint)) {
            namespace TA = fields::TechnicianArea;
            for (const auto& entry : technicians.itemsCache()) {
              const Record& row = *entry.record;
              // A row counts if it is for this area, marked as main, names a technician and is not
              // deleted. The first such row ends the search.
              if (!sameText(member(row, TA::GeographicalAreaId), *areaId) || !isTrue(member(row, TA::Main)) ||
                  isEmptyValue(member(row, TA::TechnicianId)) || technicians.deletedItemIds().contains(entry.id))
                continue;
              technician = member(row, TA::TechnicianId);
              break;
            }
          }
        }
        Record change = Value::object();
        // Both fields are written even when they come out null, so a new site loses a technician
        // or code that neither the area nor the settings provide.
        setMember(change, S::TechnicianId, technician);
        setMember(change, S::AnalyticId, analytic);
        std::vector<store::ItemUpdate> updates;
        for (const std::string& id : targets) updates.push_back({id, change});
        engine::requireWritten(sites.updateItemsLocally(updates, &txn), "the sites' addresses");
        return noChange();
      });
  return rule;
}

// Has two outputs: the returned record changes the address itself, while the occupants' VAT and
// map are written to the client store in the same transaction. Clearing the residence, or picking
// one that the store does not hold, changes neither.
BusinessRule& UCL_CLIENT_023_ResidenceToAddressAutoFill() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::ADDRESS.endpoint, {A::ResidenceId}, 10,
      [](const Record& address, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        namespace R = fields::Residence;
        auto residenceId = idText(member(address, A::ResidenceId));
        store::StoreState residences = ctx.getStore(ENTITIES::RESIDENCE.endpoint);
        const Record* residence = residenceId && residences ? residences.get(*residenceId) : nullptr;
        if (!residence) return noChange();

        Record out = Value::object();
        // An empty area on the residence is not copied, so the address keeps the area it had.
        if (!isEmptyValue(member(*residence, R::GeographicalAreaId)))
          setMember(out, A::GeographicalAreaId, member(*residence, R::GeographicalAreaId));
        // Only an address with no text at all takes the text of a sibling in the residence.
        const bool noText = isEmptyValue(member(address, A::Address1)) && isEmptyValue(member(address, A::Zip)) &&
                            isEmptyValue(member(address, A::City));
        store::StoreState addresses = ctx.getStore(ENTITIES::ADDRESS.endpoint);
        if (noText && addresses) {
          // The address being edited can sit in this cache with the same residence. Without the
          // test on its own id it could be picked as its own sibling, and the search would stop
          // there with nothing to copy.
          auto selfId = textOf(member(address, A::Id));
          for (const auto& entry : addresses.itemsCache()) {
            const Record& other = *entry.record;
            if (!sameText(member(other, A::ResidenceId), *residenceId) || (selfId && entry.id == *selfId) ||
                addresses.deletedItemIds().contains(entry.id))
              continue;
            for (std::string_view field : {A::Address1, A::AdditionalAddress, A::Zip, A::City})
              if (!isEmptyValue(member(other, field))) setMember(out, field, member(other, field));
            // One sibling is consulted, the first that qualifies, and fields are not gathered from
            // several: if it holds just a city, just the city is filled in.
            break;
          }
        }

        // Kept as the residence gives it: an empty VAT is written too, and reaches the
        // occupants' contracts through the client's VAT rule.
        if (store::StoreState clients = ctx.getStore(ENTITIES::CLIENT.endpoint)) {
          Record change = Value::object();
          setMember(change, fields::Client::VatId, orNull(member(*residence, R::VatId)));
          // Unlike the VAT, an empty map is left out of the change, so the occupants keep the map
          // they have.
          if (!isEmptyValue(member(*residence, R::Map)))
            setMember(change, fields::Client::Map, member(*residence, R::Map));
          std::vector<store::ItemUpdate> updates;
          // The occupants are looked up from the address as it was passed in, before the fields
          // gathered in out are applied to it. Each one receives a copy of the same change.
          for (std::string& clientId : findAddressOccupants(address, ctx))
            updates.push_back({std::move(clientId), change});
          if (!updates.empty())
            engine::requireWritten(clients.updateItemsLocally(updates, &txn), "the clients' addresses");
        }
        return out;
      });
  return rule;
}

// Gives the street to sites that have no name yet, and leaves the address unchanged. With Address1
// set to "Mairie", a blank site becomes "Mairie"; changing it later to "Ecole" leaves that site
// alone, since its name is no longer blank.
BusinessRule& UCL_CLIENT_057_SiteNameFromAddress() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::ADDRESS.endpoint, {std::string(A::Address1)}, 10,
      [](const Record& address, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        auto addressId = idText(member(address, A::Id));
        store::StoreState sites = ctx.getStore(ENTITIES::SITE.endpoint);
        if (!addressId || !sites) return noChange();
        Record change = Value::object();
        setMember(change, fields::Site::Name, orNull(member(address, A::Address1)));
        std::vector<store::ItemUpdate> updates;
        // The test is made site by site, so at one address a named site keeps its name while a
        // blank one beside it is filled.
        for (const std::string& id : sitesAt(sites, *addressId))
          if (isBlankText(member(*sites.get(id), fields::Site::Name))) updates.push_back({id, change});
        if (!updates.empty()) engine::requireWritten(sites.updateItemsLocally(updates, &txn), "the sites' names");
        return noChange();
      });
  return rule;
}

}  // namespace vorlane::rules
