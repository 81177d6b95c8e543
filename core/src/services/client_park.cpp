/*
 * Works out which sites, devices and contracts belong to a client, and holds a few small rules on
 * row numbers, invoice numbers and allocations. clientParkScope goes from client links to sites,
 * then from sites to placed devices, and toValue turns that result into a JSON object. Ids are
 * compared as text through idMember, which gives an empty string for anything that is not text.
 */
#include "vorlane/services/client_park.hpp"

#include <algorithm>
#include <unordered_set>

namespace vorlane::services {
namespace {

std::string idMember(const Record& record, std::string_view name) {
  if (!record.is_object()) return {};
  const Value& v = member(record, name);
  if (auto t = textOf(v)) return std::string(*t);
  return {};
}

// Empty text counts as not set, but a number counts as set even when it is 0, which is why
// paysThere looks at numbers first.
bool isSet(const Record& record, std::string_view name) {
  if (!record.is_object()) return false;
  const Value& v = member(record, name);
  if (isMissing(v)) return false;
  if (auto t = textOf(v)) return !t->empty();
  return true;
}

// A paying number of 0 is the server's "none".
bool paysThere(const Record& link) {
  const Value& v = member(link, "PayingClientNumber");
  if (auto n = numberOf(v)) return *n != 0;
  return isSet(link, "PayingClientNumber");
}

void sortUnique(std::vector<std::string>& v) {
  // unique only drops neighbours, so the sort must come first; clientParkScope's binary search
  // relies on the same order.
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The keys are unique (one entry a device): they are appended as they come, without the
// ordered object's look-up of each key, which made building a map of n entries cost n².
Value pairsToObject(const std::vector<std::pair<std::string, std::string>>& pairs) {
  Value out = Value::object();
  // Appending to the underlying entries skips the duplicate check, so a repeated key would appear
  // twice.
  auto& entries = out.get_ref<Value::object_t&>();
  entries.reserve(pairs.size());
  for (const auto& [k, v] : pairs) entries.emplace_back(k, v);
  return out;
}

}  // namespace

ParkScope clientParkScope(std::string_view clientId, const std::vector<const Record*>& links,
                          const std::vector<const Record*>& placements, bool ownSitesOnly) {
  ParkScope out;
  for (const Record* link : links) {
    if (!link || idMember(*link, "ClientId") != clientId || isSet(*link, "ExitDate")) continue;
    const std::string site = idMember(*link, "SiteId");
    if (site.empty()) continue;
    out.activeSites.push_back(site);
    // Decided per link, not per site: a site with one link paying elsewhere and another with
    // number 0 stays in scope through the second.
    if (!ownSitesOnly || !paysThere(*link)) out.scopedSites.push_back(site);
  }
  sortUnique(out.activeSites);
  sortUnique(out.scopedSites);
  std::unordered_set<std::string> seen;
  for (const Record* placement : placements) {
    if (!placement || isSet(*placement, "ExitDate")) continue;
    const std::string device = idMember(*placement, "DeviceId");
    const std::string site = idMember(*placement, "SiteId");
    if (device.empty() || site.empty()) continue;
    if (!std::binary_search(out.scopedSites.begin(), out.scopedSites.end(), site)) continue;
    // Comes after the site test, so a placement outside the scope does not hide a later one inside
    // it. The first accepted placement wins, and the three lists below stay in step, one entry per
    // device.
    if (!seen.insert(device).second) continue;
    out.deviceIds.push_back(device);
    out.deviceSite.emplace_back(device, site);
    out.deviceEntryDate.emplace_back(device, idMember(*placement, "EntryDate"));
  }
  return out;
}

Value toValue(const ParkScope& scope) {
  return Value{{"activeSites", scope.activeSites},
               {"scopedSites", scope.scopedSites},
               {"deviceIds", scope.deviceIds},
               {"deviceSite", pairsToObject(scope.deviceSite)},
               {"entryDate", pairsToObject(scope.deviceEntryDate)}};
}

std::vector<std::string> contractScopeIds(const std::vector<const Record*>& contracts,
                                          const std::vector<std::string>& siteClientIds,
                                          std::string_view payingClientId, std::string_view scope) {
  const std::unordered_set<std::string> links(siteClientIds.begin(), siteClientIds.end());
  // An empty payer must switch this off, or contracts without a payer would match it, as idMember
  // gives an empty string for them too.
  const bool byPayer = scope != "site" && !payingClientId.empty();
  std::vector<std::string> out;
  for (const Record* contract : contracts) {
    if (!contract) continue;
    const bool inScope = links.count(idMember(*contract, "SiteClientId")) > 0 ||
                         (byPayer && idMember(*contract, "PayingClientId") == payingClientId);
    if (inScope) out.push_back(idMember(*contract, "Id"));
  }
  return out;
}

// Numbers follow on from the existing rows: 5 rows and a count of 3 give 6, 7, 8. A count of zero
// or less gives none.
std::vector<long long> duplicateOrders(long long rowCount, long long count) {
  std::vector<long long> out;
  for (long long i = 0; i < count; ++i) out.push_back(rowCount + 1 + i);
  return out;
}

// Shown when invoicing is above 0 and below 12, or the duration exceeds 12: 6 and 12 give true, 12
// and 12 false, 0 and 24 true. Values that are not numbers count as 0.
bool contractInvoiceNumberShown(const Value& invoicing, const Value& contractDuration) {
  const double months = numberOf(invoicing).value_or(0);
  const double duration = numberOf(contractDuration).value_or(0);
  return (months > 0 && months < 12) || duration > 12;
}

Value allocationTarget(const Record& allocation) {
  static const std::pair<const char*, const char*> kTargets[] = {
      {"InvoiceId", "invoice"}, {"QuotationId", "quotation"}, {"AppointmentId", "appointment"}};
  // The order of the table is the priority: an allocation with both an invoice and a quotation id
  // points to the invoice.
  for (const auto& [field, endpoint] : kTargets) {
    const std::string id = idMember(allocation, field);
    if (!id.empty()) return Value{{"endpoint", endpoint}, {"id", id}};
  }
  return Value(nullptr);
}

}  // namespace vorlane::services
