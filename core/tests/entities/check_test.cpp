// The field-kind checker: one table of field cases, then the whole-record cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "vorlane/entities/check.hpp"
#include "vorlane/entities/registry.hpp"
#include "vorlane/model/value.hpp"

namespace {

using vorlane::Value;
using vorlane::entities::checkSchema;
using vorlane::entities::SchemaIssue;

// The issues a record holding only `field` = `value` gets on that field.
std::vector<SchemaIssue> issuesOn(std::string_view entity, const std::string& field, const Value& value) {
  // The record holds at most one member, so the entity's other required fields raise issues of
  // their own. They are dropped by the field filter below, which lets a case look at one field
  // without building a complete record.
  Value record = Value::object();
  // An undefined value leaves the member out, while a JSON null is stored. The two must stay apart
  // here because the table has separate rows for a null and for an absent member.
  if (!vorlane::isUndefined(value)) record[field] = value;
  std::vector<SchemaIssue> found;
  // More than one issue on the same field would be kept, which is what lets the caller assert that
  // a refused value gives exactly one.
  for (auto& issue : checkSchema(entity, record))
    if (issue.field == field) found.push_back(issue);
  return found;
}

// One row of the table. The texts are plain pointers, so rows must be built from string literals
// or other storage that outlives the test run.
struct FieldCase {
  const char* entity;
  const char* field;
  const char* valueJson;  // "undefined" for an absent member
  const char* code;       // "" when the value passes
  // Compared as exact serialized text, so spacing, member order and number form count: a bound of
  // 90 must come out as {"max":90}. It isn't read when the code is empty.
  const char* paramsJson;
};

// Has no state of its own. It only ties the row type to the parameterized test, and the rows
// arrive through the instantiation below.
class FieldKinds : public ::testing::TestWithParam<FieldCase> {};

// Parses the row's value, collects the issues of that one field, then takes one of two paths: none
// expected, or exactly one with the given code and params.
TEST_P(FieldKinds, ClassViolations) {
  const FieldCase& c = GetParam();
  const std::string json = c.valueJson;
  // The word undefined isn't JSON, so it has to be recognised before parsing. Other cells must be
  // valid JSON, which is why a text value carries its own escaped quotes.
  const Value value = json == "undefined" ? vorlane::undefinedValue() : Value::parse(json);
  const auto issues = issuesOn(c.entity, c.field, value);
  if (std::string(c.code).empty()) {
    // The streamed message is evaluated only when the expectation fails, that is, when there is at
    // least one issue, so reading the first element there stays within the vector.
    EXPECT_TRUE(issues.empty()) << c.entity << "." << c.field << " = " << json << " gave " << issues[0].code;
    return;
  }
  // A fatal assertion, since the two checks below index the first issue and would read past an
  // empty vector.
  ASSERT_EQ(issues.size(), 1u) << c.entity << "." << c.field << " = " << json;
  EXPECT_EQ(issues[0].code, c.code) << c.entity << "." << c.field << " = " << json;
  EXPECT_EQ(vorlane::toJsonText(issues[0].params), c.paramsJson) << c.entity << "." << c.field << " = " << json;
}

// Neighbouring rows pin both sides of a rule. Latitude accepts 90 and refuses 91, so the bound is
// inclusive; CancellationReason accepts 15 characters and refuses 16. Residence Name refuses
// blanks, the no-break space included, while paymentReceipt Type accepts a single space and
// refuses only the empty text. CreatorUserId accepts a GUID whose version and variant digits
// SiteId refuses. When adding a row, keep it beside its counterpart so the limit stays visible.
const FieldCase kFieldCases[] = {
    // booleans are always present
    {"siteClient", "Notice", "null", "REQUIRED", "{}"},
    {"siteClient", "Notice", "undefined", "REQUIRED", "{}"},
    {"siteClient", "Notice", "\"true\"", "INVALID_TYPE", R"({"expected":"boolean","received":"string"})"},
    {"siteClient", "Notice", "false", "", ""},
    // numbers
    {"client", "PaymentDay", "\"3\"", "INVALID_TYPE", R"({"expected":"number","received":"string"})"},
    {"client", "PaymentDay", "null", "", ""},
    {"client", "PaymentDay", "3", "", ""},
    {"address", "Latitude", "91", "MAX_VALUE", R"({"max":90})"},
    {"address", "Latitude", "-90.5", "MIN_VALUE", R"({"min":-90})"},
    {"address", "Latitude", "90", "", ""},
    {"address", "Longitude", "-180", "", ""},
    // text lengths and blanks
    {"paymentReceipt", "CancellationReason", "\"0123456789abcdef\"", "MAX_LENGTH", R"({"max":15})"},
    {"paymentReceipt", "CancellationReason", "\"0123456789abcde\"", "", ""},
    // 15 characters of which one outside the BMP: 16 UTF-16 code units, as the page counts
    {"paymentReceipt", "CancellationReason", "\"0123456789abcd\U0001F600\"", "MAX_LENGTH", R"({"max":15})"},
    {"paymentReceipt", "CancellationReason", "\"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\"", "", ""},
    {"residence", "Name", "\"  \"", "REQUIRED", "{}"},
    {"residence", "Name", "\"\\u00a0\\t\"", "REQUIRED", "{}"},
    {"residence", "Name", "\" a \"", "", ""},
    {"residence", "Name", "null", "REQUIRED", "{}"},
    {"paymentReceipt", "Type", "\" \"", "", ""},
    {"paymentReceipt", "Type", "\"\"", "REQUIRED", "{}"},
    {"paymentReceipt", "Type", "undefined", "REQUIRED", "{}"},
    {"client", "Reference", "12", "INVALID_TYPE", R"({"expected":"string","received":"number"})"},
    {"client", "Reference", "\"\"", "", ""},
    // patterns
    {"legalEntity", "Siret", "\"12345\"", "INVALID_FORMAT", R"({"format":"regex"})"},
    {"legalEntity", "Siret", "\"12345678901234\"", "", ""},
    {"client", "Iban", "\"fr7630006000011234567890189\"", "", ""},
    {"client", "Iban", "\"FR76 3000 6000 0112 3456 7890 189\"", "INVALID_FORMAT", R"({"format":"regex"})"},
    {"paymentReceipt", "Bic", "\"bnpafrpp\"", "", ""},
    {"paymentReceipt", "Bic", "\"BNPAFRPPX\"", "INVALID_FORMAT", R"({"format":"regex"})"},
    // UUIDs and GUIDs
    {"siteClient", "SiteId", "\"00000000-0000-0000-0000-000000000000\"", "", ""},
    {"siteClient", "SiteId", "\"ffffffff-ffff-ffff-ffff-ffffffffffff\"", "", ""},
    {"siteClient", "SiteId", "\"0190A1B2-C3D4-7E5F-8A9B-0C1D2E3F4A5B\"", "", ""},
    {"siteClient", "SiteId", "\"0190a1b2-c3d4-0e5f-8a9b-0c1d2e3f4a5b\"", "INVALID_FORMAT", R"({"format":"uuid"})"},
    {"siteClient", "SiteId", "\"0190a1b2-c3d4-7e5f-ca9b-0c1d2e3f4a5b\"", "INVALID_FORMAT", R"({"format":"uuid"})"},
    {"siteClient", "SiteId", "\"0190a1b2c3d47e5f8a9b0c1d2e3f4a5b\"", "INVALID_FORMAT", R"({"format":"uuid"})"},
    {"siteClient", "SiteId", "undefined", "REQUIRED", "{}"},
    {"paymentReceipt", "CreatorUserId", "\"0190a1b2-c3d4-0e5f-ca9b-0c1d2e3f4a5b\"", "", ""},
    {"paymentReceipt", "CreatorUserId", "\"auth0|12\"", "INVALID_FORMAT", R"({"format":"guid"})"},
    // e-mail and URL
    {"client", "Email", "\"jean.o'neil+devis@chauffage-nord.fr\"", "", ""},
    {"client", "Email", "\".jean@example.fr\"", "INVALID_FORMAT", R"({"format":"email"})"},
    {"client", "Email", "\"jean..dupont@example.fr\"", "INVALID_FORMAT", R"({"format":"email"})"},
    {"client", "Email", "\"jean.@example.fr\"", "INVALID_FORMAT", R"({"format":"email"})"},
    {"client", "Email", "\"jean@example.f\"", "INVALID_FORMAT", R"({"format":"email"})"},
    {"client", "Email", "\"jean@-example.fr\"", "INVALID_FORMAT", R"({"format":"email"})"},
    {"client", "Email", "\"jean@localhost\"", "INVALID_FORMAT", R"({"format":"email"})"},
    {"client", "Email", "\"\"", "", ""},  // an emptied optional e-mail input is no e-mail
    {"paymentLinkUser", "Email", "\"\"", "INVALID_FORMAT", R"({"format":"email"})"},  // a required one still needs one
    // enumerations
    {"invoiceLine", "Type", "\"X\"", "INVALID_ENUM", R"({"options":"P, M, O, D, E, C"})"},
    {"invoiceLine", "Type", "\"C\"", "", ""},
    {"article", "Type", "\"E\"", "INVALID_ENUM", R"({"options":"P, M, O, D"})"},
    {"article", "Type", "null", "", ""},
    // the six entities without a UUID Id
    {"user", "Id", "\"auth0|5f1c\"", "", ""},
    {"user", "Id", "undefined", "REQUIRED", "{}"},
    {"payingClientStatus", "Id", "3", "", ""},
    {"payingClientStatus", "Id", "\"3\"", "INVALID_TYPE", R"({"expected":"number","received":"string"})"},
    {"interventionContractType", "Id", "null", "REQUIRED", "{}"},
    {"companyHeader", "Id", "1", "", ""},
    {"defaultModel", "Id", "\"anything\"", "", ""},
    {"deviceInterventionContractType", "Id", "\"anything\"", "", ""},
};

// Test names may hold only letters, digits and underscores and must be unique. Several rows share
// an entity and a field, so the row index is appended: the first row becomes siteClient_Notice_0.
// Inserting a row therefore renames the ones after it.
INSTANTIATE_TEST_SUITE_P(Cases, FieldKinds, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<FieldCase>& info) {
                           return std::string(info.param.entity) + "_" + info.param.field + "_" +
                                  std::to_string(info.index);
                         });

// Takes the first URL field in registry order and runs it through two lists of texts, accepted and
// refused, using the same helper as the table.
TEST(FieldKinds, UrlsParseAsAbsolute) {
  // Find a URL field rather than hard-coding one.
  const vorlane::entities::Schema* schema = nullptr;
  std::string field;
  for (const auto& s : vorlane::entities::schemas())
    for (const auto& f : s.fields)
      if (f.kind == vorlane::entities::FieldKind::Url && !schema) {
        // The test on the null pointer in the condition keeps the first match: once it is set,
        // later URL fields no longer replace it or the name stored with it.
        schema = &s;
        field = std::string(f.name);
      }
  // Without a URL field in the registry the test stops here instead of dereferencing a null
  // pointer in the loops below.
  ASSERT_NE(schema, nullptr);
  // Accepted forms include a blank inside the path, blanks around the whole text, schemes that
  // have no host such as mailto and urn, a bracketed IPv6 host with a port, and a file URL with an
  // empty host.
  for (const char* ok : {"https://example.fr/a b", "  http://example.fr  ", "mailto:jean@example.fr", "http://[::1]:8080/",
                         "ftp://user:pw@files.example.fr:21/x", "urn:isbn:123", "file:///tmp/a"})
    EXPECT_TRUE(issuesOn(schema->registryName, field, Value(ok)).empty()) << ok;
  // Refused forms lack a scheme, leave the http host empty, put a blank in the host, use a port
  // above 65535, start the scheme with a digit, or are empty. Each must give one issue, not
  // several.
  for (const char* bad : {"example.fr", "http://", "http://exa mple.fr", "http://example.fr:99999", "1http://x", "", "://x"})
    EXPECT_EQ(issuesOn(schema->registryName, field, Value(bad)).size(), 1u) << bad;
}

TEST(FieldKinds, NanAndInfinitiesAreNotNumbers) {
  for (double x : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    // The value is built from the double directly because JSON text has no way to write NaN or an
    // infinity, so the table above can't hold these cases.
    const auto issues = issuesOn("client", "PaymentDay", Value(x));
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].code, "INVALID_TYPE");
    // Params is indexed like a JSON object. Only the expected type is checked here, not what the
    // issue reports as received.
    EXPECT_EQ(issues[0].params["expected"], "number");
  }
  // Bounded fields too: NaN passes no comparison, so it must be caught before the bounds.
  EXPECT_EQ(issuesOn("address", "Latitude", Value(std::nan("")))[0].code, "INVALID_TYPE");
}

TEST(RecordCheck, ExtraMembersAreIgnored) {
  // The record gives siteClient's required fields valid values and then adds a nested client and
  // an unknown member. The nested Reference of 12 would be an INVALID_TYPE if the checker went
  // into it, as the table shows for a client record, so an empty result proves it doesn't.
  const Value record = Value::parse(R"({
    "EntryDate": "2024-01-01", "PieceMaintenance": false, "LabourMaintenance": false,
    "TravelMaintenance": false, "PieceRepair": false, "LabourRepair": false, "TravelRepair": false,
    "Notice": false, "Quotation": false,
    "SiteId": "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b", "ClientId": "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5c",
    "ClientTypeId": "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5d", "Id": "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5e",
    "client": {"Reference": 12, "Id": 5}, "_createdId": 3})");
  EXPECT_TRUE(checkSchema("siteClient", record).empty());
}

TEST(RecordCheck, IssuesComeInSchemaOrderWhateverTheMemberOrder) {
  // Members in reverse schema order, each wrong.
  const Value record = Value::parse(R"({"Id": "x", "Longitude": 200, "Latitude": 91, "Zip": 75})");
  std::vector<std::string> fields;
  for (const auto& issue : checkSchema("address", record)) fields.push_back(issue.field);
  // The whole list is compared, so this also shows that the address fields left out of the record
  // raise nothing.
  EXPECT_EQ(fields, (std::vector<std::string>{"Zip", "Latitude", "Longitude", "Id"}));
}

// Members are matched to fields by their kept names: whatever the order, and whatever
// extra members lie between them (unknown names, a name differing only in case, one too long
// to be kept), each field gets its own member's issue and no other's.
TEST(RecordCheck, EachFieldGetsItsOwnMemberAmongOthers) {
  // Sixty-four characters, the over-long name that the table below mixes in among the real
  // members.
  const std::string longName(64, 'Z');
  // The same four wrong values appear in every text, and only order and neighbours change. In the
  // third, a lower-case zip holding valid text must not satisfy Zip; in the last, ID holds a valid
  // UUID and must not satisfy Id, which is still refused.
  const std::vector<std::string> orders = {
      R"({"Zip": 75, "Latitude": 91, "Longitude": 200, "Id": "x"})",
      R"({"Id": "x", "Longitude": 200, "Latitude": 91, "Zip": 75})",
      R"({"zip": "75000", "Latitude": 91, "Unknown": 1, "Zip": 75, ")" + longName + R"(": 2, "Id": "x", "Longitude": 200})",
      R"({")" + longName + R"(": "75000", "Longitude": 200, "Zip": 75, "ID": "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5e", "Latitude": 91, "Id": "x"})",
  };
  for (const std::string& json : orders) {
    // Adds the current JSON text to any failure message in this pass of the loop, since the
    // expectation itself doesn't say which order failed.
    SCOPED_TRACE(json);
    std::vector<std::string> found;
    for (const auto& issue : checkSchema("address", Value::parse(json))) found.push_back(issue.field + ":" + issue.code);
    // One expected list serves every order: neither the position of a member nor its neighbours
    // may change which field gets an issue, its code, or the sequence of the results.
    EXPECT_EQ(found, (std::vector<std::string>{"Zip:INVALID_TYPE", "Latitude:MAX_VALUE", "Longitude:MAX_VALUE",
                                               "Id:INVALID_FORMAT"}));
  }
  // The same members right: no issue, even among the others.
  EXPECT_TRUE(checkSchema("address", Value::parse(R"({"zip": 75, "Zip": "75000", ")" + longName +
                                                  R"(": 1, "Id": "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5e"})"))
                  .empty());
}

TEST(RecordCheck, ANonObjectIsOneWholeRecordIssue) {
  // An array counts as a non-object here too. The single issue carries the field name "*", and no
  // per-field REQUIRED issues come with it.
  for (const char* json : {"null", "[]", "\"client\"", "3"}) {
    const auto issues = checkSchema("client", Value::parse(json));
    ASSERT_EQ(issues.size(), 1u) << json;
    EXPECT_EQ(issues[0].field, "*");
    EXPECT_EQ(issues[0].code, "INVALID_TYPE");
    EXPECT_EQ(issues[0].params["expected"], "object");
  }
  // Undefined can't be written as JSON, so it is passed on its own and must also count as one
  // issue.
  EXPECT_EQ(checkSchema("client", vorlane::undefinedValue()).size(), 1u);
}

TEST(RecordCheck, UnknownEntityGivesNoIssue) {
  // An entity without a schema is left alone whatever it is given. The second call passes null,
  // which for client gives a whole-record issue, so the lookup of the entity has to decide before
  // the record's shape does.
  EXPECT_TRUE(checkSchema("noSuchEntity", Value::parse(R"({"Id": 3})")).empty());
  EXPECT_TRUE(checkSchema("propsRights", Value::parse("null")).empty());
}

// A record and the fields that must get a CUSTOM issue, in the order they are reported. An empty
// list means that neither cross-field rule applies.
struct RefinementCase {
  const char* recordJson;
  std::vector<std::string> customFields;
};

TEST(RecordCheck, PaymentReceiptRefinement) {
  // A negative RemainingAmount is refused unless Type is "R", and a missing Type doesn't exempt
  // it: -0.01 alone is refused. A Deadline later than Date is refused only for Type "P", and the
  // same day passes. The last record breaks both rules, so both fields are expected,
  // RemainingAmount first.
  const RefinementCase cases[] = {
      {R"({"Type": "C", "RemainingAmount": -1})", {"RemainingAmount"}},
      {R"({"Type": "R", "RemainingAmount": -1})", {}},
      {R"({"RemainingAmount": -0.01})", {"RemainingAmount"}},
      {R"({"Type": "C", "RemainingAmount": 0})", {}},
      {R"({"Type": "C"})", {}},
      {R"({"Type": "P", "Date": "2024-03-01", "Deadline": "2024-03-02"})", {"Deadline"}},
      {R"({"Type": "P", "Date": "2024-03-01", "Deadline": "2024-03-01"})", {}},
      {R"({"Type": "P", "Date": "2024-03-01", "Deadline": "2024-02-28"})", {}},
      {R"({"Type": "P", "Deadline": "2024-03-02"})", {}},
      {R"({"Type": "C", "Date": "2024-03-01", "Deadline": "2024-03-02"})", {}},
      {R"({"Type": "P", "RemainingAmount": -5, "Date": "2024-03-01", "Deadline": "2024-04-01"})",
       {"RemainingAmount", "Deadline"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> custom;
    // These records leave out required fields and so get other issues as well. Only the CUSTOM
    // code is kept, because that is how the record-level rules report.
    for (const auto& issue : checkSchema("paymentReceipt", Value::parse(c.recordJson)))
      if (issue.code == "CUSTOM") custom.push_back(issue.field);
    EXPECT_EQ(custom, c.customFields) << c.recordJson;
  }
}

}  // namespace
