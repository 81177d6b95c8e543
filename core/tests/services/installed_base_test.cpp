/*
 * Checks the installed-base helpers: device titles, the label slots of a device category, group
 * suggestions, field options, a residence's contracts and the geometry of a scrolling tab strip.
 * Record inputs are written as JSON and copied into vectors by records(), while simpler inputs sit
 * in case tables. Results are compared by value, including their order, so a change of sorting
 * shows up as a failure.
 */
#include "vorlane/services/installed_base.hpp"

#include <gtest/gtest.h>

namespace vorlane::services::installed_base_test {
namespace {

// The rows are copied out, so the returned vector does not depend on the parsed list, which ends
// with this function.
std::vector<Record> records(const char* text) {
  const Value list = Value::parse(text);
  return {list.begin(), list.end()};
}

// Blank, null and non-text parts are left out together with the separator, so " Thermo " with the
// number 12 gives just "Thermo".
TEST(DeviceTitle, JoinsTheLabelsThatExist) {
  struct Case {
    Value brand, type;
    const char* title;
  };
  const Case cases[] = {
      {"Thermo", "Condens 24", "Thermo - Condens 24"},
      {"Thermo", nullptr, "Thermo"},
      {"  ", "Condens 24", "Condens 24"},
      {nullptr, nullptr, ""},
      {" Thermo ", 12, "Thermo"},
  };
  for (const Case& c : cases) EXPECT_EQ(deviceTitle(c.brand, c.type), c.title) << c.title;
}

TEST(DeviceCategorySlots, FifteenSlotsWithTheCompanyLabelAndTheCategorysOwn) {
  // For cat1, a1 has no category and serves as the company label, while a2 and a7 are the
  // category's own. a3 belongs to cat2, a4 to clients, and a5's order of 16 lies past the last
  // slot. The link type matches whatever its case, as a2 shows.
  const auto infos = records(R"([
      {"Id":"a1","LinkType":"Device","Order":1,"Label":"Puissance"},
      {"Id":"a2","LinkType":"device","Order":1,"Label":"Puissance chaudière","DeviceCategoryId":"cat1"},
      {"Id":"a3","LinkType":"Device","Order":1,"Label":"Autre","DeviceCategoryId":"cat2"},
      {"Id":"a4","LinkType":"Client","Order":7,"Label":"Code porte"},
      {"Id":"a5","LinkType":"Device","Order":16,"Label":"Trop loin"},
      {"Id":"a6","LinkType":"Device","Order":3,"Label":"   "},
      {"Id":"a7","LinkType":"Device","Order":15,"Label":"Dernier","DeviceCategoryId":"cat1"}])");
  const auto slots = deviceCategorySlots("cat1", infos);
  // Slot n sits at index n-1 even when nothing fills it, and the indexes below rely on all fifteen
  // being there.
  ASSERT_EQ(slots.size(), 15u);
  EXPECT_EQ(slots[0].order, 1);
  EXPECT_EQ(slots[0].companyLabel, "Puissance");
  EXPECT_EQ(slots[0].recordId, "a2");
  EXPECT_EQ(slots[0].label, "Puissance chaudière");
  // Slot 7's only label belongs to clients; slot 3's is blank: no company-wide label.
  EXPECT_TRUE(slots[6].companyLabel.is_null());
  EXPECT_TRUE(slots[2].companyLabel.is_null());
  EXPECT_TRUE(slots[6].recordId.is_null());
  // A label tied to the category fills the slot's own record but does not count as the company's.
  EXPECT_EQ(slots[14].recordId, "a7");
  EXPECT_TRUE(slots[14].companyLabel.is_null());
  // A new category (no id) has no labels of its own.
  EXPECT_TRUE(deviceCategorySlots(nullptr, infos)[0].recordId.is_null());
}

TEST(DeviceCategoryLabelChange, TrimsThenCreatesChangesOrRemoves) {
  struct Case {
    // When the typed text is blank, has decides whether there is anything to remove, and created
    // picks the way: true gives "revert", false gives "delete".
    bool has, created;
    Value current;
    const char* typed;
    const char* change;
    const char* label;
  };
  const Case cases[] = {
      {false, false, nullptr, "  Puissance ", "create", "Puissance"},
      {false, false, nullptr, "   ", "none", ""},
      {true, true, "Puissance", "", "revert", ""},
      {true, false, "Puissance", "   ", "delete", ""},
      {true, false, "Puissance", "Puissance ", "none", "Puissance"},
      {true, false, "Puissance", "Débit", "update", "Débit"},
  };
  // The text is trimmed before it is compared, so "Puissance " equals the current label and
  // changes nothing. The label is checked for "none" too, where it holds the trimmed text.
  for (const Case& c : cases) {
    const SlotChange got = categoryLabelChange(c.has, c.created, c.current, c.typed);
    EXPECT_EQ(got.change, c.change) << c.typed;
    EXPECT_EQ(got.label, c.label) << c.typed;
  }
}

TEST(DeviceGroupSuggestions, DistinctTrimmedInCollationOrderFilteredCaseAside) {
  const auto categories = records(R"([
      {"Group":"Pompes à chaleur"},{"Group":" Chaudières "},{"Group":"Chaudières"},{"Group":""},
      {"Group":"   "},{},{"Group":"climatisation"},{"Group":"Éclairage"}])");
  // Both spellings of Chaudières merge once trimmed. Plain byte order would put "climatisation"
  // and "Éclairage" after "Pompes à chaleur"; collation sets case and accents aside.
  EXPECT_EQ(deviceGroupSuggestions(categories, ""),
            (std::vector<std::string>{"Chaudières", "climatisation", "Éclairage", "Pompes à chaleur"}));
  // The filter matches anywhere in the name, not just at its start: "CHA" also finds the "cha" of
  // "chaleur".
  EXPECT_EQ(deviceGroupSuggestions(categories, "CHA"), (std::vector<std::string>{"Chaudières", "Pompes à chaleur"}));
  EXPECT_EQ(deviceGroupSuggestions(categories, " clim "), (std::vector<std::string>{"climatisation"}));
  EXPECT_TRUE(deviceGroupSuggestions(categories, "xyz").empty());
}

// Unlike the group suggestions, equal labels are kept, so two "Particulier" records give two
// options. Blank, missing and non-text labels are left out.
TEST(FieldValueOptions, OnePerRecordInCollationOrder) {
  const auto types = records(R"([{"Label":"Particulier"},{"Label":"bailleur"},{"Label":"  "},{"Label":3},
      {"Label":"Particulier"},{},{"Label":"Élu"}])");
  const Value got = fieldValueOptions(types, "Label");
  EXPECT_EQ(got, Value::parse(R"([{"label":"bailleur","value":"bailleur"},{"label":"Élu","value":"Élu"},
      {"label":"Particulier","value":"Particulier"},{"label":"Particulier","value":"Particulier"}])"));
}

// The path runs from residence to clients to links to contracts. r1 has c1 and c2, hence l1 and
// l2, hence k1, k2 and k4; k2 has a cancellation date and drops out. k5 has no link and belongs to
// no residence.
TEST(ResidenceContracts, ThoseNotCancelledOfTheResidentsLinks) {
  const auto clients = records(R"([{"Id":"c1","ResidenceId":"r1"},{"Id":"c2","ResidenceId":"r1"},{"Id":"c3","ResidenceId":"r2"}])");
  const auto links = records(R"([{"Id":"l1","ClientId":"c1"},{"Id":"l2","ClientId":"c2"},{"Id":"l3","ClientId":"c3"}])");
  const auto contracts = records(R"([{"Id":"k1","SiteClientId":"l1"},{"Id":"k2","SiteClientId":"l2","CancellationDate":"2026-01-01T00:00:00"},
      {"Id":"k3","SiteClientId":"l3"},{"Id":"k4","SiteClientId":"l2"},{"Id":"k5"}])");
  std::vector<std::string> ids;
  for (const Record& c : residenceContracts("r1", clients, links, contracts)) ids.push_back(c["Id"].get<std::string>());
  EXPECT_EQ(ids, (std::vector<std::string>{"k1", "k4"}));
  EXPECT_TRUE(residenceContracts("", clients, links, contracts).empty());
}

// The arguments are the visible width, the content width and the scroll offset. The thumb takes
// the visible share, 200 * 200 / 1000 = 40, which leaves 160 px of travel for 800 px of scrolling,
// or 5 per pixel.
TEST(TabStripThumb, WidthPositionAndDrag) {
  const StripThumb wide = tabStripThumb(200, 1000, 0);
  EXPECT_TRUE(wide.visible);
  EXPECT_DOUBLE_EQ(wide.width, 40);
  EXPECT_DOUBLE_EQ(wide.left, 0);
  // A 10 px drag of the thumb scrolls 50 px.
  EXPECT_DOUBLE_EQ(10 * wide.scrollPerPixel, 50);
  EXPECT_DOUBLE_EQ(tabStripThumb(200, 1000, 800).left, 160);
  EXPECT_DOUBLE_EQ(tabStripThumb(200, 1000, 400).left, 80);
  // An offset past the end is held at the last position, the same 160 as for 800.
  EXPECT_DOUBLE_EQ(tabStripThumb(200, 1000, 5000).left, 160);
  // The visible share would be 10 px; the width does not go below 24.
  EXPECT_DOUBLE_EQ(tabStripThumb(100, 1000, 0).width, 24);
  // Content that just fits needs no thumb, and neither does a strip with no width.
  EXPECT_FALSE(tabStripThumb(200, 200, 0).visible);
  EXPECT_FALSE(tabStripThumb(0, 100, 0).visible);
  // The thumb is centred on the given position: (100 - 20) * 5 = 400. Positions before the track
  // give 0, as does content that already fits.
  EXPECT_DOUBLE_EQ(tabStripTrackOffset(200, 1000, 100), 400);
  EXPECT_DOUBLE_EQ(tabStripTrackOffset(200, 1000, -5), 0);
  EXPECT_DOUBLE_EQ(tabStripTrackOffset(200, 200, 50), 0);
}

}  // namespace
}  // namespace vorlane::services::installed_base_test
