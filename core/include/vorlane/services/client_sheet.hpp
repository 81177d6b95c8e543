// What the client sheet decides over its records: the banner's title, subtitle and badges,
// the reading of the geolocation and annual-turnover answers, the e-mail reception mask,
// the plans of a personality change and of an additional-information edit, the test of a
// current site link and the modified markers of the grouped columns of its tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::services {

// An amount with two decimals and a decimal point ("-12.50"), whatever the locale.
std::string twoDecimals(double amount);

// One badge of the client's banner. `kind` is "blocked", "payer", "amount" (with the field
// whose label heads it and the amount written by twoDecimals) or "informing" (with the
// quotation state's label).
struct ClientBadge {
  std::string kind;
  std::string variant;  // error, warning, success, info, accent
  std::string field;
  std::string amount;
  int count = 0;
  std::string state;
};

struct ClientBanner {
  std::string title;     // empty: a new client, named by the sheet's own text
  std::string subtitle;  // empty: the sheet's "new" text
  std::vector<ClientBadge> badges;
};

// The physical entity's first and last names joined (trimmed) when not empty, else the legal
// entity's Name, else the Reference. Badges in order: BlockInput, the payer count (current
// paying links), Balance (success at zero or more, else error), ClientTurnover (info),
// AmountExclTax and AmountInclTax (accent), the informing quotation state (info); each only
// when it holds or is set.
ClientBanner clientBanner(const Record& client, const Record& physical, const Record& legal, int payerCount,
                          std::string_view informingState);
Value toValue(const ClientBanner& banner);

// The geolocation answer {results: [{clientId, status}]} read for one client, its id matched
// ignoring letter case: {status, message, kind}. message is "geocoded" (success), "skipped"
// or "noAddress" (info), else "notFound" (error), also when no result names the client.
Value geolocationOutcome(const Value& data, std::string_view clientId);

// The annual turnover answer [{year, totalAmountWithoutTax}] as [{year, amount}] in the order
// received, the amount by twoDecimals (missing as 0); anything but a list gives none.
Value annualTurnoverLines(const Value& data);

// The reception mask with `bit` set or cleared; a mask that is not a number counts as 0.
long long receptionMaskWith(const Value& mask, long long bit, bool on);

// The client's personality: "physical" when PhysicalEntityId is set, else "legal" when
// LegalEntityId is set, else "".
std::string clientPersonality(const Record& client);

// What choosing `target` ("physical" or "legal") does to the client:
//   {changed: false} when it is already the current personality (or unknown), else
//   {changed: true, release: [{endpoint, id}] (the current person records, to mark for
//    deletion), clear: ["PhysicalEntityId", "LegalEntityId"], field: the id field to set,
//    endpoint: its record's endpoint, restore: the remembered id of that kind or null
//    (null: create an empty record)}.
Value personalityChangePlan(const Record& client, std::string_view target, std::string_view rememberedPhysicalId,
                            std::string_view rememberedLegalId);

// What typing `text` into an additional-information slot does: "none", "revert" (the slot's
// value was created during this edit and is emptied), "delete" (a stored value emptied),
// "update" or "create".
std::string_view clientInformationChange(bool hasValueRecord, bool valueCreatedHere, std::string_view text);

// Whether the client already has a current link to the site among `links`: one with an
// EntryDate and no ExitDate, or an ExitDate after `now` (dates compared as ISO texts).
bool hasCurrentSiteLink(const std::vector<Record>& links, std::string_view clientId, std::string_view siteId,
                        std::string_view now);

// The fields a grouped column of the sites, addresses, contracts and park tables draws, by
// the record they belong to ("row", "link", "site" or "address"). `table` is "sites",
// "addresses", "contracts" (a column of its own is marked by its own field) or "park" (only
// the grouped columns are ever marked).
struct FieldGroup {
  std::string record;
  std::vector<std::string> fields;
};
std::vector<FieldGroup> groupedColumnFields(std::string_view table, std::string_view key);

// Whether a grouped column's cell is modified: `versions` maps "row", "link", "site" and
// "address" to {stored, current} (either may be null: a record not modified is not
// compared); a field counts as changed when its two values differ.
bool groupedCellModified(std::string_view table, std::string_view key, const Value& versions);

}  // namespace vorlane::services
