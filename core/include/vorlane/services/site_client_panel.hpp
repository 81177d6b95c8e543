// What the client panels of sales documents decide: the choice of a client and a site and
// how it resolves to the client-at-site the document points to, the restriction of each
// selector by the other, the devices and coming appointments a site client's tabs list, the
// way their cards write dates, times, amounts and durations, and the sections the quotation
// line editor shows for a line type.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::services {

// A choice not yet written into the document: a client and/or a site (empty: none), and
// whether it is to be resolved into a client-at-site.
struct PendingSiteClientChoice {
  std::string clientId;
  std::string siteId;
  bool autoResolve = false;
};

// The panel's own state: the pending choice (none while the document's own client-at-site is
// shown) and the side the user chose first, "client" or "site".
struct SiteClientPanelState {
  std::optional<PendingSiteClientChoice> pending;
  std::string mode = "client";
};

// One user action on the panel: "clientChosen" (id; refused when the host's guard refused
// that client), "clientCleared", "siteChosen" (id), "siteCleared", "reverted" (the host
// record was reverted). `effectiveClientId` / `effectiveSiteId` are what the selectors show.
struct SiteClientPanelEvent {
  std::string kind;
  std::string id{};
  bool refused = false;
};

struct SiteClientPanelStep {
  SiteClientPanelState state;
  // The host's client-at-site field is to be written null.
  bool clearHost = false;
  // The guard's refusal is to be shown as a warning.
  bool warnRefusal = false;
};

SiteClientPanelStep siteClientPanelStep(const SiteClientPanelState& state, std::string_view effectiveClientId,
                                        std::string_view effectiveSiteId, const SiteClientPanelEvent& event);

// The client-at-site a choice resolves to among the cached links (records with ClientId and
// SiteId): with client and site the link holding both; with a client alone its link at its
// main site (`clientMainSiteId`), else its first; with a site alone its link when it has
// exactly one. Empty when none; `missingPair` tells that a client and a site were both given
// and no link holds them.
struct SiteClientResolution {
  std::string siteClientId;
  std::string clientId;
  bool missingPair = false;
};
SiteClientResolution resolveSiteClientChoice(const std::vector<const Record*>& links, std::string_view clientId,
                                             std::string_view siteId, std::string_view clientMainSiteId);

// The ids a selector is restricted to: in client mode with a client, the distinct sites of
// that client's links; in site mode with a site, the distinct clients of that site's links.
// None (no restriction) otherwise, and when the chosen side has no link.
std::optional<std::vector<std::string>> siteClientChoiceRestriction(const std::vector<const Record*>& links,
                                                                    std::string_view mode, std::string_view side,
                                                                    std::string_view clientId, std::string_view siteId);

// ---- The site client's tabs and their cards.

// A date as DD/MM/YYYY from the value's first ten characters; "—" when empty or unreadable.
std::string cardDate(const Value& value);
// The time part of a date-time as HH:MM; "—" when empty or unreadable.
std::string cardTime(const Value& value);
// An amount with two decimals and a point, a blank and "€"; "—" when empty.
std::string cardAmount(const Value& value);
// "HH:MM…" shows its first five characters; any other text as stored; empty stays empty.
std::string cardDuration(const Value& value);

// The distinct DeviceIds, in the order met, of the site's site devices without ExitDate.
std::vector<std::string> siteParkDeviceIds(const std::vector<const Record*>& siteDevices, std::string_view siteId);
// The ids of the site client's appointments whose StartDatetime is empty or on or after
// `today` (first ten characters compared), by StartDatetime as text, those without last.
std::vector<std::string> upcomingAppointmentIds(const std::vector<const Record*>& appointments,
                                                std::string_view siteClientId, std::string_view today);

// ---- The quotation line editor.

// The sections of a line of that type (absent: "P"): "C" comment and subTotal; "P" and "M"
// article, pricing, salesperson, invoicing, device and flagsToOrder; "E", "D", "O" and the
// empty code the same without flagsToOrder; any other code none.
std::vector<std::string> lineEditorSectionsForType(const Value& type);

}  // namespace vorlane::services
