// The quotation rules in the catalogue: entity, triggers, priority and command of each, and
// the order in which the rules of one field run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/quotation/quotation_fixture.hpp"
#include "rules/registration_table.hpp"

namespace vorlane::testing {
namespace {

using QuotationRegistration = QuotationFixture;

// Each row gives the rule's name, entity, triggers, priority and command name. The command name is
// filled only for rules set off by the command trigger, which all have priority 0 here; the others
// leave it empty. Renaming a rule, moving its priority or adding a trigger field therefore has to
// be repeated in this table.
TEST_F(QuotationRegistration, EveryRuleHasItsEntityTriggersPriorityAndCommand) {
  // These trigger constants share one list with the field names. The line recalculation uses both
  // kinds: it runs on creation and deletion as well as on a change to fields such as Amount or
  // Position.
  const std::string creation(engine::TRIGGERS::CREATION), deletion(engine::TRIGGERS::DELETION),
      command(engine::TRIGGERS::COMMAND);
  // Among rules of the same field the lower number runs first. A changed Quantity goes through the
  // price chain at 1 before the amount and invoiced quantity rule at 3, and a changed SalePrice or
  // Discount through the chain before the net price rule at 10. A chosen article is handled at 11
  // and its components are added at 12. Two rules carry the number 063, so only the full name
  // tells them apart.
  const std::vector<RegisteredRule> cases = {
      {"UCL_DEVIS_001_QuotationDefaults", "quotation", {creation}, 0, ""},
      {"UCL_DEVIS_003_QuotationOnSaleTypeChange", "quotation", {"SaleTypeId"}, 1, ""},
      {"UCL_DEVIS_004_QuotationDepositAndRetentionCalc", "quotation",
       {"DepositPercentage", "RetentionPercentage", "TotalAmountIncludingTax", "FinancingAmount"}, 1, ""},
      {"UCL_DEVIS_005_QuotationDepositPercentageFromAmount", "quotation", {"RequestedDeposit"}, 1, ""},
      {"UCL_DEVIS_006_QuotationRetentionPercentageFromAmount", "quotation", {"RetentionAmount"}, 1, ""},
      {"UCL_DEVIS_007_QuotationOnCustomerOrderChange", "quotation", {"CustomerOrder"}, 1, ""},
      {"UCL_DEVIS_008_QuotationOnAgencyChange", "quotation", {"AgencyId"}, 1, ""},
      {"UCL_DEVIS_092_QuotationBlockedClientGuard", "quotation", {"SiteClientId"}, 3, ""},
      {"UCL_DEVIS_002_QuotationOnClientChange", "quotation", {"SiteClientId"}, 10, ""},
      {"UCL_DEVIS_064_QuotationRefreshAnalyticForAllLines", "quotation", {"SaleTypeId"}, 10, ""},
      {"UCL_DEVIS_077_QuotationOnPayingClientChange", "quotation", {"PayingClientId"}, 10, ""},
      {"UCL_DEVIS_085_QuotationInitChorusFromCollectiveOrClient", "quotation", {"SiteClientId", "CollectiveContractId"},
       10, ""},
      {"UCL_DEVIS_063_QuotationRecalcTotalsRecursive", "quotation", {command}, 0,
       "quotation-recalc-totals-recursive"},
      {"UCL_DEVIS_017_QuotationRecomputeAllLinesCommand", "quotation", {command}, 0, "recompute-quotation"},
      {"UCL_DEVIS_018_QuotationCreateAppointmentDefaults", "quotation", {command}, 0,
       "create-appointment-from-quotation"},
      {"UCL_DEVIS_019_QuotationDuplicate", "quotation", {command}, 0, "duplicate-quotation"},
      {"UCL_DEVIS_021_QuotationCreateAdvanceInvoiceDefaults", "quotation", {command}, 0,
       "create-advance-invoice-from-quotation"},
      {"UCL_DEVIS_023_QuotationSetWorkCompletionCommand", "quotation", {command}, 0, "set-work-completion"},
      {"UCL_DEVIS_075_QuotationAddLinesFromAnotherQuotationCommand", "quotation", {command}, 0,
       "quotation-add-lines-from-quotation"},
      {"UCL_DEVIS_046_QuotationLineDefaults", "quotationLine", {creation}, 0, ""},
      {"UCL_DEVIS_091_QuotationLineCommentTemplateApply", "quotationLine", {command}, 0, "apply-comment-template"},
      {"UCL_DEVIS_015_QuotationLineDefaultCommissionFromSalesperson", "quotationLine", {"SalespersonId"}, 1, ""},
      {"UCL_DEVIS_051_QuotationLineOnTypeChange", "quotationLine", {"Type"}, 1, ""},
      {"UCL_DEVIS_052_QuotationLinePriceChain", "quotationLine",
       {"PurchasePrice", "OverheadCost", "CostPrice", "MarginRate", "MarkUpRate", "SalePrice", "HourlyCost",
        "LabourTime", "LabourMarginRate", "LabourMarkUpRate", "Discount", "Quantity", "NetPrice"},
       1, ""},
      {"UCL_DEVIS_058_QuotationLineLabelRtfBidirectionalSync", "quotationLine", {"Label", "RtfLabel"}, 1, ""},
      {"UCL_DEVIS_061_QuotationLineDefaultLabelOnSubTotal", "quotationLine", {"SubTotal"}, 1, ""},
      {"UCL_DEVIS_055_QuotationLineAmountAndInvoicedQuantityFromQuantity", "quotationLine", {"Quantity"}, 3, ""},
      {"UCL_DEVIS_057_QuotationLineInvoicedQuantityFromPercentage", "quotationLine", {"InvoicedPercentage"}, 3, ""},
      {"UCL_DEVIS_054_QuotationLineNetPriceAndCompositePropagation", "quotationLine", {"SalePrice", "Discount"}, 10,
       ""},
      {"UCL_DEVIS_056_QuotationLineInvoicedPercentageAndAmountToInvoice", "quotationLine", {"InvoicedQuantity"}, 10,
       ""},
      {"UCL_DEVIS_060_QuotationLineOnArticleSelected", "quotationLine", {"ArticleId"}, 11, ""},
      {"UCL_DEVIS_090_QuotationLineAddOuvrageComponents", "quotationLine", {"ArticleId"}, 12, ""},
      {"UCL_DEVIS_063_AUTO_QuotationLineRecalcOnChange", "quotationLine",
       {"Amount", "VatId", "NoTotal", "SubTotal", "SubTotalWithTax", "Position", "ParentId", "Level", "PurchasePrice",
        "CostPrice", "SalePrice", "Discount", "Quantity", "LabourTime", creation, deletion},
       engine::POST_CASCADE_PRIORITY, ""},
  };
  expectRegisteredExactly(registry, cases);
  // The size is compared as well, so a rule added to the catalogue without a row here makes the
  // test fail.
  EXPECT_EQ(catalogue.size(), cases.size());
  // The blocked-client guard runs before the client rule; the sale type's analytic is set
  // before the lines read it.
  std::vector<std::string> onClient, onSaleType;
  // The registry is asked for the rules of one field exactly as it would return them, and the
  // names are kept in that order, without sorting, because the order is what is being tested.
  for (const auto* rule : registry.getTriggeredBusinessRules("quotation", "SiteClientId")) onClient.push_back(rule->name);
  for (const auto* rule : registry.getTriggeredBusinessRules("quotation", "SaleTypeId")) onSaleType.push_back(rule->name);
  // The guard comes first through its priority of 3 against 10, whatever the numbers in the names
  // suggest. The other two both have priority 10, so the number alone does not separate them; this
  // list still requires the client rule to come before the Chorus one, and a change in their
  // relative order would show only here.
  EXPECT_EQ(onClient, (std::vector<std::string>{"UCL_DEVIS_092_QuotationBlockedClientGuard",
                                                "UCL_DEVIS_002_QuotationOnClientChange",
                                                "UCL_DEVIS_085_QuotationInitChorusFromCollectiveOrClient"}));
  // Here the priorities, 1 and then 10, are enough to settle the order.
  EXPECT_EQ(onSaleType, (std::vector<std::string>{"UCL_DEVIS_003_QuotationOnSaleTypeChange",
                                                  "UCL_DEVIS_064_QuotationRefreshAnalyticForAllLines"}));
}

}  // namespace
}  // namespace vorlane::testing
