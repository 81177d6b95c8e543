// Operations over planning views: the defaults and options of the configurator, the older
// field names, their content and the view a planning page opens with.
#include "vorlane/api/ops.hpp"
#include "vorlane/views/planning_view.hpp"

namespace vorlane::api {
namespace planning_view_ops {
namespace {

// An empty list gives an empty JSON array, not null; the order and any repeated keys are kept.
Json textList(const std::vector<std::string>& keys) {
  Json out = Json::array();
  for (const auto& key : keys) out.push_back(key);
  return out;
}

// Reads an optional list of texts. Null or absent gives an empty list and a value that is not a
// list throws, with the position counted from one: index 0 is reported as "argument 1".
std::vector<std::string> textsArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  std::vector<std::string> out;
  if (value.is_null()) return out;
  if (!value.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a list"};
  // Elements that are not texts are skipped without an error, so ["a", 3, "b"] gives "a" and "b".
  for (const auto& e : value)
    if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

Json optionsJson(const std::vector<views::PlanningOption>& options) {
  Json out = Json::array();
  for (const auto& o : options) out.push_back(Json{{"value", o.value}, {"labelKey", o.labelKey}});
  return out;
}

// Each row holds the operation's name, its signature as the page sees it, and the handler. A
// handler unpacks the JSON arguments, calls the views function and packs the answer.
const OpRegistrar registrar{
    {"planningViewDefaults",
     "() => PlanningViewDefaults",
     [](Session&, const Json&) -> Result<Json> {
       // An older name with no current key stays in the object with null, so a reader can tell it
       // from a name that is not in the list at all.
       Json legacy = Json::object();
       for (const auto& l : views::legacyPlanningFieldKeys())
         legacy[std::string(l.name)] = l.key ? Json(std::string(*l.key)) : Json(nullptr);
       return Json{{"entityName", views::PLANNING_ENTITY_NAME},
                   {"listType", views::PLANNING_LIST_TYPE},
                   {"appointmentAddressPath", views::APPOINTMENT_ADDRESS_PATH},
                   {"generalSettings", views::defaultGeneralSettings()},
                   {"eventFields", textList(views::defaultEventFields())},
                   {"infoFields", textList(views::defaultInfoFields())},
                   {"layoutModeOptions", optionsJson(views::layoutModeOptions())},
                   {"slotDurationOptions", optionsJson(views::slotDurationOptions())},
                   {"legacyFieldKeys", legacy}};
     }},
    {"normalizePlanningFieldKeys",
     "(keys: readonly string[] | null) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       // Null or an absent argument reaches the normalizer as an empty list, so it answers for "no
       // keys" too.
       return textList(views::normalizePlanningFieldKeys(textsArg(args, 0)));
     }},
    {"defaultPlanningViewContent",
     "() => PlanningViewContent",
     [](Session&, const Json&) -> Result<Json> { return views::defaultPlanningViewContent(); }},
    {"parsePlanningViewContent",
     "(text?: string | null) => PlanningViewContent | null",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& text = optionalArg(args, 0);
       // Anything but a text, including an absent argument, is answered with null and never
       // reaches the parser. A text the parser gives no content for is answered the same way, so
       // the caller cannot tell the two apart.
       if (!text.is_string()) return Json(nullptr);
       auto content = views::parsePlanningViewContent(text.get<std::string>());
       return content ? *content : Json(nullptr);
     }},
    {"serializePlanningViewContent",
     "(content: PlanningViewContent) => string",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(views::serializePlanningViewContent(optionalArg(args, 0)));
     }},
    {"planningViewInForce",
     "(records: readonly EntityRecord[], deletedIds: readonly string[], rememberedId?: string | null) => PlanningViewInForce",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& records = optionalArg(args, 0);
       std::vector<Value> rows;
       // A value that is not a list counts as no records, whereas deletedIds of the wrong type
       // throws in textsArg. The records are copied into the vector the views function takes.
       if (records.is_array()) rows.assign(records.begin(), records.end());
       const Json& remembered = optionalArg(args, 2);
       // With no remembered id, or one that is not a text, the empty string is passed in its
       // place.
       auto view = views::planningViewInForce(rows, textsArg(args, 1),
                                              remembered.is_string() ? remembered.get<std::string>() : "");
       return Json{{"viewId", view.viewId}, {"content", view.content}};
     }},
};

}  // namespace
}  // namespace planning_view_ops
}  // namespace vorlane::api
