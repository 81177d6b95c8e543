// The relation graph: the tree a configuration gives (shared path prefixes, kinds, ids) and
// its layout (columns, rows, parents level with their first child, canvas size).
#include <gtest/gtest.h>

#include <functional>

#include "vorlane/relations/graph.hpp"

namespace vorlane::relations {
namespace {

std::vector<std::string> ids(const RelationNode& root) {
  std::vector<std::string> out;
  std::function<void(const RelationNode&)> walk = [&](const RelationNode& n) {
    out.push_back(n.id + " " + n.kind);
    for (const auto& c : n.children) walk(c);
  };
  walk(root);
  return out;
}

TEST(RelationGraph, DottedPathsMakeOneChainWithSharedPrefixesOnce) {
  RelationConfig config;
  config.expand = {ExpandEntry("site"), ExpandEntry("site.address"), ExpandEntry("site.address.geographicalArea")};
  RelationNode root = buildRelationTree("agency", config);
  EXPECT_EQ(ids(root), (std::vector<std::string>{"agency root", "agency/site expand", "agency/site/address expand",
                                                 "agency/site/address/geographicalArea expand"}));
  const RelationGraphLayout layout = layoutRelationTree(root);
  const RelationNode& area = root.children[0].children[0].children[0];
  // One leaf: every card on the first row; the depth-2 card in the third column.
  EXPECT_EQ(root.children[0].children[0].x, 552);
  EXPECT_EQ(area.x, 816);
  EXPECT_EQ(root.y, 24);
  EXPECT_EQ(area.y, 24);
  EXPECT_EQ(layout.width, 2 * 24 + 4 * 264 - 64);
  EXPECT_EQ(layout.height, 104);
}

TEST(RelationGraph, AStoreWithoutChildrenIsOneColumnOfExpandCards) {
  RelationConfig config;
  config.expand = {ExpandEntry(ParentLink{"client", "ClientId", "client", {}}), ExpandEntry(ParentLink{"site", "SiteId", "site", {}})};
  RelationNode root = buildRelationTree("call", config);
  const RelationGraphLayout layout = layoutRelationTree(root);
  ASSERT_EQ(root.children.size(), 2u);
  for (const auto& c : root.children) {
    EXPECT_EQ(c.kind, "expand");
    EXPECT_EQ(c.x, 288);
    EXPECT_TRUE(c.children.empty());
  }
  EXPECT_EQ(root.children[1].y, 24 + 72);
  EXPECT_EQ(root.y, root.children[0].y);  // level with its first child
  EXPECT_EQ(layout.height, 2 * 24 + 2 * 72 - 16);
  // Nothing at all to draw but the root: still one row high.
  RelationNode alone = buildRelationTree("bank", RelationConfig{});
  EXPECT_EQ(layoutRelationTree(alone).height, 2 * 24 + 72 - 16);
}

TEST(RelationGraph, ChildrenLookupsAndTheirOrderOneManyRef) {
  ChildRelation lines{.name = "lines", .store = "quotationLine", .fk = "QuotationId"};
  lines.flags.cascadeSave = true;
  lines.flags.cascadeDelete = true;
  lines.flags.pageSize = 50;
  lines.lookups = {Lookup{"ArticleId", "article"}};
  lines.expand = {ParentLink{"vat", "VatId", "vat", {}}};
  ChildRelation notes{.name = "notes", .store = "comment", .fk = "QuotationId"};
  RelationConfig config;
  config.children = {notes, lines};
  config.expand = {ExpandEntry(ParentLink{"client", "ClientId", "client", {ParentLink{"address", "AddressId", "address", {}}}})};
  RelationNode root = buildRelationTree("quotation", config);
  layoutRelationTree(root);
  EXPECT_EQ(ids(root), (std::vector<std::string>{
                           "quotation root", "quotation/client expand", "quotation/client/address expand",
                           "quotation/notes childNoCascade", "quotation/lines childCascade", "quotation/lines/vat childExpand",
                           "quotation/lines/lookup:article lookup"}));
  const RelationNode& l = root.children[2];
  EXPECT_EQ(l.fk, "QuotationId");
  EXPECT_TRUE(l.cascadeDelete);
  EXPECT_EQ(l.pageSize, 50);
  // A list without a page size of its own is read 100 at a time, and says so.
  EXPECT_EQ(root.children[1].pageSize, 100);
  EXPECT_EQ(l.children[1].fkField, "ArticleId");
  // Leaves in order: address (row 0), notes (1), vat (2), article (3); parents take their first child's row.
  EXPECT_EQ(l.y, 24 + 2 * 72);
  EXPECT_EQ(root.children[1].y, 24 + 72);
  EXPECT_EQ(l.children[1].y, 24 + 3 * 72);
}

TEST(RelationGraph, AStoreWithoutConfigurationHasNoGraph) {
  EXPECT_TRUE(relationGraph("no-such-store").is_null());
  const Value agency = relationGraph("agency");
  ASSERT_TRUE(agency.is_object());
  EXPECT_EQ(agency.at("root").at("id"), "agency");
  EXPECT_GE(agency.at("height").get<double>(), 104);
}

}  // namespace
}  // namespace vorlane::relations
