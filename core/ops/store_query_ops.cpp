// Operations of the entity resource's request building: the query builder of a store, the
// reading of the page's HTTP answers, the gathering of a failed batch's messages and the
// record comparison of change batches.
#include "core_runtime_access.hpp"
#include "store_op_args.hpp"
#include "vorlane/store/query.hpp"

namespace vorlane::api {
namespace store_query_ops {
namespace {

using store_args::textList;

// Turns the method name at this position into the enum. An unknown name throws ArgumentError and
// isn't returned as a failed Result, so the handlers can use the value directly.
store::HttpMethod methodArg(const Json& args, std::size_t index) {
  auto method = store::httpMethodFromName(stringArg(args, index));
  if (!method) throw ArgumentError{store_args::where(index) + " must be GET, POST, PUT, PATCH or DELETE"};
  return *method;
}

// Applies {page, pageSize, filterTree, fields, relations, virtuals, orderBy, groupBy, body,
// idsToDelete, deleteRelations} to a builder, in the builder's own operations.
void applyQueryArgs(store::QueryBuilder& query, const Json& asked) {
  // Null settings leave the builder just as the store preset it.
  if (asked.is_null()) return;
  // The page is replaced when numberOf yields a number; otherwise the preset page stays. The page
  // size follows the same rule.
  if (auto page = numberOf(member(asked, "page"))) query.setPage(*page);
  if (auto size = numberOf(member(asked, "pageSize"))) query.setPageSize(*size);
  if (member(asked, "filterTree").is_object()) query.setFilterTree(asked["filterTree"]);
  query.addFields(textList(member(asked, "fields"), "fields"));
  query.addRelations(textList(member(asked, "relations"), "relations"));
  query.addVirtuals(textList(member(asked, "virtuals"), "virtuals"));
  // The fixed text "argument 3" is the one-based place of the settings in createQueryBuilder,
  // where they have index 2. If the settings move to another place, this text must move with them.
  if (auto order = store_args::orderByOf(member(asked, "orderBy"), "argument 3")) query.setOrderBy(order->field, order->direction);
  if (member(asked, "groupBy").is_string()) query.setGroupBy(asked["groupBy"].get<std::string>());
  // The test is whether the member is found, not what type it has, so objects, lists and plain
  // values can all be a body.
  if (const Value* body = findMember(asked, "body")) query.setBody(*body);
  query.addIdsToDelete(textList(member(asked, "idsToDelete"), "idsToDelete"));
  // This is a setter, unlike the add calls above, and it runs whenever the member is found. An
  // empty list therefore still reaches the builder, which differs from leaving deleteRelations
  // out.
  if (findMember(asked, "deleteRelations")) query.setDeleteRelations(textList(asked["deleteRelations"], "deleteRelations"));
}

// The table is a namespace-scope object, so it is built during static initialisation, before any
// session is at hand. The handlers therefore capture nothing and take the session and the
// positional arguments as parameters. Bad arguments throw ArgumentError, while failures of the
// store functions are returned as the error of the Result.
const OpRegistrar registrar{
    {"createQueryBuilder", "(store: string, method: HttpMethod, settings?: QuerySettings | null, entity?: string | null) => RequestDescriptor",
     // [store, method, settings?, entity?]: the request the store's preset builder would send.
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = storeArg(s, args, 0);
       const Json& entity = optionalArg(args, 3);
       store::QueryBuilder query =
           store.createQueryBuilder(methodArg(args, 1), entity.is_string() ? entity.get<std::string>() : std::string());
       // The settings go on after the store has made its builder, so they change or extend the
       // preset. Applying them must come before request(), which reads the finished builder.
       applyQueryArgs(query, store_args::objectArg(args, 2, "the query's settings"));
       auto request = query.request();
       // Building the request can fail, and that error is passed on unchanged. The descriptor may
       // be read only after this check.
       if (!request) return request.error();
       return store::toValue(*request);
     }},
    {"entityPropsRequest", "(store: string, entity?: string | null) => RequestDescriptor",
     // [store, entity?]: GET <root><entity>/props.
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& entity = optionalArg(args, 1);
       store::QueryBuilder query = storeArg(s, args, 0).createQueryBuilder(
           store::HttpMethod::Get, entity.is_string() ? entity.get<std::string>() : std::string());
       return store::toValue(query.entityPropsRequest());
     }},
    {"countFieldRequest", "(store: string, prop: string, count?: string | null, orderBy?: string | null, entity?: string | null) => RequestDescriptor",
     // [store, prop, count?, orderBy?, entity?]: the field counts, every value percent-encoded.
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& count = optionalArg(args, 2);
       const Json& orderBy = optionalArg(args, 3);
       const Json& entity = optionalArg(args, 4);
       // The store is resolved before prop is read further down, so a bad store is reported first
       // when both are wrong.
       store::QueryBuilder query = storeArg(s, args, 0).createQueryBuilder(
           store::HttpMethod::Get, entity.is_string() ? entity.get<std::string>() : std::string());
       return store::toValue(query.countFieldRequest(stringArg(args, 1), count.is_string() ? count.get<std::string>() : "",
                                                     orderBy.is_string() ? orderBy.get<std::string>() : ""));
     }},
    {"setTransport", "(settings?: { apiUrl?: string; connectionId?: string | null } | null) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& settings = store_args::objectArg(args, 0, "{apiUrl, connectionId}");
       // This is a reference to the transport held by the session's stores, so the assignments
       // below outlast this call.
       store::Transport& transport = coreRuntime(s).stores().transport();
       if (member(settings, "apiUrl").is_string()) transport.apiUrl = settings["apiUrl"].get<std::string>();
       if (member(settings, "connectionId").is_string()) transport.connectionId = settings["connectionId"].get<std::string>();
       // An explicit null removes the stored connection id. A null apiUrl, by contrast, leaves the
       // current address in place.
       if (member(settings, "connectionId").is_null()) transport.connectionId.clear();
       return Json(nullptr);
     }},
    {"readAnswer", "(method: string, answer: ReceivedAnswer) => SendOutcome",
     [](Session&, const Json& args) -> Result<Json> {
       // Nothing is sent here: the caller passes in an answer it has already received, along with
       // the method of the request, and gets the outcome read from both.
       return store::toValue(store::readSendAnswer(methodArg(args, 0), store_args::httpAnswerArg(args, 1)));
     }},
    {"collectBatchErrors", "(answer?: unknown) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(store::collectBatchErrors(optionalArg(args, 0))); }},
    {"collectErrorsById", "(skippedModels?: unknown) => Record<string, string[]>",
     [](Session&, const Json& args) -> Result<Json> {
       // Starting from an empty object makes the answer {} when there are no messages, so the
       // caller can look up ids without a null check.
       Json out = Json::object();
       for (const auto& [id, messages] : store::collectErrorsById(optionalArg(args, 0)))
         out[id] = store_args::ids(messages);
       return out;
     }},
    {"flattenErrorTexts", "(errors?: unknown) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       return store_args::ids(store::flattenErrorTexts(optionalArg(args, 0)));
     }},
    {"stripGuids", "(text: string) => string", [](Session&, const Json& args) -> Result<Json> { return Json(store::stripGuids(stringArg(args, 0))); }},
    {"isValueChanged", "(a?: unknown, b?: unknown) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       // A missing argument becomes undefined here, not null as a caller might expect, so the
       // comparison can tell the two apart. With the arguments [null], a is null and b is
       // undefined.
       const Value a = args.size() > 0 ? args[0] : undefinedValue();
       const Value b = args.size() > 1 ? args[1] : undefinedValue();
       return Json(store::isValueChanged(a, b));
     }},
    {"getAllModifiedProperties", "(original?: EntityRecord | null, updated?: EntityRecord | null) => { key: string; value: unknown }[]",
     [](Session&, const Json& args) -> Result<Json> {
       auto changes = store::getAllModifiedProperties(optionalArg(args, 0), optionalArg(args, 1));
       if (!changes) return changes.error();
       Json out = Json::array();
       for (const auto& [key, value] : *changes) {
         Json entry = Json{{"key", key}};
         // An undefined new value is written as null, so the entry keeps both its key and its
         // value member and the change stays in the list.
         entry["value"] = isUndefined(value) ? Json(nullptr) : value;
         out.push_back(std::move(entry));
       }
       return out;
     }},
    {"resolveSortField", "(field: string) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(store::resolveSortField(stringArg(args, 0))); }},
};

}  // namespace
}  // namespace store_query_ops
}  // namespace vorlane::api
