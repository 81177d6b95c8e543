// What the stock and purchasing rule modules share beyond the common names: a rule on one
// field, the readings that movements, purchases and supplier orders make alike (the client
// of their client-at-site, the construction site another client pays for, the payer's own
// client-at-site, the agency's depot) and the answer of a command that created a record.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "../shared/rule_names.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules::stock {

using namespace shared::rule_names;

// A rule of `entity` on one field, computed from the record and the context alone.
template <typename Fn>
BusinessRule fieldRule(std::string entity, const char* trigger, int priority, Fn fn) {
  return makeRule(std::move(entity), {trigger}, priority,
                  [fn](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&,
                       const Value&) -> Record { return fn(r, ctx); });
}

// A rule on a reference field that reads the record it references and maps it to new values;
// nothing when that record is not loaded.
template <typename Fn>
BusinessRule lookupRule(std::string entity, const char* trigger, const char* endpoint, Fn fn) {
  return fieldRule(std::move(entity), trigger, 1, [trigger, endpoint, fn](const Record& r, RuleContext& ctx) -> Record {
    store::RecordPtr found = find(ctx.getStore(endpoint), refOf(r, trigger));
    if (!found) return Value::object();
    return fn(*found, ctx);
  });
}

// The ClientId of the record's client-at-site; empty when it has none or it is not loaded.
inline std::string siteClientClientId(const RuleContext& ctx, const Record& r) {
  store::RecordPtr sc = find(ctx.getStore("siteClient"), refOf(r, "SiteClientId"));
  return sc ? refOf(*sc, "ClientId") : std::string();
}

// The client's analytic code, as a movement, purchase or order takes it.
inline Record clientAnalytic(const Record& client) { return Record{{"AnalyticId", orNull(member(client, "AnalyticId"))}}; }

// Whether the record's construction site is loaded and paid by another client than `clientId`.
inline bool constructionSitePaidByOther(const RuleContext& ctx, const Record& r, std::string_view clientId) {
  store::RecordPtr site = find(ctx.getStore("constructionSite"), refOf(r, "ConstructionSiteId"));
  return site && refOf(*site, "PayingClientId") != clientId;
}

// The paying client's own client-at-site as the record's; nothing when it is not found.
inline Record payerSiteClient(std::string_view payerId, const RuleContext& ctx) {
  auto primary = resolvePrimarySiteClient(payerId, ctx);
  if (!primary) return Value::object();
  return Record{{"SiteClientId", member(*primary, "Id")}};
}

// The depot of the record's agency; nothing when the agency is not loaded.
inline Record agencyDepot(const Record& r, const RuleContext& ctx) {
  store::RecordPtr agency = find(ctx.getStore("agency"), refOf(r, "AgencyId"));
  if (!agency) return Value::object();
  return Record{{"DepotId", orNull(member(*agency, "DepotId"))}};
}

// What a command that created one record answers: its entity and id; nothing when the
// creation was refused.
inline Record createdAnswer(std::string_view entity, const Result<std::string>& created) {
  if (!created) return Value::object();
  return Record{{"_createdEntity", std::string(entity)}, {"_createdId", *created}};
}

}  // namespace vorlane::rules::stock
