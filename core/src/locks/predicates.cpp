/*
 * Answers the questions lock conditions ask about other records: agencies, parent lines and child
 * rows. The scans read cached store data and return Unknown when the data they need is absent, so
 * that "not seen" is never mistaken for "no". The child questions share childScan(), which differs
 * only in the ids it leaves out.
 */
#include "vorlane/locks/predicates.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "vorlane/rules/agencies.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::locks {

namespace {

// A null store becomes an empty StoreRows, so isMultiAgency() can pass on both stores without
// testing them.
rules::StoreRows rowsOf(const store::EntityStore* s) {
  return s ? rules::StoreRows{&s->data().itemsCache, &s->data().deletedItemIds} : rules::StoreRows{};
}

}  // namespace

bool isMultiAgency(const MaeContext& ctx) {
  return rules::allowedAgencyIds(ctx.userId, rowsOf(ctx.store(ENTITIES::USER_AGENCY.endpoint)),
                                 rowsOf(ctx.store(ENTITIES::AGENCY.endpoint)))
             .size() > 1;
}

MaeLock agencyLock(std::string_view reasonKey) {
  MaeLock lock;
  lock.id = "agence-figee-apres-creation";
  lock.fields = {"AgencyId"};
  // A saved record locks at once, without counting agencies. A new one locks when there is no
  // choice to make: with one allowed agency the field is closed, with two it is open.
  lock.when = [](const Record&, const MaeContext& ctx) { return answer(!ctx.isNew || !isMultiAgency(ctx)); };
  lock.reasonKey = reasonKey;
  return lock;
}

// Climbs the ParentId links. DirectParent judges the first parent only; NearestAncestor goes on
// until it meets a COMPOSITE line, the top of the chain, a loop or a parent that is not cached.
Answer isOuvrageComponent(const Record& line, const store::EntityStore* lineStore, OuvrageMode mode) {
  if (!isSet(line, "ParentId")) return Answer::No;
  if (!lineStore) return Answer::Unknown;
  const store::RecordMap& cache = lineStore->data().itemsCache;
  // Chains are a few levels deep: a short list beats a hash set. The ids viewed are the
  // line's own and the cache's keys, which nothing changes during the walk.
  std::vector<std::string_view> visited;
  if (const auto id = textOf(member(line, "Id"))) visited.push_back(*id);
  const Record* current = &line;
  // Declared outside the loop because key may be a view of it; it holds the text of a ParentId
  // that is not stored as text.
  std::string numericKey;
  while (true) {
    const Value& parentId = member(*current, "ParentId");
    if (isMissing(parentId)) return Answer::No;
    std::string_view key;
    if (const auto text = textOf(parentId)) {
      key = *text;
    } else {
      numericKey = toText(parentId);
      key = numericKey;
    }
    // Stops on loops: with A under B and B under A, starting from A, the second step finds A again
    // and answers No instead of running forever.
    if (std::find(visited.begin(), visited.end(), key) != visited.end()) return Answer::No;
    const store::RecordMap::Entry* found = cache.entry(key);
    // The chain continues beyond what is cached, so neither Yes nor No would be justified.
    if (!found) return Answer::Unknown;
    const store::RecordMap::Entry& parent = *found;
    if (textOrEmpty(*parent.record, "Type") == LINE_TYPE::COMPOSITE) return Answer::Yes;
    if (mode == OuvrageMode::DirectParent) return Answer::No;
    visited.push_back(parent.id);
    current = parent.record.get();
  }
}

namespace {

Answer childScan(const MaeContext& ctx, std::string_view childEndpoint, std::string_view parentId,
                 std::string_view foreignKey, bool skipCreated) {
  const store::EntityStore* children = ctx.store(childEndpoint);
  if (!children) return Answer::Unknown;
  const store::StoreData& data = children->data();
  // Only one set is left out. With skipCreated, children not saved yet are ignored but deleted
  // ones still in the cache count; without it, the reverse.
  const store::IdSet& skipped = skipCreated ? data.createdItemIds : data.deletedItemIds;
  for (const auto& entry : data.itemsCache) {
    const auto fk = textOf(member(*entry.record, foreignKey));
    if (fk && *fk == parentId && !skipped.contains(entry.id)) return Answer::Yes;
  }
  return Answer::No;
}

}  // namespace

Answer hasSavedChildren(const MaeContext& ctx, std::string_view childEndpoint, std::string_view parentId,
                        std::string_view foreignKey) {
  return childScan(ctx, childEndpoint, parentId, foreignKey, true);
}

Answer hasRemainingChildren(const MaeContext& ctx, std::string_view childEndpoint, std::string_view parentId,
                            std::string_view foreignKey) {
  return childScan(ctx, childEndpoint, parentId, foreignKey, false);
}

Answer loadedChildrenScan(const Record& item, const MaeContext& ctx, std::string_view childEndpoint,
                          std::string_view foreignKey) {
  // Until the collections are loaded, an empty scan proves nothing, so it must not be read as No.
  if (!ctx.collectionsLoaded) return Answer::Unknown;
  const store::EntityStore* children = ctx.store(childEndpoint);
  if (!children) return Answer::Unknown;
  return childScan(ctx, childEndpoint, textOrEmpty(item, "Id"), foreignKey, false);
}

bool isCommentLine(const Record& line) { return textOrEmpty(line, "Type") == LINE_TYPE::COMMENT; }

}  // namespace vorlane::locks
