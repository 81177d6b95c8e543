// Operations of the client panels of sales documents: the choice of client and site and its
// resolution over the cached links, the selectors' restrictions, the lists and the display
// rules of the site client's cards, and the sections of the quotation line editor.
#include "core_runtime_access.hpp"
#include "vorlane/services/site_client_panel.hpp"

namespace vorlane::api {
namespace site_client_panel_ops {
namespace {

using namespace vorlane::services;

std::string textOrEmpty(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  return value.is_string() ? value.get<std::string>() : std::string();
}

std::string memberText(const Json& record, const char* name) {
  if (!record.is_object()) return {};
  const Json& v = member(record, name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

Json orNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

// The cached records of a store that are not marked for deletion, in cache order.
std::vector<const Record*> liveRecords(Session& s, std::string_view endpoint) {
  std::vector<const Record*> out;
  store::StoreState state(coreRuntime(s).stores().getStoreByName(endpoint));
  if (!state) return out;
  for (const auto& entry : state.itemsCache())
    if (!state.isItemDeleted(entry.id)) out.push_back(entry.record.get());
  return out;
}

SiteClientPanelState stateArg(const Json& args, std::size_t index) {
  SiteClientPanelState state;
  const Json& value = optionalArg(args, index);
  if (!value.is_object()) return state;
  const std::string mode = memberText(value, "mode");
  if (mode == "site") state.mode = "site";
  const Json& pending = member(value, "pending");
  if (pending.is_object()) {
    const Json& autoResolve = member(pending, "autoResolve");
    state.pending = PendingSiteClientChoice{memberText(pending, "clientId"), memberText(pending, "siteId"),
                                            autoResolve.is_boolean() && autoResolve.get<bool>()};
  }
  return state;
}

Json stateJson(const SiteClientPanelState& state) {
  Json out = Json::object();
  if (state.pending)
    out["pending"] = {{"clientId", orNull(state.pending->clientId)},
                      {"siteId", orNull(state.pending->siteId)},
                      {"autoResolve", state.pending->autoResolve}};
  else
    out["pending"] = nullptr;
  out["mode"] = state.mode;
  return out;
}

const OpRegistrar registrar{
    // ({pending, mode}, effective client id, effective site id, {kind, id, refused})
    {"siteClientPanelStep",
     "(state?: SiteClientPanelState, effectiveClientId?: string, effectiveSiteId?: string, "
     "event?: SiteClientPanelEvent) => SiteClientPanelStep",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& event = optionalArg(args, 3);
       SiteClientPanelEvent e;
       e.kind = memberText(event, "kind");
       e.id = memberText(event, "id");
       const Json& refused = event.is_object() ? member(event, "refused") : Json();
       e.refused = refused.is_boolean() && refused.get<bool>();
       const SiteClientPanelStep step = siteClientPanelStep(stateArg(args, 0), textOrEmpty(args, 1), textOrEmpty(args, 2), e);
       return Json{{"state", stateJson(step.state)}, {"clearHost", step.clearHost}, {"warnRefusal", step.warnRefusal}};
     }},
    // (client id, site id) over the cached links and the client's main site
    {"resolveSiteClientChoice", "(clientId?: string, siteId?: string) => SiteClientResolution",
     [](Session& s, const Json& args) -> Result<Json> {
       const std::string client = textOrEmpty(args, 0);
       std::string mainSite;
       if (!client.empty()) {
         store::StoreState clients(coreRuntime(s).stores().getStoreByName("client"));
         if (clients)
           if (const Record* c = clients.get(client)) mainSite = memberText(*c, "SiteId");
       }
       const SiteClientResolution r =
           resolveSiteClientChoice(liveRecords(s, "siteClient"), client, textOrEmpty(args, 1), mainSite);
       return Json{{"siteClientId", orNull(r.siteClientId)}, {"clientId", orNull(r.clientId)}, {"missingPair", r.missingPair}};
     }},
    // (mode, side "client" | "site", client id, site id) → ids or null
    {"siteClientChoiceRestriction",
     "(mode?: SiteClientPanelMode, side?: SiteClientPanelMode, clientId?: string, siteId?: string) => string[] | null",
     [](Session& s, const Json& args) -> Result<Json> {
       auto ids = siteClientChoiceRestriction(liveRecords(s, "siteClient"), textOrEmpty(args, 0), textOrEmpty(args, 1),
                                              textOrEmpty(args, 2), textOrEmpty(args, 3));
       if (!ids) return Json(nullptr);
       return Json(*ids);
     }},
    {"cardDate", "(value?: unknown) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(cardDate(optionalArg(args, 0))); }},
    {"cardTime", "(value?: unknown) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(cardTime(optionalArg(args, 0))); }},
    {"cardAmount", "(value?: unknown) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(cardAmount(optionalArg(args, 0))); }},
    {"cardDuration", "(value?: unknown) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(cardDuration(optionalArg(args, 0))); }},
    // (site id) over the cached site devices
    {"siteParkDeviceIds", "(siteId?: string) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(siteParkDeviceIds(liveRecords(s, "siteDevice"), textOrEmpty(args, 0)));
     }},
    // (site client id, today "YYYY-MM-DD") over the cached appointments
    {"upcomingAppointmentIds", "(siteClientId?: string, today?: string) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(upcomingAppointmentIds(liveRecords(s, "appointment"), textOrEmpty(args, 0), textOrEmpty(args, 1)));
     }},
    {"lineEditorSectionsForType", "(type?: unknown) => LineEditorSection[]",
     [](Session&, const Json& args) -> Result<Json> { return Json(lineEditorSectionsForType(optionalArg(args, 0))); }},
};

}  // namespace
}  // namespace site_client_panel_ops
}  // namespace vorlane::api
