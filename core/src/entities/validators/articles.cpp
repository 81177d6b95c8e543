// Articles, stock movements, supplier invoices and orders, vehicle stock.
#include "entities/validators/internal/common.hpp"

namespace vorlane::validators::internal {

// The list names must equal those the schemas mention, or the registry drops the lists.
void addArticleLists(std::vector<NamedList>& lists) {
  // The last argument rejects zero: a cost price of 0 is reported like a missing one, while the
  // family is tested only for being missing.
  lists.emplace_back("articleValidators",
                     ValidatorList{requiredUnder("ArticleFamilyId", "articleFamilyMandatory"),
                                   requiredUnder("WeightedAverageCostPrice", "articlePrmpMandatory", true)});

  // Both the client and the quotation are demanded once Reserved is true, each with its own
  // message.
  const auto reserved = [](const Value& item) { return isTrue(item, "Reserved"); };
  lists.emplace_back("movementValidators",
                     ValidatorList{requiredField("AgencyId"),
                                   requiredWhen("SiteClientId", reserved, "movement.clientRequiredForReservation"),
                                   requiredWhen("QuotationId", reserved, "movement.quotationRequiredForReservation")});

  lists.emplace_back("supplierInvoiceValidators",
                     ValidatorList{requiredField("ArticleSupplierId"),
                                   check([](const Value& item, const ValidatorContext&) -> Issues {
                                     // A missing number and a blank text such as "  " are
                                     // reported; 42 as a number passes here.
                                     const Value& number = member(item, "InvoiceNumber");
                                     // A number that is not a text is the schema's to report.
                                     if (!isMissing(number) && !number.is_string()) return {};
                                     if (number.is_string() && !isBlank(number.get_ref<const std::string&>())) return {};
                                     return one(issue("InvoiceNumber", "REQUIRED"));
                                   })});

  lists.emplace_back(
      "supplierOrderValidators",
      ValidatorList{requiredUnder("ConstructionSiteId", "mandatorySiteCF"),
                    requiredUnder("SiteClientId", "mandatorySupplierOrderClient"),
                    check({"analyticalEntry", "updateStockConsumptionSite"},
                          [](const Value& item, const ValidatorContext& ctx) -> Issues {
                            // The keys read here are also declared in the list given to check,
                            // because entitiesUsingParameter sees only declared ones. A parameter
                            // counts as on only as the boolean true; the text "true" does not.
                            const auto on = [&ctx](const char* key) {
                              const Value v = ctx.param(key);
                              return v.is_boolean() && v.get<bool>();
                            };
                            // The analytic is demanded only when both parameters are on.
                            if (!on("analyticalEntry") || !on("updateStockConsumptionSite")) return {};
                            if (!isMissing(member(item, "AnalyticId"))) return {};
                            return one(issue("AnalyticId", "REQUIRED"));
                          })});

  // The index name identifies the key function in the context's memo, so a different key needs a
  // different name.
  lists.emplace_back("vehicleStockValidators",
                     ValidatorList{uniqueInStore(
                         "vehicleStock", "vehicleStock.VehicleId+ArticleId",
                         [](const Value& r) -> std::optional<std::string> {
                           auto vehicle = keyText(r, "VehicleId");
                           auto article = keyText(r, "ArticleId");
                           // An unset half gives no key, so an incomplete record is neither
                           // indexed nor compared. The separator keeps vehicle 4 with article 12
                           // apart from vehicle 41 with article 2, which would both read "412".
                           if (!vehicle || !article) return std::nullopt;
                           // Ids hold no control characters, so the pair stays unambiguous.
                           return *vehicle + '\x1f' + *article;
                         },
                         issue("ArticleId", "UNIQUE", "vehicleStock.articleAlreadyInVehicle"))});
}

}  // namespace vorlane::validators::internal
