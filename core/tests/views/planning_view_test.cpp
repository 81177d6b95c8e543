// Planning views: defaults, the older field names, reading and writing their content, and the
// view a planning page opens with.
#include <gtest/gtest.h>

#include "vorlane/views/planning_view.hpp"

namespace vorlane::views {
namespace {

Value json(const char* text) { return Value::parse(text); }

TEST(PlanningView, DefaultsAndOptions) {
  // The comparison is on JSON text, so the order of the keys is part of what is checked.
  EXPECT_EQ(toJsonText(defaultGeneralSettings()),
            R"({"layoutMode":"vertical","columnWidth":150,"slotDuration":"00:30:00","businessHours":{"morning":{"start":"08:00","end":"12:00"},"afternoon":{"start":"14:00","end":"18:00"}}})");
  ASSERT_EQ(layoutModeOptions().size(), 2u);
  EXPECT_EQ(layoutModeOptions()[0].value, "vertical");
  EXPECT_EQ(layoutModeOptions()[1].labelKey, "general.layoutHorizontal");
  std::vector<std::string_view> slots;
  for (const auto& o : slotDurationOptions()) slots.push_back(o.value);
  EXPECT_EQ(slots, (std::vector<std::string_view>{"00:15:00", "00:30:00", "00:45:00", "01:00:00"}));
  EXPECT_EQ(slotDurationOptions().back().labelKey, "general.slot60");
  EXPECT_EQ(defaultEventFields().front(), "SiteClientId");
  EXPECT_EQ(defaultInfoFields().size(), 12u);
  EXPECT_EQ(defaultInfoFields().back(), "TimeSlotId");
}

TEST(PlanningView, NormalisesOlderFieldNames) {
  struct Case {
    std::vector<std::string> keys, expected;
  };
  // Known older names become full paths, as Address.City becomes siteClient.site.address.City.
  // Client.Name and Client.Address add nothing to the result, an unknown path is kept as it
  // stands, and a repeated key comes out once, so two Unknown.Path give one.
  const std::vector<Case> cases = {
      {{"Client.Name", "Technician.Name", "TechnicianId"}, {"TechnicianId"}},
      {{"Address.City", "Client.Address", "DeviceId", "Client.Email"},
       {"siteClient.site.address.City", "DeviceId", "siteClient.client.Email"}},
      {{"GeographicalArea.Label", "Unknown.Path", "Unknown.Path"},
       {"siteClient.site.address.geographicalArea.Label", "Unknown.Path"}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(normalizePlanningFieldKeys(c.keys), c.expected);
}

TEST(PlanningView, ReadsBothFormsAndRefusesTheRest) {
  // The expected texts are built from the current defaults, so a change of a default value does
  // not break the rows that only check that defaults are filled in.
  const std::string defaults = toJsonText(defaultPlanningViewContent());
  const std::string defaultEvents = toJsonText(defaultPlanningViewContent()["eventFields"]);
  const std::string defaultInfos = toJsonText(defaultPlanningViewContent()["infoFields"]);
  const std::string defaultGeneral = toJsonText(defaultGeneralSettings());
  const char* horizontal =
      R"({"layoutMode":"horizontal","columnWidth":200,"slotDuration":"00:15:00","businessHours":{"morning":{"start":"07:00","end":"12:00"},"afternoon":{"start":"13:00","end":"17:00"}}})";
  struct Case {
    std::string text;
    std::optional<std::string> parsed;  // nothing: unreadable
  };
  // Parsed content never carries the version. A missing part takes its default, but a part that is
  // present must be complete: general with only layoutMode is refused, and the number 3 in a list
  // of field names refuses the whole text.
  const std::vector<Case> cases = {
      // Version 2, complete, with an older name in the events list.
      {std::string(R"({"v":2,"general":)") + horizontal + R"(,"eventFields":["Client.Name","Technician.Name","TechnicianId"],"infoFields":["Duration"]})",
       std::string(R"({"general":)") + horizontal + R"(,"eventFields":["TechnicianId"],"infoFields":["Duration"]})"},
      // No version, only general: the default field lists.
      {std::string(R"({"general":)") + horizontal + "}",
       std::string(R"({"general":)") + horizontal + R"(,"eventFields":)" + defaultEvents + R"(,"infoFields":)" + defaultInfos + "}"},
      // Version 2 without general: read as the older form.
      {R"({"v":2,"eventFields":["DeviceId"]})",
       R"({"general":)" + defaultGeneral + R"(,"eventFields":["DeviceId"],"infoFields":)" + defaultInfos + "}"},
      {"{}", defaults},
      // A layout of neither kind fails both forms.
      {R"({"v":2,"general":{"layoutMode":"diagonal","columnWidth":150,"slotDuration":"00:30:00","businessHours":{"morning":{"start":"08:00","end":"12:00"},"afternoon":{"start":"14:00","end":"18:00"}}},"eventFields":[],"infoFields":[]})",
       std::nullopt},
      {R"({"eventFields":["A",3]})", std::nullopt},
      {R"({"general":{"layoutMode":"vertical"}})", std::nullopt},
      {"", std::nullopt},
      {"not json", std::nullopt},
      {"[1,2]", std::nullopt},
  };
  for (const auto& c : cases) {
    auto content = parsePlanningViewContent(c.text);
    // A refused text has no content to compare, so the loop must move on before the dereference
    // below.
    if (!c.parsed) {
      EXPECT_FALSE(content) << c.text;
      continue;
    }
    ASSERT_TRUE(content) << c.text;
    EXPECT_EQ(toJsonText(*content), *c.parsed) << c.text;
  }
}

TEST(PlanningView, WritesTheVersionFirstAndReadsItBack) {
  // Here "v" comes last and holds 7. The writer puts its own 2 first, drops the old value and
  // keeps the other keys in their order. The incomplete general also shows that writing does not
  // check the content, though reading does.
  const Value content = json(R"({"eventFields":["DeviceId"],"general":{"layoutMode":"horizontal"},"v":7})");
  EXPECT_EQ(serializePlanningViewContent(content),
            R"({"v":2,"eventFields":["DeviceId"],"general":{"layoutMode":"horizontal"}})");
  const std::string text = serializePlanningViewContent(defaultPlanningViewContent());
  EXPECT_EQ(text.rfind(R"({"v":2,"general":)", 0), 0u);
  EXPECT_EQ(toJsonText(*parsePlanningViewContent(text)), toJsonText(defaultPlanningViewContent()));
}

TEST(PlanningView, ViewInForce) {
  // Has no general, so reading it back takes the older form and fills in the default settings and
  // info fields.
  const std::string custom = serializePlanningViewContent(json(R"({"eventFields":["DeviceId"]})"));
  std::vector<Value> records = {
      json(R"({"Id":"a","ListType":"planningResource","Name":"A","IsDefault":false})"),
      json(R"({"Id":"fav","ListType":"planningResource","Name":"Fav","IsDefault":true})"),
      json(R"({"Id":"broken","ListType":"planningResource","Name":"B","Content":"{oops"})"),
      json(R"({"Id":"other","ListType":"client","Name":"C","IsDefault":true})"),
  };
  // Content is JSON held as a string inside the record. Setting it here avoids escaping it in the
  // literals above, and it must be done before the lists below copy the records.
  records[0]["Content"] = custom;
  records[1]["Content"] = serializePlanningViewContent(defaultPlanningViewContent());
  // The stored records, the ids deleted but not yet saved, the id remembered from last time, and
  // the view id expected from them.
  struct Case {
    std::vector<Value> records;
    std::vector<std::string> deleted;
    std::string remembered, viewId;
  };
  std::vector<Value> withoutFavourite = {records[0], records[2], records[3]};
  std::vector<Value> afterSave = {records[1], records[2], records[3]};  // "a" deleted and saved
  // The remembered view wins while it exists and is not deleted, then the favourite, then the
  // built-in. With "a" remembered, deleting "a" gives "fav", and deleting "fav" as well gives
  // "__default__". A remembered "__default__" is a choice of its own and is not overruled by the
  // favourite.
  const std::vector<Case> cases = {
      {records, {}, "a", "a"},
      {records, {}, "", "fav"},
      {records, {}, "gone", "fav"},
      {afterSave, {}, "a", "fav"},
      {withoutFavourite, {}, "gone", "__default__"},
      {records, {"a"}, "a", "fav"},
      {records, {"a", "fav"}, "a", "__default__"},
      {records, {}, "__default__", "__default__"},
      {records, {}, "other", "fav"},  // another list's record is no planning view
      {records, {}, "broken", "broken"},
  };
  for (const auto& c : cases) {
    const auto view = planningViewInForce(c.records, c.deleted, c.remembered);
    EXPECT_EQ(view.viewId, c.viewId) << c.remembered;
  }
  // Shows that the content comes from the stored text of "a", since the default event fields start
  // with SiteClientId.
  EXPECT_EQ(toJsonText(planningViewInForce(records, {}, "a").content["eventFields"]), R"(["DeviceId"])");
  // Unreadable content is in force as the defaults.
  EXPECT_EQ(toJsonText(planningViewInForce(records, {}, "broken").content), toJsonText(defaultPlanningViewContent()));
}

}  // namespace
}  // namespace vorlane::views
