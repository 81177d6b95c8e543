// The rule registry, the module catalogue and the start-up registration.
#include "vorlane/engine/registry.hpp"

#include <algorithm>

namespace vorlane::engine {
namespace {

// Keeps the business rules of each entity and answers which of them listen to a field, a creation,
// a deletion or a command. At start-up initializeBusinessRules walks the catalogue's modules in
// path order and hands each to registerAll, which passes usable rules on to registerBusinessRule.
// That sorts the entity's rules by priority and rebuilds its trigger index, from which the
// executor's lookups are served. The registry stores pointers to rules, not copies.
const RuleList& emptyList() {
  static const RuleList list;
  return list;
}

const char* kindFolder(RuleKind kind) {
  switch (kind) {
    case RuleKind::Commands: return "commands";
    case RuleKind::Computations: return "computations";
    case RuleKind::Effects: return "effects";
  }
  return "effects";
}

// Walks the rules in their sorted order, so each trigger's list is in priority order too; it must
// therefore run after the sort.
void rebuildTriggerIndex(RuleRegistry::EntityRules& rules) {
  rules.byTrigger.clear();
  for (const BusinessRule* rule : rules.businessRules)
    for (auto t = rule->triggers.begin(); t != rule->triggers.end(); ++t) {
      // A rule that lists a trigger twice is still one listener of it.
      if (std::find(rule->triggers.begin(), t, *t) != t) continue;
      auto it = rules.byTrigger.find(*t);
      if (it == rules.byTrigger.end()) it = rules.byTrigger.emplace(*t, RuleList{}).first;
      it->second.push_back(rule);
    }
}

}  // namespace

const std::string& BusinessRule::displayName() const {
  static const std::string anonymous = "anonymous";
  if (!name.empty()) return name;
  if (!commandName.empty()) return commandName;
  return anonymous;
}

void RuleCatalogue::add(std::string_view entityFolder, RuleKind kind, std::string_view moduleName,
                        std::vector<RuleExport> exports) {
  RuleModule module;
  // 32 covers the fixed parts: "./rules/" and ".rule.ts" take 8 each, two slashes 2 and the
  // longest folder, "computations", 12, which makes 30.
  module.path.reserve(32 + entityFolder.size() + moduleName.size());
  module.path.append("./rules/").append(entityFolder).append("/").append(kindFolder(kind)).append("/");
  module.path.append(moduleName).append(".rule.ts");
  module.exports = std::move(exports);
  addModule(std::move(module));
}

void RuleCatalogue::addModule(RuleModule module) {
  // A module namespace lists its exports in code-unit order of their names.
  std::stable_sort(module.exports.begin(), module.exports.end(),
                   [](const RuleExport& a, const RuleExport& b) { return a.name < b.name; });
  // Held by unique_ptr so that the addresses given out by modules() stay valid when the vector
  // grows.
  modules_.push_back(std::make_unique<RuleModule>(std::move(module)));
}

std::vector<const RuleModule*> RuleCatalogue::modules() const {
  std::vector<const RuleModule*> out;
  out.reserve(modules_.size());
  for (const auto& m : modules_) out.push_back(m.get());
  // Sorting by path makes the load order independent of the order of adding; equal paths keep
  // theirs.
  std::stable_sort(out.begin(), out.end(), [](const RuleModule* a, const RuleModule* b) { return a->path < b->path; });
  return out;
}

RuleRegistry::EntityRules& RuleRegistry::ensureEntity(std::string_view entity) {
  auto it = entities_.find(entity);
  if (it != entities_.end()) return it->second;
  // Remembers the order in which entities first appeared, which getStats follows.
  order_.emplace_back(entity);
  return entities_.emplace(std::string(entity), EntityRules{}).first->second;
}

void RuleRegistry::registerBusinessRule(const BusinessRule& rule) {
  EntityRules& rules = ensureEntity(rule.entity);
  // Only the address is kept, so the rule must stay in place until clear() or the end of the
  // registry.
  rules.businessRules.push_back(&rule);
  // Lower numbers run first and equal ones keep their order of registration: priorities 10, 5, 10
  // become 5, first 10, second 10.
  std::stable_sort(rules.businessRules.begin(), rules.businessRules.end(),
                   [](const BusinessRule* a, const BusinessRule* b) { return a->priority < b->priority; });
  rebuildTriggerIndex(rules);
}

void RuleRegistry::registerAll(const RuleModule& module) {
  for (const RuleExport& member : module.exports) {
    BusinessRule* rule = member.rule;
    if (rule == nullptr || rule->entity.empty()) continue;
    // Written to the rule itself, so an unnamed rule shows its export name in frames and events.
    if (rule->name.empty()) rule->name = member.name;
    // A rule with no compute function or no declared triggers is passed over silently.
    if (rule->compute && rule->hasTriggers) registerBusinessRule(*rule);
  }
}

const RuleRegistry::EntityRules* RuleRegistry::find(std::string_view entity) const {
  auto it = entities_.find(entity);
  return it == entities_.end() ? nullptr : &it->second;
}

const RuleList& RuleRegistry::getBusinessRules(std::string_view entity) const {
  const EntityRules* rules = find(entity);
  return rules ? rules->businessRules : emptyList();
}

const RuleList& RuleRegistry::getTriggeredBusinessRules(std::string_view entity, std::string_view field) const {
  const EntityRules* rules = find(entity);
  // An unknown entity or field gives the shared empty list, so callers can loop without a check.
  if (!rules) return emptyList();
  auto it = rules->byTrigger.find(field);
  return it == rules->byTrigger.end() ? emptyList() : it->second;
}

const RuleList& RuleRegistry::getCreationBusinessRules(std::string_view entity) const {
  return getTriggeredBusinessRules(entity, TRIGGERS::CREATION);
}

const RuleList& RuleRegistry::getDeletionBusinessRules(std::string_view entity) const {
  return getTriggeredBusinessRules(entity, TRIGGERS::DELETION);
}

const BusinessRule* RuleRegistry::getCommandRule(std::string_view entity, std::string_view commandName) const {
  // When two rules share a command name, the one earlier in priority order is taken.
  for (const BusinessRule* rule : getBusinessRules(entity))
    if (!rule->commandName.empty() && rule->commandName == commandName) return rule;
  return nullptr;
}

Value RuleRegistry::getStats() const {
  Value stats = Value::object();
  for (const auto& entity : order_) {
    Value entry = Value::object();
    entry["businessRules"] = entities_.find(entity)->second.businessRules.size();
    stats[entity] = std::move(entry);
  }
  return stats;
}

void RuleRegistry::clear() {
  // Ends the life of the lists that the lookups returned by reference, so it must not be called
  // while rules run.
  entities_.clear();
  order_.clear();
}

void initializeBusinessRules(RuleRegistry& registry, const RuleCatalogue& catalogue, ConsoleSink& console,
                             const std::vector<std::string>& schemaNames) {
  for (const RuleModule* module : catalogue.modules()) {
    registry.registerAll(*module);
    console.log("[BusinessRules] Loaded rules from: " + module->path);
  }
  console.log("[BusinessRules] Rules initialized:", registry.getStats());
  Value names = Value::array();
  for (const auto& name : schemaNames) names.push_back(name);
  console.log("[BusinessRules] Model schemas available:", std::move(names));
}

}  // namespace vorlane::engine
