// The invoice rules in the catalogue: entity, triggers, priority and command of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "rules/registration_table.hpp"
#include "vorlane/rules/invoice.hpp"

namespace vorlane::testing {
namespace {

// Registers the invoice rules alone and compares the resulting registry with a table written out
// by hand. The base fixture takes the registration function as a pointer, so the test needs no
// loaded records and runs no rule. What it pins is each rule's declaration, so a change to a
// registration needs the same change in its row.
struct InvoiceRegistration : ::testing::Test, AreaFixture {
  InvoiceRegistration() : AreaFixture(&rules::registerInvoiceRules) {}
};

TEST_F(InvoiceRegistration, EveryRuleHasItsEntityTriggersPriorityAndCommand) {
  const std::string creation(engine::TRIGGERS::CREATION), deletion(engine::TRIGGERS::DELETION),
      command(engine::TRIGGERS::COMMAND);
  // Rows fired by a field change, a creation or a deletion have an empty command; the two rows
  // with the command trigger name one and have priority 0. Two rules watch ArticleId on a line
  // with priorities 11 and 12, so the difference between them is part of what the table fixes. A
  // string that is no engine trigger, such as "SaleTypeId", is a field name.
  const std::vector<RegisteredRule> cases = {
      {"UCL_FACTURE_001_InvoiceDefaults", "invoice", {creation}, 0, ""},
      {"UCL_FACTURE_002_InvoiceClientChangeInjection", "invoice", {"SiteClientId", "PayingClientId"}, 1, ""},
      {"UCL_FACTURE_004_InvoiceNetToPayCalculation", "invoice", {"PaidAmount", "TotalAmountIncludingTax"}, 1, ""},
      {"UCL_FACTURE_005_InvoiceDueDateCalculation", "invoice", {"PaymentMethodId", "Date"}, 2, ""},
      {"UCL_FACTURE_007_InvoiceRetentionGuaranteeChain", "invoice",
       {"WithheldOnGuaranteePercentage", "TotalAmountIncludingTax", "WithheldOnGuaranteeAmount"}, 2, ""},
      {"UCL_FACTURE_006_AUTO_InvoiceSaleTypeAnalyticRefresh", "invoice", {"SaleTypeId"}, 10, ""},
      {"UCL_FACTURE_037_InvoiceCreateCreditNote", "invoice", {command}, 0, "invoice-create-credit-note"},
      {"UCL_FACTURE_023_InvoiceLineDefaults", "invoiceLine", {creation}, 0, ""},
      {"UCL_FACTURE_006_InvoiceLineAnalyticInitialization", "invoiceLine", {creation, "Type"}, 0, ""},
      {"UCL_FACTURE_009_InvoiceLineCommission", "invoiceLine", {"Type", "SalespersonId"}, 1, ""},
      {"UCL_FACTURE_017_InvoiceLinePriceChain", "invoiceLine",
       {"CostPrice", "UnitSalePrice", "Discount", "UnitNetPrice", "Quantity"}, 1, ""},
      {"UCL_FACTURE_042_InvoiceLineLabelRtfSync", "invoiceLine", {"Label", "RtfLabel"}, 1, ""},
      {"UCL_FACTURE_020_InvoiceLineArticleApplication", "invoiceLine", {"ArticleId"}, 11, ""},
      {"UCL_FACTURE_020_InvoiceLineAddOuvrageComponents", "invoiceLine", {"ArticleId"}, 12, ""},
      {"UCL_FACTURE_041_InvoiceLineCommentTemplateApply", "invoiceLine", {command}, 0, "apply-comment-template"},
      {"UCL_FACTURE_018_AUTO_InvoiceLinesTotals", "invoiceLine",
       {"TotalAmount", "VatId", "DisplaySubTotal", "DisplaySubTotalIncludingTax", "Type", "Position", "ParentId",
        "Level", "CostPrice", "UnitSalePrice", "Discount", "Quantity", creation, deletion},
       engine::POST_CASCADE_PRIORITY, ""},
  };
  expectRegisteredExactly(registry, cases);
}

}  // namespace
}  // namespace vorlane::testing
