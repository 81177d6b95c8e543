// Operations over the shared rule services: pricing summaries and margins, price age,
// check plans, contract statuses, catalogues and lookups.
#include "core_runtime_access.hpp"
#include "vorlane/api/ops.hpp"
#include "vorlane/calc/labour_price.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/entities/id.hpp"
#include "vorlane/services/catalogues.hpp"
#include "vorlane/services/check_plans.hpp"
#include "vorlane/services/lookups.hpp"
#include "vorlane/services/price_age.hpp"
#include "vorlane/services/pricing_summary.hpp"
#include "vorlane/services/statuses.hpp"

namespace vorlane::api {
namespace services_ops {
namespace {

using namespace vorlane::services;

// Registers script-callable operations that put a JSON face on the shared rule services. Each
// table entry pairs a name and a signature text with a lambda that reads its positional arguments
// through the small readers above the table, calls one service and shapes the result back into
// JSON. The readers throw ArgumentError with a one-based position when an argument has the wrong
// shape, so the services receive typed input. Most entries depend on their arguments alone; price
// age, check plans and technician exclusion also use the session's clock, parameters, id source or
// stores.
std::string where(std::size_t index) { return "argument " + std::to_string(index + 1); }

// Hands back a reference into args rather than a copy, so the result is usable only while args
// lives. That holds for a whole operation, since the lambdas receive args from their caller.
const Json& objectArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_object()) throw ArgumentError{where(index) + " must be an object"};
  return value;
}

// Borrows the array stored inside args, which lets large record lists reach the services without
// being copied. The array test has to come first: get_ref throws the JSON library's own type error
// on a mismatch, and the caller would lose the message that names the argument.
const std::vector<Value>& listArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_array()) throw ArgumentError{where(index) + " must be a list"};
  return value.get_ref<const Value::array_t&>();
}

// A list of records: every element must be an object.
const std::vector<Value>& recordsArg(const Json& args, std::size_t index) {
  const auto& list = listArg(args, index);
  // Checks the whole list before any of it is used, so a service does not start on a list whose
  // last element is wrong. An empty list passes.
  for (const Value& v : list)
    if (!v.is_object()) throw ArgumentError{where(index) + " must be a list of records"};
  return list;
}

// Reads an optional number where null and absent both mean 0. A value of another type is refused
// rather than converted, so the text "12" raises an error and does not become 12.
double numberArgOr0(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return 0;
  if (!value.is_number()) throw ArgumentError{where(index) + " must be a number"};
  return value.get<double>();
}

// Optional flag: null or absent counts as false, while a number or a text is an error. Compare
// boolMember, which reads a flag inside an object and lets wrong types pass as false.
bool boolArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return false;
  if (!value.is_boolean()) throw ArgumentError{where(index) + " must be a boolean"};
  return value.get<bool>();
}

// Lenient reading of a flag inside an options object. Only a real JSON true gives true; a missing
// member, null, 1 or "true" all give false without an error.
bool boolMember(const Json& object, const char* name) {
  const Json& value = member(object, name);
  return value.is_boolean() && value.get<bool>();
}

// The `brandMargin` value that selects the labour pricing mode; absent is margin mode.
LabourPricingMode modeArg(const Json& args, std::size_t index) { return labourPricingMode(optionalArg(args, index)); }

// A date argument "YYYY-MM-DD", or today's local date on the session's clock when absent.
std::string todayArg(Session& s, const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  // The offset decides which day it is. With utcOffsetMinutes at 120, a nowMs of 22:30 UTC on 31
  // May already falls on 1 June locally. Using the session's clock instead of the machine's keeps
  // the answer repeatable for a given session state.
  if (value.is_null()) return dates::todayIso(FixedClock(s.nowMs, s.utcOffsetMinutes));
  if (!value.is_string()) throw ArgumentError{where(index) + " must be a date text"};
  // The text goes on as it was given; its date format is not checked here.
  return value.get<std::string>();
}

// A value that is not a text and a text that names no known mode both end up as an empty optional,
// so one check and one message cover the two cases. The argument is required: there is no default
// mode.
CheckDedup dedupArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  const auto dedup = value.is_string() ? checkDedupFromText(value.get<std::string>()) : std::nullopt;
  if (!dedup) throw ArgumentError{where(index) + " must be \"labelOnly\" or \"labelAndValues\""};
  return *dedup;
}

// Collects the ids of checks the caller regards as deleted. Null or absent gives an empty set, and
// elements that are not texts are skipped, unlike recordsArg, where one bad element rejects the
// whole list.
DeletedIds deletedArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  DeletedIds out;
  if (value.is_null()) return out;
  if (!value.is_array()) throw ArgumentError{where(index) + " must be a list of ids"};
  for (const Value& id : value)
    if (id.is_string()) out.insert(id.get<std::string>());
  return out;
}

// Builds the pair from typeId and categoryId by position, so the order of the two initialisers
// must follow the fields of CheckTarget. Values keep their JSON type, as no conversion to text
// takes place.
CheckTarget checkTargetArg(const Json& args, std::size_t index) {
  const Json& target = objectArg(args, index);
  // An absent member comes back as a discarded value, the JSON library's marker for no value at
  // all. It is replaced by null so that the services compare and store an ordinary JSON value.
  return {member(target, "typeId").is_discarded() ? Value(nullptr) : member(target, "typeId"),
          member(target, "categoryId").is_discarded() ? Value(nullptr) : member(target, "categoryId")};
}

// Same reading as checkTargetArg, with familyId in the place of typeId. The argument must be an
// object, yet either member may be left out and then counts as null.
TypicalCheckScope scopeArg(const Json& args, std::size_t index) {
  const Json& scope = objectArg(args, index);
  return {member(scope, "familyId").is_discarded() ? Value(nullptr) : member(scope, "familyId"),
          member(scope, "categoryId").is_discarded() ? Value(nullptr) : member(scope, "categoryId")};
}

std::optional<std::string> keyMember(const Json& object, const char* name) {
  const Json& value = member(object, name);
  if (isMissing(value)) return std::nullopt;
  if (!value.is_string()) throw ArgumentError{std::string("slot.") + name + " must be an order key or null"};
  return value.get<std::string>();
}

// Turns the caller's plain {label, values} objects into SourceCheck items in the order given,
// which the import plan then receives. The items own copies of their values, so they do not depend
// on args afterwards.
std::vector<SourceCheck> sourcesArg(const Json& args, std::size_t index) {
  std::vector<SourceCheck> out;
  for (const Value& s : listArg(args, index)) {
    if (!s.is_object()) throw ArgumentError{where(index) + " must be a list of {label, values}"};
    SourceCheck source{member(s, "label").is_discarded() ? Value(nullptr) : member(s, "label"), {}};
    // values is optional: when it is absent or not a list, the source stays in the plan with a
    // label and no values. For example {label: "Pressure"} gives one source with an empty values
    // list.
    const Value& values = member(s, "values");
    if (values.is_array()) source.values.assign(values.begin(), values.end());
    out.push_back(std::move(source));
  }
  return out;
}

// Returns a generator that makes a new id at each call from the runtime's clock and random source,
// so ids repeat when both are set to the same state. The lambda holds the runtime by reference and
// must not outlive the session; here it is passed straight into a planning call.
IdSource idSource(Session& s) {
  store::CoreRuntime& rt = coreRuntime(s);
  return [&rt] { return entities::newId(rt.clock, rt.random()); };
}

// Shared ending of the three planning operations. A failed plan is passed on as its error, and the
// plan is dereferenced only after that test.
Result<Json> planAnswer(const Result<CheckPlan>& plan) {
  if (!plan) return plan.error();
  return toValue(*plan);
}

// Flattens the service's two-part result: labourTime becomes one more key beside those of the
// summary, instead of the summary being nested under its own key.
Json summaryWithTime(const LinesPricingSummary& s) {
  Json out = toValue(s.summary);
  out["labourTime"] = s.labourTime;
  return out;
}

// Rebuilds the constant table as JSON on each call. The enum entryFileKind is sent as its name, so
// callers do not depend on its numeric value.
Json definitionsAnswer() {
  Json out = Json::array();
  for (const auto& row : ACCOUNTING_SOFTWARE_DEFINITIONS) {
    Json extra = Json::array();
    for (std::string_view f : row.extraFields) extra.push_back(f);
    out.push_back(Json{{"name", row.name},
                       {"tag", row.tag},
                       {"extraFields", std::move(extra)},
                       {"entryFileKind", entryFileKindName(row.entryFileKind)}});
  }
  return out;
}

// Reads the three prices in the order pa, pr, pv, which must match the fields of PriceTriple
// because they are filled by position. The argument itself must be an object, but a member from
// which numberOf gets no number counts as 0, so {pa: 10, pv: 15} is read as 10, 0, 15.
PriceTriple tripleArg(const Json& args, std::size_t index) {
  const Json& t = objectArg(args, index);
  const auto read = [&](const char* name) { return numberOf(member(t, name)).value_or(0); };
  return {read("pa"), read("pr"), read("pv")};
}

const OpRegistrar registrar{
    // ---- Pricing summaries and margins.
    {"marginAmount", "(prices: PriceTriple) => number", [](Session&, const Json& args) -> Result<Json> { return Json(marginAmount(tripleArg(args, 0))); }},
    {"marginRateOnCost", "(prices: PriceTriple) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(marginRateOnCost(tripleArg(args, 0))); }},
    {"marginRateOnSale", "(prices: PriceTriple) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(marginRateOnSale(tripleArg(args, 0))); }},
    {"overheadRate", "(prices: PriceTriple) => number", [](Session&, const Json& args) -> Result<Json> { return Json(overheadRate(tripleArg(args, 0))); }},
    {"computeLabourSalePrice", "(line: EntityRecord, brandMargin?: unknown) => number",
     [](Session&, const Json& args) -> Result<Json> {
       // The line is required, while the second argument may be left out and then selects the
       // margin mode through modeArg. The two operations on lists below use the same pair of
       // readers.
       return Json(computeLabourSalePrice(objectArg(args, 0), modeArg(args, 1)));
     }},
    {"summarizeLines", "(lines: readonly EntityRecord[], brandMargin?: unknown) => PricingSummary",
     [](Session&, const Json& args) -> Result<Json> {
       return toValue(summarizeLines(recordsArg(args, 0), modeArg(args, 1)));
     }},
    {"buildPricingSummaryTree", "(lines: readonly EntityRecord[], brandMargin?: unknown) => PricingSummaryTree",
     [](Session&, const Json& args) -> Result<Json> {
       return toValue(buildPricingSummaryTree(recordsArg(args, 0), modeArg(args, 1)));
     }},
    {"computeLinesPricingSummary", "(constructionSiteId: string | null, quotations: readonly EntityRecord[], quotationLines: readonly EntityRecord[]) => LinesPricingSummary",
     [](Session&, const Json& args) -> Result<Json> {
       // The site id is handed over as raw JSON, so null reaches the service as null. The two
       // lists are required, even when empty.
       return summaryWithTime(computeLinesPricingSummary(optionalArg(args, 0), recordsArg(args, 1), recordsArg(args, 2)));
     }},
    {"marginFromPrices", "(lines: readonly EntityRecord[], saleAmount?: number | null, options?: MarginOptions | null) => DocumentMargin",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& options = optionalArg(args, 2);
       // With no options object, MarginOptions keeps its own initial values. With one, both flags
       // are assigned, so a flag the caller leaves out becomes false.
       MarginOptions o;
       if (options.is_object()) {
         o.labourIncludedInSalePrice = boolMember(options, "labourIncludedInSalePrice");
         o.marginOnSale = boolMember(options, "marginOnSale");
       }
       // A saleAmount of null or absent reaches the service as 0; the service cannot tell it from
       // an explicit 0.
       const DocumentMargin m = marginFromPrices(recordsArg(args, 0), numberArgOr0(args, 1), o);
       return Json{{"margin", m.margin}, {"marginPercent", m.marginPercent}};
     }},

    // ---- Price age: the articles are given as a list, the parameters are the session's.
    {"getArticleStalePriceInfo", "(line: EntityRecord, articles: readonly EntityRecord[], today?: string | null) => StalePriceInfo",
     [](Session& s, const Json& args) -> Result<Json> {
       const auto& articles = recordsArg(args, 1);
       // Searches the given list from the start, so the first article wins when two share an Id.
       // Comparison is strict: an Id of 5 does not match the text "5". The pointer returned leads
       // into args, and the lambda captures articles by reference, so both are good only during
       // this operation.
       const ArticleLookup lookup = [&](const Value& id) -> const Record* {
         for (const Value& a : articles)
           if (strictEquals(member(a, "Id"), id)) return &a;
         return nullptr;
       };
       return toValue(getArticleStalePriceInfo(objectArg(args, 0), lookup, s.parameters, todayArg(s, args, 2)));
     }},
    {"isArticleObsolete", "(article: EntityRecord, today?: string | null) => boolean",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(isArticleObsolete(objectArg(args, 0), todayArg(s, args, 1)));
     }},

    // ---- Check plans; new ids come from the session's id source (setIdSeed).
    {"planInterventionCheckImport", "(sources: readonly CheckSource[], target: CheckTarget, dedup: CheckDedup, slot: CheckSlot | null, interventionChecks: readonly EntityRecord[], interventionCheckValues: readonly EntityRecord[], deletedCheckIds?: readonly string[] | null) => CheckPlan",
     [](Session& s, const Json& args) -> Result<Json> {
       // An empty optional means that no slot was given. That differs from a slot object whose two
       // ends are missing, which arrives as a CheckSlot holding two empty keys.
       std::optional<CheckSlot> slot;
       const Json& slotValue = optionalArg(args, 3);
       // {after: "b"} gives a slot with after set to "b" and before empty. A text, number or list
       // here is refused, so a mistaken argument is not quietly treated as no slot.
       if (slotValue.is_object()) slot = CheckSlot{keyMember(slotValue, "after"), keyMember(slotValue, "before")};
       else if (!slotValue.is_null()) throw ArgumentError{"argument 4 must be a slot {after, before} or null"};
       return planAnswer(planInterventionCheckImport(sourcesArg(args, 0), checkTargetArg(args, 1), dedupArg(args, 2),
                                                     slot, recordsArg(args, 4), recordsArg(args, 5),
                                                     deletedArg(args, 6), idSource(s)));
     }},
    {"planInterventionCheckCopy", "(source: CheckTarget, target: CheckTarget, dedup: CheckDedup, interventionChecks: readonly EntityRecord[], interventionCheckValues: readonly EntityRecord[], deletedCheckIds?: readonly string[] | null) => CheckPlan",
     [](Session& s, const Json& args) -> Result<Json> {
       // Source and target are read with the same reader but play different parts, so their order
       // matters. Unlike the import there is no slot argument, which moves the record lists one
       // position earlier.
       return planAnswer(planInterventionCheckCopy(checkTargetArg(args, 0), checkTargetArg(args, 1), dedupArg(args, 2),
                                                   recordsArg(args, 3), recordsArg(args, 4), deletedArg(args, 5),
                                                   idSource(s)));
     }},
    {"planTypicalCheckDuplicate", "(source: TypicalCheckScope, target: TypicalCheckScope, typicalChecks: readonly EntityRecord[], typicalCheckValues: readonly EntityRecord[], deletedCheckIds?: readonly string[] | null) => CheckPlan",
     [](Session& s, const Json& args) -> Result<Json> {
       // Takes no dedup argument: the two scopes are followed directly by the check lists and the
       // optional deleted ids.
       return planAnswer(planTypicalCheckDuplicate(scopeArg(args, 0), scopeArg(args, 1), recordsArg(args, 2),
                                                   recordsArg(args, 3), deletedArg(args, 4), idSource(s)));
     }},

    // ---- Statuses and catalogues.
    {"getContractStatus", "(contract: EntityRecord) => ContractStatus",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(contractStatusName(getContractStatus(objectArg(args, 0))));
     }},
    {"getContractStatusTone", "(contract: EntityRecord) => ContractStatusTone",
     [](Session&, const Json& args) -> Result<Json> { return Json(getContractStatusTone(objectArg(args, 0))); }},
    {"getArticleStockSummary", "(article: EntityRecord) => ArticleStockSummary",
     [](Session&, const Json& args) -> Result<Json> {
       // The summary is computed once and status and tone are both taken from its status, so the
       // two cannot disagree in the answer.
       const StockSummary summary = getArticleStockSummary(objectArg(args, 0));
       return Json{{"status", stockStatusName(summary.status)},
                   {"tone", stockStatusTone(summary.status)},
                   {"available", summary.available},
                   {"minimum", summary.minimum},
                   {"value", summary.value}};
     }},
    {"CONTRACT_STATUS_TONES", "() => Record<ContractStatus, ContractStatusTone>",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::object();
       // The statuses are listed by hand, since C++ cannot walk an enum. A status added to
       // ContractStatus shows up in this table only if it is added here too.
       for (auto status : {ContractStatus::Active, ContractStatus::ActiveCancelled, ContractStatus::Proposed,
                           ContractStatus::Cancelled, ContractStatus::Inactive})
         out[std::string(contractStatusName(status))] = contractStatusTone(status);
       return out;
     }},
    {"ACCOUNTING_SOFTWARE_DEFINITIONS", "() => AccountingSoftwareDefinition[]", [](Session&, const Json&) -> Result<Json> { return definitionsAnswer(); }},
    {"resolveAccountingVisibility", "(tag?: string | null) => AccountingVisibility",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& tag = optionalArg(args, 0);
       // A tag that is null, absent or not a text is not an error; the service is still asked and
       // its answer returned.
       const AccountingVisibility v = resolveAccountingVisibility(tag.is_string() ? tag.get<std::string>() : "");
       Json fields = Json::array();
       for (std::string_view f : v.visibleFields) fields.push_back(f);
       return Json{{"visibleFields", std::move(fields)}, {"entryFileKind", entryFileKindName(v.entryFileKind)}};
     }},
    {"getAccountingSoftwareOptions", "() => AccountingSoftwareOption[]",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::array();
       for (const SelectOption& o : getAccountingSoftwareOptions())
         out.push_back(Json{{"value", o.value}, {"label", o.label}});
       return out;
     }},
    {"ACCEPTED_IMAGE_EXTENSIONS", "() => string[]",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::array();
       for (std::string_view ext : ACCEPTED_IMAGE_EXTENSIONS) out.push_back(ext);
       return out;
     }},
    {"isSupportedImageFile", "(fileName: string) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(isSupportedImageFile(stringArg(args, 0))); }},
    {"withFileExtension", "(baseName: string, fileName: string) => string",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(withFileExtension(stringArg(args, 0), stringArg(args, 1)));
     }},
    {"PRODUCT_ACCOUNT_TYPE", "() => string", [](Session&, const Json&) -> Result<Json> { return Json(PRODUCT_ACCOUNT_TYPE); }},
    {"VAT_RATE_PARAMETER_SLOTS", "() => (string | null)[]",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::array();
       // A slot without a key is sent as null rather than left out, so positions survive: if the
       // second of three slots has no key, the third is still at index 2 for the caller.
       for (const auto& key : VAT_RATE_PARAMETER_SLOTS) out.push_back(key ? Json(*key) : Json(nullptr));
       return out;
     }},
    {"findProductAccountingAccount", "(rows: readonly EntityRecord[], tariffId?: string | null, vatId?: unknown) => EntityRecord | null",
     [](Session&, const Json& args) -> Result<Json> {
       // The tariff and VAT ids go through as raw JSON, null when absent, so the choice of how to
       // match them stays with the service.
       const Record* row = findProductAccountingAccount(recordsArg(args, 0), optionalArg(args, 1), optionalArg(args, 2));
       // The service answers with a pointer to a row, or null when none fits. The row is copied
       // into the answer, which therefore owns its data; no match is an ordinary null result and
       // not an error.
       return row ? *row : Json(nullptr);
     }},

    // ---- Lookups. Suggestions come back in code-point order; the page re-sorts them by
    // its locale's collation.
    {"buildInstallerInformationSlots", "(installerId: string | null, definitions: readonly EntityRecord[], values: readonly EntityRecord[]) => InformationSlot[]",
     [](Session&, const Json& args) -> Result<Json> {
       // The owner id may be null or absent and is passed on as such, while both record lists are
       // required. The client operation below reads its arguments in the same way.
       return toValue(buildInstallerInformationSlots(optionalArg(args, 0), recordsArg(args, 1), recordsArg(args, 2)));
     }},
    {"buildClientInformationSlots", "(clientId: string | null, definitions: readonly EntityRecord[], values: readonly EntityRecord[]) => InformationSlot[]",
     [](Session&, const Json& args) -> Result<Json> {
       return toValue(buildClientInformationSlots(optionalArg(args, 0), recordsArg(args, 1), recordsArg(args, 2)));
     }},
    {"buildEligiblePaymentsQuery", "(deposit: EntityRecord, isNew?: boolean | null) => FilterGroup['Conditions']",
     [](Session&, const Json& args) -> Result<Json> {
       // isNew defaults to false when it is left out, so a caller with a new deposit has to say
       // so.
       return Json(buildEligiblePaymentsQuery(objectArg(args, 0), boolArg(args, 1)));
     }},
    {"computeResidenceContractTotals", "(contracts: readonly EntityRecord[]) => ResidenceContractTotals",
     [](Session&, const Json& args) -> Result<Json> {
       const ResidenceContractTotals t = computeResidenceContractTotals(recordsArg(args, 0));
       return Json{{"count", t.count}, {"total", t.total}, {"average", t.average}};
     }},
    // Reads the session's technicianExclusion and device stores.
    {"getExcludedTechnicians", "(appointment: EntityRecord, geographicalAreaId?: string | null) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       // The context gives the rule access to the engine of this session, so the answer depends on
       // what its stores hold as well as on the arguments. It is a local object and lives only for
       // this call.
       const engine::RuleContext context(coreRuntime(s).engine());
       return Json(getExcludedTechnicians(context, objectArg(args, 0), optionalArg(args, 1)));
     }},
    {"isNotPieceType", "(record: EntityRecord) => boolean", [](Session&, const Json& args) -> Result<Json> { return Json(isNotPieceType(objectArg(args, 0))); }},
};

}  // namespace
}  // namespace services_ops
}  // namespace vorlane::api
