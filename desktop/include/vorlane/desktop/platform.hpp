// The platform interface of the shell: native windows with their web views, monitors, dialogs,
// the system's URL handler and the process. The GTK + WebKitGTK backend implements it in
// gtk_*.cpp; the command families and the start-up code only see these classes.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/desktop/context.hpp"
#include "vorlane/desktop/printing.hpp"
#include "vorlane/model/result.hpp"

namespace vorlane::desktop {

// Positions and sizes in physical pixels (logical pixels times the scale factor).
struct WindowState {
  int x = 0, y = 0;                 // outer position
  int innerX = 0, innerY = 0;       // position of the content
  int width = 0, height = 0;        // inner size
  int outerWidth = 0, outerHeight = 0;
  double scaleFactor = 1;
  bool visible = false, focused = false, maximized = false, minimized = false, fullscreen = false;
  bool decorated = true, resizable = true, alwaysOnTop = false, enabled = true;
  bool closable = true, minimizable = true, maximizable = true;
  std::string title;
  std::string theme = "light";
};

struct MonitorInfo {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;          // physical pixels
  int workX = 0, workY = 0, workWidth = 0, workHeight = 0;
  double scaleFactor = 1;
};

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  virtual const std::string& label() const = 0;
  virtual WindowState state() const = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Raises and focuses a visible window; a hidden window stays hidden.
  virtual void setFocus() = 0;
  virtual void minimize() = 0;
  virtual void unminimize() = 0;
  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  virtual void toggleMaximize() = 0;
  virtual void startDragging() = 0;
  // As the user's close button: the page may veto it.
  virtual void requestClose() = 0;
  virtual void destroy() = 0;
  // Logical pixels.
  virtual void setPosition(int x, int y) = 0;
  virtual void setSize(int width, int height) = 0;
  virtual void toggleDevtools() = 0;
  virtual bool devtoolsOpen() const = 0;
  // The bytes of an icon file holding the icon's sizes (icons.hpp); one that cannot be read
  // leaves the window as it was.
  virtual void setIcon(std::string_view iconFile) = 0;
  // Runs a function body (which may await) in the window's page; the answer is the JSON text
  // of its result or the script's error.
  virtual void evaluate(const std::string& body, std::function<void(Result<std::string>)> done = {}) = 0;
  // Prints the page without a dialog on A4, with no margins, backgrounds and no header or
  // footer. Returns at once; `completed` runs once on the user-interface thread when the
  // print engine has finished, and is dropped uncalled only when the engine never reports.
  virtual Status startSilentPrint(const SilentPrintSettings& settings, std::function<void(const PrintCompletion&)> completed) = 0;
};

// The labels of a text field's edit menu (the right button's), in the interface language.
struct EditMenuTexts {
  std::string cut = "Couper";
  std::string copy = "Copier";
  std::string paste = "Coller";
  std::string selectAll = "Tout sélectionner";
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual Result<NativeWindow*> createWindow(const WindowConfig& config) = 0;
  virtual NativeWindow* window(std::string_view label) = 0;
  virtual std::vector<NativeWindow*> windows() = 0;
  virtual std::vector<MonitorInfo> monitors() = 0;
  virtual std::optional<MonitorInfo> monitorOfWindow(std::string_view label) = 0;
  virtual std::optional<MonitorInfo> monitorAt(int x, int y) = 0;
  virtual std::pair<int, int> cursorPosition() = 0;
  // Runs a job on the user-interface thread; safe from any thread.
  virtual void postToUi(std::function<void()> job) = 0;
  virtual Status openUrl(const std::string& url) = 0;
  // Open or save dialog; answers the chosen path(s) or null when cancelled.
  virtual void fileDialog(bool save, const nlohmann::json& options, std::function<void(Result<nlohmann::json>)> done) = 0;
  virtual void exitApplication(int code) = 0;
  virtual void restartApplication() = 0;
  // The system's printers; blocks, and may be called from any thread but the interface's.
  virtual Result<std::vector<PrinterInfo>> enumeratePrinters() = 0;
  // The languages the web views format dates and numbers in (and check spelling in), best
  // first, as BCP 47 tags ("fr-FR"): the interface language, which the page hands over.
  virtual void setPreferredLanguages(const std::vector<std::string>& languages) { (void)languages; }
  // The interface language ("fr", "en" or "es") for what the host draws itself: the toolkit's
  // dialogs (save, open, print, colour) and the text fields' edit menu, whose labels come from
  // the page's text tables.
  virtual void setInterfaceLanguage(const std::string& language, const EditMenuTexts& editMenu) {
    (void)language, (void)editMenu;
  }
};

}  // namespace vorlane::desktop
