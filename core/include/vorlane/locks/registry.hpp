// The lock registry: the machines by entity with, per field and per action, its locks in the
// machine's order and the union of what they depend on, built once at registration so a
// lookup is one map read.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <functional>
#include <vector>

#include "vorlane/locks/machine.hpp"

namespace vorlane::engine {
class ConsoleSink;
}

namespace vorlane::locks {

// The locks of one field or action and the unions of their dependsOn and params (each name
// once, in order of first appearance).
struct MaeIndex {
  std::vector<const MaeLock*> locks;
  std::vector<std::string_view> dependencies;
  std::vector<std::string_view> params;
};

// One export of a machine module: a machine, or anything else (an action catalogue, a
// constant), which registerAll skips.
struct MaeExport {
  std::string_view name;
  const EntityAccessMachine* machine = nullptr;
};
using MaeModule = std::vector<MaeExport>;

struct MaeStats {
  std::string entity;
  std::size_t fieldLocks = 0;
  std::size_t actionLocks = 0;
};

struct MaeTextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

class MaeRegistry {
 public:
  // Indexes the machine under its entity, replacing a machine registered for that entity.
  void registerMachine(const EntityAccessMachine& machine);
  // Registers every export that is a machine with a non-empty entity, named after its export
  // when it has no name.
  void registerAll(const std::vector<MaeModule>& modules);

  bool hasMachine(std::string_view entity) const;
  const EntityAccessMachine* getMachine(std::string_view entity) const;

  // nullptr when the field (action) has no lock.
  const MaeIndex* fieldIndex(std::string_view entity, std::string_view field) const;
  const MaeIndex* actionIndex(std::string_view entity, std::string_view action) const;

  // The lists of a field or action without locks are one shared empty list per kind.
  const std::vector<const MaeLock*>& getFieldLocks(std::string_view entity, std::string_view field) const;
  const std::vector<const MaeLock*>& getActionLocks(std::string_view entity, std::string_view action) const;
  const std::vector<std::string_view>& getFieldDependencies(std::string_view entity, std::string_view field) const;
  const std::vector<std::string_view>& getActionDependencies(std::string_view entity, std::string_view action) const;
  const std::vector<std::string_view>& getFieldParams(std::string_view entity, std::string_view field) const;
  const std::vector<std::string_view>& getActionParams(std::string_view entity, std::string_view action) const;
  // One of the field's locks reads another store.
  bool fieldReadsForeignData(std::string_view entity, std::string_view field) const;

  // Per entity, in entity order.
  std::vector<MaeStats> getStats() const;
  void clear();

 private:
  using Index = std::unordered_map<std::string, MaeIndex, MaeTextHash, std::equal_to<>>;
  struct Entry {
    EntityAccessMachine machine;
    Index byField;
    Index byAction;
  };
  const Entry* entry(std::string_view entity) const;
  std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
};

// The machine modules of every business area, in module path order.
const std::vector<MaeModule>& maeModules();

// The application's registry, holding every machine of maeModules() (registered on first use).
const MaeRegistry& maeRegistry();

// "[MAE] <n> machine(s), <f> verrou(s) de champ, <a> verrou(s) d'action" for a registry.
std::string maeStartupLine(const MaeRegistry& registry);
// Registers the machines (once) and logs the start-up line to the console.
void initializeMae(engine::ConsoleSink& console);

}  // namespace vorlane::locks
