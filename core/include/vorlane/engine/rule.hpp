// The business rule record and the engine's constants. A rule is declarative: the entity it
// belongs to, the fields (or trigger constants) that fire it, an optional command name and
// priority, and its compute function over a rule context.
//
// A rule module is one source file defining its record, e.g.
//
//   BusinessRule& UCL_DEVIS_055_QuotationLineAmount() {
//     static BusinessRule rule{.entity = "quotationLine", .triggers = {"Quantity"},
//       .compute = [](const Record& line, std::string_view, RuleContext& ctx,
//                     TransactionContext& txn, const Value&) -> Record {
//         auto quotations = ctx.getStore("quotation");      // snapshot + live operations
//         if (!quotations) return Value::object();          // no store: no change
//         ...                                               // read line, quotations.get(id)
//         requireWritten(quotations.updateItemLocally(id, {{"X", 1}}, &txn),  // same transaction;
//                        "the quotation's X");                             // refused: throws (written.hpp)
//         return Value{{"Amount", ...}};                    // this record's new values
//       }};
//     return rule;
//   }
//
// and its area's register function adds the module to the catalogue (registry.hpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::engine {

class RuleContext;
class TransactionContext;

// Trigger constants: fire a rule on creation, on deletion, or only by its command name.
struct TRIGGERS {
  static constexpr std::string_view CREATION = "__CREATION__";
  static constexpr std::string_view DELETION = "__DELETION__";
  static constexpr std::string_view COMMAND = "__COMMAND__";
};

// Rules at or above this priority stay out of the field cascade and run once after it.
inline constexpr int POST_CASCADE_PRIORITY = 999;
// Nesting limit of rule executions within one transaction.
inline constexpr int MAX_RULE_DEPTH = 10;

// compute(item, triggerField, context, transaction, params) → record of field → new value.
// `item` is the working record (it holds what earlier rules of the same run wrote); `params`
// is the caller's parameters for a command, null otherwise. Return an empty object for no
// change. A rule may throw: the engine restores its state and the store operation that ran
// it restores the edited record and reports the failure.
using ComputeFn = std::function<Record(const Record& item, std::string_view triggerField, RuleContext& context,
                                       TransactionContext& transaction, const Value& params)>;

struct BusinessRule {
  std::string entity;                 // endpoint name ("quotationLine"); empty: not a rule record
  std::vector<std::string> triggers;  // field names and trigger constants
  bool hasTriggers = true;            // a record without `triggers` is named but not registered
  std::string commandName;            // kebab-case, only on command rules
  int priority = 0;                   // absent counts as 0
  ComputeFn compute;                  // empty: not registered
  std::string name;                   // set to the export name at registration when empty

  bool listens(std::string_view field) const {
    for (const auto& t : triggers)
      if (t == field) return true;
    return false;
  }
  // The name the engine shows: name, else command name, else "anonymous".
  const std::string& displayName() const;
};

}  // namespace vorlane::engine
