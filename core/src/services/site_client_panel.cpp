/*
 * Holds the rules for choosing a client and a site together, and prepares what the cards around
 * that choice display. siteClientPanelStep is a pure transition: it takes a state, the effective
 * ids and an event, and returns a new state with flags for the caller to act on.
 * resolveSiteClientChoice turns the chosen ids into one link record, while
 * siteClientChoiceRestriction uses such links to narrow the choices on the opposite side. The
 * remaining functions turn loosely typed values into display text, id lists or section names.
 */
#include "vorlane/services/site_client_panel.hpp"

#include <algorithm>
#include <unordered_set>

#include "vorlane/services/client_sheet.hpp"

namespace vorlane::services {
namespace {

// Accepts a null record and reads text only, so a numeric member comes back empty and matches no
// id.
std::string textMember(const Record* record, std::string_view name) {
  if (record == nullptr || !record->is_object()) return {};
  if (auto t = textOf(member(*record, name))) return std::string(*t);
  return {};
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Makes no check of its own: the caller must first have allDigits confirm the same range.
int digits(std::string_view s, std::size_t from, std::size_t count) {
  int n = 0;
  for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (s[i] - '0');
  return n;
}

bool allDigits(std::string_view s, std::size_t from, std::size_t count) {
  if (s.size() < from + count) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (!isDigit(s[i])) return false;
  return true;
}

// The month indexes the table, so it must be 1 to 12; cardDate tests that before calling.
int daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

const std::string DASH = "\xE2\x80\x94";  // —

}  // namespace

SiteClientPanelStep siteClientPanelStep(const SiteClientPanelState& state, std::string_view effectiveClientId,
                                        std::string_view effectiveSiteId, const SiteClientPanelEvent& event) {
  SiteClientPanelStep step;
  step.state = state;
  const std::string client(effectiveClientId);
  const std::string site(effectiveSiteId);
  if (event.kind == "clientChosen" && !event.id.empty()) {
    // A refused client drops the pending choice but leaves the mode as it was.
    if (event.refused) {
      step.state.pending.reset();
      step.clearHost = true;
      step.warnRefusal = true;
      return step;
    }
    // In site mode with a site set, choosing a client completes the pair and both ids are kept.
    // Otherwise the client starts a new choice with an empty site, and the panel moves to client
    // mode. The siteChosen branch mirrors this.
    const bool keepSite = state.mode == "site" && !site.empty();
    step.state.pending = PendingSiteClientChoice{event.id, keepSite ? site : std::string(), true};
    if (!keepSite) step.state.mode = "client";
  } else if (event.kind == "clientCleared" || (event.kind == "clientChosen" && event.id.empty())) {
    // Clearing the client falls back on the site if there is one. With no site left, nothing stays
    // pending and the mode does not change.
    if (!site.empty()) {
      step.state.pending = PendingSiteClientChoice{"", site, false};
      step.state.mode = "site";
    } else {
      step.state.pending.reset();
    }
    step.clearHost = true;
  } else if (event.kind == "siteChosen" && !event.id.empty()) {
    const bool keepClient = state.mode == "client" && !client.empty();
    step.state.pending = PendingSiteClientChoice{keepClient ? client : std::string(), event.id, true};
    if (!keepClient) step.state.mode = "site";
  } else if (event.kind == "siteCleared" || (event.kind == "siteChosen" && event.id.empty())) {
    if (!client.empty()) {
      step.state.pending = PendingSiteClientChoice{client, "", false};
      step.state.mode = "client";
    } else {
      step.state.pending.reset();
    }
    step.clearHost = true;
  } else if (event.kind == "reverted") {
    step.state.pending.reset();
    step.state.mode = "client";
  }
  // An event of an unknown kind matches no branch and returns the state as it came.
  return step;
}

// The ids present decide how the link is found. With both, only an exact match will do, and its
// absence is reported as missingPair. With the client alone, the link to its main site wins, then
// the first of its links in list order. With the site alone, there must be exactly one link: if
// two clients share the site, the result stays empty rather than picking one of them.
SiteClientResolution resolveSiteClientChoice(const std::vector<const Record*>& links, std::string_view clientId,
                                             std::string_view siteId, std::string_view clientMainSiteId) {
  SiteClientResolution out;
  const auto take = [&out](const Record* link) {
    out.siteClientId = textMember(link, "Id");
    out.clientId = textMember(link, "ClientId");
  };
  if (!clientId.empty() && !siteId.empty()) {
    for (const Record* link : links)
      if (textMember(link, "ClientId") == clientId && textMember(link, "SiteId") == siteId) {
        take(link);
        return out;
      }
    out.missingPair = true;
    return out;
  }
  if (!clientId.empty()) {
    const Record* first = nullptr;
    for (const Record* link : links) {
      if (textMember(link, "ClientId") != clientId) continue;
      if (!clientMainSiteId.empty() && textMember(link, "SiteId") == clientMainSiteId) {
        take(link);
        return out;
      }
      if (first == nullptr) first = link;
    }
    if (first != nullptr) take(first);
    return out;
  }
  if (!siteId.empty()) {
    const Record* only = nullptr;
    int count = 0;
    for (const Record* link : links)
      if (textMember(link, "SiteId") == siteId) {
        only = link;
        ++count;
      }
    if (count == 1) take(only);
  }
  return out;
}

std::optional<std::vector<std::string>> siteClientChoiceRestriction(const std::vector<const Record*>& links,
                                                                    std::string_view mode, std::string_view side,
                                                                    std::string_view clientId, std::string_view siteId) {
  std::string_view by;
  std::string_view key;
  std::string_view wanted;
  if (side == "site" && mode == "client" && !clientId.empty()) {
    by = "ClientId", key = clientId, wanted = "SiteId";
  } else if (side == "client" && mode == "site" && !siteId.empty()) {
    by = "SiteId", key = siteId, wanted = "ClientId";
  } else {
    return std::nullopt;
  }
  std::vector<std::string> ids;
  std::unordered_set<std::string> seen;
  for (const Record* link : links) {
    if (textMember(link, by) != key) continue;
    std::string id = textMember(link, wanted);
    // The insert tells whether the id is new, so duplicates are dropped while first occurrences
    // keep their order.
    if (!id.empty() && seen.insert(id).second) ids.push_back(std::move(id));
  }
  // Finding no id gives the same answer as having no rule to apply, so a returned list is never
  // empty.
  if (ids.empty()) return std::nullopt;
  return ids;
}

std::string cardDate(const Value& value) {
  auto text = textOf(value);
  // The order of these tests matters: the length must be known before characters 4 and 7 are read,
  // since the first allDigits vouches for four characters only. Anything after the tenth
  // character, such as a time, is ignored.
  if (!text || !allDigits(*text, 0, 4) || text->size() < 10 || (*text)[4] != '-' || (*text)[7] != '-' ||
      !allDigits(*text, 5, 2) || !allDigits(*text, 8, 2))
    return DASH;
  const int year = digits(*text, 0, 4);
  const int month = digits(*text, 5, 2);
  const int day = digits(*text, 8, 2);
  // The range of the month is tested before daysInMonth uses it. Day 29 of month 2 passes for the
  // year 2000 and fails for 1900.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return DASH;
  return std::string(text->substr(8, 2)) + "/" + std::string(text->substr(5, 2)) + "/" + std::string(text->substr(0, 4));
}

std::string cardTime(const Value& value) {
  auto text = textOf(value);
  if (!text) return DASH;
  const auto at = text->find_first_of("T ");
  // Two digits, a colon and two digits must follow the separator, hence the minimum length of at +
  // 6.
  if (at == std::string_view::npos || !allDigits(*text, at + 1, 2) || text->size() < at + 6 || (*text)[at + 3] != ':' ||
      !allDigits(*text, at + 4, 2))
    return DASH;
  if (digits(*text, at + 1, 2) > 23 || digits(*text, at + 4, 2) > 59) return DASH;
  // Hour and minute are cut out as written, without seconds and without any time zone conversion.
  return std::string(text->substr(at + 1, 5));
}

std::string cardAmount(const Value& value) {
  auto n = numberOf(value);
  if (!n) return DASH;
  return twoDecimals(*n) + " \xE2\x82\xAC";
}

std::string cardDuration(const Value& value) {
  std::string text;
  if (auto t = textOf(value)) {
    text = std::string(*t);
  } else if (auto n = numberOf(value)) {
    text = numberToText(*n);
  }
  // Only text that starts with two digits, a colon and two digits is shortened: 01:30:00 gives
  // 01:30, while 100:30 is returned whole. Unlike the other card functions, this one gives empty
  // text rather than a dash for an unreadable value.
  if (allDigits(text, 0, 2) && text.size() >= 5 && text[2] == ':' && allDigits(text, 3, 2)) return text.substr(0, 5);
  return text;
}

std::vector<std::string> siteParkDeviceIds(const std::vector<const Record*>& siteDevices, std::string_view siteId) {
  std::vector<std::string> ids;
  std::unordered_set<std::string> seen;
  for (const Record* row : siteDevices) {
    if (siteId.empty() || textMember(row, "SiteId") != siteId) continue;
    // Null rows are already gone, because their SiteId reads as empty and siteId is not empty
    // here; that is why row can be dereferenced. An ExitDate of empty text counts as no exit.
    if (!isMissing(member(*row, "ExitDate")) && textMember(row, "ExitDate") != "") continue;
    std::string id = textMember(row, "DeviceId");
    if (!id.empty() && seen.insert(id).second) ids.push_back(std::move(id));
  }
  return ids;
}

std::vector<std::string> upcomingAppointmentIds(const std::vector<const Record*>& appointments,
                                                std::string_view siteClientId, std::string_view today) {
  struct Row {
    std::string start;
    std::string id;
  };
  std::vector<Row> rows;
  for (const Record* a : appointments) {
    if (siteClientId.empty() || textMember(a, "SiteClientId") != siteClientId) continue;
    std::string start = textMember(a, "StartDatetime");
    // Compares the day alone, so an appointment from earlier today is kept, as is one without a
    // start. today must be a bare ten-character date: with a time attached, today's own
    // appointments would sort before it and be dropped.
    if (!start.empty() && std::string_view(start).substr(0, 10) < today) continue;
    rows.push_back({std::move(start), textMember(a, "Id")});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    // When only one of the two has a start it goes first, which puts undated rows at the end.
    if (a.start.empty() != b.start.empty()) return b.start.empty();
    return a.start < b.start;
  });
  std::vector<std::string> ids;
  ids.reserve(rows.size());
  for (Row& r : rows) ids.push_back(std::move(r.id));
  return ids;
}

std::vector<std::string> lineEditorSectionsForType(const Value& type) {
  // A missing type is treated as P, whereas empty text joins the E, D and O case below. A value
  // that is neither missing nor text gets no sections.
  std::string code = "P";
  if (auto t = textOf(type)) code = std::string(*t);
  else if (!isMissing(type)) return {};
  if (code == "C") return {"comment", "subTotal"};
  if (code == "P" || code == "M") return {"article", "pricing", "salesperson", "invoicing", "device", "flagsToOrder"};
  if (code == "E" || code == "D" || code == "O" || code.empty())
    return {"article", "pricing", "salesperson", "invoicing", "device"};
  return {};
}

}  // namespace vorlane::services
