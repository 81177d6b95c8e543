// Display names of clients, sites and devices, as the relation selects and the screens show
// them, read from the records the stores hold. Nothing here asks the server: a record that is
// not cached gives the fallback form, and the caller loads it (through the record batcher or
// with the relations of its query) to get the name.
#pragma once

#include <string>
#include <string_view>

#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::labels {

// A person's name, the one rule of every client name: the legal entity's Name when not
// blank; else the physical entity's LastName and FirstName, non-empty parts joined by a
// space; else the empty text. Either record may be absent (null).
std::string entityPersonName(const Value& legalEntity, const Value& physicalEntity);
// The client's display name, as the list cells and the client selects show it: the person
// name of its cached legal and physical entities, else "—".
std::string clientDisplayName(store::StoreRegistry& stores, const Value& client);
// The name of a client in the reports: "—" for no id; "Client #<id>" when the client is not
// cached; else its person name, else its Reference, else "—".
std::string clientLabelById(store::StoreRegistry& stores, std::string_view clientId);
// The site's Name, its address's Address1, and Zip and City joined by a space, non-empty
// parts joined by " - "; "Site #<id>" when the site is not cached or every part is empty;
// "—" for no id.
std::string siteLabelById(store::StoreRegistry& stores, std::string_view siteId);

struct DeviceLabel {
  // The Labels of the device's category, brand and type, non-empty ones joined by a space,
  // else "—".
  std::string head;
  // Location and the serial number in parentheses, joined by a space; empty when neither.
  std::string details;
};
DeviceLabel deviceLabel(store::StoreRegistry& stores, const Value& device);

}  // namespace vorlane::labels
