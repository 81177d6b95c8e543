// Stored filter content: which texts are read, what is written, and the items and active
// filters restored from it.
#include "vorlane/filters/filter_content.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "vorlane/filters/filter_specs.hpp"

namespace vorlane::filters {
namespace {

// Dereferences the result of parseJson without a check, so the text passed in must be valid JSON.
// Malformed input is exercised through parseFilterContent instead.
Value parse(std::string_view text) { return *parseJson(text); }

// The specs of a small list: a multiselect of anomaly types, a single select, a date with its
// operators and a text.
const Value& specs() {
  // Parsed once, on the first call, and kept for the whole run, so the returned reference stays
  // valid in every test. The tests lean on its details: "Period" as the date's default operator,
  // "Nom" as the label of name, and no spec for the key "gone".
  static const Value s = parse(R"([
    {"key":"types","type":"multiselect","fieldName":"AnomalyTypeId","storeName":"anomalyType"},
    {"key":"agency","type":"select","fieldName":"AgencyId","storeName":"agency"},
    {"key":"date","type":"date","fieldName":"Date","operators":["=",">=","<=","Period","IsNull"],"defaultOperator":"Period"},
    {"key":"name","type":"text","fieldName":"Name","label":"Nom"}
  ])");
  return s;
}

// Comparing JSON text keeps an absent member distinct from one holding null, and a failed
// expectation prints readable entries.
std::string entriesText(const std::vector<FilterContentEntry>& entries) {
  Value out = Value::array();
  for (const FilterContentEntry& e : entries) out.push_back(toValue(e));
  return toJsonText(out);
}

// The count sits behind a shared pointer, so copies of the returned callable go on counting
// together instead of each restarting. The increment comes first, so the first id is "id1"; each
// call of counter() starts a new sequence.
FilterIdMaker counter() {
  auto n = std::make_shared<int>(0);
  return [n] { return "id" + std::to_string(++*n); };
}

TEST(FilterContent, ReadsOnlyVersionTwoObjectsAndLegacyArrays) {
  struct Case {
    const char* name;
    std::string text;
    std::string entries;
  };
  // Rejected input gives an empty list, not an error. The two accepted forms differ in strictness:
  // one bad entry empties a whole version 2 object, while a legacy array drops just the bad
  // elements. In the last case "x", the object without key and the one with the numeric key 7 go,
  // and a and b remain.
  const std::vector<Case> cases = {
      {"empty text", "", "[]"},
      {"not JSON", "{v:2", "[]"},
      {"JSON null", "null", "[]"},
      {"a number", "2", "[]"},
      {"version 1 object", R"({"v":1,"filters":[{"key":"a"}]})", "[]"},
      {"object without version", R"({"filters":[{"key":"a"}]})", "[]"},
      {"version 2 without filters", R"({"v":2})", "[]"},
      {"version 2", R"({"v":2,"filters":[{"key":"a","operator":">=","value":3},{"key":"b"}]})",
       R"([{"key":"a","operator":">=","value":3},{"key":"b"}])"},
      {"version 2 with an unknown operator fails whole",
       R"({"v":2,"filters":[{"key":"a","value":1},{"key":"b","operator":"~","value":2}]})", "[]"},
      {"version 2 with an entry without key fails whole", R"({"v":2,"filters":[{"key":"a"},{"value":2}]})", "[]"},
      {"version 2 with an operator null fails whole", R"({"v":2,"filters":[{"key":"a","operator":null}]})", "[]"},
      {"legacy array keeps its keyed objects",
       R"([{"key":"a","value":null},"x",{"value":1},{"key":7},{"key":"b","minValue":"2024-01-01"}])",
       R"([{"key":"a","value":null},{"key":"b","minValue":"2024-01-01"}])"},
  };
  for (const Case& c : cases) EXPECT_EQ(entriesText(parseFilterContent(c.text)), c.entries) << c.name;
}

TEST(FilterContent, SerialisesVersionTwoWithoutAbsentMembers) {
  std::vector<FilterContentEntry> entries(2);
  entries[0].key = "date";
  entries[0].op = "Period";
  entries[0].minValue = "2024-03-01";
  entries[1].key = "agency";
  // Assigning nullptr stores a JSON null, which differs from leaving the value unset: it is
  // written as "value":null, while the first entry, whose value was never set, gets no such
  // member.
  entries[1].value = nullptr;
  const std::string text = serializeFilterContent(entries);
  EXPECT_EQ(text, R"({"v":2,"filters":[{"key":"date","operator":"Period","minValue":"2024-03-01"},{"key":"agency","value":null}]})");
  EXPECT_EQ(entriesText(parseFilterContent(text)), entriesText(entries));
}

TEST(FilterContent, DefaultContentListsTheDefaultKeysThenTheOtherValues) {
  // The values come in the order c, b, to show that the default keys set the order first: a has no
  // value and stays key-only, b takes its value 2 in place and is not repeated, and c follows at
  // the end.
  const Value values = parse(R"([{"key":"c","value":3},{"key":"b","value":2}])");
  EXPECT_EQ(buildDefaultFilterContent(std::vector<std::string>{"a", "b"}, values).value(),
            R"({"v":2,"filters":[{"key":"a"},{"key":"b","value":2},{"key":"c","value":3}]})");
  // Default keys alone make no content: without any values the result is an empty optional, not a
  // list of key-only entries.
  EXPECT_FALSE(buildDefaultFilterContent(std::vector<std::string>{"a"}, Value::array()).has_value());
  EXPECT_FALSE(buildDefaultFilterContent(std::nullopt, Value(nullptr)).has_value());
}

TEST(FilterContent, RestoresTheFiltersAStoredContentApplies) {
  const std::string text = R"({"v":2,"filters":[
      {"key":"types","value":"t1"},
      {"key":"agency","value":"ag1"},
      {"key":"name"},
      {"key":"gone","value":1},
      {"key":"date","minValue":"2024-03-01"},
      {"key":"agency","value":null}]})";
  // Six entries go in and four filters come out. Skipped entries use up no id, so the date, fifth
  // in the text, gets id3. The two agency entries are both kept, as a repeated key is not merged.
  const std::vector<ActiveFilter> filters = restoreActiveFilters(text, specs(), counter());
  Value got = Value::array();
  for (const ActiveFilter& f : filters) {
    Value v = toValue(f);
    // Puts the spec's key alone under "spec", so that the expected text need not repeat whole
    // specs.
    v["spec"] = f.spec["key"];
    got.push_back(std::move(v));
  }
  // A single multiselect id becomes a list of one, a single select stays; a key-only entry
  // and a key without spec apply nothing; the date takes its spec's operator; null applies.
  EXPECT_EQ(toJsonText(got),
            R"([{"id":"types_id1","spec":"types","value":["t1"]},)"
            R"({"id":"agency_id2","spec":"agency","value":"ag1"},)"
            R"({"id":"date_id3","spec":"date","operator":"Period","minValue":"2024-03-01"},)"
            R"({"id":"agency_id4","spec":"agency","value":null}])");

  EXPECT_EQ(toJsonText(resolveStoredFilterSpecs(text, specs())).find("gone"), std::string::npos);
  // Five of the six entries have a spec. The key-only name counts here although it applies
  // nothing, and agency counts twice.
  EXPECT_EQ(resolveStoredFilterSpecs(text, specs()).size(), 5u);
}

TEST(FilterContent, TwoRestorationsGiveDifferentIds) {
  const std::string text = R"([{"key":"name","value":"Dupont"}])";
  // Both restorations must share this one maker: the ids are then name_id1 and name_id2. A fresh
  // counter() for each would give name_id1 twice.
  const FilterIdMaker ids = counter();
  const std::vector<ActiveFilter> a = restoreActiveFilters(text, specs(), ids);
  const std::vector<ActiveFilter> b = restoreActiveFilters(text, specs(), ids);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(a[0].id, b[0].id);
  // rfind with position 0 can match at the start only, which makes it a prefix test.
  EXPECT_EQ(a[0].id.rfind("name_", 0), 0u);
}

TEST(FilterContent, ItemsKeepStoredOrderAndRoundTrip) {
  const std::string text =
      R"({"v":2,"filters":[{"key":"name","value":"Dup"},{"key":"date"},{"key":"gone"},{"key":"types","value":"t9"}]})";
  const std::vector<FilterPresetItem> items = filterItemsFromContent(text, specs(), "anomaly");
  // Unlike active filters, items include the key-only date entry; only "gone", which has no spec,
  // is dropped.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].label, "Nom");
  EXPECT_EQ(items[1].key, "date");
  EXPECT_EQ(items[1].defaultOperator.value_or(""), "Period");
  EXPECT_FALSE(items[1].applies());
  EXPECT_EQ(toJsonText(items[2].defaultValue), R"(["t9"])");

  // The round trip yields a completed form, not the input text: the date gains its spec's
  // operator, "t9" becomes a list and "gone" is lost.
  EXPECT_EQ(serializeFilterItems(items),
            R"({"v":2,"filters":[{"key":"name","value":"Dup"},{"key":"date","operator":"Period"},{"key":"types","value":["t9"]}]})");

  // The date item does not apply, so it is passed over without drawing an id and types gets id2.
  const std::vector<ActiveFilter> active = activeFiltersFromItems(items, counter());
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0].id, "name_id1");
  EXPECT_EQ(active[1].id, "types_id2");
}

TEST(FilterSpecs, LabelsFollowTheirOrderOfPrecedence) {
  struct Case {
    const char* name;
    std::string spec;
    std::string entityName;
    std::string label;
  };
  // Each case removes the source that won before it, so the next one shows. A label key with
  // neither translation nor French text shows what follows its colon, "a.b". The spec's own entity
  // and the list's entity name lead to the same label, written "client" or "Client".
  const std::vector<Case> cases = {
      {"fixed label first", R"({"key":"k","label":"Fixe","labelKey":"x:y","fieldName":"Name"})", "", "Fixe"},
      {"label key falls back on its French text", R"({"key":"k","labelKey":"nowhere:a.b","labelFr":"Actifs"})", "",
       "Actifs"},
      {"label key without text shows the key", R"({"key":"k","labelKey":"nowhere:a.b"})", "", "a.b"},
      {"no field name: the key", R"({"key":"__local","fieldName":""})", "", "__local"},
      {"a dotted field: the last entity's field label", R"({"key":"k","fieldName":"siteClient.site.address.City"})", "",
       "Ville"},
      {"a plain field under its entity", R"({"key":"k","fieldName":"Reference","entity":"client"})", "", "Référence"},
      {"the list's entity stands in", R"({"key":"k","fieldName":"Reference"})", "Client", "Référence"},
      {"no entity: the field name", R"({"key":"k","fieldName":"Reference"})", "", "Reference"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolveFilterSpecLabel(parse(c.spec), "fr", c.entityName), c.label) << c.name;

  // An option without any label shows its value as text.
  EXPECT_EQ(getOptionLabel(parse(R"({"value":3})")), "3");
  EXPECT_EQ(getOptionLabel(parse(R"({"value":3,"labelKey":"nowhere:x","labelFr":"Trois"})")), "Trois");
}

TEST(FilterSpecs, ConstantsAndTheModifiedRowsFilter) {
  // These counts are exact, so adding or removing a type or an operator means updating them here.
  EXPECT_EQ(filterTypes().size(), 7u);
  EXPECT_EQ(filterOperators().size(), 11u);
  EXPECT_EQ(filterOperatorLabel(">="), "supérieur ou égal à");
  EXPECT_EQ(filterOperatorLabel("IsNull"), "Non renseigné");
  EXPECT_EQ(toJsonText(localModifiedRowsFilter()),
            R"({"key":"__local_modifiedRows","label":"Brouillon","type":"boolean","fieldName":"","isLocalFilter":true})");
  EXPECT_TRUE(isModifiedRowsFilterActive(parse(R"([{"key":"__local_modifiedRows","value":true}])")));
  // The key is found both directly on an entry and inside its nested spec, the shape of an active
  // filter.
  EXPECT_TRUE(isModifiedRowsFilterActive(parse(R"([{"id":"x","spec":{"key":"__local_modifiedRows"},"value":true}])")));
  EXPECT_FALSE(isModifiedRowsFilterActive(parse(R"([{"key":"__local_modifiedRows","value":false}])")));
  // Only the boolean true switches the filter on; the text "true" does not.
  EXPECT_FALSE(isModifiedRowsFilterActive(parse(R"([{"key":"__local_modifiedRows","value":"true"}])")));

  // The entity is filled in where it is missing: a becomes "client", while b keeps its own "site".
  const Value tagged = forEntity("client", parse(R"([{"key":"a"},{"key":"b","entity":"site"}])"));
  EXPECT_EQ(toJsonText(tagged), R"([{"key":"a","entity":"client"},{"key":"b","entity":"site"}])");
}

}  // namespace
}  // namespace vorlane::filters
