// GUI scenarios of the shell under a real X display, one per run:
//   desktop_gui_tests <scenario> <path-of-vorlane>
// Each drives the real GTK shell on the test page through the page's own bridge and prints
// "PASS <scenario>" or the first failed check; every wait is bounded.
#include <gtk/gtk.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "vorlane/desktop/icons.hpp"
#include "vorlane/desktop/shell.hpp"
#include "vorlane/desktop/updater.hpp"
#include "vorlane/desktop/vault.hpp"

namespace vorlane::desktop {
// The shell's table of built-in icon files, declared here so that the first scenario can look up
// both window icon paths in it without opening a window for either.
AssetTable embeddedIconTable();
}

using namespace vorlane::desktop;
using vorlane::Result;
using nlohmann::json;

namespace {

// Set once at the start of main and read afterwards: the scenario's name goes into every PASS and
// FAIL line, the binary's path into the launches of a second process.
std::string scenario, vorlaneBinary;
// Stays 1 until a scenario has run to its end, so a shell that stops early for whatever reason
// still counts as a failure.
int exitCode = 1;

// Ends the whole process at the first failed check. Callers rely on it never returning: callbacks
// may hold references to locals of the functions that wait for them, and no code runs after a
// failure that could use them.
[[noreturn]] void fail(const std::string& what) {
  std::printf("FAIL %s: %s\n", scenario.c_str(), what.c_str());
  // _Exit runs no exit handlers and need not flush the streams, so without this the FAIL line
  // could be lost when the output goes to a pipe.
  std::fflush(stdout);
  std::_Exit(1);
}

// The message is an ordinary argument, built before the call even when the check passes. Whatever
// it reads must therefore be valid in both cases.
void check(bool ok, const std::string& what) {
  if (!ok) fail(what);
}

// Pumps the loop until the condition holds, at most `seconds`.
bool waitFor(const std::function<bool()>& condition, double seconds = 20) {
  // The steady clock keeps the limit right when the system's time is changed during a run.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of zero. The limit is looked at only between two tests: a condition that runs a script
    // of its own can overrun it by that script's time.
    if (std::chrono::steady_clock::now() > end) return false;
    // FALSE makes the iteration return at once when nothing is pending, so that the condition and
    // the limit are still tested on an idle loop; the two-millisecond sleep keeps that from taking
    // a whole processor.
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(2000);
  }
  return true;
}

// Runs the loop for the whole time, as its condition never holds. Used where a scenario must give
// something unwanted the time to happen, or let the window system catch up; a plain sleep would
// stop the shell and its pages as well.
void settle(double seconds) {
  waitFor([] { return false; }, seconds);
}

// Runs a function body in a window's page and returns its JSON result.
json js(Platform& p, const std::string& label, const std::string& body, double seconds = 20) {
  // Looked up anew for each script, because a window can close between two of them. A missing
  // window ends the run here with its label.
  NativeWindow* w = p.window(label);
  check(w != nullptr, "no window " + label);
  bool done = false;
  Result<std::string> out = std::string("null");
  // The callback writes into this function's locals. That holds because the function leaves only
  // after done is set, or not at all: a timeout goes through check, which ends the process.
  w->evaluate(body, [&](Result<std::string> r) {
    out = std::move(r);
    done = true;
  });
  check(waitFor([&] { return done; }, seconds), "script timed out: " + body);
  // The message is built even for a script that succeeded, so the error is read only when there is
  // one.
  check(out.ok(), "script failed: " + body + ": " + (out.ok() ? "" : out.error().message));
  // The page's result arrives as JSON text. A script that itself returns a JSON string has to be
  // parsed a second time by its caller, as the release policy's probe is.
  return json::parse(*out);
}

// The page is ready once the bridge is there on the app's scheme and the document has loaded.
void waitForPage(Platform& p, const std::string& label) {
  check(waitFor([&] { return p.window(label) != nullptr; }), "window " + label + " never appeared");
  // Asks up to 200 times with 0.05 seconds between, thus about ten seconds plus the time of the
  // scripts. The protocol is part of the test because a new window may first hold an empty
  // document that is already complete.
  bool ready = false;
  for (int i = 0; i < 200 && !ready; ++i) {
    ready = js(p, label, "return !!window.__VORLANE__ && document.readyState === 'complete' && location.protocol === 'vorlane:';") == true;
    if (!ready) settle(0.05);
  }
  check(ready, "page of " + label + " never loaded");
}

// Wraps a command's outcome as an object with either ok or error, so a refusal is an ordinary
// answer that a scenario can check. Only a script that fails outside the command, or does not
// answer in time, ends the run by itself.
json invoke(Platform& p, const std::string& label, const std::string& cmd, const json& args = json::object(),
            double seconds = 20) {
  // Dumping the name as JSON gives a quoted and escaped script literal, and the dumped arguments
  // are a valid object expression, so accents and quotes in either reach the page unchanged.
  return js(p, label, "try { return { ok: await window.__VORLANE__.invoke(" + json(cmd).dump() + ", " + args.dump() +
                          ") }; } catch (e) { return { error: e }; }", seconds);
}

// Follows the main window from its hidden start through show, size, place and minimum size. The
// order matters: the centred position is read before the resize, since it is computed from the
// opening size of 1600 by 1000.
void hiddenUntilShown(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  // Leaves time for a window that would wrongly show itself to do so before the check.
  settle(0.3);
  check(p.window("main")->state().visible == false, "the main window is visible before the page shows it");
  check(invoke(p, "main", "window|is_visible")["ok"] == false, "is_visible answers true before show");
  check(invoke(p, "main", "window|show").contains("ok"), "show failed");
  check(waitFor([&] { return p.window("main")->state().visible; }), "the main window did not appear");
  settle(0.5);
  const json size = invoke(p, "main", "window|inner_size")["ok"];
  check(size == json({{"width", 1600}, {"height", 1000}}), "inner size " + size.dump());
  const json monitor = invoke(p, "main", "window|current_monitor")["ok"];
  const json pos = invoke(p, "main", "window|outer_position")["ok"];
  // The space left over is split in two. On a 1920 by 1080 monitor, x is (1920 - 1600) / 2 = 160
  // and y is (1080 - 1000) / 2 = 40. The monitor's own position is not added, so the test display
  // must begin at 0,0.
  const int expectX = (monitor["size"]["width"].get<int>() - 1600) / 2;
  const int expectY = (monitor["size"]["height"].get<int>() - 1000) / 2;
  // Two pixels of tolerance allow for rounding and for small shifts by the window manager.
  check(std::abs(pos["x"].get<int>() - expectX) <= 2 && std::abs(pos["y"].get<int>() - expectY) <= 2,
        "not centred: " + pos.dump() + " on " + monitor.dump());
  // Asks for 300 by 200, well under the minimum of 800 by 600. The command must still answer ok:
  // the window limits the size, it does not refuse the request.
  check(invoke(p, "main", "window|set_size", {{"width", 300}, {"height", 200}}).contains("ok"), "set_size failed");
  settle(0.5);
  const json small = invoke(p, "main", "window|inner_size")["ok"];
  check(small["width"].get<int>() >= 800 && small["height"].get<int>() >= 600, "below the minimum size: " + small.dump());
  // This version is written out here and again in the updater scenario's expected answer; both
  // have to follow the application's version when it changes.
  check(invoke(p, "main", "app|version")["ok"] == "2026.9.6", "version");
  check(embeddedIconTable().find(kMainWindowIconPath) && embeddedIconTable().find(kDefaultWindowIconPath), "the window icons are not embedded");
}

// Checks that the page can refuse a close, whether it comes from the window manager or from the
// close command, and that the window goes once the page no longer objects. The counter in the page
// proves that it was asked each time.
void closeVeto(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  // Listening is awaited before the first close request, so the request cannot arrive ahead of the
  // listener. The handler reads the veto flag at each event, which lets a later script change the
  // answer without listening again.
  js(p, "main", "window.__asked = 0; await window.__VORLANE__.listen('vorlane://close-requested', (e) => { window.__asked++; if (window.__veto) e.preventDefault(); }); window.__veto = true; return null;");
  invoke(p, "main", "window|show");
  check(waitFor([&] { return p.window("main")->state().visible; }), "main not shown");
  // As the window manager's close button does.
  p.window("main")->requestClose();
  check(waitFor([&] { return js(p, "main", "return window.__asked;") == 1; }), "the page was not asked");
  // The page has been asked by now, but its answer still has to travel back; a window that ignored
  // the veto would close during this wait.
  settle(0.3);
  check(p.window("main") != nullptr, "the vetoed window closed");
  // The command answers ok although the window stays: ok says that the request was taken, and the
  // page's veto decides what becomes of it.
  check(invoke(p, "main", "window|close").contains("ok"), "close command");
  check(waitFor([&] { return js(p, "main", "return window.__asked;") == 2; }), "the page was not asked again");
  check(p.window("main") != nullptr, "the vetoed close command closed the window");
  js(p, "main", "window.__veto = false; return null;");
  p.window("main")->requestClose();
  // A null lookup is the sign of a closed window. No script may be run in main after this point,
  // since js ends the run when the window is missing.
  check(waitFor([&] { return p.window("main") == nullptr; }), "the window stayed after an accepted close");
}

// The sizes of a window's own icons ("32x32 16x16 ..."), found by the window's title; with
// `fallback`, those of the default icon, which a window without its own shows.
std::string iconSizes(const char* title, bool fallback = false) {
  // If several windows carry the title, the last one in the list is taken, so scenarios give the
  // windows they look up distinct titles.
  GtkWindow* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (const char* t = gtk_window_get_title(GTK_WINDOW(l->data)); t && std::string(t) == title) found = GTK_WINDOW(l->data);
  // Only the list's nodes belong to the caller; the windows in it stay the toolkit's. The same
  // goes for the icon list below, whose images are not released here.
  g_list_free(all);
  check(found != nullptr, std::string("no window titled ") + title);
  // The two lists are kept apart by the toolkit: a window without icons gives an empty list of its
  // own, and what it then shows has to be read from the default list. Even with fallback the
  // titled window must exist.
  GList* icons = fallback ? gtk_window_get_default_icon_list() : gtk_window_get_icon_list(found);
  std::string sizes;
  for (GList* l = icons; l; l = l->next) {
    GdkPixbuf* icon = GDK_PIXBUF(l->data);
    // Keeps the toolkit's order, so a comparison with the result checks the order of the sizes
    // too, for example 32x32 before 16x16.
    sizes += (sizes.empty() ? "" : " ") + std::to_string(gdk_pixbuf_get_width(icon)) + "x" + std::to_string(gdk_pixbuf_get_height(icon));
  }
  g_list_free(icons);
  return sizes;
}

// Opens a detached window beside main and checks what the two share, what the new window gets by
// default, which icons each one shows, and what a window with an ungranted label may still call.
void detachedSharesStorage(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  // Written before the second window exists, so that window cannot have learnt the value from a
  // storage event; it has to read it from the common store.
  js(p, "main", "localStorage.setItem('vorlane-shared', 'from-main'); return null;");
  const json created = invoke(p, "main", "webview|create_webview_window",
                              {{"options", {{"label", "detached-1"}, {"url", "/?detached=1"}, {"title", "Clients"},
                                            {"width", 900}, {"height", 700}, {"decorations", false}, {"visible", true}}}});
  check(created.contains("ok"), "create failed: " + created.dump());
  waitForPage(p, "detached-1");
  // Storage is written through the storage process, so the other window may read it a moment later.
  check(waitFor([&] { return js(p, "detached-1", "return localStorage.getItem('vorlane-shared');") == "from-main"; }, 10),
        "local storage is not shared");
  check(js(p, "detached-1", "return location.search;") == "?detached=1", "detached address");
  const WindowState s = p.window("detached-1")->state();
  // The request left out resizable and closable, so their true values are defaults, while
  // decorations was turned off explicitly and shows that given options are honoured.
  check(s.resizable && s.closable && !s.decorated, "detached window defaults");
  // The main window carries every size of its icon file; the page's window has none of its
  // own and shows the default icon.
  const std::string mainIcons = iconSizes("Vorlane2");
  check(mainIcons == "32x32 16x16 24x24 48x48 64x64 256x256", "main window icons: " + mainIcons);
  check(iconSizes("Clients").empty(), "the detached window has an icon of its own: " + iconSizes("Clients"));
  check(iconSizes("Clients", true) == "32x32", "default window icon: " + iconSizes("Clients", true));
  // Arrays compare by position: the labels are expected in alphabetical order, not in the order in
  // which the windows were created.
  check(invoke(p, "detached-1", "window|get_all_windows")["ok"] == json({"detached-1", "main"}), "get_all_windows");
  // A window outside the granted labels can call no family command, yet still reaches printing.
  invoke(p, "main", "webview|create_webview_window", {{"options", {{"label", "other"}, {"visible", false}}}});
  waitForPage(p, "other");
  // The full text is compared, so the refusal must come from the access list and name the command,
  // not be some other failure.
  check(invoke(p, "other", "app|version")["error"] == "Command app|version not allowed by ACL", "ACL for other");
  const json printers = invoke(p, "other", "list_printers");
  // A machine without a usable print system may answer with an error. It passes only with the
  // prefix of the printing code itself, which shows that the call got past the access list.
  check(printers.contains("ok") || printers["error"].get<std::string>().rfind("EnumPrinters a échoué: ", 0) == 0,
        "printing for other: " + printers.dump());
}

void devtoolsHotKey(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  invoke(p, "main", "window|show");
  check(waitFor([&] { return p.window("main")->state().visible; }), "main not shown");
  // The key event is made inside the page, so this tests the page-side handling of the hot key and
  // needs no keyboard focus. The key is a capital I, as a keyboard sends it with Shift held.
  const char* press = "window.dispatchEvent(new KeyboardEvent('keydown', { key: 'I', ctrlKey: true, shiftKey: true })); return null;";
  js(p, "main", press);
  check(waitFor([&] { return p.window("main")->devtoolsOpen(); }), "the developer tools did not open");
  // Lets the inspector finish opening before the same keys are sent again; the second press must
  // find it open to close it.
  settle(1.0);
  js(p, "main", press);
  check(waitFor([&] { return !p.window("main")->devtoolsOpen(); }), "the developer tools did not close");
}

// Starts the real binary while this shell runs and checks that the second process ends by itself,
// leaves a hidden main window hidden, and otherwise brings the main window forward without opening
// another.
void secondLaunchFocuses(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  // Returns the raw wait status, where 0 means a normal end with exit code 0. Waiting through
  // waitFor keeps the running shell's loop turning while the second process is alive.
  auto launch = [&] {
    int status = -1;
    gchar* argv[] = {const_cast<gchar*>(vorlaneBinary.c_str()), nullptr};
    GPid pid;
    // The child must not be reaped by the spawn call, as the child watch below needs the process
    // to collect its status. No environment is given, so the child inherits this one, including
    // the data folders that main set.
    check(g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, nullptr), "spawn");
    bool ended = false;
    // The status is stored before the flag, so whoever sees the flag set finds the final status.
    // Both pointers lead to locals of launch, which returns only once the flag is set.
    g_child_watch_add(pid, [](GPid, gint st, gpointer d) { *static_cast<std::pair<bool*, int*>*>(d)->second = st, *static_cast<std::pair<bool*, int*>*>(d)->first = true; },
                      new std::pair<bool*, int*>(&ended, &status));
    check(waitFor([&] { return ended; }, 30), "the second launch did not end");
    return status;
  };
  check(launch() == 0, "second launch failed");
  settle(0.5);
  check(!p.window("main")->state().visible, "a second launch showed the hidden main window");
  invoke(p, "main", "window|show");
  check(waitFor([&] { return p.window("main")->state().visible; }), "main not shown");
  invoke(p, "main", "webview|create_webview_window", {{"options", {{"label", "detached-1"}, {"visible", true}}}});
  waitForPage(p, "detached-1");
  invoke(p, "detached-1", "window|set_focus");
  // Main has to lose the focus first; otherwise the focus check after the second launch would hold
  // without the launch doing anything.
  check(waitFor([&] { return !p.window("main")->state().focused; }), "main kept the focus");
  // Minimised as well as unfocused, so the launch has to restore the window and not merely raise
  // it.
  invoke(p, "main", "window|minimize");
  check(launch() == 0, "second launch failed");
  check(waitFor([&] { return p.window("main")->state().focused; }), "a second launch did not focus the main window");
  // Main and detached-1 are the two expected windows.
  check(p.windows().size() == 2, "the second launch opened a window");
}

// Checks the limits set on a page: inline scripts of its own run and added ones do not, it cannot
// navigate to a file, and the opener and file commands refuse what the user did not choose.
void pagePolicy(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  // The counterpart of the next test: without it, a policy that blocked every inline script would
  // pass as well.
  check(js(p, "main", "return window.__inlineRan === true;") == true, "the page's own inline script was blocked");
  js(p, "main", "const s = document.createElement('script'); s.textContent = 'window.__injected = 1'; document.body.append(s); return null;");
  settle(0.2);
  check(js(p, "main", "return window.__injected === undefined;") == true, "an injected inline script ran");
  js(p, "main", "location.href = 'file:///etc/passwd'; return null;");
  // A navigation that was let through would need this moment to replace the document; the check
  // after it then asks whichever document the window holds.
  settle(1.0);
  check(js(p, "main", "return location.protocol;") == "vorlane:", "the window left the app's scheme");
  // Indexing the returned temporary adds a null for a missing key, so a call that succeeded, and
  // has no error, fails the string test instead of breaking the lookup.
  check(invoke(p, "main", "opener|open_url", {{"url", "file:///etc/passwd"}})["error"].is_string(), "the opener took a file address");
  check(invoke(p, "main", "fs|write_text_file", {{"path", "/tmp/vorlane-not-chosen.txt"}, {"contents", "x"}})["error"].is_string(),
        "wrote a file the save dialog did not return");
  // A file of the application itself must stay reachable, so the policy is not merely refusing
  // everything.
  check(js(p, "main", "return (await fetch('/logo-vorlane.svg')).status;") == 200, "logo");
}

// The policy of a release built for https://erp.example.test: the page may reach that origin
// over HTTPS and WebSocket, and no other. A request the policy lets through fails on the
// network (the name does not resolve) without a violation; a refused one raises one.
void releasePolicy(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  // A fetch rejects in the same way whether the policy or the network stopped it, so the results
  // alone cannot tell the two apart; the violation events can. The listener is added before the
  // first request, and the pause at the end leaves time for an event caused by the socket.
  const char* probe = R"JS(
    const blocked = [];
    document.addEventListener('securitypolicyviolation', (e) => blocked.push(e.blockedURI));
    const tryFetch = (url) => fetch(url).then(() => 'answered', () => 'failed');
    const results = [await tryFetch('https://erp.example.test/api/ping'), await tryFetch('https://erp.example.test/auth/api/customers'),
                     await tryFetch('https://other.example.test/api/ping')];
    try { new WebSocket('wss://erp.example.test/api/hubs/customerListLiveData'); } catch (e) { results.push('socket refused'); }
    await new Promise((r) => setTimeout(r, 300));
    return JSON.stringify({ results, blocked: blocked.map((u) => new URL(u).origin) });
  )JS";
  // The probe returns text, so js gives a JSON string, and this second parse turns it into the
  // object.
  const json answer = json::parse(js(p, "main", probe).get<std::string>());
  std::printf("release policy: %s\n", answer.dump().c_str());
  // Blocked addresses are reduced to their origins and compared as a whole list. Two allowed
  // fetches, one refused fetch and one allowed socket must leave exactly one entry; a violation
  // for the allowed origin would add another.
  check(answer["blocked"] == json::array({"https://other.example.test"}), "the policy did not refuse exactly the other origin");
}

// ---- silent printing on the CUPS queues that print_test.sh set up

std::string env(const char* key) {
  const char* v = std::getenv(key);
  // An empty value counts as missing, so a script that exports a variable without filling it is
  // reported here and not as a puzzling failure later.
  if (!v || !*v) fail(std::string(key) + " is not set: run this scenario through print_test.sh");
  return v;
}

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string part;
  // The extra separator at the end flushes the last part. Empty parts are dropped: with a colon,
  // a::b gives a and b, and an empty text gives no parts at all.
  for (char c : text + sep) {
    if (c != sep) part += c;
    else if (!part.empty()) out.push_back(std::exchange(part, {}));
  }
  return out;
}

// The PDF files of the folders with their last write times: cups-pdf names a file after the
// job's title, so a later job of the same program overwrites the earlier file.
std::map<std::string, std::filesystem::file_time_type> pdfFiles(const std::vector<std::string>& dirs) {
  std::map<std::string, std::filesystem::file_time_type> out;
  for (const std::string& dir : dirs) {
    // With an error code, a folder that does not exist yet gives an empty range instead of an
    // exception, so it simply counts as holding no files.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.path().extension() == ".pdf") out[e.path().string()] = e.last_write_time(ec);
  }
  return out;
}

// Runs a program to its end and returns what it printed; empty when it failed.
std::string output(std::vector<std::string> argv) {
  std::vector<gchar*> args;
  for (std::string& a : argv) args.push_back(a.data());
  // The argument list has to end with a null pointer.
  args.push_back(nullptr);
  gchar* out = nullptr;
  gint status = 0;
  if (!g_spawn_sync(nullptr, args.data(), nullptr, static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL), nullptr, nullptr, &out,
                    nullptr, &status, nullptr))
    return {};
  std::string text = out ? out : "";
  g_free(out);
  // A non-zero exit code or a death by signal gives an empty text even if something was printed.
  // The PDF wait relies on this to recognise a file that pdfinfo cannot read yet.
  return g_spawn_check_wait_status(status, nullptr) ? text : std::string();
}

struct PrintedPdf {
  std::string path, info, words;
  /** A line of pdfinfo's answer ("Pages", "Page size"). */
  std::string field(const std::string& key) const {
    // The leading line break ties the key to the start of a line and the colon to its end, so
    // Pages and Page size are not confused. The very first line of the answer has no break before
    // it and cannot be found.
    const std::size_t at = info.find("\n" + key + ":");
    if (at == std::string::npos) return std::string();
    // Skips the line break, the key and the colon, hence size plus 2, then the padding. For a line
    // break followed by Pages:    2 the search starts 7 characters on and the result is 2.
    const std::size_t start = info.find_first_not_of(' ', at + key.size() + 2);
    return info.substr(start, info.find('\n', start) - start);
  }
};

// cups-pdf writes the file once the scheduler ran the job: waits for one new, complete PDF and
// reads it back (its words whatever the line breaks).
PrintedPdf newPdf(const std::vector<std::string>& dirs, const std::map<std::string, std::filesystem::file_time_type>& before) {
  PrintedPdf pdf;
  // The earlier listing has to be taken before the job is sent, or a quick printer's file would
  // already be in it and never count as new.
  const bool appeared = waitFor([&] {
    for (const auto& [f, written] : pdfFiles(dirs)) {
      // Only a file with the same path and the same write time is old. An overwritten file keeps
      // its name but has a new time, so it is taken.
      if (auto old = before.find(f); old != before.end() && old->second == written) continue;
      // A file still being written makes pdfinfo fail and gives an empty text; it is then passed
      // over and tried again in the next round.
      pdf.info = output({"pdfinfo", f});
      if (!pdf.info.empty()) {
        pdf.path = f;
        return true;
      }
    }
    // Slows the polling, since each round reads the folders and may start a program, while the
    // loop keeps running for the shell.
    settle(0.2);
    return false;
  }, 90);
  check(appeared, "no PDF appeared in " + env("VORLANE_TEST_PDF_DIRS"));
  std::printf("printed to %s\n%s", pdf.path.c_str(), pdf.info.c_str());
  // Runs of spaces, tabs, line breaks and page breaks become one space, and leading ones vanish,
  // so text that the layout broke across two lines is still found as one phrase.
  for (char c : output({"pdftotext", pdf.path, "-"})) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f';
    if (!blank) pdf.words += c;
    else if (!pdf.words.empty() && pdf.words.back() != ' ') pdf.words += ' ';
  }
  return pdf;
}

// Checks the printer list, then prints a hidden window's document to a real queue and reads the
// resulting PDF back, and finally asks for a printer and for windows that must be refused.
void silentPrinting(Shell& shell) {
  Platform& p = shell.platform();
  const std::vector<std::string> queues = split(env("VORLANE_TEST_PRINTERS"), ' ');
  const std::string defaultQueue = env("VORLANE_TEST_DEFAULT_PRINTER");
  const std::vector<std::string> dirs = split(env("VORLANE_TEST_PDF_DIRS"), ':');
  check(queues.size() == 2, "two queues expected");
  waitForPage(p, "main");

  // Both queues, in CUPS order, the second one the default and no other printer marked.
  const json listed = invoke(p, "main", "list_printers", json::object(), 60);
  check(listed.contains("ok") && listed["ok"].is_array(), "list_printers: " + listed.dump());
  // The two positions start at -1, so a queue that is not listed is told apart from one at index
  // 0.
  int first = -1, second = -1, defaults = 0;
  for (std::size_t i = 0; i < listed["ok"].size(); ++i) {
    const json& e = listed["ok"][i];
    check(e.is_object() && e.size() == 2 && e["name"].is_string() && e["isDefault"].is_boolean(), "printer record " + e.dump());
    if (e["name"] == queues[0]) first = static_cast<int>(i), check(e["isDefault"] == false, "first queue marked default");
    if (e["name"] == queues[1]) second = static_cast<int>(i), check(e["isDefault"] == (queues[1] == defaultQueue), "default mark");
    // Counts over the whole list, other printers included, so a stray default mark on a printer
    // outside the test is noticed too.
    defaults += e["isDefault"] == true;
  }
  // Both queues are proved present by this one test: second can only exceed a non-negative first
  // if it was found as well.
  check(first >= 0 && second > first, "queues missing or out of order: " + listed.dump());
  check(defaults == 1, "one default expected: " + listed.dump());
  // The page sees the keys in the order sent ("name" first); this JSON reader sorts them.
  const std::string text = js(p, "main", "return JSON.stringify(await window.__VORLANE__.invoke('list_printers', {}));", 60);
  const std::string record = R"({"name":")" + queues[0] + R"(","isDefault":false})";
  check(text.find(record) != std::string::npos, "record keys and order: " + text);

  // The page's print window: hidden, holding a two-page document.
  const json created = invoke(p, "main", "webview|create_webview_window",
                              {{"options", {{"label", "print-host"}, {"url", "/print-test.html"}, {"title", "Vorlane2 - Impression"},
                                            {"width", 900}, {"height", 700}, {"visible", false}, {"skipTaskbar", true}}}});
  check(created.contains("ok"), "create print-host: " + created.dump());
  waitForPage(p, "print-host");
  // The window must still be hidden after its page has loaded, as the print must work without ever
  // showing it.
  check(!p.window("print-host")->state().visible, "the print window is visible");

  // Taken before the job is sent, for the comparison of write times in newPdf.
  const auto before = pdfFiles(dirs);
  // In another interface language, whose words the toolkit's own printer names take.
  const json spanish = invoke(p, "main", "set_interface_language", {{"language", "es"}});
  check(spanish.contains("ok"), "set_interface_language: " + spanish.dump());
  // The job is named after its document, which the PDF printer names its file after.
  const json printed = invoke(p, "main", "print_silent",
                              {{"windowLabel", "print-host"}, {"printerName", queues[0]}, {"copies", 1}, {"jobName", "Devis D2026TEST"}}, 130);
  check(printed.contains("ok") && printed["ok"].is_null(), "print_silent: " + printed.dump());
  const PrintedPdf pdf = newPdf(dirs, before);
  // The space in the job's name becomes an underscore in the file name. Only the beginning is
  // compared, since the printer may add to the name.
  check(std::filesystem::path(pdf.path).filename().string().rfind("Devis_D2026TEST", 0) == 0, "the file is not named after the job: " + pdf.path);
  check(pdf.field("Pages") == "2", "not two pages:\n" + pdf.info);
  check(pdf.field("Page size").find("(A4)") != std::string::npos, "not A4:\n" + pdf.info);
  // Both pages are looked for by their text, because a page count of two alone would also fit a
  // blank second page.
  check(pdf.words.find("VORLANE-PRINT-TEST page une") != std::string::npos &&
            pdf.words.find("VORLANE-PRINT-TEST page deux") != std::string::npos,
        "the test text is not in the PDF:\n" + pdf.words);

  const json unknownPrinter = invoke(p, "main", "print_silent",
                                     {{"windowLabel", "print-host"}, {"printerName", "vorlane-no-such-printer"}, {"copies", 1}}, 130);
  check(unknownPrinter["error"] == "Imprimante indisponible ou introuvable", "unknown printer: " + unknownPrinter.dump());
  const json unknownWindow = invoke(p, "main", "print_silent", {{"windowLabel", "nope"}, {"printerName", queues[0]}, {"copies", 1}});
  check(unknownWindow["error"] == "Fenêtre d'impression 'nope' introuvable", "unknown window: " + unknownWindow.dump());
  // Main exists, yet gets the same answer as a window that does not: only the print window may be
  // printed, whatever label the page sends.
  const json otherWindow = invoke(p, "main", "print_silent", {{"windowLabel", "main"}, {"printerName", queues[0]}, {"copies", 1}});
  check(otherWindow["error"] == "Fenêtre d'impression 'main' introuvable", "main printed: " + otherWindow.dump());
}

// ---- the print road of the built page: its print host, locks and channels across windows,
// and a three-page document printed twice as one CUPS job (page_print_test.sh)

const char* const PRINT_JOB_SCRIPT = R"JS(
const channel = new BroadcastChannel('vorlane2-print');
const wait = (accept, ms, what) => new Promise((resolve, reject) => {
  const timer = setTimeout(() => reject(what), ms);
  channel.addEventListener('message', function seen(e) {
    if (!accept(e.data)) return;
    clearTimeout(timer);
    channel.removeEventListener('message', seen);
    resolve(e.data);
  });
});
const ready = wait((d) => d && d.type === 'print-host-ready', 15000, 'no print-host-ready');
await window.__VORLANE__.invoke('webview|create_webview_window', { options: { label: 'print-host', url: '/?printhost=true',
  title: 'Vorlane2 - Impression', width: 900, height: 700, visible: false, skipTaskbar: true } });
await ready;
const logo = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAADwAAAAeCAIAAAD/+uoYAAAANElEQVR42u3OQQkAAAgEsCtjMuNbwhQ+hMECLNXzTqSlpaWlpaWlpaWlpaWlpaWlpaWlryxWHDEvmcp7ngAAAABJRU5ErkJggg==';
const pages = [1, 2, 3].map((n) => `<div class="preview-page"><div class="page-number">Page ${n}/3</div>${n === 1 ? `<img class="banner" alt="" src="${logo}">` : ''}<p>Intervention VORLANE-ROAD page ${n}</p></div>`).join('');
const answered = wait((d) => d && d.jobId === 'job-1' && (d.type === 'print-job-rendered' || d.type === 'print-job-error'), 20000, 'no answer');
channel.postMessage({ type: 'print-job', jobId: 'job-1', parts: {
  wrapperHtml: `<div class="preview-pages-wrapper" style="zoom: 1.25; display: grid; grid-template-columns: repeat(2, 210mm)">${pages}</div>`,
  inlineStyle: '--preview-font-family: "Manrope", "Inter", sans-serif; --preview-font-size: 10pt',
  fontFamily: 'Manrope', title: 'Bon <b>1</b>' } });
const answer = await answered;
channel.close();
return answer;
)JS";

// Goes through what the page's printing needs, one layer at a time: a lock seen by both windows, a
// channel between them, the print host's answer to a job, and last the printed file. A failure
// thus points to the lowest layer that broke.
void pagePrinting(Shell& shell) {
  Platform& p = shell.platform();
  const std::vector<std::string> queues = split(env("VORLANE_TEST_PRINTERS"), ' ');
  const std::vector<std::string> dirs = split(env("VORLANE_TEST_PDF_DIRS"), ':');
  waitForPage(p, "main");
  const json created = invoke(p, "main", "webview|create_webview_window",
                              {{"options", {{"label", "detached-1"}, {"url", "/?detached=1"}, {"title", "Vorlane2"},
                                            {"width", 900}, {"height", 700}, {"decorations", false}, {"visible", false}}}});
  check(created.contains("ok"), "create detached-1: " + created.dump());
  waitForPage(p, "detached-1");

  // The print lock held in one window is seen, and refused, in the other.
  js(p, "main", "window.__held = new Promise((held) => { window.__request = navigator.locks.request('vorlane2-print-host', () => { held(); return new Promise((r) => { window.__release = r; }); }); }); await window.__held; return null;");
  check(js(p, "detached-1", "return (await navigator.locks.query()).held.map((l) => l.name);").dump().find("vorlane2-print-host") != std::string::npos,
        "the other window does not see the print lock");
  // With ifAvailable the request does not queue: the callback gets null when the lock is taken, so
  // the answer comes at once.
  check(js(p, "detached-1", "return await navigator.locks.request('vorlane2-print-host', { ifAvailable: true }, (l) => l === null);") == true,
        "the other window took the held print lock");
  // The lock manager lives in another process: the release reaches the other window a moment
  // after the holder's request settles, so the other window asks until it is granted.
  js(p, "main", "window.__release(); await window.__request; return null;");
  check(waitFor([&] {
          // A granted attempt gives the lock straight back, because its callback returns a plain
          // value. The check therefore leaves the lock free for the print job below.
          return js(p, "detached-1", "return await navigator.locks.request('vorlane2-print-host', { ifAvailable: true }, (l) => l !== null);") == true;
        }, 10),
        "the print lock was not freed");
  // A message on the print channel reaches the other window.
  js(p, "detached-1", "window.__got = []; window.__ch = new BroadcastChannel('vorlane2-print'); window.__ch.onmessage = (e) => window.__got.push(e.data); return null;");
  js(p, "main", "const c = new BroadcastChannel('vorlane2-print'); c.postMessage({ type: 'probe' }); c.close(); return null;");
  check(waitFor([&] { return js(p, "detached-1", "return window.__got.length;") == 1; }), "the channel did not reach the other window");
  check(js(p, "detached-1", "return window.__got[0].type;") == "probe", "the other window got another message");

  // The job as the page's print road hands it to the application's own print host.
  const json answer = js(p, "main", PRINT_JOB_SCRIPT, 60);
  // The whole object is compared: an error answer has another type and further fields would differ
  // too, and the failure message then shows them.
  check(answer == json({{"type", "print-job-rendered"}, {"jobId", "job-1"}}), "the print host answered " + answer.dump());
  // The answer reached this window; the other one gets it through its own process a moment later.
  check(waitFor([&] {
          return js(p, "detached-1", "return window.__got.some((m) => m.type === 'print-job-rendered' && m.jobId === 'job-1');") == true;
        }, 10),
        "the other window did not see the job's answer");
  check(js(p, "print-host", "return document.fonts.check('400 10pt \"Inter\"');") == true, "the embedded Inter is not ready in the print host");
  // The title must come back with its tags as plain characters, which shows that it was set as
  // text and not as markup. The style sheets are compared in document order, and the bridge must
  // have survived the replacement of the document.
  check(js(p, "print-host", "return [document.title, [...document.querySelectorAll('style')].map((s) => s.id).join(' '), !!window.__VORLANE__];") ==
            json({"Bon <b>1</b>", "preview-fonts preview-base-styles preview-print-overrides", true}),
        "the print document: " + js(p, "print-host", "return document.head.outerHTML.slice(0, 300);").dump());

  const auto before = pdfFiles(dirs);
  const json printed = invoke(p, "main", "print_silent", {{"windowLabel", "print-host"}, {"printerName", queues[0]}, {"copies", 2}}, 130);
  check(printed.contains("ok"), "print_silent: " + printed.dump());
  // The window is destroyed as soon as the print command has answered and before the PDF is
  // awaited, so the job must no longer need its window by then.
  check(invoke(p, "main", "window|destroy", {{"label", "print-host"}}).contains("ok"), "destroy print-host");
  const PrintedPdf pdf = newPdf(dirs, before);
  // Three pages in two copies make six in a single file.
  check(pdf.field("Pages") == "6", "not two copies of three pages:\n" + pdf.info);
  check(pdf.field("Page size").find("(A4)") != std::string::npos, "not A4:\n" + pdf.info);
  check(pdf.words.find("Page 3/3") != std::string::npos && pdf.words.find("VORLANE-ROAD page 3") != std::string::npos,
        "the document's text is not in the PDF:\n" + pdf.words);
  // The logo of the first page, in each copy.
  const std::string images = output({"pdfimages", "-list", pdf.path});
  // The listing begins with two header lines, so the line count less 2 is the number of images.
  // Two copies with one logo each give 4 - 2 = 2; an empty output gives -2 and fails as well.
  check(std::count(images.begin(), images.end(), '\n') - 2 >= 2, "the logo is missing from the PDF:\n" + images);
  // Both copies came in that one job: nothing else was written.
  settle(3);
  int written = 0;
  for (const auto& [f, time] : pdfFiles(dirs))
    if (auto old = before.find(f); old == before.end() || old->second != time) ++written;
  check(written == 1, "more than one PDF was written: " + std::to_string(written));
}

// ---- the vault through the bridge, over two runs (vault_test.sh runs them on one data folder)

const char* kVaultSteps = R"JS(
  const v = window.__VORLANE__;
  const dir = await v.invoke('path|resolve_directory', { directory: 'appLocalData' });
  const snapshotPath = await v.invoke('path|join', { paths: [dir, 'credentials.hold'] });
  const client = 'vorlane_auth';
  const open = async (password) => {
    await v.invoke('vault|initialize', { snapshotPath, password });
    try { await v.invoke('vault|load_client', { snapshotPath, client }); return 'loaded'; }
    catch { await v.invoke('vault|create_client', { snapshotPath, client }); return 'created'; }
  };
  const set = (key, value) => v.invoke('vault|save_store_record',
    { snapshotPath, client, key, value: Array.from(new TextEncoder().encode(JSON.stringify(value))) });
  const get = async (key) => {
    const bytes = await v.invoke('vault|get_store_record', { snapshotPath, client, key });
    return bytes === null || bytes.length === 0 ? null : JSON.parse(new TextDecoder().decode(new Uint8Array(bytes)));
  };
  const save = () => v.invoke('vault|save', { snapshotPath });
)JS";

// Has 25 characters, as many as the wrong password tried later, so that one is refused for its
// content and not for its length.
const std::string kVaultPassword = "0123456789abcdefghijklmno";
const std::string kRememberedPassword = "S3cret-Mot-de-passe";
const std::string kDeviceToken = "device-7d1e2f9a";

// Puts the vault helpers ahead of the body and runs the body in an async function of its own,
// whose return value becomes ok. Errors are turned into text. The helpers' first calls, which find
// the snapshot's path, stand outside the try, so a failure there ends the run.
json vaultScript(Platform& p, const std::string& label, const std::string& body) {
  return js(p, label, std::string(kVaultSteps) + "const password = " + json(kVaultPassword).dump() + ";\n" +
                          "try { return { ok: await (async () => {" + body + "})() }; } catch (e) { return { error: String(e) }; }");
}

// A file that cannot be opened reads as an empty text, so a search for a secret in it finds
// nothing; callers must first make sure that the file exists.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

unsigned modeOf(const std::filesystem::path& path) {
  // Cleared first, so a file that cannot be examined gives mode 0, which equals none of the modes
  // expected here.
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

// Writes the credentials in main, reads and adds to them from a detached window, then tries what
// must be refused and looks at the files on disk. The second vault run depends on the records
// saved here.
void vaultFirst(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  const json first = vaultScript(p, "main",
      "const how = await open(password);"
      "await set('savedUsername', 'alice'); await set('savedPassword', " + json(kRememberedPassword).dump() + ");"
      "await set('trustedDeviceToken', " + json(kDeviceToken).dump() + "); await set('rememberMe', true); await set('token', null);"
      "await save(); return { how, snapshotPath };");
  check(first.contains("ok"), "remembering in main: " + first.dump());
  // Loading the client must have failed and creating it succeeded, which needs a data folder that
  // no earlier run has used.
  check(first["ok"]["how"] == "created", "a first run found a client: " + first.dump());

  // A detached window opens the same snapshot of the process and reads what main wrote.
  const json created = invoke(p, "main", "webview|create_webview_window", {{"options", {{"label", "detached-1"}, {"url", "/?detached=1"}}}});
  check(created.contains("ok"), "create detached-1: " + created.dump());
  waitForPage(p, "detached-1");
  // The same opening steps must now find the client. The save at the end also puts this window's
  // record on disk, where the second run looks for it.
  const json seen = vaultScript(p, "detached-1",
      "const how = await open(password); const pw = await get('savedPassword');"
      "await set('user', { id: 7, userName: 'alice' }); await save(); return { how, pw };");
  check(seen.contains("ok") && seen["ok"]["how"] == "loaded" && seen["ok"]["pw"] == kRememberedPassword,
        "detached-1 does not read main's snapshot: " + seen.dump());
  // Main does not open the vault again: it must see the new record through what it already has
  // open.
  const json back = vaultScript(p, "main", "return await get('user');");
  check(back["ok"] == json({{"id", 7}, {"userName", "alice"}}), "main does not see detached-1's record: " + back.dump());
  const json wrong = vaultScript(p, "detached-1", "await v.invoke('vault|initialize', { snapshotPath, password: 'x'.repeat(25) }); return 1;");
  check(wrong.contains("error") && wrong["error"].get<std::string>().find("autre mot de passe") != std::string::npos,
        "a wrong password was taken: " + wrong.dump());
  // The arguments are incomplete on purpose, as the access list must refuse the command before it
  // looks at them.
  check(invoke(p, "main", "vault|remove_store_record", {{"snapshotPath", first["ok"]["snapshotPath"]}})["error"] ==
            "Command vault|remove_store_record not allowed by ACL", "record removal is granted");
  check(invoke(p, "main", "vault|save", {{"snapshotPath", "/tmp/anywhere.hold"}})["error"].get<std::string>().rfind("Chemin de coffre refusé", 0) == 0,
        "the vault wrote outside its folder");

  const std::filesystem::path dir = std::filesystem::path(first["ok"]["snapshotPath"].get<std::string>()).parent_path();
  // Comes before the search for secrets on purpose: a missing file has mode 0 and fails here,
  // while the search would take it for an empty file and pass.
  check(modeOf(dir / "salt.txt") == 0600 && modeOf(dir / "credentials.hold") == 0600, "vault files are not mode 0600");
  for (const auto& file : {dir / "salt.txt", dir / "credentials.hold"}) {
    const std::string content = readFile(file);
    for (const std::string& secret : {kRememberedPassword, kDeviceToken, kVaultPassword})
      check(content.find(secret) == std::string::npos, secret + " in clear in " + file.string());
  }
}

// Runs as a new process on the first run's data folder, so what it reads can only have come from
// the files.
void vaultSecond(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  const json read = vaultScript(p, "main",
      "const how = await open(password);"
      "return { how, pw: await get('savedPassword'), device: await get('trustedDeviceToken'), name: await get('savedUsername'),"
      "         remember: await get('rememberMe'), user: await get('user'), token: await get('token') };");
  check(read.contains("ok"), "reading after a restart: " + read.dump());
  const json& r = read["ok"];
  // The client must be loaded, not created, which shows that the snapshot was decrypted with the
  // same password. The user record was written by the detached window, so its presence shows that
  // both windows' saves reached the disk.
  check(r["how"] == "loaded" && r["pw"] == kRememberedPassword && r["device"] == kDeviceToken && r["name"] == "alice" &&
            r["remember"] == true && r["user"]["id"] == 7 && r["token"].is_null(),
        "the credentials did not survive the restart: " + read.dump());
  // A sign-out nulls the session and keeps what is remembered.
  const json out = vaultScript(p, "main",
      "await set('user', null); await set('token', null); await set('tokenExpires', null); await save();"
      "return { pw: await get('savedPassword'), user: await get('user') };");
  check(out["ok"]["pw"] == kRememberedPassword && out["ok"]["user"].is_null(), "sign-out: " + out.dump());
}

// ---- the updater against the devserver as the update host (updater_test.sh starts it)

void updaterScenario(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  const std::string base = env("VORLANE_TEST_UPDATE_BASE");
  const std::string target = env("VORLANE_TEST_UPDATE_TARGET");
  UpdaterOptions options;
  options.pubkey = env("VORLANE_TEST_UPDATE_PUBKEY");
  options.caFile = env("VORLANE_TEST_UPDATE_CA");
  options.currentVersion = shell.context().configuration.version;
  // The updater is pointed at a separate file, so an install replaces that file and not the
  // running test program.
  options.executable = target;
  auto use = [&](const std::string& endpoint, bool trustTestCertificate = true) {
    // Works on a copy, so dropping the test certificate for one case does not carry over to the
    // next.
    UpdaterOptions o = options;
    o.endpoints = {endpoint};
    if (!trustTestCertificate) o.caFile.clear();
    check(registerUpdater(shell, o).ok(), "registering the updater");
  };
  // Looks for a part of the message only, enough to prove that the check failed for the intended
  // reason and not, say, for want of a connection.
  auto checkError = [&](const std::string& what, const std::string& says) {
    const json r = invoke(p, "main", "updater|check", json::object(), 60);
    check(r.contains("error") && r["error"].get<std::string>().find(says) != std::string::npos, what + ": " + r.dump());
  };
  const std::string original = readFile(target);

  // Uses the valid manifest with its certificate, so the missing key is the only thing that can
  // keep the update from being offered. The answer is null and not an error.
  UpdaterOptions keyless = options;
  keyless.pubkey.clear();
  keyless.endpoints = {base + "/vorlane2/update.json"};
  check(registerUpdater(shell, keyless).ok(), "registering the updater");
  check(invoke(p, "main", "updater|check", json::object(), 60) == json({{"ok", nullptr}}), "a build without a key offered an update");
  use(base + "/vorlane2/update.json", false);
  checkError("a certificate the system does not trust", "certificate");
  use(base + "/vorlane2/nosig/update.json");
  checkError("a manifest without signature", "n'a pas de signature");
  use(base + "/vorlane2/badversion/update.json");
  checkError("a version that is not one", "version invalide");
  use(base + "/vorlane2/plainurl/update.json");
  checkError("a plain-HTTP download", "HTTPS seulement");
  // Must be refused for its scheme alone; the expected words would not appear if the updater had
  // tried to connect first.
  use("http://127.0.0.1:9/vorlane2/update.json");
  checkError("a plain-HTTP endpoint", "HTTPS seulement");
  use(base + "/vorlane2/same/update.json");
  // An equal version is no update: the answer is a plain null.
  check(invoke(p, "main", "updater|check", json::object(), 60) == json({{"ok", nullptr}}), "the running version was offered");
  check(readFile(target) == original, "a refused update changed the executable");

  js(p, "main", "window.__updates = []; await window.__VORLANE__.listen('vorlane://update-progress', (e) => window.__updates.push(e.payload)); return null;");
  // Asks for the update anew before each install, because the installation takes the identifier
  // that this check returned. It also compares what the page is told with the published manifest,
  // raw form included.
  auto found = [&]() {
    const json r = invoke(p, "main", "updater|check", json::object(), 60);
    check(r.contains("ok") && r["ok"].is_object(), "check: " + r.dump());
    const json& u = r["ok"];
    check(u["version"] == "2026.9.7" && u["currentVersion"] == "2026.9.6" && u["body"] == "Corrections du planning" &&
              u["date"] == "2026-10-01T08:00:00Z" && u["rawJson"]["version"] == "2026.9.7",
          "the published update: " + r.dump());
    return u["rid"];
  };

  use(base + "/vorlane2/bad/update.json");
  const json bad = invoke(p, "main", "updater|download_and_install", {{"rid", found()}}, 120);
  check(bad.contains("error") && bad["error"].get<std::string>().find("signature de la mise à jour invalide") != std::string::npos,
        "a bad signature: " + bad.dump());
  // The file is compared after the failed install, since the download itself went through and only
  // the signature stood between it and the target.
  check(readFile(target) == original, "a bad signature changed the executable");
  // Events reach the page on their own way, possibly after the command's answer; a wrongly sent
  // Finished gets time to arrive before the check.
  settle(0.3);
  check(js(p, "main", "return window.__updates.some((e) => e.event === 'Finished');") == false, "Finished sent for a bad signature");

  use(base + "/vorlane2/update.json");
  // Drops the events of the refused download, so that the counts below belong to this install
  // alone.
  js(p, "main", "window.__updates = []; return null;");
  const json good = invoke(p, "main", "updater|download_and_install", {{"rid", found()}}, 120);
  check(good == json({{"ok", nullptr}}), "a good signature: " + good.dump());
  const std::string payload = readFile(env("VORLANE_TEST_UPDATE_PAYLOAD"));
  check(readFile(target) == payload, "the executable was not replaced by the download");
  // A download written to a fresh file would usually not be executable, so the mode has to be
  // carried over to the new file.
  check(modeOf(target) == 0755, "the new executable lost its mode");
  const json events = js(p, "main", "return window.__updates;");
  // At least three: the start, one or more pieces, and the end, with nothing before the first or
  // after the last.
  check(events.size() >= 3 && events.front()["event"] == "Started" && events.back()["event"] == "Finished", "events: " + events.dump().substr(0, 300));
  const std::uint64_t length = events.front()["data"]["contentLength"].get<std::uint64_t>();
  std::uint64_t sum = 0;
  for (const json& e : events)
    if (e["event"] == "Progress") sum += e["data"]["chunkLength"].get<std::uint64_t>();
  // The announced length, the sum of the pieces and the real file must agree. For a payload of
  // 1000 bytes, pieces of 600 and 400 pass; a lost or repeated piece does not.
  check(length == payload.size() && sum == length,
        "progress " + std::to_string(sum) + " of " + std::to_string(length) + " for " + std::to_string(payload.size()) + " bytes");
  std::printf("update of %llu bytes in %zu events\n", static_cast<unsigned long long>(length), events.size());
}

// ---- remember me on the built page: the real sign-in page, the real vault and a devserver
// (remember_me_test.sh starts the devserver and runs the three on one data folder)

// Helpers in the page that act as the person would: type into a field so that the page's own
// change handling sees it, tick a box, press a button.
const char* kPagePerson = R"JS(
  const q = (selector) => document.querySelector(selector);
  const type = (el, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
)JS";

// Runs in main only. The typing helper sets the value through the input prototype's own setter and
// then sends a bubbling input event, so page code that replaces the setter on an element still
// notices the change.
json person(Platform& p, const std::string& body) {
  return js(p, "main", std::string(kPagePerson) + body);
}

// Waits until a selector matches in the main window's page.
void waitForSelector(Platform& p, const std::string& selector, const std::string& what, double seconds = 30) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The limit is tested only after a failed look, so an element that is already there passes at
  // once. The selector is dumped as JSON because it may itself contain quotes.
  while (person(p, "return !!q(" + json(selector).dump() + ");") != true) {
    check(std::chrono::steady_clock::now() < end, what);
    settle(0.1);
  }
}

// Gives an empty text when the page shows no user, which callers treat as not signed in.
std::string signedInUser(Platform& p) {
  const json name = person(p, "const e = q('[data-testid=session-user]'); return e ? e.textContent : null;");
  return name.is_string() ? name.get<std::string>() : "";
}

void waitForSignedIn(Platform& p, const std::string& user, const std::string& what) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (signedInUser(p) != user) {
    // Looks for the page's own error message in every round, so a refused sign-in fails at once
    // with the page's words instead of running into the 30 seconds.
    const json error = person(p, "const e = q('[data-testid=login-error]'); return e ? e.textContent : null;");
    check(error.is_null(), what + ": the page says " + error.dump());
    check(std::chrono::steady_clock::now() < end, what);
    settle(0.1);
  }
}

// Has to name the same file as the vault steps in the page do, which build it from the
// application's local data folder.
std::filesystem::path snapshotFile(Shell& shell) {
  return *appLocalDataDir(shell.context().configuration.identifier) + "/credentials.hold";
}

void checkNoSecretInClear(Shell& shell, const std::string& password) {
  const std::filesystem::path dir = snapshotFile(shell).parent_path();
  for (const auto& file : {dir / "salt.txt", dir / "credentials.hold"}) {
    // Existence is checked first, as a missing file would read as empty and pass the search.
    check(std::filesystem::exists(file), file.string() + " is missing");
    check(readFile(file).find(password) == std::string::npos, "the password is in clear in " + file.string());
  }
}

// Types the test's user and password into the sign-in page, sets "remember me", and submits.
void submitSignIn(Platform& p, bool remember) {
  const std::string user = env("VORLANE_TEST_SIGN_IN_USER"), password = env("VORLANE_TEST_SIGN_IN_PASSWORD");
  waitForSelector(p, "[data-testid=credentials] input[name=username]", "the sign-in page never appeared");
  // Guards against a session left over in the data folder, which would make the later wait succeed
  // without any sign-in.
  check(signedInUser(p).empty(), "signed in before any sign-in");
  // The box is clicked only when it differs from the wanted state, as a click on a right one would
  // turn it over. The short pause lets the page take in the new values before the form is sent,
  // and the box is read before the page can leave the form.
  const json typed = person(p,
      "type(q('input[name=username]'), " + json(user).dump() + "); type(q('input[name=password]'), " + json(password).dump() + ");"
      "const box = q('input[name=rememberMe]'); if (box.checked !== " + json(remember).dump() + ") box.click();"
      "await new Promise((r) => setTimeout(r, 50));"
      "const checked = box.checked; q('[data-testid=credentials] button[type=submit]').click(); return checked;");
  check(typed == remember, "the remember-me box could not be set");
  waitForSignedIn(p, user, "the sign-in did not complete");
}

// First start: the sign-in page, typed into with "remember me" ticked.
void rememberSignIn(Shell& shell) {
  Platform& p = shell.platform();
  const std::string password = env("VORLANE_TEST_SIGN_IN_PASSWORD");
  waitForPage(p, "main");
  submitSignIn(p, true);
  // Gives the page time to write the vault after the sign-in shows, so that the search looks at
  // the final files.
  settle(0.5);
  checkNoSecretInClear(shell, password);
}

// Second start: signed in with nothing typed; then a sign-out keeps the remembered password.
void rememberRestart(Shell& shell) {
  Platform& p = shell.platform();
  const std::string user = env("VORLANE_TEST_SIGN_IN_USER"), password = env("VORLANE_TEST_SIGN_IN_PASSWORD");
  waitForPage(p, "main");
  waitForSignedIn(p, user, "the restart did not sign in by itself");
  // The sign-out entry is looked up only after the menu has had a moment to open, since it may not
  // exist before.
  person(p, "q('[data-testid=user-menu]').click(); await new Promise((r) => setTimeout(r, 50)); q('[data-testid=logout]').click(); return null;");
  waitForSelector(p, "[data-testid=credentials] input[name=username]", "the sign-out did not show the sign-in page");
  settle(0.5);
  const json fields = person(p,
      "return { user: q('input[name=username]').value, password: q('input[name=password]').value, remember: q('input[name=rememberMe]').checked };");
  // The message says only whether the password was kept, not what it is, so that a failure does
  // not print it.
  check(fields == json({{"user", user}, {"password", password}, {"remember", true}}),
        "the sign-in page after a sign-out lost what was remembered: " + json({{"user", fields["user"]}, {"remember", fields["remember"]},
            {"passwordKept", fields["password"] == password}}).dump());
  checkNoSecretInClear(shell, password);
}

// Third start, after the sign-out: the remembered password signs in again by itself.
void rememberAfterSignOut(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  waitForSignedIn(p, env("VORLANE_TEST_SIGN_IN_USER"), "the start after a sign-out did not sign in with the remembered password");
}

// ---- a tab held by a detached window, brought forward from the main window (the built page
// signed in to a devserver; tab_focus_test.sh starts it)

void tabBroughtForward(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  submitSignIn(p, false);
  const std::string clients = "[data-tab-content=navigation-board] [data-module=clients]";
  waitForSelector(p, clients, "the navigation board never showed the clients module", 60);
  // The list of clients lives in a detached window, opened as the page opens one for a tab.
  const json created = invoke(p, "main", "webview|create_webview_window",
                              {{"options", {{"label", "detached-1"}, {"url", "/?detached=1&tab=clients&title=Clients"}, {"title", "Vorlane2"},
                                            {"width", 1000}, {"height", 700}, {"decorations", false}, {"visible", false}}}});
  check(created.contains("ok"), "create detached-1: " + created.dump());
  waitForPage(p, "detached-1");
  check(waitFor([&] { return js(p, "detached-1", "return !!document.querySelector('[data-tab-content=clients]');") == true; }, 60),
        "the detached window never opened the clients tab");
  // The window was created hidden and no command here shows it, so its own page has to.
  check(waitFor([&] { return p.window("detached-1")->state().visible; }), "the detached window never showed itself");
  // Whoever asks the shell for the focus, and for which window, from here on.
  std::vector<std::string> focusCalls;
  // Records who asks for the focus and for which window, then does the work and answers, because
  // the page waits for the reply. A call without a label means the caller's own window.
  shell.router().add("window|set_focus", [&p, &focusCalls](CommandCall& c) {
    const std::string target = c.args.contains("label") ? c.args["label"].get<std::string>() : c.windowLabel;
    focusCalls.push_back(c.windowLabel + " -> " + target);
    if (NativeWindow* w = p.window(target)) w->setFocus();
    c.responder.resolve(nullptr);
  });
  // Called on the window directly and so not recorded. The list is then emptied to drop whatever
  // the pages asked for while the focus moved.
  p.window("main")->setFocus();
  check(waitFor([&] { return p.window("main")->state().focused && !p.window("detached-1")->state().focused; }), "main never took the focus");
  focusCalls.clear();
  // A second "Clients" from the main window brings the window that holds it forward.
  person(p, "q(" + json(clients).dump() + ").click(); return null;");
  check(waitFor([&] { return p.window("detached-1")->state().focused; }, 10), "the detached window did not get the focus");
  // The focus alone would not prove the path, as the detached window could have taken it by
  // itself; that would be recorded with detached-1 as the caller.
  check(std::find(focusCalls.begin(), focusCalls.end(), "main -> detached-1") != focusCalls.end(),
        "the main window did not bring detached-1 forward through the shell; focus calls: " + json(focusCalls).dump());
  settle(0.5);
  check(!p.window("main")->state().focused, "the main window kept the focus");
  // The tab must not exist in main too, or two windows would show the same module.
  check(js(p, "main", "return !!document.querySelector('[data-tab-content=clients]');") == false, "the main window opened the tab a second time");
}

// ---- the page's own title bar and the main window's place across two starts
// (title_bar_test.sh runs both on one data folder)

void waitForState(Platform& p, const std::function<bool(const WindowState&)>& holds, const std::string& what) {
  check(waitFor([&] {
    NativeWindow* w = p.window("main");
    // A missing window counts as not yet there, so these waits also end with their own message if
    // the window closes meanwhile.
    return w != nullptr && holds(w->state());
  }, 10), what);
}

// First start: the bar names the version, its three buttons work, and closing from it saves
// the window's place.
void titleBarFirst(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  waitForSelector(p, "[data-testid=window-title-bar][data-ready=true]", "the title bar never became ready");
  waitForState(p, [](const WindowState& s) { return s.visible; }, "the page did not show the main window");
  const json title = person(p, "return q('[data-testid=window-title]').textContent;");
  check(title == "Vorlane2 - " + shell.context().configuration.version, "title bar text " + title.dump());
  check(person(p, "return !!q('#splash-titlebar');") == false, "the provisional title bar is still there");
  person(p, "q('[data-testid=title-maximize]').click(); return null;");
  waitForState(p, [](const WindowState& s) { return s.maximized; }, "Agrandir did not maximise");
  // The button must follow the window's new state before it is clicked again, since the same
  // button both maximises and restores.
  waitForSelector(p, "[data-testid=title-maximize][data-maximized=true][title=Restaurer]", "the bar did not switch to Restaurer");
  person(p, "q('[data-testid=title-maximize]').click(); return null;");
  waitForState(p, [](const WindowState& s) { return !s.maximized; }, "Restaurer did not restore");
  person(p, "q('[data-testid=title-minimize]').click(); return null;");
  // Some window systems report a minimised window as not visible rather than minimised, so either
  // is taken.
  waitForState(p, [](const WindowState& s) { return s.minimized || !s.visible; }, "Réduire did not minimise");
  p.window("main")->unminimize();
  waitForState(p, [](const WindowState& s) { return !s.minimized; }, "the window did not come back");
  check(invoke(p, "main", "window|set_position", {{"x", 140}, {"y", 90}}).contains("ok"), "set_position failed");
  check(invoke(p, "main", "window|set_size", {{"width", 1180}, {"height", 740}}).contains("ok"), "set_size failed");
  waitForState(p, [](const WindowState& s) { return s.width == 1180 && s.height == 740; }, "the window did not take its new size");
  // Lets the page learn the final position before it is asked to save it.
  settle(0.3);
  // Fermer asks the shell to close; the page saves the place, then destroys the window itself.
  js(p, "main", "setTimeout(() => document.querySelector('[data-testid=title-close]').click(), 0); return null;");
  check(waitFor([&] { return p.window("main") == nullptr; }, 10), "Fermer did not close the main window");
}

// Second start: the window opens where the first one was closed.
void titleBarSecond(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  waitForState(p, [](const WindowState& s) { return s.visible; }, "the page did not show the main window");
  waitForState(p, [](const WindowState& s) { return s.width == 1180 && s.height == 740; }, "the size was not restored");
  // The window system reports the move and the resize apart, in either order.
  const auto placed = [](const WindowState& s) { return std::abs(s.x - 140) <= 2 && std::abs(s.y - 90) <= 2; };
  // The result is deliberately not checked here: after the wait the state is read once more, and a
  // failure can then report both the actual position and what the page had stored.
  waitFor([&] { return placed(p.window("main")->state()); }, 30);
  const WindowState s = p.window("main")->state();
  const json stored = js(p, "main", "return localStorage.getItem('vorlane2-main-window-state');");
  check(placed(s), "the position was not restored: " + std::to_string(s.x) + "," + std::to_string(s.y) + " (stored " + stored.dump() + ")");
}

// ---- the built page served whole by the app's scheme, with no network

// The sign-in page draws (its code and the shell's chunks come through the scheme, and the
// document's own scripts, style sheets and preloads name nothing else); the core is served as
// application/wasm and compiles from its stream; every script, style sheet and WebAssembly
// file of the asset table arrives whole (the large ones decompressed as they are read).
void builtPageOffline(Shell& shell) {
  Platform& p = shell.platform();
  waitForPage(p, "main");
  waitForSelector(p, "[data-testid=credentials] input[name=username]", "the sign-in page never appeared");
  // Found by its ending rather than by a fixed name, so the test does not depend on how the build
  // names the file.
  std::string wasm;
  for (const EmbeddedAsset& asset : shell.context().assets)
    if (asset.path.size() > 5 && asset.path.substr(asset.path.size() - 5) == ".wasm") wasm = std::string(asset.path);
  check(!wasm.empty(), "no core in the asset table");
  // The type is read from the response before the response is handed to the compiler, which
  // consumes its body. Compiling from a stream also demands the right type, so a wrong one can end
  // the script there already.
  const json start = js(p, "main", "const wasm = " + json(wasm).dump() + R"(;
    const named = [...document.querySelectorAll('script[src], link[href]')].map((e) => e.src || e.href);
    const response = await fetch(wasm);
    const type = response.headers.get('Content-Type');
    const module = await WebAssembly.compileStreaming(response);
    return { elsewhere: named.filter((n) => !n.startsWith('vorlane://')), type, exports: WebAssembly.Module.exports(module).length };)", 60);
  check(start["elsewhere"] == json::array(), "the document names files elsewhere than the app's scheme: " + start["elsewhere"].dump());
  check(start["type"] == "application/wasm", "the core is served as " + start["type"].dump());
  check(start["exports"].get<int>() > 0, "the core compiled from its stream exports nothing");
  json files = json::array();
  for (const EmbeddedAsset& asset : shell.context().assets) {
    const std::string_view path = asset.path;
    // The path must be longer than the ending, which keeps the subtraction from wrapping around.
    // No path can match two of the three endings, so each file is listed at most once.
    for (std::string_view kind : {".js", ".css", ".wasm"})
      if (path.size() > kind.size() && path.substr(path.size() - kind.size()) == kind) files.push_back({{"path", path}, {"size", asset.size}});
  }
  // An empty list would make the comparison below pass without fetching anything, so a plausible
  // number of files is required first.
  check(files.size() > 10, "the asset table holds " + std::to_string(files.size()) + " scripts and styles");
  // Fetches all files at once and keeps a line only for those that fail, with status and byte
  // counts. The size in the table is that of the whole content, so a compressed file that arrives
  // undecompressed is noticed.
  const json wrong = js(p, "main", "const files = " + files.dump() + R"(;
    const served = await Promise.all(files.map(async (f) => {
      const r = await fetch(f.path);
      const n = (await r.arrayBuffer()).byteLength;
      return r.ok && n === f.size ? null : `${f.path}: ${r.status}, ${n} of ${f.size} bytes`;
    }));
    return served.filter((w) => w !== null);)", 90);
  check(wrong == json::array(), "files not served whole: " + wrong.dump());
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong usage and an unknown scenario give 2, apart from the 1 of a failed check, and both are
  // found before any window is created.
  if (argc < 3) return 2;
  scenario = argv[1];
  vorlaneBinary = argv[2];
  const std::map<std::string, void (*)(Shell&)> scenarios = {
      {"hidden_until_shown", hiddenUntilShown},     {"close_veto", closeVeto},
      {"detached_window_shares_storage", detachedSharesStorage}, {"devtools_hot_key", devtoolsHotKey},
      {"second_launch_focuses", secondLaunchFocuses}, {"page_policy", pagePolicy}, {"release_policy", releasePolicy}, {"silent_printing", silentPrinting},
      {"vault_first", vaultFirst}, {"vault_second", vaultSecond}, {"updater", updaterScenario},
      {"remember_sign_in", rememberSignIn}, {"remember_restart", rememberRestart}, {"remember_after_sign_out", rememberAfterSignOut},
      {"title_bar_first", titleBarFirst}, {"title_bar_second", titleBarSecond}, {"tab_brought_forward", tabBroughtForward}, {"page_printing", pagePrinting},
      {"built_page_offline", builtPageOffline}};
  auto it = scenarios.find(scenario);
  if (it == scenarios.end()) return 2;
  // Two runs of the vault share one data folder: run_gui_test.sh gives each run fresh ones.
  for (const auto& [from, to] : {std::pair{"VORLANE_TEST_DATA_HOME", "XDG_DATA_HOME"}, {"VORLANE_TEST_CONFIG_HOME", "XDG_CONFIG_HOME"}})
    if (const char* v = std::getenv(from)) setenv(to, v, 1);
  // Set before the shell starts, so the vault's commands are there when the first page calls them.
  setVaultHook([](Shell& shell, const std::string& saltPath) { return registerVault(shell, saltPath, desktopSecretService()); });
  // A last limit on the whole run, longer for the two printing scenarios, whose single waits alone
  // can take 130 and 90 seconds. It is served by the same loop that the scenarios pump, so it
  // fires inside their waits as well.
  g_timeout_add_seconds(scenario == "silent_printing" || scenario == "page_printing" ? 400 : 90, [](gpointer) -> gboolean { fail("scenario timed out"); }, nullptr);
  ApplicationContext context = applicationContext(embeddedAssetTable());
  // The inspector's hot key is a development start's (VORLANE_DEVTOOLS=1); a normal one has none.
  context.developerTools = scenario == "devtools_hot_key";
  // The page of an end-to-end run talks to the test's own server.
  // A release's policy, as scripts/service-roots.mjs derives it for the scenario's example roots.
  if (const char* sources = std::getenv("VORLANE_TEST_CONNECT_SOURCES")) context.connectSources = sources;
  if (const char* roots = std::getenv("VORLANE_TEST_SERVICE_ROOTS"))
    context.documentStartScript = "window.__VORLANE_SERVICE_ROOTS__ = " + json::parse(roots).dump() + ";";
  // The scenario runs inside the shell once it has started. The PASS line and the zero exit code
  // come only after it returns, which a failed check never lets it do; then the shell is told to
  // quit.
  runPlatformShell(std::move(context), [run = it->second](Shell& shell) {
    run(shell);
    std::printf("PASS %s\n", scenario.c_str());
    std::fflush(stdout);
    exitCode = 0;
    shell.platform().exitApplication(0);
  });
  // Returns the scenario's own outcome and ignores the shell's, so a shell that ended normally
  // without finishing the scenario still gives 1.
  return exitCode;
}
