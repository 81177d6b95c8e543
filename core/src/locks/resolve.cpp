/*
 * Decides whether a field or an action of a record may be modified, and which lock refuses it. The
 * public functions look up the locks of one entity's field or action, lockVerdict evaluates them
 * on the record, and combine merges the outcome with the caller's surface, which carries a right
 * and a read-only flag. Without a record or a context the locks are skipped and the surface alone
 * decides. The bulk and table functions run many records through the same steps.
 */
#include "vorlane/locks/resolve.hpp"

namespace vorlane::locks {

// The first lock that does not answer No decides, so list order chooses the reason: an Unknown
// ahead of a Yes returns the unknown reason. nullopt means that no lock applies.
std::optional<AccessResult> lockVerdict(const std::vector<const MaeLock*>& locks, const Record& item,
                                        const MaeContext& ctx) {
  for (const MaeLock* lock : locks) {
    // A lock without a predicate holds unconditionally.
    const Answer a = lock->when ? lock->when(item, ctx) : Answer::Yes;
    if (a == Answer::Yes) return AccessResult{AccessLevel::ReadOnly, lock->reasonKey, lock->id};
    if (a == Answer::Unknown)
      return AccessResult{AccessLevel::ReadOnly,
                          lock->unknownReasonKey.empty() ? NOT_LOADED_HERE : lock->unknownReasonKey, lock->id};
  }
  return std::nullopt;
}

namespace {

// The order of the tests is the precedence. A right of None beats a lock; a lock beats a read-only
// surface, so that its reason and id reach the caller.
AccessResult combine(const std::optional<AccessResult>& verdict, const AccessSurface& surface) {
  if (surface.right && *surface.right == AccessLevel::None) return {AccessLevel::None, {}, {}};
  const bool rightReadOnly = surface.right && *surface.right == AccessLevel::ReadOnly;
  if (verdict) return *verdict;
  if (surface.readOnly) return {AccessLevel::ReadOnly, surface.reasonKey, {}};
  if (rightReadOnly) return {AccessLevel::ReadOnly, {}, {}};
  return {AccessLevel::Modify, {}, {}};
}

AccessResult resolveWith(const MaeIndex* index, const Record* item, const MaeContext* ctx,
                         const AccessSurface& surface) {
  std::optional<AccessResult> verdict;
  if (index && item && ctx) verdict = lockVerdict(index->locks, *item, *ctx);
  return combine(verdict, surface);
}

}  // namespace

AccessResult resolveFieldAccess(const MaeRegistry& registry, std::string_view entity, std::string_view field,
                                const Record* item, const MaeContext* ctx, const AccessSurface& surface) {
  return resolveWith(item && ctx ? registry.fieldIndex(entity, field) : nullptr, item, ctx, surface);
}

AccessResult resolveActionAccess(const MaeRegistry& registry, std::string_view entity, std::string_view action,
                                 const Record* item, const MaeContext* ctx, const AccessSurface& surface) {
  return resolveWith(item && ctx ? registry.actionIndex(entity, action) : nullptr, item, ctx, surface);
}

AccessResult resolveFieldAccess(std::string_view entity, std::string_view field, const Record* item,
                                const MaeContext* ctx, const AccessSurface& surface) {
  return resolveFieldAccess(maeRegistry(), entity, field, item, ctx, surface);
}

AccessResult resolveActionAccess(std::string_view entity, std::string_view action, const Record* item,
                                 const MaeContext* ctx, const AccessSurface& surface) {
  return resolveActionAccess(maeRegistry(), entity, action, item, ctx, surface);
}

BulkAccessResult resolveBulkActionAccess(const MaeRegistry& registry, std::string_view entity,
                                         std::string_view action, std::span<const Record* const> items,
                                         const MaeContext* ctx, const AccessSurface& surface) {
  BulkAccessResult out;
  // With no items there is nothing to refuse, so the level is the surface's own and can be
  // ReadOnly, which a non-empty selection never returns.
  if (items.empty()) {
    out.level = combine(std::nullopt, surface).level;
    return out;
  }
  const MaeIndex* index = ctx ? registry.actionIndex(entity, action) : nullptr;
  bool any = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const AccessResult r = resolveWith(items[i] ? index : nullptr, items[i], ctx, surface);
    if (r.level == AccessLevel::Modify)
      any = true;
    else
      out.refused.push_back({i, items[i], r.reasonKey});
  }
  // One modifiable item is enough: with three items and the second locked, the level is Modify and
  // refused holds index 1.
  out.level = any ? AccessLevel::Modify : AccessLevel::None;
  return out;
}

// Cells come out row by row: with three fields, row 1, column 2 is at 1 * 3 + 2 = 5. ctx is taken
// by value because isNew is overwritten for each row.
std::vector<AccessResult> resolveTableCells(const MaeRegistry& registry, std::string_view entity,
                                            std::span<const AccessRow> rows,
                                            std::span<const std::string_view> fields, MaeContext ctx,
                                            const AccessSurface& surface) {
  std::vector<AccessResult> out;
  out.reserve(rows.size() * fields.size());
  // Each column's index is looked up once for the whole page.
  std::vector<const MaeIndex*> columns;
  columns.reserve(fields.size());
  for (std::string_view field : fields) columns.push_back(registry.fieldIndex(entity, field));
  const MaeIndex* update = registry.actionIndex(entity, MAE_ACTIONS::UPDATE);
  for (const AccessRow& row : rows) {
    ctx.isNew = row.isNew;
    std::optional<AccessResult> rowVerdict;
    // A row that cannot be updated gives its verdict to all its cells, ahead of any column's own
    // lock.
    if (update && row.item) {
      AccessResult r = resolveWith(update, row.item, &ctx, surface);
      if (r.level != AccessLevel::Modify) rowVerdict = r;
    }
    for (const MaeIndex* column : columns)
      out.push_back(rowVerdict ? *rowVerdict : resolveWith(column, row.item, &ctx, surface));
  }
  return out;
}

}  // namespace vorlane::locks
