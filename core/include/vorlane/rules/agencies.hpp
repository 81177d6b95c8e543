// Which agency (company of the group) a new record belongs to: the agencies the signed-in
// user may work for, whether that makes them a multi-agency user, their default agency, and
// the agency of a new sales document for a client. Rules of many entities share these.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::store {
class IdSet;
class RecordMap;
}  // namespace vorlane::store

namespace vorlane::rules {

// A store's records and those of them marked for deletion, from a rule's snapshot or a live
// store alike; both null when there is no such store.
struct StoreRows {
  const store::RecordMap* items = nullptr;
  const store::IdSet* deleted = nullptr;
};

// The AgencyId of the signed-in user's UserAgency rows not marked for deletion, each once in
// store order; with no such row (or nobody signed in), every Agency not marked for deletion.
std::vector<std::string> allowedAgencyIds(const engine::RuleContext& context);
// The same from the UserAgency and Agency stores' rows, for readers that hold no rule context
// (the locks).
std::vector<std::string> allowedAgencyIds(const std::optional<std::string>& userId, StoreRows userAgencyRows,
                                          StoreRows agencyRows);
// More than one allowed agency.
bool isMultiAgency(const engine::RuleContext& context);
// No agency in use: none. One: it. Otherwise the agency of the user's only user agency, else
// that of the first one marked IsPrimary, else none (the user must choose).
std::optional<std::string> resolveDefaultAgencyId(const engine::RuleContext& context);
// The agency of a new quotation, invoice, delivery note, payment receipt, construction site
// or appointment for that client, from the settings multipleCompanyClients and
// contractsWordWithPark (both off when unset) and the client's AgencyId.
std::optional<std::string> resolveAgencyForNewSalesDocument(const Record& client, const engine::RuleContext& context);

// An id for a record field: the text, or null.
inline Value idValue(const std::optional<std::string>& id) { return id ? Value(*id) : Value(nullptr); }

}  // namespace vorlane::rules
