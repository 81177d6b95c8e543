// Event hub, bridge script, security policy, set-up step and the single-instance callback.
#include "vorlane/desktop/shell.hpp"

#include <cstdio>

namespace vorlane::desktop {

using nlohmann::json;

namespace {
// The hook sits in a function-local static, so it exists whenever setVaultHook is first called. It
// stays empty until then, and configureOnSetup skips an empty hook.
PluginHook& vaultHook() {
  static PluginHook hook;
  return hook;
}
PluginHook& updaterHook() {
  static PluginHook hook;
  return hook;
}

// The bridge object, defined before any script of the page runs. Calls go through WebKit's
// script message handler "vorlane" with reply; answers come back as JSON text, refusals as
// the error text itself.
constexpr const char* kBridgeScript = R"JS((() => {
  if (window.__VORLANE__) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vorlane;
  if (!handler) return;
  const label = __LABEL__;
  const callbacks = new Map();
  const invoke = (cmd, args) =>
    handler.postMessage(JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args })).then(
      (text) => (text === undefined || text === null || text === '' ? null : JSON.parse(text)),
      (e) => Promise.reject(typeof e === 'string' ? e : (e && e.message) || String(e)));
  const listen = async (event, fn) => {
    const id = await invoke('event|listen', { event });
    callbacks.set(id, { event, fn });
    return () => { callbacks.delete(id); return invoke('event|unlisten', { event, eventId: id }); };
  };
  const deliver = (event, payload) => {
    let prevented = false;
    const e = { event, windowLabel: label, payload, preventDefault() { prevented = true; } };
    for (const { event: name, fn } of Array.from(callbacks.values())) {
      if (name === event) { try { fn(e); } catch (err) { console.error(err); } }
    }
    if (event === 'vorlane://close-requested' && !prevented) invoke('window|destroy', {});
  };
  Object.defineProperty(window, '__VORLANE__', { value: Object.freeze({ label, invoke, listen,
    emit: (event, payload) => invoke('event|emit', { event, payload }),
    emitTo: (target, event, payload) => invoke('event|emit_to', { target, event, payload }),
    __deliver: deliver }) });
  window.addEventListener('keydown', (e) => {
    if (e.ctrlKey && e.shiftKey && !e.altKey && (e.key === 'I' || e.key === 'i')) {
      e.preventDefault();
      invoke('webview|internal_toggle_devtools', {}).catch(() => {});
    }
  }, true);
  window.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const a = e.composedPath().find((n) => n instanceof HTMLAnchorElement && n.href);
    if (!a) return;
    if (!(a.target === '_blank' || e.ctrlKey || e.shiftKey)) return;
    let url;
    try { url = new URL(a.href, location.href); } catch { return; }
    if (!['http:', 'https:', 'mailto:', 'tel:'].includes(url.protocol)) return;
    e.preventDefault();
    invoke('opener|open_url', { url: url.href }).catch((err) => console.error(err));
  });
})();)JS";
}  // namespace

void setVaultHook(PluginHook hook) { vaultHook() = std::move(hook); }
void setUpdaterHook(PluginHook hook) { updaterHook() = std::move(hook); }

// One counter serves all windows, so an id is unique in the whole hub. The bridge uses it as the
// key of its callback map and hands it back to unlisten.
std::uint64_t EventHub::listen(const std::string& label, const std::string& event) {
  const std::uint64_t id = next_++;
  listeners_[label][id] = event;
  return id;
}

void EventHub::unlisten(const std::string& label, std::uint64_t id) {
  // The id is looked up under the window's own label, so a window cannot remove another's
  // listener. An unknown label or id is ignored.
  if (auto it = listeners_.find(label); it != listeners_.end()) it->second.erase(id);
}

bool EventHub::hasListener(const std::string& label, const std::string& event) const {
  auto it = listeners_.find(label);
  if (it == listeners_.end()) return false;
  for (const auto& [id, name] : it->second)
    if (name == event) return true;
  return false;
}

// An empty target means all windows. The event reaches the page as a script that calls the
// bridge's __deliver, and windows with no listener for it are skipped, so no script runs in them
// for nothing.
void EventHub::emit(const std::string& target, const std::string& event, const json& payload) {
  // dump() writes the event name as a quoted and escaped literal, which the script can hold as it
  // stands. In the payload, bytes that are not UTF-8 are replaced instead of making dump throw.
  const std::string script = "if (window.__VORLANE__) window.__VORLANE__.__deliver(" + json(event).dump() + ", " +
                             payload.dump(-1, ' ', false, json::error_handler_t::replace) + ");";
  for (NativeWindow* w : platform_.windows()) {
    if (!target.empty() && w->label() != target) continue;
    if (hasListener(w->label(), event)) w->evaluate(script);
  }
}

void EventHub::forgetWindow(const std::string& label) { listeners_.erase(label); }

Shell::Shell(Platform& platform, ApplicationContext context)
    : platform_(platform), context_(std::move(context)), events_(platform) {
  // The services go to the router before the command families are registered on it.
  router_.setAppServices({&platform_});
  registerFamilies();
}

// False means that the page does not listen for the event, so it was not asked. True means that
// the decision is now the page's: after its callbacks have run, the bridge's deliver invokes
// window|destroy unless one of them called preventDefault.
bool Shell::closeRequested(NativeWindow& window) {
  if (!events_.hasListener(window.label(), kCloseRequestedEvent)) return false;
  events_.emit(window.label(), kCloseRequestedEvent, json::object());
  return true;
}

void Shell::resized(NativeWindow& window) {
  const WindowState s = window.state();
  events_.emit(window.label(), kResizedEvent, {{"width", s.width}, {"height", s.height}});
}

// Drops all listeners of the label, so a later window with the same label starts with none and
// gets no events for callbacks that its page does not have.
void Shell::windowDestroyed(const std::string& label) { events_.forgetWindow(label); }

// The script is built for each window, since it carries the window's label. The label goes in as
// JSON, with quotes and escapes, so the template has none around the marker. The marker must stay
// in the template: without it find gives npos and replace throws.
std::string Shell::bridgeScript(const std::string& label) const {
  std::string script = kBridgeScript;
  const std::string marker = "__LABEL__";
  script.replace(script.find(marker), marker.size(), json(label).dump());
  // The application's own script comes after the bridge, so it can already use window.__VORLANE__.
  if (!context_.documentStartScript.empty()) script += "\n" + context_.documentStartScript;
  return script;
}

std::string Shell::contentSecurityPolicy() const {
  // What the page uses and nothing more: its own scheme, its inline document script (by hash
  // when the build found any) and styles, data: and blob: images, fonts and downloads, WebAssembly,
  // and the service roots over HTTP and WebSocket.
  std::string scripts = "'self' 'wasm-unsafe-eval'";
  // Each hash becomes a source of its own, such as 'sha256-…', with a leading space as separator.
  // script-src has no 'unsafe-inline', so an inline script runs only if its hash is listed here.
  for (std::string_view hash : context_.assets.scriptHashes) scripts += " 'sha256-" + std::string(hash) + "'";
  // The separating space is added just when there are further sources.
  std::string connect = "'self'" + (context_.connectSources.empty() ? std::string() : " " + context_.connectSources);
  return "default-src 'self'; script-src " + scripts + "; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob: https:; font-src 'self' data:; connect-src " +
         connect + "; media-src 'self' data: blob:; worker-src 'self' blob:; frame-src 'self' blob: data:; object-src 'none'; base-uri 'self'; form-action 'none'";
}

bool Shell::isAppUrl(std::string_view url) {
  // The slash belongs to the prefix: without it, a longer host name that merely begins with the
  // app's origin would count as the app's own. The bare origin is therefore compared separately.
  const std::string prefix = std::string(kAppOrigin) + "/";
  return url == kAppOrigin || url.substr(0, prefix.size()) == prefix;
}

// Makes a full URL from what a caller gives. "settings" and "/settings" both become the origin
// followed by "/settings", and an empty text becomes the origin with "/". An app URL is returned
// as it is.
std::string Shell::pageUrl(const std::string& url) const {
  if (isAppUrl(url)) return url;
  if (url.find("://") != std::string::npos) return url;  // refused by the navigation policy
  return std::string(kAppOrigin) + (url.empty() || url.front() != '/' ? "/" : "") + url;
}

// The window is brought back from its minimized state before it gets the focus. Without a main
// window nothing happens.
void Shell::focusMainWindowOnSecondInstance() {
  NativeWindow* main = platform_.window("main");
  if (!main) return;
  main->unminimize();
  main->setFocus();
}

// The icon is optional, and a missing main window does not stop the set-up. A failure to find the
// data directory does, since both hooks are given the salt path inside it.
Status Shell::configureOnSetup(std::string_view iconFile) {
  if (NativeWindow* main = platform_.window("main"); main && !iconFile.empty()) main->setIcon(iconFile);
  auto dir = appLocalDataDir(context_.configuration.identifier);
  if (!dir) return dir.error();
  const std::string saltPath = *dir + "/salt.txt";
  // The vault's hook runs before the updater's, and the first failing status ends the set-up, so
  // the updater is not set up after a failed vault.
  if (vaultHook()) {
    if (Status s = vaultHook()(*this, saltPath); !s) return s;
  }
  if (updaterHook()) {
    if (Status s = updaterHook()(*this, saltPath); !s) return s;
  }
  return okStatus();
}

// Paths are kept and compared as exact text, with no normalisation: writeAllowed must be asked
// with the same spelling. Both methods take the lock, so they may be called from different
// threads.
void Shell::allowWrite(const std::string& path) {
  std::lock_guard lock(writesMutex_);
  allowedWrites_.insert(path);
}

bool Shell::writeAllowed(const std::string& path) const {
  std::lock_guard lock(writesMutex_);
  return allowedWrites_.count(path) > 0;
}

}  // namespace vorlane::desktop
