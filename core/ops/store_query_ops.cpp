// Operations of the entity resource's request building: the query builder of a store, the
// reading of the page's HTTP answers, the gathering of a failed batch's messages and the
// record comparison of change batches.
#include "core_runtime_access.hpp"
#include "store_op_args.hpp"
#include "vorlane/store/query.hpp"

namespace vorlane::api {
namespace {

using store_args::textList;

store::HttpMethod methodArg(const Json& args, std::size_t index) {
  auto method = store::httpMethodFromName(stringArg(args, index));
  if (!method) throw ArgumentError{store_args::where(index) + " must be GET, POST, PUT, PATCH or DELETE"};
  return *method;
}

// Applies {page, pageSize, filterTree, fields, relations, virtuals, orderBy, groupBy, body,
// idsToDelete, deleteRelations} to a builder, in the builder's own operations.
void applySpec(store::QueryBuilder& query, const Json& spec) {
  if (spec.is_null()) return;
  if (auto page = numberOf(member(spec, "page"))) query.setPage(*page);
  if (auto size = numberOf(member(spec, "pageSize"))) query.setPageSize(*size);
  if (member(spec, "filterTree").is_object()) query.setFilterTree(spec["filterTree"]);
  query.addFields(textList(member(spec, "fields"), "fields"));
  query.addRelations(textList(member(spec, "relations"), "relations"));
  query.addVirtuals(textList(member(spec, "virtuals"), "virtuals"));
  if (auto order = store_args::orderByOf(member(spec, "orderBy"), "spec")) query.setOrderBy(order->field, order->direction);
  if (member(spec, "groupBy").is_string()) query.setGroupBy(spec["groupBy"].get<std::string>());
  if (const Value* body = findMember(spec, "body")) query.setBody(*body);
  query.addIdsToDelete(textList(member(spec, "idsToDelete"), "idsToDelete"));
  if (findMember(spec, "deleteRelations")) query.setDeleteRelations(textList(spec["deleteRelations"], "deleteRelations"));
}

const OpRegistrar registrar{
    {"createQueryBuilder",
     // [store, method, spec?, entity?]: the request the store's preset builder would send.
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = storeArg(s, args, 0);
       const Json& entity = optionalArg(args, 3);
       store::QueryBuilder query =
           store.createQueryBuilder(methodArg(args, 1), entity.is_string() ? entity.get<std::string>() : std::string());
       applySpec(query, store_args::objectArg(args, 2, "a builder spec"));
       auto request = query.request();
       if (!request) return request.error();
       return store::toValue(*request);
     }},
    {"setTransport",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& spec = store_args::objectArg(args, 0, "{apiUrl, connectionId}");
       store::Transport& transport = coreRuntime(s).stores().transport();
       if (member(spec, "apiUrl").is_string()) transport.apiUrl = spec["apiUrl"].get<std::string>();
       if (member(spec, "connectionId").is_string()) transport.connectionId = spec["connectionId"].get<std::string>();
       if (member(spec, "connectionId").is_null()) transport.connectionId.clear();
       return Json(nullptr);
     }},
    {"readAnswer",
     [](Session&, const Json& args) -> Result<Json> {
       return store::toValue(store::readSendAnswer(methodArg(args, 0), store_args::httpAnswerArg(args, 1)));
     }},
    {"collectBatchErrors",
     [](Session&, const Json& args) -> Result<Json> { return Json(store::collectBatchErrors(optionalArg(args, 0))); }},
    {"collectErrorsById",
     [](Session&, const Json& args) -> Result<Json> {
       Json out = Json::object();
       for (const auto& [id, messages] : store::collectErrorsById(optionalArg(args, 0)))
         out[id] = store_args::ids(messages);
       return out;
     }},
    {"flattenErrorTexts",
     [](Session&, const Json& args) -> Result<Json> {
       return store_args::ids(store::flattenErrorTexts(optionalArg(args, 0)));
     }},
    {"stripGuids", [](Session&, const Json& args) -> Result<Json> { return Json(store::stripGuids(stringArg(args, 0))); }},
    {"isValueChanged",
     [](Session&, const Json& args) -> Result<Json> {
       const Value a = args.size() > 0 ? args[0] : undefinedValue();
       const Value b = args.size() > 1 ? args[1] : undefinedValue();
       return Json(store::isValueChanged(a, b));
     }},
    {"getAllModifiedProperties",
     [](Session&, const Json& args) -> Result<Json> {
       auto changes = store::getAllModifiedProperties(optionalArg(args, 0), optionalArg(args, 1));
       if (!changes) return changes.error();
       Json out = Json::array();
       for (const auto& [key, value] : *changes) {
         Json entry = Json{{"key", key}};
         entry["value"] = isUndefined(value) ? Json(nullptr) : value;
         out.push_back(std::move(entry));
       }
       return out;
     }},
    {"resolveSortField",
     [](Session&, const Json& args) -> Result<Json> { return Json(store::resolveSortField(stringArg(args, 0))); }},
};

}  // namespace
}  // namespace vorlane::api
