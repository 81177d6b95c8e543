// The portable heart of the shell: the command families, the event hub, the bridge script and
// the page's security policy, driven by a Platform backend.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "vorlane/desktop/app_origin.hpp"
#include "vorlane/desktop/commands.hpp"
#include "vorlane/desktop/context.hpp"
#include "vorlane/desktop/platform.hpp"

namespace vorlane::desktop {

// Events the shell sends to pages.
inline constexpr const char* kResizedEvent = "vorlane://resize";
inline constexpr const char* kCloseRequestedEvent = "vorlane://close-requested";
inline constexpr const char* kUpdateProgressEvent = "vorlane://update-progress";

class EventHub {
 public:
  explicit EventHub(Platform& platform) : platform_(platform) {}
  std::uint64_t listen(const std::string& label, const std::string& event);
  void unlisten(const std::string& label, std::uint64_t id);
  bool hasListener(const std::string& label, const std::string& event) const;
  // To one window, or to every listening window when target is empty.
  void emit(const std::string& target, const std::string& event, const nlohmann::json& payload);
  void forgetWindow(const std::string& label);

 private:
  Platform& platform_;
  std::uint64_t next_ = 1;
  std::map<std::string, std::map<std::uint64_t, std::string>> listeners_;  // label -> id -> event
};

class Shell;
// Registration hooks of the vault and the updater, filled by their own modules; each receives
// the salt file path (vault) and may register command handlers.
using PluginHook = std::function<Status(Shell& shell, const std::string& saltPath)>;
void setVaultHook(PluginHook hook);
void setUpdaterHook(PluginHook hook);

class Shell {
 public:
  Shell(Platform& platform, ApplicationContext context);

  const ApplicationContext& context() const { return context_; }
  CommandRouter& router() { return router_; }
  EventHub& events() { return events_; }
  Platform& platform() { return platform_; }

  // One bridge call, on the user-interface thread.
  void handle(CommandCall call) const { router_.handle(std::move(call)); }

  // Returns true when the page listens for close requests: the close is then left to it.
  bool closeRequested(NativeWindow& window);
  void resized(NativeWindow& window);
  void windowDestroyed(const std::string& label);

  // The document-start script of a window: the bridge object and its hot key and link handling.
  std::string bridgeScript(const std::string& label) const;
  // Sent with every document the app's scheme serves.
  std::string contentSecurityPolicy() const;
  // A window's address: a path within the embedded page, on the app's scheme.
  std::string pageUrl(const std::string& url) const;
  static bool isAppUrl(std::string_view url);

  // The single-instance callback: unminimise and focus "main"; a hidden window stays hidden.
  void focusMainWindowOnSecondInstance();
  // The set-up step: main window icon, then the vault and the updater hooks.
  Status configureOnSetup(std::string_view iconFile);

  // A path the save dialog returned in this session may be written once chosen.
  void allowWrite(const std::string& path);
  bool writeAllowed(const std::string& path) const;

 private:
  void registerFamilies();

  Platform& platform_;
  ApplicationContext context_;
  CommandRouter router_;
  EventHub events_;
  mutable std::mutex writesMutex_;
  std::set<std::string> allowedWrites_;
};

// Program entry: reads the command line (--automation, --help, --version), builds the context
// on its own thread, then runs the platform's shell.
int runApplication(int argc, char** argv);

// Implemented by the platform backend: runs the event loop until the application exits.
// `ready` (tests) runs on the user-interface thread once the set-up step is done.
int runPlatformShell(ApplicationContext context, std::function<void(Shell&)> ready = {});

}  // namespace vorlane::desktop
