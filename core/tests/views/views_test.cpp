// Stored view content, column merging and the preset rules of views and filter presets.
#include <gtest/gtest.h>

#include "vorlane/views/presets.hpp"
#include "vorlane/views/view_content.hpp"

namespace vorlane::views::views_test {
namespace {

Value json(const char* text) { return Value::parse(text); }

TEST(ViewContent, ReadsVersionTwoAndTheOlderForms) {
  struct Case {
    const char* text;
    const char* parsed;  // nullptr: unreadable
  };
  // The stored "sort" of version 2 reads as sortDirection, and a bare array is taken as the
  // columns. The older object form keeps isCompact but not isColored, which comes out false
  // although the text says true. A flag of the wrong type, such as "yes", reads as false, while
  // version 2 without columns is refused.
  const std::vector<Case> cases = {
      {R"({"v":2,"columns":[{"key":"Name","width":120,"sort":"DESC"},{"key":"City"}],"isColored":true})",
       R"({"columns":[{"key":"Name","width":120,"sortDirection":"DESC"},{"key":"City"}],"isCompact":false,"isColored":true,"sidebarFilters":false,"showLocks":false})"},
      {R"([{"key":"Name","width":90,"sortDirection":"ASC"}])",
       R"({"columns":[{"key":"Name","width":90,"sortDirection":"ASC"}],"isCompact":false,"isColored":false,"sidebarFilters":false,"showLocks":false})"},
      {R"({"columns":[{"key":"Name"}],"isCompact":true,"isColored":true})",
       R"({"columns":[{"key":"Name"}],"isCompact":true,"isColored":false,"sidebarFilters":false,"showLocks":false})"},
      {R"({"columns":[],"isCompact":"yes"})",
       R"({"columns":[],"isCompact":false,"isColored":false,"sidebarFilters":false,"showLocks":false})"},
      {"", nullptr},
      {"not json", nullptr},
      {"42", nullptr},
      {R"({"v":2})", nullptr},
  };
  for (const auto& c : cases) {
    auto content = parseViewContent(c.text);
    // Leaves the loop body before the dereference, which needs content that was read.
    if (!c.parsed) {
      EXPECT_FALSE(content) << c.text;
      continue;
    }
    ASSERT_TRUE(content) << c.text;
    EXPECT_EQ(toJsonText(toValue(*content)), c.parsed) << c.text;
  }
}

TEST(ViewContent, WritesVersionTwoWithEveryFlag) {
  // The braces around true set only the first flag, isCompact; the others are written as false,
  // not left out. A column's missing width or sort is left out.
  const std::string text = serializeViewContent({{"Name", 120, "ASC"}, {"City", std::nullopt, std::nullopt}}, {true});
  EXPECT_EQ(text,
            R"({"v":2,"columns":[{"key":"Name","width":120,"sort":"ASC"},{"key":"City"}],"isCompact":true,"isColored":false,"sidebarFilters":false,"showLocks":false})");
  auto back = parseViewContent(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->columns[0].sortDirection, std::optional<std::string>("ASC"));
}

TEST(ViewColumns, MergeKeepsStoredOrderDropsUnknownKeysAndOffersNewDefinitions) {
  const std::vector<Value> definitions = {json(R"({"key":"Id","width":85})"), json(R"({"key":"Name","width":200})"),
                                          json(R"({"key":"City"})"), json(R"({"key":"Added","width":50})")};
  // City keeps its stored width of 140 and Gone has no definition, so it is dropped. Name has no
  // stored width and takes the 200 of its definition. Id and Added were not stored, so they follow
  // in definition order, hidden.
  const auto merged = mergeViewColumns({{"City", 140, "DESC"}, {"Gone", 10, std::nullopt}, {"Name", std::nullopt, std::nullopt}},
                                       definitions);
  std::string out;
  // Joining the columns into one text checks their order, their number and their contents in a
  // single comparison.
  for (const auto& column : merged) out += toJsonText(column);
  EXPECT_EQ(out,
            R"({"key":"City","visible":true,"width":140,"sortDirection":"DESC"})"
            R"({"key":"Name","width":200,"visible":true})"
            R"({"key":"Id","width":85,"visible":false})"
            R"({"key":"Added","width":50,"visible":false})");
}

TEST(ViewColumns, RelationalColumnsGroupByTheirPath) {
  // The group is the path up to the last dot, so siteClient.site.address.City goes to
  // siteClient.site.address. Zip joins that group although agency.Label stands between them, and
  // groups keep the order in which they first appear. A key without a dot is a main column.
  const auto split = splitRelationalColumns({json(R"({"key":"Name"})"), json(R"({"key":"siteClient.site.address.City"})"),
                                             json(R"({"key":"agency.Label"})"), json(R"({"key":"siteClient.site.address.Zip"})")});
  ASSERT_EQ(split.mainColumns.size(), 1u);
  ASSERT_EQ(split.relationalGroups.size(), 2u);
  EXPECT_EQ(split.relationalGroups[0].first, "siteClient.site.address");
  EXPECT_EQ(split.relationalGroups[0].second.size(), 2u);
  EXPECT_EQ(split.relationalGroups[1].first, "agency");
}

TEST(ViewColumns, OneSortAtATimeAndTheSameDirectionClearsIt) {
  std::vector<ViewColumn> columns = {{"A", std::nullopt, "ASC"}, {"B", std::nullopt, std::nullopt}};
  // Sorting B removes the sort of A. The same call again finds B already descending and clears it,
  // which leaves no sorted column.
  columns = withColumnSort(columns, "B", "DESC");
  EXPECT_FALSE(columns[0].sortDirection);
  EXPECT_EQ(columns[1].sortDirection, std::optional<std::string>("DESC"));
  columns = withColumnSort(columns, "B", "DESC");
  EXPECT_FALSE(columns[1].sortDirection);
}

// Shared by the tests below, which rely on its details: v1 is the readable favourite of "clients"
// and names the filter f1, v2 belongs to the same list but its content cannot be read, and v3 is
// the favourite of another list.
std::vector<Value> views() {
  return {json(R"({"Id":"v1","ListType":"clients","Name":"Mine","IsDefault":true,"Content":"{\"v\":2,\"columns\":[],\"showLocks\":true}","FilterPreferencesId":"f1"})"),
          json(R"({"Id":"v2","ListType":"clients","Name":"Other","IsDefault":false,"Content":"garbage"})"),
          json(R"({"Id":"v3","ListType":"sites","Name":"Sites","IsDefault":true,"Content":"[]"})")};
}

TEST(Presets, TheBuiltInComesFirstWithItsName) {
  // The last argument holds deleted ids. The three presets are the built-in, v1 and v2: a deleted
  // one stays in the list, marked as deleted, and v3 is left out because of its list type.
  const auto presets = listPresets(PresetKind::View, views(), "clients", {"v2"});
  ASSERT_EQ(presets.size(), 3u);
  EXPECT_EQ(presets[0]["id"], "__default__");
  EXPECT_EQ(presets[0]["name"], "Vue par defaut");
  EXPECT_EQ(presets[0]["isHardcoded"], true);
  EXPECT_EQ(presets[1]["filterPreferencesId"], "f1");
  EXPECT_EQ(presets[1]["showLocks"], true);
  EXPECT_EQ(presets[2]["isDeleted"], true);
  // The content of v2 cannot be read, yet the preset is still listed, with its flag at false.
  EXPECT_EQ(presets[2]["showLocks"], false);
  // The built-in filter is there even when no record is stored.
  const auto filters = listPresets(PresetKind::Filter, {}, "clients", {});
  EXPECT_EQ(filters[0]["name"], "Filtre par defaut");
  // With two views stored for "clients" the new name is numbered 3; the one for "sites" does not
  // count.
  EXPECT_EQ(newPresetName(views(), "clients", PresetKind::View), "Nouveau (3)");
}

TEST(Presets, AtMostOneFavouritePerListType) {
  // The new favourite comes first, then the update that clears the old one. Both must be applied,
  // or the list would have two favourites.
  auto updates = toggleFavoriteUpdates(PresetKind::View, views(), "clients", "v2");
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].id, "v2");
  EXPECT_EQ(toJsonText(updates[0].updates), R"({"IsDefault":true})");
  EXPECT_EQ(updates[1].id, "v1");  // the sites favourite v3 is left alone
  EXPECT_EQ(toJsonText(updates[1].updates), R"({"IsDefault":false})");
  // Toggling the current favourite only clears it, so a list may have no favourite at all.
  updates = toggleFavoriteUpdates(PresetKind::View, views(), "clients", "v1");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(toJsonText(updates[0].updates), R"({"IsDefault":false})");
  EXPECT_TRUE(toggleFavoriteUpdates(PresetKind::View, views(), "clients", "__default__").empty());
  EXPECT_TRUE(toggleFavoriteUpdates(PresetKind::View, views(), "clients", "nope").empty());
  // Filter presets keep the favourite in DefaultFilter, where views use IsDefault.
  const std::vector<Value> filters = {json(R"({"Id":"f1","ListType":"clients","DefaultFilter":true})"),
                                      json(R"({"Id":"f2","ListType":"clients","DefaultFilter":false})")};
  updates = toggleFavoriteUpdates(PresetKind::Filter, filters, "clients", "f2");
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(toJsonText(updates[1].updates), R"({"DefaultFilter":false})");
}

TEST(Presets, RenamingTrimsAndIgnoresEmptyOrUnchangedNames) {
  auto renamed = renameUpdate(PresetKind::View, views(), "v1", "  New name ");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(toJsonText(renamed->updates), R"({"Name":"New name"})");
  // The name is trimmed before it is compared, so " Mine " equals the stored "Mine" and gives no
  // update.
  for (const char* name : {"   ", "Mine", " Mine "}) EXPECT_FALSE(renameUpdate(PresetKind::View, views(), "v1", name)) << name;
  EXPECT_FALSE(renameUpdate(PresetKind::View, views(), "__default__", "X"));
}

TEST(Presets, ContentThatDidNotParseIsNeverRewrittenUnlessEdited) {
  struct Case {
    const char* stored;
    const char* serialized;
    bool readable;
    bool edited;
    const char* written;  // nullptr: nothing written
  };
  // Stored text that can be read is rewritten only when it differs in more than formatting: {"a":
  // 1} and {"a":1} count as equal. Unreadable text is kept until the user edits, so that merely
  // opening a preset does not lose it. Empty text holds nothing to lose and is written at once.
  const std::vector<Case> cases = {
      {R"({"a": 1})", R"({"a":1})", true, false, nullptr},       // the same once normalised
      {R"({"a":1})", R"({"a":2})", true, false, R"({"a":2})"},
      {R"({"op":"Unknown"})", R"({"v":2,"items":[]})", false, false, nullptr},  // unreadable, untouched
      {R"({"op":"Unknown"})", R"({"v":2,"items":[]})", false, true, R"({"v":2,"items":[]})"},
      {"", R"({"v":2,"items":[]})", false, false, R"({"v":2,"items":[]})"},    // empty content takes the defaults
  };
  for (const auto& c : cases) {
    auto written = presetContentToWrite(c.stored, c.serialized, c.readable, c.edited);
    if (!c.written) EXPECT_FALSE(written) << c.stored;
    else EXPECT_EQ(written, std::optional<std::string>(c.written)) << c.stored;
  }
  // A filter preset with one unknown operator reads as nothing: choosing it and moving on
  // writes nothing; an empty list of filters is read fine and may be written over.
  const char* unknownOperator = R"({"v":2,"filters":[{"key":"k","operator":"Bogus","value":1}]})";
  EXPECT_FALSE(isReadableFilterContent(unknownOperator));
  EXPECT_FALSE(filterContentToWrite(unknownOperator, R"({"v":2,"filters":[]})", false));
  EXPECT_TRUE(filterContentToWrite(unknownOperator, R"({"v":2,"filters":[]})", true));
  // The last text has an entry without an operator and still reads; it is the unknown operator
  // above that makes content unreadable.
  for (const char* readable : {R"({"v":2,"filters":[]})", "[]", R"([{"key":"k"}])"})
    EXPECT_TRUE(isReadableFilterContent(readable)) << readable;
  // Views follow the same rule: "garbage" is replaced only once the last argument says that the
  // content was edited.
  EXPECT_FALSE(viewContentToWrite("garbage", R"({"v":2,"columns":[]})", false));
  EXPECT_TRUE(viewContentToWrite("garbage", R"({"v":2,"columns":[]})", true));
}

TEST(OpeningAList, TheViewIsTheSelectedOneElseTheFavouriteElseTheDefault) {
  const ViewState fallback{{{"Name", 100, std::nullopt}}, {}};
  struct Case {
    const char* selected;
    const char* viewId;
  };
  // An id that is not found, or an empty one, leads to the favourite v1. The id v2 is found but
  // unreadable, and goes straight to the default without trying the favourite.
  const std::vector<Case> cases = {{"__default__", "__default__"}, {"v1", "v1"}, {"deleted", "v1"}, {"", "v1"},
                                   {"v2", "__default__"}};  // unreadable content counts as the default
  for (const auto& c : cases) EXPECT_EQ(resolveActiveView(views(), c.selected, fallback).viewId, c.viewId) << c.selected;
  const auto active = resolveActiveView(views(), "v1", fallback);
  EXPECT_EQ(active.filterPreferencesId, std::optional<std::string>("f1"));
  EXPECT_TRUE(active.state.flags.showLocks);
  // With no stored view the state is the fallback that was passed in, columns included.
  EXPECT_EQ(resolveActiveView({}, "", fallback).state.columns[0].key, "Name");
}

TEST(OpeningAList, TheFilterPresetIsSelectedElseTheViewsElseTheFavourite) {
  // f3 is the favourite but has no Content, so choosing it gives null and not the defaults.
  const std::vector<Value> presets = {json(R"({"Id":"f1","Content":"one"})"), json(R"({"Id":"f2","Content":"two"})"),
                                      json(R"({"Id":"f3","DefaultFilter":true})")};
  const Value defaults = "defaults";
  struct Case {
    const char* selected;
    std::optional<std::string> viewPreset;
    const char* id;
    const char* content;
  };
  // The selected id wins if it exists, so "f2" beats the view's f1, while "gone" falls back to f1.
  // Without either, the favourite f3 is taken. Selecting "__default__" is a real choice: it beats
  // the view's preset and returns the defaults that were passed in.
  const std::vector<Case> cases = {
      {"f2", "f1", "f2", R"("two")"},       {"gone", "f1", "f1", R"("one")"},
      {"", std::nullopt, "f3", "null"},     {"__default__", "f1", "__default__", R"("defaults")"},
  };
  for (const auto& c : cases) {
    const auto preset = resolveActiveFilterPreset(presets, c.selected, c.viewPreset, defaults);
    EXPECT_EQ(preset.filterId, c.id) << c.selected;
    EXPECT_EQ(toJsonText(preset.content), c.content) << c.selected;
  }
  EXPECT_EQ(resolveActiveFilterPreset({}, "", std::nullopt, defaults).filterId, "__default__");
}

TEST(OpeningAList, DefaultViewsAndSorts) {
  const std::vector<Value> catalog = {json(R"({"key":"Id","width":85,"excluded":true})"), json(R"({"key":"Name","width":200})"),
                                      json(R"({"key":"City"})")};
  // The columns follow the order of the default view, not of the catalog. Missing has no catalog
  // entry and is dropped, and Name takes its width of 200 from the catalog.
  ViewState state = viewStateFromDefault(catalog, json(R"({"columns":["City","Missing","Name"],"isCompact":true})"));
  EXPECT_EQ(toJsonText(toValue(state)),
            R"({"columns":[{"key":"City"},{"key":"Name","width":200}],"isCompact":true,"isColored":false,"sidebarFilters":false,"showLocks":false})");
  // Without a default view the whole catalog is used except the excluded columns: Id is left out,
  // and Name and City make two.
  state = viewStateFromDefault(catalog, Value());
  EXPECT_EQ(state.columns.size(), 2u);
  EXPECT_FALSE(sortFromColumns(state.columns));
  // The first column with a direction decides, so B descending is taken and the sort of C is
  // ignored.
  auto sort = sortFromColumns({{"A", std::nullopt, std::nullopt}, {"B", std::nullopt, "DESC"}, {"C", std::nullopt, "ASC"}});
  ASSERT_TRUE(sort);
  EXPECT_EQ(sort->field, "B");
  EXPECT_EQ(sort->direction, "DESC");
}

}  // namespace
}  // namespace vorlane::views::views_test
