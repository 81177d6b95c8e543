// The relation loader's plan. Queries go through the stores' own loading (the cache, the
// relation splitting, the loading state), one after the other.
#include "vorlane/save/relation_loader.hpp"

#include <algorithm>

#include "aggregate.hpp"
#include "vorlane/filters/filter.hpp"

namespace vorlane::relations {

using save::StorePlan;
using save::Task;
using store::EntityStore;

// The types loadEntityRelations's coroutine frame holds, outside the anonymous namespace:
// inside a unity batch GCC 12 reports a frame with a field of an anonymous type.
namespace loading {

struct LoadFailure {
  std::string message;
};

// A selection of children: everything, or the names a tree holds.
struct Selection {
  // A default Selection takes everything; loadEntityRelations uses one when it is given no paths.
  bool all = true;
  std::vector<std::pair<std::string, Selection>> names;

  // Null means that the child is not selected and must not be loaded. A selection of everything
  // answers with itself, so it holds at any depth.
  const Selection* under(const std::string& name) const {
    if (all) return this;
    for (const auto& [n, below] : names)
      if (n == name) return &below;
    return nullptr;
  }
};

}  // namespace loading

using loading::LoadFailure;
using loading::Selection;

namespace {

// Builds a name tree from dotted paths: "a.b" gives a at the root and b under it, and b, having no
// names below, then takes everything. With both "a" and "a.b", a has a name below it, so b alone
// is selected under a. An empty list selects nothing.
Selection selectionOf(const std::vector<std::string>& paths) {
  Selection root;
  root.all = false;
  for (const auto& path : paths) {
    Selection* at = &root;
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = path.find('.', start);
      if (end == std::string::npos) end = path.size();
      std::string name = path.substr(start, end - start);
      auto it = std::find_if(at->names.begin(), at->names.end(), [&](const auto& e) { return e.first == name; });
      if (it == at->names.end()) {
        Selection below;
        below.all = false;
        at->names.emplace_back(name, std::move(below));
        it = at->names.end() - 1;
      }
      // The pointer stays valid along the path: the next turn grows the vector inside this
      // element, not the vector that holds it.
      at = &it->second;
      start = end + 1;
    }
  }
  // A name given as the last segment selects everything under it.
  std::vector<Selection*> stack{&root};
  while (!stack.empty()) {
    Selection* s = stack.back();
    stack.pop_back();
    for (auto& [name, below] : s->names) {
      // The walk marks the entries below the root and leaves the root itself as it is, so an empty
      // path list does not turn into a selection of everything.
      if (below.names.empty()) below.all = true;
      stack.push_back(&below);
    }
  }
  return root;
}

std::vector<filters::FilterNode> oneRule(filters::FilterNode node) {
  std::vector<filters::FilterNode> out;
  out.push_back(std::move(node));
  return out;
}

// One id gives a plain rule, several give an "in" rule whose result is dereferenced unchecked. The
// ids must not be empty, and the callers here see to that.
Value keyFilter(const std::string& field, const std::vector<std::string>& ids) {
  std::vector<Value> values(ids.begin(), ids.end());
  if (values.size() == 1) return filters::flatAnd(oneRule(filters::rule(field, values.front())));
  return filters::flatAnd(oneRule(*filters::ruleIn(field, values)));
}

// One page through the store; the answer's figures.
Task<store::PageAnswer> page(StorePlan& plan, EntityStore& store, store::GetAllParams params) {
  store::QueryStart start = store.beginGetAll(params);
  // The store may answer without a request, in which case nothing is sent. An answer that comes
  // with a toast counts as a failure and stops the whole load.
  if (start.answer) {
    if (start.toast) throw LoadFailure{start.toast->message};
    co_return *start.answer;
  }
  store::HttpAnswer answer = co_await plan.send(*start.request);
  auto end = store.finishGetAll(start.ticket, std::move(answer));
  if (!end) throw LoadFailure{end.error().message};
  if (end->toast) throw LoadFailure{end->toast->message};
  co_return end->answer;
}

EntityStore& storeOf(StorePlan& plan, const std::string& name) {
  EntityStore* store = plan.stores().getStoreByName(name);
  if (!store) throw LoadFailure{"[relationLoader] Unknown store: " + name};
  return *store;
}

Task<void> loadChild(StorePlan& plan, const ChildRelation& child, std::vector<std::string> parentIds,
                     std::vector<std::string> visited, const Selection* selection) {
  // Stops cycles between stores. The list is copied for each branch, so two sibling relations may
  // still load the same store.
  if (std::find(visited.begin(), visited.end(), child.store) != visited.end()) co_return;
  EntityStore& store = storeOf(plan, child.store);
  store::GetAllParams params;
  params.pageSize = child.pageSize();
  params.page = 1;
  params.filterTree = keyFilter(child.fk, parentIds);
  params.relations = linkPaths(child.expand);
  params.navigationToStore = navigationToStore(child.expand);
  store::PageAnswer first = co_await page(plan, store, params);
  // With 120 items, 50 ids received and 3 pages the collection is not complete; with 30 items and
  // 30 ids it is.
  bool complete = first.totalItems <= static_cast<double>(first.itemIds.size()) || first.totalPages <= 1;
  // A nested save sends the whole collection and the server deletes saved children missing from
  // it, so these relations read every page up to the count given by the first answer.
  if (child.flags.nestedSave || child.flags.loadAllPages) {
    for (double p = 2; p <= first.totalPages; ++p) {
      params.page = p;
      (void)co_await page(plan, store, params);
    }
    complete = true;
  }
  if (complete)
    for (const auto& parentId : parentIds) save::markCollectionLoaded(plan.stores(), child.store, child.fk, parentId);

  std::vector<store::RecordPtr> collected;
  // Read from the cache rather than from the answers, so children that were already cached are
  // followed too.
  for (const auto& parentId : parentIds)
    for (auto& record : save::childrenOf(store, child.fk, parentId)) collected.push_back(std::move(record));
  if (collected.empty()) co_return;

  for (const Lookup& lookup : child.lookups) {
    std::vector<std::string> ids;
    for (const auto& record : collected) {
      std::string key = save::keyText(member(*record, lookup.fkField));
      if (!key.empty() && std::find(ids.begin(), ids.end(), key) == ids.end()) ids.push_back(std::move(key));
    }
    if (ids.empty()) continue;
    store::GetAllParams lookupParams;
    // The page is as large as the number of distinct keys, so that one request can bring all the
    // looked-up records.
    lookupParams.pageSize = static_cast<double>(ids.size());
    lookupParams.filterTree = keyFilter("Id", ids);
    (void)co_await page(plan, storeOf(plan, lookup.store), lookupParams);
  }
  std::vector<std::string> childIds;
  for (const auto& record : collected) childIds.push_back(save::keyText(member(*record, "Id")));
  std::vector<std::string> below = visited;
  below.push_back(child.store);
  // The grandchildren are queried for all the children at once, not child by child. The selection
  // pointer refers to a tree in loadEntityRelations's frame, which outlives these awaited calls.
  for (const ChildRelation& grandchild : child.children)
    if (const Selection* s = selection->under(grandchild.name))
      co_await loadChild(plan, grandchild, childIds, below, s);
}

}  // namespace

Task<Value> loadEntityRelations(StorePlan& plan, std::string endpoint, std::string id,
                                std::optional<std::vector<std::string>> relationPaths) {
  try {
    EntityStore& store = storeOf(plan, endpoint);
    const RelationConfig* config = relationConfig(endpoint);
    store::GetAllParams params;
    params.pageSize = 1;
    params.page = 1;
    params.filterTree = keyFilter("Id", std::vector<std::string>(1, id));
    if (config) {
      params.relations = expansionPaths(*config);
      params.navigationToStore = navigationToStore(*config);
    }
    (void)co_await page(plan, store, params);
    if (config && !config->children.empty()) {
      const Selection selection = relationPaths ? selectionOf(*relationPaths) : Selection{};
      // Starting from the record's own store keeps a relation that leads back to it from being
      // loaded.
      const std::vector<std::string> visited(1, endpoint);
      for (const ChildRelation& child : config->children)
        if (const Selection* s = selection.under(child.name))
          co_await loadChild(plan, child, std::vector<std::string>(1, id), visited, s);
    }
    co_return Value{{"ok", true}};
  } catch (const LoadFailure& failure) {
    // Only a LoadFailure becomes an ordinary refusal; another exception leaves the coroutine, and
    // the plan reports it as internal.
    co_return Value{{"ok", false}, {"message", failure.message}};
  }
}

}  // namespace vorlane::relations
