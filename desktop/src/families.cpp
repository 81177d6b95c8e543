// The shell's command families as the page uses them: app, event, window, webview, path, then
// the plugins' store, process, opener, dialog and fs. Handlers run on the user-interface
// thread; granted commands without a handler answer that this host does not support them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "vorlane/desktop/grants.hpp"
#include "vorlane/desktop/key_value_store.hpp"
#include "vorlane/desktop/shell.hpp"

namespace vorlane::desktop {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Registers the commands a page can call and turns platform data into the JSON they answer with. A
// handler reads its arguments, calls the platform, the event hub or the file system, and answers
// through its responder. Many window commands are built with withWindow, which finds the target
// window first; action and query sit on top of it for plain calls and state reads. Two handlers
// are tied by state in Shell: the save dialog records the chosen path with allowWrite, and
// fs|write_text_file checks writeAllowed before it posts the write to a worker thread.
json positionJson(int x, int y) { return {{"x", x}, {"y", y}}; }
json sizeJson(int w, int h) { return {{"width", w}, {"height", h}}; }

json monitorJson(const MonitorInfo& m) {
  return {{"name", m.name},
          {"position", positionJson(m.x, m.y)},
          {"size", sizeJson(m.width, m.height)},
          {"workArea", {{"position", positionJson(m.workX, m.workY)}, {"size", sizeJson(m.workWidth, m.workHeight)}}},
          {"scaleFactor", m.scaleFactor}};
}

// No monitor becomes a JSON null, so the page gets a normal result and not a rejection.
json optionalMonitor(const std::optional<MonitorInfo>& m) { return m ? monitorJson(*m) : json(nullptr); }

// The window a window command acts on: `label` when given, else the calling window. A label
// of another kind is refused: acting on the caller instead would close or move the wrong window.
Result<std::string> targetLabel(const CommandCall& call) {
  auto it = call.args.find("label");
  if (it == call.args.end() || it->is_null()) return call.windowLabel;
  if (!it->is_string()) return invalidArgs(call, "label", "invalid type: " + std::string(it->type_name()) + ", expected a string");
  return it->get<std::string>();
}

// Maps a directory name to a path from the XDG variables and HOME. The app names add the
// identifier: with HOME at /home/me and no XDG variables, appLog is /home/me/.local/share, then
// the identifier, then logs. HOME is checked before the name, so without it each name fails, even
// temp.
Result<std::string> baseDirectory(const std::string& name, const ApplicationContext& ctx) {
  auto env = [](const char* key, const std::string& fallback) {
    const char* v = std::getenv(key);
    // An empty variable or a relative path counts as unset and gives the fallback.
    return v && *v == '/' ? std::string(v) : fallback;
  };
  const char* homeEnv = std::getenv("HOME");
  if (!homeEnv || !*homeEnv) return failedPrecondition("could not resolve app local data path");
  const std::string home = homeEnv;
  const std::string id = ctx.configuration.identifier;
  const std::string data = env("XDG_DATA_HOME", home + "/.local/share");
  const std::string config = env("XDG_CONFIG_HOME", home + "/.config");
  const std::string cache = env("XDG_CACHE_HOME", home + "/.cache");
  // Both names lead to the same directory here, as data and localData do below.
  if (name == "appLocalData" || name == "appData") return data + "/" + id;
  if (name == "appConfig") return config + "/" + id;
  if (name == "appCache") return cache + "/" + id;
  if (name == "appLog") return data + "/" + id + "/logs";
  if (name == "home") return home;
  if (name == "data" || name == "localData") return data;
  if (name == "config") return config;
  if (name == "cache") return cache;
  if (name == "temp") return env("TMPDIR", "/tmp");
  if (name == "document") return home + "/Documents";
  if (name == "download") return home + "/Downloads";
  if (name == "desktop") return home + "/Desktop";
  return invalidArgument("unknown base directory " + name);
}

}  // namespace

void Shell::registerFamilies() {
  CommandRouter& r = router_;
  // Handlers that capture p by reference refer to the Platform object itself and not to this local
  // name, so they stay valid after registration ends. The Platform and this Shell must outlive the
  // handlers.
  Platform& p = platform_;

  // app
  r.add("app|version", [this](CommandCall& c) { c.responder.resolve(context_.configuration.version); });
  r.add("app|name", [this](CommandCall& c) { c.responder.resolve(context_.configuration.productName); });
  r.add("app|identifier", [this](CommandCall& c) { c.responder.resolve(context_.configuration.identifier); });
  r.add("app|shell_version", [](CommandCall& c) { c.responder.resolve("1.0.0"); });
  r.add("app|bundle_type", [](CommandCall& c) { c.responder.resolve("deb"); });

  // event
  r.add("event|listen", [this](CommandCall& c) {
    auto event = argument<std::string>(c, "event");
    if (!event) return c.responder.answer(event.error());
    // The label is that of the calling window, here and in unlisten, and is not read from the
    // arguments, so a page cannot name another window.
    c.responder.resolve(events_.listen(c.windowLabel, *event));
  });
  r.add("event|unlisten", [this](CommandCall& c) {
    auto id = argument<std::uint32_t>(c, "eventId");
    if (!id) return c.responder.answer(id.error());
    events_.unlisten(c.windowLabel, *id);
    c.responder.resolve(nullptr);
  });
  r.add("event|emit", [this](CommandCall& c) {
    auto event = argument<std::string>(c, "event");
    if (!event) return c.responder.answer(event.error());
    // A payload left out is sent as null.
    events_.emit("", *event, c.args.value("payload", json(nullptr)));
    c.responder.resolve(nullptr);
  });
  r.add("event|emit_to", [this](CommandCall& c) {
    auto event = argument<std::string>(c, "event");
    if (!event) return c.responder.answer(event.error());
    auto target = argument<std::string>(c, "target");
    if (!target) return c.responder.answer(target.error());
    events_.emit(*target, *event, c.args.value("payload", json(nullptr)));
    c.responder.resolve(nullptr);
  });

  // window
  auto withWindow = [&p](std::function<json(NativeWindow&, CommandCall&)> body) {
    // body is copied into the handler, because the parameter is gone by the time a command
    // arrives.
    return [&p, body](CommandCall& c) {
      auto label = targetLabel(c);
      if (!label) return c.responder.answer(label.error());
      // Looked up on each call and not kept, since windows come and go after registration.
      NativeWindow* w = p.window(*label);
      if (!w) return c.responder.reject("Fenêtre '" + *label + "' introuvable");
      c.responder.resolve(body(*w, c));
    };
  };
  // Capturing everything by reference is fine here because action runs only during registration;
  // the handler it stores copies the member pointer.
  auto action = [&](const char* key, void (NativeWindow::*method)()) {
    r.add(key, withWindow([method](NativeWindow& w, CommandCall&) {
      (w.*method)();
      // w is not used once the method has returned, so window|destroy may end its life.
      return json(nullptr);
    }));
  };
  action("window|show", &NativeWindow::show);
  action("window|hide", &NativeWindow::hide);
  action("window|set_focus", &NativeWindow::setFocus);
  action("window|minimize", &NativeWindow::minimize);
  action("window|unminimize", &NativeWindow::unminimize);
  action("window|maximize", &NativeWindow::maximize);
  action("window|unmaximize", &NativeWindow::unmaximize);
  action("window|internal_toggle_maximize", &NativeWindow::toggleMaximize);
  action("window|start_dragging", &NativeWindow::startDragging);
  action("window|close", &NativeWindow::requestClose);
  action("window|destroy", &NativeWindow::destroy);
  // The state is read anew for each command, and read picks the part to answer with.
  auto query = [&](const char* key, std::function<json(const WindowState&)> read) {
    r.add(key, withWindow([read](NativeWindow& w, CommandCall&) { return read(w.state()); }));
  };
  query("window|outer_position", [](const WindowState& s) { return positionJson(s.x, s.y); });
  query("window|inner_position", [](const WindowState& s) { return positionJson(s.innerX, s.innerY); });
  // The plain fields differ in meaning: x and y are the outer corner, while width and height are
  // the inner size.
  query("window|inner_size", [](const WindowState& s) { return sizeJson(s.width, s.height); });
  query("window|outer_size", [](const WindowState& s) { return sizeJson(s.outerWidth, s.outerHeight); });
  query("window|scale_factor", [](const WindowState& s) { return json(s.scaleFactor); });
  query("window|is_visible", [](const WindowState& s) { return json(s.visible); });
  query("window|is_focused", [](const WindowState& s) { return json(s.focused); });
  query("window|is_maximized", [](const WindowState& s) { return json(s.maximized); });
  query("window|is_minimized", [](const WindowState& s) { return json(s.minimized); });
  query("window|is_fullscreen", [](const WindowState& s) { return json(s.fullscreen); });
  query("window|is_decorated", [](const WindowState& s) { return json(s.decorated); });
  query("window|is_resizable", [](const WindowState& s) { return json(s.resizable); });
  query("window|is_always_on_top", [](const WindowState& s) { return json(s.alwaysOnTop); });
  query("window|is_enabled", [](const WindowState& s) { return json(s.enabled); });
  query("window|is_closable", [](const WindowState& s) { return json(s.closable); });
  query("window|is_minimizable", [](const WindowState& s) { return json(s.minimizable); });
  query("window|is_maximizable", [](const WindowState& s) { return json(s.maximizable); });
  query("window|title", [](const WindowState& s) { return json(s.title); });
  query("window|theme", [](const WindowState& s) { return json(s.theme); });
  r.add("window|set_position", withWindow([](NativeWindow& w, CommandCall& c) {
    auto x = argument<double>(c, "x");
    auto y = argument<double>(c, "y");
    // Thrown and not answered, because withWindow would resolve with whatever is returned here. If
    // both arguments are bad, x is the one reported.
    if (!x || !y) throw std::runtime_error((!x ? x.error() : y.error()).message);
    // The cast drops the fraction toward zero: 10.9 becomes 10 and -10.9 becomes -10.
    w.setPosition(static_cast<int>(*x), static_cast<int>(*y));
    return json(nullptr);
  }));
  r.add("window|set_size", withWindow([](NativeWindow& w, CommandCall& c) {
    auto width = argument<double>(c, "width");
    auto height = argument<double>(c, "height");
    // Rejects by throwing, as window|set_position does, with width reported before height.
    if (!width || !height) throw std::runtime_error((!width ? width.error() : height.error()).message);
    w.setSize(static_cast<int>(*width), static_cast<int>(*height));
    return json(nullptr);
  }));
  r.add("window|get_all_windows", [&p](CommandCall& c) {
    json labels = json::array();
    for (NativeWindow* w : p.windows()) labels.push_back(w->label());
    c.responder.resolve(labels);
  });
  r.add("window|available_monitors", [&p](CommandCall& c) {
    json list = json::array();
    for (const MonitorInfo& m : p.monitors()) list.push_back(monitorJson(m));
    c.responder.resolve(list);
  });
  r.add("window|current_monitor", [&p](CommandCall& c) {
    // Goes without withWindow, so a label that names no window is left to monitorOfWindow and is
    // not rejected here.
    auto label = targetLabel(c);
    if (!label) return c.responder.answer(label.error());
    c.responder.resolve(optionalMonitor(p.monitorOfWindow(*label)));
  });
  r.add("window|primary_monitor", [&p](CommandCall& c) {
    auto all = p.monitors();
    // The first monitor in the platform's list is taken as the primary one; an empty list gives
    // null.
    c.responder.resolve(all.empty() ? json(nullptr) : monitorJson(all.front()));
  });
  r.add("window|monitor_from_point", [&p](CommandCall& c) {
    auto x = argument<double>(c, "x");
    auto y = argument<double>(c, "y");
    if (!x) return c.responder.answer(x.error());
    if (!y) return c.responder.answer(y.error());
    c.responder.resolve(optionalMonitor(p.monitorAt(static_cast<int>(*x), static_cast<int>(*y))));
  });
  r.add("window|cursor_position", [&p](CommandCall& c) {
    auto [x, y] = p.cursorPosition();
    c.responder.resolve(positionJson(x, y));
  });

  // webview
  r.add("webview|create_webview_window", [this, &p](CommandCall& c) {
    auto options = c.args.find("options");
    // Without an options key the arguments themselves are read as the window record. An options
    // value that is not an object fails in parseWindowConfig.
    const json& record = options != c.args.end() ? *options : c.args;
    auto config = parseWindowConfig(record);
    if (!config) return c.responder.answer(invalidArgs(c, "options", config.error().message));
    // The label check comes after parsing, so a record without a label is tested under the default
    // one.
    if (p.window(config->label)) return c.responder.reject("a window with the label `" + config->label + "` already exists");
    config->url = pageUrl(config->url);
    // Tested on the address pageUrl returned, which is the one handed to createWindow, and not on
    // the text the page sent.
    if (!isAppUrl(config->url)) return c.responder.reject("Les fenêtres n'affichent que les pages de l'application");
    auto created = p.createWindow(*config);
    if (!created) return c.responder.answer(created.error());
    c.responder.resolve(nullptr);
  });
  r.add("webview|get_all_webviews", [&p](CommandCall& c) {
    json list = json::array();
    // A webview is listed under the label of its window, so both fields are equal.
    for (NativeWindow* w : p.windows()) list.push_back({{"label", w->label()}, {"windowLabel", w->label()}});
    c.responder.resolve(list);
  });
  r.add("webview|internal_toggle_devtools", [&p](CommandCall& c) {
    // Acts on the calling window and ignores any label argument; if that window is gone the
    // command still resolves.
    if (NativeWindow* w = p.window(c.windowLabel)) w->toggleDevtools();
    c.responder.resolve(nullptr);
  });
  // Reads the same fields as window|inner_position, as webview_size does those of
  // window|inner_size.
  r.add("webview|webview_position", withWindow([](NativeWindow& w, CommandCall&) {
    const WindowState s = w.state();
    return positionJson(s.innerX, s.innerY);
  }));
  r.add("webview|webview_size", withWindow([](NativeWindow& w, CommandCall&) {
    const WindowState s = w.state();
    return sizeJson(s.width, s.height);
  }));

  // path
  r.add("path|resolve_directory", [this](CommandCall& c) {
    auto name = argument<std::string>(c, "directory");
    if (!name) return c.responder.answer(name.error());
    auto base = baseDirectory(*name, context_);
    if (!base) return c.responder.reject(base.error().message);
    fs::path out = *base;
    // The path is optional, and a value that is not a string is ignored, leaving the base
    // directory alone.
    if (auto rel = c.args.find("path"); rel != c.args.end() && rel->is_string()) out /= rel->get<std::string>();
    // lexically_normal works on the text alone: it folds . and .. without touching the disk, so
    // the path need not exist and symbolic links are not followed.
    c.responder.resolve(out.lexically_normal().string());
  });
  r.add("path|join", [](CommandCall& c) {
    auto parts = c.args.find("paths");
    if (parts == c.args.end() || !parts->is_array()) return c.responder.answer(invalidArgs(c, "paths", "expected an array of strings"));
    fs::path out;
    for (const json& part : *parts) {
      if (!part.is_string()) return c.responder.answer(invalidArgs(c, "paths", "expected an array of strings"));
      // The /= operator adds a separator where needed, and an absolute part replaces what came
      // before it: a, .. and b end as b, while a and /c end as /c.
      out /= part.get<std::string>();
    }
    c.responder.resolve(out.lexically_normal().string());
  });
  // Registers a command that takes one path and answers with op's result. op is copied into the
  // handler, as the reference capture holds only during registration.
  auto pathOp = [&](const char* key, std::function<json(const fs::path&)> op) {
    r.add(key, [op](CommandCall& c) {
      auto path = argument<std::string>(c, "path");
      if (!path) return c.responder.answer(path.error());
      c.responder.resolve(op(fs::path(*path)));
    });
  };
  // filename is what follows the last slash, so a/b.txt gives b.txt and a/b/ gives an empty name.
  pathOp("path|basename", [](const fs::path& p) { return json(p.filename().string()); });
  pathOp("path|dirname", [](const fs::path& p) { return json(p.parent_path().string()); });
  pathOp("path|extname", [](const fs::path& p) {
    const std::string e = p.extension().string();
    // Drops the leading dot: archive.tar.gz gives gz. A name such as .profile has no extension and
    // gives an empty text, which substr(1) could not take.
    return json(e.empty() ? e : e.substr(1));
  });
  pathOp("path|is_absolute", [](const fs::path& p) { return json(p.is_absolute()); });
  pathOp("path|normalize", [](const fs::path& p) { return json(p.lexically_normal().string()); });
  // Unlike path|normalize, a relative path is first set against the working directory of the
  // process.
  pathOp("path|resolve", [](const fs::path& p) { return json(fs::absolute(p).lexically_normal().string()); });

  // The plugins, in the order the program registers them: operating-system information (its
  // commands are granted to no window, so none has a handler), the key-value store, process
  // control, the URL opener, the file dialogs and the file system.
  registerKeyValueStore(r, {[this] { return appLocalDataDir(context_.configuration.identifier); },
                            [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); },
                            {}});

  // process
  r.add("process|exit", [&p](CommandCall& c) {
    // A missing code means 0. One of the wrong kind, such as a string, makes value throw, so the
    // command is rejected and the program keeps running.
    const int code = c.args.value("code", 0);
    // Answered before the exit, since the process may be gone before a later answer could reach
    // the page.
    c.responder.resolve(nullptr);
    p.exitApplication(code);
  });
  r.add("process|restart", [&p](CommandCall& c) {
    // Answered first for the same reason as in process|exit.
    c.responder.resolve(nullptr);
    p.restartApplication();
  });

  // opener
  r.add("opener|open_url", [&p](CommandCall& c) {
    auto url = argument<std::string>(c, "url");
    if (!url) return c.responder.answer(url.error());
    // Checked before the platform sees the address, so a refused one never gets to openUrl.
    if (!openerAllows(*url)) return c.responder.reject("Adresse refusée par l'ouvreur de liens : " + *url);
    Status opened = p.openUrl(*url);
    if (!opened) return c.responder.reject(opened.error().message);
    c.responder.resolve(nullptr);
  });

  // dialog: the save dialog's answer is the one path the page may then write.
  auto dialog = [this, &p](bool save) {
    return [this, &p, save](CommandCall& c) {
      // Copied out of the call, because the dialog's callback may run after this handler has
      // returned and c is gone. The copy shares its answered state with the original.
      Responder responder = c.responder;
      const json options = c.args.value("options", json::object());
      p.fileDialog(save, options, [this, responder, save](Result<json> chosen) {
        // An open dialog, an error or a result that is not a string allows nothing. The path is
        // recorded before the answer goes out, so a write the page sends on receiving it finds the
        // permission in place.
        if (chosen && save && chosen->is_string()) allowWrite(chosen->get<std::string>());
        responder.answer(std::move(chosen));
      });
    };
  };
  r.add("dialog|open", dialog(false));
  r.add("dialog|save", dialog(true));

  // fs
  r.add("fs|write_text_file", [this](CommandCall& c) {
    auto path = argument<std::string>(c, "path");
    if (!path) return c.responder.answer(path.error());
    auto contents = argument<std::string>(c, "contents");
    if (!contents) return c.responder.answer(contents.error());
    // Decided here, before anything is posted, so a refused write never opens the file.
    if (!writeAllowed(*path))
      return c.responder.reject("Écriture refusée : le fichier " + *path + " n'a pas été choisi dans la boîte d'enregistrement");
    Responder responder = c.responder;
    // The job owns copies of the responder, path and text and does not capture this, so it needs
    // nothing from Shell or the call while it runs on the worker.
    runOnWorker([responder, file = *path, text = std::move(*contents)] {
      // trunc replaces what an existing file held.
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << text;
      // close flushes the buffered text and marks the stream on failure, so the test after it
      // covers a failed open, write or flush alike.
      out.close();
      if (!out) return responder.reject("Impossible d'écrire le fichier " + file + " : " + std::strerror(errno));
      responder.resolve(nullptr);
    });
  });
}

}  // namespace vorlane::desktop
