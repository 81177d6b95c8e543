// The catalogue data: counts, the identifier column, and the consistency rules every
// catalogue keeps (each rule checked over all of them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "vorlane/catalogues/catalogue.hpp"
#include "vorlane/catalogues/relations.hpp"
#include "vorlane/entities/catalogue.hpp"
#include "vorlane/entities/registry.hpp"

namespace {

using namespace vorlane::catalogues;

// Throws on an unknown name instead of returning null, so the tests can use the reference
// directly. GoogleTest reports the exception as a failure of the running test, with the name in
// its message.
const TableCatalog& cat(std::string_view name) {
  const TableCatalog* found = findCatalogue(name);
  if (!found) throw std::runtime_error("no catalogue " + std::string(name));
  return *found;
}

// The catalogues of the list, reference-table and line groups (as opposed to the sub-tables
// of the article sheet and the stock screens' catalogues).
bool inListGroups(const TableCatalog& c) { return c.group != "articleSheet" && c.group != "stock"; }

// Pins the sizes twice, once as counted from the data and once through the constants, so neither
// can move without the other. Of the 110 catalogues, 102 are in the list groups, which leaves 8 in
// the articleSheet and stock groups. Adding a catalogue or a column means updating these figures.
TEST(CatalogueData, HoldsTheHundredAndTenCatalogues) {
  EXPECT_EQ(allCatalogues().size(), 110u);
  EXPECT_EQ(kCatalogueCount, 110);
  std::size_t columns = 0;
  for (const TableCatalog& c : allCatalogues()) columns += c.columns.size();
  EXPECT_EQ(columns, static_cast<std::size_t>(kColumnCount));
  EXPECT_EQ(columns, 1541u);
  EXPECT_EQ(std::count_if(allCatalogues().begin(), allCatalogues().end(), inListGroups), 102);
}

TEST(CatalogueData, PinsTheColumnCountsOfTheLargeCatalogues) {
  const std::pair<const char*, std::size_t> cases[] = {
      {"client", 80},   {"appointment", 102}, {"invoice", 61},         {"collectiveContract", 59},
      {"quotation", 56}, {"interventionType", 51}, {"contract", 49}, {"article", 47},
      {"siteClient", 22}, {"paymentReceipt", 38}, {"agency", 10},    {"devicePiece", 2},
      {"movement", 35},  {"purchase", 31},     {"fluidManipulation", 5},
  };
  // The name is streamed into the message because the loop shares one assertion: without it a
  // failure would show two numbers but not the catalogue concerned.
  for (const auto& [name, count] : cases) EXPECT_EQ(cat(name).columns.size(), count) << name;
}

// Sorts the list-group catalogues into three cases: no Id column at all, Id as the first column,
// and Id further along. The 15 names of the first set taken from the 102 list-group catalogues
// leave the 87 counted at the end, so a misspelt name in that set would show up in the total.
TEST(CatalogueData, CarriesTheIdentifierAsAHiddenColumnWhereItShould) {
  const std::set<std::string_view> withoutId = {
      "componentArticle", "appointment", "appointmentLine", "article",     "call",
      "deliveryNote",     "deliveryNoteLine", "invoice",   "invoiceLine", "paymentReceipt",
      "paymentReceiptDetail", "quotation", "quotationLine", "siteClient", "supplierOrder"};
  const std::set<std::string_view> idLater = {"client", "anomaly", "installer", "residence", "salesperson", "technician"};
  int carrying = 0;
  for (const TableCatalog& c : allCatalogues()) {
    if (!inListGroups(c)) continue;
    // A null result is the expected answer for the catalogues in withoutId, so the lookup is
    // tested both ways below.
    const ColumnDefinition* id = c.column("Id");
    if (withoutId.count(c.name)) {
      EXPECT_EQ(id, nullptr) << c.name;
      continue;
    }
    // Must be an ASSERT, since the following lines dereference id. It leaves the whole test, so
    // catalogues after a failing one are not examined in that run.
    ASSERT_NE(id, nullptr) << c.name;
    ++carrying;
    EXPECT_TRUE(id->excluded) << c.name;
    EXPECT_EQ(id->editable, Editable::False) << c.name;
    // Compares addresses, not keys: id has to be the very first element exactly when the name is
    // not in idLater. This works because column() returns a pointer into the catalogue's own
    // columns.
    EXPECT_EQ(id == &c.columns.front(), idLater.count(c.name) == 0) << c.name;
  }
  EXPECT_EQ(carrying, 87);
  // For client the exact place is pinned too: index 12, the thirteenth column.
  EXPECT_EQ(&cat("client").columns[12], cat("client").column("Id"));
}

// Covers the references group without agency and company, which do not follow this layout. In the
// others the identifier comes first, 85 wide, centred and read-only, and each column after it is
// editable and shown.
TEST(CatalogueData, ReferenceTablesStartWithTheNarrowReadOnlyIdentifier) {
  int tables = 0;
  for (const TableCatalog& c : allCatalogues()) {
    if (c.group != "references" || c.name == "agency" || c.name == "company") continue;
    ++tables;
    const ColumnDefinition& id = c.columns.front();
    EXPECT_EQ(id.key, "Id") << c.name;
    EXPECT_EQ(id.width, 85) << c.name;
    EXPECT_EQ(id.align, Align::Center) << c.name;
    EXPECT_EQ(id.editable, Editable::False) << c.name;
    // Skips the identifier checked just above, which is the one column that must not be editable.
    for (const ColumnDefinition& column : c.columns.subspan(1)) {
      EXPECT_EQ(column.editable, Editable::True) << c.name << "." << column.key;
      EXPECT_FALSE(column.excluded) << c.name << "." << column.key;
    }
  }
  // Guards against the loop passing because it matched nothing, for instance after a change of the
  // group's name.
  EXPECT_EQ(tables, 42);
}

// insert() returns false in its second member when the key is already in the set, so the second
// occurrence of a repeated key is the one reported. The set is rebuilt per catalogue because
// different catalogues may share keys such as Id.
TEST(CatalogueData, NoCatalogueRepeatsAKey) {
  for (const TableCatalog& c : allCatalogues()) {
    std::set<std::string_view> keys;
    for (const ColumnDefinition& column : c.columns) EXPECT_TRUE(keys.insert(column.key).second) << c.name << "." << column.key;
  }
}

// A width of 0 is accepted on an excluded column and nowhere else; a negative one is refused even
// there.
TEST(CatalogueData, WidthsArePositiveAndEveryShownColumnHasOne) {
  for (const TableCatalog& c : allCatalogues())
    for (const ColumnDefinition& column : c.columns) {
      EXPECT_GE(column.width, 0) << c.name << "." << column.key;
      if (!column.excluded) {
        EXPECT_GT(column.width, 0) << c.name << "." << column.key;
      }
    }
}

// Ties three tables together by the catalogue's name: it must be a known endpoint, must have a
// schema, and that schema's name must be the catalogue's entity, as with article and Article.
// Other tests look up the schema by the same name and rely on this.
TEST(CatalogueData, EachCatalogueIsNamedAfterAnEntityWithASchema) {
  for (const TableCatalog& c : allCatalogues()) {
    EXPECT_NE(vorlane::entities::findByEndpoint(c.name), nullptr) << c.name;
    const auto* schema = vorlane::entities::findSchema(c.name);
    // Stops here on a missing schema because the next line reads its name.
    ASSERT_NE(schema, nullptr) << c.name;
    EXPECT_EQ(schema->name, c.entity);
  }
}

// Checks the three key forms against what they promise. A Field key exists in the schema, a
// Relational key is one with a dot, and a Virtual key is one of the eight listed and states a cell
// template. A new virtual key therefore has to be added to the set here.
TEST(CatalogueData, FieldKeysAreFieldsAndVirtualKeysAreTheKnownOnes) {
  const std::set<std::string_view> virtualKeys = {"DisplayName",          "SiteClientReference", "SiteClientDisplayName",
                                                  "ClientDisplayName",    "PayingClientDisplayName",
                                                  "ClientReference",      "Payers", "SupplierOrderStatus"};
  for (const TableCatalog& c : allCatalogues()) {
    const auto* schema = vorlane::entities::findSchema(c.name);
    for (const ColumnDefinition& column : c.columns) {
      const bool dotted = column.key.find('.') != std::string_view::npos;
      // The comparison runs both ways: a dotted key of another form fails, and so does a
      // relational key without a dot.
      EXPECT_EQ(column.form == KeyForm::Relational, dotted) << c.name << "." << column.key;
      if (column.form == KeyForm::Field) {
        EXPECT_NE(schema->field(column.key), nullptr) << c.name << "." << column.key;
      }
      if (column.form == KeyForm::Virtual) {
        EXPECT_TRUE(virtualKeys.count(column.key)) << c.name << "." << column.key;
        EXPECT_FALSE(column.cellTemplate.empty()) << c.name << "." << column.key;
      }
      // Relational and virtual columns are read-only, the line payers excepted.
      if (column.form != KeyForm::Field && column.key != "Payers") {
        EXPECT_EQ(column.editable, Editable::False) << c.name << "." << column.key;
      }
    }
  }
}

// Looks at columns that state their own target store. A relation may exist without one, so both
// the pointer and the text are tested before the target is counted.
TEST(CatalogueData, EveryExplicitRelationTargetIsAnEndpointWithAStore) {
  int targets = 0;
  for (const TableCatalog& c : allCatalogues())
    for (const ColumnDefinition& column : c.columns) {
      if (!column.relation || column.relation->targetStore.empty()) continue;
      ++targets;
      EXPECT_NE(vorlane::entities::findByEndpoint(column.relation->targetStore), nullptr) << c.name << "." << column.key;
      EXPECT_TRUE(hasStoreNamed(column.relation->targetStore)) << c.name << "." << column.key;
      // Conditions are held by name in the column, so a name that queryConditions() does not know
      // would leave the relation without its filter rules. An empty name means there are none.
      if (!column.relation->queryConditions.empty()) {
        EXPECT_TRUE(queryConditions(column.relation->queryConditions).has_value()) << c.name << "." << column.key;
      }
    }
  // A lower bound is enough here: it proves that the loop really met targets, without pinning
  // their exact number.
  EXPECT_GT(targets, 40);
}

// Each path segment must have given one step. For the path siteClient.client.residence there are
// two dots, so the chain must hold three steps, and each step must name an existing store.
TEST(CatalogueData, EveryChainThatResolvesEndsOnAStore) {
  for (const TableCatalog& c : allCatalogues()) {
    const auto chains = buildRelationChains(c, c.name);
    for (const auto& [path, chain] : chains->entries()) {
      ASSERT_FALSE(chain.empty()) << c.name << ": " << path;
      for (const RelationStep& step : chain) EXPECT_TRUE(hasStoreNamed(step.store)) << c.name << ": " << path;
      EXPECT_EQ(std::count(path.begin(), path.end(), '.') + 1, static_cast<long>(chain.size())) << c.name << ": " << path;
    }
  }
}

TEST(CatalogueData, AForeignKeyNamingNoStoreWithoutTargetIsAPlainNumber) {
  // Their segment names no store and their column gives no target, so no chain exists and the
  // column shows and edits its number as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"planning", "CreatorUserId"},           {"contractType", "IntermediateInterventionTypeId"},
      {"deliveryNoteLine", "ParentId"},        {"invoice", "SaverUserId"},
      {"constructionSite", "InterventionClientId"}, {"movement", "TransferGroupId"},
  };
  for (const auto& [name, key] : cases) {
    const TableCatalog& c = cat(name);
    ASSERT_NE(c.column(key), nullptr) << name << "." << key;
    // Derives the path segment from the key: the first letter in lower case, then the rest without
    // the final Id. For CreatorUserId the length is 13, so 10 characters are taken from the second
    // one on, giving creatorUser. The cast is there because tolower returns an int.
    const std::string segment = std::string(1, static_cast<char>(std::tolower(key[0]))) +
                                std::string(key + 1, std::strlen(key) - 3);
    // Both facts are needed: the segment is no store name, and building the chains did not add an
    // entry for it either.
    EXPECT_FALSE(hasStoreNamed(segment)) << segment;
    EXPECT_FALSE(buildRelationChains(c, c.name)->contains(segment)) << name << "." << key;
  }
}

// Splits the key at its last dot: for siteClient.client.residence.Name the chain is looked up
// under siteClient.client.residence, and Name must be a field of the schema of the last store
// reached. The schema is taken from the chain's last step, not from the segment text, as the two
// may differ when a column states its target.
TEST(CatalogueData, EveryRelationalKeyResolvesToAFieldOfTheEntityReached) {
  for (const TableCatalog& c : allCatalogues()) {
    const auto chains = buildRelationChains(c, c.name);
    for (const ColumnDefinition& column : c.columns) {
      if (column.form != KeyForm::Relational) continue;
      const std::size_t last = column.key.rfind('.');
      const RelationChain* chain = chains->find(column.key.substr(0, last));
      ASSERT_NE(chain, nullptr) << c.name << "." << column.key;
      const auto* schema = vorlane::entities::findSchema(chain->back().store);
      ASSERT_NE(schema, nullptr) << c.name << "." << column.key;
      EXPECT_NE(schema->field(column.key.substr(last + 1)), nullptr) << c.name << "." << column.key;
    }
  }
}

// Searches one of the closed name lists. When the name is found and kind is given, the argument
// kind declared for it is written there; when it is not found, kind keeps the value it had.
bool named(std::span<const BehaviourName> list, std::string_view name, ArgumentKind* kind = nullptr) {
  for (const BehaviourName& b : list)
    if (b.name == name) {
      if (kind) *kind = b.argument;
      return true;
    }
  return false;
}

TEST(CatalogueData, EveryBehaviourNameBelongsToTheClosedLists) {
  for (const TableCatalog& c : allCatalogues())
    for (const ColumnDefinition& column : c.columns) {
      const std::string where = std::string(c.name) + "." + std::string(column.key);
      // Reset for each column, so that the kind found for one template cannot decide the argument
      // checks of the next.
      ArgumentKind kind = ArgumentKind::None;
      if (!column.cellTemplate.empty()) {
        EXPECT_TRUE(named(cellTemplateNames(), column.cellTemplate.name, &kind)) << where;
        // An argument of kind Template names a second template, which must come from the same
        // list, though it may be left empty. One of kind Field must be a field of the catalogue's
        // own entity, and None forbids an argument.
        if (kind == ArgumentKind::Template && !column.cellTemplate.argument.empty()) {
          EXPECT_TRUE(named(cellTemplateNames(), column.cellTemplate.argument)) << where;
        }
        if (kind == ArgumentKind::Field) {
          EXPECT_NE(vorlane::entities::findSchema(c.name)->field(column.cellTemplate.argument), nullptr) << where;
        }
        if (kind == ArgumentKind::None) {
          EXPECT_TRUE(column.cellTemplate.argument.empty()) << where;
        }
      }
      if (!column.cellEditor.empty()) {
        EXPECT_TRUE(named(cellEditorNames(), column.cellEditor.name)) << where;
      }
      // The predicate's name and the Predicate state go together: the name must be known when the
      // state is set, and must be empty in the other states.
      if (column.editable == Editable::Predicate) {
        EXPECT_TRUE(named(editablePredicateNames(), column.editablePredicate)) << where;
      } else {
        EXPECT_TRUE(column.editablePredicate.empty()) << where;
      }
      if (!column.suggestionsProvider.empty()) {
        EXPECT_TRUE(named(suggestionsProviderNames(), column.suggestionsProvider)) << where;
      }
      for (std::string_view button : column.bannerButtons) {
        EXPECT_TRUE(named(bannerButtonNames(), button)) << where;
      }
    }
}

// Reads finished columns, where what the column states has been laid over what its factory gives.
// StartDatetime and PieceDiscount show template, alignment and type; MarginRate shows a stated
// template taking the place of another.
TEST(CatalogueData, FactoryDefaultsLieUnderWhatAColumnStates) {
  const ColumnDefinition& start = *cat("appointment").column("StartDatetime");
  EXPECT_EQ(start.factory, ColumnFactory::Datetime);
  EXPECT_EQ(start.width, 150);
  EXPECT_EQ(start.cellTemplate.name, "dateTimeCellTemplate");
  ASSERT_EQ(start.bannerButtons.size(), 1u);
  EXPECT_EQ(start.bannerButtons[0], "openInPlanningButton");
  const ColumnDefinition& discount = *cat("client").column("PieceDiscount");
  EXPECT_EQ(discount.type, ColumnType::Number);
  EXPECT_EQ(discount.align, Align::Right);
  EXPECT_EQ(discount.cellTemplate.name, "percentCellTemplate");
  // A template stated on a percent column wins over the factory's.
  EXPECT_EQ(cat("quotationLine").column("MarginRate")->cellTemplate.name, "hideOnCommentLine");
  // The replaced template is a wrapper: the name is the outer template and the argument is the one
  // it wraps.
  EXPECT_EQ(cat("quotationLine").column("MarginRate")->cellTemplate.argument, "quoteMarginRateCellTemplate");
  EXPECT_EQ(cat("client").column("IsProspect")->align, Align::Center);
  EXPECT_EQ(cat("client").column("AgencyId")->type, ColumnType::Number);
  // The number type alone does not settle the alignment: PieceDiscount is right-aligned, while
  // this number column is left-aligned.
  EXPECT_EQ(cat("client").column("AgencyId")->align, Align::Left);
  // A time column is editable unless it says otherwise, even where the catalogue states nothing.
  EXPECT_EQ(cat("appointment").column("Duration")->align, Align::Center);
  const ColumnDefinition& reference = *cat("article").column("Reference");
  EXPECT_EQ(reference.factory, ColumnFactory::Plain);
  EXPECT_EQ(reference.type, ColumnType::Text);
  EXPECT_EQ(reference.cellEditor.name, "upperCaseTextEditor");
  // Arguments are text, even when they hold a number.
  EXPECT_EQ(cat("client").column("Reference")->cellEditor.argument, "10");
  EXPECT_EQ(reference.instantCommit, Tristate::False);
}

// Unmarked is a state of its own and must not be merged with False or True: it means the column
// says nothing about editing. When a column is written as JSON, the editable entry is then left
// out.
TEST(CatalogueData, EditableKeepsItsThreeStatesAndThePredicates) {
  const struct {
    const char* catalogue;
    const char* key;
    Editable editable;
  } cases[] = {
      {"client", "Reference", Editable::True},        {"client", "LastMaintenance", Editable::False},
      {"client", "CreationDate", Editable::Unmarked}, {"quotationLine", "Position", Editable::Unmarked},
      {"quotationLine", "LabourTime", Editable::True}, {"planning", "CreatorUserId", Editable::Unmarked},
      {"timeSlot", "StartHour", Editable::True},       {"appointment", "Report", Editable::True},
      {"appointment", "PassageNumber", Editable::False}, {"articleDepot", "DepotId", Editable::Predicate},
      {"vehicleStock", "VehicleId", Editable::Predicate},
  };
  for (const auto& c : cases) EXPECT_EQ(cat(c.catalogue).column(c.key)->editable, c.editable) << c.catalogue << "." << c.key;
  EXPECT_EQ(cat("articleDepot").column("DepotId")->editablePredicate, "isDepotEditable");
  EXPECT_EQ(cat("vehicleStock").column("VehicleId")->editablePredicate, "isVehicleEditable");
}

TEST(CatalogueData, TheArticleDiscountTypePointsAtTheDiscountTypes) {
  const ColumnDefinition& column = *cat("article").column("DiscountTypeId");
  ASSERT_NE(column.relation, nullptr);
  EXPECT_EQ(column.relation->targetStore, "discountType");
  const RelationChain* chain = buildRelationChains(cat("article"), "article")->find("discountType");
  ASSERT_NE(chain, nullptr);
  // A direct foreign key gives a chain of one step, which holds the target store and the key field
  // read on the article.
  EXPECT_EQ(*chain, (RelationChain{{"discountType", "DiscountTypeId"}}));
}

// The constants are used by name elsewhere than in the catalogue data, so each must still be the
// key of a real column.
TEST(CatalogueData, RelationalColumnRecordsNameColumnsOfTheirCatalogues) {
  namespace c = CONTRACT_RELATIONAL_COLUMNS;
  for (std::string_view key : {c::ClientName, c::ClientReference, c::Residence, c::Zip, c::City, c::GeographicalArea})
    EXPECT_NE(cat("contract").column(key), nullptr) << key;
  EXPECT_EQ(c::Residence, "siteClient.client.residence.Name");
  namespace cc = COLLECTIVE_CONTRACT_RELATIONAL_COLUMNS;
  EXPECT_NE(cat("collectiveContract").column(cc::ClientName), nullptr);
  EXPECT_NE(cat("collectiveContract").column(cc::ClientReference), nullptr);
}

// Names are matched whole and by case: Article differs from article, and rticle, a mere ending of
// it, finds nothing. The raw loader gives the same answer as a result whose error carries a code
// and a message.
TEST(CatalogueLookup, FindsACatalogueByItsWholeName) {
  EXPECT_EQ(cat("article").entity, "Article");
  EXPECT_EQ(cat("componentArticle").entity, "ComponentArticle");
  EXPECT_EQ(findCatalogue("Article"), nullptr);
  EXPECT_EQ(findCatalogue("rticle"), nullptr);
  EXPECT_EQ(findCatalogue(""), nullptr);
  const auto failed = loadRawCatalog("foo");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message, "Catalogue introuvable pour l'entité: foo (attendu: foo.catalog)");
  EXPECT_EQ(failed.error().code, vorlane::ErrorCode::NotFound);
  // Compared by address: both lookups must lead to the same catalogue object, not to an equal
  // copy.
  EXPECT_EQ(*loadRawCatalog("yield"), &cat("yield"));
}

// The value in the rule is the text false, not a JSON boolean. An unknown name gives an empty
// optional, which differs from a known name with an empty list.
TEST(CatalogueLookup, GivesTheNamedQueryConditionsAsFilterRules) {
  const auto conditions = queryConditions("ACTIVE_TECHNICIAN_CONDITIONS");
  ASSERT_TRUE(conditions.has_value());
  EXPECT_EQ(vorlane::toJsonText(*conditions), R"([{"Rule":{"Obsolete":"false"}}])");
  EXPECT_FALSE(queryConditions("NO_SUCH_CONDITIONS").has_value());
}

// The whole text is compared, so a change in key order or an extra entry fails. Parts a column
// lacks, such as a relation, are left out instead of being written as null, and a predicate is
// written as an object where the plain states are true or false.
TEST(CatalogueLookup, WritesAColumnAsThePageReadsIt) {
  EXPECT_EQ(vorlane::toJsonText(toValue(*cat("articleDepot").column("DepotId"))),
            R"({"key":"DepotId","keyForm":"field","factory":"fkCol","type":"number","excluded":false,"width":200,)"
            R"("align":"left","editable":{"predicate":"isDepotEditable"}})");
  EXPECT_EQ(vorlane::toJsonText(toValue(*cat("workDay").column("TechnicianId"))),
            R"({"key":"TechnicianId","keyForm":"field","factory":"fkCol","type":"number","excluded":false,"width":160,)"
            R"("align":"left","editable":true,"relation":{"targetStore":"technician","queryConditions":)"
            R"({"name":"ACTIVE_TECHNICIAN_CONDITIONS","conditions":[{"Rule":{"Obsolete":"false"}}]}}})");
  // This column is Unmarked, hence no editable entry; its template has no argument, so just the
  // name is written.
  EXPECT_EQ(vorlane::toJsonText(toValue(*cat("client").column("CreationDate"))),
            R"({"key":"CreationDate","keyForm":"field","factory":"dateCol","type":"date","excluded":false,"width":150,)"
            R"("cellTemplate":{"name":"dateCellTemplate"}})");
}

}  // namespace
