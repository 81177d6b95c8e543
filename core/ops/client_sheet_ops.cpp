// Operations of the client sheet: its banner, the reading of its actions' answers, the
// reception mask, the personality and additional-information plans, the current-link test
// and the grouped columns' modified markers.
#include "vorlane/api/ops.hpp"
#include "vorlane/services/client_sheet.hpp"

namespace vorlane::api {
namespace client_sheet_ops {
namespace {

using namespace vorlane::services;

const Json& recordOrEmpty(const Json& args, std::size_t index) {
  static const Json empty = Json::object();
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return empty;
  if (!value.is_object()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a record"};
  return value;
}

std::string textOrEmpty(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  return value.is_string() ? value.get<std::string>() : std::string();
}

const OpRegistrar registrar{
    // (client, physical entity, legal entity, payer count, informing state label) → {title, subtitle, badges}
    {"clientSheetBanner",
     "(client?: EntityRecord | null, physical?: EntityRecord | null, legal?: EntityRecord | null, payerCount?: number, "
     "informingState?: string) => ClientBanner",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& count = optionalArg(args, 3);
       const int payers = count.is_number() ? count.get<int>() : 0;
       return toValue(clientBanner(recordOrEmpty(args, 0), recordOrEmpty(args, 1), recordOrEmpty(args, 2), payers,
                                   textOrEmpty(args, 4)));
     }},
    // (answer data, client id) → {status, message, kind}
    {"clientGeolocationOutcome", "(answerData: unknown, clientId: string) => GeolocationOutcome",
     [](Session&, const Json& args) -> Result<Json> {
       return geolocationOutcome(optionalArg(args, 0), stringArg(args, 1));
     }},
    // (answer data) → [{year, amount}]
    {"clientAnnualTurnoverLines", "(answerData?: unknown) => AnnualTurnoverLine[]",
     [](Session&, const Json& args) -> Result<Json> { return annualTurnoverLines(optionalArg(args, 0)); }},
    // (mask, bit, on) → mask
    {"receptionMaskWith", "(mask: unknown, bit: number, on: boolean) => number",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& on = arg(args, 2);
       if (!on.is_boolean()) throw ArgumentError{"argument 3 must be a boolean"};
       return Json(receptionMaskWith(optionalArg(args, 0), static_cast<long long>(numberArg(args, 1)), on.get<bool>()));
     }},
    {"clientPersonality", "(client?: EntityRecord | null) => ClientPersonality | ''",
     [](Session&, const Json& args) -> Result<Json> { return Json(clientPersonality(recordOrEmpty(args, 0))); }},
    // (client, target, remembered physical id, remembered legal id)
    {"clientPersonalityChangePlan",
     "(client: EntityRecord | null, target: ClientPersonality, rememberedPhysicalId?: string, "
     "rememberedLegalId?: string) => PersonalityChangePlan",
     [](Session&, const Json& args) -> Result<Json> {
       return personalityChangePlan(recordOrEmpty(args, 0), stringArg(args, 1), textOrEmpty(args, 2),
                                    textOrEmpty(args, 3));
     }},
    // (has value record, value created here, text)
    {"clientInformationChange", "(hasValueRecord?: boolean, valueCreatedHere?: boolean, text?: string) => SlotWrite",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& has = optionalArg(args, 0);
       const Json& created = optionalArg(args, 1);
       return Json(std::string(clientInformationChange(has.is_boolean() && has.get<bool>(),
                                                       created.is_boolean() && created.get<bool>(), textOrEmpty(args, 2))));
     }},
    // (links, client id, site id, now)
    {"hasCurrentSiteLink", "(links: readonly EntityRecord[], clientId: string, siteId: string, now: string) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& links = arg(args, 0);
       if (!links.is_array()) throw ArgumentError{"argument 1 must be a list of records"};
       return Json(hasCurrentSiteLink(links.get_ref<const Json::array_t&>(), stringArg(args, 1), stringArg(args, 2),
                                      stringArg(args, 3)));
     }},
    // (table, key) → [{record, fields}]
    {"groupedColumnFields", "(table: GroupedTable, columnKey: string) => { record: GroupedRecord; fields: string[] }[]",
     [](Session&, const Json& args) -> Result<Json> {
       Json out = Json::array();
       for (const FieldGroup& g : groupedColumnFields(stringArg(args, 0), stringArg(args, 1)))
         out.push_back(Json{{"record", g.record}, {"fields", g.fields}});
       return out;
     }},
    // (table, key, {row|link|site|address: {stored, current}})
    {"groupedCellModified", "(table: GroupedTable, columnKey: string, versions?: GroupedCellVersions) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(groupedCellModified(stringArg(args, 0), stringArg(args, 1), optionalArg(args, 2)));
     }},
};

}  // namespace
}  // namespace client_sheet_ops
}  // namespace vorlane::api
