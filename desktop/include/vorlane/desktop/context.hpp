// The application context: identity, the main window record, the window record the page sends
// when it creates a window, and the constant data the shell reads before its first window.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "vorlane/desktop/assets.hpp"
#include "vorlane/model/result.hpp"

namespace vorlane::desktop {

// The shell's window record. Defaults are those of a window the page creates; the main window
// differs as mainWindowConfig() says.
struct WindowConfig {
  std::string label = "main";
  bool create = true;
  std::string url = "index.html";
  std::optional<std::string> userAgent;
  bool dragDropEnabled = true;
  bool center = false;
  std::optional<double> x, y;
  double width = 800, height = 600;
  std::optional<double> minWidth, minHeight, maxWidth, maxHeight;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  std::string title = "Vorlane2";
  bool fullscreen = false, focus = true, focusable = true, transparent = false, maximized = false;
  bool visible = true, decorations = true, alwaysOnBottom = false, alwaysOnTop = false;
  bool visibleOnAllWorkspaces = false, contentProtected = false, skipTaskbar = false;
  std::optional<std::string> windowClassname;
  std::optional<std::string> theme;  // "light" or "dark"; none follows the system
  std::string titleBarStyle = "visible";
  bool hiddenTitle = false, acceptFirstMouse = false;
  std::optional<std::string> tabbingIdentifier, additionalBrowserArgs;
  bool shadow = true, incognito = false;
  std::optional<std::string> parent, proxyUrl;
  bool zoomHotkeysEnabled = false, browserExtensionsEnabled = false, useHttpsScheme = false;
  std::optional<bool> devtools;  // none: the build's default (off)
  std::optional<std::string> backgroundColor, backgroundThrottling;
  bool javascriptDisabled = false, allowLinkPreview = true, disableInputAccessoryView = false;
  std::optional<std::string> dataDirectory;
  std::string scrollBarStyle = "default";
};

// Reads a window record from a JSON object: camelCase keys or their kebab-case forms, absent
// keys keep their defaults, unknown keys are ignored, a key of the wrong kind is an error.
Result<WindowConfig> parseWindowConfig(const nlohmann::json& object);

struct ApplicationConfiguration {
  std::string productName = "Vorlane2";
  std::string version = "2026.9.6";
  std::string identifier = "com.vorlane.Vorlane-erp";
  std::vector<WindowConfig> windows;
  std::string devServerUrl = "http://localhost:5173/";
  std::string distFolder = "../dist";
  std::vector<std::string> bundleIcons;
  nlohmann::json pluginSettings;
};

struct SemanticVersion {
  unsigned major = 0, minor = 0, patch = 0;
};

struct PackageInformation {
  std::string name;
  SemanticVersion version;
  std::string authors, description, packageName;
};

struct ApplicationContext {
  ApplicationConfiguration configuration;
  AssetTable assets;
  PackageInformation package;
  // Runs at document start in every window, after the bridge. The program leaves it empty;
  // end-to-end tests point the page at their local server's service roots with it.
  std::string documentStartScript;
  // What the page may connect to besides its own scheme (content security policy sources):
  // the build's setting, which scripts/build.sh derives from the page's service roots.
  std::string connectSources;
  // Lets a WebDriver client (WebKitWebDriver) drive the windows: the program's --automation
  // switch, off in a normal start.
  bool automation = false;
  // A development start (VORLANE_DEVTOOLS=1): the windows that ask for the web inspector get
  // it (F12, the right button's "Inspect Element"); a normal start gives it to none.
  bool developerTools = false;
};

WindowConfig mainWindowConfig();

// Builds the context once per process (the program entry runs it on a thread of its own).
// Throws std::runtime_error when the version text cannot be parsed.
ApplicationContext applicationContext(const AssetTable& assets);

// The document-start script that points the page at a local pair of services, for running the
// product against the local demo server: each root an http(s) URL on this machine (127.0.0.1,
// localhost or [::1]); an absent auth root is the business root's origin + "auth/". Anything
// else is refused, so the environment cannot send sign-ins to another machine. Empty when
// neither root is given.
Result<std::string> localServiceRootsScript(const std::optional<std::string>& businessApiUrl,
                                            const std::optional<std::string>& authApiUrl);

// Where the application keeps its data: $XDG_DATA_HOME (or ~/.local/share) / identifier.
Result<std::string> appLocalDataDir(const std::string& identifier);

}  // namespace vorlane::desktop
