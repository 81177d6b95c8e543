// Operations of saving, reverting and relation loading: a save or a load begins a plan and
// answers its first requests; each answer the driver hands back answers the next ones, until
// the plan is done with its outcome (see vorlane/save/save.hpp for the shapes).
#include "core_runtime_access.hpp"
#include "store_op_args.hpp"
#include "vorlane/relations/config.hpp"
#include "vorlane/save/relation_loader.hpp"
#include "vorlane/save/save.hpp"

namespace vorlane::api {
namespace save_ops {
namespace {

using store_args::idList;

// The book is made on first use and then kept in the session. Every operation must reach it
// through this function, so that a number given out by one call can be found by the next.
save::PlanBook& plansOf(Session& s) {
  if (!s.plans) s.plans = std::make_shared<save::PlanBook>();
  return *s.plans;
}

// The number must belong to a plan still in the book, since the pointer is used without a test.
// Both callers ensure it: begin has just added the plan, and answerPlan has just found it.
Json stepOf(Session& s, std::uint64_t number) {
  save::PlanBook& book = plansOf(s);
  save::StorePlan* plan = book.find(number);
  // The step is read before the drop below, because the book owns the plan and `plan` must not be
  // used once its entry is gone.
  Json step = save::planStep(number, *plan);
  // A finished plan leaves the book as its last step is handed out. The caller gets the outcome
  // once, and a later answerPlan with that number finds no plan.
  if (plan->done()) book.drop(number);
  return step;
}

// Shared start of the operations that run as a plan. `start` receives the new plan and returns
// what the plan is to run. It is called once, before this function returns, which is why the
// handlers can let their lambdas capture local variables by reference.
template <typename Begin>
Json begin(Session& s, Begin&& start) {
  store::CoreRuntime& core = coreRuntime(s);
  // Comes before the plan is built and started, so that whatever its first run does to the stores
  // falls after it. answerPlan makes the same call again, because each answer arrives as a
  // separate operation.
  core.beginRootChange();
  auto plan = std::make_unique<save::StorePlan>(core.stores());
  // The reference is taken before the move below, which leaves `plan` null. It stays valid because
  // the move hands over the pointer and the plan itself does not change place.
  save::StorePlan& ref = *plan;
  const std::uint64_t number = plansOf(s).add(std::move(plan));
  // The plan is already in the book and has its number when it starts, so stepOf can find it
  // whether it now waits for answers or is done at once.
  ref.start(start(ref));
  return stepOf(s, number);
}

// Absent or null means no id, while an empty text is still passed on as an id. Any other type is
// refused, so a number sent by mistake is not taken for "no id".
std::optional<std::string> optionalId(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) throw ArgumentError{store_args::where(index) + " must be an id"};
  return value.get<std::string>();
}

// Calls itself for the nested links and ends at a link whose `expand` is empty. A link "a" holding
// a link "b" gives path "a" with an `expand` list of one object, whose own `expand` is [].
Json json(const relations::ParentLink& link) {
  Json expand = Json::array();
  for (const auto& nested : link.expand) expand.push_back(json(nested));
  return Json{{"path", link.path}, {"fkField", link.fkField}, {"store", link.store}, {"expand", std::move(expand)}};
}

// Writes a child relation with all its descendants: parent links go to the overload above,
// grandchildren come back to this one. The recursion ends where `children` is empty, so the
// configured tree must hold no cycle.
Json json(const relations::ChildRelation& child) {
  Json out = Json{{"name", child.name}, {"store", child.store}, {"fk", child.fk}};
  out["cascadeSave"] = child.flags.cascadeSave;
  out["nestedSave"] = child.flags.nestedSave;
  // An empty `nav` is left out altogether, so a reader must test for the key and not for an empty
  // text.
  if (!child.flags.nav.empty()) out["nav"] = child.flags.nav;
  out["loadAllPages"] = child.flags.loadAllPages;
  out["pageSize"] = child.pageSize();
  out["cascadeDelete"] = child.flags.cascadeDelete;
  // Declared as arrays so that a relation without links, lookups or children shows [] and not
  // null.
  Json expand = Json::array(), lookups = Json::array(), children = Json::array();
  for (const auto& link : child.expand) expand.push_back(json(link));
  for (const auto& lookup : child.lookups) lookups.push_back(Json{{"fkField", lookup.fkField}, {"store", lookup.store}});
  for (const auto& grandchild : child.children) children.push_back(json(grandchild));
  out["expand"] = std::move(expand);
  out["lookups"] = std::move(lookups);
  out["children"] = std::move(children);
  return out;
}

// Turns the pairs into one object keyed by relation. If a relation occurs twice, the later pair
// replaces the earlier one.
Json navigationJson(const std::vector<std::pair<std::string, std::string>>& navigation) {
  Json out = Json::object();
  for (const auto& [relation, storeName] : navigation) out[relation] = storeName;
  return out;
}

const OpRegistrar registrar{
    {"save", "(store: string, id: string) => SavePlanStep",
     [](Session& s, const Json& args) -> Result<Json> {
       // Only the store's name is kept; the plan is built over all the session's stores and is
       // given the name to work from.
       std::string endpoint = storeArg(s, args, 0).endpoint();
       std::string id = stringArg(args, 1);
       return begin(s, [&](save::StorePlan& plan) { return save::save(plan, endpoint, id); });
     }},
    {"saveAll", "(store: string) => SavePlanStep",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string endpoint = storeArg(s, args, 0).endpoint();
       return begin(s, [&](save::StorePlan& plan) { return save::saveAll(plan, endpoint); });
     }},
    {"saveScoped", "(store: string, ids: IdOrIds) => SavePlanStep",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string endpoint = storeArg(s, args, 0).endpoint();
       std::vector<std::string> ids = idList(arg(args, 1), 1);
       return begin(s, [&](save::StorePlan& plan) { return save::saveScoped(plan, endpoint, ids); });
     }},
    {"loadEntityRelations", "(entity: string, id: string, relationPaths?: IdOrIds | null) => RelationPlanStep",
     [](Session& s, const Json& args) -> Result<Json> {
       // The entity is read as plain text and, unlike the store argument of the save operations,
       // is not resolved to a store here.
       std::string endpoint = stringArg(args, 0);
       std::string id = stringArg(args, 1);
       std::optional<std::vector<std::string>> paths;
       // Null or absent leaves `paths` without a value, which the loader can tell from an empty
       // list: "not specified" and "none" are two different requests.
       if (!optionalArg(args, 2).is_null()) paths = idList(arg(args, 2), 2);
       return begin(s, [&](save::StorePlan& plan) { return relations::loadEntityRelations(plan, endpoint, id, paths); });
     }},
    {"answerPlan", "(plan: number, ticket: number, answer: ReceivedAnswer) => PlanStep",
     [](Session& s, const Json& args) -> Result<Json> {
       const auto number = static_cast<std::uint64_t>(numberArg(args, 0));
       const auto ticket = static_cast<std::uint64_t>(numberArg(args, 1));
       // Found before the answer is read, so an unknown, finished or dropped plan gives a
       // not-found error whatever the answer holds.
       save::StorePlan* plan = plansOf(s).find(number);
       if (!plan) return notFound("no plan " + std::to_string(number) + " waits for answers");
       // The answer is checked before the plan is touched. A malformed one returns an error and
       // leaves the plan waiting, so the same ticket can still be answered.
       auto answer = store::httpAnswerFromValue(arg(args, 2));
       if (!answer) return answer.error();
       coreRuntime(s).beginRootChange();
       Status status = plan->answer(ticket, std::move(*answer));
       // On an error this handler leaves the plan in the book; only a finished step or dropPlan
       // removes it.
       if (!status) return status.error();
       return stepOf(s, number);
     }},
    {"dropPlan", "(plan: number) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       // Lets the driver give up a plan before it is done. Only the plan is removed: nothing here
       // reverts changes it has already made to the stores.
       plansOf(s).drop(static_cast<std::uint64_t>(numberArg(args, 0)));
       return Json(nullptr);
     }},
    {"markPersisted", "(store: string, ids: IdOrIds) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = storeArg(s, args, 0);
       coreRuntime(s).beginRootChange();
       store.markPersisted(idList(arg(args, 1), 1));
       return Json(nullptr);
     }},
    {"dropPersisted", "(store: string, ids: IdOrIds) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = storeArg(s, args, 0);
       coreRuntime(s).beginRootChange();
       store.dropPersisted(idList(arg(args, 1), 1));
       return Json(nullptr);
     }},
    {"revertItem", "(store: string, id: string) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string endpoint = storeArg(s, args, 0).endpoint();
       coreRuntime(s).beginRootChange();
       // The status is checked because this revert can fail; its error becomes the operation's
       // answer in place of null.
       if (Status reverted = save::revertItem(coreRuntime(s).stores(), endpoint, stringArg(args, 1)); !reverted)
         return reverted.error();
       return Json(nullptr);
     }},
    {"revertItems", "(store: string, ids: IdOrIds) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string endpoint = storeArg(s, args, 0).endpoint();
       coreRuntime(s).beginRootChange();
       // Unlike revertItem, no status is read here, so the answer is null once the call returns.
       save::revertItems(coreRuntime(s).stores(), endpoint, idList(arg(args, 1), 1));
       return Json(nullptr);
     }},
    {"revertAllItems", "(store: string) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string endpoint = storeArg(s, args, 0).endpoint();
       coreRuntime(s).beginRootChange();
       save::revertAllItems(coreRuntime(s).stores(), endpoint);
       return Json(nullptr);
     }},
    {"revertAggregate", "(store: string, id?: string | null) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string endpoint = storeArg(s, args, 0).endpoint();
       coreRuntime(s).beginRootChange();
       // The optional id reaches the revert as nullopt when absent, and a failure is returned as
       // for revertItem.
       if (Status reverted = save::revertAggregate(coreRuntime(s).stores(), endpoint, optionalId(args, 1)); !reverted)
         return reverted.error();
       return Json(nullptr);
     }},
    {"collectTreeChanges", "(store: string, id?: string | null) => TreeChange[]",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string endpoint = storeArg(s, args, 0).endpoint();
       Json out = Json::array();
       // Collecting only builds an answer, so no root change is begun, in contrast to the reverts
       // above.
       for (const auto& change : save::collectTreeChanges(coreRuntime(s).stores(), endpoint, optionalId(args, 1)))
         out.push_back(save::toValue(change));
       return out;
     }},
    {"collectTreeValidationErrors", "(store: string, id?: string | null) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string endpoint = storeArg(s, args, 0).endpoint();
       return Json(save::collectTreeValidationErrors(coreRuntime(s).stores(), endpoint, optionalId(args, 1)));
     }},
    {"markCollectionLoaded", "(childStore: string, fk: string, parentId: string) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       // The three texts are passed by position as child store, foreign key and parent id. They
       // share one type, so a swapped pair would raise no type error.
       save::markCollectionLoaded(coreRuntime(s).stores(), stringArg(args, 0), stringArg(args, 1), stringArg(args, 2));
       return Json(nullptr);
     }},
    {"entityRelationConfig", "(entity: string) => RelationConfig | null",
     [](Session&, const Json& args) -> Result<Json> {
       const relations::RelationConfig* config = relations::relationConfig(stringArg(args, 0));
       // An entity without a configuration answers null, which keeps it apart from one whose lists
       // are empty.
       if (!config) return Json(nullptr);
       Json expand = Json::array(), children = Json::array();
       // The list can mix two shapes: an entry with a link becomes an object with its store and
       // nested links, and one without becomes just its path as a text. A reader must handle both.
       for (const auto& entry : config->expand) expand.push_back(entry.link ? json(*entry.link) : Json(entry.path));
       for (const auto& child : config->children) children.push_back(json(child));
       return Json{{"expand", std::move(expand)}, {"children", std::move(children)}};
     }},
    {"relationExpansion", "(entity: string) => { paths: string[]; navigationToStore: Record<string, string> }",
     [](Session&, const Json& args) -> Result<Json> {
       const relations::RelationConfig* config = relations::relationConfig(stringArg(args, 0));
       // Here an unknown entity gives the usual shape with empty contents, so callers can go
       // through the paths without a null test. To learn whether a configuration exists,
       // entityRelationConfig is the one to ask.
       if (!config) return Json{{"paths", Json::array()}, {"navigationToStore", Json::object()}};
       return Json{{"paths", relations::expansionPaths(*config)},
                   {"navigationToStore", navigationJson(relations::navigationToStore(*config))}};
     }},
    {"entityRelationConfigNames", "() => string[]",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::array();
       for (const auto& [name, config] : relations::entityRelationConfigs()) out.push_back(name);
       return out;
     }},
};

}  // namespace
}  // namespace save_ops
}  // namespace vorlane::api
