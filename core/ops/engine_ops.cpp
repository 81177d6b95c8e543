// Operations on the rule engine: running a command rule, listing the registered rules,
// reading what the last root change did (its transaction logs and events) and taking the
// engine's console messages, which the page forwards to its console.
#include "core_runtime_access.hpp"

namespace vorlane::api {
namespace engine_ops {
namespace {

// Runs command rules against a store's record and exposes what the engine recorded while doing so.
// executeCommandRule opens a root change, hands the engine a copy of the record and answers the
// updates of the result. The log, transaction and event operations then read the state kept in the
// session's runtime and change nothing, while consoleMessages takes messages out of it. The rule
// listings share ruleToJson, which leaves out commandName for a rule without a command.
Json ruleToJson(const engine::BusinessRule& rule) {
  Json out = Json::object();
  out["entity"] = rule.entity;
  out["triggers"] = rule.triggers;
  if (!rule.commandName.empty()) out["commandName"] = rule.commandName;
  out["priority"] = rule.priority;
  out["name"] = rule.name;
  return out;
}

const OpRegistrar registrar{
    {"executeCommandRule", "(store: string, item: RecordOrId, command: string, params?: CommandParams | null) => CommandAnswer",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = storeArg(s, args, 0);
       // Comes after storeArg, so a store argument that throws starts no root change. A missing
       // record or bad params are found only once it has begun.
       s.core->beginRootChange();
       // The record itself, or the id of a cached one.
       const Json& item = arg(args, 1);
       Record record;
       if (item.is_string()) {
         store::RecordPtr cached = store.getById(item.get<std::string>());
         if (!cached) return notFound("executeCommandRule: no " + store.endpoint() + " " + item.get<std::string>());
         // The rule is handed this copy, not the record held by the store; an object given by the
         // caller is copied in the same way.
         record = *cached;
       } else if (item.is_object()) {
         record = item;
       } else {
         throw ArgumentError{"argument 2 must be a record or the id of a cached record"};
       }
       const Json& params = optionalArg(args, 3);
       if (!params.is_null() && !params.is_object()) throw ArgumentError{"argument 4 must be a parameters record"};
       try {
         // Null params reach the engine as an empty object, so a rule can expect an object in both
         // cases.
         auto result = s.core->engine().executeCommandRule(store.endpoint(), record, stringArg(args, 2),
                                                           params.is_null() ? Json::object() : params);
         return result.updates;
       } catch (const ArgumentError&) {
         // stringArg above throws this for a bad command name. Rethrowing keeps it an argument
         // error, where other exceptions become an internal error that names the store.
         throw;
       } catch (const std::exception& e) {
         return internalError(std::string("[BusinessRules] ") + store.endpoint() + ": " + e.what());
       }
     }},
    {"listRules", "(entity?: string | null) => RuleInfo[]",
     [](Session& s, const Json& args) -> Result<Json> {
       const auto& registry = coreRuntime(s).registry;
       Json out = Json::array();
       const Json& entity = optionalArg(args, 0);
       if (entity.is_string()) {
         for (const auto* rule : registry.getBusinessRules(entity.get<std::string>())) out.push_back(ruleToJson(*rule));
         return out;
       }
       // Without an entity, the rules come grouped by entity, in the order that entities() gives.
       for (const auto& name : registry.entities())
         for (const auto* rule : registry.getBusinessRules(name)) out.push_back(ruleToJson(*rule));
       return out;
     }},
    {"ruleStats", [](Session& s, const Json&) -> Result<Json> { return coreRuntime(s).registry.getStats(); }},
    {"transactionLog",
     [](Session& s, const Json&) -> Result<Json> {
       const auto& txns = coreRuntime(s).engine().recentTransactions();
       // Calling front() on an empty list is undefined, hence the test. Only the first
       // transaction's logs are answered; the next operation gives them all with their ids.
       return txns.empty() ? Json::array() : txns.front()->logsToValue();
     }},
    {"transactions",
     [](Session& s, const Json&) -> Result<Json> {
       Json out = Json::array();
       for (const auto& txn : coreRuntime(s).engine().recentTransactions())
         out.push_back(Json{{"id", txn->id()}, {"logs", txn->logsToValue()}});
       return out;
     }},
    {"ruleAppliedEvents", "() => StoreEvent[]",
     [](Session& s, const Json&) -> Result<Json> {
       Json out = Json::array();
       for (const auto& event : coreRuntime(s).events())
         if (member(event, "kind") == "ruleApplied") out.push_back(event);
       return out;
     }},
    {"storeEvents", "() => StoreEvent[]",
     [](Session& s, const Json&) -> Result<Json> { return Json(coreRuntime(s).events()); }},
    // Takes the messages written since the last call; with a level ("log", "warn",
    // "error"), answers only those of that level.
    {"consoleMessages", "(level?: 'log' | 'warn' | 'error' | null) => CoreConsoleMessage[]",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& level = optionalArg(args, 0);
       // Checked before take() below, so a call refused for its level removes no message.
       if (!level.is_null() && !level.is_string()) throw ArgumentError{"argument 1 must be a level"};
       Json out = Json::array();
       // take() runs before the level filter, so messages of other levels are taken too. With one
       // log and one error pending, asking for "error" answers the error, and the next call finds
       // neither.
       for (const auto& message : coreRuntime(s).console.take())
         if (level.is_null() || level.get<std::string>() == engine::consoleLevelName(message.level))
           out.push_back(engine::consoleMessageToValue(message));
       return out;
     }},
};

}  // namespace
}  // namespace engine_ops
}  // namespace vorlane::api
