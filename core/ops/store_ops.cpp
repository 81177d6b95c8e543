// Operations on the entity stores: loading records as the server sends them, the local
// edits (each one a root change whose transactions and events can be read afterwards),
// queries begun as request descriptors and finished with the page's answers, selectors,
// validation, hub and window changes, and the changes the page reads back. A store
// operation takes the store's endpoint first.
#include "core_runtime_access.hpp"
#include "store_op_args.hpp"
#include "vorlane/store/runtime.hpp"

namespace vorlane::api {
namespace store_ops {
namespace {

using store_args::answer;
using store_args::idList;
using store_args::recordList;

// Exposes the entity stores to the page as named operations, each a lambda that finds its store
// through the session, checks its arguments, calls the store and turns the outcome into JSON.
// Edits in the first table go through changeArg, which begins a root change before the store is
// touched; the second table uses storeArg alone. Server queries take two calls: one returns a
// description of the request, and a later one brings the page's answer back. Malformed arguments
// mostly throw ArgumentError, while failures reported by a store are returned as the operation's
// error.
Json ids(const store::IdSet& set) { return store_args::ids(set.ids()); }

// Starts a root change: what it does replaces what the previous one did.
store::EntityStore& changeArg(Session& s, const Json& args) {
  // The store is looked up before the root change begins, so a lookup that throws leaves the
  // previous change as it was.
  store::EntityStore& store = storeArg(s, args, 0);
  s.core->beginRootChange();
  return store;
}

// The lambdas capture nothing: all state is reached through the Session given at each call, so one
// constant table serves every session.
const OpRegistrar registrar{
    {"loadRecords", "(store: string, records: readonly EntityRecord[]) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       // Uses storeArg and not changeArg, so loading server records does not itself begin a root
       // change as the edits below do.
       return answer(storeArg(s, args, 0).loadRecords(recordList(arg(args, 1), 1)));
     }},
    {"createItemLocally", "(store: string, record: EntityRecord, options?: LocalOptions | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       // The root change has already begun when this check runs. A refused record therefore never
       // reaches the store, but the new root change stays begun.
       const Json& record = arg(args, 1);
       if (!record.is_object()) throw ArgumentError{"argument 2 must be a record"};
       auto id = store.createItemLocally(record, nullptr, optionsArg(args, 2));
       // A refusal by the store comes back as a returned error, unlike the malformed argument
       // above, which is thrown.
       if (!id) return id.error();
       return Json(*id);
     }},
    {"createItemsLocally", "(store: string, records: readonly EntityRecord[], options?: LocalOptions | null) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       // Both the records and the options are read before the store method runs, so one malformed
       // record means that none of the list is created.
       auto created = store.createItemsLocally(recordList(arg(args, 1), 1), nullptr, optionsArg(args, 2));
       if (!created) return created.error();
       return Json(*created);
     }},
    {"updateItemLocally", "(store: string, id: string, updates: EntityRecord, options?: LocalOptions | null) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       const Json& updates = arg(args, 2);
       if (!updates.is_object()) throw ArgumentError{"argument 3 must be a record of updates"};
       return answer(store.updateItemLocally(stringArg(args, 1), updates, nullptr, optionsArg(args, 3)));
     }},
    {"updateItemsLocally", "(store: string, updates: readonly ItemUpdate[], options?: LocalOptions | null) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       const Json& list = arg(args, 1);
       if (!list.is_array()) throw ArgumentError{"argument 2 must be a list of {id, updates}"};
       // The updates are gathered in full before the store is called. If the third entry of three
       // is malformed, the throw comes before the first two have been applied.
       std::vector<store::ItemUpdate> items;
       for (const auto& entry : list) {
         if (!entry.is_object() || !member(entry, "id").is_string() || !member(entry, "updates").is_object())
           throw ArgumentError{"argument 2 must be a list of {id, updates}"};
         items.push_back({entry["id"].get<std::string>(), entry["updates"]});
       }
       return answer(store.updateItemsLocally(items, nullptr, optionsArg(args, 2)));
     }},
    {"markForDeletion", "(store: string, ids: IdOrIds, options?: LocalOptions | null) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       // The second argument of idList is only the position used in its messages: 1 makes a wrong
       // value read as "argument 2 must be an id or a list of ids".
       return answer(store.markItemsForDeletion(idList(arg(args, 1), 1), optionsArg(args, 2)));
     }},
    {"unmarkForDeletion", "(store: string, ids: IdOrIds, options?: LocalOptions | null) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       return answer(store.unmarkItemsForDeletion(idList(arg(args, 1), 1), optionsArg(args, 2)));
     }},
    {"revertCreate", "(store: string, ids: IdOrIds, options?: LocalOptions | null) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       return answer(store.revertCreates(idList(arg(args, 1), 1), optionsArg(args, 2)));
     }},
    {"getById", "(store: string, id: string) => EntityRecord | null",
     [](Session& s, const Json& args) -> Result<Json> {
       store::RecordPtr record = storeArg(s, args, 0).getById(stringArg(args, 1));
       // The store answers with a null pointer when it has no record to give, and the page then
       // receives null. Otherwise the record is copied, so the answer does not share data with the
       // cache.
       return record ? Json(*record) : Json(nullptr);
     }},
    {"itemsCache", "(store: string) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> {
       Json out = Json::array();
       // Walks the raw cache with no filter. A record marked for deletion that is still cached is
       // therefore included, and callers who need to leave it out must ask isItemDeleted.
       for (const auto& entry : storeArg(s, args, 0).data().itemsCache) out.push_back(*entry.record);
       return out;
     }},
    {"originalItems", "(store: string) => Record<string, EntityRecord>",
     [](Session& s, const Json& args) -> Result<Json> {
       Json out = Json::object();
       // The answer is an object keyed by id and not a list, so the page can look up the original
       // of a record directly.
       for (const auto& entry : storeArg(s, args, 0).data().originalItems) out[entry.id] = *entry.record;
       return out;
     }},
    {"createdItemIds", "(store: string) => string[]",
     [](Session& s, const Json& args) -> Result<Json> { return ids(storeArg(s, args, 0).data().createdItemIds); }},
    {"modifiedItemIds", "(store: string) => string[]",
     [](Session& s, const Json& args) -> Result<Json> { return ids(storeArg(s, args, 0).data().modifiedItemIds); }},
    {"deletedItemIds", "(store: string) => string[]",
     [](Session& s, const Json& args) -> Result<Json> { return ids(storeArg(s, args, 0).data().deletedItemIds); }},
    {"setSignedInUser", "(userId?: string | null) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& id = optionalArg(args, 0);
       // A user id or null is accepted; anything else throws before the signed-in user is touched.
       if (!id.is_null() && !id.is_string()) throw ArgumentError{"argument 1 must be a user id or null"};
       // Must be a reference: the user id is set on the state held by the stores, and a copy would
       // lose the change when the lambda ends.
       auto& auth = coreRuntime(s).stores().auth();
       if (id.is_string())
         auth.userId = id.get<std::string>();
       else
         auth.userId.reset();
       return Json(nullptr);
     }},
    {"setIdSeed", "(seed: number) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       const double seed = numberArg(args, 0);
       // The negated comparison refuses NaN as well as negative seeds, and the floor test refuses
       // fractions: 7 passes, while 7.5 has the floor 7 and is refused. This has to come before
       // the cast, which would silently cut 7.5 down to 7.
       if (!(seed >= 0) || std::floor(seed) != seed) return invalidArgument("setIdSeed: the seed must be a whole number >= 0");
       coreRuntime(s).seedIds(static_cast<std::uint64_t>(seed));
       return Json(nullptr);
     }},
};


// Summarises a store without copying its records. The error and the total are null when unset, so
// a total that is not known stays distinct from a known total of 0. The cached count is the size
// of the whole cache, records marked for deletion included, and not the number of items on the
// server.
Json storeStateValue(const store::EntityStore& store) {
  const store::StoreData& data = store.data();
  Json out = Json::object();
  out["isLoading"] = data.isLoading;
  out["error"] = data.error ? Json(*data.error) : Json(nullptr);
  out["lastKnownTotalItems"] = data.lastKnownTotalItems ? Json(*data.lastKnownTotalItems) : Json(nullptr);
  out["cached"] = static_cast<double>(data.itemsCache.size());
  out["version"] = static_cast<double>(store.version());
  return out;
}

Json validationStateValue(const store::EntityStore& store) {
  Json out = Json::object();
  // The entries are held through pointers, so each is dereferenced and copied under its record's
  // id; a store with no validation entries gives an empty object.
  for (const auto& [id, entry] : store.data().validationState) out[id] = *entry;
  return out;
}

// Shared by getAll and the three paging operations, so the page can handle what they return in the
// same way whichever one began the query.
Json pageAnswerOf(const store::QueryStart& start) { return store::toValue(start); }

// No operation in this table goes through changeArg. One that should replace the outcome of the
// previous edit belongs in the table above or has to call changeArg itself.
const OpRegistrar storeStateOps{
    // ---- Selectors.
    {"getItems", "(store: string) => EntityRecord[]", [](Session& s, const Json& args) -> Result<Json> {
       // The selector returns shared record pointers; records() copies what they point to into the
       // answer.
       return store_args::records(storeArg(s, args, 0).getItems());
     }},
    {"getModifiedItems", "(store: string) => EntityRecord[]", [](Session& s, const Json& args) -> Result<Json> {
       return store_args::records(storeArg(s, args, 0).getModifiedItems());
     }},
    {"getModifiedCount", "(store: string) => number", [](Session& s, const Json& args) -> Result<Json> {
       return Json(static_cast<double>(storeArg(s, args, 0).getModifiedCount()));
     }},
    {"getPendingCount", "(store: string) => number", [](Session& s, const Json& args) -> Result<Json> {
       return Json(static_cast<double>(storeArg(s, args, 0).getPendingCount()));
     }},
    {"isDirty", "(store: string, id: string) => boolean", [](Session& s, const Json& args) -> Result<Json> {
       return Json(storeArg(s, args, 0).isDirty(stringArg(args, 1)));
     }},
    {"isItemModified", "(store: string, id: string) => boolean", [](Session& s, const Json& args) -> Result<Json> {
       return Json(storeArg(s, args, 0).isItemModified(stringArg(args, 1)));
     }},
    {"isItemDeleted", "(store: string, id: string) => boolean", [](Session& s, const Json& args) -> Result<Json> {
       return Json(storeArg(s, args, 0).isItemDeleted(stringArg(args, 1)));
     }},
    {"isItemCreated", "(store: string, id: string) => boolean", [](Session& s, const Json& args) -> Result<Json> {
       return Json(storeArg(s, args, 0).isItemCreated(stringArg(args, 1)));
     }},
    {"getInsertionPosition", "(store: string, id: string) => { afterId: string } | null", [](Session& s, const Json& args) -> Result<Json> {
       // A null pointer means that the store has no position for this id, and it becomes null in
       // the answer. The text is copied into the JSON at once, so the pointer is not kept beyond
       // the call.
       const std::string* after = storeArg(s, args, 0).getInsertionPosition(stringArg(args, 1));
       return after ? Json{{"afterId", *after}} : Json(nullptr);
     }},
    {"getInsertionPositions", "(store: string) => Record<string, { afterId: string }>", [](Session& s, const Json& args) -> Result<Json> {
       // Gives each position the same {afterId} shape as getInsertionPosition, so the page can
       // read one entry or the whole map with the same code.
       Json out = Json::object();
       for (const auto& [id, after] : storeArg(s, args, 0).data().insertionPositions.entries())
         out[id] = Json{{"afterId", after}};
       return out;
     }},
    {"isCacheComplete", "(store: string) => boolean", [](Session& s, const Json& args) -> Result<Json> {
       return Json(storeArg(s, args, 0).isCacheComplete());
     }},
    {"storeState", "(store: string) => StoreStateSummary", [](Session& s, const Json& args) -> Result<Json> { return storeStateValue(storeArg(s, args, 0)); }},
    {"validationState", "(store: string) => Record<string, ValidationEntry>", [](Session& s, const Json& args) -> Result<Json> {
       return validationStateValue(storeArg(s, args, 0));
     }},

    // ---- Local edits that are not root changes.
    {"addItemToCache", "(store: string, record: EntityRecord) => boolean", [](Session& s, const Json& args) -> Result<Json> {
       const Json& record = arg(args, 1);
       if (!record.is_object()) throw ArgumentError{"argument 2 must be a record"};
       return Json(storeArg(s, args, 0).addItemToCache(record));
     }},
    {"addItemsToCache", "(store: string, records: readonly EntityRecord[]) => { itemIds: string[] }", [](Session& s, const Json& args) -> Result<Json> {
       auto added = storeArg(s, args, 0).addItemsToCache(recordList(arg(args, 1), 1));
       // The ids come from what the store returned and not from the records passed in. The
       // qualified name is needed because the local ids() takes an IdSet and hides the list
       // version.
       return Json{{"itemIds", store_args::ids(added)}};
     }},
    {"registerInsertion", "(store: string, id: string, afterId: string) => null", [](Session& s, const Json& args) -> Result<Json> {
       storeArg(s, args, 0).registerInsertion(stringArg(args, 1), stringArg(args, 2));
       return Json(nullptr);
     }},
    {"clearInsertion", "(store: string, id: string) => null", [](Session& s, const Json& args) -> Result<Json> {
       storeArg(s, args, 0).clearInsertion(stringArg(args, 1));
       return Json(nullptr);
     }},
    {"clearSavedInsertions", "(store: string) => null", [](Session& s, const Json& args) -> Result<Json> {
       storeArg(s, args, 0).clearSavedInsertions();
       return Json(nullptr);
     }},

    // ---- Validation.
    {"revalidateItem", "(store: string, id: string) => null", [](Session& s, const Json& args) -> Result<Json> {
       storeArg(s, args, 0).revalidateItem(stringArg(args, 1));
       return Json(nullptr);
     }},
    {"revalidateAll", "(store: string) => null", [](Session& s, const Json& args) -> Result<Json> {
       storeArg(s, args, 0).revalidateAll();
       return Json(nullptr);
     }},
    {"getFieldValidation", "(store: string, id: string, field: string) => FieldValidation | null", [](Session& s, const Json& args) -> Result<Json> {
       // A null pointer stands for no validation entry on this field and is answered as null; an
       // existing entry is copied.
       const Value* entry = storeArg(s, args, 0).getFieldValidation(stringArg(args, 1), stringArg(args, 2));
       return entry ? Json(*entry) : Json(nullptr);
     }},
    {"hasFieldValidationError", "(store: string, id: string, field: string) => boolean", [](Session& s, const Json& args) -> Result<Json> {
       return Json(storeArg(s, args, 0).hasFieldValidationError(stringArg(args, 1), stringArg(args, 2)));
     }},
    {"hasValidationErrors", "(store: string, id: string) => boolean", [](Session& s, const Json& args) -> Result<Json> {
       return Json(storeArg(s, args, 0).hasValidationErrors(stringArg(args, 1)));
     }},
    {"clearItemValidation", "(store: string, id: string) => null", [](Session& s, const Json& args) -> Result<Json> {
       storeArg(s, args, 0).clearItemValidation(stringArg(args, 1));
       return Json(nullptr);
     }},
    {"hasDirtyValidationErrors", "(store: string, ids?: IdOrIds | null) => boolean", [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = storeArg(s, args, 0);
       const Json& given = optionalArg(args, 1);
       // No list and an empty list are different questions. Null calls the store without ids,
       // while [] is passed on as a pointer to an empty list.
       if (given.is_null()) return Json(store.hasDirtyValidationErrors());
       const auto list = idList(given, 1);
       // The store takes a pointer to the list, which is a local that lives until the call has
       // returned.
       return Json(store.hasDirtyValidationErrors(&list));
     }},

    // ---- Loading and paging: begun here, finished with the page's answer.
    {"getAll", "(store: string, query?: GetAllQuery | null) => QueryStart", [](Session& s, const Json& args) -> Result<Json> {
       // Only begins the query. The page sends the request described by the answer and then calls
       // finishGetAll with the ticket and what it received.
       return pageAnswerOf(storeArg(s, args, 0).beginGetAll(store_args::getAllParamsArg(args, 1)));
     }},
    {"finishGetAll", "(store: string, ticket: number, answer: ReceivedAnswer) => QueryEnd", [](Session& s, const Json& args) -> Result<Json> {
       // The ticket and the answer are both checked before the store is called, so a malformed one
       // throws without finishing the query. An error from the store itself is returned instead.
       auto end = storeArg(s, args, 0).finishGetAll(store_args::ticketArg(args, 1), store_args::httpAnswerArg(args, 2));
       if (!end) return end.error();
       return store::toValue(*end);
     }},
    {"nextPage", "(store: string, currentPage: number, totalPages: number, pageSize?: number | null) => QueryStart", [](Session& s, const Json& args) -> Result<Json> {
       const Json& size = optionalArg(args, 3);
       // A missing or null size means 50 records a page. Any other value goes through numberArg,
       // so a given size replaces the default: 20 asks for pages of 20.
       return pageAnswerOf(storeArg(s, args, 0).nextPage(numberArg(args, 1), numberArg(args, 2),
                                                         size.is_null() ? 50 : numberArg(args, 3)));
     }},
    {"previousPage", "(store: string, currentPage: number, pageSize?: number | null) => QueryStart", [](Session& s, const Json& args) -> Result<Json> {
       // This operation takes no page total, so the size sits at index 2 here and at index 3 in
       // nextPage and goToPage. The default of 50 has to stay the same in all three, or moving
       // back and forth would cut the pages differently.
       const Json& size = optionalArg(args, 2);
       return pageAnswerOf(storeArg(s, args, 0).previousPage(numberArg(args, 1), size.is_null() ? 50 : numberArg(args, 2)));
     }},
    {"goToPage", "(store: string, page: number, totalPages: number, pageSize?: number | null) => QueryStart", [](Session& s, const Json& args) -> Result<Json> {
       const Json& size = optionalArg(args, 3);
       return pageAnswerOf(storeArg(s, args, 0).goToPage(numberArg(args, 1), numberArg(args, 2),
                                                         size.is_null() ? 50 : numberArg(args, 3)));
     }},
    {"fetchRaw", "(store: string, query?: RawQuery | null) => RequestDescriptor", [](Session& s, const Json& args) -> Result<Json> {
       // A missing or null query is allowed and leaves every field of RawQuery at its default.
       const Json& asked = store_args::objectArg(args, 1, "a query {pageSize, page, filterTree, orderBy, groupBy}");
       store::RawQuery query;
       if (!asked.is_null()) {
         if (auto size = numberOf(member(asked, "pageSize"))) query.pageSize = *size;
         if (auto page = numberOf(member(asked, "page"))) query.page = *page;
         // A filter that is not an object is ignored here, whereas getAll throws for one. The same
         // holds for a groupBy that is not a text.
         if (member(asked, "filterTree").is_object()) query.filterTree = asked["filterTree"];
         query.orderBy = store_args::orderByOf(member(asked, "orderBy"), "argument 2");
         if (member(asked, "groupBy").is_string()) query.groupBy = asked["groupBy"].get<std::string>();
       }
       // This only builds a request description and involves no ticket: the page passes the answer
       // it receives to readFetchRaw, which is not tied to a store.
       auto request = storeArg(s, args, 0).fetchRawRequest(query);
       if (!request) return request.error();
       return store::toValue(*request);
     }},
    {"readFetchRaw", "(answer: ReceivedAnswer) => RawPageOutcome", [](Session&, const Json& args) -> Result<Json> {
       // readFetchRaw is static, so the operation needs neither a store argument nor the session
       // and works from the answer alone.
       return store::toValue(store::EntityStore::readFetchRaw(store_args::httpAnswerArg(args, 0)));
     }},

    // ---- The live-data hub, and field values a server's answer sets.
    {"applyServerChanges", "(store: string, changes: Readonly<Record<string, readonly FieldChange[]>>) => null", [](Session& s, const Json& args) -> Result<Json> {
       const Json& changes = arg(args, 1);
       if (!changes.is_object()) throw ArgumentError{"argument 2 must map ids to [{field, value}]"};
       // Pairs each id with its list of field and value pairs. For example {"a1": [{"field":
       // "Name", "value": "X"}]} becomes one entry, "a1" with ("Name", "X"). The whole map is
       // checked and gathered first, so a malformed change under one id keeps those of the other
       // ids from being applied too.
       std::vector<std::pair<std::string, std::vector<std::pair<std::string, Value>>>> list;
       for (auto it = changes.begin(); it != changes.end(); ++it) {
         if (!it.value().is_array()) throw ArgumentError{"argument 2 must map ids to [{field, value}]"};
         std::vector<std::pair<std::string, Value>> fields;
         for (const auto& change : it.value()) {
           if (!change.is_object() || !member(change, "field").is_string())
             throw ArgumentError{"argument 2 must map ids to [{field, value}]"};
           const Value& value = member(change, "value");
           // A change that names a field without a value sets it to null, so that no undefined
           // value reaches the store. The order within the list is kept, and a field named twice
           // appears twice.
           fields.emplace_back(change["field"].get<std::string>(), isUndefined(value) ? Value(nullptr) : value);
         }
         list.emplace_back(it.key(), std::move(fields));
       }
       storeArg(s, args, 0).syncFromWebSocket(list);
       return Json(nullptr);
     }},
    {"deleteFromWebSocket", "(store: string, ids: IdOrIds) => null", [](Session& s, const Json& args) -> Result<Json> {
       storeArg(s, args, 0).deleteFromWebSocket(idList(arg(args, 1), 1));
       return Json(nullptr);
     }},
    {"addFromWebSocket", "(store: string, records: readonly EntityRecord[]) => null", [](Session& s, const Json& args) -> Result<Json> {
       storeArg(s, args, 0).addFromWebSocket(recordList(arg(args, 1), 1));
       return Json(nullptr);
     }},

    // ---- Other windows.
    {"setKnownTotalItems", "(store: string, count?: number | null) => null", [](Session& s, const Json& args) -> Result<Json> {
       const Json& count = optionalArg(args, 1);
       // Null clears the known total, while 0 is kept as a real count. The explicit
       // optional<double> gives both branches of the conditional a common type, which nullopt and
       // a plain double do not have.
       storeArg(s, args, 0).setKnownTotalItems(count.is_null() ? std::nullopt : std::optional<double>(numberArg(args, 1)));
       return Json(nullptr);
     }},
    {"syncFromWindow", "(store: string, items: Readonly<Record<string, EntityRecord>>, tracking?: SyncTracking | null) => null", [](Session& s, const Json& args) -> Result<Json> {
       const Json& items = arg(args, 1);
       if (!items.is_object()) throw ArgumentError{"argument 2 must map ids to records"};
       // Items are copied into a list first, so a value that is not a record throws before the
       // store has taken in any of them.
       std::vector<std::pair<std::string, Record>> list;
       for (auto it = items.begin(); it != items.end(); ++it) {
         if (!it.value().is_object()) throw ArgumentError{"argument 2 must map ids to records"};
         list.emplace_back(it.key(), it.value());
       }
       // The tracking is read even when the argument is missing or null, and its result is always
       // passed on; an error in it returns before the sync.
       auto tracking = store::syncTrackingFromValue(optionalArg(args, 2));
       if (!tracking) return tracking.error();
       storeArg(s, args, 0).syncFromWindow(list, *tracking);
       return Json(nullptr);
     }},
    {"deleteFromWindow", "(store: string, ids: IdOrIds, tracking?: SyncTracking | null) => null", [](Session& s, const Json& args) -> Result<Json> {
       const Json& given = optionalArg(args, 2);
       auto tracking = store::syncTrackingFromValue(given);
       if (!tracking) return tracking.error();
       // Here the store is told when no tracking was given: null is passed as a null pointer,
       // unlike syncFromWindow, which always passes a value. The pointer refers to the local
       // result and is valid only during this call.
       storeArg(s, args, 0).deleteFromWindow(idList(arg(args, 1), 1), given.is_null() ? nullptr : &*tracking);
       return Json(nullptr);
     }},
    {"setWindowLabel", "(label: string) => null", [](Session& s, const Json& args) -> Result<Json> {
       // The label is set on the collection of stores and not on one of them, so this operation
       // takes no store argument.
       coreRuntime(s).stores().setWindowLabel(stringArg(args, 0));
       return Json(nullptr);
     }},

    // ---- Reset and changes.
    {"clearError", "(store: string) => null", [](Session& s, const Json& args) -> Result<Json> {
       storeArg(s, args, 0).clearError();
       return Json(nullptr);
     }},
    {"reset", "(store: string) => null", [](Session& s, const Json& args) -> Result<Json> {
       storeArg(s, args, 0).reset();
       return Json(nullptr);
     }},
    {"takeChanges", [](Session& s, const Json&) -> Result<Json> { return coreRuntime(s).takeChanges(); }},
};

}  // namespace
}  // namespace store_ops
}  // namespace vorlane::api
