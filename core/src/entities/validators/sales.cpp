// Quotations and their lines, invoices, delivery notes, construction sites.
#include "entities/validators/internal/common.hpp"

namespace vorlane::validators::internal {
namespace {

// A period bound from a parameter: its date before any "T" or blank, nothing when that is
// not a date.
std::optional<std::string_view> periodBound(const Value& parameter) {
  // The result is a view into the parameter's text, so the caller must keep that value alive while
  // using it. "2024-01-31T00:00:00" and "2024-01-31 00:00" both give "2024-01-31"; with no
  // separator, find returns npos and substr keeps the whole text.
  const auto text = textOf(parameter);
  if (!text) return std::nullopt;
  std::string_view date = text->substr(0, text->find('T'));
  date = date.substr(0, date.find(' '));
  if (!isIsoDate(date)) return std::nullopt;
  return date;
}

}  // namespace

void addSalesLists(std::vector<NamedList>& lists) {
  lists.emplace_back(
      "quotationValidators",
      ValidatorList{
          requiredUnder("Description", "quoteLabelMandatory"),
          requiredUnder("SaleTypeId", "quoteTypeMandatory"),
          requiredUnder("SalespersonId", "quoteCommercialMandatory"),
          requiredUnder("QuotationStateId", "quoteStatusMandatory"),
          requiredUnder("AnalyticId", "analyticalEntry"),
          check([](const Value& item, const ValidatorContext& ctx) -> Issues {
            // A customer order without a construction site is refused only if its sale type
            // demands one. With no SaleTypeId, or one not in the store, the lookup gives nullptr
            // and the quotation passes.
            if (!isTrue(item, "CustomerOrder") || isSet(item, "ConstructionSiteId")) return {};
            const Value* saleType = lookup(ctx, "saleType", item, "SaleTypeId");
            if (saleType == nullptr || !isTrue(*saleType, "SiteRequiredInClientOrder")) return {};
            return one(issue("ConstructionSiteId", "REQUIRED"));
          }),
      });

  lists.emplace_back("quotationLineValidators",
                     ValidatorList{requiredWhen("ArticleId", [](const Value& item) {
                       // Only types "C" and "E" are exempt, so a line without a Type still needs
                       // an article.
                       return !textIs(item, "Type", "C") && !textIs(item, "Type", "E");
                     })});

  lists.emplace_back(
      "invoiceValidators",
      ValidatorList{
          requiredField("SiteClientId"),
          requiredField("Deadline"),
          requiredUnder("AnalyticId", "analyticalEntry"),
          requiredUnder("SaleTypeId", "quoteTypeMandatory"),
          requiredUnder("PaymentMethodId", "invoicePaymentMandatory"),
          check({"startInvoicePeriodAut", "endInvoicePeriodAut"},
                [](const Value& item, const ValidatorContext& ctx) -> Issues {
                  const auto dateText = textOf(member(item, "Date"));
                  if (!dateText || dateText->empty()) return {};
                  // The time is cut off because the bounds are bare days: as text,
                  // "2024-01-31T10:00" sorts after "2024-01-31" and would be refused on the last
                  // day of the period.
                  const std::string_view date = dateText->substr(0, dateText->find('T'));
                  // Both values need names of their own, since the bounds below are views into
                  // their text and would dangle if param's result were passed directly. The keys
                  // also have to match the parameter list given to check.
                  const Value startParam = ctx.param("startInvoicePeriodAut");
                  const Value endParam = ctx.param("endInvoicePeriodAut");
                  const auto start = periodBound(startParam);
                  const auto end = periodBound(endParam);
                  // Both bounds are inclusive, and one that is absent or not a date leaves its
                  // side open. With only a start of 2024-01-01, 2023-12-31 is refused and any
                  // later day passes.
                  if ((!start || date >= *start) && (!end || date <= *end)) return {};
                  return one(issue("Date", "CUSTOM", "invoice.dateOutOfPeriod"));
                }),
      });

  lists.emplace_back(
      "deliveryNoteValidators",
      ValidatorList{
          requiredField("SiteClientId"),
          requiredField("AgencyId"),
          requiredUnder("AnalyticId", "analyticalEntry"),
          // The server numbers a delivery note when it is first saved.
          check([](const Value& item, const ValidatorContext& ctx) -> Issues {
            const entities::StoreView* store = ctx.getStore("deliveryNote");
            const auto id = textOf(member(item, "Id"));
            // A note marked as created in the store has not been saved yet, so it may lack a
            // number. Without a store or an id that state cannot be known, and nothing is
            // reported.
            if (store == nullptr || !id || store->isCreated(*id)) return {};
            const auto number = textOf(member(item, "DeliveryNoteNumber"));
            // A number made only of blanks counts as missing.
            if (number && !isBlank(*number)) return {};
            return one(issue("DeliveryNoteNumber", "", "deliveryNote.numberRequiredOncePersisted"));
          }),
      });

  lists.emplace_back("constructionSiteValidators",
                     ValidatorList{requiredField("PayingClientId"), requiredField("CreationDate"),
                                   requiredField("AgencyId")});
}

}  // namespace vorlane::validators::internal
