/*
 * Pins down the rules behind a panel where the user picks a client and a site that a link record
 * joins. One function resolves the choice to a link, another narrows each selector by the other
 * side, and a third turns a state and an event into the next state. They are called with plain
 * values, so a table row is a whole scenario. The remaining tests cover how card values are
 * written, which devices and appointments are listed, and which editor sections a quotation line
 * type opens.
 */
#include "vorlane/services/site_client_panel.hpp"

#include <gtest/gtest.h>

namespace vorlane::services::site_client_panel_test {
namespace {

Value parse(const char* text) { return Value::parse(text); }

// The result points into the records passed in and owns nothing, so that vector must stay alive
// and unchanged while the pointers are in use.
std::vector<const Record*> pointers(const std::vector<Value>& records) {
  std::vector<const Record*> out;
  for (const Value& r : records) out.push_back(&r);
  return out;
}

// Client c1 at sites s1 (its main site) and s2; client c2 at s2 only; client c3 at s3 twice
// listed once; site s2 thus has two clients.
const std::vector<Value>& links() {
  // The order matters: c1's link to s2 stands before its link to s1, so "its first link" (sc12)
  // and "its link at the main site" (sc11) are different answers that a test can tell apart. Being
  // static, the rows outlive the pointers taken from them.
  static const std::vector<Value> rows = {
      parse(R"({"Id":"sc12","ClientId":"c1","SiteId":"s2"})"), parse(R"({"Id":"sc11","ClientId":"c1","SiteId":"s1"})"),
      parse(R"({"Id":"sc22","ClientId":"c2","SiteId":"s2"})"), parse(R"({"Id":"sc33","ClientId":"c3","SiteId":"s3"})"),
      parse(R"({"Id":"sc43","ClientId":"c4","SiteId":"s4"})")};
  return rows;
}

// missingPair is set when a client and a site are both chosen and no link joins them, as with c2
// and s1. Other choices without a result give an empty id and no flag: s2 alone has two links and
// neither is preferred. A main site the client has no link to, such as s9, falls back to the
// client's first link.
TEST(SiteClientResolution, ResolvesTheChoiceToTheRightLink) {
  struct Case {
    const char* name;
    const char* client;
    const char* site;
    const char* mainSite;
    const char* expected;
    bool missingPair;
  } cases[] = {
      {"site then client: the pair's link", "c1", "s2", "s1", "sc12", false},
      {"a client alone: its link at its main site", "c1", "", "s1", "sc11", false},
      {"a client alone without main site link: its first", "c1", "", "s9", "sc12", false},
      {"a client alone without main site: its first", "c1", "", "", "sc12", false},
      {"a site alone with two links: none", "", "s2", "", "", false},
      {"a site alone with one link", "", "s3", "", "sc33", false},
      {"a pair no link holds", "c2", "s1", "", "", true},
      {"a client without links", "c9", "", "", "", false},
      {"nothing chosen", "", "", "", "", false},
  };
  for (const Case& c : cases) {
    const SiteClientResolution r = resolveSiteClientChoice(pointers(links()), c.client, c.site, c.mainSite);
    EXPECT_EQ(r.siteClientId, c.expected) << c.name;
    EXPECT_EQ(r.missingPair, c.missingPair) << c.name;
    // A resolved link brings its client along, even when just a site was chosen, as with s3.
    if (*c.expected != '\0') { EXPECT_FALSE(r.clientId.empty()) << c.name; }
  }
}

// The mode names the side that leads, so the selector of the opposite side is narrowed and the
// leading one stays free. Ids come in the order of the links, hence s2 before s1.
TEST(SiteClientResolution, RestrictsEachSelectorByTheOtherSide) {
  struct Case {
    const char* name;
    const char* mode;
    const char* side;
    const char* client;
    const char* site;
    const char* expected;  // JSON list, or null
  } cases[] = {
      {"client mode: the sites of the client", "client", "site", "c1", "", R"(["s2","s1"])"},
      {"site mode: the clients of the site", "site", "client", "", "s2", R"(["c1","c2"])"},
      {"client mode leaves the client selector free", "client", "client", "c1", "s2", "null"},
      {"site mode leaves the site selector free", "site", "site", "c1", "s2", "null"},
      {"a client without links: no restriction", "client", "site", "c9", "", "null"},
      {"no client chosen: no restriction", "client", "site", "", "", "null"},
  };
  for (const Case& c : cases) {
    auto ids = siteClientChoiceRestriction(pointers(links()), c.mode, c.side, c.client, c.site);
    // "No restriction" and an empty list are different answers, so an absent optional becomes JSON
    // null for the comparison. A client without links gives null, which leaves the site selector
    // open instead of offering no site.
    const Value got = ids ? Value(*ids) : Value(nullptr);
    EXPECT_EQ(got, parse(c.expected)) << c.name;
  }
}

// The state as a short text: "<mode> <client>/<site>/<auto>" or "<mode> -" without choice.
std::string show(const SiteClientPanelState& s) {
  // The mode outlives the choice, so it is printed even when nothing is pending. A missing side
  // leaves its place empty: client c1 without a site reads "client c1//auto".
  if (!s.pending) return s.mode + " -";
  return s.mode + " " + s.pending->clientId + "/" + s.pending->siteId + "/" + (s.pending->autoResolve ? "auto" : "keep");
}

// The side chosen first sets the mode and is kept when the other side is chosen. In site mode a
// new client joins the site, "site c1/s2/auto", while in client mode a new client drops the site
// shown, so c2/s2 becomes "client c1//auto". Choosing turns autoResolve on, and clearing one side
// turns it off for the side that remains. The host is cleared after a clear or a refusal, but not
// after a choice or a revert.
TEST(SiteClientPanelStep, EachChoiceMovesTheStateAsTheUserExpects) {
  const SiteClientPanelState none{};
  const SiteClientPanelState siteMode{PendingSiteClientChoice{"", "s2", true}, "site"};
  const SiteClientPanelState clientMode{PendingSiteClientChoice{"c1", "", true}, "client"};
  struct Case {
    const char* name;
    SiteClientPanelState state;
    const char* client;
    const char* site;
    // Members left out of the braces take their defaults, so {"clientCleared"} carries no id. A
    // third member set to true marks the chosen client as refused.
    SiteClientPanelEvent event;
    const char* expected;
    bool clearHost;
    bool warn;
  } cases[] = {
      {"a client first", none, "", "", {"clientChosen", "c1"}, "client c1//auto", false, false},
      {"a client after a site keeps the site", siteMode, "", "s2", {"clientChosen", "c1"}, "site c1/s2/auto", false, false},
      {"a client in client mode drops the shown site", none, "c2", "s2", {"clientChosen", "c1"}, "client c1//auto", false,
       false},
      {"a refused client clears everything", siteMode, "", "s2", {"clientChosen", "c1", true}, "site -", true, true},
      {"clearing the client keeps the site", siteMode, "c1", "s2", {"clientCleared"}, "site /s2/keep", true, false},
      {"clearing the client without site", clientMode, "c1", "", {"clientCleared"}, "client -", true, false},
      {"a site after a client keeps the client", clientMode, "c1", "", {"siteChosen", "s2"}, "client c1/s2/auto", false,
       false},
      {"a site first", none, "", "", {"siteChosen", "s2"}, "site /s2/auto", false, false},
      {"clearing the site keeps the client", clientMode, "c1", "s2", {"siteCleared"}, "client c1//keep", true, false},
      {"clearing the site without client", siteMode, "", "s2", {"siteCleared"}, "site -", true, false},
      {"a revert drops the choice", siteMode, "", "s2", {"reverted"}, "client -", false, false},
  };
  for (const Case& c : cases) {
    const SiteClientPanelStep step = siteClientPanelStep(c.state, c.client, c.site, c.event);
    EXPECT_EQ(show(step.state), c.expected) << c.name;
    EXPECT_EQ(step.clearHost, c.clearHost) << c.name;
    EXPECT_EQ(step.warnRefusal, c.warn) << c.name;
  }
}

// Dates are checked against the calendar, so 30 February gives a dash, and so does hour 25.
// cardTime needs a time part, which a bare date lacks. Amounts get two decimals and no thousands
// separator. Durations are more lenient: "01:30:00" loses its seconds, other values such as "1:30"
// or 90 pass as they are, and null gives an empty text instead of the dash.
TEST(SiteClientCards, DisplayRules) {
  struct Case {
    // The card functions share one signature, so a plain pointer lets a row pick the one it calls.
    std::string (*fn)(const Value&);
    const char* value;
    const char* expected;
  } cases[] = {
      {cardDate, R"("2026-12-17")", "17/12/2026"},
      {cardDate, R"("2026-12-17T14:30:00")", "17/12/2026"},
      {cardDate, R"("2026-02-30")", "—"},
      {cardDate, R"("17/12/2026")", "—"},
      {cardDate, "null", "—"},
      {cardTime, R"("2026-12-17T14:30:00")", "14:30"},
      {cardTime, R"("2026-12-17 09:05")", "09:05"},
      {cardTime, R"("2026-12-17")", "—"},
      {cardTime, R"("2026-12-17T25:00:00")", "—"},
      {cardTime, "null", "—"},
      {cardAmount, "1234.5", "1234.50 €"},
      {cardAmount, "123.5", "123.50 €"},
      {cardAmount, "-12.5", "-12.50 €"},
      {cardAmount, "0", "0.00 €"},
      {cardAmount, "null", "—"},
      {cardDuration, R"("01:30:00")", "01:30"},
      {cardDuration, R"("01:30")", "01:30"},
      {cardDuration, R"("90")", "90"},
      {cardDuration, "90", "90"},
      {cardDuration, R"("1:30")", "1:30"},
      {cardDuration, "null", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(parse(c.value)), c.expected) << c.value;
}

// A null ExitDate and a missing one both mean that the device is still there, as d1 and d3 show.
// The second row of d1 is dropped and the order of first appearance is kept. An empty site id
// gives an empty list.
TEST(SiteClientCards, ParkListsPresentDevicesOnce) {
  const std::vector<Value> rows = {
      parse(R"({"SiteId":"s1","DeviceId":"d1","ExitDate":null})"),
      parse(R"({"SiteId":"s1","DeviceId":"d2","ExitDate":"2026-01-01"})"),
      parse(R"({"SiteId":"s1","DeviceId":"d3"})"),
      parse(R"({"SiteId":"s1","DeviceId":"d1"})"),
      parse(R"({"SiteId":"s2","DeviceId":"d4"})"),
  };
  EXPECT_EQ(siteParkDeviceIds(pointers(rows), "s1"), (std::vector<std::string>{"d1", "d3"}));
  EXPECT_TRUE(siteParkDeviceIds(pointers(rows), "").empty());
}

// The bound is a day without a time, and an appointment later that day still counts: 14:30 on the
// 17th is in, 23:00 on the 16th is out. The record without a start is first in the input, so its
// last place in the result comes from the sorting.
TEST(SiteClientCards, ComingAppointmentsByStartThoseWithoutLast) {
  const std::vector<Value> rows = {
      parse(R"({"Id":"none","SiteClientId":"sc1","StartDatetime":null})"),
      parse(R"({"Id":"later","SiteClientId":"sc1","StartDatetime":"2026-12-20T08:00:00"})"),
      parse(R"({"Id":"past","SiteClientId":"sc1","StartDatetime":"2026-12-16T23:00:00"})"),
      parse(R"({"Id":"today","SiteClientId":"sc1","StartDatetime":"2026-12-17T14:30:00"})"),
      parse(R"({"Id":"other","SiteClientId":"sc2","StartDatetime":"2026-12-18T08:00:00"})"),
  };
  EXPECT_EQ(upcomingAppointmentIds(pointers(rows), "sc1", "2026-12-17"),
            (std::vector<std::string>{"today", "later", "none"}));
}

// Null and the empty text are not the same type here. Null gets the longer list, as P and M do,
// while "" gets the one without flagsToOrder, as E, D and O do. An unknown letter or a number
// opens no section at all.
TEST(QuotationLineEditor, SectionsOfEachLineType) {
  const std::vector<std::string> priced = {"article", "pricing", "salesperson", "invoicing", "device"};
  // Copied before the extra section is added, so priced keeps its five entries for the rows below.
  std::vector<std::string> ordered = priced;
  ordered.push_back("flagsToOrder");
  struct Case {
    const char* type;
    std::vector<std::string> expected;
  } cases[] = {
      {R"("C")", {"comment", "subTotal"}},
      {R"("P")", ordered},
      {R"("M")", ordered},
      {"null", ordered},
      {R"("E")", priced},
      {R"("D")", priced},
      {R"("O")", priced},
      {R"("")", priced},
      {R"("X")", {}},
      {"12", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(lineEditorSectionsForType(parse(c.type)), c.expected) << c.type;
}

}  // namespace
}  // namespace vorlane::services::site_client_panel_test
