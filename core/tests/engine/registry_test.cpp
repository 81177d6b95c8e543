// Rule registration: order by priority then module path then export name, what counts as a
// rule record, the queries and the start-up messages.
#include "vorlane/engine/registry.hpp"

#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"

namespace vorlane::engine {
namespace {

using testing::returns;

// Builds a rule whose compute changes nothing, since the tests here look at registration and never
// run a rule. The name stays empty so that registration can supply the export name. The registry
// hands back the address of the caller's own record, so keep the result in a local that outlives
// the registry's use of it.
BusinessRule makeRule(std::string entity, std::vector<std::string> triggers, int priority = 0) {
  BusinessRule r;
  r.entity = std::move(entity);
  r.triggers = std::move(triggers);
  r.priority = priority;
  r.compute = returns("{}");
  return r;
}

// Reduces a list of rule pointers to names, so that an expectation checks both membership and
// order in one comparison.
std::vector<std::string> names(const RuleList& rules) {
  std::vector<std::string> out;
  for (const auto* r : rules) out.push_back(r->name);
  return out;
}

// Priority 0 puts the effect first. The other three share priority 1, so their module paths
// decide: the commands folder sorts before computations ("comm" before "comp"), and within
// computations UCL_X_002_B comes before UCL_X_010_A. The variables early and late are named for
// that path order, not for their priority.
TEST(RuleRegistry, OrdersByPriorityThenModulePathThenExportName) {
  BusinessRule effect = makeRule("x", {"A"}, 0);
  BusinessRule late = makeRule("x", {"A"}, 1);
  BusinessRule early = makeRule("x", {"A"}, 1);
  BusinessRule command = makeRule("x", {std::string(TRIGGERS::COMMAND)}, 1);
  command.commandName = "do-it";
  RuleCatalogue catalogue;
  // Added out of order on purpose: the catalogue decides the order, not the adding code.
  catalogue.add("X", RuleKind::Computations, "UCL_X_010_A", {{"UCL_X_010_A", &late}});
  catalogue.add("X", RuleKind::Effects, "UCL_X_001_Effect", {{"UCL_X_001_Effect", &effect}});
  catalogue.add("X", RuleKind::Computations, "UCL_X_002_B", {{"UCL_X_002_B", &early}});
  catalogue.add("X", RuleKind::Commands, "UCL_X_099_Cmd", {{"UCL_X_099_Cmd", &command}});
  RuleRegistry registry;
  ConsoleSink console;
  initializeBusinessRules(registry, catalogue, console, {"x"});

  EXPECT_EQ(names(registry.getBusinessRules("x")),
            (std::vector<std::string>{"UCL_X_001_Effect", "UCL_X_099_Cmd", "UCL_X_002_B", "UCL_X_010_A"}));
  // The query for one trigger keeps the same order. The command is left out because its only
  // trigger is the command marker, not A.
  EXPECT_EQ(names(registry.getTriggeredBusinessRules("x", "A")),
            (std::vector<std::string>{"UCL_X_001_Effect", "UCL_X_002_B", "UCL_X_010_A"}));
}

// Covers what registerAll accepts: a null export is skipped, a record lacking triggers or an
// entity is not listed, and a record that already has a name keeps it.
TEST(RuleRegistry, RegistersRuleRecordsOnlyAndNamesThemAfterTheirExport) {
  BusinessRule add = makeRule("appointment", {"__COMMAND__"});
  add.commandName = "add-support-technician";
  BusinessRule remove = makeRule("appointment", {"__COMMAND__"});
  remove.commandName = "remove-support-technician";
  BusinessRule noTriggers = makeRule("appointment", {});
  // Having no triggers is marked by this flag and not by the empty list alone, so the test sets
  // both.
  noTriggers.hasTriggers = false;
  BusinessRule noEntity = makeRule("", {"A"});
  BusinessRule named = makeRule("appointment", {"A"});
  named.name = "OwnName";

  // The module is built by hand, without the catalogue, so its exports stay as written: Remove
  // comes before Add in the result below.
  RuleModule twoRules{"./rules/Appointment/commands/M.rule.ts",
                      {{"Remove", &remove}, {"helperFunction", nullptr}, {"Add", &add}}};
  RuleModule oddOnes{"./rules/Appointment/effects/N.rule.ts",
                     {{"NoTriggers", &noTriggers}, {"NoEntity", &noEntity}, {"Export", &named}}};
  RuleRegistry registry;
  registry.registerAll(twoRules);
  registry.registerAll(oddOnes);

  EXPECT_EQ(names(registry.getBusinessRules("appointment")), (std::vector<std::string>{"Remove", "Add", "OwnName"}));
  EXPECT_EQ(noTriggers.name, "NoTriggers");  // named, never registered
  // A record without an entity is turned away before it is named, while one without triggers is
  // named first and then left out. That is why the two rejected records end up different.
  EXPECT_TRUE(noEntity.name.empty());
  // Comparing addresses proves that the registry returns the very record that was passed in, not a
  // copy.
  EXPECT_EQ(registry.getCommandRule("appointment", "add-support-technician"), &add);
}

// Zeta is passed first and Alpha is still listed first. The sorting belongs to the catalogue:
// registerAll follows the order of the module it is given, as the test above shows with Remove and
// Add.
TEST(RuleRegistry, ModuleExportsRegisterInNameOrder) {
  BusinessRule b = makeRule("e", {"A"});
  BusinessRule a = makeRule("e", {"A"});
  RuleCatalogue catalogue;
  catalogue.add("E", RuleKind::Effects, "M", {{"Zeta", &b}, {"Alpha", &a}});
  RuleRegistry registry;
  for (const RuleModule* module : catalogue.modules()) registry.registerAll(*module);
  EXPECT_EQ(names(registry.getBusinessRules("e")), (std::vector<std::string>{"Alpha", "Zeta"}));
}

// Registration does not look for duplicates. The second call adds the same pointer again to the
// entity's list and to its trigger list, and the statistics count 2 as well.
TEST(RuleRegistry, SameRecordRegisteredTwiceIsListedTwice) {
  BusinessRule r = makeRule("e", {"A"});
  r.name = "r";
  RuleRegistry registry;
  registry.registerBusinessRule(r);
  registry.registerBusinessRule(r);
  EXPECT_EQ(registry.getBusinessRules("e").size(), 2u);
  EXPECT_EQ(registry.getTriggeredBusinessRules("e", "A").size(), 2u);
  EXPECT_EQ(registry.getStats(), Value::parse(R"({"e":{"businessRules":2}})"));
}

// A command is found by entity and name together, so two entities can share a command name without
// one replacing the other. An entity that did not register the name gets a null pointer, even
// though the name exists elsewhere.
TEST(RuleRegistry, SameCommandNameOnTwoEntitiesResolvesPerEntity) {
  BusinessRule onAppointmentLine = makeRule("appointmentLine", {"__COMMAND__"});
  onAppointmentLine.commandName = "apply-comment-template";
  BusinessRule onQuotationLine = makeRule("quotationLine", {"__COMMAND__"});
  onQuotationLine.commandName = "apply-comment-template";
  RuleRegistry registry;
  registry.registerBusinessRule(onAppointmentLine);
  registry.registerBusinessRule(onQuotationLine);
  EXPECT_EQ(registry.getCommandRule("appointmentLine", "apply-comment-template"), &onAppointmentLine);
  EXPECT_EQ(registry.getCommandRule("quotationLine", "apply-comment-template"), &onQuotationLine);
  EXPECT_EQ(registry.getCommandRule("invoiceLine", "apply-comment-template"), nullptr);
}

TEST(RuleRegistry, EntityWithoutRulesAnswersEmptyLists) {
  // One record with three triggers is listed under each of them, so the creation and the deletion
  // query below both return it once.
  BusinessRule creation = makeRule("e", {"__CREATION__", "__DELETION__", "A"});
  RuleRegistry registry;
  registry.registerBusinessRule(creation);
  // Asking about an unknown entity is a normal case: each query answers with an empty list, so
  // callers need no check beforehand.
  EXPECT_TRUE(registry.getBusinessRules("none").empty());
  EXPECT_TRUE(registry.getTriggeredBusinessRules("none", "A").empty());
  EXPECT_TRUE(registry.getCreationBusinessRules("none").empty());
  EXPECT_TRUE(registry.getDeletionBusinessRules("none").empty());
  EXPECT_EQ(registry.getCreationBusinessRules("e").size(), 1u);
  EXPECT_EQ(registry.getDeletionBusinessRules("e").size(), 1u);
  registry.clear();
  EXPECT_TRUE(registry.getBusinessRules("e").empty());
  // After clear the entity's key is gone from the statistics; it does not stay behind with a count
  // of 0.
  EXPECT_EQ(registry.getStats(), Value::object());
}

TEST(RuleRegistry, StartUpWritesLoadedModulesStatsAndSchemas) {
  BusinessRule r1 = makeRule("quotation", {"A"});
  BusinessRule r2 = makeRule("address", {"B"});
  RuleCatalogue catalogue;
  // Quotation is added before Address on purpose: the messages below follow the sorted module
  // paths, so Address is reported first.
  catalogue.add("Quotation", RuleKind::Effects, "UCL_DEVIS_002_Q", {{"UCL_DEVIS_002_Q", &r1}});
  catalogue.add("Address", RuleKind::Computations, "UCL_CLIENT_004_C", {{"UCL_CLIENT_004_C", &r2}});
  RuleRegistry registry;
  ConsoleSink console;
  // The last argument supplies the schema names, which come back as the data of the fourth
  // message.
  initializeBusinessRules(registry, catalogue, console, {"address", "quotation"});
  const auto& m = console.messages();
  // Two modules give one message each, then come the statistics and the schema list. This must be
  // an ASSERT, because the lines below index up to m[3].
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].text, "[BusinessRules] Loaded rules from: ./rules/Address/computations/UCL_CLIENT_004_C.rule.ts");
  EXPECT_EQ(m[1].text, "[BusinessRules] Loaded rules from: ./rules/Quotation/effects/UCL_DEVIS_002_Q.rule.ts");
  EXPECT_EQ(m[2].text, "[BusinessRules] Rules initialized:");
  EXPECT_EQ(m[2].data, Value::parse(R"({"address":{"businessRules":1},"quotation":{"businessRules":1}})"));
  EXPECT_EQ(m[3].text, "[BusinessRules] Model schemas available:");
  EXPECT_EQ(m[3].data, Value::parse(R"(["address","quotation"])"));
}

}  // namespace
}  // namespace vorlane::engine
