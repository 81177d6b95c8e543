// The delivery-note rules in the catalogue: entity, triggers, priority and command of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "rules/registration_table.hpp"
#include "vorlane/rules/delivery_note.hpp"

namespace vorlane::testing {
namespace {

// Sets down the expected delivery-note rules as one table and compares it with what
// registerDeliveryNoteRules put in the catalogue. The fixture inherits from AreaFixture, with the
// registration function passed to its constructor, so the filled registry is at hand in the test
// body. No record is loaded and no rule is run: only the registration is checked.
struct DeliveryNoteRegistration : ::testing::Test, AreaFixture {
  DeliveryNoteRegistration() : AreaFixture(&rules::registerDeliveryNoteRules) {}
};

TEST_F(DeliveryNoteRegistration, EveryRuleHasItsEntityTriggersPriorityAndCommand) {
  // Creation, deletion and command are triggers like field names and share the same lists, so they
  // are turned into strings once here.
  const std::string creation(engine::TRIGGERS::CREATION), deletion(engine::TRIGGERS::DELETION),
      command(engine::TRIGGERS::COMMAND);
  const std::vector<std::string> prices = {"CostPrice", "UnitSalePrice", "Discount", "UnitNetPrice", "Quantity"};
  // A row gives name, entity, triggers, priority and command. The command is empty except for the
  // two rules triggered by one. Three rules share the ArticleId trigger, and the one for
  // components has priority 12 where the other two have 11.
  const std::vector<RegisteredRule> cases = {
      {"UCL_BL_003_DeliveryNoteDefaults", "deliveryNote", {creation}, 0, ""},
      {"UCL_BL_004_DeliveryNoteClientChangeInjection", "deliveryNote", {"SiteClientId"}, 1, ""},
      {"UCL_BL_005_DeliveryNoteAgencyToDepot", "deliveryNote", {"AgencyId"}, 1, ""},
      {"UCL_BL_023_DeliveryNoteDeliveryAddressInjection", "deliveryNote", {"AddressId"}, 2, ""},
      {"UCL_BL_012_DeliveryNoteLineBulkImportCommand", "deliveryNote", {command}, 0, "bulk-import-delivery-note-lines"},
      {"UCL_BL_024_DeliveryNoteLineDefaults", "deliveryNoteLine", {creation}, 0, ""},
      {"UCL_BL_036_DeliveryNoteLineDefaultCommissionFromSalesperson", "deliveryNoteLine", {"SalespersonId"}, 1, ""},
      {"UCL_BL_014_DeliveryNoteLinePriceChain", "deliveryNoteLine", prices, 1, ""},
      {"UCL_BL_018_DeliveryNoteLineLabelRtfBidirectionalSync", "deliveryNoteLine", {"Label", "RtfLabel"}, 1, ""},
      {"UCL_BL_016_DeliveryNoteLineEcoParticipation", "deliveryNoteLine", {"ArticleId"}, 11, ""},
      {"UCL_BL_019_DeliveryNoteLineOnArticleSelected", "deliveryNoteLine", {"ArticleId"}, 11, ""},
      {"UCL_BL_027_DeliveryNoteLineAddOuvrageComponents", "deliveryNoteLine", {"ArticleId"}, 12, ""},
      {"UCL_BL_035_DeliveryNoteLineCommentTemplateApply", "deliveryNoteLine", {command}, 0, "apply-comment-template"},
      {"UCL_BL_017_AUTO_DeliveryNoteLinesTotals", "deliveryNoteLine",
       {"TotalAmount", "VatId", "Type", "Position", "ParentId", "Level", "CostPrice", "UnitSalePrice", "Discount",
        "Quantity", creation, deletion},
       engine::POST_CASCADE_PRIORITY, ""},
  };
  // A rule that is renamed or given other triggers needs its row changed with it.
  expectRegisteredExactly(registry, cases);
}

}  // namespace
}  // namespace vorlane::testing
