// Operations of the collective contract screens: the price list's current prices (from the
// given prices or from the session's price store), the import dialog's check, the campaigns'
// joined choices, the planning dialog's support technicians and target campaign, the
// warning over invoiced deadlines and the articles a price review may name.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core_runtime_access.hpp"
#include "vorlane/services/collective_contract_sheet.hpp"

namespace vorlane::api {
namespace collective_contract_sheet_ops {
namespace {

std::string textArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  return value.is_string() ? value.get<std::string>() : std::string();
}
std::optional<double> numberOrNone(const Json& value) { return numberOf(value); }
Json priceJson(std::optional<double> price) { return price ? Json(*price) : Json(nullptr); }
// The records of a list argument (other members skipped), pointing into `args`.
std::vector<const Record*> recordsArg(const Json& args, std::size_t index) {
  std::vector<const Record*> out;
  const Json& list = optionalArg(args, index);
  if (list.is_array())
    for (const auto& r : list)
      if (r.is_object()) out.push_back(&r);
  return out;
}
std::vector<std::string> textsArg(const Json& args, std::size_t index) {
  std::vector<std::string> out;
  const Json& list = optionalArg(args, index);
  if (list.is_array())
    for (const auto& v : list)
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}
// Every price the session's price store holds, in store order.
std::vector<const Record*> storedPrices(Session& s) {
  std::vector<const Record*> out;
  store::EntityStore* prices = coreRuntime(s).stores().getStoreByName("collectiveContractArticlePrice");
  if (!prices) return out;
  const store::StoreState state(prices);
  for (const auto& entry : state.itemsCache()) out.push_back(entry.record.get());
  return out;
}

const OpRegistrar registrar{
    // (line id, prices, fallback, at date "YYYY-MM-DD") → number or null
    {"getCurrentPriceListLinePrice",
     "(lineId?: string, prices?: readonly EntityRecord[], fallback?: number | null, atDate?: string) => number | null",
     [](Session&, const Json& args) -> Result<Json> {
       return priceJson(services::currentPriceListLinePrice(textArg(args, 0), recordsArg(args, 1),
                                                            numberOrNone(optionalArg(args, 2)), textArg(args, 3)));
     }},
    // (lines [{Id, InitialUnitPrice}], at date) → the current price of each line, in order,
    // over every price of the session's price store.
    {"currentPriceListLinePrices", "(lines?: readonly EntityRecord[], atDate?: string) => (number | null)[]",
     [](Session& s, const Json& args) -> Result<Json> {
       // The prices grouped by line in one pass, so that each line reads its own few.
       std::unordered_map<std::string_view, std::vector<const Record*>> byLine;
       for (const Record* p : storedPrices(s))
         if (auto owner = textOf(member(*p, "CollectiveContractArticleId"))) byLine[*owner].push_back(p);
       const std::vector<const Record*> none;
       const std::string atDate = textArg(args, 1);
       Json out = Json::array();
       for (const Record* line : recordsArg(args, 0)) {
         auto id = textOf(member(*line, "Id"));
         const std::string_view lineId = id ? *id : std::string_view();
         auto found = byLine.find(lineId);
         out.push_back(priceJson(services::currentPriceListLinePrice(
             lineId, found == byLine.end() ? none : found->second, numberOf(member(*line, "InitialUnitPrice")), atDate)));
       }
       return out;
     }},
    // (file name, create missing articles, article type)
    {"isPriceListImportPayloadValid",
     "(fileName?: string, createMissingArticles?: boolean, articleType?: string) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& create = optionalArg(args, 1);
       return Json(services::isPriceListImportPayloadValid(textArg(args, 0), create.is_boolean() && create.get<bool>(),
                                                           textArg(args, 2)));
     }},
    {"readJoinedChoices", "(stored?: unknown) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       Json out = Json::array();
       for (auto& c : services::readJoinedChoices(optionalArg(args, 0))) out.push_back(std::move(c));
       return out;
     }},
    {"writeJoinedChoices", "(chosen?: readonly string[]) => string | null",
     [](Session&, const Json& args) -> Result<Json> { return services::writeJoinedChoices(textsArg(args, 0)); }},
    // (chosen ids, main technician id)
    {"keepSupportTechnicians", "(chosen?: readonly string[], mainTechnicianId?: string) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       Json out = Json::array();
       for (auto& id : services::keepSupportTechnicians(textsArg(args, 0), textArg(args, 1))) out.push_back(std::move(id));
       return out;
     }},
    // (campaigns, intervention type id, contract id) → the campaign or null
    {"findTargetCampaign",
     "(campaigns?: readonly EntityRecord[], interventionTypeId?: string, contractId?: string) => EntityRecord | null",
     [](Session&, const Json& args) -> Result<Json> {
       const Record* found = services::findTargetCampaign(recordsArg(args, 0), textArg(args, 1), textArg(args, 2));
       return found ? *found : Json(nullptr);
     }},
    // (reason text, refused deadlines)
    {"refusedDeadlinesWarning", "(reasonText?: string, deadlines?: readonly EntityRecord[]) => string",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(services::refusedDeadlinesWarning(textArg(args, 0), recordsArg(args, 1)));
     }},
    // (services, articles) → [{value, label}]
    {"reviewArticleOptions",
     "(services?: readonly EntityRecord[], articles?: readonly EntityRecord[]) => ChoiceOption[]",
     [](Session&, const Json& args) -> Result<Json> {
       Json out = Json::array();
       for (auto& o : services::reviewArticleOptions(recordsArg(args, 0), recordsArg(args, 1)))
         out.push_back(Json{{"value", std::move(o.value)}, {"label", std::move(o.label)}});
       return out;
     }},
};

}  // namespace
}  // namespace collective_contract_sheet_ops
}  // namespace vorlane::api
