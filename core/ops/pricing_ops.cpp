// Operations over the price chain, document totals, due dates and contract billing.
#include "vorlane/api/ops.hpp"
#include "vorlane/calc/contract_billing.hpp"
#include "vorlane/calc/due_dates.hpp"
#include "vorlane/calc/price_chain.hpp"
#include "vorlane/calc/rule_origin.hpp"
#include "vorlane/calc/totals.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/model/providers.hpp"
#include "vorlane/store/entity_store.hpp"
#include "vorlane/store/vat_breakdown.hpp"

namespace vorlane::api {
namespace pricing_ops {
namespace {

// Names an argument for error messages, counting from one: index 2 gives "argument 3".
std::string where(std::size_t index) { return "argument " + std::to_string(index + 1); }

// The result is a reference, not a copy, so it must not be kept beyond the life of the arguments.
const Json& objectArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_object()) throw ArgumentError{where(index) + " must be an object"};
  return value;
}

// An object or nothing (null or absent).
const Json* optionalObjectArg(const Json& args, std::size_t index) {
  // The null pointer lets a caller tell "not given" from an empty object, which is returned as a
  // valid pointer. That pointer refers into the arguments and lasts as long as they do.
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return nullptr;
  if (!value.is_object()) throw ArgumentError{where(index) + " must be an object or null"};
  return &value;
}

// Null or absent reads as false. Other types are refused rather than converted, so 1 or "true"
// throws.
bool boolArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return false;
  if (!value.is_boolean()) throw ArgumentError{where(index) + " must be a boolean"};
  return value.get<bool>();
}

// The fallback stands in for a missing member alone: a member present as "" is returned as "", not
// replaced. A caller that needs a non-empty text must check for it, as aggregate does.
std::string textMember(const Json& object, const char* name, std::string fallback = {}) {
  const Json& value = member(object, name);
  if (isMissing(value)) return fallback;
  if (!value.is_string()) throw ArgumentError{std::string(name) + " must be a text"};
  return value.get<std::string>();
}

// A missing member gives the fallback, but a number written as a text, such as "12", throws
// instead of being converted.
double numberMember(const Json& object, const char* name, double fallback) {
  const Json& value = member(object, name);
  if (isMissing(value)) return fallback;
  if (!value.is_number()) throw ArgumentError{std::string(name) + " must be a number"};
  return value.get<double>();
}

bool boolMember(const Json& object, const char* name) {
  const Json& value = member(object, name);
  if (isMissing(value)) return false;
  if (!value.is_boolean()) throw ArgumentError{std::string(name) + " must be a boolean"};
  return value.get<bool>();
}

// A field map is either the name of a price-chain rule or an object {role: field, ...,
// labourFields: [...]}.
calc::PriceChainFieldMap fieldMapArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  // A known rule name gives a copy of that rule's map, so the caller can hold it freely. An
  // unknown name throws here and is not tried as anything else.
  if (value.is_string()) {
    const calc::PriceChainFieldMap* known = calc::priceChainFieldMapByName(value.get<std::string>());
    if (!known) throw ArgumentError{where(index) + ": no price chain named " + value.get<std::string>()};
    return *known;
  }
  if (!value.is_object()) throw ArgumentError{where(index) + " must be a rule name or a field map"};
  using M = calc::PriceChainFieldMap;
  // Each row ties a key of the given object to the member of the map it fills. The reading loop
  // and the check for unknown keys both go through this table, so a role added here is read and
  // accepted alike.
  static const std::pair<const char*, std::optional<std::string> M::*> kRoles[] = {
      {"publicPrice", &M::publicPrice}, {"supplierDiscount", &M::supplierDiscount},
      {"purchasePrice", &M::purchasePrice}, {"overheadCost", &M::overheadCost},
      {"costPrice", &M::costPrice},     {"marginRate", &M::marginRate},
      {"markUpRate", &M::markUpRate},   {"salePrice", &M::salePrice},
      {"discount", &M::discount},       {"netPrice", &M::netPrice},
      {"quantity", &M::quantity},       {"amount", &M::amount}};
  M map;
  for (const auto& [name, role] : kRoles) {
    const Json& field = member(value, name);
    // A role that is missing stays unset in the map; it is not an error. For example {"salePrice":
    // "Price"} sets salePrice to "Price" and leaves the other eleven roles empty.
    if (isMissing(field)) continue;
    if (!field.is_string()) throw ArgumentError{std::string("field map role ") + name + " must be a field name"};
    map.*role = field.get<std::string>();
  }
  // Held apart from the table because it is a list, not a single optional name. When it is missing
  // the list in the map stays as constructed.
  const Json& labour = member(value, "labourFields");
  if (!isMissing(labour)) {
    if (!labour.is_array()) throw ArgumentError{"labourFields must be a list of field names"};
    for (const Json& field : labour) {
      if (!field.is_string()) throw ArgumentError{"labourFields must be a list of field names"};
      map.labourFields.push_back(field.get<std::string>());
    }
  }
  // A second pass over the keys refuses those that are neither a role nor labourFields. Without it
  // a misspelt key such as "saleprice" would be passed over in silence and the price chain would
  // run with that role unset.
  for (const auto& entry : value.items()) {
    bool known = entry.key() == "labourFields";
    for (const auto& [name, role] : kRoles) known = known || entry.key() == name;
    if (!known) throw ArgumentError{"field map has no role " + entry.key()};
  }
  return map;
}

// {labourCost, currencyCode, previous}; `previous` stays owned by the arguments.
calc::PriceChainOptions chainOptionsArg(const Json& args, std::size_t index) {
  calc::PriceChainOptions options;
  const Json* value = optionalObjectArg(args, index);
  // With no options given, the defaults of PriceChainOptions itself apply. The fallbacks below, 0
  // and "EUR", come into play when an object is given but lacks the member.
  if (!value) return options;
  options.labourCost = numberMember(*value, "labourCost", 0);
  options.currencyCode = textMember(*value, "currencyCode", "EUR");
  const Json& previous = member(*value, "previous");
  if (!isMissing(previous)) {
    if (!previous.is_object()) throw ArgumentError{"previous must be a record"};
    // This is a pointer into the arguments, so the options must be used while these are alive. The
    // handlers below do so within the same call.
    options.previous = &previous;
  }
  return options;
}

// Checks the field maps and turns the plain data of the options into the callbacks that the
// calculation expects. Some bad input throws ArgumentError through the helpers, and some is
// returned as an invalidArgument result.
Result<Json> aggregate(const Json& args) {
  const Json& lines = arg(args, 0);
  if (!lines.is_array()) return invalidArgument("aggregateLinesToParent: argument 1 must be a list of lines");
  const Json& lineMap = objectArg(args, 2);
  const Json& headerMap = objectArg(args, 3);
  const calc::LineTotalsFields lineFields{textMember(lineMap, "parentFk"), textMember(lineMap, "amount")};
  const calc::HeaderTotalsFields headerFields{textMember(headerMap, "totalHT"), textMember(headerMap, "totalVat"),
                                              textMember(headerMap, "totalTTC")};
  // textMember gives "" for a missing name, so this one test catches names left out as well as
  // names given empty.
  if (lineFields.parentFk.empty() || lineFields.amount.empty() || headerFields.totalHT.empty() ||
      headerFields.totalVat.empty() || headerFields.totalTTC.empty())
    return invalidArgument("aggregateLinesToParent: the field maps need parentFk, amount, totalHT, totalVat and totalTTC");

  // The lookups are data here: {vatRates: {vatId: rate}, vatIdField, excludedIds: [...]}.
  calc::AggregateOptions options;
  // Without options, neither callback is set and the calculation runs on the defaults of
  // AggregateOptions.
  const Json* given = optionalObjectArg(args, 4);
  if (given) {
    options.currencyCode = textMember(*given, "currencyCode", "EUR");
    const Json& rates = member(*given, "vatRates");
    if (!isMissing(rates)) {
      if (!rates.is_object()) return invalidArgument("aggregateLinesToParent: vatRates must be an object");
      const std::string vatField = textMember(*given, "vatIdField", "VatId");
      // vatField is captured by copy because it is local to this block and gone by the time the
      // calculation calls back. rates refers into the arguments, which outlive the call, so a
      // reference is enough.
      options.getVatRate = [&rates, vatField](const Record& line) {
        auto id = textOf(member(line, vatField));
        // A line without a readable VAT id, or whose id has no numeric rate, counts at rate 0
        // instead of failing. With vatRates {"v1": 20}, a line whose VatId is "v1" gets 20.
        return id ? numberOf(member(rates, *id)).value_or(0.0) : 0.0;
      };
    }
    const Json& excluded = member(*given, "excludedIds");
    if (!isMissing(excluded)) {
      if (!excluded.is_array()) return invalidArgument("aggregateLinesToParent: excludedIds must be a list");
      // The ids are compared as they stand through strictEquals, not first turned into texts as
      // the VAT lookup does. The list is searched from the start for each line asked about.
      options.shouldExclude = [&excluded](const Record& line) {
        const Value& id = member(line, "Id");
        for (const Json& e : excluded)
          if (strictEquals(e, id)) return true;
        return false;
      };
    }
  }
  // get_ref hands over the array without copying the lines. It requires the value to be an array,
  // which the check at the top of the function ensures.
  return calc::aggregateLinesToParent(lines.get_ref<const Value::array_t&>(), arg(args, 1), lineFields, headerFields,
                                      options);
}

// Stricter than a filter: one element that is not a text refuses the whole list. `what` names the
// list in the message.
std::vector<std::string> namesArg(const Json& value, const char* what) {
  if (!value.is_array()) throw ArgumentError{std::string(what) + " must be a list of field names"};
  std::vector<std::string> names;
  for (const Json& name : value) {
    if (!name.is_string()) throw ArgumentError{std::string(what) + " must be a list of field names"};
    names.push_back(name.get<std::string>());
  }
  return names;
}

// The log is given as entries in the page's form ({type, entity, itemId, field,
// triggeredBy, computed}); null stands for no transaction.
Result<Json> ruleOrigin(const Json& args) {
  const Json& log = arg(args, 0);
  const std::string entity = stringArg(args, 1);
  // An absent or null item id becomes the empty string, which is what the calculation receives.
  const std::string itemId = optionalArg(args, 2).is_null() ? std::string() : stringArg(args, 2);
  const std::string field = stringArg(args, 3);
  const std::vector<std::string> triggers = namesArg(arg(args, 4), "chainTriggers");
  std::optional<std::vector<std::string>> priceFields;
  // Keeps "not given" apart from an empty list: the first ends up as a null pointer in the last
  // call, the second as a pointer to an empty vector.
  if (!optionalArg(args, 5).is_null()) priceFields = namesArg(args[5], "priceFields");
  // The arguments have all been read by now, so a malformed chainTriggers or priceFields is
  // refused even when there is no log.
  if (log.is_null()) return Json(calc::isRuleOriginatedChange(nullptr, entity, itemId, field, triggers));
  if (!log.is_array()) return invalidArgument("isRuleOriginatedChange: argument 1 must be a list of log entries or null");

  // The calculation reads a transaction, so one is built here merely to carry the given entries.
  // No engine runs, and the clock stands still at 0.
  FixedClock clock{0};
  engine::ConsoleSink console;
  engine::TransactionContext txn("log", &clock, &console);
  // The types an entry may have. Their texts come from logTypeName, so a new type must be added
  // here before it is accepted, but its name is not written twice.
  static constexpr engine::LogType kTypes[] = {
      engine::LogType::RuleStart, engine::LogType::RuleSkipped, engine::LogType::RuleEnd,
      engine::LogType::CascadeDetected, engine::LogType::CascadeSkippedSameRule,
      engine::LogType::CascadeSkippedNoChange, engine::LogType::Update};
  for (const Json& given : log) {
    if (!given.is_object()) return invalidArgument("isRuleOriginatedChange: a log entry is an object");
    engine::RuleLogEntry entry;
    const std::string type = textMember(given, "type");
    bool known = false;
    for (engine::LogType t : kTypes)
      if (type == engine::logTypeName(t)) entry.type = t, known = true;
    // One unknown type refuses the whole call; dropping the entry could change the answer without
    // notice.
    if (!known) return invalidArgument("isRuleOriginatedChange: unknown log entry type " + type);
    entry.entity = textMember(given, "entity");
    entry.itemId = textMember(given, "itemId");
    entry.field = textMember(given, "field");
    entry.triggeredBy = textMember(given, "triggeredBy");
    const Json& computed = member(given, "computed");
    if (!isMissing(computed)) entry.computed = computed;
    // Entries are logged in the order of the list, so the caller must give them in the order they
    // happened.
    txn.log(std::move(entry));
  }
  return Json(calc::isRuleOriginatedChange(&txn, entity, itemId, field, triggers, priceFields ? &*priceFields : nullptr));
}

// Runs the sync against a RateAmount store loaded with the given rows and answers the
// store's events and the document's rows afterwards:
// [fkField, documentId, entries [{vatId, ht}], vatRates {vatId: rate}, rows].
Result<Json> syncRates(const Json& args) {
  const std::string fkField = stringArg(args, 0);
  const Json& documentId = arg(args, 1);
  const Json& givenEntries = arg(args, 2);
  const Json* rates = optionalObjectArg(args, 3);
  const Json& rows = arg(args, 4);
  // Checked before the loops below and before the rows are converted to records, both of which
  // take a list for granted.
  if (!givenEntries.is_array() || !rows.is_array())
    return invalidArgument("syncRateAmounts: the entries and the rows are lists");
  std::vector<calc::BreakdownEntry> entries;
  for (const Json& e : givenEntries) {
    if (!e.is_object()) return invalidArgument("syncRateAmounts: an entry is {vatId, ht}");
    const Json& ht = member(e, "ht");
    // A missing ht is accepted and passed on through numberOf, not set to 0 here, while a text is
    // refused. The vatId is handed over unchecked.
    if (!isMissing(ht) && !ht.is_number()) return invalidArgument("syncRateAmounts: ht must be a number or null");
    entries.push_back({member(e, "vatId"), numberOf(ht)});
  }

  // Everything from here on is local to the call: the session is not even passed in, so its stores
  // stay untouched. The registry is left without rules. The order of declaration matters too,
  // since locals are destroyed in reverse and the engine and stores must go before what they were
  // built from.
  FixedClock clock{0};
  SeededRandom random{1};
  engine::RuleRegistry registry;
  engine::StoreEventBus bus;
  engine::ConsoleSink console;
  engine::RuleEngine engine{registry, bus, console, clock, random};
  store::StoreRegistry stores{engine};
  int nextId = 0;
  // New rows get predictable ids, "rateAmount-1", "rateAmount-2" and so on, starting again with
  // each call, so the same input gives the same ids.
  stores.hooks().newId = [&nextId] { return "rateAmount-" + std::to_string(++nextId); };
  // Must come before the lookup on the next line, whose result is dereferenced without a test.
  stores.declareEndpoints({"rateAmount"});
  store::EntityStore& rateAmounts = *stores.getStoreByName("rateAmount");
  if (Status loaded = rateAmounts.loadRecords(rows.get<std::vector<Record>>()); !loaded.ok()) return loaded.error();

  Json events = Json::array();
  // Subscribed after the rows are loaded, so the answer holds the events of the sync and not those
  // of the loading.
  bus.subscribe([&events](const Value& e) {
    Json brief = Json::object();
    brief["kind"] = e["kind"];
    brief["id"] = e["id"];
    // The updates member is copied when the event carries one and is otherwise left out of the
    // answer, matching its optional place in the signature.
    if (e.contains("updates")) brief["updates"] = e["updates"];
    events.push_back(std::move(brief));
  });
  // The pointer is captured by value and may be null. With no rates, an unreadable id or an id
  // without a numeric rate, the rate is 0.
  const calc::VatRateOf rateOf = [rates](const Value& vatId) {
    auto id = textOf(vatId);
    return rates && id ? numberOf(member(*rates, *id)).value_or(0.0) : 0.0;
  };
  auto txn = engine.createTransactionContext();
  // A failed sync returns its error alone; events already collected are dropped with the locals.
  if (Status s = calc::syncRateAmounts(fkField, documentId, entries, rateOf, rateAmounts, *txn); !s.ok())
    return s.error();

  Json after = Json::array();
  const store::StoreData& data = rateAmounts.data();
  // Rows of other documents may have been loaded as well, so the foreign key is compared again
  // here. Rows marked as deleted can still be in the cache and are left out by their id.
  for (const auto& [id, row] : data.itemsCache)
    if (strictEquals(member(*row, fkField), documentId) && !data.deletedItemIds.contains(id)) after.push_back(*row);
  return Json{{"events", events}, {"rows", after}};
}

const OpRegistrar registrar{
    {"applyPriceChain",
     "(record: EntityRecord, changedField: string, fields: string | PriceChainFieldMap, "
     "options?: PriceChainOptions | null) => EntityRecord",
     [](Session&, const Json& args) -> Result<Json> {
       // Read before the other arguments, so faulty options are reported first. Among the
       // arguments of the call below C++ fixes no order, so which of several bad ones is reported
       // is not guaranteed.
       const calc::PriceChainOptions options = chainOptionsArg(args, 3);
       return calc::applyPriceChain(objectArg(args, 0), stringArg(args, 1), fieldMapArg(args, 2), options);
     }},
    {"reconcilePriceChainRates",
     "(record: EntityRecord, fields: string | PriceChainFieldMap, "
     "options?: PriceChainOptions | null) => EntityRecord",
     [](Session&, const Json& args) -> Result<Json> {
       const calc::PriceChainOptions options = chainOptionsArg(args, 2);
       return calc::reconcilePriceChainRates(objectArg(args, 0), fieldMapArg(args, 1), options);
     }},
    {"priceChainPriceFields", "(fields: string | PriceChainFieldMap) => string[]",
     [](Session&, const Json& args) -> Result<Json> { return Json(calc::priceChainPriceFields(fieldMapArg(args, 0))); }},
    {"marginRateFromPrices", "(sale: number, cost: number) => number",
     [](Session&, const Json& args) -> Result<Json> {
       // Sale comes first and cost second; swapping them raises no error, as both are plain
       // numbers.
       return Json(calc::marginRateFromPrices(numberArg(args, 0), numberArg(args, 1)));
     }},
    {"overheadRateFromPrices", "(cost: number, purchase: number) => number",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(calc::overheadRateFromPrices(numberArg(args, 0), numberArg(args, 1)));
     }},
    {"markupRateFromPrices", "(sale: number, cost: number) => number",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(calc::markupRateFromPrices(numberArg(args, 0), numberArg(args, 1)));
     }},
    {"saleFromMargin",
     "(cost: number, margin: number, labourCost?: number | null, currency?: string | null) => number",
     [](Session&, const Json& args) -> Result<Json> {
       // Null or absent means no labour cost, the same as passing 0. The currency likewise falls
       // back to "EUR", as it does in the options of the price chain.
       const double labour = optionalArg(args, 2).is_null() ? 0.0 : numberArg(args, 2);
       const std::string currency = optionalArg(args, 3).is_null() ? std::string("EUR") : stringArg(args, 3);
       return Json(calc::saleFromMargin(numberArg(args, 0), numberArg(args, 1), labour, currency));
     }},
    {"aggregateLinesToParent",
     "(lines: readonly EntityRecord[], parentId: string | number | null, "
     "lineFields: { parentFk: string; amount: string }, "
     "headerFields: { totalHT: string; totalVat: string; totalTTC: string }, "
     "options?: { currencyCode?: string; vatRates?: Record<string, number>; vatIdField?: string; "
     "excludedIds?: readonly (string | number)[] } | null) => Record<string, number>",
     [](Session&, const Json& args) -> Result<Json> { return aggregate(args); }},
    {"syncRateAmounts",
     "(fkField: string, documentId: string | number, "
     "entries: readonly { vatId: string | null; ht: number | null }[], "
     "vatRates: Record<string, number> | null, rows: readonly EntityRecord[]) => "
     "{ events: { kind: string; id: string; updates?: EntityRecord }[]; rows: EntityRecord[] }",
     [](Session&, const Json& args) -> Result<Json> { return syncRates(args); }},
    {"isRuleOriginatedChange",
     "(log: readonly RuleLogEntry[] | null, entity: string, itemId: string | null, field: string, "
     "chainTriggers: readonly string[], priceFields?: readonly string[] | null) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return ruleOrigin(args); }},
    {"computeDueDate",
     "(date: string, paymentMethod?: EntityRecord | null, paymentDay?: number | null, "
     "firstInstallment?: boolean | null) => string",
     [](Session&, const Json& args) -> Result<Json> {
       const std::string date = stringArg(args, 0);
       // No payment day is passed on as 0, so null, absent and 0 are the same to the calculation.
       const double paymentDay = optionalArg(args, 2).is_null() ? 0.0 : numberArg(args, 2);
       auto due = calc::computeDueDate(date, optionalObjectArg(args, 1), paymentDay, boolArg(args, 3));
       // An empty result is taken to mean that the date could not be read, and the message quotes
       // the text as given.
       if (!due) return invalidArgument("computeDueDate: not a date: " + date);
       return Json(*due);
     }},
    {"getContractLabel",
     "(client: EntityRecord | null, contract: EntityRecord, contractType?: EntityRecord | null, "
     "options?: { isPlanningVersion?: boolean; isInvoicingContract?: boolean; "
     "formatInvoiceByType?: boolean } | null) => string",
     [](Session&, const Json& args) -> Result<Json> {
       // Options not given leave the struct's own defaults, whereas an options object sets all
       // three flags, with false for the missing ones.
       calc::ContractLabelOptions options;
       if (const Json* given = optionalObjectArg(args, 3)) {
         options.isPlanningVersion = boolMember(*given, "isPlanningVersion");
         options.isInvoicingContract = boolMember(*given, "isInvoicingContract");
         options.formatInvoiceByType = boolMember(*given, "formatInvoiceByType");
       }
       // The client may be null and is then replaced by an empty object, because the label
       // function takes a record in that place. The temporary lives until the call ends. The
       // contract type keeps its null pointer instead.
       const Json* client = optionalObjectArg(args, 0);
       return Json(calc::getContractLabel(client ? *client : Json::object(), objectArg(args, 1),
                                          optionalObjectArg(args, 2), options));
     }},
    {"computeContractAmountToInvoice",
     "(amount: number | null, contract: EntityRecord, contractType?: EntityRecord | null, "
     "isAppointment?: boolean | null) => number",
     [](Session&, const Json& args) -> Result<Json> {
       // A null amount is computed as 0 instead of being refused, but the contract itself must be
       // an object.
       const double amount = optionalArg(args, 0).is_null() ? 0.0 : numberArg(args, 0);
       return Json(calc::computeContractAmountToInvoice(amount, objectArg(args, 1), optionalObjectArg(args, 2),
                                                        boolArg(args, 3)));
     }},
};

}  // namespace
}  // namespace pricing_ops
}  // namespace vorlane::api
