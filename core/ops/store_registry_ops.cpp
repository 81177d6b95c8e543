// Operations of the store registry, the per-store extras and cache bindings, the field-path
// helpers and the record-label batcher.
#include "core_runtime_access.hpp"
#include "store_op_args.hpp"
#include "vorlane/store/batcher.hpp"
#include "vorlane/store/field_paths.hpp"
#include "vorlane/store/store_registry.hpp"

namespace vorlane::api {
namespace store_registry_ops {
namespace {

using store_args::idList;
using store_args::records;

// The store of argument 1, which must carry that extra.
store::EntityStore& extraStore(Session& s, const Json& args, std::string_view operation) {
  // The store is resolved first because the extra is looked up by the endpoint of the store found,
  // not by the text the caller passed.
  store::EntityStore& store = storeArg(s, args, 0);
  // This check keeps an extra's function from running on a store of another kind. The handlers
  // below rely on it when they pick a function by endpoint.
  if (!store::storeHasExtra(store.endpoint(), operation))
    throw ArgumentError{"the " + store.endpoint() + " store has no " + std::string(operation)};
  return store;
}

// Takes a real boolean and converts nothing: the number 1 and the text "true" are both refused
// with ArgumentError.
bool boolArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_boolean()) throw ArgumentError{store_args::where(index) + " must be true or false"};
  return value.get<bool>();
}

// Reads a list of {field, value} conditions, keeping their order. The index serves the error texts
// alone; the value itself is passed in, so the caller decides whether the argument may be left
// out.
std::vector<store::FieldCondition> conditionsArg(const Json& value, std::size_t index) {
  std::vector<store::FieldCondition> out;
  // Null means no conditions and gives an empty list, while any other value that is not a list is
  // refused.
  if (value.is_null()) return out;
  if (!value.is_array()) throw ArgumentError{store_args::where(index) + " must be a list of {field, value}"};
  for (const auto& c : value) {
    // One bad entry refuses the whole list, since dropping it would quietly widen the result. The
    // field must be text, but the value may be of any type.
    if (!c.is_object() || !member(c, "field").is_string())
      throw ArgumentError{store_args::where(index) + " must be a list of {field, value}"};
    out.push_back({c["field"].get<std::string>(), member(c, "value")});
  }
  return out;
}

// Turns a label into its answer. A missing item is written as null, so that key is always there,
// whereas startTimer is left out when the label has none.
Json entityLabelValue(const store::EntityLabel& label) {
  Json out = Json::object();
  out["status"] = label.status;
  out["label"] = label.label;
  out["item"] = label.item ? Json(*label.item) : Json(nullptr);
  if (label.startTimer) out["startTimer"] = *label.startTimer;
  return out;
}

using TextGetter = std::vector<store::RecordPtr> (*)(const store::EntityStore&, std::string_view);

// [store, text]: the records the store's extra of that name finds by a text.
Result<Json> byText(Session& s, const Json& args, std::string_view operation, TextGetter getter) {
  // Shared path of the extras that take one text: check that the store carries the extra, call the
  // getter with the text, and turn the records into the answer. The operation text must match the
  // extra's registered name, because it is both looked up and shown in the error.
  return records(getter(extraStore(s, args, operation), stringArg(args, 1)));
}

// Each handler reads its arguments by zero-based position, so the order in the signature text
// beside it and the indexes in its body must change together.
const OpRegistrar registrar{
    // ---- The registry.
    {"getStoreByName", "(name: string) => string | null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore* found = coreRuntime(s).stores().getStoreByName(stringArg(args, 0));
       // Answers with the endpoint of the store found, not with the name as asked. An unknown name
       // gives null and is not an error.
       return found ? Json(found->endpoint()) : Json(nullptr);
     }},
    {"hasStore", "(name: string) => boolean",
     [](Session& s, const Json& args) -> Result<Json> { return Json(coreRuntime(s).stores().hasStore(stringArg(args, 0))); }},
    {"getAllStoreNames", "() => string[]",
     [](Session& s, const Json&) -> Result<Json> { return store_args::ids(coreRuntime(s).stores().getAllStoreNames()); }},

    // ---- Cache bindings.
    {"filterCacheByField", "(store: string, field: string, value?: unknown) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return records(store::filterCacheByField(storeArg(s, args, 0), stringArg(args, 1), optionalArg(args, 2)));
     }},
    {"filterCacheByFields", "(store: string, conditions: readonly FieldCondition[] | null) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return records(store::filterCacheByFields(storeArg(s, args, 0), conditionsArg(arg(args, 1), 1)));
     }},
    {"scopedItems", "(store: string, ids: IdOrIds, accept?: readonly FieldCondition[] | null) => EntityRecord[]",
     // [store, ids, accept?]: accept is a list of {field, value} a created record must match.
     [](Session& s, const Json& args) -> Result<Json> {
       // The conditions are read before the store is resolved, so a malformed list is reported
       // even when the store is wrong too.
       const auto conditions = conditionsArg(optionalArg(args, 2), 2);
       // The lambda holds the conditions by reference, so it may be used during this call but must
       // not be kept beyond it.
       auto accept = [&](const Record& record) {
         // Every condition must hold, compared strictly. With {status: "open"} and {sent: true}, a
         // record with status "open" and sent false passes the first and fails the second, so it
         // is refused. With no conditions the loop does not run and each record is accepted.
         for (const auto& c : conditions)
           if (!strictEquals(member(record, c.field), c.value)) return false;
         return true;
       };
       return records(store::scopedItems(storeArg(s, args, 0), idList(arg(args, 1), 1), accept));
     }},

    // ---- Extras.
    {"getByAppointmentId", "(store: string, appointmentId: string) => EntityRecord[]",
     [](Session& s, const Json& args) { return byText(s, args, "getByAppointmentId", store::getByAppointmentId); }},
    {"getByClientId", "(store: string, clientId: string) => EntityRecord[]",
     [](Session& s, const Json& args) { return byText(s, args, "getByClientId", store::getByClientId); }},
    {"getByArticleId", "(store: string, articleId: string) => EntityRecord[]",
     [](Session& s, const Json& args) { return byText(s, args, "getByArticleId", store::getByArticleId); }},
    {"getByTechnicianId", "(store: string, technicianId: string) => EntityRecord[]",
     [](Session& s, const Json& args) { return byText(s, args, "getByTechnicianId", store::getByTechnicianId); }},
    {"getByDate", "(store: string, date: string) => EntityRecord[]",
     [](Session& s, const Json& args) { return byText(s, args, "getByDate", store::appointmentsByDate); }},
    {"getByStatus", "(store: string, status: string) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = extraStore(s, args, "getByStatus");
       // Quotations have their own lookup, and any other store that carries this extra is treated
       // as appointments. A further store given getByStatus needs its own branch here.
       if (store.endpoint() == "quotation") return records(store::quotationsByStatus(store, stringArg(args, 1)));
       return records(store::appointmentsByStatus(store, stringArg(args, 1)));
     }},
    {"getByDateRange", "(store: string, start: string, end: string) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = extraStore(s, args, "getByDateRange");
       // Here appointments are the named case and the rest falls to unavailabilities, so a further
       // store with this extra would need a branch as well.
       if (store.endpoint() == "appointment")
         return records(store::appointmentsByDateRange(store, stringArg(args, 1), stringArg(args, 2)));
       return records(store::unavailabilitiesByDateRange(store, stringArg(args, 1), stringArg(args, 2)));
     }},
    {"getByTechnicianAndDateRange", "(store: string, technicianId: string, start: string, end: string) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return records(store::unavailabilitiesByTechnicianAndDateRange(
           extraStore(s, args, "getByTechnicianAndDateRange"), stringArg(args, 1), stringArg(args, 2), stringArg(args, 3)));
     }},
    {"getByTechniciansAndDateRange", "(store: string, technicianIds: IdOrIds, start: string, end: string) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> {
       // The technicians go through idList, which takes one id or several, while the start and end
       // of the range stay plain texts in that order.
       return records(store::unavailabilitiesByTechniciansAndDateRange(
           extraStore(s, args, "getByTechniciansAndDateRange"), idList(arg(args, 1), 1), stringArg(args, 2),
           stringArg(args, 3)));
     }},
    {"getUnscheduled", "(store: string) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return records(store::unscheduledAppointments(extraStore(s, args, "getUnscheduled")));
     }},
    {"getBySent", "(store: string, sent: boolean) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return records(store::invoicesBySent(extraStore(s, args, "getBySent"), boolArg(args, 1)));
     }},
    {"getByTransferredToAccounting", "(store: string, transferred: boolean) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return records(
           store::invoicesByTransferredToAccounting(extraStore(s, args, "getByTransferredToAccounting"), boolArg(args, 1)));
     }},
    {"getByName", "(store: string, name: string) => EntityRecord | null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::RecordPtr record = store::parameterByName(extraStore(s, args, "getByName"), stringArg(args, 1));
       // The lookup gives a pointer that may be empty. The answer holds the record itself, or null
       // when no parameter has that name.
       return record ? Json(*record) : Json(nullptr);
     }},
    {"parameterTypedValue", "(store: string, key: string) => TypedParameterValue",
     [](Session& s, const Json& args) -> Result<Json> {
       // The extra is called getTypedValue although the operation is parameterTypedValue. The text
       // must stay the extra's name, or the check refuses the store.
       Value typed = store::parameterTypedValue(extraStore(s, args, "getTypedValue"), stringArg(args, 1));
       // Undefined is turned into null for the answer, so the caller can't tell a parameter
       // without a typed value from one whose value is null.
       return isUndefined(typed) ? Json(nullptr) : typed;
     }},
    {"updateStatus", "(store: string, id: string, status?: string | boolean | null) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = extraStore(s, args, "updateStatus");
       // The root change begins after the store has passed the extra check, so a refused store
       // starts none, and before the local write that belongs to it.
       s.core->beginRootChange();
       // The status is handed on as it came, be it text, a boolean or null, with no type check at
       // this level.
       return store_args::answer(store::updateStatusLocally(store, stringArg(args, 1), optionalArg(args, 2)));
     }},
    {"updateSendStatus", "(store: string, id: string, sent: boolean) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = extraStore(s, args, "updateSendStatus");
       s.core->beginRootChange();
       // Sent goes through the same local update as updateStatus, but boolArg first makes sure
       // that it is a boolean.
       return store_args::answer(store::updateStatusLocally(store, stringArg(args, 1), Value(boolArg(args, 2))));
     }},
    {"loadRelations", "(store: string, id: string) => RelationQuery[]",
     [](Session& s, const Json& args) -> Result<Json> {
       // First half of a two-step load: this returns the queries to run, and loadRelationsResult
       // then gives the record. The handler sends nothing itself.
       auto queries = store::beginLoadRelations(extraStore(s, args, "loadRelations"), stringArg(args, 1));
       if (!queries) return queries.error();
       Json out = Json::array();
       for (const auto& q : *queries) {
         Json entry = store::toValue(q.start);
         // The store name is added beside the members of the query's start, so the caller gets one
         // flat object for each query and knows which store it belongs to.
         entry["store"] = q.store;
         out.push_back(std::move(entry));
       }
       return out;
     }},
    {"loadRelationsResult", "(store: string, id: string) => EntityRecord",
     [](Session& s, const Json& args) -> Result<Json> {
       // The second step checks the same extra as the first, loadRelations, since the two
       // operations belong together and there is no separate extra for the result.
       auto record = store::loadRelationsResult(extraStore(s, args, "loadRelations"), stringArg(args, 1));
       if (!record) return record.error();
       // The first star opens the Result and the second the record pointer, so the answer holds
       // the record and not the pointer.
       return Json(**record);
     }},

    // ---- Field paths.
    {"relationSegment", "(name: string) => string", [](Session&, const Json& args) -> Result<Json> { return Json(store::relationSegment(stringArg(args, 0))); }},
    {"relPath", "(...foreignKeys: string[]) => string",
     [](Session&, const Json& args) -> Result<Json> {
       std::vector<std::string> keys;
       // Each argument is one foreign key, and their order is the order of the path. One argument
       // that is not text refuses the call before any path is built.
       for (std::size_t i = 0; i < args.size(); ++i) keys.push_back(stringArg(args, i));
       return Json(store::relPath(keys));
     }},
    {"foreignKeyOf", "(relation: string) => string", [](Session&, const Json& args) -> Result<Json> { return Json(store::foreignKeyOf(stringArg(args, 0))); }},
    {"parseFieldPath", "(path: string) => { isRelational: boolean; parentPath: string; firstSegment: string; field: string }",
     [](Session&, const Json& args) -> Result<Json> {
       store::FieldPath path = store::parseFieldPath(stringArg(args, 0));
       return Json{{"isRelational", path.isRelational},
                   {"parentPath", path.parentPath},
                   {"firstSegment", path.firstSegment},
                   {"field", path.field}};
     }},
    {"leafField", "(path: string) => string", [](Session&, const Json& args) -> Result<Json> { return Json(store::leafField(stringArg(args, 0))); }},
    {"toPascalPath", "(path: string) => string", [](Session&, const Json& args) -> Result<Json> { return Json(store::toPascalPath(stringArg(args, 0))); }},
    {"pathPrefixes", "(path: string) => string[]",
     [](Session&, const Json& args) -> Result<Json> { return store_args::ids(store::pathPrefixes(stringArg(args, 0))); }},
    {"getByPath", "(record: EntityRecord | null, path: string) => unknown",
     [](Session&, const Json& args) -> Result<Json> {
       Value value = store::getByPath(optionalArg(args, 0), stringArg(args, 1));
       // A path that leads to undefined and a path that leads to a stored null both answer null.
       return isUndefined(value) ? Json(nullptr) : value;
     }},

    // ---- The record-label batcher.
    {"requestEntityById", "(store: string, id: string, expandPaths?: readonly string[] | null) => { startTimer?: number }",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& expand = optionalArg(args, 2);
       auto delay = coreRuntime(s).batcher().requestEntityById(stringArg(args, 0), stringArg(args, 1),
                                                               store_args::textList(expand, "argument 3"));
       // No timer is started here: the delay is handed to the caller as startTimer. The test is
       // for presence, so a delay of 0 still gives {startTimer: 0}, while no delay gives {}.
       return delay ? Json{{"startTimer", *delay}} : Json::object();
     }},
    {"isUnavailable", "(store: string, id: string) => boolean",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(coreRuntime(s).batcher().isUnavailable(stringArg(args, 0), stringArg(args, 1)));
     }},
    {"flushEntityRequests", "() => EntityRequestFlush",
     [](Session& s, const Json&) -> Result<Json> {
       // Takes the requests that are due, split into chunks. The caller sends each chunk's request
       // and reports its answer to finishEntityRequest under the same ticket.
       store::EntityRequestBatcher::Flush flush = coreRuntime(s).batcher().flush();
       Json chunks = Json::array();
       for (const auto& chunk : flush.chunks)
         chunks.push_back(Json{{"ticket", static_cast<double>(chunk.ticket)},
                               {"store", chunk.store},
                               {"ids", store_args::ids(chunk.ids)},
                               {"request", store::toValue(chunk.request)}});
       Json out = Json{{"chunks", chunks}, {"batchDone", flush.batchDone}};
       // The wait is passed on under the same startTimer key as in requestEntityById, so the
       // caller can handle both alike. It is left out when there is nothing to wait for.
       if (flush.retryAfterMs) out["startTimer"] = *flush.retryAfterMs;
       return out;
     }},
    {"finishEntityRequest", "(ticket: number, answer: ReceivedAnswer) => { batchDone: boolean; startTimer?: number }",
     [](Session& s, const Json& args) -> Result<Json> {
       auto end = coreRuntime(s).batcher().finishChunk(store_args::ticketArg(args, 0), store_args::httpAnswerArg(args, 1));
       // A ticket that no chunk waits for gives a not-found error. This test must come before the
       // other members are read, as they describe a known chunk.
       if (!end.known) return notFound("finishEntityRequest: no chunk waits for that ticket");
       Json out = Json{{"batchDone", end.batchDone}};
       if (end.retryAfterMs) out["startTimer"] = *end.retryAfterMs;
       return out;
     }},
    {"entityRequestVersion", "() => number",
     [](Session& s, const Json&) -> Result<Json> { return Json(static_cast<double>(coreRuntime(s).batcher().getVersion())); }},
    {"entityRequestState", [](Session& s, const Json&) -> Result<Json> { return coreRuntime(s).batcher().state(); }},
    {"entityLabel", "(store: string, id?: unknown, labelField?: string | null, expandPaths?: readonly string[] | null) => ForeignKeyLabel",
     // [store, id, labelField?, expandPaths?]
     [](Session& s, const Json& args) -> Result<Json> {
       store::CoreRuntime& rt = coreRuntime(s);
       const Json& field = optionalArg(args, 2);
       // The label is worked out from the stores and the batcher together, and it can carry a
       // startTimer of its own, which the caller must handle as it does that of requestEntityById.
       // The id may be of any type or null, and a label field that is not text counts as not
       // given.
       return entityLabelValue(store::entityLabel(rt.stores(), rt.batcher(), stringArg(args, 0), optionalArg(args, 1),
                                                  field.is_string() ? field.get<std::string>() : std::string(),
                                                  store_args::textList(optionalArg(args, 3), "argument 4")));
     }},
    {"unavailableLabel", "(store: string, id: string) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       // This asks the batcher alone, so the store name is passed on as text and is not resolved
       // to a store first.
       return Json(store::unavailableLabel(coreRuntime(s).batcher(), stringArg(args, 0), stringArg(args, 1)));
     }},
};

}  // namespace
}  // namespace store_registry_ops
}  // namespace vorlane::api
