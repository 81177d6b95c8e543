// The catalogue and the schema tables as generated from core/data/entities.json.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "vorlane/entities/catalogue.hpp"
#include "vorlane/entities/registry.hpp"
#include "vorlane/version.hpp"
#include "test_paths.hpp"

namespace {

using namespace vorlane::entities;
using vorlane::Value;

// Handles and field names are compile-time constants.
static_assert(vorlane::ENTITIES::SITE_CLIENT.endpoint == "siteClient");
// A field member of a handle holds the field's own name as text, so code can write the member
// instead of a string literal. As these are static assertions, a regenerated table that renames or
// drops one of these entries stops the build before any test runs.
static_assert(vorlane::ENTITIES::SITE_CLIENT.SiteId == "SiteId");
static_assert(vorlane::ENTITIES::CLIENT.PaymentDay == "PaymentDay");
static_assert(vorlane::ENTITIES::COLLECTIVE_CONTRACT_PRICE_REVIEW_FORMULA.endpoint ==
              "collectiveContractPriceReviewFormula");
static_assert(vorlane::fields::Client::Reference == "Reference");
// This entity has a handle and an endpoint but no schema, a case that the tests below treat
// separately.
static_assert(vorlane::ENTITIES::PROPS_RIGHTS.endpoint == "propsRights");
static_assert(vorlane::LINE_TYPE::COMPOSITE == "O");
static_assert(vorlane::LINE_TYPES.size() == 6 && vorlane::ARTICLE_TYPES.size() == 4);
static_assert(static_cast<int>(vorlane::AccessLevel::Modify) == 2);
// The two sizes differ for a reason: of the 192 catalogue entries 2 have no schema, which leaves
// 190, and 5 schemas are not in the catalogue, which gives 195.
static_assert(kCatalogueSize == 192 && kSchemaCount == 195);

TEST(Catalogue, CountsAndShape) {
  EXPECT_EQ(catalogue().size(), 192u);
  EXPECT_EQ(vorlane::entityTypeCount(), 192);
  std::vector<std::string_view> withoutSchema;
  for (const CatalogueEntry& e : catalogue()) {
    // The key is the endpoint split at its capitals, upper-cased, joined by underscores.
    std::string key;
    // For example, siteClient becomes SITE_CLIENT: the capital C first adds an underscore and then
    // itself. The casts to unsigned char are needed because isupper and toupper are undefined for
    // negative char values.
    for (char c : e.endpoint) {
      if (std::isupper(static_cast<unsigned char>(c))) key += '_';
      key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(e.key, key);
    // Both lookups must return the address of the table's own entry, so a result can be compared
    // by pointer and two entries cannot share a key or an endpoint.
    EXPECT_EQ(findByEndpoint(e.endpoint), &e);
    EXPECT_EQ(findByKey(e.key), &e);
    // An empty registry name marks an entry without a schema. Where there is one, it equals the
    // endpoint, so one string serves both lookups.
    if (e.registryName.empty()) withoutSchema.push_back(e.endpoint);
    else EXPECT_EQ(e.registryName, e.endpoint);
  }
  EXPECT_EQ(withoutSchema, (std::vector<std::string_view>{"group", "propsRights"}));
  EXPECT_EQ(catalogue().front().endpoint, "accountingEntry");
  EXPECT_EQ(catalogue()[25].endpoint, "clientAddress");  // catalogue order, not alphabetical
  EXPECT_EQ(catalogue().back().endpoint, "yield");
  EXPECT_EQ(findByEndpoint("nope"), nullptr);
  const EntityLabels* labels = findByEndpoint("paymentReceipt")->labels;
  // The labels are reached through a pointer that can be null, so stop here before reading them.
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ(labels->fr, "Encaissement");
  EXPECT_EQ(labels->es, "Cobro");
}

TEST(Catalogue, SchemaCounts) {
  ASSERT_EQ(schemas().size(), 195u);
  EXPECT_EQ(listModelSchemas().size(), 195u);
  std::size_t fields = 0, archived = 0, field = 0, tpl = 0, none = 0, withValidators = 0, notCatalogued = 0;
  for (const Schema& s : schemas()) {
    fields += s.fields.size();
    // A schema counts as archived only when it has both fields.
    if (s.field("ArchivedAt") && s.field("ArchivedBy")) ++archived;
    // There is no default case, so a compiler with switch warnings on points here when a new
    // display kind is added. The three totals must add up to the number of schemas: 132 + 21 + 42
    // = 195.
    switch (s.displayKind) {
      case DisplayKind::Field: ++field; break;
      case DisplayKind::Template: ++tpl; break;
      case DisplayKind::None: ++none; break;
    }
    if (!s.validatorList.empty()) ++withValidators;
    if (s.endpoint.empty()) ++notCatalogued;
    auto entry = getModelSchemaEntry(s.registryName);
    ASSERT_TRUE(entry);
    // The entry's validators pointer is null exactly when the schema's validator list is empty, so
    // callers can test the pointer alone.
    EXPECT_EQ(entry->validators != nullptr, !s.validatorList.empty());
  }
  EXPECT_EQ(fields, 2587u);
  EXPECT_EQ(archived, 180u);
  EXPECT_EQ(field, 132u);
  EXPECT_EQ(tpl, 21u);
  EXPECT_EQ(none, 42u);
  EXPECT_EQ(withValidators, 37u);
  EXPECT_EQ(notCatalogued, 5u);
  // These are the five schemas counted above without an endpoint: the model registry knows them,
  // the catalogue does not.
  for (const char* name : {"paymentLink", "paymentLinkBeneficiary", "paymentLinkStatusHistory",
                           "paymentLinkTransaction", "paymentLinkUser"}) {
    EXPECT_TRUE(hasModelSchema(name)) << name;
    EXPECT_EQ(findByEndpoint(name), nullptr) << name;
  }
  EXPECT_FALSE(hasModelSchema("propsRights"));
  EXPECT_FALSE(hasModelSchema("group"));
  // Registry names are matched with their case, so the capitalised form finds nothing.
  EXPECT_FALSE(getModelSchemaEntry("Client"));
}

TEST(Catalogue, SixEntitiesWithoutUuidId) {
  // Only the exceptions are collected; every other schema must have a required Uuid as its Id. The
  // map sorts by schema name, so the comparison does not depend on the order of the table.
  std::map<std::string, std::string> odd;
  for (const Schema& s : schemas()) {
    const FieldDef* id = s.field("Id");
    if (!id) odd[std::string(s.name)] = "none";
    else if (id->kind == FieldKind::Text) odd[std::string(s.name)] = "text";
    else if (id->kind == FieldKind::Number) odd[std::string(s.name)] = "number";
    else EXPECT_TRUE(id->kind == FieldKind::Uuid && id->required) << s.name;
  }
  EXPECT_EQ(odd, (std::map<std::string, std::string>{{"CompanyHeader", "number"},
                                                     {"DefaultModel", "none"},
                                                     {"DeviceInterventionContractType", "none"},
                                                     {"InterventionContractType", "number"},
                                                     {"PayingClientStatus", "number"},
                                                     {"User", "text"}}));
}

TEST(Catalogue, TablesMatchTheData) {
  std::ifstream in(vorlane::test_paths::coreDataDir() + "/entities.json");
  ASSERT_TRUE(in);
  const Value data = Value::parse(in);
  // An ASSERT, since the loop only walks the file's schemas: equal counts are needed to notice one
  // that exists in the table alone.
  ASSERT_EQ(data["schemas"].size(), schemas().size());
  for (const Value& s : data["schemas"]) {
    const Schema* schema = findSchema(s["registryName"].get<std::string>());
    ASSERT_NE(schema, nullptr) << s["name"];
    // A null in the file is stored as empty text in the table, so it is converted before
    // comparing; labels below work the same way.
    EXPECT_EQ(schema->display, s["display"].is_null() ? "" : s["display"].get<std::string>());
    ASSERT_EQ(schema->fields.size(), s["fields"].size()) << s["name"];
    // Fields are compared by position, so a change in their order fails as well as a change in
    // their content.
    for (std::size_t i = 0; i < schema->fields.size(); ++i) {
      const FieldDef& f = schema->fields[i];
      const Value& j = s["fields"][i];
      EXPECT_EQ(f.name, j["name"].get<std::string>());
      EXPECT_EQ(f.required, j["required"].get<bool>()) << s["name"] << "." << f.name;
      EXPECT_EQ(f.target, j.value("target", "")) << s["name"] << "." << f.name;
      EXPECT_EQ(f.label, j["label"].is_null() ? "" : j["label"].get<std::string>());
      // A field without a limit holds an empty optional, which keeps "no limit" apart from a limit
      // of zero.
      EXPECT_EQ(f.maxLength.has_value(), j.contains("maxLength"));
      EXPECT_EQ(f.pattern, j.value("pattern", ""));
    }
  }
}

TEST(Catalogue, AddressDisplaysByItsFirstLine) {
  // The display member must be a field of the schema, or every address shows as its UUID.
  EXPECT_EQ(getSchemaDescription("address"), "Address1");
  // The description is the name of a field, and describeItem returns that field's value from the
  // record.
  EXPECT_EQ(describeItem("address", Value::parse(R"({"Address1": "3 rue des Lilas", "Id": "a"})")), "3 rue des Lilas");
  for (const Schema& s : schemas()) {
    if (s.displayKind != DisplayKind::Field || s.name == "TechnicianExclusion") continue;  // shown by a server column
    EXPECT_NE(s.field(s.display), nullptr) << s.name << " displays by " << s.display;
  }
}

TEST(Catalogue, CreationDefaults) {
  const Value defaults = creationDefaults("siteClient");
  // The Id is left out of the defaults, which is why the size checked below is one less than the
  // schema's field count.
  EXPECT_FALSE(defaults.contains("Id"));
  EXPECT_EQ(defaults["PayingClientNumber"], 0);
  EXPECT_EQ(defaults["Notice"], false);
  EXPECT_TRUE(defaults["SiteId"].is_null());
  EXPECT_TRUE(defaults["EntryDate"].is_null());
  EXPECT_TRUE(defaults["DiscountPriority"].is_null());
  EXPECT_EQ(defaults.begin().key(), "ArchivedAt");  // schema order
  EXPECT_EQ(defaults.size(), findSchema("siteClient")->fields.size() - 1);
  // A numeric field named like a foreign key starts null, not 0.
  EXPECT_TRUE(creationDefaults("user")["GroupId"].is_null());
  // A catalogued entity without a schema and an unknown name both give an empty object, not null,
  // so the result can be used as a record either way.
  EXPECT_EQ(creationDefaults("propsRights"), Value::object());
  EXPECT_EQ(creationDefaults("nope"), Value::object());
}

}  // namespace
