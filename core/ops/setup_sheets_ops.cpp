// Operations of the set-up screens: the checks tree of the catalogue and of an intervention
// type, its filters and choices, and the planning set-up computations.
#include "core_runtime_access.hpp"
#include "vorlane/api/ops.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/services/check_tree.hpp"
#include "vorlane/services/planning_setup.hpp"
#include "vorlane/model/written_json.hpp"

namespace vorlane::api {
namespace setup_sheets_ops {
namespace {

using namespace vorlane::services;

// Exposes the set-up screens' computations as named operations: building and filtering check
// trees, offering choices, and sorting or selecting planning data. Arguments are mostly optional
// and fall back to empty lists, objects or texts, whereas a list or object argument of the wrong
// type throws ArgumentError. Records travel in two ways: recordsArg copies them, while refsArg and
// cachedRefs only borrow pointers from the arguments or the session's stores, so those pointers
// must be used before their source changes. Results built as record vectors go back through list.
std::string where(std::size_t index) { return "argument " + std::to_string(index + 1); }

// Null or absent gives an empty vector, so callers may omit the list. The result owns copies of
// the records, which suits services that reorder or hand back what they receive; refsArg avoids
// that cost where reading is enough.
std::vector<Record> recordsArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return {};
  if (!value.is_array()) throw ArgumentError{where(index) + " must be a list of records"};
  for (const Json& v : value)
    if (!v.is_object()) throw ArgumentError{where(index) + " must be a list of records"};
  return std::vector<Record>(value.begin(), value.end());
}

// Reads a list of texts from a value that may come from an argument or from a member, which is why
// the caller supplies the name used in the message. Missing gives an empty list, but one element
// that is not a text rejects the whole list.
std::vector<std::string> textsOf(const Json& value, const std::string& what) {
  std::vector<std::string> out;
  if (isMissing(value)) return out;
  if (!value.is_array()) throw ArgumentError{what + " must be a list of texts"};
  for (const Json& v : value) {
    if (!v.is_string()) throw ArgumentError{what + " must be a list of texts"};
    out.push_back(v.get<std::string>());
  }
  return out;
}

// Lenient, unlike textsOf: a missing member and one of another type both read as an empty text,
// with no error.
std::string textMember(const Json& object, const char* name) {
  const Json& v = member(object, name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

const Json& objectOrEmpty(const Json& args, std::size_t index) {
  static const Json empty = Json::object();
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return empty;
  if (!value.is_object()) throw ArgumentError{where(index) + " must be an object"};
  return value;
}

// {scopes: [...], categories: {scope: [keys]}}
CheckTreeDisplay displayArg(const Json& args, std::size_t index) {
  const Json& d = objectOrEmpty(args, index);
  CheckTreeDisplay out;
  // Both members are optional. A missing scopes gives an empty list, while a scopes that is not a
  // list of texts is an error reported as "display.scopes".
  out.scopes = textsOf(member(d, "scopes"), "display.scopes");
  const Json& categories = member(d, "categories");
  // Each scope name becomes a key of the map: {"s1": ["a", "b"]} gives categories["s1"] the two
  // texts a and b. A categories value that is not an object is passed over, but a bad list inside
  // it still throws.
  if (categories.is_object())
    for (auto it = categories.begin(); it != categories.end(); ++it) out.categories[it.key()] = textsOf(it.value(), "display.categories");
  return out;
}

// {allCategories, unavailable}
CheckTreeTexts textsArg(const Json& args, std::size_t index) {
  const Json& t = objectOrEmpty(args, index);
  return {textMember(t, "allCategories"), textMember(t, "unavailable")};
}

// Takes the vector by value so that the records can be moved into the array instead of copied.
// Order is kept, and an empty vector gives an empty array, not null.
Json list(std::vector<Record> records) {
  Json out = Json::array();
  for (Record& r : records) out.push_back(std::move(r));
  return out;
}

// The records of a list argument read in place.
RecordRefs refsArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  RecordRefs out;
  if (value.is_null()) return out;
  if (!value.is_array()) throw ArgumentError{where(index) + " must be a list of records"};
  out.reserve(value.size());
  for (const Json& v : value) {
    if (!v.is_object()) throw ArgumentError{where(index) + " must be a list of records"};
    // Stores the address of the element inside args, so nothing is copied. The pointers hold only
    // while args is alive and unchanged, which covers the operation that asked for them.
    out.push_back(&v);
  }
  return out;
}

// The records cached in one of the session's stores, in their order.
RecordRefs cachedRefs(Session& s, const char* endpoint) {
  RecordRefs out;
  store::EntityStore* found = coreRuntime(s).stores().getStoreByName(endpoint);
  // An endpoint name without a store is treated like an empty store, so the tree is built from
  // whatever is available.
  if (!found) return out;
  const auto& items = found->data().itemsCache;
  out.reserve(items.size());
  // The cache entries keep ownership and only raw pointers leave here. They must be used before
  // the store's cache changes, so they should not be kept beyond the current operation.
  for (const auto& entry : items) out.push_back(entry.record.get());
  return out;
}

// {familyIds, categoryIds, label}
CheckTreeFilter filterArg(const Json& args, std::size_t index) {
  // An absent filter gives two empty id lists and an empty label. The ids are checked strictly and
  // reported by member name, whereas a label that is not a text is simply read as empty.
  const Json& f = objectOrEmpty(args, index);
  return {textsOf(member(f, "familyIds"), "filter.familyIds"), textsOf(member(f, "categoryIds"), "filter.categoryIds"), textMember(f, "label")};
}

const OpRegistrar registrar{
    // (families, categories, typicalChecks, display, texts)
    {"buildTypicalCheckTree",
     "(families?: readonly EntityRecord[] | null, categories?: readonly EntityRecord[] | null, "
     "typicalChecks?: readonly EntityRecord[] | null, display?: CheckTreeDisplayState | null, "
     "texts?: CheckTreeTexts | null) => CheckTreeNode[]",
     [](Session&, const Json& args) -> Result<Json> {
       // The three lists are borrowed from args, which stays alive until the tree is built; the
       // resulting nodes are then moved into the answer.
       return list(buildTypicalCheckTree(refsArg(args, 0), refsArg(args, 1), refsArg(args, 2), displayArg(args, 3), textsArg(args, 4)));
     }},
    // (display, texts, filter?): the catalogue's tree over the session's checkFamily,
    // deviceCategory and typicalCheck stores, only the nodes the filter keeps when it has one.
    {"typicalCheckTreeView",
     "(display?: CheckTreeDisplayState | null, texts?: CheckTreeTexts | null, "
     "filter?: CheckTreeFilterValue | null) => CheckTreeNode[]",
     [](Session& s, const Json& args) -> Result<Json> {
       // The three lists are gathered first and stay borrowed from the stores until the text is
       // complete, so nothing between here and the return may alter those caches.
       const RecordRefs families = cachedRefs(s, "checkFamily");
       const RecordRefs categories = cachedRefs(s, "deviceCategory");
       const RecordRefs checks = cachedRefs(s, "typicalCheck");
       // The page's answer on every change of the catalogue or of the filter: its text is
       // written as the nodes are found rather than made into records and printed after.
       return writtenJson(typicalCheckTreeText(families, categories, checks, displayArg(args, 0), textsArg(args, 1), filterArg(args, 2)));
     }},
    // (typeId, categories, interventionChecks, display, texts)
    {"buildInterventionCheckTree",
     "(typeId: string, categories?: readonly EntityRecord[] | null, "
     "interventionChecks?: readonly EntityRecord[] | null, display?: CheckTreeDisplayState | null, "
     "texts?: CheckTreeTexts | null) => CheckTreeNode[]",
     [](Session&, const Json& args) -> Result<Json> {
       // The type id is required, while the lists, display and texts may be left out. Records are
       // copied here, in contrast to the catalogue's tree above.
       return list(buildInterventionCheckTree(stringArg(args, 0), recordsArg(args, 1), recordsArg(args, 2), displayArg(args, 3), textsArg(args, 4)));
     }},
    // (nodes, {familyIds, categoryIds, label})
    {"filterCheckTree",
     "(nodes?: readonly CheckTreeNode[] | null, filter?: CheckTreeFilterValue | null) => CheckTreeNode[]",
     [](Session&, const Json& args) -> Result<Json> {
       const RecordRefs nodes = refsArg(args, 0);
       // The result is read by position alongside nodes: for three nodes marked true, false, true,
       // the loop returns the first and the third. The decision is made over the whole list at
       // once, before any node is copied, and the original order is kept.
       const auto keep = checkTreeKept(nodes, filterArg(args, 1));
       Json out = Json::array();
       for (std::size_t i = 0; i < nodes.size(); ++i)
         if (keep[i]) out.push_back(*nodes[i]);
       return out;
     }},
    {"checkLabelSuggestions", "(checks: readonly EntityRecord[] | null, text: string) => string[]",
     [](Session&, const Json& args) -> Result<Json> { return Json(checkLabelSuggestions(recordsArg(args, 0), stringArg(args, 1))); }},
    // (categories, presentKeys, texts)
    {"checkCategoryOptions",
     "(categories?: readonly EntityRecord[] | null, presentKeys?: readonly string[] | null, "
     "texts?: CheckTreeTexts | null) => ChoiceOption[]",
     [](Session&, const Json& args) -> Result<Json> {
       // where(1) yields "argument 2", so a bad key list is reported by its position; the texts
       // fall back to empty when absent.
       return list(checkCategoryOptions(recordsArg(args, 0), textsOf(optionalArg(args, 1), where(1)), textsArg(args, 2)));
     }},
    {"categoryOfNodeId", "(nodeId: string) => string | null",
     [](Session&, const Json& args) -> Result<Json> { return categoryOfNodeId(stringArg(args, 0)); }},

    // ({scheduleGraduation, scheduleStartMorning, ...}): the company parameters by name.
    {"hourlyCapacityLabels", "(parameters?: ScheduleParameters | null) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& p = objectOrEmpty(args, 0);
       // The five texts are passed by position, first the graduation, then start and end of the
       // morning, then start and end of the afternoon. They are all texts, so swapping two would
       // still compile. Without parameters all five are empty.
       return Json(hourlyCapacityLabels({textMember(p, "scheduleGraduation"), textMember(p, "scheduleStartMorning"),
                                         textMember(p, "scheduleEndMorning"), textMember(p, "scheduleStartAfternoon"),
                                         textMember(p, "scheduleEndAfternoon")}));
     }},
    {"sortCapacityRows", "(rows?: readonly EntityRecord[] | null) => EntityRecord[]",
     [](Session&, const Json& args) -> Result<Json> { return list(sortCapacityRows(recordsArg(args, 0))); }},
    // (technicians, exclusions, areaIds, interventionTypeIds)
    {"selectPlannableTechnicians",
     "(technicians?: readonly EntityRecord[] | null, exclusions?: readonly EntityRecord[] | null, "
     "areaIds?: readonly string[] | null, interventionTypeIds?: readonly string[] | null) => ChoiceOption[]",
     [](Session&, const Json& args) -> Result<Json> {
       // Technicians and exclusions are copied lists of records; the area and intervention type
       // ids are optional lists of texts, empty when left out. An id list of the wrong type is
       // reported as argument 3 or 4.
       return list(selectPlannableTechnicians(recordsArg(args, 0), recordsArg(args, 1), textsOf(optionalArg(args, 2), where(2)),
                                              textsOf(optionalArg(args, 3), where(3))));
     }},
    {"eligibleTechnicianIdsForZone",
     "(technicians: readonly EntityRecord[] | null, exclusions: readonly EntityRecord[] | null, "
     "areaId: string) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       // Works for a single area, whose id is required, and returns plain ids rather than the
       // choice options of the operation above.
       return Json(eligibleTechnicianIdsForZone(recordsArg(args, 0), recordsArg(args, 1), stringArg(args, 2)));
     }},
    {"sortBreakHours", "(breaks?: readonly EntityRecord[] | null) => EntityRecord[]",
     [](Session&, const Json& args) -> Result<Json> { return list(sortBreakHours(recordsArg(args, 0))); }},
    // (expirationDate, today): today is the session's local date when absent.
    {"certificateExpiresSoon", "(expirationDate?: string | null, today?: string | null) => boolean",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& date = optionalArg(args, 0);
       // Only null or absent falls back to the session's clock and offset, so a caller can ask
       // about another day by passing it.
       const std::string today = optionalArg(args, 1).is_null() ? dates::todayIso(FixedClock(s.nowMs, s.utcOffsetMinutes)) : stringArg(args, 1);
       // The type test comes first and short-circuits: a certificate without an expiration text
       // answers false, and the service is not called for it.
       return Json(date.is_string() && certificateExpiresSoon(date.get<std::string>(), today));
     }},
};

}  // namespace
}  // namespace setup_sheets_ops
}  // namespace vorlane::api
