// Operations over the column catalogues: loading one, its relation chains, the columns the
// configurator offers, relational cell values read through the session's stores, the
// relations a list loads, and the figures of the article, stock and quotation cells.
#include "core_runtime_access.hpp"
#include "vorlane/api/ops.hpp"
#include "vorlane/catalogues/catalogue.hpp"
#include "vorlane/catalogues/cells.hpp"
#include "vorlane/catalogues/configurator.hpp"
#include "vorlane/catalogues/relations.hpp"

namespace vorlane::api {
namespace catalogues_ops {
namespace {

using namespace vorlane::catalogues;

// Builds an owned std::string from the view first, so the JSON value does not depend on the
// characters the view points at.
Json text(std::string_view s) { return Json(std::string(s)); }

// Turns a failed lookup into a thrown ArgumentError, so the handlers can use the catalogue
// directly in an expression. The result is a reference to the catalogue that loadRawCatalog points
// to, not a copy.
const TableCatalog& catalogueArg(const Json& args, std::size_t index) {
  Result<const TableCatalog*> found = loadRawCatalog(stringArg(args, index));
  if (!found) throw ArgumentError{found.error().message};
  // The first dereference unwraps the Result, the second follows the pointer it holds, hence the
  // check just before.
  return **found;
}

// The chains of the catalogue named by argument 0, for the entity of argument `entityIndex`
// (the catalogue's own when absent).
std::shared_ptr<const RelationChains> chainsArg(const Json& args, std::size_t entityIndex) {
  const TableCatalog& catalogue = catalogueArg(args, 0);
  // The test is on the type, not on presence: a number or an object here also falls back to the
  // catalogue's own name instead of being refused.
  const Json& entity = optionalArg(args, entityIndex);
  return buildRelationChains(catalogue, entity.is_string() ? entity.get<std::string>() : std::string(catalogue.name));
}

// Gives what chainsArg gives without an entity, but takes a catalogue already resolved, so a
// handler that also needs the catalogue looks it up once.
std::shared_ptr<const RelationChains> ownChains(const TableCatalog& catalogue) {
  return buildRelationChains(catalogue, catalogue.name);
}

// Null, absent and non-text values all become the empty text, which is what the column functions
// then receive as the language.
std::string languageArg(const Json& args, std::size_t index) {
  const Json& language = optionalArg(args, index);
  return language.is_string() ? language.get<std::string>() : std::string();
}

// Shared by resolveSegment and buildRelationChains, so a step has the same two fields in both
// answers.
Json stepJson(const RelationStep& step) { return Json{{"store", step.store}, {"fk", step.fk}}; }

// Each path becomes a key holding its steps as an array in the order they are followed, so a
// two-step chain gives two {store, fk} objects. A chain without steps keeps its key, with an empty
// array.
Json chainsJson(const RelationChains& chains) {
  Json out = Json::object();
  for (const auto& [path, chain] : chains.entries()) {
    Json steps = Json::array();
    for (const RelationStep& step : chain) steps.push_back(stepJson(step));
    out[path] = std::move(steps);
  }
  return out;
}

// Keeps the order of the offer; an empty offer gives an empty array, not null.
Json columnsJson(const std::vector<OfferedColumn>& columns) {
  Json out = Json::array();
  for (const OfferedColumn& column : columns) out.push_back(toValue(column));
  return out;
}

// Writes optional members only where they mean something. A behaviour of kind None yields just
// {name}, even if argumentOptional is set on it; one with an optional count yields {name,
// argument: "count", optional: true}. A reader must therefore take a missing "optional" as a
// required argument.
Json namesJson(std::span<const BehaviourName> names) {
  Json out = Json::array();
  for (const BehaviourName& b : names) {
    Json entry{{"name", text(b.name)}};
    if (b.argument != ArgumentKind::None) {
      // The last branch takes whatever is neither None, Field nor Template, so a kind added to
      // ArgumentKind needs its own branch here or it will be reported as "count".
      entry["argument"] = b.argument == ArgumentKind::Field ? "field" : b.argument == ArgumentKind::Template ? "template" : "count";
      if (b.argumentOptional) entry["optional"] = true;
    }
    out.push_back(std::move(entry));
  }
  return out;
}

const Record& recordArg(const Json& args, std::size_t index) {
  const Json& record = arg(args, index);
  // The index counts from zero but the message counts from one: index 1 is reported as "argument
  // 2".
  if (!record.is_object()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a record"};
  return record;
}

// Each entry pairs an operation's name and its TypeScript signature with the handler. The
// signature is plain text that the compiler does not compare with the handler, so both must be
// changed together. Handlers report failure in two ways: the argument readers throw ArgumentError,
// while a Result may also carry an error back.
const OpRegistrar registrar{
    {"catalogueNames",
     "() => CatalogueName[]",
     [](Session&, const Json&) -> Result<Json> {
       Json out = Json::array();
       for (const TableCatalog& c : allCatalogues()) out.push_back(text(c.name));
       return out;
     }},
    {"loadRawCatalog",
     "(name: string) => TableCatalog",
     [](Session&, const Json& args) -> Result<Json> {
       Result<const TableCatalog*> found = loadRawCatalog(stringArg(args, 0));
       // Here the lookup error is returned as it stands, instead of being rethrown as an
       // ArgumentError the way catalogueArg does it.
       if (!found) return found.error();
       return toValue(**found);
     }},
    {"catalogueBehaviourNames",
     "() => CatalogueBehaviourNames",
     [](Session&, const Json&) -> Result<Json> {
       Json conditions = Json::object();
       // The lookup is dereferenced without a test, so this relies on queryConditions knowing each
       // name that queryConditionNames lists.
       for (std::string_view name : queryConditionNames()) conditions[std::string(name)] = *queryConditions(name);
       return Json{{"cellTemplates", namesJson(cellTemplateNames())},
                   {"cellEditors", namesJson(cellEditorNames())},
                   {"editablePredicates", namesJson(editablePredicateNames())},
                   {"suggestionsProviders", namesJson(suggestionsProviderNames())},
                   {"bannerButtons", namesJson(bannerButtonNames())},
                   {"queryConditions", std::move(conditions)}};
     }},
    {"resolveSegment",
     "(catalogue: string, segment: string) => { store: string; fk: string } | null",
     [](Session&, const Json& args) -> Result<Json> {
       std::optional<RelationStep> step = resolveSegment(catalogueArg(args, 0), stringArg(args, 1));
       // A segment that leads to no relation is an ordinary answer, null, whereas an unknown
       // catalogue is an argument error.
       return step ? stepJson(*step) : Json(nullptr);
     }},
    // (catalogue, entity?) → {path: [{store, fk}]} in chain order.
    {"buildRelationChains", "(catalogue: string, entity?: string | null) => Record<string, { store: string; fk: string }[]>",
     [](Session&, const Json& args) -> Result<Json> { return chainsJson(*chainsArg(args, 1)); }},
    {"getColumnHeaderLabel",
     "(catalogue: string, key: string, alias?: string | null, language?: string | null) => string",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& alias = optionalArg(args, 2);
       // The catalogue goes on by name and is not resolved through catalogueArg, so an unknown
       // name is left to getColumnHeaderLabel to deal with.
       return Json(getColumnHeaderLabel(stringArg(args, 0), stringArg(args, 1),
                                        alias.is_string() ? alias.get<std::string>() : std::string(),
                                        languageArg(args, 3)));
     }},
    // (catalogue, language?) → the columns offered from related catalogues.
    {"generateRelationalColumns",
     "(catalogue: string, language?: string | null) => RelationalColumnOffer[]",
     [](Session&, const Json& args) -> Result<Json> {
       const TableCatalog& c = catalogueArg(args, 0);
       // The temporary shared pointer from ownChains lives until the end of the full expression,
       // so the chains are still there while the columns are built and converted. Binding a
       // reference to the dereferenced result in a separate statement would lose that.
       return columnsJson(generateRelationalColumns(c, *ownChains(c), languageArg(args, 1)));
     }},
    {"getAllAvailableColumns",
     "(catalogue: string, language?: string | null) => CatalogueColumnOffer[]",
     [](Session&, const Json& args) -> Result<Json> {
       const TableCatalog& c = catalogueArg(args, 0);
       // Same steps as generateRelationalColumns, with the same catalogue serving both as the
       // source of the chains and as the subject; only the function that picks the columns
       // differs.
       return columnsJson(getAllAvailableColumns(c, *ownChains(c), languageArg(args, 1)));
     }},
    {"configuratorOffer",
     "(catalogue: string, language?: string | null) => CatalogueColumnOffer[]",
     [](Session&, const Json& args) -> Result<Json> {
       const TableCatalog& c = catalogueArg(args, 0);
       return columnsJson(configuratorOffer(c, *ownChains(c), languageArg(args, 1)));
     }},
    // (catalogue, row, key): the cell value through the session's store caches; null when
    // there is none (the page's undefined), nothing is requested.
    {"resolveRelationalValue",
     "(catalogue: string, row: EntityRecord, key: string) => unknown",
     [](Session& s, const Json& args) -> Result<Json> {
       // Held in a named variable, so the chains outlive the call that resolves the cell.
       auto chains = ownChains(catalogueArg(args, 0));
       // Fetching the runtime also sets its clock and parameters from the session, so it has to
       // come before the stores are read.
       store::CoreRuntime& core = coreRuntime(s);
       Value value = resolveCellValue(*chains, recordArg(args, 1), stringArg(args, 2), core.stores(), &core.console);
       // JSON has no undefined, so it is sent as null; the caller cannot tell a cell without a
       // value from one that holds null.
       return isUndefined(value) ? Json(nullptr) : value;
     }},
    // (catalogue, visible keys) → {relations, navigationToStore}.
    {"relationsToLoad",
     "(catalogue: string, visibleKeys: readonly string[]) => { relations: string[]; navigationToStore: Record<string, string> }",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& keys = arg(args, 1);
       // Checked before the catalogue is looked up, so when both arguments are wrong the key list
       // is the one reported.
       if (!keys.is_array()) throw ArgumentError{"argument 2 must be a list of column keys"};
       std::vector<std::string> visible;
       // Members that are not texts are skipped without an error: ["a", 3, "b"] asks for "a" and
       // "b".
       for (const Json& key : keys)
         if (key.is_string()) visible.push_back(key.get<std::string>());
       const TableCatalog& c = catalogueArg(args, 0);
       PageRelations relations = relationsToLoad(c, *ownChains(c), visible);
       Json navigation = Json::object();
       // Keyed by segment, so a lookup by navigation name gives the store to read.
       for (const auto& [segment, storeName] : relations.navigationToStore) navigation[segment] = storeName;
       return Json{{"relations", relations.relations}, {"navigationToStore", std::move(navigation)}};
     }},
    {"stockLevelOf",
     "(row: EntityRecord) => StockLevel",
     [](Session&, const Json& args) -> Result<Json> { return text(stockLevelName(stockLevelOf(recordArg(args, 0)))); }},
    {"availableStockCell",
     "(row: EntityRecord) => AvailableStockCell",
     [](Session&, const Json& args) -> Result<Json> { return toValue(availableStockCell(recordArg(args, 0))); }},
    {"minimumQuantityTone",
     "(row: EntityRecord) => QuantityTone",
     [](Session&, const Json& args) -> Result<Json> {
       // The tone is an enumeration; it leaves as its name, as the other tone operations do, so
       // the page compares texts and not numbers.
       return text(quantityToneName(minimumQuantityTone(recordArg(args, 0))));
     }},
    {"maximumStockTone",
     "(row: EntityRecord) => QuantityTone",
     [](Session&, const Json& args) -> Result<Json> {
       return text(quantityToneName(maximumStockTone(recordArg(args, 0))));
     }},
    {"reservedStockTone",
     "(row: EntityRecord) => QuantityTone",
     [](Session&, const Json& args) -> Result<Json> {
       return text(quantityToneName(reservedStockTone(recordArg(args, 0))));
     }},
    {"saleMarginOf", "(row: EntityRecord) => SaleMargin",
     [](Session&, const Json& args) -> Result<Json> { return toValue(saleMarginOf(recordArg(args, 0))); }},
    // (value, row).
    {"purchaseDiscountOf",
     "(purchaseUnitPrice: unknown, row: EntityRecord) => PurchaseDiscount",
     [](Session&, const Json& args) -> Result<Json> {
       // The price may be null or absent and is handed on as it is, while the row must be an
       // object. As the row is the second argument, its refusal reads "argument 2 must be a
       // record".
       return toValue(purchaseDiscountOf(optionalArg(args, 0), recordArg(args, 1)));
     }},
    {"articleMarginAndMark",
     "(article: EntityRecord) => MarginAndMark",
     [](Session&, const Json& args) -> Result<Json> { return toValue(articleMarginAndMark(recordArg(args, 0))); }},
    {"quotationDepositCell",
     "(deposit: unknown, row: EntityRecord) => DepositCell",
     [](Session&, const Json& args) -> Result<Json> {
       // Only the row is checked here; what a missing or non-numeric deposit means is decided by
       // quotationDepositCell.
       return toValue(quotationDepositCell(optionalArg(args, 0), recordArg(args, 1)));
     }},
    {"quotationDiscountCell",
     "(rate: unknown, row: EntityRecord) => DiscountCell",
     [](Session&, const Json& args) -> Result<Json> {
       // Follows the same split as the deposit: the rate passes unchecked, the row must be a
       // record.
       return toValue(quotationDiscountCell(optionalArg(args, 0), recordArg(args, 1)));
     }},
};

}  // namespace
}  // namespace catalogues_ops
}  // namespace vorlane::api
