// Access resolution: the user's right, the read-only state of the surface showing the record
// and the business locks combined into one level (None hides, ReadOnly shows disabled with a
// reason, Modify allows) with the deciding reason key and lock id.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vorlane/locks/registry.hpp"

namespace vorlane::locks {

struct AccessResult {
  AccessLevel level = AccessLevel::Modify;
  std::string_view reasonKey;  // empty: no reason
  std::string_view lockId;     // empty: no lock decided
};

// What the surface showing the record adds.
struct AccessSurface {
  bool readOnly = false;               // the sheet, section or table is read-only
  std::string_view reasonKey;          // the reason shown for that state
  std::optional<AccessLevel> right;    // the user's right on the field or action, when known
};

// The first lock answering Yes or Unknown, in list order; nothing when none does.
std::optional<AccessResult> lockVerdict(const std::vector<const MaeLock*>& locks, const Record& item,
                                        const MaeContext& ctx);

// No item or no context: the locks are not evaluated.
AccessResult resolveFieldAccess(const MaeRegistry& registry, std::string_view entity, std::string_view field,
                                const Record* item, const MaeContext* ctx, const AccessSurface& surface = {});
AccessResult resolveActionAccess(const MaeRegistry& registry, std::string_view entity, std::string_view action,
                                 const Record* item, const MaeContext* ctx, const AccessSurface& surface = {});
// The same against the application's registry.
AccessResult resolveFieldAccess(std::string_view entity, std::string_view field, const Record* item,
                                const MaeContext* ctx, const AccessSurface& surface = {});
AccessResult resolveActionAccess(std::string_view entity, std::string_view action, const Record* item,
                                 const MaeContext* ctx, const AccessSurface& surface = {});

struct BulkRefusal {
  std::size_t index;  // position in the selection
  const Record* item;
  std::string_view reasonKey;
};
struct BulkAccessResult {
  AccessLevel level = AccessLevel::Modify;
  std::vector<BulkRefusal> refused;  // in selection order
};

// An action over a selection: Modify as soon as one item allows it, else None (not
// ReadOnly); with no item, what the right and the surface alone give.
BulkAccessResult resolveBulkActionAccess(const MaeRegistry& registry, std::string_view entity,
                                         std::string_view action, std::span<const Record* const> items,
                                         const MaeContext* ctx, const AccessSurface& surface = {});

inline bool isAccessNone(const AccessResult& r) { return r.level == AccessLevel::None; }
inline bool isAccessModify(const AccessResult& r) { return r.level == AccessLevel::Modify; }

// One row of a table page: its record and whether it is created locally and not saved.
struct AccessRow {
  const Record* item = nullptr;
  bool isNew = false;
};

// Every cell of a table page in one call, row by row (rows × fields results). A cell takes
// the row's "update" verdict when the entity has update locks and that verdict is not Modify,
// else the field's own. `ctx` is shared by the rows, its isNew set per row.
std::vector<AccessResult> resolveTableCells(const MaeRegistry& registry, std::string_view entity,
                                            std::span<const AccessRow> rows,
                                            std::span<const std::string_view> fields, MaeContext ctx,
                                            const AccessSurface& surface = {});

}  // namespace vorlane::locks
