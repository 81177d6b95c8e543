/*
 * Builds the texts that name a client, a site or a device by following the foreign keys of a
 * record through the stores. Each label trims its source fields, drops the blank ones and joins
 * the rest, so a record that is not found and a field left blank have the same effect: they add
 * nothing. When no piece is left, client labels, site labels and the head of a device label fall
 * back on a dash or on the id.
 */
#include "vorlane/rules/display_names.hpp"

#include <initializer_list>

#include "record_values.hpp"

namespace vorlane::labels {
namespace {

using rules::shared::refOf;
using rules::shared::text;

constexpr std::string_view kDash = "—";

std::string trimmed(const Value& v) {
  const std::string s = text(v);
  const auto first = s.find_first_not_of(" \t\r\n");
  // Blank-only text has to leave here: `first` is npos, and substr throws when its start lies past
  // the end.
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Empty parts take no separator, so "A", "" and "B" joined by " - " give "A - B", and all-empty
// parts give an empty string that callers test for their fallback.
std::string joined(std::initializer_list<std::string> parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// The record that a foreign key of `record` points to in `endpoint`'s store, if cached.
store::RecordPtr related(store::StoreRegistry& stores, const Value& record, std::string_view foreignKey,
                         std::string_view endpoint) {
  const std::string id = refOf(record, foreignKey);
  if (id.empty()) return nullptr;
  store::EntityStore* target = stores.getStoreByName(endpoint);
  return target ? target->getById(id) : nullptr;
}

std::string fieldOf(const store::RecordPtr& record, std::string_view field) {
  return record ? trimmed(member(*record, field)) : std::string();
}

store::RecordPtr cached(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id) {
  store::EntityStore* s = id.empty() ? nullptr : stores.getStoreByName(endpoint);
  return s ? s->getById(id) : nullptr;
}

}  // namespace

std::string entityPersonName(const Value& legalEntity, const Value& physicalEntity) {
  // A blank legal name counts as none and lets the physical entity's last and first names through.
  // With neither, the result is empty and the caller picks the fallback.
  const std::string legal = legalEntity.is_object() ? trimmed(member(legalEntity, "Name")) : std::string();
  if (!legal.empty()) return legal;
  if (!physicalEntity.is_object()) return {};
  return joined({trimmed(member(physicalEntity, "LastName")), trimmed(member(physicalEntity, "FirstName"))}, " ");
}

namespace {

// The person name of a client from the legal and physical entities the stores hold.
std::string cachedPersonName(store::StoreRegistry& stores, const Value& client) {
  // Stands for an entity that is not cached: it is no object, so entityPersonName passes over it.
  static const Value kNone;
  const store::RecordPtr legal = related(stores, client, "LegalEntityId", "legalEntity");
  const store::RecordPtr person = related(stores, client, "PhysicalEntityId", "physicalEntity");
  return entityPersonName(legal ? *legal : kNone, person ? *person : kNone);
}

}  // namespace

std::string clientDisplayName(store::StoreRegistry& stores, const Value& client) {
  if (!client.is_object()) return std::string(kDash);
  const std::string name = cachedPersonName(stores, client);
  return name.empty() ? std::string(kDash) : name;
}

std::string clientLabelById(store::StoreRegistry& stores, std::string_view clientId) {
  if (clientId.empty()) return std::string(kDash);
  const store::RecordPtr client = cached(stores, "client", clientId);
  // The id shows only for a client that is not cached. A cached client without a name shows its
  // Reference, then the dash.
  if (!client) return "Client #" + std::string(clientId);
  const std::string name = cachedPersonName(stores, *client);
  if (!name.empty()) return name;
  const std::string reference = trimmed(member(*client, "Reference"));
  return reference.empty() ? std::string(kDash) : reference;
}

std::string siteLabelById(store::StoreRegistry& stores, std::string_view siteId) {
  if (siteId.empty()) return std::string(kDash);
  const store::RecordPtr site = cached(stores, "site", siteId);
  std::string label;
  if (site) {
    const store::RecordPtr address = related(stores, *site, "AddressId", "address");
    // Zip and City are joined first so that a space, not a dash, parts them: Name "Depot", no
    // Address1, Zip "75001" and City "Paris" give "Depot - 75001 Paris".
    label = joined({fieldOf(site, "Name"), fieldOf(address, "Address1"),
                    joined({fieldOf(address, "Zip"), fieldOf(address, "City")}, " ")},
                   " - ");
  }
  return label.empty() ? "Site #" + std::string(siteId) : label;
}

DeviceLabel deviceLabel(store::StoreRegistry& stores, const Value& device) {
  DeviceLabel out;
  if (!device.is_object()) {
    out.head = kDash;
    return out;
  }
  out.head = joined({fieldOf(related(stores, device, "DeviceCategoryId", "deviceCategory"), "Label"),
                     fieldOf(related(stores, device, "DeviceBrandId", "deviceBrand"), "Label"),
                     fieldOf(related(stores, device, "DeviceTypeId", "deviceType"), "Label")},
                    " ");
  if (out.head.empty()) out.head = kDash;
  const std::string serial = trimmed(member(device, "SerialNumber"));
  // The parentheses are added only around a serial that exists, so a blank one leaves no "()".
  // Unlike the head, the details may stay empty.
  out.details = joined({trimmed(member(device, "Location")), serial.empty() ? std::string() : "(" + serial + ")"}, " ");
  return out;
}

}  // namespace vorlane::labels
