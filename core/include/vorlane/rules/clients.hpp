// Client rules and the rules of the records around a client: its person or company, its
// addresses, sites, site links and residences, the agencies and their copy, comment and
// e-mail templates, calls and anomalies.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::rules {

// Adds the client area's rule modules to the catalogue.
void registerClientRules(engine::RuleCatalogue& catalogue);

// ---- Accounting auxiliary.

struct AuxiliaryOptions {
  std::string prefix;         // prepended as it is
  std::size_t maxLength = 0;  // 0: no cut; the prefix counts in the length
  bool purge = false;         // remove blanks and . , ' - + / * & @ "
};
// The source decomposed (NFD), without its combining marks, upper-cased, purged when asked,
// after the prefix, cut to maxLength characters.
std::string buildAuxiliary(std::string_view source, const AuxiliaryOptions& options);
// The options from the settings auxiliary, auxiliaryLength and purgeAuxiliary.
AuxiliaryOptions auxiliaryOptionsFromSettings(const engine::RuleContext& context);
// With initializeAuxiliary 3 (from the name): writes the auxiliary built from `name` into
// every new client that `belongs` accepts. Saved clients keep theirs.
void applyAuxiliaryToNewClients(const engine::RuleContext& context, engine::TransactionContext& transaction,
                                std::string_view name, const std::function<bool(const Record& client)>& belongs);

// ---- Shared lookups.

// The id of the first Vat whose rate Vat1 is `rate`.
std::optional<std::string> resolveVatIdOfRate(const engine::RuleContext& context, double rate);
// The clients at an address: the current occupants of its sites (SiteClient rows with no
// ExitDate, not marked for deletion); without any, the clients whose contact address it is.
std::vector<std::string> findAddressOccupants(const Record& address, const engine::RuleContext& context);

// ---- What screens enable their actions with.

// The client has an Id ("create-call-from-client").
bool canCreateCallFromClient(const Record& client);
// The agency has an Id ("create-agency-from-source").
bool canCreateAgencyFromSource(const Record& agency);
// The name "create-agency-from-source" is given for a copy: "Copie de " and the agency's Name
// (none when it is not a text), trimmed, then cut to its first 30 characters (a cut that ends
// on a blank keeps it; the command trims the name it stores).
std::string agencyCopyName(const Record& agency);
// The call has an Id ("create-appointment-from-call").
bool canCreateAppointmentFromCall(const Record& call);

inline constexpr std::string_view APPLY_ANOMALY_MODEL_COMMAND = "apply-anomaly-model";

}  // namespace vorlane::rules
