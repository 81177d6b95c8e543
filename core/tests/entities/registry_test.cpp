// The schema registry, the display helpers and the validator contract.
#include <gtest/gtest.h>

#include <algorithm>

#include "vorlane/entities/registry.hpp"
#include "vorlane/model/value.hpp"

namespace {

using namespace vorlane::entities;
using vorlane::Value;

TEST(Registry, ListsModelSchemasInCodeUnitOrder) {
  const auto names = listModelSchemas();
  // An exact count, so adding or removing a model schema has to be matched here. It is fatal
  // because the next check reads the first name.
  ASSERT_EQ(names.size(), 195u);
  EXPECT_EQ(names.front(), "accountingEntry");
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // Gives the index of a name in the list, or the list's size when the name isn't there.
  auto position = [&](std::string_view n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  // After the shared "sale", an order that ignored case would compare 't' with 's' and put
  // salesperson first, so this pair tells the two orders apart.
  EXPECT_LT(position("saleType"), position("salesperson"));  // 'T' < 's'
  // A name that is a prefix of another sorts before it.
  EXPECT_LT(position("paymentLink"), position("paymentLinkBeneficiary"));
  EXPECT_EQ(std::count(names.begin(), names.end(), "paymentLinkUser"), 1);
}

// The result is the name inside the first closed placeholder, and later placeholders are ignored.
// A text without a placeholder is itself taken as the field name, and an unclosed one falls back
// to Id.
TEST(Registry, DisplayFieldOf) {
  EXPECT_EQ(displayFieldOf("${Reference} - ${Label}"), "Reference");
  EXPECT_EQ(displayFieldOf("Qte : ${Quantity} - Price ${Price}"), "Quantity");
  EXPECT_EQ(displayFieldOf("Reference"), "Reference");
  EXPECT_EQ(displayFieldOf("${ broken"), "Id");
}

// The record is JSON text, which lets a row also pass null or a bare string where an object is
// expected.
struct DescribeCase {
  const char* entity;
  const char* recordJson;
  const char* expected;
};

TEST(Registry, DescribeItem) {
  // A template with several placeholders prints a null or absent member as nothing and keeps the
  // text around it, hence "R1 - ". Numbers are written in their shortest form: 3.0 gives 3 and
  // 1e21 gives 1e+21. Without a usable display field the Id is used, and with no Id, or with a
  // record that isn't an object, the text is empty.
  const DescribeCase cases[] = {
      {"article", R"({"Reference": "R1", "Label": null, "Id": "a1"})", "R1 - "},
      {"article", R"({"Reference": "R1", "Id": "a1"})", "R1 - "},
      {"siteClient", R"({"Id": "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b", "SiteId": "s"})",
       "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b"},
      {"articleTariff", R"({"Quantity": 3, "Price": 12.5, "Id": "t"})", "Qte : 3 - Price 12.5"},
      {"articleTariff", R"({"Quantity": 3.0, "Price": 1e21, "Id": "t"})", "Qte : 3 - Price 1e+21"},
      {"noSuchEntity", R"({"Id": "x1", "Reference": "R"})", "x1"},
      {"propsRights", R"({"Id": "p1"})", "p1"},
      // a display field that is absent or null falls back to the Id, an empty one does not
      {"client", R"({"Reference": null, "Id": "c1"})", "c1"},
      {"client", R"({"Reference": "", "Id": "c1"})", ""},
      {"client", R"({"Reference": 42, "Id": "c1"})", "42"},
      {"payingClientStatus", R"({"Id": 3})", "3"},
      {"defaultModel", R"({"CreatedAt": "2024-01-01"})", ""},
      {"paymentReceipt", R"({"Date": "2024-03-01", "Amount": 100, "Id": "p"})", "2024-03-01 - 100"},
      {"client", "null", ""},
      {"client", "\"c1\"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(describeItem(c.entity, Value::parse(c.recordJson)), c.expected) << c.recordJson;
  EXPECT_EQ(describeItem("client", vorlane::undefinedValue()), "");
}

TEST(Registry, MatchesDisplaySearch) {
  // Label is "x" so that a search for it proves the second placeholder's field isn't searched.
  const Value article = Value::parse(R"({"Reference": "Chaudière-R1", "Label": "x", "Id": "0190abcd"})");
  // An empty search text matches, so an unfilled search box filters nothing out.
  EXPECT_TRUE(matchesDisplaySearch("article", article, ""));
  EXPECT_TRUE(matchesDisplaySearch("article", article, "CHAUDIÈRE"));  // case-insensitive, accents too
  EXPECT_TRUE(matchesDisplaySearch("article", article, "r1"));
  EXPECT_FALSE(matchesDisplaySearch("article", article, "x"));  // only the first placeholder's field
  // Without description, or with the display field absent: the Id, as typed.
  const Value siteClient = Value::parse(R"({"Id": "0190ABCD"})");
  // The Id is compared with its case kept: "ABC" is found in "0190ABCD" and "abc" isn't, unlike a
  // search on a display field.
  EXPECT_TRUE(matchesDisplaySearch("siteClient", siteClient, "ABC"));
  EXPECT_FALSE(matchesDisplaySearch("siteClient", siteClient, "abc"));
  EXPECT_TRUE(matchesDisplaySearch("article", Value::parse(R"({"Label": "y", "Id": "0190abcd"})"), "abcd"));
  EXPECT_FALSE(matchesDisplaySearch("article", Value::parse("null"), "a"));
}

// Builds options that make a requirement depend on one parameter, leaving the other options at
// their defaults.
RequiredOptions withParam(std::string key) {
  RequiredOptions o;
  o.param = std::move(key);
  return o;
}

// A context that answers parameters from one JSON object and has no stores. It keeps its own
// value, so a temporary can be passed straight into a validator run.
class Params final : public ValidatorContext {
 public:
  explicit Params(Value values) : values_(std::move(values)) {}
  Value param(std::string_view key) const override {
    const Value* v = vorlane::findMember(values_, key);
    // An absent key gives undefined, not null, so a validator can tell a parameter that isn't set
    // from one set to null.
    return v ? *v : vorlane::undefinedValue();
  }
  const StoreView* getStore(std::string_view) const override { return nullptr; }

 private:
  Value values_;
};

// Writes an issue as field:code, adding the message key only when there is one. An issue without a
// code therefore shows two colons in a row, as in "Amount::k.custom".
std::vector<std::string> codes(const std::vector<ValidationIssue>& issues) {
  std::vector<std::string> out;
  for (const auto& i : issues) out.push_back(i.field + ":" + i.code + (i.messageKey.empty() ? "" : ":" + i.messageKey));
  return out;
}

TEST(Validators, RequiredWithZeroRejected) {
  RequiredOptions zeroRejected;
  zeroRejected.rejectZero = true;
  // Rejecting zero covers 0 and 0.0 but neither -5 nor an empty text: apart from zero, only null
  // and an absent member count as missing.
  const ValidatorList list{required("Amount", zeroRejected)};
  const auto& ctx = emptyValidatorContext();
  EXPECT_EQ(codes(runValidators(list, Value::parse(R"({"Amount": 0})"), ctx)), std::vector<std::string>{"Amount:REQUIRED"});
  EXPECT_EQ(codes(runValidators(list, Value::parse(R"({"Amount": 0.0})"), ctx)), std::vector<std::string>{"Amount:REQUIRED"});
  EXPECT_TRUE(runValidators(list, Value::parse(R"({"Amount": -5})"), ctx).empty());
  EXPECT_TRUE(runValidators(list, Value::parse(R"({"Amount": ""})"), ctx).empty());
  EXPECT_EQ(runValidators(list, Value::parse(R"({"Amount": null})"), ctx).size(), 1u);
  EXPECT_EQ(runValidators(list, Value::parse(R"({})"), ctx).size(), 1u);
}

TEST(Validators, RequiredUnderAParameter) {
  const ValidatorList list{required("Email", withParam("mandatoryClientEmail"))};
  // The validator also exposes the parameter name it depends on, which is what the parameter index
  // further down relies on.
  EXPECT_EQ(list[0].params, std::vector<std::string>{"mandatoryClientEmail"});
  const Value record = Value::parse(R"({"Email": null})");
  // Only a boolean true switches the requirement on. The text "true", the number 1 and a missing
  // parameter leave it off.
  for (const char* params : {R"({"mandatoryClientEmail": false})", "{}", R"({"mandatoryClientEmail": "true"})",
                             R"({"mandatoryClientEmail": 1})"})
    EXPECT_TRUE(runValidators(list, record, Params(Value::parse(params))).empty()) << params;
  EXPECT_EQ(runValidators(list, record, Params(Value::parse(R"({"mandatoryClientEmail": true})"))).size(), 1u);
}

TEST(Validators, AllRunInListOrder) {
  RequiredOptions directDebitOnly;
  // The condition reads the record being validated, so the same list gives three issues for Type
  // "P" and two for "C".
  directDebitOnly.when = [](const Value& r) { return vorlane::member(r, "Type") == "P"; };
  directDebitOnly.messageKey = "k.deadline";
  const ValidatorList list{
      required("Deadline", directDebitOnly),
      required("ClientId"),
      Validator{{}, [](const Value&, const ValidatorContext&) {
                  // The members are field, code, message key, severity and params, in that order.
                  // The code is left empty on purpose and has to reach the result unchanged.
                  return std::vector<ValidationIssue>{{"Amount", "", "k.custom", "warning", Value::object()}};
                }},
  };
  EXPECT_EQ(codes(runValidators(list, Value::parse(R"({"Type": "P"})"), emptyValidatorContext())),
            (std::vector<std::string>{"Deadline:REQUIRED:k.deadline", "ClientId:REQUIRED", "Amount::k.custom"}));
  EXPECT_EQ(codes(runValidators(list, Value::parse(R"({"Type": "C"})"), emptyValidatorContext())),
            (std::vector<std::string>{"ClientId:REQUIRED", "Amount::k.custom"}));
}

TEST(Validators, RegisteredListsAndTheParameterIndex) {
  auto entry = getModelSchemaEntry("client");
  ASSERT_TRUE(entry && entry->validators);
  // A copy, not a reference: the registration below replaces what the entry points to, and this
  // copy is needed to put the original list back.
  const ValidatorList saved = *entry->validators;
  const auto savedArticle = *getModelSchemaEntry("article")->validators;

  ASSERT_TRUE(registerValidatorList("clientValidators", {required("Email", withParam("testOnlyKey")),
                                                         required("Account", withParam("testOnlyKey"))}));
  ASSERT_TRUE(registerValidatorList("articleValidators", {required("Label", withParam("testOnlyKey"))}));
  // The entry is looked up again to show that the registry now serves the new list.
  EXPECT_EQ(getModelSchemaEntry("client")->validators->size(), 2u);
  // Each entity once per key, in registry order.
  EXPECT_EQ(entitiesUsingParameter("testOnlyKey"), (std::vector<std::string>{"article", "client"}));
  EXPECT_TRUE(entitiesUsingParameter("noSuchKey").empty());
  EXPECT_EQ(registerValidatorList("noSuchValidators", {}).error().code, vorlane::ErrorCode::NotFound);

  // The registry is shared by the whole test process, so the original lists go back before the
  // test ends. The last check then shows that the index drops the test key along with them.
  ASSERT_TRUE(registerValidatorList("clientValidators", saved));
  ASSERT_TRUE(registerValidatorList("articleValidators", savedArticle));
  EXPECT_TRUE(entitiesUsingParameter("testOnlyKey").empty());
}

}  // namespace
