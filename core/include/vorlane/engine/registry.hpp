// The rule registry (rules by entity, sorted by priority, stable), the rule modules that feed
// it and the start-up registration of the whole catalogue.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/console.hpp"
#include "vorlane/engine/rule.hpp"

namespace vorlane::engine {

using RuleList = std::vector<const BusinessRule*>;

// One exported member of a rule module: a rule record, or (rule == nullptr) a helper that
// registration skips.
struct RuleExport {
  std::string name;
  BusinessRule* rule = nullptr;
};

// The folder a module lives in; it says what kind of rule the module holds, not its entity.
enum class RuleKind { Commands, Computations, Effects };

struct RuleModule {
  std::string path;  // "./rules/<Entity>/<kind>/<module name>.rule.ts"
  std::vector<RuleExport> exports;
};

// The module catalogue. Rule areas add their modules in any order; `modules()` answers them
// in ascending code-unit order of their paths, each module's exports in ascending order of
// their names, which is the order registration must follow.
class RuleCatalogue {
 public:
  void add(std::string_view entityFolder, RuleKind kind, std::string_view moduleName, std::vector<RuleExport> exports);
  void addModule(RuleModule module);
  std::vector<const RuleModule*> modules() const;
  std::size_t size() const { return modules_.size(); }

 private:
  std::vector<std::unique_ptr<RuleModule>> modules_;
};

// The catalogue of the application: every rule area's register function, run once. An
// area (rules/<area>/register.cpp) defines `void registerXRules(RuleCatalogue&)` adding its
// modules, e.g. catalogue.add("QuotationLine", RuleKind::Computations, "UCL_DEVIS_055_...",
// {{"UCL_DEVIS_055_...", &UCL_DEVIS_055_...()}}), and is listed in engine/rule_areas.cpp.
RuleCatalogue& applicationRuleCatalogue();

class RuleRegistry {
 public:
  struct EntityRules {
    RuleList businessRules;
    // Rules by trigger (field name or trigger constant), in list order; rebuilt on every
    // registration so that lookups during a cascade allocate nothing.
    std::map<std::string, RuleList, std::less<>> byTrigger;
  };

  EntityRules& ensureEntity(std::string_view entity);
  // Appends the rule to its entity's list and re-sorts it by priority, stably. The registry
  // keeps the address: the record must outlive it.
  void registerBusinessRule(const BusinessRule& rule);
  // Registers every rule record of the module (named after its export when it has no name).
  void registerAll(const RuleModule& module);

  const RuleList& getBusinessRules(std::string_view entity) const;
  const RuleList& getTriggeredBusinessRules(std::string_view entity, std::string_view field) const;
  const RuleList& getCreationBusinessRules(std::string_view entity) const;
  const RuleList& getDeletionBusinessRules(std::string_view entity) const;
  const BusinessRule* getCommandRule(std::string_view entity, std::string_view commandName) const;
  // {entity: {businessRules: count}} in order of first registration.
  Value getStats() const;
  void clear();

  // Entities in order of first registration.
  const std::vector<std::string>& entities() const { return order_; }

 private:
  const EntityRules* find(std::string_view entity) const;
  std::map<std::string, EntityRules, std::less<>> entities_;
  std::vector<std::string> order_;
};

// Registers every module of the catalogue in path order, writing "[BusinessRules] Loaded
// rules from: <path>" for each, then the statistics and the schema names available.
void initializeBusinessRules(RuleRegistry& registry, const RuleCatalogue& catalogue, ConsoleSink& console,
                             const std::vector<std::string>& schemaNames);

}  // namespace vorlane::engine
