// What the saves and reverts read of a record's aggregate: the records around it (its cascade
// children, recursively, the parents those children point to, its own direct parents), the
// children of a parent, the validation messages of a record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/relations/config.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::save {

// A foreign key or id as text ("" when missing).
std::string keyText(const Value& value);
// The cached records of the store whose `fk` names the parent, in cache order.
std::vector<store::RecordPtr> childrenOf(const store::EntityStore& store, std::string_view fk,
                                         std::string_view parentId);
// The created, modified or deleted records of the store whose `fk` names the parent, read from
// the store's pending sets rather than its whole cache.
std::vector<store::RecordPtr> pendingChildrenOf(const store::EntityStore& store, std::string_view fk,
                                                std::string_view parentId);
// Whether a record has pending records among its cascade children: a parent reached through a
// link that is itself unchanged is still saved for them (a new device placed at a client's
// site is saved by the client's save, through the site's cascade).
bool hasPendingCascadeChildren(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id);
// The messages of the record's invalid fields, in field order.
std::vector<std::string> recordMessages(const store::EntityStore& store, std::string_view id);

struct AggregateMember {
  store::EntityStore* store;
  std::string id;
  bool child;  // reached as a cascade child (else as a parent)
  bool sent;   // a parent that the save sends when it is pending (new, or saved through its link)
};
// The aggregate of a record, the record first, each record once, children before the
// parents they point to.
std::vector<AggregateMember> aggregateOf(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id);

// The record a refused save points the user to: the first refused record and its invalid
// fields, for the sheet to focus the first of them shown.
struct RefusedRecord {
  std::string store, id;
  std::vector<std::string> fields;
};
// The invalid fields of a record, in the order its validation state holds them.
std::vector<std::string> invalidFields(const store::EntityStore& store, std::string_view id);
// How a refused save names a record other than the one saved: its entity's label, then its
// label, name, reference or number in quotes when it has one ("Site client", "Ligne de devis
// « Pose »").
std::string recordName(const store::EntityStore& store, std::string_view id);

// The save gate beyond the record: pending records of cascade child stores pointing to it
// (recursively), its direct parents and the pending parents the save sends, validated again;
// their messages, each after the name of its record; `refused` when one has errors, and the
// first refused record in `first` when it is still empty.
std::vector<std::string> aggregateGate(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id,
                                       bool& refused, std::optional<RefusedRecord>& first);

}  // namespace vorlane::save
