/*
 * Answers the POST actions on collective contracts: renewing several at once, copying one with
 * chosen children, applying its pending price rises, and adding a device for its clients; the
 * price list import is handed on. The route function picks the action and, except for renewal,
 * loads the contract named in the path before passing it to a handler. Handlers read through the
 * store as the calling principal, refuse bad input before their first write, then send creations
 * and patches with the shared change log. Parents are created before their children, because the
 * children need the new ids.
 */
#include "actions/collective_actions.hpp"

#include <ctime>
#include <map>
#include <set>

#include "store/clock.hpp"
#include "actions/action_support.hpp"
#include "store/catalog.hpp"
#include "actions/price_list_import.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/rules/collective_contracts.hpp"
#include "vorlane/services/collective_contract_sheet.hpp"

namespace vorlane::devserver {
namespace {

using actions::reply;
using actions::refuse;
using actions::entity;
using actions::text;
using actions::flag;

// A missing field, a null and a number stored as text all give none, so a caller can tell "no
// value" from a real 0 and choose its own default.
std::optional<double> numberOrNone(const Value& record, const char* name) {
  auto it = record.find(name);
  if (it == record.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

// Every record of the entity whose `key` is `id` (every record without a key).
std::vector<Value> childrenOf(EntityStore& store, const char* route, const char* key, const std::string& id,
                              const Principal& who) {
  Value conditions = Value::array();
  // With a null `key` the condition list stays empty and `id` is ignored; the duplicate action
  // uses this to read the numbers of all contracts.
  if (key) conditions.push_back(Value{{"Rule", Value{{key, id}}}});
  Value filters{{"Operator", "AND"}, {"Conditions", conditions}};
  return actions::recordsOf(store.fetch(entity(route), Value{{"Filters", filters}, {"PageSize", 100000}}, who));
}

// The time is literal text in the format, so the stamp is midnight of the clock's current day.
std::string startOfToday() { return clockStamp("%Y-%m-%dT00:00:00"); }

// A calendar day written as the stored value was ("2026-01-31" or "2026-01-31T00:00:00").
std::string likeStored(const std::string& day, const std::string& stored) {
  // A bare day is exactly 10 characters, so anything longer is taken to carry a time part: with
  // "2026-01-31T00:00:00" stored, "2026-02-01" becomes "2026-02-01T00:00:00".
  return stored.size() > 10 ? day + "T00:00:00" : day;
}

// The records made by one create, in order, by their new ids.
std::vector<std::string> createdIds(const Value& answer) {
  std::vector<std::string> out;
  if (answer.is_object() && answer.contains("CreatedModels"))
    for (const Value& r : answer["CreatedModels"]) out.push_back(text(r, "Id"));
  return out;
}

// A copy of a record for a new parent: no id, no archive marks, the parent's key replaced.
Value copyFor(Value record, const std::map<std::string, std::string>& keys) {
  // The record is taken by value, so the caller's one keeps its id and can still be used to look
  // up its children. Fields that are neither erased here nor listed in `keys` carry over
  // unchanged.
  record.erase("Id");
  record.erase("ArchivedAt");
  record.erase("ArchivedBy");
  for (const auto& [key, value] : keys) record[key] = value;
  return record;
}

// Each renewable contract restarts the day after its end, for its duration; all are checked
// before any is changed.
HttpResponse renew(EntityStore& store, const HttpRequest& request, const Principal& who, ChangeLog& changes) {
  // An empty body is read as an empty object, so it gets the refusal for the missing list rather
  // than a parse failure.
  auto body = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!body || !body->is_object() || !body->contains("collectiveContractIds") || !(*body)["collectiveContractIds"].is_array())
    return refuse(400, "collectiveContractIds est requis", "BadRequest");
  Value patches = Value::array();
  // Patches are only collected in this loop, so a refusal on the last id leaves the earlier
  // contracts untouched. An id listed twice gives two identical patches, both worked out from the
  // end date still stored.
  for (const Value& id : (*body)["collectiveContractIds"]) {
    if (!id.is_string()) return refuse(400, "collectiveContractIds doit être une liste d'identifiants", "BadRequest");
    auto contract = store.get(entity("collectivecontract"), id.get<std::string>(), who);
    if (!contract) return refuse(404, "Contrat collectif introuvable", "NotFound");
    if (!flag(*contract, "Renewable")) return refuse(409, "Contrat non renouvelable", "ContractNotRenewable");
    const std::string end = text(*contract, "ContractEndDate");
    // A missing duration counts as 0 and is refused below along with anything under one month.
    const double months = numberOrNone(*contract, "Duration").value_or(0);
    if (end.empty()) return refuse(409, "Contrat sans date de fin", "ContractEndDateMissing");
    if (months < 1) return refuse(409, "Contrat sans durée", "ContractDurationMissing");
    // Only the day part is used: an end of "2026-01-31T00:00:00" gives a start of 2026-02-01, from
    // which the new end is computed with the contract's duration.
    auto start = dates::addDaysIso(end.substr(0, 10), 1);
    if (!start) return refuse(409, "Date de fin illisible", "ContractEndDateInvalid");
    const std::string newEnd = rules::computeContractEndDate(*start, months);
    patches.push_back(Value{{"Id", id},
                            {"ContractStartDate", likeStored(*start, end)},
                            {"ContractEndDate", likeStored(newEnd, end)}});
  }
  if (!patches.empty()) store.change(entity("collectivecontract"), patches, who, changes);
  return reply(200, Value{{"renewedCount", patches.size()}});
}

// A copy with a new number, the period given, and the children asked for.
HttpResponse duplicateContract(EntityStore& store, const HttpRequest& request, const Principal& who, const Value& contract,
                       ChangeLog& changes) {
  auto body = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!body || !body->is_object()) return refuse(400, "Corps invalide", "BadRequest");
  // The duration comes from the request, not from the source contract; a missing or non-numeric
  // one counts as 0 and is refused.
  const double months = numberOrNone(*body, "durationMonths").value_or(0);
  if (months < 1) return refuse(400, "La durée doit être d'au moins un mois", "InvalidDuration");
  const std::string id = text(contract, "Id");
  // The first free "<number>-<n>".
  std::set<std::string> numbers;
  for (const Value& c : childrenOf(store, "collectivecontract", nullptr, {}, who))
    numbers.insert(text(c, "CollectiveContractNumber"));
  const std::string base = text(contract, "CollectiveContractNumber");
  std::string number;
  // The empty `number` forces a first pass, so the suffix starts at 2. With base "C12" and "C12-2"
  // already taken, the first pass gives "C12-2", found in the set, and the second gives "C12-3",
  // which is kept.
  for (int n = 2; number.empty() || numbers.count(number); ++n) number = (base.empty() ? "CC" : base) + "-" + std::to_string(n);
  Value copy = copyFor(contract, {{"CollectiveContractNumber", number}});
  for (const char* key : {"startDate", "endDate"}) {
    const std::string v = text(*body, key);
    // A date not sent is written as null, so the copy does not inherit the source's period. The
    // end is not derived from the duration either. Wrapping "startDate" in a std::string compares
    // the characters, not the pointers.
    copy[key == std::string("startDate") ? "ContractStartDate" : "ContractEndDate"] = v.empty() ? Value(nullptr) : Value(v);
  }
  copy["Duration"] = months;
  const auto made = createdIds(store.create(entity("collectivecontract"), Value::array({copy}), who, changes));
  if (made.empty() || made[0].empty()) return refuse(409, "Copie refusée", "DuplicateRefused");
  const std::string newId = made[0];
  const std::map<std::string, std::string> parent{{"CollectiveContractId", newId}};
  // Services are created one by one because each one's deadlines need its new id. When no id comes
  // back, that service's deadlines are skipped and the next service goes on. `includeSchedules`
  // has no effect without `includeServices`, since it is read only inside this loop.
  if (flag(*body, "includeServices")) {
    for (const Value& service : childrenOf(store, "collectivecontractservice", "CollectiveContractId", id, who)) {
      const auto ids = createdIds(store.create(entity("collectivecontractservice"), Value::array({copyFor(service, parent)}), who, changes));
      if (ids.empty() || !flag(*body, "includeSchedules")) continue;
      Value deadlines = Value::array();
      for (Value d : childrenOf(store, "collectivecontractdeadline", "CollectiveContractServiceId", text(service, "Id"), who)) {
        // A deadline carries two parent keys, and both must point at the copies; replacing only
        // one would leave it tied to the source contract or to the source service.
        d = copyFor(std::move(d), {{"CollectiveContractId", newId}, {"CollectiveContractServiceId", ids[0]}});
        // The source deadline's invoice belongs to the source contract, so the copy starts without
        // one.
        d["InvoiceId"] = nullptr;
        deadlines.push_back(std::move(d));
      }
      if (!deadlines.empty()) store.create(entity("collectivecontractdeadline"), deadlines, who, changes);
    }
  }
  if (flag(*body, "includeInterventions")) {
    // Nothing here hangs on the new ids of these records, so they go to the store in one batch,
    // unlike services and price lines.
    Value campaigns = Value::array();
    for (const Value& c : childrenOf(store, "collectivecontractintervention", "CollectiveContractId", id, who)) campaigns.push_back(copyFor(c, parent));
    if (!campaigns.empty()) store.create(entity("collectivecontractintervention"), campaigns, who, changes);
  }
  if (flag(*body, "includePriceList")) {
    for (const Value& line : childrenOf(store, "collectivecontractarticle", "CollectiveContractId", id, who)) {
      // One create per line, as for services: the line's dated prices are attached to the id
      // returned here, and are left out when none is returned.
      const auto ids = createdIds(store.create(entity("collectivecontractarticle"), Value::array({copyFor(line, parent)}), who, changes));
      if (ids.empty()) continue;
      Value prices = Value::array();
      for (const Value& p : childrenOf(store, "collectivecontractarticleprice", "CollectiveContractArticleId", text(line, "Id"), who))
        prices.push_back(copyFor(p, {{"CollectiveContractArticleId", ids[0]}}));
      if (!prices.empty()) store.create(entity("collectivecontractarticleprice"), prices, who, changes);
    }
  }
  return reply(200, Value{{"Id", newId}, {"CollectiveContractNumber", number}});
}

// For each campaign not applied yet, in date order, and each line: a price at the campaign's
// date, the current price there (or the initial one) raised by the rise and rounded.
HttpResponse applyPriceUpdates(EntityStore& store, const Principal& who, const Value& contract, ChangeLog& changes) {
  const std::string id = text(contract, "Id");
  std::vector<Value> campaigns;
  // A campaign that already has an application date is left out, which keeps a second call from
  // raising the same prices again.
  for (Value& c : childrenOf(store, "collectivecontractupdatearticle", "CollectiveContractId", id, who))
    if (text(c, "ApplicationDate").empty()) campaigns.push_back(std::move(c));
  // Checked over all pending campaigns before anything is computed, so one undated campaign blocks
  // the whole run and nothing is written.
  for (const Value& c : campaigns)
    if (text(c, "Date").empty()) return refuse(409, "Campagne sans date", "CampaignDateMissing");
  // ISO days sort correctly as text. The order matters because a later campaign may build on the
  // prices of an earlier one; campaigns of the same day keep the order in which they were fetched.
  std::stable_sort(campaigns.begin(), campaigns.end(),
                   [](const Value& a, const Value& b) { return text(a, "Date").substr(0, 10) < text(b, "Date").substr(0, 10); });
  const auto lines = childrenOf(store, "collectivecontractarticle", "CollectiveContractId", id, who);
  // Prices held per line, loaded once and then extended in memory, so that each campaign sees the
  // prices made by those before it although nothing is stored yet.
  std::map<std::string, std::vector<Value>> prices;
  for (const Value& line : lines)
    prices[text(line, "Id")] = childrenOf(store, "collectivecontractarticleprice", "CollectiveContractArticleId", text(line, "Id"), who);
  Value created = Value::array();
  Value applied = Value::array();
  const std::string today = startOfToday();
  for (const Value& c : campaigns) {
    const std::string day = text(c, "Date").substr(0, 10);
    // Without a rise the factor is 1, so the line still gets a price at the campaign's date, equal
    // to its base after rounding.
    const double rise = numberOrNone(c, "CostRise").value_or(0);
    const int round = static_cast<int>(numberOrNone(c, "Round").value_or(rules::COLLECTIVE_PRICE_UPDATE_DEFAULT_ROUND));
    for (const Value& line : lines) {
      const std::string lineId = text(line, "Id");
      auto& held = prices[lineId];
      // Rebuilt for each campaign, because the push_back on `held` below may move its elements and
      // leave older pointers dangling.
      std::vector<const Record*> pointers;
      for (const Value& p : held) pointers.push_back(&p);
      // From an initial price of 100, a 10 % campaign gives 110; a 5 % campaign at a later date
      // then gives 115.5 from the current price, or 105 when it is set on the initial price.
      const std::optional<double> base =
          flag(c, "OnInitialPrice") ? numberOrNone(line, "InitialUnitPrice")
                                    : services::currentPriceListLinePrice(lineId, pointers, numberOrNone(line, "InitialUnitPrice"), day);
      // A line without a base price gets no new price, yet the campaign is still marked as applied
      // below.
      if (!base) continue;
      Value price{{"CollectiveContractArticleId", lineId}, {"Date", text(c, "Date")}, {"Price", calc::roundToDecimal(*base * (1 + rise / 100), round)}};
      // The copy must be added to `held` before the move on the next line empties `price`.
      held.push_back(price);
      created.push_back(std::move(price));
    }
    applied.push_back(Value{{"Id", text(c, "Id")}, {"ApplicationDate", today}});
  }
  // Prices are sent before the campaigns are marked, so no campaign receives its application date
  // ahead of its prices.
  if (!created.empty()) store.create(entity("collectivecontractarticleprice"), created, who, changes);
  if (!applied.empty()) store.change(entity("collectivecontractupdatearticle"), applied, who, changes);
  return reply(200, Value{{"appliedCount", applied.size()}, {"createdPriceCount", created.size()}});
}

// Each client the contract's campaigns concern (of the residence, when one is given) gets the
// device at its main site.
HttpResponse addParcDevice(EntityStore& store, const HttpRequest& request, const Principal& who, const Value& contract,
                           ChangeLog& changes) {
  auto body = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!body || !body->is_object()) return refuse(400, "Corps invalide", "BadRequest");
  // The energy alone is not enough to describe a device; it is only added to one of these three.
  if (text(*body, "deviceBrandId").empty() && text(*body, "deviceTypeId").empty() && text(*body, "deviceCategoryId").empty())
    return refuse(400, "Renseignez au moins la marque, le type ou la catégorie", "DeviceTypeRequired");
  const std::string residence = text(*body, "residenceId");
  std::set<std::string> seen;
  Value devices = Value::array();
  for (const Value& link : childrenOf(store, "collectivecontractclient", "CollectiveContractId", text(contract, "Id"), who)) {
    const std::string clientId = text(link, "ClientId");
    // A client linked through several campaigns is handled once: the insertion reports false the
    // second time, so it gets a single device.
    if (clientId.empty() || !seen.insert(clientId).second) continue;
    auto client = store.get(entity("client"), clientId, who);
    // A client that cannot be read or has no main site is passed over without a refusal, and does
    // not enter the count.
    if (!client || text(*client, "SiteId").empty()) continue;
    if (!residence.empty() && text(*client, "ResidenceId") != residence) continue;
    Value device{{"SiteId", text(*client, "SiteId")}, {"UnderActiveContract", false}, {"Obsolete", false}};
    // Only the choices actually sent are set, so the device record carries no empty keys.
    for (const auto& [from, to] : {std::pair{"deviceBrandId", "DeviceBrandId"}, {"deviceTypeId", "DeviceTypeId"},
                                   {"deviceCategoryId", "DeviceCategoryId"}, {"deviceEnergyId", "DeviceEnergyId"}}) {
      const std::string v = text(*body, from);
      if (!v.empty()) device[to] = v;
    }
    devices.push_back(std::move(device));
  }
  if (!devices.empty()) store.create(entity("device"), devices, who, changes);
  return reply(200, Value{{"createdCount", devices.size()}});
}

}  // namespace

std::optional<HttpResponse> collectiveContractActionRoute(EntityStore& store, const HttpRequest& request,
                                                          const Principal& who, const std::vector<std::string>& segs,
                                                          ChangeLog& changes) {
  // nullopt means the request belongs to another route, whereas a refusal is a final answer.
  if (request.method != "POST" || segs.empty() || !iequals(segs[0], "collectiveContract")) return std::nullopt;
  // Renewal has no contract id in its path; the ids come in the body, so it is handled before the
  // three-segment routes.
  if (segs.size() == 2 && iequals(segs[1], "renew")) return renew(store, request, who, changes);
  if (segs.size() != 3) return std::nullopt;
  const std::string& action = segs[2];
  // The action is checked before the contract is loaded, so an unknown action gives nullopt even
  // when the id does not exist, instead of a 404.
  if (!iequals(action, "duplicate") && !iequals(action, "apply-price-updates") && !iequals(action, "add-parc-device") &&
      !iequals(action, "import-price-list"))
    return std::nullopt;
  auto contract = store.get(entity("collectivecontract"), segs[1], who);
  if (!contract) return refuse(404, "Contrat collectif introuvable", "NotFound");
  if (iequals(action, "duplicate")) return duplicateContract(store, request, who, *contract, changes);
  if (iequals(action, "apply-price-updates")) return applyPriceUpdates(store, who, *contract, changes);
  if (iequals(action, "add-parc-device")) return addParcDevice(store, request, who, *contract, changes);
  // Reached only for "import-price-list", the one name left from the check above. A new action
  // needs adding both to that check and as its own branch before this line, or it would run the
  // import.
  return importPriceList(store, request, who, *contract, changes);
}

}  // namespace vorlane::devserver
