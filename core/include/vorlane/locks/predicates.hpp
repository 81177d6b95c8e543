// Predicates several machines share.
#pragma once

#include <string_view>

#include "vorlane/locks/machine.hpp"

namespace vorlane::locks {

// The signed-in user can choose among more than one agency: the agencies of the user's
// UserAgency rows not marked for deletion, or, when there are none, every agency of the
// agency store not marked for deletion. A missing store counts as no records.
bool isMultiAgency(const MaeContext& ctx);

// The shared AgencyId lock: locked once saved, or when the user has a single agency.
MaeLock agencyLock(std::string_view reasonKey);

enum class OuvrageMode { DirectParent, NearestAncestor };
// Whether a line is a component of a composite line ("O"): its direct parent is one, or (for
// NearestAncestor) any ancestor is. No parent: No; a missing store or parent: Unknown; a
// parent chain that loops: No.
Answer isOuvrageComponent(const Record& line, const store::EntityStore* lineStore, OuvrageMode mode);

// A record of the child store points to the parent through `foreignKey` and is not in the
// created set (hasSavedChildren) or not in the deleted set (hasRemainingChildren). A missing
// child store: Unknown.
Answer hasSavedChildren(const MaeContext& ctx, std::string_view childEndpoint, std::string_view parentId,
                        std::string_view foreignKey);
Answer hasRemainingChildren(const MaeContext& ctx, std::string_view childEndpoint, std::string_view parentId,
                            std::string_view foreignKey);

// The loaded-children scan: Unknown unless the record's collections are loaded here or when
// the child store is missing; else whether a child not marked for deletion points to the
// record's Id through `foreignKey`.
Answer loadedChildrenScan(const Record& item, const MaeContext& ctx, std::string_view childEndpoint,
                          std::string_view foreignKey);

// A comment line (Type "C").
bool isCommentLine(const Record& line);

}  // namespace vorlane::locks
