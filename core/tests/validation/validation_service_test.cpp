/*
 * Runs records through validateItem and validateField and checks what comes back for a field:
 * codes, messages, params and severity. Schema checks run on the record alone, while a registered
 * validator list also needs a context pointer. Two pieces of process-wide state are touched, the
 * current language and the registered bottle list, and the tests that change them put them back
 * before the next one runs. The last tests call the message formatting directly and convert
 * results to a Value and back.
 */
#include "vorlane/validation/validation_service.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorlane/entities/registry.hpp"
#include "vorlane/entities/validators/memory_context.hpp"
#include "vorlane/labels/language.hpp"

namespace vorlane::validation {
namespace {

using entities::ValidationIssue;
using entities::Validator;
using entities::ValidatorList;

// Spliced unescaped into JSON text below, so it must hold no quote or backslash. The same text
// names the record in markCreated.
const char* kId = "0190b7a2-1c4e-7d2a-9b3f-2a6c1e5d4f70";

// The raw string pieces join to {"Id":"..."}, so every other field, AgencyId among them, is absent
// rather than null or empty.
Value invoiceWithoutAgency() { return Value::parse(std::string(R"({"Id":")") + kId + R"("})"); }

// A null pointer, which find gives for a field without a result, becomes an empty list. Tests can
// then compare "no issue" and "REQUIRED" in the same way, without a null check of their own.
std::vector<std::string> codesOf(const FieldValidationResult* result) {
  std::vector<std::string> codes;
  if (result != nullptr)
    for (const auto& e : result->errors) codes.push_back(e.code);
  return codes;
}

TEST(ValidateItem, MissingRequiredFieldReadsWithTheFieldLabelInEachLanguage) {
  const auto fr = validateItem("invoice", invoiceWithoutAgency(), nullptr, "fr");
  const FieldValidationResult* agency = fr.find("AgencyId");
  // Must stop the test here, since the following lines dereference the pointer.
  ASSERT_NE(agency, nullptr);
  EXPECT_FALSE(agency->isValid);
  ASSERT_EQ(agency->errors.size(), 1u);
  EXPECT_EQ(agency->errors[0].code, "REQUIRED");
  EXPECT_EQ(agency->errors[0].message, "Le champ Société est obligatoire");
  EXPECT_EQ(agency->errors[0].severity, "error");
  EXPECT_TRUE(isUndefined(agency->errors[0].params));
  EXPECT_TRUE(hasErrors(fr));

  const auto es = validateItem("invoice", invoiceWithoutAgency(), nullptr, "es");
  EXPECT_EQ(es.find("AgencyId")->errors[0].message, "El campo Empresa es obligatorio");
  const auto en = validateItem("invoice", invoiceWithoutAgency(), nullptr, "en");
  EXPECT_EQ(en.find("AgencyId")->errors[0].message, "Field Company is required");
}

TEST(ValidateItem, FollowsTheCurrentLanguageWhenNoneIsNamed) {
  ASSERT_TRUE(labels::setLanguage("es").ok());
  const auto es = validateItem("invoice", invoiceWithoutAgency());
  // The language goes back to French before the Spanish result is looked at. The check below still
  // finds "El campo", so a message is fixed when the record is validated, not when it is read.
  ASSERT_TRUE(labels::setLanguage("fr").ok());
  // rfind with position 0 can match only at the start, so a result of 0 means that the message
  // begins with this text.
  EXPECT_EQ(es.find("AgencyId")->errors[0].message.rfind("El campo", 0), 0u);
  EXPECT_EQ(validateItem("invoice", invoiceWithoutAgency()).find("AgencyId")->errors[0].message.rfind("Le champ", 0), 0u);
}

TEST(ValidateItem, MapsSchemaIssuesToCodesParamsAndMessages) {
  // One record with a single field of interest and the first error expected for it. A null params
  // means that the error must carry none, which differs from an empty object.
  struct Case {
    const char* entity;
    const char* record;
    const char* field;
    const char* code;
    const char* params;  // JSON, or nullptr when left out
    const char* message;
  };
  // The rows for one field show how the value picks the code: -1 gives MIN_VALUE with min 0, 100.5
  // gives MAX_VALUE with max 100, the string "20" gives INVALID_TYPE, and null counts as missing,
  // not as a wrong type.
  const Case cases[] = {
      // "" on a text of minimum length 1 is missing, not too short.
      {"paymentReceipt", R"({"Type":""})", "Type", "REQUIRED", nullptr, "Le champ Type est obligatoire"},
      {"vat", R"({"Vat1":"20"})", "Vat1", "INVALID_TYPE", R"({"expected":"number","received":"string"})",
       "Le champ Taux a un type invalide"},
      {"vat", R"({"Vat1":-1})", "Vat1", "MIN_VALUE", R"({"min":0})", "Le champ Taux doit être supérieur ou égal à 0"},
      {"vat", R"({"Vat1":100.5})", "Vat1", "MAX_VALUE", R"({"max":100})",
       "Le champ Taux doit être inférieur ou égal à 100"},
      {"vat", R"({"Vat1":null})", "Vat1", "REQUIRED", nullptr, "Le champ Taux est obligatoire"},
  };
  for (const Case& c : cases) {
    Value record = Value::parse(c.record);
    // Added after parsing so that the rows list only the field under test.
    record["Id"] = kId;
    const auto results = validateItem(c.entity, record, nullptr, "fr");
    const FieldValidationResult* result = results.find(c.field);
    ASSERT_NE(result, nullptr) << c.entity << " " << c.record;
    ASSERT_FALSE(result->errors.empty());
    // Only the first error is compared; further errors on the same field would not fail the row.
    const ValidationError& e = result->errors[0];
    EXPECT_EQ(e.code, c.code) << c.record;
    EXPECT_EQ(e.message, c.message) << c.record;
    // Params are compared as JSON text, so the order of their keys counts as well as their values.
    if (c.params == nullptr)
      EXPECT_TRUE(isUndefined(e.params)) << c.record;
    else
      EXPECT_EQ(toJsonText(e.params), toJsonText(Value::parse(c.params))) << c.record;
  }
}

// The server numbers a document on its first save: a document made in this window and never
// saved has no number yet and may be saved; a saved one must keep its number.
TEST(ValidateItem, ANumberTheServerGivesIsRequiredOnceSavedOnly) {
  struct Case {
    const char* entity;
    const char* field;
  };
  for (const Case c : {Case{"quotation", "QuotationNumber"}, Case{"invoice", "InvoiceNumber"}, Case{"appointment", "AppointmentNumber"}}) {
    const Value record = Value::parse(std::string(R"({"Id":")") + kId + R"("})");
    // Both contexts store the same record and differ only by markCreated, so a difference in the
    // outcome can come from nothing else.
    validators::MemoryValidatorContext created;
    created.store(c.entity).put(record);
    created.store(c.entity).markCreated(kId);
    validators::MemoryValidatorContext saved;
    saved.store(c.entity).put(record);
    EXPECT_EQ(codesOf(validateItem(c.entity, record, &created, "fr").find(c.field)), std::vector<std::string>{}) << c.entity;
    EXPECT_EQ(codesOf(validateItem(c.entity, record, &saved, "fr").find(c.field)), std::vector<std::string>{"REQUIRED"}) << c.entity;
    // Without a context nothing says that the record is new, so the number is required, as for a
    // saved document.
    EXPECT_EQ(codesOf(validateItem(c.entity, record, nullptr, "fr").find(c.field)), std::vector<std::string>{"REQUIRED"}) << c.entity;
  }
  // A client's reference, required under the company's numbering, which locks it while the
  // client is new.
  const Value client = Value::parse(std::string(R"({"Id":")") + kId + R"(","PhysicalEntityId":"p1"})");
  validators::MemoryValidatorContext created;
  // Set in both contexts, so that once more only markCreated separates the accepted client from
  // the refused one.
  created.setParameter("clientReferenceNumber", true);
  created.store("client").put(client);
  created.store("client").markCreated(kId);
  validators::MemoryValidatorContext saved;
  saved.setParameter("clientReferenceNumber", true);
  saved.store("client").put(client);
  EXPECT_EQ(codesOf(validateItem("client", client, &created, "fr").find("Reference")), std::vector<std::string>{});
  EXPECT_EQ(codesOf(validateItem("client", client, &saved, "fr").find("Reference")), std::vector<std::string>{"REQUIRED"});
}

TEST(ValidateItem, EntityWithoutSchemaIsValid) {
  EXPECT_TRUE(validateItem("propsRights", Value::parse(R"({"Id":5})")).empty());
  EXPECT_TRUE(validateItem("noSuchEntity", Value::object()).empty());
  // For an unknown entity validateItem gives an empty set of results, whereas validateField still
  // gives a result, valid and without errors.
  const FieldValidationResult field = validateField("noSuchEntity", Value::object(), "Id");
  EXPECT_TRUE(field.isValid);
  EXPECT_TRUE(field.errors.empty());
}

// Installs a validator list for one test and puts the registered one back afterwards.
class BottleValidators : public ::testing::Test {
 protected:
  // Copies the registered list by value, because install replaces it. When the entry has no list,
  // saved_ stays empty and TearDown registers an empty list.
  void SetUp() override {
    const auto entry = entities::getModelSchemaEntry("bottle");
    ASSERT_TRUE(entry.has_value());
    if (entry->validators != nullptr) saved_ = *entry->validators;
  }
  // GoogleTest calls this even when an ASSERT ended the test body early, so an installed list does
  // not reach later tests.
  void TearDown() override { (void)entities::registerValidatorList("bottleValidators", saved_); }
  // Registers a list of one validator that ignores the record and returns the given issues. The
  // lambda holds its own copy of them, since it runs after this function has returned. A second
  // call replaces the first list instead of adding to it.
  static void install(std::vector<ValidationIssue> issues) {
    ValidatorList list;
    list.push_back(Validator{{}, [issues](const Value&, const entities::ValidatorContext&) { return issues; }});
    ASSERT_TRUE(entities::registerValidatorList("bottleValidators", std::move(list)).ok());
  }
  // Raises no schema issue by itself, so what the tests find comes from the installed issues or
  // from the field they change.
  static Value bottle() {
    return Value::parse(std::string(R"({"Id":")") + kId + R"(","Code":"B1","Type":"C","Quality":"T","Obsolete":false})");
  }

 private:
  ValidatorList saved_;
};

TEST_F(BottleValidators, FormatValidatorIssuesByMessageKeyOrCode) {
  // The parts of an issue are field, code, message key, severity and params. An empty string means
  // that the part is not given.
  install({
      {"Quality", "", "bottle.qualityIncompatibleWithCharge", "", Value::object()},
      {"Code", "UNIQUE", "", "", Value::object()},
      {"Code", "", "bottle.noSuchMessage", "", Value::object()},
      {"*", "CUSTOM", "", "", Value::object()},
      {"*", "", "bottle.noSuchMessage", "", Value::object()},
  });
  const auto results = validateItem("bottle", bottle(), &entities::emptyValidatorContext(), "fr");
  const FieldValidationResult* quality = results.find("Quality");
  ASSERT_NE(quality, nullptr);
  EXPECT_EQ(quality->errors[0].code, "CUSTOM");  // no code means CUSTOM
  EXPECT_EQ(quality->errors[0].message, "Une bouteille de charge ne peut pas être de qualité Traitement ni Réutilisation");
  const FieldValidationResult* code = results.find("Code");
  ASSERT_NE(code, nullptr);
  // With a code and no message key, the text comes from the code and the field label.
  EXPECT_EQ(code->errors[0].message, "La valeur du champ Code doit être unique");
  EXPECT_EQ(code->errors[1].message, "Code invalide");  // a message key without text
  const FieldValidationResult* record = results.find("*");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->errors[0].message, "Le champ  est invalide");  // the whole record has no label
  EXPECT_EQ(record->errors[1].message, "invalid");
  // Fields in order of first appearance.
  std::vector<std::string> fields;
  for (const auto& [field, result] : results.entries()) fields.push_back(field);
  // Five issues make three entries: the second issue of "Code" and that of "*" join the entry
  // their field already has.
  EXPECT_EQ(fields, (std::vector<std::string>{"Quality", "Code", "*"}));
}

TEST_F(BottleValidators, SchemaIssuesComeFirstAndValidatorsRunOnlyWithAContext) {
  install({{"Code", "", "bottle.qualityIncompatibleWithCharge", "", Value::object()}});
  Value blank = bottle();
  // Two spaces count as a missing value, which gives the schema issue REQUIRED next to the
  // installed one.
  blank["Code"] = "  ";
  const auto withContext = validateItem("bottle", blank, &entities::emptyValidatorContext(), "fr");
  EXPECT_EQ(codesOf(withContext.find("Code")), (std::vector<std::string>{"REQUIRED", "CUSTOM"}));
  // The list is still registered here; the null context alone keeps it from running.
  const auto schemaOnly = validateItem("bottle", blank, nullptr, "fr");
  EXPECT_EQ(codesOf(schemaOnly.find("Code")), (std::vector<std::string>{"REQUIRED"}));
}

TEST_F(BottleValidators, WarningsLeaveTheFieldAndTheRecordValid) {
  install({{"Volume", "", "", "warning", Value::parse(R"({"min":3})")},
           {"Quality", "", "", "error", Value::object()}});
  const auto results = validateItem("bottle", bottle(), &entities::emptyValidatorContext(), "en");
  const FieldValidationResult* volume = results.find("Volume");
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->isValid);
  EXPECT_EQ(volume->errors[0].severity, "warning");
  EXPECT_EQ(toJsonText(volume->errors[0].params), R"({"min":3})");
  EXPECT_TRUE(isUndefined(results.find("Quality")->errors[0].params));  // none given: left out
  // The error on Quality makes the record invalid; the warning on Volume does not.
  EXPECT_TRUE(hasErrors(results));

  // Replaces both earlier issues, so the error on Quality is gone and only a warning is left.
  install({{"Volume", "", "", "warning", Value::object()}});
  const auto warningOnly = validateItem("bottle", bottle(), &entities::emptyValidatorContext(), "en");
  EXPECT_FALSE(warningOnly.empty());
  EXPECT_FALSE(hasErrors(warningOnly));
  EXPECT_TRUE(validateField("bottle", bottle(), "Volume", &entities::emptyValidatorContext()).isValid);
  // Despite its name, getAllErrors returns warnings too: the single entry is the one on Volume.
  EXPECT_EQ(getAllErrors(warningOnly).size(), 1u);
}

TEST(Format, FillsPlaceholdersAndFallsBackWhenTheTextIsMissing) {
  EXPECT_EQ(format("MAX_LENGTH", "client", "Reference", Value::parse(R"({"max":20})"), "es"),
            "El campo Referencia debe contener como máximo 20 carácter(es)");
  EXPECT_EQ(format("INVALID_ENUM", "quotationLine", "Type", Value::parse(R"({"options":"P, M, O, D, E, C"})"), "fr"),
            "Le champ Type doit être l'une des valeurs : P, M, O, D, E, C");
  // A code without a text falls back to the field label followed by "invalide". For "*", which has
  // no label, only "invalid" is left.
  EXPECT_EQ(format("NO_SUCH_CODE", "client", "ClientTypeId", Value::object(), "fr"), "Type client invalide");
  EXPECT_EQ(format("NO_SUCH_CODE", "client", "*", Value::object(), "fr"), "invalid");
  EXPECT_EQ(formatCustom("client.entityRequired", "client", "*", Value::object(), "en"),
            "The client must be an individual or a company");
  // The params are empty, so the bounds 0 and 25 in the message do not come from the caller.
  EXPECT_EQ(formatCustom("client.paymentDayRange", "client", "PaymentDay", Value::object(), "fr"),
            "Valeur comprise entre 0 et 25");
}

TEST(ResultsValue, RoundTripsAndRejectsOtherShapes) {
  const auto results = validateItem("invoice", invoiceWithoutAgency(), nullptr, "fr");
  const Value value = toValue(results);
  auto back = resultsFromValue(value);
  ASSERT_TRUE(back.ok());
  // Comparing the JSON of both sides covers all that toValue writes, including the order of the
  // fields.
  EXPECT_EQ(toJsonText(toValue(*back)), toJsonText(value));
  EXPECT_FALSE(resultsFromValue(Value::parse("[]")).ok());
  // An error whose code is a number makes the whole conversion fail; the entry is not skipped.
  EXPECT_FALSE(resultsFromValue(Value::parse(R"({"A":{"errors":[{"code":1}]}})")).ok());
}

}  // namespace
}  // namespace vorlane::validation
