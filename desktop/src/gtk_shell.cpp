// GTK 3 + WebKitGTK 4.1 backend of the shell: the application (single instance through
// GApplication) and one web context and data manager for all windows. The windows with their
// web views and the command bridge, the app's URI scheme, automation, the monitors and the file
// dialogs are in the gtk_*.cpp files beside this one, around the classes of gtk_shell.hpp.
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "gtk_shell.hpp"
#include "vorlane/desktop/assets.hpp"
#include "vorlane/desktop/icons.hpp"
#include "vorlane/desktop/startup_marks.hpp"

namespace vorlane::desktop {

AssetTable embeddedIconTable();

WebKitWebContext* GtkPlatform::context() {
  if (webContext_) return webContext_;
  // One data manager for every window: local storage, broadcast channels and Web Locks are
  // shared by the windows of a session, kept under the app's data directory.
  auto dir = appLocalDataDir(context_.configuration.identifier);
  const std::string base = dir ? *dir + "/webview" : std::string();
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  const std::string cache = (cacheHome && *cacheHome == '/' ? std::string(cacheHome) : std::string(g_get_user_cache_dir())) +
                            "/" + context_.configuration.identifier;
  WebKitWebsiteDataManager* data = dir ? webkit_website_data_manager_new("base-data-directory", base.c_str(),
                                                                         "base-cache-directory", cache.c_str(), nullptr)
                                       : webkit_website_data_manager_new_ephemeral();
  webContext_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  if (context_.automation) {
    webkit_web_context_set_automation_allowed(webContext_, TRUE);
    g_signal_connect(webContext_, "automation-started", G_CALLBACK(onAutomationStarted), this);
  }
  if (!languages_.empty()) applyLanguages();
  webkit_web_context_register_uri_scheme(webContext_, kAppScheme, serve, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(webContext_);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
  return webContext_;
}

void GtkPlatform::applyLanguages() {
  std::vector<const char*> list;
  for (const std::string& language : languages_) list.push_back(language.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_preferred_languages(webContext_, list.data());
}

Result<NativeWindow*> GtkPlatform::createWindow(const WindowConfig& config) {
  if (windows_.count(config.label)) return invalidArgument("a window with the label `" + config.label + "` already exists");
  auto window = std::make_unique<GtkNativeWindow>(*this, config);
  NativeWindow* raw = window.get();
  windows_[config.label] = std::move(window);
  return raw;
}

void GtkPlatform::onActivate(GApplication*, gpointer self) {
  auto* platform = static_cast<GtkPlatform*>(self);
  if (platform->started_) {
    // A second launch handed over to us.
    platform->shell_->focusMainWindowOnSecondInstance();
    return;
  }
  platform->started_ = true;
  startupMark("activate");
  platform->context();
  const AssetTable icons = embeddedIconTable();
  // The icon of every window that has none of its own (the page's detached windows and print
  // host); the main window gets its icon file in the set-up step.
  if (const EmbeddedAsset* fallback = icons.find(kDefaultWindowIconPath)) {
    auto pixels = decompressAsset(*fallback);
    if (pixels && pixels->size() == kDefaultWindowIconBytes) {
      auto* held = new std::string(std::move(*pixels));
      GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(reinterpret_cast<const guchar*>(held->data()), GDK_COLORSPACE_RGB, TRUE, 8,
                                                   kDefaultWindowIconSize, kDefaultWindowIconSize, kDefaultWindowIconSize * 4,
                                                   [](guchar*, gpointer data) { delete static_cast<std::string*>(data); }, held);
      gtk_window_set_default_icon(pixbuf);
      g_object_unref(pixbuf);
    }
  }
  for (const WindowConfig& config : platform->context_.configuration.windows) {
    if (!config.create) continue;
    if (auto created = platform->createWindow(config); !created)
      std::fprintf(stderr, "window %s: %s\n", config.label.c_str(), created.error().message.c_str());
  }
  startupMark("window");
  const EmbeddedAsset* icon = icons.find(kMainWindowIconPath);
  std::string iconFile;
  if (icon) {
    if (auto bytes = decompressAsset(*icon)) iconFile = std::move(*bytes);
  }
  if (Status setup = platform->shell_->configureOnSetup(iconFile); !setup) {
    std::fprintf(stderr, "the set-up step failed: %s\n", setup.error().message.c_str());
    platform->exitCode_ = 1;
    g_application_quit(G_APPLICATION(platform->app_));
    return;
  }
  startupMark("set-up");
  if (platform->ready_) platform->ready_(*platform->shell_);
}

int GtkPlatform::run(std::function<void(Shell&)> ready) {
  // The program's path, read before an update can rename a new executable over it (the link
  // then names the old, deleted file); a restart starts whatever file now has that name.
  char self[4096];
  const ssize_t selfLength = readlink("/proc/self/exe", self, sizeof self - 1);
  self[selfLength > 0 ? selfLength : 0] = '\0';
  // WebKit opens its remote inspector (which WebKitWebDriver connects to) on the address in
  // these variables as soon as it starts: a normal start closes that door before any WebKit
  // call, and says so once, so that a WebDriver client finds nothing to connect to.
  if (!context_.automation) {
    for (const char* variable : {"WEBKIT_INSPECTOR_SERVER", "WEBKIT_INSPECTOR_HTTP_SERVER"}) {
      if (!g_getenv(variable)) continue;
      std::fprintf(stderr, "automation refused: %s is set but this start has no --automation switch\n", variable);
      g_unsetenv(variable);
    }
  }
  ready_ = std::move(ready);
  shell_ = std::make_unique<Shell>(*this, context_);
  app_ = gtk_application_new(context_.configuration.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app_, "activate", G_CALLBACK(onActivate), this);
  g_signal_connect(app_, "startup", G_CALLBACK(+[](GApplication*, gpointer) { startupMark("registered"); }), nullptr);
  const int status = g_application_run(G_APPLICATION(app_), 0, nullptr);
  windows_.clear();
  g_object_unref(app_);
  if (restart_) {
    // The bus name is released with the application object, so the new process becomes the
    // primary instance.
    if (self[0]) execl(self, self, static_cast<char*>(nullptr));
    std::fprintf(stderr, "restart failed\n");
    return 1;
  }
  return status != 0 ? status : exitCode_;
}

namespace {

// The test switch of the build checks: wait for the main page, print its title, exit.
void smokeTest(Shell& shell) {
  std::fprintf(stderr, "smoke test: waiting for the page\n");
  auto* platform = &shell.platform();
  g_timeout_add_seconds(60, [](gpointer) -> gboolean {
    std::fprintf(stderr, "smoke test: the page did not finish loading within 60 s\n");
    std::exit(1);
  }, nullptr);
  auto* main = dynamic_cast<GtkNativeWindow*>(platform->window("main"));
  if (!main) std::exit(1);
  g_signal_connect(main->view(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto* p = static_cast<Platform*>(data);
    p->window("main")->evaluate("return document.title;", [p](Result<std::string> title) {
      if (!title) {
        std::fprintf(stderr, "smoke test: %s\n", title.error().message.c_str());
        p->exitApplication(1);
        return;
      }
      std::printf("page loaded: %s\n", json::parse(*title).get<std::string>().c_str());
      std::fflush(stdout);
      p->exitApplication(0);
    });
  }), platform);
}

// The start-up benchmark's switch: once the main page has painted its first content, print
// when (milliseconds since the epoch, as the page's clock reads it) and keep running until
// the benchmark, which then reads the memory of the processes, ends the program. The main
// window is shown at once, as a user sees it on start: a hidden web view is never painted,
// and the page shows the window itself only once its desktop start-up is built.
void firstPaintProbe(Shell& shell) {
  auto* platform = &shell.platform();
  if (NativeWindow* main = platform->window("main")) main->show();
  g_timeout_add(20, [](gpointer data) -> gboolean {
    auto* p = static_cast<Platform*>(data);
    static bool asking = false, reported = false;
    NativeWindow* main = p->window("main");
    if (reported || !main) return reported ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
    if (asking) return G_SOURCE_CONTINUE;
    asking = true;
    main->evaluate("const e = performance.getEntriesByName('first-contentful-paint')[0];"
                   "return e ? performance.timeOrigin + e.startTime : null;",
                   [](Result<std::string> at) {
                     asking = false;
                     if (!at || *at == "null") return;
                     reported = true;
                     std::printf("first paint epoch ms: %s\n", at->c_str());
                     std::fflush(stdout);
                   });
    return G_SOURCE_CONTINUE;
  }, platform);
}

}  // namespace

int runPlatformShell(ApplicationContext context, std::function<void(Shell&)> ready) {
  const char* smoke = std::getenv("VORLANE_SMOKE_TEST");
  if (!ready && smoke && std::string(smoke) == "1") ready = smokeTest;
  if (!ready && smoke && std::string(smoke) == "first-paint") ready = firstPaintProbe;
  GtkPlatform platform(std::move(context));
  return platform.run(std::move(ready));
}

}  // namespace vorlane::desktop
