// A rule area's rules as the registry holds them, checked against a table: each rule's
// entity, triggers, priority and command.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorlane/engine/registry.hpp"

namespace vorlane::testing {

struct RegisteredRule {
  const char* name;
  const char* entity;
  std::vector<std::string> triggers;
  int priority;
  const char* command;
};

// Each rule of the table stands on its entity with its triggers, priority and command.
inline void expectRegistered(const engine::RuleRegistry& registry, const std::vector<RegisteredRule>& table) {
  for (const RegisteredRule& c : table) {
    const engine::BusinessRule* found = nullptr;
    for (const auto* rule : registry.getBusinessRules(c.entity))
      if (rule->name == c.name) found = rule;
    EXPECT_NE(found, nullptr) << c.name;
    if (!found) continue;
    EXPECT_EQ(found->triggers, c.triggers) << c.name;
    EXPECT_EQ(found->priority, c.priority) << c.name;
    EXPECT_EQ(found->commandName, c.command) << c.name;
  }
}

// The registry holds the table's rules and no other.
inline void expectRegisteredExactly(const engine::RuleRegistry& registry, const std::vector<RegisteredRule>& table) {
  std::size_t registered = 0;
  for (const auto& entity : registry.entities()) registered += registry.getBusinessRules(entity).size();
  EXPECT_EQ(registered, table.size());
  expectRegistered(registry, table);
}

}  // namespace vorlane::testing
