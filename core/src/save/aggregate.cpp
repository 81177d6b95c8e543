// The aggregate of a record, the helpers the tab-close guard reads, and the reverts.
#include "save/aggregate.hpp"

#include <algorithm>
#include <cmath>

#include "vorlane/engine/engine.hpp"
#include "vorlane/labels/labels.hpp"
#include "vorlane/save/save.hpp"

namespace vorlane::save {

using relations::ChildRelation;
using relations::ParentLink;
using relations::RelationConfig;
using store::EntityStore;
using store::RecordPtr;
using store::StoreRegistry;

// Turns an id or foreign key into text so that 12, 12.0 and "12" compare equal. Null, booleans and
// fractions such as 12.5 give an empty text, which callers treat as no key.
std::string keyText(const Value& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer() || value.is_number_unsigned()) return value.dump();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // The 1e15 bound is tested before the cast, so the value fits a long long and is still an
    // exact whole number as a double.
    if (std::floor(number) == number && std::abs(number) < 1e15) return std::to_string(static_cast<long long>(number));
  }
  return {};
}

std::vector<RecordPtr> childrenOf(const EntityStore& store, std::string_view fk, std::string_view parentId) {
  std::vector<RecordPtr> out;
  // Without this guard an empty parent id would match the records whose key is null, since keyText
  // gives an empty text for them.
  if (parentId.empty()) return out;
  for (const auto& entry : store.data().itemsCache) {
    const Value& value = member(*entry.record, fk);
    // A string key is compared in place; the copy made by keyText is left to the other types, as
    // the loop scans the whole cache.
    if (value.is_string() ? value.get_ref<const std::string&>() == parentId : keyText(value) == parentId)
      out.push_back(entry.record);
  }
  return out;
}

// Goes through the pending id sets instead of the cache, so the cost follows the number of
// changes. The order is created, then modified, then deleted.
std::vector<RecordPtr> pendingChildrenOf(const EntityStore& store, std::string_view fk, std::string_view parentId) {
  std::vector<RecordPtr> out;
  if (parentId.empty() || store.getPendingCount() == 0) return out;
  std::vector<std::string_view> seen;
  auto take = [&](const store::IdSet& ids) {
    for (const std::string& id : ids) {
      // An id may stand in more than one set; its record is returned once, at its first place. The
      // views in seen require that the store stays unchanged during the call.
      if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
      RecordPtr record = store.getById(id);
      if (!record || keyText(member(*record, fk)) != parentId) continue;
      seen.push_back(id);
      out.push_back(std::move(record));
    }
  };
  take(store.data().createdItemIds);
  take(store.data().modifiedItemIds);
  take(store.data().deletedItemIds);
  return out;
}

// Looks one level down and stops at the first store with a pending child; grandchildren are not
// searched.
bool hasPendingCascadeChildren(StoreRegistry& stores, std::string_view endpoint, std::string_view id) {
  const RelationConfig* config = relations::relationConfig(endpoint);
  if (!config) return false;
  for (const ChildRelation* child : relations::cascadeChildren(config->children))
    if (const EntityStore* store = stores.getStoreByName(child->store); store && !pendingChildrenOf(*store, child->fk, id).empty())
      return true;
  return false;
}

std::vector<std::string> recordMessages(const EntityStore& store, std::string_view id) {
  std::vector<std::string> out;
  auto it = store.data().validationState.find(id);
  if (it == store.data().validationState.end()) return out;
  for (auto field = it->second->begin(); field != it->second->end(); ++field) {
    const Value& valid = member(field.value(), "isValid");
    // Only an explicit false counts as invalid: a field whose isValid is absent or not a boolean
    // adds nothing.
    if (!(valid.is_boolean() && !valid.get<bool>())) continue;
    const Value& errors = member(field.value(), "errors");
    if (!errors.is_array()) continue;
    for (const auto& error : errors) {
      const Value& message = error.is_string() ? error : member(error, "message");
      if (message.is_string() && std::find(out.begin(), out.end(), message.get<std::string>()) == out.end())
        out.push_back(message.get<std::string>());
    }
  }
  return out;
}

namespace {

bool pending(const EntityStore& store, std::string_view id) {
  return store.isItemCreated(id) || store.isItemModified(id) || store.isItemDeleted(id);
}

// Gathers the record itself first, then its descendants with the parents they link to, then its
// own parents. The gate and the reverts rely on the record being at index 0.
class Walk {
 public:
  explicit Walk(StoreRegistry& stores) : stores_(stores) {}

  void record(std::string_view endpoint, std::string_view id) {
    EntityStore* store = stores_.getStoreByName(endpoint);
    if (!store) return;
    add(*store, id, false, true);
    const RelationConfig* config = relations::relationConfig(endpoint);
    if (!config) return;
    // The path starts with the record's own store, so a child relation leading back to it is not
    // followed.
    children(config->children, id, {std::string(endpoint)});
    if (RecordPtr self = store->getById(id))
      for (const ParentLink& link : relations::parentLinks(*config))
        if (EntityStore* parents = stores_.getStoreByName(link.store)) {
          const std::string parentId = keyText(member(*self, link.fkField));
          // A direct parent is sent only when new (it is created first) or changed.
          if (!parentId.empty() && parents->getById(parentId)) add(*parents, parentId, false, true);
        }
  }

  std::vector<AggregateMember> members;

 private:
  // False when the record was already a member.
  bool add(EntityStore& store, std::string_view id, bool child, bool sent) {
    // The key written into one buffer and looked up before it is copied into the set.
    key_.assign(store.endpoint()).append(":").append(id);
    // The store's endpoint is part of the key, so equal ids in two stores stay apart. The first
    // add decides the child and sent flags; later ones change nothing.
    if (seen_.contains(key_)) return false;
    seen_.insert(key_);
    members.push_back({&store, std::string(id), child, sent});
    return true;
  }

  void children(const std::vector<ChildRelation>& list, std::string_view parentId, std::vector<std::string> path) {
    for (const ChildRelation* child : relations::cascadeChildren(list)) {
      // The path holds the stores above, not the records: it ends relations that loop, while a
      // store may still appear on two separate branches.
      if (std::find(path.begin(), path.end(), child->store) != path.end()) continue;
      EntityStore* store = stores_.getStoreByName(child->store);
      if (!store) continue;
      std::vector<RecordPtr> found = childrenOf(*store, child->fk, parentId);
      std::vector<std::string> below = path;
      below.push_back(child->store);
      for (const RecordPtr& record : found) {
        const std::string id = keyText(member(*record, "Id"));
        // Children are taken whether pending or not, and the descent goes on even when the record
        // was already a member.
        add(*store, id, true, true);
        children(child->children, id, below);
      }
      links(child->expand, found, !child->flags.nestedSave);
    }
  }

  // The parents the records point to, and theirs; `saved`: the save sends those that are
  // pending (not so under a document saved with its lines, which sends its new parents only).
  void links(const std::vector<ParentLink>& list, const std::vector<RecordPtr>& records, bool saved) {
    for (const ParentLink& link : list) {
      EntityStore* store = stores_.getStoreByName(link.store);
      if (!store) continue;
      std::vector<RecordPtr> parents;
      for (const RecordPtr& record : records) {
        const std::string parentId = keyText(member(*record, link.fkField));
        RecordPtr parent = parentId.empty() ? nullptr : store->getById(parentId);
        if (!parent) continue;
        // Under a nested save, saved is false: a new parent is marked as sent, while one merely
        // modified becomes a member that is not sent. Pending children below a parent are gathered
        // once, at its first add, and just when saved is true.
        if (add(*store, parentId, false, saved || store->isItemCreated(parentId)) && saved)
          pendingBelow(link.store, parentId);
        // A parent already among the members is still passed on, so that its own links are
        // followed for these records too.
        parents.push_back(std::move(parent));
      }
      links(link.expand, parents, saved);
    }
  }

  // The pending cascade children of a parent reached through a link, which its save sends
  // (the new placements of a client's site), with their own pending children and parents.
  void pendingBelow(std::string_view endpoint, std::string_view parentId) {
    const RelationConfig* config = relations::relationConfig(endpoint);
    if (config) pendingChildren(config->children, parentId);
  }
  void pendingChildren(const std::vector<ChildRelation>& list, std::string_view parentId) {
    for (const ChildRelation* child : relations::cascadeChildren(list)) {
      EntityStore* store = stores_.getStoreByName(child->store);
      if (!store || store->getPendingCount() == 0) continue;
      std::vector<RecordPtr> found;
      // Only records added for the first time are followed further. That ends the recursion
      // without a path, even when relations loop, since a record can be added once.
      for (RecordPtr& record : pendingChildrenOf(*store, child->fk, parentId))
        if (add(*store, keyText(member(*record, "Id")), true, true)) found.push_back(std::move(record));
      for (const RecordPtr& record : found) pendingChildren(child->children, keyText(member(*record, "Id")));
      links(child->expand, found, true);
    }
  }

  StoreRegistry& stores_;
  engine::StringSet seen_;
  std::string key_;
};

// The stores of an entity's aggregate: its cascade child stores (recursively), the stores
// their parent links reach, and the entity's parent stores.
void aggregateStores(std::string_view endpoint, std::vector<std::string>& out) {
  // Works on the relations alone, reading no record. The list may already hold names on entry, and
  // these are not repeated.
  const RelationConfig* config = relations::relationConfig(endpoint);
  if (!config) return;
  auto addStore = [&](const std::string& name) {
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  };
  std::vector<const std::vector<ParentLink>*> linkLists;
  std::vector<std::pair<const std::vector<ChildRelation>*, std::vector<std::string>>> queue{{&config->children, {std::string(endpoint)}}};
  while (!queue.empty()) {
    // The pair is copied before pop_back destroys it. Taking from the back makes the walk go deep
    // first.
    auto [list, path] = queue.back();
    queue.pop_back();
    for (const ChildRelation* child : relations::cascadeChildren(*list)) {
      if (std::find(path.begin(), path.end(), child->store) != path.end()) continue;
      addStore(child->store);
      linkLists.push_back(&child->expand);
      std::vector<std::string> below = path;
      below.push_back(child->store);
      queue.emplace_back(&child->children, std::move(below));
    }
  }
  // Runs by index because the body appends to linkLists, which would invalidate iterators when it
  // grows. Links found behind other links are thus handled in turn.
  for (std::size_t i = 0; i < linkLists.size(); ++i)
    for (const ParentLink& link : *linkLists[i]) {
      addStore(link.store);
      linkLists.push_back(&link.expand);
    }
  for (const ParentLink& link : relations::parentLinks(*config)) addStore(link.store);
}

void emitRevert(StoreRegistry& stores, const EntityStore& store, std::string_view id) {
  // Read after the revert, so the event carries the restored record, or null when it has left the
  // store.
  RecordPtr record = store.getById(id);
  stores.emitEvent(Value{{"kind", "revert"}, {"entity", store.endpoint()}, {"id", id}, {"item", record ? *record : Value(nullptr)}});
}

}  // namespace

std::vector<AggregateMember> aggregateOf(StoreRegistry& stores, std::string_view endpoint, std::string_view id) {
  Walk walk(stores);
  walk.record(endpoint, id);
  return std::move(walk.members);
}

std::vector<std::string> invalidFields(const EntityStore& store, std::string_view id) {
  std::vector<std::string> out;
  auto it = store.data().validationState.find(id);
  if (it == store.data().validationState.end()) return out;
  for (auto field = it->second->begin(); field != it->second->end(); ++field) {
    const Value& valid = member(field.value(), "isValid");
    // A field marked invalid is listed even when it has no error text, unlike in recordMessages.
    if (valid.is_boolean() && !valid.get<bool>()) out.push_back(field.key());
  }
  return out;
}

std::string recordName(const EntityStore& store, std::string_view id) {
  std::string name = labels::getEntityLabel(store.endpoint());
  RecordPtr record = store.getById(id);
  if (!record) return name;
  for (const char* field : {"Label", "Name", "Reference", "SerialNumber", "AppointmentNumber", "QuotationNumber",
                            "InvoiceNumber", "ContractNumber"}) {
    const Value& value = member(*record, field);
    if (!value.is_string()) continue;
    const std::string& text = value.get_ref<const std::string&>();
    // A text of blanks and tabs alone is passed over: with a blank Label and the Name "Depot", the
    // result ends in « Depot ».
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    return name + " « " + text + " »";
  }
  return name;
}

// The refusal is reported apart from the messages, so a record with errors but no readable text
// still refuses. The first refused record is stored only when the caller's slot is empty, so a
// value already there stays.
std::vector<std::string> aggregateGate(StoreRegistry& stores, std::string_view endpoint, std::string_view id,
                                       bool& refused, std::optional<RefusedRecord>& first) {
  std::vector<std::string> messages;
  refused = false;
  std::vector<AggregateMember> members = aggregateOf(stores, endpoint, id);
  const RelationConfig* config = relations::relationConfig(endpoint);
  std::vector<std::string> parentStores;
  if (config)
    for (const ParentLink& link : relations::parentLinks(*config)) parentStores.push_back(link.store);
  // Index 0 is the record itself, which is not checked here.
  for (std::size_t i = 1; i < members.size(); ++i) {
    const AggregateMember& m = members[i];
    // Pending children, the record's direct parents (the walk's last non-child members), and
    // the pending parents the save sends: a record refused on the way would leave the save
    // half done.
    const bool directParent = !m.child && std::find(parentStores.begin(), parentStores.end(), m.store->endpoint()) != parentStores.end();
    const bool sentParent = !m.child && m.sent && (m.store->isItemCreated(m.id) || m.store->isItemModified(m.id));
    if (m.child ? !pending(*m.store, m.id) : !(directParent || sentParent)) continue;
    // A child about to be deleted need not be valid.
    if (m.child && m.store->isItemDeleted(m.id)) continue;
    // Pending records are validated afresh; an unchanged direct parent is judged on the validation
    // state it already has.
    if (pending(*m.store, m.id)) m.store->revalidateItem(m.id);
    if (!m.store->hasValidationErrors(m.id)) continue;
    refused = true;
    if (!first) first = RefusedRecord{m.store->endpoint(), m.id, invalidFields(*m.store, m.id)};
    const std::string name = recordName(*m.store, m.id);
    for (const auto& message : recordMessages(*m.store, m.id)) {
      std::string named = name + " : " + message;
      if (std::find(messages.begin(), messages.end(), named) == messages.end()) messages.push_back(std::move(named));
    }
  }
  return messages;
}

Value toValue(const TreeChange& change) {
  return Value{{"storeName", change.storeName}, {"id", change.id}, {"kind", change.kind}};
}

namespace {

const char* changeKind(const EntityStore& store, std::string_view id) {
  // The order matters when a record is in several sets: a created one that was also modified
  // answers "created". A null pointer means that nothing is pending.
  if (store.isItemCreated(id)) return "created";
  if (store.isItemDeleted(id)) return "deleted";
  if (store.isItemModified(id)) return "modified";
  return nullptr;
}

std::vector<AggregateMember> membersOf(StoreRegistry& stores, std::string_view endpoint,
                                       const std::optional<std::string>& id) {
  // With an id the whole aggregate comes back, unchanged records included; without one, the
  // pending records of the related stores, whichever record they belong to.
  if (id) return aggregateOf(stores, endpoint, *id);
  std::vector<std::string> names{std::string(endpoint)};
  aggregateStores(endpoint, names);
  std::vector<AggregateMember> out;
  for (const auto& name : names) {
    EntityStore* store = stores.getStoreByName(name);
    if (!store) continue;
    std::vector<std::string> ids = store->data().createdItemIds.ids();
    // Builds a union without repeats, in the order created, deleted, modified.
    for (const auto& other : {store->data().deletedItemIds.ids(), store->data().modifiedItemIds.ids()})
      for (const auto& each : other)
        if (std::find(ids.begin(), ids.end(), each) == ids.end()) ids.push_back(each);
    for (auto& each : ids) out.push_back({store, std::move(each), name != endpoint, true});
  }
  return out;
}

}  // namespace

std::vector<TreeChange> collectTreeChanges(StoreRegistry& stores, std::string_view endpoint,
                                           const std::optional<std::string>& id) {
  std::vector<TreeChange> out;
  // The unchanged members that membersOf returns for an id drop out here, their kind being null.
  for (const AggregateMember& m : membersOf(stores, endpoint, id))
    if (const char* kind = changeKind(*m.store, m.id)) out.push_back({m.store->endpoint(), m.id, kind});
  return out;
}

std::vector<std::string> collectTreeValidationErrors(StoreRegistry& stores, std::string_view endpoint,
                                                     const std::optional<std::string>& id) {
  std::vector<std::string> out;
  std::vector<AggregateMember> members = membersOf(stores, endpoint, id);
  for (std::size_t i = 0; i < members.size(); ++i) {
    const AggregateMember& m = members[i];
    // The record asked for is validated even when unchanged, the rest only when pending. Without
    // an id there is no root, as index 0 is then merely the first pending record.
    const bool root = id && i == 0;
    if (!root && !pending(*m.store, m.id)) continue;
    if (m.store->isItemDeleted(m.id)) continue;
    m.store->revalidateItem(m.id);
    for (const auto& message : recordMessages(*m.store, m.id))
      if (std::find(out.begin(), out.end(), message) == out.end()) out.push_back(message);
  }
  return out;
}

Status revertAggregate(StoreRegistry& stores, std::string_view endpoint, const std::optional<std::string>& id) {
  if (!id) {
    // The list starts empty, so the entity's own store is left out unless a link reaches it;
    // revertAllItems reverts that one itself beforehand.
    std::vector<std::string> names;
    aggregateStores(endpoint, names);
    for (const auto& name : names)
      if (EntityStore* store = stores.getStoreByName(name); store && store->getPendingCount() != 0) {
        std::vector<EntityStore::RevertedItem> reverted = store->revertAllInStore();
        if (reverted.empty()) continue;
        Value items = Value::array();
        for (const auto& r : reverted)
          items.push_back(Value{{"id", r.id}, {"revertKind", r.kind}, {"item", r.item ? *r.item : Value(nullptr)}});
        stores.emitEvent(Value{{"kind", "revertAll"}, {"entity", name}, {"items", std::move(items)}});
      }
    return okStatus();
  }
  std::vector<AggregateMember> members = aggregateOf(stores, endpoint, *id);
  // Deepest first: children before the parents they point to, the record itself left alone.
  // A created record leaves its store even when the rules that follow its removal fail; the
  // others are reverted all the same, and the first such failure is answered.
  Status outcome = okStatus();
  // With four members i takes 3, 2, 1. The test compares before decrementing, so an empty list
  // ends at once in spite of the unsigned type.
  for (std::size_t i = members.size(); i-- > 1;) {
    const AggregateMember& m = members[i];
    if (m.store->isItemCreated(m.id)) {
      // Rules are skipped for children and run for other created members. The test on outcome
      // keeps the first failure from being overwritten.
      if (Status s = m.store->revertCreates({m.id}, {.skipRules = m.child}); !s && outcome) outcome = std::move(s);
    } else if (m.store->isItemDeleted(m.id) || m.store->isItemModified(m.id)) {
      if (!m.store->revertItemsInStore({m.id}).empty()) emitRevert(stores, *m.store, m.id);
    }
  }
  return outcome;
}

Status revertItem(StoreRegistry& stores, std::string_view endpoint, std::string_view id) {
  EntityStore* store = stores.getStoreByName(endpoint);
  if (!store) return okStatus();
  // Done before the aggregate is walked, so the parents followed are those the restored record
  // points to.
  store->revertItemsInStore({std::string(id)});
  Status outcome = revertAggregate(stores, endpoint, std::string(id));
  // Sent even when nothing was reverted, and after the events of the related records.
  emitRevert(stores, *store, id);
  return outcome;
}

void revertItems(StoreRegistry& stores, std::string_view endpoint, const std::vector<std::string>& ids) {
  EntityStore* store = stores.getStoreByName(endpoint);
  if (!store) return;
  // An event goes out for the ids that the store reports as reverted; related records are left
  // alone.
  for (const auto& id : store->revertItemsInStore(ids)) emitRevert(stores, *store, id);
}

void revertAllItems(StoreRegistry& stores, std::string_view endpoint) {
  EntityStore* store = stores.getStoreByName(endpoint);
  if (!store || store->getPendingCount() == 0) return;
  // The result is held until the related stores are reverted, so this entity's event comes after
  // theirs.
  std::vector<EntityStore::RevertedItem> reverted = store->revertAllInStore();
  // Without an id whole stores are reverted, which runs no rule: it cannot fail.
  (void)revertAggregate(stores, endpoint);
  Value items = Value::array();
  for (const auto& r : reverted)
    items.push_back(Value{{"id", r.id}, {"revertKind", r.kind}, {"item", r.item ? *r.item : Value(nullptr)}});
  stores.emitEvent(Value{{"kind", "revertAll"}, {"entity", std::string(endpoint)}, {"items", std::move(items)}});
}

}  // namespace vorlane::save
