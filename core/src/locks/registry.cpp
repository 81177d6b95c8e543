/*
 * Keeps one entry per entity: a private copy of its lock table plus two indexes, by field and by
 * action, that point into that copy. Registration fills the indexes once, merging the dependencies
 * and parameters of the locks that share a key, so lookups need not go through the whole table.
 * maeModules() gathers the tables of the different areas, and maeRegistry() registers them on
 * first use. Lookups return pointers or references into the registry, which stay valid only while
 * the entry does.
 */
#include "vorlane/locks/registry.hpp"

#include <algorithm>

#include "vorlane/engine/console.hpp"
#include "locks/areas.hpp"

namespace vorlane::locks {
namespace {

// Shared empty lists, so that the getters can return a reference even when nothing is registered
// for the name asked.
const std::vector<const MaeLock*> kNoLocks;
const std::vector<std::string_view> kNoDependencies;
const std::vector<std::string_view> kNoParams;

// Appends only names not yet present and keeps the order in which they were first seen: [a, b]
// merged with [b, c] gives [a, b, c].
void mergeNames(std::vector<std::string_view>& into, const std::vector<std::string_view>& names) {
  for (std::string_view name : names)
    if (std::find(into.begin(), into.end(), name) == into.end()) into.push_back(name);
}

// The member pointer selects which names to index by, fields or actions, so one function serves
// both. A lock naming three fields gets into three slots, each pointing to the same lock. The
// locks vector must not change afterwards, since the slots hold addresses of its elements.
template <typename Index>
void indexLocks(Index& index, const std::vector<MaeLock>& locks, std::vector<std::string_view> MaeLock::*keys) {
  for (const MaeLock& lock : locks) {
    for (std::string_view key : lock.*keys) {
      MaeIndex& slot = index[std::string(key)];
      slot.locks.push_back(&lock);
      mergeNames(slot.dependencies, lock.dependsOn);
      mergeNames(slot.params, lock.params);
    }
  }
}

}  // namespace

// Registering an entity again replaces its entry and destroys the old one, so locks and lists
// obtained from it earlier must no longer be used.
void MaeRegistry::registerMachine(const EntityAccessMachine& machine) {
  auto entry = std::make_unique<Entry>();
  entry->machine = machine;
  // The indexes point into the entry's own copy, which never moves again.
  indexLocks(entry->byField, entry->machine.fieldLocks, &MaeLock::fields);
  // Must run on entry->machine, not on the parameter, which may be a temporary of the caller, as
  // the named copy in registerAll() is.
  indexLocks(entry->byAction, entry->machine.actionLocks, &MaeLock::actions);
  entries_[std::string(machine.entity)] = std::move(entry);
}

// Exports without a machine, or whose machine has no entity, are passed over. If two modules cover
// the same entity, the later one wins.
void MaeRegistry::registerAll(const std::vector<MaeModule>& modules) {
  for (const MaeModule& module : modules) {
    for (const MaeExport& exported : module) {
      if (!exported.machine || exported.machine->entity.empty()) continue;
      if (exported.machine->name.empty()) {
        // The exported machine is const, so the missing name is filled in on a copy;
        // registerMachine() then makes its own.
        EntityAccessMachine named = *exported.machine;
        named.name = exported.name;
        registerMachine(named);
      } else {
        registerMachine(*exported.machine);
      }
    }
  }
}

const MaeRegistry::Entry* MaeRegistry::entry(std::string_view entity) const {
  const auto found = entries_.find(entity);
  return found == entries_.end() ? nullptr : found->second.get();
}

bool MaeRegistry::hasMachine(std::string_view entity) const { return entry(entity) != nullptr; }

const EntityAccessMachine* MaeRegistry::getMachine(std::string_view entity) const {
  const Entry* e = entry(entity);
  return e ? &e->machine : nullptr;
}

// Gives null both for an unknown entity and for a field without locks; the getters below turn
// either case into an empty list.
const MaeIndex* MaeRegistry::fieldIndex(std::string_view entity, std::string_view field) const {
  const Entry* e = entry(entity);
  if (!e) return nullptr;
  const auto found = e->byField.find(field);
  return found == e->byField.end() ? nullptr : &found->second;
}

const MaeIndex* MaeRegistry::actionIndex(std::string_view entity, std::string_view action) const {
  const Entry* e = entry(entity);
  if (!e) return nullptr;
  const auto found = e->byAction.find(action);
  return found == e->byAction.end() ? nullptr : &found->second;
}

const std::vector<const MaeLock*>& MaeRegistry::getFieldLocks(std::string_view entity, std::string_view field) const {
  const MaeIndex* index = fieldIndex(entity, field);
  // Both branches are const lvalues of the same type, so the result is a reference to a lasting
  // list. Writing a temporary such as {} here would return a dangling reference.
  return index ? index->locks : kNoLocks;
}
const std::vector<const MaeLock*>& MaeRegistry::getActionLocks(std::string_view entity, std::string_view action) const {
  const MaeIndex* index = actionIndex(entity, action);
  return index ? index->locks : kNoLocks;
}
const std::vector<std::string_view>& MaeRegistry::getFieldDependencies(std::string_view entity,
                                                                       std::string_view field) const {
  const MaeIndex* index = fieldIndex(entity, field);
  return index ? index->dependencies : kNoDependencies;
}
const std::vector<std::string_view>& MaeRegistry::getActionDependencies(std::string_view entity,
                                                                        std::string_view action) const {
  const MaeIndex* index = actionIndex(entity, action);
  return index ? index->dependencies : kNoDependencies;
}
const std::vector<std::string_view>& MaeRegistry::getFieldParams(std::string_view entity, std::string_view field) const {
  const MaeIndex* index = fieldIndex(entity, field);
  return index ? index->params : kNoParams;
}
const std::vector<std::string_view>& MaeRegistry::getActionParams(std::string_view entity,
                                                                  std::string_view action) const {
  const MaeIndex* index = actionIndex(entity, action);
  return index ? index->params : kNoParams;
}

// True if at least one lock on the field declares reads. It relies on that declaration: a
// condition that consults another store without one is not noticed.
bool MaeRegistry::fieldReadsForeignData(std::string_view entity, std::string_view field) const {
  for (const MaeLock* lock : getFieldLocks(entity, field))
    if (!lock->reads.empty()) return true;
  return false;
}

// Counts locks, not the fields or actions they cover: the work day table counts as one field lock
// although it closes two fields.
std::vector<MaeStats> MaeRegistry::getStats() const {
  std::vector<MaeStats> out;
  for (const auto& [entity, e] : entries_)
    out.push_back({entity, e->machine.fieldLocks.size(), e->machine.actionLocks.size()});
  return out;
}

void MaeRegistry::clear() { entries_.clear(); }

// Calls each area function once, in this order, and moves the modules out of the temporary lists.
// The order matters only if two areas define the same entity, because the later registration
// replaces the earlier.
const std::vector<MaeModule>& maeModules() {
  static const std::vector<MaeModule> modules = [] {
    std::vector<MaeModule> all;
    for (auto* area : {&documentLineModules, &salesModules, &interventionModules, &clientModules,
                       &collectiveContractModules, &articleModules}) {
      for (MaeModule& module : area()) all.push_back(std::move(module));
    }
    return all;
  }();
  return modules;
}

// Must first be called once the program's static objects are initialised: the tables are globals
// of other source files, and a call from another global's initialiser could copy them before they
// are built. Moving the registry out of the lambda leaves the indexes valid, since each entry sits
// in its own allocation.
const MaeRegistry& maeRegistry() {
  static const MaeRegistry registry = [] {
    MaeRegistry r;
    r.registerAll(maeModules());
    return r;
  }();
  return registry;
}

// With two machines holding 3 and 4 field locks and 0 and 5 action locks, the line reports 2
// machines, 7 field locks and 5 action locks.
std::string maeStartupLine(const MaeRegistry& registry) {
  std::size_t machines = 0, fieldLocks = 0, actionLocks = 0;
  for (const MaeStats& stats : registry.getStats()) {
    ++machines;
    fieldLocks += stats.fieldLocks;
    actionLocks += stats.actionLocks;
  }
  return "[MAE] " + std::to_string(machines) + " machine(s), " + std::to_string(fieldLocks) +
         " verrou(s) de champ, " + std::to_string(actionLocks) + " verrou(s) d'action";
}

// Also builds the shared registry if nothing has asked for it yet, so that work is done at startup
// rather than at the first lookup.
void initializeMae(engine::ConsoleSink& console) { console.log(maeStartupLine(maeRegistry())); }

}  // namespace vorlane::locks
