/*
 * Builds check trees from flat tables of families, categories and checks, then filters them and
 * compares the result with expected node lists. Nodes come out as one flat list in display order,
 * a parent before its children, and most assertions rely on that order. The same fixtures feed the
 * built nodes, the filtered nodes and the JSON text written directly, so changing one row moves
 * the expectations of several cases. Category nodes are identified by the scope id, a bar and the
 * category id, with "all" standing for the null category.
 */
#include "vorlane/services/check_tree.hpp"

#include <gtest/gtest.h>

namespace vorlane::services {
namespace {

std::vector<Record> treeRecords(const char* text) {
  const Value list = Value::parse(text);
  return {list.begin(), list.end()};
}

// Each catalogue node as "<Type> <Id> <Label>", indented by its depth.
std::vector<std::string> outline(const std::vector<Record>& nodes) {
  std::vector<std::string> out;
  for (const Record& n : nodes) {
    const std::string type = n["Type"].get<std::string>();
    // Any type other than family and category gets the deepest indent. The label is read as a
    // string, so a node whose label is null would throw here.
    const std::string pad = type == "family" ? "" : type == "category" ? "  " : "    ";
    out.push_back(pad + type + " " + n["Id"].get<std::string>() + " " + n["Label"].get<std::string>());
  }
  return out;
}

// The first text labels the node of checks without a category, the second a category id that the
// category table lacks.
const CheckTreeTexts kTexts{"Toutes les catégories", "Introuvable"};

// Chosen so that sorting needs folding: byte order would give Sécurité, combustion, Électricité,
// while ignoring case and accents gives combustion, Électricité, Sécurité.
const char* kFamilies = R"([{"Id":"F1","Label":"Sécurité"},{"Id":"F2","Label":"combustion"},{"Id":"F3","Label":"Électricité"}])";
const char* kCategories = R"([{"Id":"K1","Label":"Gaz"},{"Id":"K2","Label":"Fioul"},{"Id":"K3","Label":"Bois"}])";
// Covers a null category (t3) and an unknown one (t5 with K9). F3 has no check, so it stays out of
// the tree unless the display adds it.
const char* kTypical = R"([
  {"Id":"t1","CheckFamilyId":"F1","DeviceCategoryId":"K1","Label":"Pression gaz","Position":"a1"},
  {"Id":"t2","CheckFamilyId":"F1","DeviceCategoryId":"K1","Label":"Étanchéité","Position":"a0"},
  {"Id":"t3","CheckFamilyId":"F1","DeviceCategoryId":null,"Label":"Ventilation","Position":"a0"},
  {"Id":"t4","CheckFamilyId":"F2","DeviceCategoryId":"K2","Label":"Tirage","Position":"a0"},
  {"Id":"t5","CheckFamilyId":"F2","DeviceCategoryId":"K9","Label":"Pression fioul","Position":"a0"}])";

TEST(CheckTree, CatalogueGroupsFamiliesCategoriesAndChecksInOrder) {
  const auto nodes = buildTypicalCheckTree(treeRecords(kFamilies), treeRecords(kCategories), treeRecords(kTypical), {}, kTexts);
  // Families by label ignoring case and accents; null category first; checks by Position.
  EXPECT_EQ(outline(nodes), (std::vector<std::string>{
                                "family F2 combustion",
                                "  category F2|K2 Fioul",
                                "    check t4 Tirage",
                                "  category F2|K9 Introuvable",
                                "    check t5 Pression fioul",
                                "family F1 Sécurité",
                                "  category F1|all Toutes les catégories",
                                "    check t3 Ventilation",
                                "  category F1|K1 Gaz",
                                "    check t2 Étanchéité",
                                "    check t1 Pression gaz",
                            }));
  // Family nodes receive keys of their own in sorted order: F2 is at index 0 and F1 at index 5,
  // after F2's four descendants.
  EXPECT_EQ(nodes[0]["Position"], "a0");
  EXPECT_EQ(nodes[5]["Position"], "a1");
  // The id of this node ends in "all", but its category field stays null.
  EXPECT_TRUE(nodes[6]["DeviceCategoryId"].is_null());
  EXPECT_EQ(nodes[10]["ScopeId"], "F1");
  EXPECT_EQ(nodes[10]["DeviceCategoryId"], "K1");
}

TEST(CheckTree, ShowsTheFamiliesAndCategoriesTheUserAdded) {
  CheckTreeDisplay display;
  // F3 has no checks and appears because it is listed here, along with its empty category K3.
  display.scopes = {"F3"};
  display.categories["F3"] = {"K3"};
  // F2 is already present through its checks, so naming a category is enough. The key "all" means
  // the null category, and its empty node comes first under F2.
  display.categories["F2"] = {"all"};
  const auto nodes = buildTypicalCheckTree(treeRecords(kFamilies), treeRecords(kCategories), treeRecords(kTypical), display, kTexts);
  const auto lines = outline(nodes);
  EXPECT_EQ(lines[0], "family F2 combustion");
  EXPECT_EQ(lines[1], "  category F2|all Toutes les catégories");
  EXPECT_EQ(lines[6], "family F3 Électricité");
  EXPECT_EQ(lines[7], "  category F3|K3 Bois");
  EXPECT_EQ(lines[8], "family F1 Sécurité");
}

// Four nodes remain from four checks: c2 is left out for its contract, c3 for its other type, and
// c1 and c4 each bring a category node. c4 has neither a category nor a contract field, and both
// absences count as null.
TEST(CheckTree, InterventionTypeTreeHasItsOwnChecksUnderRootCategories) {
  const auto checks = treeRecords(R"([
    {"Id":"c1","InterventionTypeId":"T1","DeviceCategoryId":"K1","Label":"Pression","Position":"a0","CollectiveContractId":null},
    {"Id":"c2","InterventionTypeId":"T1","DeviceCategoryId":"K1","Label":"Contrat","Position":"a1","CollectiveContractId":"CC"},
    {"Id":"c3","InterventionTypeId":"T2","DeviceCategoryId":"K1","Label":"Autre","Position":"a0"},
    {"Id":"c4","InterventionTypeId":"T1","Label":null,"Position":"a0"}])");
  const auto nodes = buildInterventionCheckTree("T1", treeRecords(kCategories), checks, {}, kTexts);
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[0]["Id"], "T1|all");
  // No node stands for the intervention type, so the categories are the roots.
  EXPECT_TRUE(nodes[0]["ParentId"].is_null());
  EXPECT_EQ(nodes[1]["Id"], "c4");
  EXPECT_EQ(nodes[1]["Label"], "");
  EXPECT_EQ(nodes[2]["Id"], "T1|K1");
  EXPECT_EQ(nodes[3]["Id"], "c1");
}

TEST(CheckTree, CategoryNodeIdsGiveTheirCategoryBack) {
  EXPECT_EQ(categoryNodeId("F1", Value(nullptr)), "F1|all");
  EXPECT_EQ(categoryNodeId("F1", Value("K1")), "F1|K1");
  EXPECT_TRUE(categoryOfNodeId("F1|all").is_null());
  EXPECT_EQ(categoryOfNodeId("F1|K1"), "K1");
  // An id without a bar also gives null, so a null answer alone does not tell a family node from
  // the "all" category node.
  EXPECT_TRUE(categoryOfNodeId("F1").is_null());
}

struct FilterCase {
  const char* name;
  // Holds scope ids, category ids and label text, in that order. An empty member does not restrict
  // anything.
  CheckTreeFilter filter;
  std::vector<std::string> ids;
};

class CheckTreeFilterTest : public ::testing::TestWithParam<FilterCase> {};

// A parent stays only when a check under it matches, and the kept nodes keep their tree order.
TEST_P(CheckTreeFilterTest, KeepsTheMatchingChecksWithTheirParents) {
  const auto nodes = buildTypicalCheckTree(treeRecords(kFamilies), treeRecords(kCategories), treeRecords(kTypical), {}, kTexts);
  std::vector<std::string> ids;
  for (const Record& n : filterCheckTree(nodes, GetParam().filter)) ids.push_back(n["Id"].get<std::string>());
  EXPECT_EQ(ids, GetParam().ids);
}

// The result points into the given vector, which must stay alive and must not be resized while the
// refs are in use.
RecordRefs refsTo(const std::vector<Record>& records) {
  RecordRefs out;
  for (const Record& r : records) out.push_back(&r);
  return out;
}

// The page's answer is written a scope at a time without making the nodes: it must be the text
// of the nodes filterCheckTree keeps, with added families and categories (some left empty) too.
TEST_P(CheckTreeFilterTest, TheWrittenAnswerIsTheTextOfTheNodesKept) {
  const auto families = treeRecords(kFamilies), categories = treeRecords(kCategories), typical = treeRecords(kTypical);
  CheckTreeDisplay added;
  added.scopes = {"F3"};
  added.categories["F3"] = {"K3"};
  // F1 gains K2, a category that none of its checks use, so a known family with an empty category
  // is written too.
  added.categories["F1"] = {"K2"};
  // Both displays run against each filter. The expected text is computed from the nodes, so no
  // list of ids has to be kept for the added families.
  for (const CheckTreeDisplay& display : {CheckTreeDisplay{}, added}) {
    Value kept = Value::array();
    for (Record& n : filterCheckTree(buildTypicalCheckTree(families, categories, typical, display, kTexts), GetParam().filter))
      kept.push_back(std::move(n));
    EXPECT_EQ(typicalCheckTreeText(refsTo(families), refsTo(categories), refsTo(typical), display, kTexts, GetParam().filter),
              toJsonText(kept))
        << display.scopes.size();
  }
}

// Entries within one list are alternatives, while the family, category and label conditions must
// all hold: with F1, F2 and K2, F1 drops out because it has no K2 check. Label text matches
// anywhere, ignoring case and accents, so "PRESS" keeps t5 and t1, and their siblings t4, t3 and
// t2 disappear with any category left empty.
INSTANTIATE_TEST_SUITE_P(
    Filters, CheckTreeFilterTest,
    ::testing::Values(
        FilterCase{"none", {}, {"F2", "F2|K2", "t4", "F2|K9", "t5", "F1", "F1|all", "t3", "F1|K1", "t2", "t1"}},
        FilterCase{"label", {{}, {}, "PRESS"}, {"F2", "F2|K9", "t5", "F1", "F1|K1", "t1"}},
        FilterCase{"family", {{"F1"}, {}, ""}, {"F1", "F1|all", "t3", "F1|K1", "t2", "t1"}},
        // A category filter never keeps the null category.
        FilterCase{"category", {{}, {"K1"}, ""}, {"F1", "F1|K1", "t2", "t1"}},
        FilterCase{"family and label", {{"F2"}, {}, "press"}, {"F2", "F2|K9", "t5"}},
        FilterCase{"no match", {{}, {"K3"}, ""}, {}},
        FilterCase{"category and label", {{}, {"K1", "K2"}, "ÉTANCH"}, {"F1", "F1|K1", "t2"}},
        FilterCase{"two families and a category", {{"F1", "F2"}, {"K2"}, ""}, {"F2", "F2|K2", "t4"}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so spaces are
      // replaced. The names must also stay unique within the suite.
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(CheckTree, LabelSuggestionsAreDistinctTrimmedAndSorted) {
  const auto checks = treeRecords(R"([{"Label":" Pression gaz"},{"Label":"Pression gaz"},{"Label":"Dépression"},{"Label":"Tirage"},{"Label":null}])");
  // "PRESS" is found inside "Dépression" too, so the match is not limited to the start. The two
  // spellings of "Pression gaz" merge after trimming.
  EXPECT_EQ(checkLabelSuggestions(checks, "PRESS"), (std::vector<std::string>{"Dépression", "Pression gaz"}));
  // An empty search keeps the three distinct labels, and the null one is left out.
  EXPECT_EQ(checkLabelSuggestions(checks, "").size(), 3u);
}

TEST(CheckTree, CategoryOptionsLeaveOutThePresentOnes) {
  auto values = [](const std::vector<Record>& options) {
    std::vector<std::string> out;
    for (const Record& o : options) out.push_back(o["value"].get<std::string>());
    return out;
  };
  // The null category is offered as "__all-categories__" but is named "all" in the list of present
  // ones, so the two spellings must not be mixed. The rest follow by label: Bois (K3), then Fioul
  // (K2).
  EXPECT_EQ(values(checkCategoryOptions(treeRecords(kCategories), {"K1"}, kTexts)),
            (std::vector<std::string>{"__all-categories__", "K3", "K2"}));
  const auto options = checkCategoryOptions(treeRecords(kCategories), {"all", "K2"}, kTexts);
  EXPECT_EQ(values(options), (std::vector<std::string>{"K3", "K1"}));
  EXPECT_EQ(checkCategoryOptions(treeRecords(kCategories), {}, kTexts)[0]["label"], "Toutes les catégories");
}

}  // namespace
}  // namespace vorlane::services
