/*
 * Pins down the decisions behind the client sheet: what its banner shows, how geolocation answers
 * are reported, and what edits to the mask, personality, information text and site links lead to.
 * Inputs are parsed from JSON literals, and most results are plain values or short action names
 * compared directly. Functions that plan a change return a description of it, so the expectations
 * spell out the complete plan and not an altered client. Absent, null, empty and zero inputs are
 * kept apart on purpose, since they often lead to different answers.
 */
#include "vorlane/services/client_sheet.hpp"

#include <gtest/gtest.h>

namespace vorlane::services {
namespace {

Value parse(const char* text) { return Value::parse(text); }

// The title takes the first and last names, then the legal name, then the reference, while the
// subtitle is the reference whenever there is one. A first name of blanks counts as missing.
// Badges follow a fixed order, which the case with every badge checks.
TEST(ClientBanner, TitleSubtitleAndBadges) {
  struct Case {
    const char* name;
    const char* client;
    const char* physical;
    const char* legal;
    int payers;
    const char* informing;
    const char* expected;
  } cases[] = {
      {"first and last names, even with a legal name", R"({"Reference":"DUP001"})",
       R"({"FirstName":"Jean","LastName":"Dupont"})", R"({"Name":"Dupont SA"})", 0, "",
       R"({"title":"Jean Dupont","subtitle":"DUP001","badges":[]})"},
      {"a last name alone, no blank left", R"({})", R"({"LastName":"Dupont"})", R"({})", 0, "",
       R"({"title":"Dupont","subtitle":"","badges":[]})"},
      {"the legal name", R"({})", R"({})", R"({"Name":"Chauffage Martin"})", 0, "",
       R"({"title":"Chauffage Martin","subtitle":"","badges":[]})"},
      {"only a reference", R"({"Reference":"DUP001"})", R"({})", R"({})", 0, "",
       R"({"title":"DUP001","subtitle":"DUP001","badges":[]})"},
      {"nothing: a new client", R"({})", R"({"FirstName":"  "})", R"({})", 0, "",
       R"({"title":"","subtitle":"","badges":[]})"},
      {"a negative balance", R"({"Balance":-12.5})", R"({})", R"({})", 0, "",
       R"({"title":"","subtitle":"","badges":[{"kind":"amount","variant":"error","field":"Balance","amount":"-12.50"}]})"},
      {"a zero balance", R"({"Balance":0})", R"({})", R"({})", 0, "",
       R"({"title":"","subtitle":"","badges":[{"kind":"amount","variant":"success","field":"Balance","amount":"0.00"}]})"},
      {"every badge in order",
       R"({"BlockInput":true,"Balance":3,"ClientTurnover":1234.5,"AmountExclTax":10,"AmountInclTax":12})", R"({})",
       R"({})", 2, "Accepté",
       R"({"title":"","subtitle":"","badges":[{"kind":"blocked","variant":"error","field":"BlockInput"},)"
       R"({"kind":"payer","variant":"warning","count":2},)"
       R"({"kind":"amount","variant":"success","field":"Balance","amount":"3.00"},)"
       R"({"kind":"amount","variant":"info","field":"ClientTurnover","amount":"1234.50"},)"
       R"({"kind":"amount","variant":"accent","field":"AmountExclTax","amount":"10.00"},)"
       R"({"kind":"amount","variant":"accent","field":"AmountInclTax","amount":"12.00"},)"
       R"({"kind":"informing","variant":"info","state":"Accepté"}]})"},
      {"unset amounts and a false block give no badge", R"({"BlockInput":false,"Balance":null})", R"({})", R"({})", 0,
       "", R"({"title":"","subtitle":"","badges":[]})"},
  };
  // A balance of 0 is set and earns a success badge, but a null one earns none. A payer count of
  // 0, an empty informing state and a false block are likewise silent.
  for (const Case& c : cases) {
    const Value banner = toValue(clientBanner(parse(c.client), parse(c.physical), parse(c.legal), c.payers, c.informing));
    EXPECT_EQ(banner, parse(c.expected)) << c.name << ": " << banner.dump();
  }
}

TEST(ClientBanner, TwoDecimalsWithAPoint) {
  EXPECT_EQ(twoDecimals(-12.5), "-12.50");
  EXPECT_EQ(twoDecimals(99), "99.00");
  EXPECT_EQ(twoDecimals(1234.5), "1234.50");
  // Rounding -0.001 to two decimals would normally print "-0.00"; the sign has to be dropped once
  // the value rounds to zero.
  EXPECT_EQ(twoDecimals(-0.001), "0.00");
}

// Only the result of the requested client counts, so another client's "Geocoded" still ends in
// notFound. A null answer and the status "Failed" end there too, as errors, while a skipped client
// or a missing address is merely information.
TEST(ClientGeolocation, MatchesTheClientIgnoringCase) {
  struct Case {
    const char* data;
    const char* id;
    const char* message;
    const char* kind;
  } cases[] = {
      {R"({"results":[{"clientId":"ABC-1","status":"Geocoded"}]})", "abc-1", "geocoded", "success"},
      {R"({"results":[{"clientId":"other","status":"Geocoded"},{"clientId":"abc-1","status":"Skipped"}]})", "abc-1",
       "skipped", "info"},
      {R"({"results":[{"clientId":"abc-1","status":"NoAddress"}]})", "abc-1", "noAddress", "info"},
      {R"({"results":[{"clientId":"abc-1","status":"Failed"}]})", "abc-1", "notFound", "error"},
      {R"({"results":[{"clientId":"other","status":"Geocoded"}]})", "abc-1", "notFound", "error"},
      {R"(null)", "abc-1", "notFound", "error"},
  };
  for (const Case& c : cases) {
    const Value outcome = geolocationOutcome(parse(c.data), c.id);
    EXPECT_EQ(outcome["message"], c.message) << c.data;
    EXPECT_EQ(outcome["kind"], c.kind) << c.data;
  }
}

// The year turns from a number into text and the amount gets two decimals. Anything that is not an
// array, such as a single object, gives an empty list.
TEST(ClientAnnualTurnover, OneLineAYearInTheOrderReceived) {
  EXPECT_EQ(annualTurnoverLines(parse(R"([{"year":2024,"totalAmountWithoutTax":1234.5},{"year":2025,"totalAmountWithoutTax":99}])")),
            parse(R"([{"year":"2024","amount":"1234.50"},{"year":"2025","amount":"99.00"}])"));
  EXPECT_EQ(annualTurnoverLines(parse("[]")), parse("[]"));
  EXPECT_EQ(annualTurnoverLines(parse(R"({"year":2024})")), parse("[]"));
}

// Clearing 1 from 7 gives 6 and setting 4 on 0 gives 4. A null mask starts from 0. Setting 2 on 6
// must leave 6, which a simple toggle would turn into 4.
TEST(ClientReceptionMask, SetsAndClearsOneBit) {
  struct Case {
    const char* mask;
    long long bit;
    bool on;
    long long expected;
  } cases[] = {
      {"7", 1, false, 6}, {"0", 4, true, 4}, {"4", 2, true, 6}, {"6", 4, false, 2}, {"null", 2, true, 2}, {"6", 2, true, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(receptionMaskWith(parse(c.mask), c.bit, c.on), c.expected) << c.mask;
}

TEST(ClientPersonality, ChangePlans) {
  // When both ids are present the physical person wins, and an empty id counts as no id at all.
  EXPECT_EQ(clientPersonality(parse(R"({"PhysicalEntityId":"p","LegalEntityId":"l"})")), "physical");
  EXPECT_EQ(clientPersonality(parse(R"({"LegalEntityId":"l"})")), "legal");
  EXPECT_EQ(clientPersonality(parse(R"({"PhysicalEntityId":""})")), "");

  // The arguments after the wanted kind are the remembered physical id and the remembered legal
  // id. Asking for the kind already in place yields just the changed flag, so a caller must check
  // it before reading release, clear or restore.
  EXPECT_EQ(personalityChangePlan(parse(R"({"PhysicalEntityId":"p"})"), "physical", "p", ""), parse(R"({"changed":false})"));
  // To legal with no legal person remembered: the physical one released, a new legal one.
  EXPECT_EQ(personalityChangePlan(parse(R"({"PhysicalEntityId":"p"})"), "legal", "p", ""),
            parse(R"({"changed":true,"release":[{"endpoint":"physicalEntity","id":"p"}],)"
                  R"("clear":["PhysicalEntityId","LegalEntityId"],"field":"LegalEntityId","endpoint":"legalEntity","restore":null})"));
  // Back to physical: the new legal one released, the remembered physical one restored.
  EXPECT_EQ(personalityChangePlan(parse(R"({"LegalEntityId":"new"})"), "physical", "p", ""),
            parse(R"({"changed":true,"release":[{"endpoint":"legalEntity","id":"new"}],)"
                  R"("clear":["PhysicalEntityId","LegalEntityId"],"field":"PhysicalEntityId","endpoint":"physicalEntity","restore":"p"})"));
  // A new client has none: the first choice only creates.
  EXPECT_EQ(personalityChangePlan(parse("{}"), "legal", "", "")["release"], parse("[]"));
}

// The flags tell whether a record exists and whether it is newly created. Emptying the text
// deletes an existing record but reverts a created one, and new text updates either. Without a
// record, text creates one and empty text does nothing.
TEST(ClientInformation, WhatAnEditDoes) {
  struct Case {
    bool has;
    bool created;
    const char* text;
    const char* expected;
  } cases[] = {
      {false, false, "", "none"},  {false, false, "x", "create"}, {true, false, "x", "update"},
      {true, false, "", "delete"}, {true, true, "", "revert"},    {true, true, "y", "update"},
  };
  for (const Case& c : cases) EXPECT_EQ(clientInformationChange(c.has, c.created, c.text), c.expected) << c.text;
}

// Both ids must match, the link needs an entry date, and its exit date must be absent or later
// than now. A link without an entry date is not current here, although clientParkScope does count
// such links as active sites.
TEST(ClientSiteLink, ACurrentLinkBlocksANewOne) {
  // A fixed moment keeps the 2026 and 2027 exit dates on opposite sides of now, whatever day the
  // tests run.
  const char* now = "2026-03-01T10:00:00";
  struct Case {
    const char* link;
    bool expected;
  } cases[] = {
      {R"({"ClientId":"c","SiteId":"s","EntryDate":"2025-01-01"})", true},
      {R"({"ClientId":"c","SiteId":"s","EntryDate":"2025-01-01","ExitDate":"2027-01-01"})", true},
      {R"({"ClientId":"c","SiteId":"s","EntryDate":"2025-01-01","ExitDate":"2026-01-01"})", false},
      {R"({"ClientId":"c","SiteId":"s"})", false},
      {R"({"ClientId":"c","SiteId":"other","EntryDate":"2025-01-01"})", false},
      {R"({"ClientId":"d","SiteId":"s","EntryDate":"2025-01-01"})", false},
  };
  for (const Case& c : cases) EXPECT_EQ(hasCurrentSiteLink({parse(c.link)}, "c", "s", now), c.expected) << c.link;
}

// Each group compares its own fields in its own record: VatId on the site marks References, not
// Adresse, and Notice on the link marks Coverage, not Dates. In the addresses table the fields
// come from "row", so a difference under "site" is ignored.
TEST(GroupedColumns, ModifiedWhenAFieldOfTheGroupDiffers) {
  struct Case {
    const char* table;
    const char* key;
    const char* versions;
    bool expected;
  } cases[] = {
      {"sites", "_grouped.Adresse", R"({"address":{"stored":{"City":"Lyon"},"current":{"City":"Paris"}}})", true},
      {"sites", "_grouped.Adresse", R"({"site":{"stored":{"Name":"A"},"current":{"Name":"A","VatId":"v"}}})", false},
      {"sites", "_grouped.References", R"({"site":{"stored":{"VatId":null},"current":{"VatId":"v"}}})", true},
      {"sites", "_sc.Coverage", R"({"link":{"stored":{"Notice":false},"current":{"Notice":true}}})", true},
      {"sites", "_sc.Dates", R"({"link":{"stored":{"Notice":false},"current":{"Notice":true}}})", false},
      {"sites", "_grouped.Acces", R"({"address":{"stored":{"Floor":null},"current":{}}})", false},
      {"sites", "_grouped.Acces", R"({"address":{"stored":null,"current":{"Floor":"2"}}})", false},
      {"addresses", "_grouped.Contact", R"({"row":{"stored":{"Email":"a@b.fr"},"current":{"Email":"c@b.fr"}}})", true},
      {"addresses", "_grouped.Adresse", R"({"site":{"stored":{"Name":"A"},"current":{"Name":"B"}}})", false},
      {"addresses", "AddressType", R"({"row":{"stored":{"AddressType":"contact"},"current":{"AddressType":"billing"}}})", true},
      {"addresses", "unknown", R"({"row":{"stored":{"A":1},"current":{"A":2}}})", false},
  };
  // A null field and an absent one count as equal, and a record with no stored version is not
  // reported as modified. An unknown key gives false even though the row's contents differ.
  for (const Case& c : cases)
    EXPECT_EQ(groupedCellModified(c.table, c.key, parse(c.versions)), c.expected) << c.table << " " << c.key << " " << c.versions;
}

}  // namespace
}  // namespace vorlane::services
