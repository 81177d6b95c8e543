// What the client sheet's park, contracts and history tabs and the contract sheet decide over
// cached records: the sites and devices of a client's park with each device's site and entry
// date, the contracts of a client or of a site, the order numbers of duplicated devices, when
// a contract shows its next invoice number, and the document an allocation points to.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::services {

struct ParkScope {
  // The sites of the client's current links (no ExitDate), sorted.
  std::vector<std::string> activeSites;
  // The active sites kept in the park: while `ownSitesOnly`, the links that carry a
  // PayingClientNumber other than 0 (the client only pays there) are left out. Sorted.
  std::vector<std::string> scopedSites;
  // The devices with an open placement at a scoped site, in the order of the placements;
  // the first open placement met counts for a device placed twice.
  std::vector<std::string> deviceIds;
  std::vector<std::pair<std::string, std::string>> deviceSite;       // device id → site id
  std::vector<std::pair<std::string, std::string>> deviceEntryDate;  // device id → EntryDate (may be "")
};

// `links` are SiteClient records (only those of `clientId` count), `placements` SiteDevice
// records, both in cache order.
ParkScope clientParkScope(std::string_view clientId, const std::vector<const Record*>& links,
                          const std::vector<const Record*>& placements, bool ownSitesOnly);
Value toValue(const ParkScope& scope);

// The ids of the contracts in scope, in cache order: those of one of `siteClientIds`, and in
// scope "client" with a paying client, those it pays for wherever they are.
std::vector<std::string> contractScopeIds(const std::vector<const Record*>& contracts,
                                          const std::vector<std::string>& siteClientIds,
                                          std::string_view payingClientId, std::string_view scope);

// The order numbers of `count` duplicated devices in a table of `rowCount` rows: rowCount + 1
// onwards, whatever orders the devices already carry.
std::vector<long long> duplicateOrders(long long rowCount, long long count);

// Whether a contract shows its InvoiceNumber: invoiced more often than yearly (0 < Invoicing
// < 12) or under a type that lasts more than twelve months; a missing value counts as 0.
bool contractInvoiceNumberShown(const Value& invoicing, const Value& contractDuration);

// The document a payment allocation points to: the first of its invoice, quotation and
// appointment that is set, as {endpoint, id}; null when none is.
Value allocationTarget(const Record& allocation);

}  // namespace vorlane::services
