// The entities' validator lists, one case table per list: each case validates one record of
// the entity with a context of stores and parameters, and names the issues it must give as
// "Field:CODE:messageKey", a trailing "!" marking a warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorlane/entities/registry.hpp"
#include "vorlane/entities/validators/memory_context.hpp"
#include "vorlane/entities/validators/validators.hpp"
#include "vorlane/validation/validation_service.hpp"

namespace {

using vorlane::Value;
using vorlane::validators::MemoryValidatorContext;

// One row: the context to build, the record to validate, and the joined issue text. The members
// are raw pointers, so a text built at run time must be held in a named string that lives until
// the table has run.
struct Case {
  const char* context;  // {stores, parameters, params, deleted, created}
  const char* record;
  const char* expected;  // issues joined by ", "; empty for none
};

// Turns an issue into the compact notation of the tables. The colon before the code is written
// even when the code is empty, so an issue with only a message key reads as
// "PaymentDay::client.paymentDayRange".
std::string describe(const vorlane::entities::ValidationIssue& i) {
  std::string s = i.field + ":" + i.code;
  if (!i.messageKey.empty()) s += ":" + i.messageKey;
  if (i.severity == "warning") s += "!";
  return s;
}

// Runs the list registered for the entity and joins the results in the order they come, so the
// tables check order as well as content.
std::string issuesOf(std::string_view entity, const Value& record, const vorlane::entities::ValidatorContext& ctx) {
  const auto entry = vorlane::entities::getModelSchemaEntry(entity);
  // A marker that no real issue text can equal. An entity without a list thus fails its table
  // instead of passing the rows that expect an empty result.
  if (!entry || entry->validators == nullptr) return "<no validators>";
  std::string out;
  for (const auto& i : vorlane::entities::runValidators(*entry->validators, record, ctx)) {
    if (!out.empty()) out += ", ";
    out += describe(i);
  }
  return out;
}

// Runs the rows one after another. A context that can't be read ends the table at once, while a
// differing result is reported and the remaining rows still run.
void runTable(std::string_view entity, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Built anew for each row, so stores, parameters and deletion marks can't leak from one case
    // into the next.
    MemoryValidatorContext ctx;
    ASSERT_TRUE(vorlane::validators::fillContext(ctx, Value::parse(c.context)).ok()) << c.context;
    EXPECT_EQ(issuesOf(entity, Value::parse(c.record), ctx), c.expected) << entity << " " << c.record << " with " << c.context;
  }
}

TEST(Validators, AllThirtySevenListsAreInstalled) {
  int withValidators = 0;
  for (std::string_view name : vorlane::entities::listModelSchemas()) {
    const auto entry = vorlane::entities::getModelSchemaEntry(name);
    // Most model entities have no list. They are skipped, and those that do have one must not have
    // it empty.
    if (entry->validators == nullptr) continue;
    ++withValidators;
    EXPECT_FALSE(entry->validators->empty()) << name;
  }
  // The two counts meet from both ends: 37 entities carry a list, and 37 lists are built in. A
  // list that is defined but attached to no entity would upset the balance.
  EXPECT_EQ(withValidators, 37);
  EXPECT_EQ(vorlane::validators::builtinValidatorLists().size(), 37u);
}

TEST(Validators, EntitiesUsingParameter) {
  using V = std::vector<std::string>;
  using vorlane::entities::entitiesUsingParameter;
  // Entity names come in registry order, so the expected lists are alphabetical. When a validator
  // starts or stops reading a parameter, its entity has to be added or removed here.
  EXPECT_EQ(entitiesUsingParameter("analyticalEntry"),
            (V{"appointment", "deliveryNote", "invoice", "quotation", "supplierOrder"}));
  EXPECT_EQ(entitiesUsingParameter("clientPaymentMandatory"), (V{"client", "contract"}));
  EXPECT_EQ(entitiesUsingParameter("quoteTypeMandatory"), (V{"invoice", "quotation"}));
  EXPECT_EQ(entitiesUsingParameter("startInvoicePeriodAut"), (V{"invoice"}));
  EXPECT_EQ(entitiesUsingParameter("updateStockConsumptionSite"), (V{"supplierOrder"}));
  // A parameter that no validator depends on gives an empty list, not an error.
  EXPECT_EQ(entitiesUsingParameter("vatRate"), V{});
}

TEST(Validators, ClientList) {
  // A client with a physical entity and nothing else to report.
  runTable("client", {
      {"{}", R"({"PhysicalEntityId":"p1"})", ""},
      {"{}", R"({})", "PhysicalEntityId:CUSTOM:client.entityRequired"},
      {"{}", R"({"LegalEntityId":"l1","PhysicalEntityId":null})", ""},
      // Switched requirements: only a boolean true switches them on.
      {R"({"params":{"mandatoryClientEmail":true,"clientTypeMandatory":true}})",
       R"({"PhysicalEntityId":"p1","ClientTypeId":0})", "Email:REQUIRED, ClientTypeId:REQUIRED"},
      {R"({"params":{"mandatoryClientEmail":"true"}})", R"({"PhysicalEntityId":"p1"})", ""},
      {R"({"parameters":[{"Name":"mandatoryClientEmail","Value":"1","Type":"bit"}]})", R"({"PhysicalEntityId":"p1"})",
       "Email:REQUIRED"},
      {R"({"parameters":[{"Name":"mandatoryClientEmail","Value":"true","Type":"varchar"}]})",
       R"({"PhysicalEntityId":"p1"})", ""},
      // The phone requirement lands on HomePhone only when the client has no phone at all.
      {R"({"params":{"clientPhoneMandatory":true}})", R"({"PhysicalEntityId":"p1","HomePhone":""})", ""},
      {R"({"params":{"clientPhoneMandatory":true}})", R"({"PhysicalEntityId":"p1"})", "HomePhone:REQUIRED"},
      {R"({"params":{"clientPhoneMandatory":true}})", R"({"PhysicalEntityId":"p1","MobilePhone":"0611223344"})", ""},
      {"{}", R"({"PhysicalEntityId":"p1","UmrDate":"2024-01-01"})",
       "Iban:REQUIRED:client.ibanRequiredIfUmrDate, Umr:REQUIRED:client.umrRequiredIfUmrDate"},
      {"{}", R"({"PhysicalEntityId":"p1","UmrDate":""})", ""},
  });
}

TEST(Validators, ClientPaymentDay) {
  // Two payment methods that differ only in the direct-debit flag. The member is spelt
  // DiretctDebit in the data, and the validators read it under that exact name.
  const char* directDebit = R"({"stores":{"paymentMethod":[{"Id":"m1","DiretctDebit":true},{"Id":"m2","DiretctDebit":false}]}})";
  // With m1 a day of 0 is refused, an absent day is refused the same way, and 25 passes. With m2,
  // 0 passes and 26 doesn't. A method that isn't in the store is treated as not being a direct
  // debit, so 0 passes there, though -1 is still refused.
  runTable("client", {
      {directDebit, R"({"PhysicalEntityId":"p","PaymentMethodId":"m1","PaymentDay":0})",
       "PaymentDay::client.paymentDayDirectDebitRange"},
      {directDebit, R"({"PhysicalEntityId":"p","PaymentMethodId":"m1"})", "PaymentDay::client.paymentDayDirectDebitRange"},
      {directDebit, R"({"PhysicalEntityId":"p","PaymentMethodId":"m1","PaymentDay":25})", ""},
      {directDebit, R"({"PhysicalEntityId":"p","PaymentMethodId":"m2","PaymentDay":0})", ""},
      {directDebit, R"({"PhysicalEntityId":"p","PaymentMethodId":"m2","PaymentDay":26})", "PaymentDay::client.paymentDayRange"},
      // Method not loaded, no store: the permissive range.
      {directDebit, R"({"PhysicalEntityId":"p","PaymentMethodId":"m9","PaymentDay":0})", ""},
      {"{}", R"({"PhysicalEntityId":"p","PaymentMethodId":"m1","PaymentDay":0})", ""},
      {"{}", R"({"PhysicalEntityId":"p","PaymentDay":-1})", "PaymentDay::client.paymentDayRange"},
      // A text payment day is the schema's to refuse, not read here.
      {directDebit, R"({"PhysicalEntityId":"p","PaymentMethodId":"m1","PaymentDay":"0"})", ""},
  });
}

TEST(Validators, PhonesLookValid) {
  // The code is empty and the trailing mark stands for a warning: a doubtful phone number is
  // pointed out but not refused.
  const char* warn = "HomePhone::client.phoneLooksInvalid!";
  // One space, dot or hyphen may stand between the pairs of digits. A text starting with a plus
  // sign is accepted even when short, and an empty text is not a doubtful phone.
  for (const char* phone : {"01 23 45 67 89", "01.23.45.67.89", "01-23-45-67-89", "0123456789", "+44 20", "", "+33 1"})
    EXPECT_TRUE(vorlane::validators::looksLikePhone(phone)) << phone;
  // Refused for too few digits, a 0 as second digit, two separators in a row, and nine or eleven
  // digits instead of ten.
  for (const char* phone : {"1234", "00 23 45 67 89", "01  23 45 67 89", "01 23 45 67 8", "01 23 45 67 890", "01-.23 45 67 89"})
    EXPECT_FALSE(vorlane::validators::looksLikePhone(phone)) << phone;
  // Each doubtful phone field gets its own warning. The "56" in SecondMobilePhone is reported in
  // addition to HomePhone, not in place of it.
  runTable("client", {
      {"{}", R"({"PhysicalEntityId":"p","HomePhone":"1234"})", warn},
      {"{}", R"({"PhysicalEntityId":"p","HomePhone":"1234","SecondMobilePhone":"56"})",
       "HomePhone::client.phoneLooksInvalid!, SecondMobilePhone::client.phoneLooksInvalid!"},
  });
  // The bank's warning carries the code CUSTOM, whereas the client's leaves the code empty, so the
  // two notations differ by more than the message key.
  runTable("bank", {
      {"{}", R"({"Phone":"1234"})", "Phone:CUSTOM:bank.phoneLooksInvalid!"},
      {"{}", R"({"Phone":"01 23 45 67 89"})", ""},
      {"{}", R"({})", ""},
  });
}

TEST(Validators, LegalEntityList) {
  // The Siret is tested with the Luhn sum: 12345678200010 adds up to 40, a multiple of ten, and
  // ending it in 1 gives 41. A Siret of 13 digits is not reported here. For the VAT number,
  // 123456782 modulo 97 is 32, and (12 + 3 × 32) modulo 97 is 11, so FR11 matches and FR12
  // doesn't. Length is tested before digits: FR11123 gets only the length message.
  runTable("legalEntity", {
      {"{}", R"({"Name":"SARL Chauffage","Siret":"12345678200010"})", ""},
      {"{}", R"({"Name":"SARL Chauffage","Siret":"12345678200011"})", "Siret::legalEntity.siretLooksInvalid!"},
      {"{}", R"({"Name":"SARL Chauffage","Siret":"1234567820001"})", ""},
      {"{}", R"({"Siret":null})", "Name:REQUIRED"},
      {"{}", R"({"Name":"x","VatNumber":"FR11123456782"})", ""},
      {"{}", R"({"Name":"x","VatNumber":"FR12123456782"})", "VatNumber::legalEntity.vatNumberInvalid!"},
      {"{}", R"({"Name":"x","VatNumber":"FR1112345678"})", "VatNumber::legalEntity.vatNumberLength!"},
      {"{}", R"({"Name":"x","VatNumber":"FR11123"})", "VatNumber::legalEntity.vatNumberLength!"},
      {"{}", R"({"Name":"x","VatNumber":"FR11A23456782"})", "VatNumber::legalEntity.vatNumberNumeric!"},
      {"{}", R"({"Name":"x","VatNumber":"ÉS11123456782"})", ""},  // the country code is not tested
  });
}

// Goes through the validation service, which joins schema issues with the list's issues and turns
// message keys into text.
TEST(Validators, LegalEntityMessagesThroughTheValidationService) {
  MemoryValidatorContext ctx;
  // Returns the errors of one field as "code severity message", in French, so code, severity and
  // translation are checked in a single comparison.
  const auto messages = [&](const char* record, const char* field) {
    std::vector<std::string> out;
    for (const auto& e : vorlane::validation::validateField("legalEntity", Value::parse(record), field, &ctx, "fr").errors)
      out.push_back(e.code + " " + e.severity + " " + e.message);
    return out;
  };
  using V = std::vector<std::string>;
  // The list gives this issue an empty code, as the table above shows. The service reports it as
  // CUSTOM and keeps its warning severity.
  EXPECT_EQ(messages(R"({"Id":"0190b7a2-1c4e-7d2a-9b3f-2a6c1e5d4f70","Name":"x","VatNumber":"FR12123456782"})", "VatNumber"),
            V{"CUSTOM warning Le N° TVA est invalide"});
  // The validator list is silent on 13 digits, so the one error comes from the schema's pattern.
  const auto siret = messages(R"({"Id":"0190b7a2-1c4e-7d2a-9b3f-2a6c1e5d4f70","Name":"x","Siret":"1234567820001"})", "Siret");
  ASSERT_EQ(siret.size(), 1u);
  // Only the first 21 characters are compared, the code and severity with their blanks, which
  // leaves the message wording free to change.
  EXPECT_EQ(siret[0].substr(0, 21), "INVALID_FORMAT error ");
  EXPECT_TRUE(vorlane::validation::validateField("legalEntity", Value::parse(R"({"Name":"x","Siret":"12345678200011"})"),
                                                 "Siret", &ctx)
                  .isValid);  // a warning leaves the field valid
}

TEST(Validators, SmallRequiredLists) {
  // A plain requirement accepts an empty text: LastName "" passes, and only null or an absent
  // member is refused. Lists that also refuse blanks are tested further down.
  runTable("physicalEntity", {{"{}", R"({})", "LastName:REQUIRED"}, {"{}", R"({"LastName":""})", ""}});
  runTable("siteClient", {{"{}", R"({"EntryDate":null})", "EntryDate:REQUIRED"}});
  runTable("guarantee", {{"{}", R"({})", "AgencyId:REQUIRED, ArticleSupplierId:REQUIRED"}});
  runTable("collectiveContractDeadline", {{"{}", R"({"StartDate":"2024-01-01"})", "Deadline:REQUIRED, EndDate:REQUIRED"}});
  runTable("collectiveContractPriceReview", {{"{}", R"({})", "Date:REQUIRED"}});
  runTable("collectiveContractUpdateArticle", {{"{}", R"({"Date":"2024-01-01"})", ""}});
  runTable("plannedInterventionContract", {{"{}", R"({})", "InterventionTypeId:REQUIRED"}});
  runTable("technicianUnavailability", {{"{}", R"({})", "StartDatetime:REQUIRED"}});
  runTable("bankDeposit", {{"{}", R"({})", "AgencyId:REQUIRED"}});
  // With AgencyId given, the two remaining fields are reported in list order. The tables compare
  // the joined text, so swapping two validators in a list breaks its row.
  runTable("constructionSite", {{"{}", R"({"AgencyId":"a"})", "PayingClientId:REQUIRED, CreationDate:REQUIRED"}});
  runTable("guarantee", {{"{}", R"({"AgencyId":"a","ArticleSupplierId":"s"})", ""}});
}

TEST(Validators, DeviceContractForbiddenByType) {
  // Type t1 stops accepting contracts on 2024-03-01, and t2 has no such date. The contracts were
  // subscribed that day with a time, the day before, and without a date.
  const char* stores = R"({"stores":{"deviceType":[{"Id":"t1","NoContractDate":"2024-03-01"},{"Id":"t2"}],
      "contract":[{"Id":"c-same","SubscriptionDate":"2024-03-01T09:00:00"},{"Id":"c-before","SubscriptionDate":"2024-02-29"},
                  {"Id":"c-none"}]}})";
  // The limit day itself is already forbidden, and the time of day doesn't matter:
  // 2024-03-01T09:00:00 is refused and 2024-02-29 passes. If a date, the type or the contract
  // can't be found, the rule has nothing to compare and stays silent.
  runTable("device", {
      {stores, R"({"DeviceTypeId":"t1","ContractId":"c-same"})", "ContractId:CUSTOM:device.contractForbiddenByType"},
      {stores, R"({"DeviceTypeId":"t1","ContractId":"c-before"})", ""},
      {stores, R"({"DeviceTypeId":"t1","ContractId":"c-none"})", ""},
      {stores, R"({"DeviceTypeId":"t1"})", ""},
      {stores, R"({"DeviceTypeId":"t2","ContractId":"c-same"})", ""},
      {stores, R"({"DeviceTypeId":"t9","ContractId":"c-same"})", ""},
      {"{}", R"({"DeviceTypeId":"t1","ContractId":"c-same"})", ""},
  });
}

TEST(Validators, DeviceTypeArticle) {
  // Types t1 and t2 share article a1. Article a3 is used by t3 but absent from the article store,
  // which gives the case of a reference that can't be looked up.
  const char* stores = R"({"stores":{"article":[{"Id":"a1","Type":"P"},{"Id":"a2","Type":"M"}],
      "deviceType":[{"Id":"t1","ArticleId":"a1"},{"Id":"t2","ArticleId":"a1"},{"Id":"t3","ArticleId":"a3"}]}})";
  // The same pair with t2 marked deleted: it no longer counts as a user of a1.
  const char* oneDeleted = R"({"stores":{"deviceType":[{"Id":"t1","ArticleId":"a1"},{"Id":"t2","ArticleId":"a1"}]},
      "deleted":{"deviceType":["t2"]}})";
  // The records being validated are in the store themselves, so a record must not count as its own
  // duplicate: t3 is alone on a3 and passes. Article a2 has Type "M" and is refused, because a
  // device type needs an article of Type "P".
  runTable("deviceType", {
      {stores, R"({"Id":"t1","ArticleId":"a1"})", "ArticleId:UNIQUE:deviceType.articleAlreadyUsed"},
      {stores, R"({"Id":"t2","ArticleId":"a1"})", "ArticleId:UNIQUE:deviceType.articleAlreadyUsed"},
      {stores, R"({"Id":"t3","ArticleId":"a3"})", ""},  // not loaded: no type check
      {stores, R"({"Id":"t4","ArticleId":"a2"})", "ArticleId:CUSTOM:deviceType.articleMustBePart"},
      {oneDeleted, R"({"Id":"t1","ArticleId":"a1"})", ""},
      {"{}", R"({"Id":"t1","ArticleId":"a1"})", ""},
  });
}

TEST(Validators, BottleQuality) {
  // A quality of "U" or "T" is refused for Type "C" and "N" is accepted. The same "T" passes for
  // Type "R", so the rule depends on the pair and not on the quality alone.
  runTable("bottle", {
      {"{}", R"({"Type":"R","Quality":"T"})", ""},
      {"{}", R"({"Type":"C","Quality":"U"})", "Quality:CUSTOM:bottle.qualityIncompatibleWithCharge"},
      {"{}", R"({"Type":"C","Quality":"T"})", "Quality:CUSTOM:bottle.qualityIncompatibleWithCharge"},
      {"{}", R"({"Type":"C","Quality":"N"})", ""},
  });
}

TEST(Validators, ContractList) {
  // The deadline is far in the future so that these rows don't start to report an expired or past
  // contract as real time goes by.
  const char* base = R"("Deadline":"2999-01-01","NextMaintenance":"2024-06-01")";
  // Appends members to the base record. The argument must begin with a comma, or be empty for the
  // base alone.
  const auto rec = [&](std::string more) { return std::string("{") + base + more + "}"; };
  // Kept in named strings because the rows store only pointers from c_str(), which must stay valid
  // while the table runs.
  const std::string plain = rec("");
  const std::string invoicing0 = rec(R"(,"Invoicing":0)");
  const std::string invoicing2 = rec(R"(,"Invoicing":2)");
  const std::string single = rec(R"(,"ContractTypeId":"ct","PaymentMethodId":"one")");
  const std::string three = rec(R"(,"ContractTypeId":"ct","PaymentMethodId":"three")");
  // Method "nine" isn't in the store, so neither the instalment rule nor the direct-debit rule can
  // be decided, and no issue is expected.
  const std::string missingMethod = rec(R"(,"ContractTypeId":"ct","PaymentMethodId":"nine")");
  // The NextMaintenance value "x" isn't a date. The list only requires the member to be there, so
  // any text will do.
  const std::string inactivePast = R"({"Deadline":"2000-01-01","NextMaintenance":"x","Active":false})";
  const std::string activePast = R"({"Deadline":"2000-01-01","NextMaintenance":"x","Active":true})";
  // The contract type forbids a billing schedule. Method "one" has a Number of 1 and is allowed
  // with it; "three" has 3 and is refused, and is a direct debit as well.
  const char* stores = R"({"stores":{"contractType":[{"Id":"ct","NoBillingSchedule":true}],
      "paymentMethod":[{"Id":"one","Number":1},{"Id":"three","Number":3,"DiretctDebit":true}]}})";
  // Adds a payment day so that only the schedule rule is left: without it, method "three" breaks
  // the direct-debit day rule too and gives two issues.
  const std::string threeWithDay = rec(R"(,"ContractTypeId":"ct","PaymentMethodId":"three","PaymentDay":5)");
  // Invoicing 0 asks for nothing, while 2 makes NextInvoiceDate required. The past deadline is
  // reported only for the active contract, and as a warning.
  runTable("contract", {
      {"{}", "{}", "Deadline:REQUIRED, NextMaintenance:REQUIRED"},
      {"{}", plain.c_str(), ""},
      {"{}", invoicing0.c_str(), ""},
      {"{}", invoicing2.c_str(), "NextInvoiceDate:REQUIRED"},
      {R"({"params":{"clientPaymentMandatory":true,"mandatoryContractType":true}})", plain.c_str(),
       "PaymentMethodId:REQUIRED, ContractTypeId:REQUIRED"},
      {stores, single.c_str(), ""},
      {stores, threeWithDay.c_str(), "PaymentMethodId::contract.paymentMethodScheduleForbidden"},
      {stores, three.c_str(), "PaymentDay::contract.paymentDayDirectDebitRange, PaymentMethodId::contract.paymentMethodScheduleForbidden"},
      {stores, missingMethod.c_str(), ""},
      {"{}", inactivePast.c_str(), ""},
      {"{}", activePast.c_str(), "Deadline::contract.deadlineExpired!"},
  });
}

// "Today" is the local date: just after local midnight east of UTC it is already the new day.
TEST(Validators, ContractExpiryUsesTheLocalDate) {
  // A context with no parameters and no stores whose only purpose is to fix the current time, so
  // that the expiry test doesn't depend on the machine's clock or time zone.
  class ClockedContext final : public vorlane::entities::ValidatorContext {
   public:
    Value param(std::string_view) const override { return vorlane::undefinedValue(); }
    const vorlane::entities::StoreView* getStore(std::string_view) const override { return nullptr; }
    const vorlane::Clock& clock() const override { return clock_; }
    // 2024-05-01T22:30Z is 2024-05-02T00:30 in Paris (UTC+2).
    vorlane::FixedClock clock_{1714602600000.0, 120};
  } ctx;
  // Active is true here because an inactive contract gets no expiry warning, which would make the
  // three checks below pass or fail for another reason.
  const auto issues = [&](const char* deadline) {
    return issuesOf("contract",
                    Value{{"Deadline", deadline}, {"NextMaintenance", "x"}, {"Active", true}}, ctx);
  };
  // On the UTC date, still 1 May, this deadline would not have passed yet. The warning appears
  // only because the local date is already 2 May.
  EXPECT_EQ(issues("2024-05-01"), "Deadline::contract.deadlineExpired!");
  EXPECT_EQ(issues("2024-05-02"), "");
  // A deadline at midnight today is compared by its date, so it isn't expired thirty minutes into
  // the day.
  EXPECT_EQ(issues("2024-05-02T00:00:00"), "");
}

TEST(Validators, ContractGroupLabelUnique) {
  // The labels of g1 and g2 differ in case and outer blanks only, and have to be treated as the
  // same label.
  const char* stores = R"({"stores":{"contractGroup":[{"Id":"g1","Label":" Entretien "},{"Id":"g2","Label":"entretien"},
      {"Id":"g3","Label":"Dépannage"}]}})";
  const char* oneDeleted = R"({"stores":{"contractGroup":[{"Id":"g1","Label":"Entretien"},{"Id":"g2","Label":"entretien"}]},
      "deleted":{"contractGroup":["g1"]}})";
  // A record that isn't stored yet, g4, is compared too, and its accented capitals match
  // "Dépannage". The label of g3 is its own and passes. A blank label is not compared, and a
  // deleted group no longer blocks its label.
  runTable("contractGroup", {
      {stores, R"({"Id":"g1","Label":" Entretien "})", "Label:UNIQUE:contractGroup.labelAlreadyUsed"},
      {stores, R"({"Id":"g2","Label":"entretien"})", "Label:UNIQUE:contractGroup.labelAlreadyUsed"},
      {stores, R"({"Id":"g4","Label":"DÉPANNAGE"})", "Label:UNIQUE:contractGroup.labelAlreadyUsed"},
      {stores, R"({"Id":"g3","Label":"Dépannage"})", ""},
      {stores, R"({"Id":"g5","Label":"  "})", ""},
      {oneDeleted, R"({"Id":"g2","Label":"entretien"})", ""},
  });
}

TEST(Validators, CollectiveContractLists) {
  // For a number, zero and below count as missing: 0 and -2 are refused and 1 passes. The text "3"
  // is left alone by this list.
  runTable("collectiveContract", {
      {"{}", R"({"AgencyId":"a","Duration":1})", ""},
      {"{}", R"({"AgencyId":"a","Duration":0})", "Duration:REQUIRED"},
      {"{}", R"({"AgencyId":"a","Duration":-2})", "Duration:REQUIRED"},
      {"{}", R"({})", "Duration:REQUIRED, AgencyId:REQUIRED"},
      {"{}", R"({"AgencyId":"a","Duration":"3"})", ""},  // a text is the schema's to refuse
  });
  runTable("collectiveContractService", {
      {"{}", R"({"Duration":12,"Periodicity":1})", ""},
      {"{}", R"({"Duration":0,"Periodicity":null})", "Duration:REQUIRED, Periodicity:REQUIRED"},
  });
  // Here Duration is a text such as "01:00", so the test for a missing value is blankness: two
  // spaces are refused like an absent member.
  runTable("collectiveContractIntervention", {
      {"{}", R"({"Duration":"01:00"})", ""},
      {"{}", R"({"Duration":"  "})", "Duration:REQUIRED"},
      {"{}", R"({})", "Duration:REQUIRED"},
  });
  // Line l1 has two prices without a date and one with, and line l2 has a single price without a
  // date. An absent Date and a null one are meant to be the same.
  const char* prices = R"({"stores":{"collectiveContractArticlePrice":[{"Id":"p1","CollectiveContractArticleId":"l1"},
      {"Id":"p2","CollectiveContractArticleId":"l1","Date":null},{"Id":"p3","CollectiveContractArticleId":"l1","Date":"2024-01-01"},
      {"Id":"p4","CollectiveContractArticleId":"l2"}]}})";
  // One undated price per line is allowed. Two on l1 make the date required on both, whichever is
  // being validated. Once p1 is deleted, p2 is the only undated one left and passes.
  runTable("collectiveContractArticlePrice", {
      {prices, R"({"Id":"p1","CollectiveContractArticleId":"l1"})", "Date:REQUIRED"},
      {prices, R"({"Id":"p2","CollectiveContractArticleId":"l1","Date":null})", "Date:REQUIRED"},
      {prices, R"({"Id":"p3","CollectiveContractArticleId":"l1","Date":"2024-01-01"})", ""},
      {prices, R"({"Id":"p4","CollectiveContractArticleId":"l2"})", ""},
      {R"({"stores":{"collectiveContractArticlePrice":[{"Id":"p1","CollectiveContractArticleId":"l1"},
          {"Id":"p2","CollectiveContractArticleId":"l1"}]},"deleted":{"collectiveContractArticlePrice":["p1"]}})",
       R"({"Id":"p2","CollectiveContractArticleId":"l1"})", ""},
  });
}

TEST(Validators, PeriodicLists) {
  // Texts are split at semicolons, blanks around a piece are ignored, and empty pieces are
  // skipped, so ";;" passes. Week allows 1 to 53, Month stops at 12 and Day at 7. A fraction or a
  // letter in one piece refuses the field, as in "1;x".
  runTable("periodicDeviceAppointment", {
      {"{}", R"({"Week":"1; 52 ;53"})", ""},
      {"{}", R"({"Week":";;"})", ""},
      {"{}", R"({"Week":""})", ""},
      {"{}", R"({"Week":null,"Month":"12","Day":"7;1"})", ""},
      {"{}", R"({"Week":"0"})", "Week:CUSTOM:planning.weekOutOfRange"},
      {"{}", R"({"Week":"1.5"})", "Week:CUSTOM:planning.weekOutOfRange"},
      {"{}", R"({"Week":"1;x"})", "Week:CUSTOM:planning.weekOutOfRange"},
      {"{}", R"({"Week":"54","Month":"13","Day":"0"})",
       "Week:CUSTOM:planning.weekOutOfRange, Month:CUSTOM:planning.monthOutOfRange, Day:CUSTOM:planning.dayOutOfRange"},
      {"{}", R"({"Day":"8"})", "Day:CUSTOM:planning.dayOutOfRange"},
  });
}

TEST(Validators, QuotationLists) {
  // Only s1 demands a construction site for a customer order. With s2 the member is absent, which
  // must read as false.
  const char* saleTypes = R"({"stores":{"saleType":[{"Id":"s1","SiteRequiredInClientOrder":true},{"Id":"s2"}]}})";
  // ConstructionSiteId is required when two things hold together: the quotation is a customer
  // order and its sale type, found in the store, asks for a site. Turning either off, or leaving
  // the store out, gives no issue.
  runTable("quotation", {
      {"{}", R"({})", ""},
      {R"({"params":{"quoteLabelMandatory":true,"quoteTypeMandatory":true,"quoteCommercialMandatory":true,
          "quoteStatusMandatory":true,"analyticalEntry":true}})",
       R"({})", "Description:REQUIRED, SaleTypeId:REQUIRED, SalespersonId:REQUIRED, QuotationStateId:REQUIRED, AnalyticId:REQUIRED"},
      {saleTypes, R"({"CustomerOrder":true,"SaleTypeId":"s1"})", "ConstructionSiteId:REQUIRED"},
      {saleTypes, R"({"CustomerOrder":true,"SaleTypeId":"s1","ConstructionSiteId":"c"})", ""},
      {saleTypes, R"({"CustomerOrder":false,"SaleTypeId":"s1"})", ""},
      {saleTypes, R"({"CustomerOrder":true,"SaleTypeId":"s2"})", ""},
      {"{}", R"({"CustomerOrder":true,"SaleTypeId":"s1"})", ""},
  });
  // Lines of Type "C" and "E" need no article. Another type does, and so does a line whose Type is
  // missing.
  runTable("quotationLine", {
      {"{}", R"({"Type":"C"})", ""},
      {"{}", R"({"Type":"E"})", ""},
      {"{}", R"({"Type":"P"})", "ArticleId:REQUIRED"},
      {"{}", R"({})", "ArticleId:REQUIRED"},
  });
}

TEST(Validators, InvoicePeriod) {
  // The end bound is written as midnight of 31 May, yet that whole day must remain open for
  // invoices.
  const char* may = R"({"params":{"startInvoicePeriodAut":"2024-05-01","endInvoicePeriodAut":"2024-05-31T00:00:00"}})";
  const char* endOnly = R"({"params":{"endInvoicePeriodAut":"2024-05-31 00:00"}})";
  // The end bound is not in year-month-day form. It must drop out alone, without disabling the
  // start bound beside it.
  const char* badBound = R"({"params":{"startInvoicePeriodAut":"2024-05-01","endInvoicePeriodAut":"31/05/2024"}})";
  // The date is inserted as raw JSON, so a caller passes quoted text for a date or the bare word
  // null for none.
  const auto inv = [](const char* date) {
    return std::string(R"({"SiteClientId":"s","Deadline":"d","Date":)") + date + "}";
  };
  const std::string last = inv(R"("2024-05-31T23:59:00")"), next = inv(R"("2024-06-01")"),
                    before = inv(R"("2024-04-30")"), none = inv("null");
  const char* out = "Date:CUSTOM:invoice.dateOutOfPeriod";
  // Bounds are compared by day: 2024-05-31T23:59:00 passes although the end is given as midnight,
  // and 1 June is refused. Each bound works without the other, and an invoice with no date is not
  // tested against the period. The bounds may come as ready values or as a parameter row of type
  // date.
  runTable("invoice", {
      {may, last.c_str(), ""},
      {may, next.c_str(), out},
      {may, before.c_str(), out},
      {may, none.c_str(), ""},
      {endOnly, before.c_str(), ""},
      {endOnly, next.c_str(), out},
      {badBound, next.c_str(), ""},  // the end bound is not a date: ignored
      {badBound, before.c_str(), out},
      {R"({"parameters":[{"Name":"startInvoicePeriodAut","Value":"2024-05-01","Type":"date"}]})", before.c_str(), out},
      {"{}", R"({})", "SiteClientId:REQUIRED, Deadline:REQUIRED"},
      {R"({"params":{"analyticalEntry":true,"quoteTypeMandatory":true,"invoicePaymentMandatory":true}})",
       R"({"SiteClientId":"s","Deadline":"d"})", "AnalyticId:REQUIRED, SaleTypeId:REQUIRED, PaymentMethodId:REQUIRED"},
  });
}

TEST(Validators, DeliveryNoteNumberOncePersisted) {
  // The two contexts hold the same stored note. In the second it is also listed as created,
  // meaning it exists only locally so far.
  const char* saved = R"({"stores":{"deliveryNote":[{"Id":"d1"}]}})";
  const char* created = R"({"stores":{"deliveryNote":[{"Id":"d1"}]},"created":{"deliveryNote":["d1"]}})";
  // A blank number is refused only for a note that is in the store and not marked as created. A
  // note unknown to the store is treated as new, so its number may be missing.
  runTable("deliveryNote", {
      {saved, R"({"Id":"d1","SiteClientId":"s","AgencyId":"a","DeliveryNoteNumber":" "})",
       "DeliveryNoteNumber::deliveryNote.numberRequiredOncePersisted"},
      {saved, R"({"Id":"d1","SiteClientId":"s","AgencyId":"a","DeliveryNoteNumber":"BL-1"})", ""},
      {created, R"({"Id":"d1","SiteClientId":"s","AgencyId":"a","DeliveryNoteNumber":""})", ""},
      {"{}", R"({"Id":"d1","SiteClientId":"s","AgencyId":"a"})", ""},
      {R"({"params":{"analyticalEntry":true}})", R"({"Id":"d1"})", "SiteClientId:REQUIRED, AgencyId:REQUIRED, AnalyticId:REQUIRED"},
  });
}

// An end before its start, in each pair of dates a user keys: a leave, a contract's
// subscription and deadline, a collective contract's period. The same day is not before, nor
// is an end without a time of day; a missing or unreadable date leaves the pair alone.
TEST(Validators, EndNotBeforeStart) {
  // Both arguments go in as JSON text, so even an unreadable date reaches the validator as a
  // string and not as a parse failure.
  const auto leave = [](const char* start, const char* end) {
    return std::string(R"({"StartDatetime":")") + start + R"(","EndDatetime":")" + end + "\"}";
  };
  const char* leaveRefused = "EndDatetime:CUSTOM:technicianUnavailability.endBeforeStart";
  const std::string dayBefore = leave("2026-06-15T08:00:00", "2026-06-14T18:00:00");
  const std::string hourBefore = leave("2026-06-15T14:00:00", "2026-06-15T09:30:00");
  const std::string sameMinute = leave("2026-06-15T14:00:00", "2026-06-15T14:00:00");
  // The end has no time of day while the start is at 14:00 the same day. Reading the plain date as
  // midnight would put it fourteen hours too early and refuse it.
  const std::string plainEnd = leave("2026-06-15T14:00:00", "2026-06-15");
  const std::string later = leave("2026-06-15T14:00:00", "2026-06-16T08:00:00");
  const std::string unreadable = leave("2026-06-15T14:00:00", "demain");
  // An earlier hour on the same day is refused, so date-times are compared in full when both have
  // a time. An equal start and end passes.
  runTable("technicianUnavailability", {
      {"{}", dayBefore.c_str(), leaveRefused},
      {"{}", hourBefore.c_str(), leaveRefused},
      {"{}", sameMinute.c_str(), ""},
      {"{}", plainEnd.c_str(), ""},
      {"{}", later.c_str(), ""},
      {"{}", unreadable.c_str(), ""},
      {"{}", R"({"StartDatetime":"2026-06-15T14:00:00"})", ""},
  });
  // NextMaintenance is filled in only to keep its own requirement out of the expected text.
  const auto contract = [](const char* subscription, const char* deadline) {
    return std::string(R"({"NextMaintenance":"2026-09-01","SubscriptionDate":")") + subscription + R"(","Deadline":")" + deadline + "\"}";
  };
  const std::string deadlineBefore = contract("2026-06-15", "2026-06-14");
  const std::string deadlineSameDay = contract("2026-06-15", "2026-06-15");
  const std::string deadlineAfter = contract("2026-06-15T00:00:00", "2027-06-14T00:00:00");
  // The rows have no Active member, so the expiry warning doesn't interfere once these dates lie
  // in the past.
  runTable("contract", {
      {"{}", deadlineBefore.c_str(), "Deadline:CUSTOM:contract.deadlineBeforeSubscription"},
      {"{}", deadlineSameDay.c_str(), ""},
      {"{}", deadlineAfter.c_str(), ""},
  });
  // AgencyId and Duration are given so that the list's other requirements stay silent. A null end
  // date means an open period and isn't compared.
  runTable("collectiveContract", {
      {"{}", R"({"AgencyId":"a","Duration":1,"ContractStartDate":"2026-06-15","ContractEndDate":"2025-06-15"})",
       "ContractEndDate:CUSTOM:collectiveContract.endBeforeStart"},
      {"{}", R"({"AgencyId":"a","Duration":1,"ContractStartDate":"2026-06-15","ContractEndDate":"2027-06-14"})", ""},
      {"{}", R"({"AgencyId":"a","Duration":1,"ContractStartDate":"2026-06-15","ContractEndDate":null})", ""},
  });
}

TEST(Validators, AppointmentTimeRange) {
  const auto appt = [](const char* start, const char* end) {
    return std::string(R"({"SiteClientId":"s","AgencyId":"a","StartDatetime":")") + start + R"(","EndDatetime":")" + end +
           "\"}";
  };
  // The issue for an end hour that doesn't come after the start hour within a day, or for a side
  // that has no hour.
  const char* midnight = "EndDatetime:CUSTOM:appointment.invalidDailyDuration";
  const std::string overnight = appt("2024-05-01T22:00:00", "2024-05-02T01:00:00");
  const std::string spread = appt("2024-05-01T08:00:00", "2024-05-03T17:00:00");
  const std::string backwards = appt("2024-05-01T10:00:00", "2024-05-01T09:00:00");
  const std::string dayBefore = appt("2024-05-02T08:00:00", "2024-05-01T09:00:00");
  // A blank instead of the T between date and time must be read as a date-time too.
  const std::string blank = appt("2024-05-01 08:00", "2024-05-01 08:00");
  const std::string noTime = appt("2024-05-01", "2024-05-01T09:00:00");
  // A plain date is no date-time: its date is not read either, so only the time test fails.
  const std::string plainEndBefore = appt("2024-05-02T08:00:00", "2024-05-01");
  // Hours are compared apart from the days: 1 May 08:00 to 3 May 17:00 passes, while 22:00 to
  // 01:00 the next day is refused because 01:00 is the earlier hour. An end on an earlier day but
  // a later hour gets only the day issue. Equal hours pass, and an absent end skips the checks.
  runTable("appointment", {
      {"{}", overnight.c_str(), midnight},
      {"{}", spread.c_str(), ""},
      {"{}", backwards.c_str(), midnight},
      {"{}", dayBefore.c_str(), "EndDatetime:CUSTOM:appointment.endDayBeforeStartDay"},
      {"{}", blank.c_str(), ""},
      {"{}", noTime.c_str(), midnight},
      {"{}", plainEndBefore.c_str(), midnight},
      {"{}", R"({"SiteClientId":"s","AgencyId":"a","StartDatetime":"2024-05-01T08:00:00"})", ""},
      {R"({"params":{"analyticalEntry":true}})", R"({})", "SiteClientId:REQUIRED, AgencyId:REQUIRED, AnalyticId:REQUIRED"},
  });
}

TEST(Validators, AppointmentTypeMatrix) {
  // Type "hour" has one requirement and type "all" has the six others, so the two can be tested
  // without affecting one another.
  const char* types = R"({"stores":{"interventionType":[
      {"Id":"hour","HourRequired":true},
      {"Id":"all","ReasonRequired":true,"CommentRequired":true,"DurationRequired":true,"QuotationRequired":true,
       "AppointmentStateRequired":true,"UnderContract":true}]}})";
  const auto appt = [](const char* more) { return std::string(R"({"SiteClientId":"s","AgencyId":"a",)") + more + "}"; };
  // Midnight stands for a start without an hour, so this record is refused, while 00:01 in the
  // next one is a real hour.
  const std::string atMidnight = appt(R"("InterventionTypeId":"hour","StartDatetime":"2024-05-01T00:00:00")");
  const std::string atOneMinute = appt(R"("InterventionTypeId":"hour","StartDatetime":"2024-05-01T00:01:00")");
  // Without a start there is no hour to ask for: the rule doesn't make StartDatetime itself
  // required.
  const std::string noStart = appt(R"("InterventionTypeId":"hour")");
  const std::string allMissing = appt(R"("InterventionTypeId":"all","InterventionReason":"","Duration":0)");
  // A collective contract is given and no plain contract. Either must satisfy the type's contract
  // requirement, although the issue lands on ContractId when both are missing.
  const std::string allThere = appt(R"("InterventionTypeId":"all","InterventionReason":"r","AppointmentComment":"c",
      "Duration":60,"QuotationId":"q","AppointmentStateId":"st","CollectiveContractId":"cc")");
  const std::string plainDate = appt(R"("InterventionTypeId":"hour","StartDatetime":"2024-05-01")");
  const std::string notADate = appt(R"("InterventionTypeId":"hour","StartDatetime":"demain 9h")");
  const std::string blankSeparated = appt(R"("InterventionTypeId":"hour","StartDatetime":"2024-05-01 09:30")");
  const std::string notLoaded = appt(R"("InterventionTypeId":"other")");
  const char* hour = "StartDatetime:REQUIRED:appointment.hourRequired";
  // A plain date and a text that can't be read are refused like midnight. An empty reason and a
  // duration of 0 count as missing. A type that isn't in the store imposes nothing.
  runTable("appointment", {
      {types, atMidnight.c_str(), hour},
      {types, atOneMinute.c_str(), ""},
      {types, noStart.c_str(), ""},
      {types, plainDate.c_str(), hour},
      {types, notADate.c_str(), hour},
      {types, blankSeparated.c_str(), ""},
      {types, allMissing.c_str(),
       "InterventionReason:REQUIRED, AppointmentComment:REQUIRED, Duration:REQUIRED, QuotationId:REQUIRED, "
       "AppointmentStateId:REQUIRED, ContractId:REQUIRED"},
      {types, allThere.c_str(), ""},
      {types, notLoaded.c_str(), ""},
  });
}

TEST(Validators, CallList) {
  // A call needs a client or a supplier, and when both are missing the issue is placed on
  // SiteClientId with its own message. Duration and Answer are required only for a processed call,
  // even with their parameters switched on, as the last row shows.
  runTable("call", {
      {"{}", R"({"SiteClientId":"s"})", ""},
      {"{}", R"({})", "SiteClientId:REQUIRED:call.clientOrSupplierRequired"},
      {"{}", R"({"ArticleSupplierId":"sup"})", ""},
      {R"({"params":{"mandatoryCallContact":true,"callDurationMandatory":true,"mandatoryCallStatus":true,
          "mandatoryCallType":true,"callResponseMandatory":true}})",
       R"({"SiteClientId":"s","Processed":true})",
       "Contact:REQUIRED, Duration:REQUIRED, CallStateId:REQUIRED, CallTypeId:REQUIRED, Answer:REQUIRED"},
      {R"({"params":{"callDurationMandatory":true,"callResponseMandatory":true}})", R"({"SiteClientId":"s","Processed":false})",
       ""},
  });
}

TEST(Validators, PlanningList) {
  // The dates are placeholders such as "a", since the list tests only that the members are there.
  const char* base = R"("StartDateSelection":"a","EndDateSelection":"b","MaintenanceTypePlanning":"E")";
  const std::string ok = std::string("{") + base + "}";
  const std::string zero = std::string("{") + base + R"(,"PeriodPlanning":0})";
  const std::string own = std::string("{") + base + R"(,"PeriodPlanning":1,"PlanningEndDate":"x"})";
  // A PeriodPlanning of 0 behaves like an absent one. With 1 the planning has its own period, and
  // both its start and end become required.
  runTable("planning", {
      {"{}", ok.c_str(), ""},
      {"{}", zero.c_str(), ""},
      {"{}", own.c_str(), "PlanningStartDate:REQUIRED"},
      {"{}", R"({"PeriodPlanning":1})",
       "StartDateSelection:REQUIRED, EndDateSelection:REQUIRED, MaintenanceTypePlanning:REQUIRED:planning.maintenanceTypeRequired, "
       "PlanningStartDate:REQUIRED, PlanningEndDate:REQUIRED"},
  });
}

TEST(Validators, ArticleAndStockLists) {
  // When the parameter is on, a cost price of 0 is refused as if it were missing. With it off, 0
  // passes.
  runTable("article", {
      {R"({"params":{"articlePrmpMandatory":true}})", R"({"WeightedAverageCostPrice":0})", "WeightedAverageCostPrice:REQUIRED"},
      {R"({"params":{"articlePrmpMandatory":false}})", R"({"WeightedAverageCostPrice":0})", ""},
      {R"({"params":{"articlePrmpMandatory":true,"articleFamilyMandatory":true}})", R"({"WeightedAverageCostPrice":12.5})",
       "ArticleFamilyId:REQUIRED"},
  });
  // A reservation needs both a client and a quotation, and each has its own message. A movement
  // that isn't reserved needs neither.
  runTable("movement", {
      {"{}", R"({"AgencyId":"a","Reserved":true})",
       "SiteClientId:REQUIRED:movement.clientRequiredForReservation, QuotationId:REQUIRED:movement.quotationRequiredForReservation"},
      {"{}", R"({"AgencyId":"a","Reserved":false})", ""},
  });
  // The invoice number is tested for blankness, so three spaces are refused, unlike the plain
  // requirement on ArticleSupplierId.
  runTable("supplierInvoice", {
      {"{}", R"({"ArticleSupplierId":"s","InvoiceNumber":"   "})", "InvoiceNumber:REQUIRED"},
      {"{}", R"({"ArticleSupplierId":"s","InvoiceNumber":"F-12"})", ""},
      {"{}", R"({})", "ArticleSupplierId:REQUIRED, InvoiceNumber:REQUIRED"},
  });
  // The analytic entry is required only when both parameters are true; the second row, with one of
  // them, expects nothing.
  runTable("supplierOrder", {
      {R"({"params":{"analyticalEntry":true,"updateStockConsumptionSite":true}})", R"({})", "AnalyticId:REQUIRED"},
      {R"({"params":{"analyticalEntry":true}})", R"({})", ""},
      {R"({"params":{"mandatorySiteCF":true,"mandatorySupplierOrderClient":true}})", R"({"AnalyticId":null})",
       "ConstructionSiteId:REQUIRED, SiteClientId:REQUIRED"},
  });
}

TEST(Validators, VehicleStockArticleUnique) {
  // Article a1 appears twice in vehicle v1 and once in v2. The duplicate is the pair of vehicle
  // and article, never the article alone.
  const char* stores = R"({"stores":{"vehicleStock":[{"Id":"r1","VehicleId":"v1","ArticleId":"a1"},
      {"Id":"r2","VehicleId":"v1","ArticleId":"a1"},{"Id":"r3","VehicleId":"v2","ArticleId":"a1"}]}})";
  const char* oneDeleted = R"({"stores":{"vehicleStock":[{"Id":"r1","VehicleId":"v1","ArticleId":"a1"},
      {"Id":"r2","VehicleId":"v1","ArticleId":"a1"}]},"deleted":{"vehicleStock":["r2"]}})";
  const char* dup = "ArticleId:UNIQUE:vehicleStock.articleAlreadyInVehicle";
  // Both rows of the pair are refused, whichever is being validated. A row without a vehicle has
  // an incomplete pair and is not compared, and deleting r2 frees r1.
  runTable("vehicleStock", {
      {stores, R"({"Id":"r1","VehicleId":"v1","ArticleId":"a1"})", dup},
      {stores, R"({"Id":"r2","VehicleId":"v1","ArticleId":"a1"})", dup},
      {stores, R"({"Id":"r3","VehicleId":"v2","ArticleId":"a1"})", ""},
      {stores, R"({"Id":"r4","ArticleId":"a1"})", ""},
      {oneDeleted, R"({"Id":"r1","VehicleId":"v1","ArticleId":"a1"})", ""},
  });
}

// One context over a live store: the index follows the store's changes.
TEST(Validators, UniquenessIndexFollowsTheStore) {
  MemoryValidatorContext ctx;
  // A reference to the context's own store, so the changes below reach the validators without
  // building a new context.
  auto& store = ctx.store("deviceType");
  store.put(Value{{"Id", "t1"}, {"ArticleId", "a1"}});
  // This record is never put in the store. It is only compared with what the store holds, as a
  // record being entered would be.
  const Value t2{{"Id", "t2"}, {"ArticleId", "a1"}};
  EXPECT_EQ(issuesOf("deviceType", t2, ctx), "ArticleId:UNIQUE:deviceType.articleAlreadyUsed");
  // The same context is queried again after each change, so a lookup that kept its earlier answer
  // would still report the duplicate here.
  store.markDeleted("t1");
  EXPECT_EQ(issuesOf("deviceType", t2, ctx), "");
  // Lifts the deletion mark first. Otherwise the last check would pass because t1 is deleted and
  // would say nothing about its new article.
  store.markDeleted("t1", false);
  // The same Id replaces the stored record, so a1 has to leave the index when a2 comes in.
  store.put(Value{{"Id", "t1"}, {"ArticleId", "a2"}});
  EXPECT_EQ(issuesOf("deviceType", t2, ctx), "");
}

TEST(Validators, PaymentLists) {
  // Fills the members the list requires of a receipt in any case, so a row shows only what its
  // Type adds.
  const auto receipt = [](const char* more) {
    return std::string(R"({"ClientId":"c","AgencyId":"a","Amount":10,"VatId":"v")") + more + "}";
  };
  const std::string cheque = receipt(R"(,"Type":"C")"), card = receipt(R"(,"Type":"B")"),
                    tipCheque = receipt(R"(,"Type":"T","TipMode":"C")"), tipDebit = receipt(R"(,"Type":"T","TipMode":"P")"),
                    tip = receipt(R"(,"Type":"T")"), debit = receipt(R"(,"Type":"P","CompanyBankId":"b")"),
                    refund = receipt(R"(,"Type":"R","Refund":true)"), regul = receipt(R"(,"Type":"R","Refund":false)");
  // Types "B" and "P" need the company's bank, and "P" a deadline as well. "T" needs a TipMode
  // first and then follows it: "C" needs no bank and "P" does. "R" needs the bank only for a
  // refund. An Amount of 0 counts as missing.
  runTable("paymentReceipt", {
      {"{}", cheque.c_str(), ""},
      {"{}", card.c_str(), "CompanyBankId:REQUIRED"},
      {"{}", tipCheque.c_str(), ""},
      {"{}", tipDebit.c_str(), "CompanyBankId:REQUIRED"},
      {"{}", tip.c_str(), "TipMode:REQUIRED"},
      {"{}", debit.c_str(), "Deadline:REQUIRED:paymentReceipt.deadlineRequiredForDirectDebit"},
      {"{}", refund.c_str(), "CompanyBankId:REQUIRED"},
      {"{}", regul.c_str(), ""},
      {R"({"params":{"mandatoryAnalyticsPayment":true}})", R"({"Type":"C","Amount":0})",
       "ClientId:REQUIRED, AgencyId:REQUIRED, AnalyticId:REQUIRED, Amount:REQUIRED, VatId:REQUIRED"},
  });
  // The method's own flag decides the range: 0 passes on its own and is refused for a direct
  // debit. A null day is accepted even then, unlike the client's list, where a direct debit makes
  // the day compulsory.
  runTable("paymentMethod", {
      {"{}", R"({"PaymentDay":0})", ""},
      {"{}", R"({"PaymentDay":0,"DiretctDebit":true})", "PaymentDay::paymentMethod.paymentDayDirectDebitRange"},
      {"{}", R"({"PaymentDay":26})", "PaymentDay::paymentMethod.paymentDayRange"},
      {"{}", R"({"PaymentDay":null,"DiretctDebit":true})", ""},
      {"{}", R"({"PaymentDay":"0","DiretctDebit":true})", ""},
  });
}

// The receipt's record-level checks, with the generic invalid message.
TEST(Validators, PaymentReceiptRefinement) {
  MemoryValidatorContext ctx;
  // Validates the whole record and keeps only CUSTOM errors, since these short records also lack
  // required fields. The field name is put before the French message.
  const auto fields = [&](const char* record) {
    std::vector<std::string> out;
    const auto results = vorlane::validation::validateItem("paymentReceipt", Value::parse(record), &ctx, "fr");
    for (const auto& [field, result] : results.entries())
      for (const auto& e : result.errors)
        if (e.code == "CUSTOM") out.push_back(field + " " + e.message);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(fields(R"({"Type":"R","RemainingAmount":-5})"), V{});
  EXPECT_EQ(fields(R"({"Type":"C","RemainingAmount":-5})"), V{"RemainingAmount Le champ Reste est invalide"});
  // The deadline is nine days after the date, which Type "P" doesn't allow. The bank is given to
  // keep the record close to a complete one.
  EXPECT_EQ(fields(R"({"Type":"P","Date":"2024-05-01","Deadline":"2024-05-10","CompanyBankId":"b"})"),
            V{"Deadline Le champ Échéance est invalide"});
}

TEST(Validators, BadInputNeverThrows) {
  MemoryValidatorContext ctx;
  // The flag holds the text "yes" instead of a boolean, so validators that look up the method meet
  // a value of an unexpected type in the store as well as in the record.
  ASSERT_TRUE(vorlane::validators::fillContext(
                  ctx, Value::parse(R"({"stores":{"paymentMethod":[{"Id":"m1","DiretctDebit":"yes"}]}})"))
                  .ok());
  // Runs the misshapen records through every model entity; those without a list return the marker
  // at once. Numbers, booleans, objects and arrays stand where texts and Ids are expected, and the
  // results are ignored: only an exception fails the test.
  for (std::string_view entity : vorlane::entities::listModelSchemas())
    for (const char* record : {"null", "[]", "5", R"({"PaymentDay":"x","PaymentMethodId":5,"Week":7,"Id":3})",
                               R"({"StartDatetime":5,"EndDatetime":true,"ArticleId":{"a":1},"Type":["C"]})"})
      EXPECT_NO_THROW(issuesOf(entity, Value::parse(record), ctx)) << entity << " " << record;
}

TEST(MemoryContext, RefusesMisshapenSpecs) {
  MemoryValidatorContext ctx;
  // The outer value must be an object, stores and marks must map a name to an array, a stored
  // record needs a text Id, deleted and created hold text Ids, and parameters is an array. Each
  // text breaks one of these.
  for (const char* text : {R"([])", R"({"stores":[]})", R"({"stores":{"a":{}}})", R"({"stores":{"a":[{"Id":1}]}})",
                           R"({"parameters":{}})", R"({"deleted":{"a":"x"}})", R"({"created":{"a":[1]}})"})
    EXPECT_FALSE(vorlane::validators::fillContext(ctx, Value::parse(text)).ok()) << text;
  // An empty specification is valid, since every section is optional. The first rows of many
  // tables above depend on that.
  EXPECT_TRUE(vorlane::validators::fillContext(ctx, Value::parse("{}")).ok());
  ASSERT_TRUE(vorlane::validators::fillContext(
                  ctx, Value::parse(R"({"parameters":[{"Name":"k","Value":"3","Type":"int"}],"params":{"j":true}})"))
                  .ok());
  // The parameter row's value is converted by its type, so the text "3" of type int is read as the
  // number 3. Entries under params keep the JSON value they were given.
  EXPECT_EQ(ctx.param("k"), Value(3));
  EXPECT_EQ(ctx.param("j"), Value(true));
  // An unknown parameter is undefined and an unknown store is null, which is how validators
  // recognise data that hasn't been loaded and leave their rule aside.
  EXPECT_TRUE(vorlane::isUndefined(ctx.param("none")));
  EXPECT_EQ(ctx.getStore("nothing"), nullptr);
}

}  // namespace
