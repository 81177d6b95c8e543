// The application context and the window record reader.
#include "vorlane/desktop/context.hpp"

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string_view>

#ifndef VORLANE_CONNECT_SOURCES
// Builds the program's application context and reads window records from JSON. parseWindowConfig
// walks a table that pairs each key with a setter; the setter checks the JSON kind and writes one
// member, and the first problem ends the parse. applicationContext fills in the main window, the
// updater settings and the package data, partly from these build-time macros, whose fallbacks let
// a build without the options compile. The remaining functions turn optional local service
// addresses into a script for the page and choose the per-user data directory.
#define VORLANE_CONNECT_SOURCES ""
#endif
#ifndef VORLANE_UPDATE_ENDPOINT
#define VORLANE_UPDATE_ENDPOINT "https://updates.vorlane.invalid/vorlane2/update.json"
#endif
#ifndef VORLANE_UPDATE_PUBKEY
#define VORLANE_UPDATE_PUBKEY ""
#endif

namespace vorlane::desktop {
namespace {

using nlohmann::json;

// Puts a dash before each ASCII capital and lowers it, so minWidth becomes min-width and
// useHttpsScheme becomes use-https-scheme.
std::string kebab(std::string_view camel) {
  std::string out;
  for (char c : camel) {
    if (c >= 'A' && c <= 'Z') {
      out += '-';
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      out += c;
    }
  }
  return out;
}

using Setter = std::function<std::optional<std::string>(WindowConfig&, const json&)>;

// Makes the setter for one member. It keeps the member pointer and returns an error text, or
// nullopt once the value is stored; each member type used in the table needs its own
// specialization.
template <typename T>
Setter field(T WindowConfig::*member);

template <>
Setter field(bool WindowConfig::*member) {
  return [member](WindowConfig& c, const json& v) -> std::optional<std::string> {
    // Null is not a boolean, so it is refused here, as for the other plain members; the
    // std::optional members below accept it.
    if (!v.is_boolean()) return "expected a boolean";
    c.*member = v.get<bool>();
    return std::nullopt;
  };
}
template <>
Setter field(double WindowConfig::*member) {
  return [member](WindowConfig& c, const json& v) -> std::optional<std::string> {
    // Integers count as numbers too, so 800 is stored as 800.0.
    if (!v.is_number()) return "expected a number";
    c.*member = v.get<double>();
    return std::nullopt;
  };
}
template <>
Setter field(std::string WindowConfig::*member) {
  return [member](WindowConfig& c, const json& v) -> std::optional<std::string> {
    if (!v.is_string()) return "expected a string";
    c.*member = v.get<std::string>();
    return std::nullopt;
  };
}
template <>
Setter field(std::optional<double> WindowConfig::*member) {
  return [member](WindowConfig& c, const json& v) -> std::optional<std::string> {
    // Null clears the member instead of failing, so a record may name the key and still leave it
    // unset.
    if (v.is_null()) c.*member = std::nullopt;
    else if (v.is_number()) c.*member = v.get<double>();
    else return "expected a number";
    return std::nullopt;
  };
}
template <>
Setter field(std::optional<std::string> WindowConfig::*member) {
  return [member](WindowConfig& c, const json& v) -> std::optional<std::string> {
    if (v.is_null()) c.*member = std::nullopt;
    else if (v.is_string()) c.*member = v.get<std::string>();
    else return "expected a string";
    return std::nullopt;
  };
}
template <>
Setter field(std::optional<bool> WindowConfig::*member) {
  return [member](WindowConfig& c, const json& v) -> std::optional<std::string> {
    if (v.is_null()) c.*member = std::nullopt;
    else if (v.is_boolean()) c.*member = v.get<bool>();
    else return "expected a boolean";
    return std::nullopt;
  };
}

// Keys the shell accepts but that change nothing on this platform.
Setter ignored() {
  // The value is not looked at, so one of any JSON kind passes.
  return [](WindowConfig&, const json&) -> std::optional<std::string> { return std::nullopt; };
}

const std::vector<std::pair<std::string, Setter>>& fields() {
  using W = WindowConfig;
  // Built once, on the first call. Keys stand in camel case, since the dashed spelling is derived
  // from them, and their order decides which problem is reported when a record has several.
  static const std::vector<std::pair<std::string, Setter>> table = {
      {"label", field(&W::label)}, {"create", field(&W::create)}, {"url", field(&W::url)},
      {"userAgent", field(&W::userAgent)}, {"dragDropEnabled", field(&W::dragDropEnabled)},
      {"center", field(&W::center)}, {"x", field(&W::x)}, {"y", field(&W::y)},
      {"width", field(&W::width)}, {"height", field(&W::height)},
      {"minWidth", field(&W::minWidth)}, {"minHeight", field(&W::minHeight)},
      {"maxWidth", field(&W::maxWidth)}, {"maxHeight", field(&W::maxHeight)},
      {"preventOverflow", ignored()}, {"resizable", field(&W::resizable)},
      {"maximizable", field(&W::maximizable)}, {"minimizable", field(&W::minimizable)},
      {"closable", field(&W::closable)}, {"title", field(&W::title)},
      {"fullscreen", field(&W::fullscreen)}, {"focus", field(&W::focus)},
      {"focusable", field(&W::focusable)}, {"transparent", field(&W::transparent)},
      {"maximized", field(&W::maximized)}, {"visible", field(&W::visible)},
      {"decorations", field(&W::decorations)}, {"alwaysOnBottom", field(&W::alwaysOnBottom)},
      {"alwaysOnTop", field(&W::alwaysOnTop)}, {"visibleOnAllWorkspaces", field(&W::visibleOnAllWorkspaces)},
      {"contentProtected", field(&W::contentProtected)}, {"skipTaskbar", field(&W::skipTaskbar)},
      {"windowClassname", field(&W::windowClassname)}, {"theme", field(&W::theme)},
      {"titleBarStyle", field(&W::titleBarStyle)}, {"trafficLightPosition", ignored()},
      {"hiddenTitle", field(&W::hiddenTitle)}, {"acceptFirstMouse", field(&W::acceptFirstMouse)},
      {"tabbingIdentifier", field(&W::tabbingIdentifier)},
      {"additionalBrowserArgs", field(&W::additionalBrowserArgs)}, {"shadow", field(&W::shadow)},
      {"windowEffects", ignored()}, {"incognito", field(&W::incognito)}, {"parent", field(&W::parent)},
      {"proxyUrl", field(&W::proxyUrl)}, {"zoomHotkeysEnabled", field(&W::zoomHotkeysEnabled)},
      {"browserExtensionsEnabled", field(&W::browserExtensionsEnabled)},
      {"useHttpsScheme", field(&W::useHttpsScheme)}, {"devtools", field(&W::devtools)},
      {"backgroundColor", field(&W::backgroundColor)},
      {"backgroundThrottling", field(&W::backgroundThrottling)},
      {"javascriptDisabled", field(&W::javascriptDisabled)},
      {"allowLinkPreview", field(&W::allowLinkPreview)},
      {"disableInputAccessoryView", field(&W::disableInputAccessoryView)},
      {"dataDirectory", field(&W::dataDirectory)}, {"dataStoreIdentifier", ignored()},
      {"scrollBarStyle", field(&W::scrollBarStyle)},
  };
  return table;
}

SemanticVersion parseVersion(const std::string& text) {
  SemanticVersion v;
  char tail = 0;
  // The %c matches only if text follows the third number, so 3 is the one good count: 1.2.3 gives
  // 3, 1.2 gives 2 and 1.2.3-beta gives 4.
  if (std::sscanf(text.c_str(), "%u.%u.%u%c", &v.major, &v.minor, &v.patch, &tail) != 3)
    throw std::runtime_error("invalid version text: " + text);
  return v;
}

}  // namespace

// Starts from the defaults of WindowConfig, so a key left out keeps its default. The loop goes by
// the table and not by the record, so a key the table lacks is passed over without an error.
Result<WindowConfig> parseWindowConfig(const json& object) {
  if (!object.is_object()) return invalidArgument("expected a window record (a JSON object)");
  WindowConfig config;
  for (const auto& [name, set] : fields()) {
    const std::string kebabName = kebab(name);
    const json* value = nullptr;
    // The camel-case spelling wins when both are present: minWidth 800 beside min-width 640 gives
    // 800.
    if (auto it = object.find(name); it != object.end()) value = &*it;
    else if (auto k = object.find(kebabName); k != object.end()) value = &*k;
    if (!value) continue;
    if (auto problem = set(config, *value)) return invalidArgument("window key `" + name + "`: " + *problem);
  }
  return config;
}

// Members not set here, such as the label and the url, keep the defaults of WindowConfig.
WindowConfig mainWindowConfig() {
  WindowConfig w;
  w.center = true;
  w.width = 1600;
  w.height = 1000;
  w.minWidth = 800;
  w.minHeight = 600;
  w.title = "Vorlane2";
  // The window is configured hidden, so it takes a later show, such as the window|show command, to
  // bring it up.
  w.visible = false;
  w.decorations = false;
  w.titleBarStyle = "overlay";
  w.devtools = true;
  return w;
}

ApplicationContext applicationContext(const AssetTable& assets) {
  ApplicationContext ctx;
  ApplicationConfiguration& c = ctx.configuration;
  c.windows = {mainWindowConfig()};
  c.bundleIcons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};
  // The update host and its signing key belong to the release process (build options); the
  // updater itself is registered by its own module.
  c.pluginSettings = {{"updater", {{"endpoints", json::array({VORLANE_UPDATE_ENDPOINT})},
                                   {"pubkey", VORLANE_UPDATE_PUBKEY},
                                   {"windows", {{"installMode", "quiet"}}}}}};
  ctx.package.name = c.productName;
  // parseVersion throws on text that is not three numbers, so a malformed configured version stops
  // the context from being built.
  ctx.package.version = parseVersion(c.version);
  ctx.package.authors = "you";
  ctx.package.description = "A Vorlane2 desktop client";
  ctx.package.packageName = "app";
  ctx.assets = assets;
  ctx.connectSources = VORLANE_CONNECT_SOURCES;
  return ctx;
}

namespace {

// The origin ("http://127.0.0.1:8710") of a loopback http(s) URL, or nothing.
std::optional<std::string> loopbackOrigin(const std::string& url) {
  std::string_view rest = url;
  std::string_view scheme;
  // The comparison is case-sensitive, so a scheme in capitals leaves scheme empty and the URL is
  // refused.
  for (std::string_view s : {"http://", "https://"})
    if (rest.substr(0, s.size()) == s) scheme = s;
  if (scheme.empty()) return std::nullopt;
  rest.remove_prefix(scheme.size());
  const std::string_view authority = rest.substr(0, rest.find('/'));
  std::string_view host = authority;
  // An IPv6 host contains colons itself, so it is cut after the bracket and not at the first
  // colon: [::1]:8710 gives the host [::1] and the port part :8710.
  if (!host.empty() && host.front() == '[') {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = host.substr(0, close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (host != "127.0.0.1" && host != "localhost" && host != "[::1]") return std::nullopt;
  const std::string_view port = authority.substr(host.size());
  if (!port.empty()) {
    // All that follows the host must be a colon and one to five digits: :8710 passes, a lone colon
    // is too short, and :80@x stops at the @ in the loop below.
    if (port.front() != ':' || port.size() < 2 || port.size() > 6) return std::nullopt;
    for (char c : port.substr(1))
      if (c < '0' || c > '9') return std::nullopt;
  }
  return std::string(scheme) + std::string(authority);
}

std::string withSlash(std::string url) {
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

}  // namespace

// With neither address the result is an empty script and not an error. An address that is given
// must be on this machine, else the whole call fails.
Result<std::string> localServiceRootsScript(const std::optional<std::string>& businessApiUrl,
                                            const std::optional<std::string>& authApiUrl) {
  if (!businessApiUrl && !authApiUrl) return std::string();
  json roots = json::object();
  if (businessApiUrl) {
    const auto origin = loopbackOrigin(*businessApiUrl);
    if (!origin) return invalidArgument("business service root is not an http(s) address on this machine: " + *businessApiUrl);
    roots["businessApiUrl"] = withSlash(*businessApiUrl);
    // Built from the origin alone, so the path of the business root is dropped: localhost:8710/api
    // leads to localhost:8710/auth/.
    if (!authApiUrl) roots["authApiUrl"] = *origin + "/auth/";
  }
  if (authApiUrl) {
    if (!loopbackOrigin(*authApiUrl))
      return invalidArgument("authentication service root is not an http(s) address on this machine: " + *authApiUrl);
    roots["authApiUrl"] = withSlash(*authApiUrl);
  }
  // dump escapes quotes and backslashes, so a path holding them stays inside its string literal.
  return "window.__VORLANE_SERVICE_ROOTS__ = " + roots.dump() + ";";
}

Result<std::string> appLocalDataDir(const std::string& identifier) {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is passed over for HOME, since the XDG base directory rules accept
  // absolute paths only. The directory is named here, not created.
  if (data && *data == '/') return std::string(data) + "/" + identifier;
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/" + identifier;
  return failedPrecondition("could not resolve app local data path");
}

}  // namespace vorlane::desktop
