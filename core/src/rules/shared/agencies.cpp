// Agency resolution for new records: the user's agencies, the default one and the agency of
// a new sales document.
#include "vorlane/rules/agencies.hpp"

#include <algorithm>

#include "vorlane/entities/catalogue.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/store/entity_store.hpp"

#include "record_values.hpp"

namespace vorlane::rules {
namespace {

namespace UA = fields::UserAgency;
namespace keys = params::PARAMETER_KEYS;

// Only a real boolean true counts: a number 1 or the text "true" reads as false.
bool isTrue(const Value& v) { return v.is_boolean() && v.get<bool>(); }

using shared::idText;

// The result points at the store's collections instead of copying them, so callers keep the
// StoreState in a local while they use it. Both pointers are set or null together, which is why
// testing items alone is enough before reading deleted.
StoreRows rowsOf(const store::StoreState& s) {
  return s ? StoreRows{&s.itemsCache(), &s.deletedItemIds()} : StoreRows{};
}

// The agencies of the store not marked for deletion.
std::vector<std::string> agenciesInUse(StoreRows agencies) {
  std::vector<std::string> out;
  if (!agencies.items) return out;
  for (const auto& entry : *agencies.items)
    if (!agencies.deleted->contains(entry.id)) out.push_back(entry.id);
  return out;
}

// The signed-in user's UserAgency rows not marked for deletion.
std::vector<const Record*> userAgencies(const std::optional<std::string>& userId, StoreRows rows) {
  std::vector<const Record*> out;
  if (!userId || !rows.items) return out;
  for (const auto& entry : *rows.items) {
    if (rows.deleted->contains(entry.id)) continue;
    auto user = textOf(member(*entry.record, UA::UserId));
    if (user && *user == *userId) out.push_back(entry.record.get());
  }
  return out;
}

}  // namespace

// A user with no agency row is unrestricted and gets the agencies in use; a single row is enough
// to limit the user to the agencies of their own rows. A missing userId counts as having no row.
std::vector<std::string> allowedAgencyIds(const std::optional<std::string>& userId, StoreRows userAgencyRows,
                                          StoreRows agencyRows) {
  const std::vector<const Record*> mine = userAgencies(userId, userAgencyRows);
  if (mine.empty()) return agenciesInUse(agencyRows);
  std::vector<std::string> out;
  for (const Record* row : mine) {
    auto agency = idText(member(*row, UA::AgencyId));
    // Two rows for one agency count once, since isMultiAgency and the sales document rule below
    // depend on the size of this list. Rows without an agency id add nothing, so the list can be
    // empty even for a user who has rows.
    if (agency && std::find(out.begin(), out.end(), *agency) == out.end()) out.push_back(*agency);
  }
  return out;
}

std::vector<std::string> allowedAgencyIds(const engine::RuleContext& context) {
  const store::StoreState rows = context.getStore(ENTITIES::USER_AGENCY.endpoint);
  const store::StoreState agencies = context.getStore(ENTITIES::AGENCY.endpoint);
  return allowedAgencyIds(context.auth().userId, rowsOf(rows), rowsOf(agencies));
}

bool isMultiAgency(const engine::RuleContext& context) { return allowedAgencyIds(context).size() > 1; }

// Tries the surest answer first: the sole agency in use, then the user's sole row, then the user's
// row flagged primary. With several agencies in use and no such row, nothing is chosen.
std::optional<std::string> resolveDefaultAgencyId(const engine::RuleContext& context) {
  const store::StoreState agencies = context.getStore(ENTITIES::AGENCY.endpoint);
  const std::vector<std::string> inUse = agenciesInUse(rowsOf(agencies));
  if (inUse.empty()) return std::nullopt;
  if (inUse.size() == 1) return inUse.front();
  const store::StoreState rows = context.getStore(ENTITIES::USER_AGENCY.endpoint);
  const std::vector<const Record*> mine = userAgencies(context.auth().userId, rowsOf(rows));
  if (mine.size() == 1) return idText(member(*mine.front(), UA::AgencyId));
  // The first primary row in cache order decides, even when its AgencyId is empty: the result is
  // then none and later rows are not tried.
  for (const Record* row : mine)
    if (isTrue(member(*row, UA::IsPrimary))) return idText(member(*row, UA::AgencyId));
  return std::nullopt;
}

// Chooses between the client's agency, the user's default and none, from two parameters and the
// number of allowed agencies. None leaves the choice open to the caller, as agencyForChosenClient
// does.
std::optional<std::string> resolveAgencyForNewSalesDocument(const Record& client, const engine::RuleContext& context) {
  const bool multipleCompanyClients = isTrue(context.getTypedValue(keys::multipleCompanyClients));
  const bool withClientAgency = isTrue(context.getTypedValue(keys::contractsWordWithPark));
  const std::optional<std::string> clientAgency = idText(member(client, fields::Client::AgencyId));
  const std::vector<std::string> allowed = allowedAgencyIds(context);
  if (!multipleCompanyClients) {
    // Without multipleCompanyClients the client's agency is returned without comparing it with the
    // allowed list; only a user with several agencies and withClientAgency off gets none.
    if (allowed.size() > 1 && !withClientAgency) return std::nullopt;
    return clientAgency;
  }
  if (allowed.empty()) return withClientAgency ? clientAgency : std::nullopt;
  if (allowed.size() > 1) {
    // With several agencies allowed, the client's must be one of them: for a client of agency A,
    // the list A, B gives A when withClientAgency is on, while B, C gives none.
    const bool clientAgencyAllowed = clientAgency &&
                                     std::find(allowed.begin(), allowed.end(), *clientAgency) != allowed.end();
    return withClientAgency && clientAgencyAllowed ? clientAgency : std::nullopt;
  }
  // Exactly one agency is allowed here, so the client's agency plays no part in the result.
  return resolveDefaultAgencyId(context);
}

}  // namespace vorlane::rules

namespace vorlane::rules::shared {

Value agencyForChosenClient(const Record& document, const Record& client, const engine::RuleContext& context) {
  if (auto resolved = resolveAgencyForNewSalesDocument(client, context)) return *resolved;
  const std::optional<std::string> chosen = idText(member(document, fields::Client::AgencyId));
  const std::optional<std::string> own = idText(member(client, fields::Client::AgencyId));
  // When nothing was resolved, the agency already on the document is kept only if it is also the
  // client's; otherwise the null returned below stands for no agency.
  if (chosen && own && *chosen == *own) return *chosen;
  return nullptr;
}

}  // namespace vorlane::rules::shared
