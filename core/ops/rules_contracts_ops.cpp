// Operations of the tariff, device, contract and collective contract helpers that screens
// use to enable their actions, fill their forms and show their totals.
#include <string>
#include <vector>

#include "core_runtime_access.hpp"
#include "vorlane/rules/collective_contracts.hpp"
#include "vorlane/rules/contracts.hpp"
#include "vorlane/rules/devices.hpp"

namespace vorlane::api {
namespace rules_contracts_ops {
namespace {

// Anything but a record is a record without fields.
Json recordArg(const Json& args, std::size_t index) {
  // The result is a copy of the record, not a reference: the fallback Json::object() is a
  // temporary, and a reference to it would dangle as soon as the function returned.
  const Json& value = optionalArg(args, index);
  return value.is_object() ? value : Json::object();
}
// A text argument; anything else reads as the empty text.
std::string textArg(const Json& args, std::size_t index) {
  // Nothing is converted: the number 12 gives the empty text, not "12". The rules below therefore
  // cannot tell a missing text from one of the wrong type.
  const Json& value = optionalArg(args, index);
  return value.is_string() ? value.get<std::string>() : std::string();
}
// A value numberOf cannot read counts as 0, so a missing price, quantity or duration reaches the
// rule exactly as an entered 0 would.
double numberOr0(const Json& args, std::size_t index) { return numberOf(optionalArg(args, index)).value_or(0); }
// The records of a list argument (other members skipped), pointing into `args`.
std::vector<const Record*> recordsArg(const Json& args, std::size_t index) {
  // The pointers stay valid only while `args` is alive and unchanged. The handlers below use them
  // within the call that received `args` and keep none afterwards. The order of the list is kept:
  // [{A}, null, 3, {B}] gives pointers to A and B.
  std::vector<const Record*> out;
  const Json& list = optionalArg(args, index);
  // An argument that is not a list gives an empty vector, the same result as an empty list, and
  // raises no error.
  if (list.is_array())
    for (const auto& r : list)
      if (r.is_object()) out.push_back(&r);
  return out;
}
Json recordList(const std::vector<const Record*>& records) {
  // Starts as an array so that no records gives [] and not null, which a signature promising a
  // list requires.
  Json out = Json::array();
  // Copies each record, so the answer no longer depends on the arguments the pointers lead into.
  // The pointers are dereferenced without a test, so the list must hold no null.
  for (const Record* r : records) out.push_back(*r);
  return out;
}
store::StoreState sessionStore(Session& s, std::string_view endpoint) {
  return store::StoreState(coreRuntime(s).stores().getStoreByName(endpoint));
}

// The table is handed to OpRegistrar while this constant is being initialised, so the handlers are
// reached by their registered names and not by calls in this code. A handler captures nothing:
// what it needs comes from the session or from `args`. The signature is plain text that the
// compiler does not compare with the positions the handler reads, so change the two together.
const OpRegistrar registrar{
    {"canSetTariffConditions", "(tariff: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::canSetTariffConditions(recordArg(args, 0))); }},
    {"canDuplicateDevice", "(device: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::canDuplicateDevice(recordArg(args, 0))); }},
    // (condition rows, tariff id, field, value)
    {"tariffCriterionMatches",
     "(rows: readonly EntityRecord[], tariffId: string, field: string, value: string) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       // The four positions follow the signature. Members of the list that are not records are
       // dropped before the rule sees the rows.
       return Json(rules::tariffCriterionMatches(recordsArg(args, 0), textArg(args, 1), textArg(args, 2),
                                                 textArg(args, 3)));
     }},
    // (contract id): over the session's device and VAT stores.
    {"sumContractDeviceAmounts", "(contractId: string) => { withoutTax: number; vat: number; includingTax: number }",
     [](Session& s, const Json& args) -> Result<Json> {
       // The contract is given only by its id; the amounts come from the session's own stores, so
       // the answer depends on what those two stores hold at the time of the call.
       const rules::ContractAmounts a =
           rules::sumContractDeviceAmounts(textArg(args, 0), sessionStore(s, "device"), sessionStore(s, "vat"));
       return Json{{"withoutTax", a.withoutTax}, {"vat", a.vat}, {"includingTax", a.includingTax}};
     }},
    // (start date, months)
    {"computeContractEndDate", "(startDate: string, months: number) => string",
     [](Session&, const Json& args) -> Result<Json> {
       // A duration that cannot be read as a number is passed on as 0 months, with no error raised
       // here.
       return Json(rules::computeContractEndDate(textArg(args, 0), numberOr0(args, 1)));
     }},
    {"isValidContractDuration", "(months: number | null) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       // The raw value is passed, not numberOr0, so the rule can still tell null from a duration
       // of 0.
       return Json(rules::isValidContractDuration(optionalArg(args, 0)));
     }},
    {"parseLooseNumber", "(text: string) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::parseLooseNumber(textArg(args, 0))); }},
    // (contract id, service id, start date, months, periodicity, annual price, initial price,
    // quantity, total amount, term, invoicing) → {ok, deadlines} or {ok: false, reason}.
    {"generateCollectiveServiceSchedule",
     "(contractId: string, serviceId: string, startDate: string, months: number, periodicity: number, "
     "annualPrice: number, initialPrice: number, quantity: number, totalAmount: number, term: string, "
     "invoicing: string) => { ok: true; deadlines: EntityRecord[] } | { ok: false; reason: 'missing-dates' | 'unsupported-periodicity' }",
     [](Session&, const Json& args) -> Result<Json> {
       // The request is filled purely by position, from 0 to 10. Adding or moving an argument
       // means shifting the indexes here and in the signature together; a number landing in a text
       // position would quietly read as empty.
       rules::ScheduleRequest q;
       q.contractId = textArg(args, 0);
       q.serviceId = textArg(args, 1);
       q.startDate = textArg(args, 2);
       q.months = numberOr0(args, 3);
       q.periodicity = numberOr0(args, 4);
       q.annualPrice = numberOr0(args, 5);
       q.initialPrice = numberOr0(args, 6);
       q.quantity = numberOr0(args, 7);
       q.totalAmount = numberOr0(args, 8);
       q.term = textArg(args, 9);
       q.invoicing = textArg(args, 10);
       rules::ScheduleResult r = rules::generateCollectiveServiceSchedule(q);
       // A refusal is a normal answer, not an error of the operation: the caller tests `ok` and
       // reads `reason`, and no `deadlines` key is present in that case.
       if (!r.ok) return Json{{"ok", false}, {"reason", r.refusal}};
       Json deadlines = Json::array();
       // The loop variable is a non-const reference, so each deadline is moved out of `r` and not
       // copied. `r.deadlines` must not be read after this loop.
       for (auto& d : r.deadlines) deadlines.push_back(std::move(d));
       return Json{{"ok", true}, {"deadlines", std::move(deadlines)}};
     }},
    {"canGenerateCollectiveServiceSchedule", "(service: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canGenerateCollectiveServiceSchedule(recordArg(args, 0)));
     }},
    {"canDeleteCollectiveServiceSchedule", "(service: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canDeleteCollectiveServiceSchedule(recordArg(args, 0)));
     }},
    // (service id, start date, end date, deadlines)
    {"getDeadlinesInServicePeriod",
     "(serviceId: string, startDate: string, endDate: string, "
     "deadlines: readonly EntityRecord[]) => EntityRecord[]",
     [](Session&, const Json& args) -> Result<Json> {
       // The rule gives back pointers to records; recordList copies them into the answer before
       // this call ends and `args` can go away.
       return recordList(rules::getDeadlinesInServicePeriod(textArg(args, 0), textArg(args, 1), textArg(args, 2),
                                                            recordsArg(args, 3)));
     }},
    // (deadlines, start date, end date)
    {"hasDeadlineInServicePeriod",
     "(deadlines: readonly EntityRecord[], startDate: string, endDate: string) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       // The deadlines come first here but last in getDeadlinesInServicePeriod, and there is no
       // service id, so the indexes of the two handlers cannot be swapped or shared.
       return Json(rules::hasDeadlineInServicePeriod(recordsArg(args, 0), textArg(args, 1), textArg(args, 2)));
     }},
    // (campaign id, capacities)
    {"canGenerateInterventionCapacitySlots", "(campaignId: string, capacities: readonly EntityRecord[]) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canGenerateInterventionCapacitySlots(textArg(args, 0), recordsArg(args, 1)));
     }},
};

}  // namespace
}  // namespace rules_contracts_ops
}  // namespace vorlane::api
