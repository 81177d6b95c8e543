// Loading records into a store: queries begun as request descriptors and finished with the
// page's answers, the relation records embedded in an answer moved into their own stores,
// raw fetches and paging.
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "vorlane/filters/filter.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::store {
namespace {

std::string upperFirst(std::string_view text) {
  std::string out(text);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

std::string lowerFirst(std::string_view text) {
  std::string out(text);
  if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

// A tree whose Conditions are missing, empty or not an array restricts nothing, so beginGetAll
// counts it as no filter.
bool hasConditions(const Value& filterTree) {
  const Value& conditions = member(filterTree, "Conditions");
  return conditions.is_array() && !conditions.empty();
}

// The ids of a filter made only of "Id" rules, each naming one id, under "AND"; nothing for
// any other filter (an id list, another field, a nested group).
std::optional<std::vector<std::string>> identityIds(const Value& filterTree) {
  if (!hasConditions(filterTree)) return std::nullopt;
  const Value& op = member(filterTree, "Operator");
  if (!op.is_string() || op.get_ref<const std::string&>() != "AND") return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& condition : member(filterTree, "Conditions")) {
    const Value& rule = member(condition, "Rule");
    // A rule with a second member would restrict more than the id, so such a filter cannot be
    // answered from cached ids alone. A nested group has no Rule object and ends here too.
    if (!rule.is_object() || rule.size() != 1) return std::nullopt;
    const Value& id = member(rule, "Id");
    if (!id.is_string()) return std::nullopt;
    const std::string& text = id.get_ref<const std::string&>();
    // A text with a comma names several ids and would not match a single cache key.
    if (text.empty() || text.find(',') != std::string::npos) return std::nullopt;
    ids.push_back(text);
  }
  return ids;
}

const std::string* navigationEntry(const std::vector<std::pair<std::string, std::string>>& navigation,
                                   std::string_view name) {
  for (const auto& [relation, store] : navigation)
    if (relation == name) return &store;
  return nullptr;
}

GetAllParams pageParams(double pageSize, double page) {
  GetAllParams params;
  params.pageSize = pageSize;
  params.page = page;
  return params;
}

}  // namespace

QueryBuilder EntityStore::createQueryBuilder(HttpMethod method, std::string_view entity) const {
  return QueryBuilder(entity.empty() ? std::string_view(endpoint_) : entity, method, registry_.transport());
}

QueryBuilder EntityStore::queryPreset(double pageSize, double page, const Value& filterTree,
                                      const std::optional<OrderBy>& orderBy,
                                      const std::optional<std::string>& groupBy) const {
  QueryBuilder query = createQueryBuilder(HttpMethod::Get);
  query.setPageSize(pageSize);
  query.setPage(page);
  if (!isMissing(filterTree)) query.setFilterTree(filterTree);
  if (orderBy) query.setOrderBy(resolveSortField(orderBy->field), orderBy->direction);
  if (groupBy) query.setGroupBy(*groupBy);
  return query;
}

// Sets neither ticket nor request, so the caller has nothing to send and nothing to finish.
QueryStart EntityStore::answerNow(PageAnswer answer) const {
  QueryStart start;
  start.answer = std::move(answer);
  return start;
}

// Serves both a request that cannot be built and an answer that cannot be used. It ends the
// loading state, keeps the message as the store's error and returns an empty first page with a
// toast. The message is copied into the data first, because the toast then takes it by move.
QueryStart EntityStore::failQuery(std::string message) {
  if (message.empty()) message = "Erreur lors de la récupération des données";
  StoreData& data = mutableData();
  data.error = message;
  data.isLoading = false;
  noteState();
  changed();
  QueryStart start;
  start.answer = PageAnswer{{}, 1, 0, 0};
  start.toast = Toast{"Erreur de chargement", std::move(message)};
  return start;
}

// First half of a query: it either answers from the cache or returns a request with a ticket. The
// caller sends the request and passes the answer with that ticket to finishGetAll, which ends the
// loading state set here.
QueryStart EntityStore::beginGetAll(const GetAllParams& params) {
  PendingQuery pending;
  // Judged on the caller's filter, as only the total of an unfiltered query tells how many records
  // the entity has.
  pending.unfiltered = isMissing(params.filterTree) || !hasConditions(params.filterTree);
  pending.relations = params.relations;
  pending.navigationToStore = params.navigationToStore;
  Value filter = params.filterTree;
  double pageSize = params.pageSize;

  // A query for records by id asks the server only for those not cached yet.
  if (params.relations.empty()) {
    // Tried only without relations: the related records arrive embedded in the answer, so a cached
    // record would not bring them.
    if (auto ids = identityIds(params.filterTree)) {
      // With a, b and c asked for and b cached, b is set aside and the request names a and c with
      // a page size of 2. The final answer then lists b first, followed by what the server sent.
      std::vector<Value> missing;
      for (const auto& id : *ids) {
        if (data_->itemsCache.contains(id))
          pending.setAside.push_back(id);
        else
          missing.push_back(id);
      }
      if (missing.empty()) {
        // Counted before setAside is moved into the answer.
        const double count = static_cast<double>(pending.setAside.size());
        return answerNow(PageAnswer{std::move(pending.setAside), 1, 1, count});
      }
      std::vector<filters::FilterNode> rules;
      for (const auto& id : missing) rules.push_back(filters::rule("Id", id));
      // Any of the missing ids: an AND of equalities on one field would match nothing as
      // soon as two ids are missing.
      filter = rules.size() == 1 ? filters::flatAnd(std::move(rules)) : filters::flatOr(std::move(rules));
      // One page large enough for the missing records, whatever page size the caller chose.
      pageSize = static_cast<double>(missing.size());
    }
  }

  {
    // Marked as loading before the request is built; if building fails, failQuery takes the mark
    // off again.
    StoreData& data = mutableData();
    data.isLoading = true;
    data.error.reset();
    noteState();
    changed();
  }
  QueryBuilder query = queryPreset(pageSize, params.page, filter, params.orderBy);
  for (const auto& path : params.relations) query.addRelation(path);
  auto request = query.request();
  if (!request) return failQuery(request.error().message);

  // Logs the values held by the query builder, which are the ones sent, not the caller's
  // parameters. The body must be read here, before the request is moved into the result.
  Value logged = Value::object();
  logged["page"] = query.page();
  logged["pageSize"] = query.pageSize();
  logged["filter"] = query.filterTree();
  logged["relations"] = member(request->body, "Relations");
  logged["orderBy"] = query.orderBy() ? Value(*query.orderBy()) : Value(nullptr);
  registry_.engine().console().log("[API] GET " + endpoint_, std::move(logged));

  QueryStart start;
  start.ticket = registry_.nextTicket();
  start.request = std::move(*request);
  // Filed only once the request exists, so a failed start leaves no ticket waiting.
  pending_.emplace(start.ticket, std::move(pending));
  return start;
}

namespace {

// The relation paths of a query grouped by their first segment, each with what lies below it:
// made once for a page and followed for each of its records (grouping the paths, casing the
// segments and finding the stores per record was a twentieth of applying a page of 500).
// Each group's store, and the plan of what lies below it, are found the first time a record
// holds that relation, as the walk of that record found them before.
struct RelationPlan {
  struct Group {
    std::string segment;
    std::string upper;  // the segment with its first letter upper, the other member name tried
    std::vector<std::string> rest;
    // Points into the navigation list given to the constructor, which must therefore outlive the
    // plan.
    const std::string* storeName = nullptr;  // from the query's navigation, if it names one
    // Kept apart from the pointer because null is an answer too: an unknown store is looked up
    // once, not again for each record.
    bool storeFound = false;
    EntityStore* store = nullptr;
    std::unique_ptr<RelationPlan> below;  // rest, grouped in its turn
  };
  std::vector<Group> groups;

  // The paths customer, customer.country and lines.product make two groups: customer with the rest
  // "country", and lines with the rest "product". A path without a dot creates its group and adds
  // nothing to the rest.
  RelationPlan(const std::vector<std::string>& paths,
               const std::vector<std::pair<std::string, std::string>>* navigation) {
    for (const auto& path : paths) {
      const std::size_t dot = path.find('.');
      std::string first = path.substr(0, dot);
      auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.segment == first; });
      if (it == groups.end()) {
        Group& group = groups.emplace_back();
        group.segment = std::move(first);
        // Appending may have moved the groups, which invalidates the old iterator.
        it = groups.end() - 1;
      }
      if (dot != std::string::npos) it->rest.push_back(path.substr(dot + 1));
    }
    for (Group& group : groups) {
      group.upper = upperFirst(group.segment);
      if (navigation) {
        // The navigation is searched for the name with an upper first letter, then for the segment
        // as written. With no match, split falls back to the segment with a lower first letter.
        group.storeName = navigationEntry(*navigation, group.upper);
        if (!group.storeName) group.storeName = navigationEntry(*navigation, group.segment);
      }
    }
  }

  // Takes the embedded relations out of the record and collects them in into by store; nothing is
  // written to a store here. The record is left without those members, so what gets cached holds
  // no nested copies.
  void split(StoreRegistry& registry, Record& record, std::map<EntityStore*, std::vector<Record>>& into) {
    for (Group& group : groups) {
      const std::string* key = &group.segment;
      Value* embedded = findMember(record, *key);
      if (!embedded) {
        key = &group.upper;
        embedded = findMember(record, *key);
      }
      // A null or scalar under the relation's name is left in the record.
      if (!embedded || !(embedded->is_object() || embedded->is_array())) continue;
      try {
        if (!group.storeFound) {
          group.store = registry.getStoreByName(group.storeName ? *group.storeName : lowerFirst(group.segment));
          group.storeFound = true;
        }
        EntityStore* store = group.store;
        // Moved out before removeMember, after which embedded no longer points at anything usable.
        Value value = std::move(*embedded);
        removeMember(record, *key);
        // Without a store for it the relation is dropped, yet already removed from the record.
        if (!store) continue;
        // Deeper levels get no navigation, so their stores are found by segment name alone.
        if (!group.rest.empty() && !group.below) group.below = std::make_unique<RelationPlan>(group.rest, nullptr);
        RelationPlan* below = group.below.get();
        auto take = [&](Value& child) {
          // A child without an Id could not be cached, so it is skipped along with whatever is
          // nested in it.
          if (!child.is_object() || isMissing(member(child, "Id"))) return;
          // Must come before the move below: it strips the child's own relations while the child
          // is still here.
          if (below) below->split(registry, child, into);
          into[store].push_back(std::move(child));
        };
        if (value.is_array()) {
          for (auto& child : value) take(child);
        } else {
          take(value);
        }
      } catch (const std::exception& e) {
        // A relation that fails is reported and the loop goes on, so the record keeps its other
        // relations and the page still loads.
        registry.engine().console().write(
            {engine::ConsoleLevel::Error, "[Relations] Failed to process " + group.segment + ":", Value(e.what())});
      }
    }
  }
};

}  // namespace

void EntityStore::splitRelations(Record& record, const std::vector<std::string>& paths,
                                 const std::vector<std::pair<std::string, std::string>>* navigation,
                                 std::map<EntityStore*, std::vector<Record>>& into) {
  // Builds a plan for this one record; finishGetAll keeps a single plan for a whole page.
  RelationPlan(paths, navigation).split(registry_, record, into);
}

// Second half of a query. The pending entry is taken out before the answer is read, so a ticket
// works once, whether the answer is good or bad: a second use, or one after reset, returns
// notFound and leaves the store alone.
Result<QueryEnd> EntityStore::finishGetAll(std::uint64_t ticket, HttpAnswer answer) {
  auto found = pending_.find(ticket);
  if (found == pending_.end()) return notFound(endpoint_ + ": no query waits for ticket " + std::to_string(ticket));
  PendingQuery pending = std::move(found->second);
  pending_.erase(found);

  SendOutcome outcome = readSendAnswer(HttpMethod::Get, std::move(answer));
  // failQuery sets an answer on each call, so it can be dereferenced here.
  auto fail = [&](std::string message) {
    QueryStart failed = failQuery(std::move(message));
    return QueryEnd{std::move(*failed.answer), std::move(failed.toast)};
  };
  if (!outcome.ok) return fail(outcome.message);
  Value& page = outcome.value;
  // The Page member is what marks the body as a page; without it a successful answer is treated as
  // a failure.
  if (!findMember(page, "Page")) return fail("Format de réponse inattendu de l'API");

  std::vector<Record> records;
  std::vector<std::string> ids;
  std::map<EntityStore*, std::vector<Record>> related;
  // A page without a Data array is accepted and simply brings no records.
  if (Value* list = findMember(page, "Data"); list && list->is_array()) {
    records.reserve(list->size());
    std::optional<RelationPlan> plan;
    if (!pending.relations.empty()) plan.emplace(pending.relations, &pending.navigationToStore);
    for (auto& record : *list) {
      if (record.is_object() && plan) plan->split(registry_, record, related);
      const Value& id = member(record, "Id");
      // Applies the same test as addItemsToCache, so a record refused there is not listed either.
      // A record already cached is listed although its cached version is kept. The id is read
      // before the record is moved away.
      if (record.is_object() && !isMissing(id) && !(id.is_string() && id.get_ref<const std::string&>().empty()))
        ids.push_back(engine::itemIdOf(record));
      records.push_back(std::move(record));
    }
  }
  // Related records go in first, so whatever reacts to this store's change can already find them.
  for (auto& [store, list] : related) store->addItemsToCache(std::move(list));
  addItemsToCache(std::move(records));

  // Fetched only now, because the additions above may have replaced the data.
  StoreData& data = mutableData();
  // The total feeds isCacheComplete. A filtered total would be too small and could make a partial
  // cache look complete.
  if (pending.unfiltered) {
    auto total = numberOf(member(page, "TotalItems"));
    data.lastKnownTotalItems = total;
  }
  data.isLoading = false;
  data.error.reset();
  noteState();
  changed();

  QueryEnd end;
  // Ids answered from the cache lead, then those of the page in the server's order.
  end.answer.itemIds = std::move(pending.setAside);
  end.answer.itemIds.insert(end.answer.itemIds.end(), ids.begin(), ids.end());
  // Missing or non-numeric counters fall back to page 1, no pages and no items.
  end.answer.currentPage = numberOf(member(page, "Page")).value_or(1);
  end.answer.totalPages = numberOf(member(page, "TotalPages")).value_or(0);
  end.answer.totalItems = numberOf(member(page, "TotalItems")).value_or(0);
  return end;
}

// A raw fetch has no ticket and leaves cache, loading state and error alone; its answer goes to
// readFetchRaw.
Result<RequestDescriptor> EntityStore::fetchRawRequest(const RawQuery& query) const {
  QueryBuilder builder = queryPreset(query.pageSize, query.page, query.filterTree, query.orderBy, query.groupBy);
  registry_.engine().console().log("[API] FETCH_RAW " + endpoint_);
  return builder.request();
}

// Reshapes a good answer into data and totalItems, with an empty array and 0 where the server sent
// none, so callers can read both without a test. A failed outcome is returned as it came.
SendOutcome EntityStore::readFetchRaw(HttpAnswer answer) {
  SendOutcome outcome = readSendAnswer(HttpMethod::Get, std::move(answer));
  if (!outcome.ok) return outcome;
  Value out = Value::object();
  Value* data = findMember(outcome.value, "Data");
  out["data"] = data && !isMissing(*data) ? std::move(*data) : Value::array();
  const Value& total = member(outcome.value, "TotalItems");
  out["totalItems"] = isMissing(total) ? Value(0) : total;
  outcome.value = std::move(out);
  return outcome;
}

// On the last page, say 3 of 3, the answer repeats the position with no ids and no request. The
// three paging methods pass only a page and its size, so they walk the unfiltered list in its
// default order.
QueryStart EntityStore::nextPage(double currentPage, double totalPages, double pageSize) {
  if (currentPage < totalPages) return beginGetAll(pageParams(pageSize, currentPage + 1));
  return answerNow(PageAnswer{{}, currentPage, totalPages, 0});
}

// On page 1 nothing is requested; the answer then reports one page in total, as the real number is
// not passed in.
QueryStart EntityStore::previousPage(double currentPage, double pageSize) {
  if (currentPage > 1) return beginGetAll(pageParams(pageSize, currentPage - 1));
  return answerNow(PageAnswer{{}, currentPage, 1, 0});
}

// A page outside 1 to totalPages sends no request and answers with page 1 and no ids, so with no
// pages at all each call ends here.
QueryStart EntityStore::goToPage(double page, double totalPages, double pageSize) {
  if (page >= 1 && page <= totalPages) return beginGetAll(pageParams(pageSize, page));
  return answerNow(PageAnswer{{}, 1, totalPages, 0});
}

}  // namespace vorlane::store
