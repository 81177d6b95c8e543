// The command grants of the windows "main", "detached-*" and "print-host", local pages only.
#include "vorlane/desktop/grants.hpp"

#include <algorithm>
#include <array>

namespace vorlane::desktop {
namespace {

using std::string_view;

constexpr string_view kApp[] = {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
                                "shell_version", "version"};
constexpr string_view kEvent[] = {"emit", "emit_to", "listen", "unlisten"};
constexpr string_view kWindow[] = {
    "available_monitors", "current_monitor", "cursor_position", "get_all_windows", "inner_position",
    "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated",
    "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable",
    "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size",
    "primary_monitor", "scale_factor", "theme", "title",
    "close", "create", "destroy", "hide", "maximize", "minimize", "set_focus", "set_position",
    "set_size", "show", "start_dragging", "unmaximize", "unminimize"};
constexpr string_view kWebview[] = {"create_webview", "create_webview_window", "get_all_webviews",
                                    "internal_toggle_devtools", "webview_position", "webview_size"};
constexpr string_view kPath[] = {"basename", "dirname", "extname", "is_absolute", "join", "normalize",
                                 "resolve", "resolve_directory"};
constexpr string_view kImage[] = {"from_bytes", "from_path", "new", "rgba", "size"};
constexpr string_view kMenu[] = {"append", "create_default", "get", "insert", "is_checked", "is_enabled",
                                 "items", "new", "popup", "prepend", "remove", "remove_at",
                                 "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
                                 "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked",
                                 "set_enabled", "set_icon", "set_text", "text"};
constexpr string_view kTray[] = {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
                                 "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
                                 "set_title", "set_tooltip", "set_visible"};
constexpr string_view kResources[] = {"close"};
constexpr string_view kDialog[] = {"open", "save"};
constexpr string_view kFs[] = {"write_text_file"};
constexpr string_view kOpener[] = {"open_url", "reveal_item_in_dir"};
constexpr string_view kProcess[] = {"exit", "restart"};
constexpr string_view kStore[] = {"clear", "delete", "entries", "get", "get_store", "has", "keys",
                                  "length", "load", "reload", "reset", "save", "set", "values"};
constexpr string_view kVault[] = {"create_client", "execute_procedure", "get_store_record", "initialize",
                                  "load_client", "save", "save_secret", "save_store_record"};
constexpr string_view kUpdater[] = {"check", "download", "download_and_install", "install"};

constexpr FamilyGrant kGranted[] = {
    {"app", kApp},         {"event", kEvent},   {"window", kWindow},   {"webview", kWebview},
    {"path", kPath},       {"image", kImage},   {"menu", kMenu},       {"tray", kTray},
    {"resources", kResources}, {"dialog", kDialog}, {"fs", kFs},       {"opener", kOpener},
    {"process", kProcess}, {"store", kStore},   {"vault", kVault},     {"updater", kUpdater},
};

// Registered, never granted: the page may not query the operating system, nor remove vault
// records, nor use the message dialog.
constexpr string_view kOs[] = {"platform", "version", "family", "os_type", "arch", "locale", "hostname"};
constexpr string_view kDialogOther[] = {"message"};
constexpr string_view kVaultOther[] = {"destroy", "remove_secret", "remove_store_record"};
constexpr FamilyGrant kUngranted[] = {{"os", kOs}, {"dialog", kDialogOther}, {"vault", kVaultOther}};

constexpr string_view kPatterns[] = {"main", "detached-*", "print-host"};

bool inTable(std::span<const FamilyGrant> table, string_view key) {
  const auto bar = key.find('|');
  if (bar == string_view::npos) return false;
  const string_view family = key.substr(0, bar), command = key.substr(bar + 1);
  return std::any_of(table.begin(), table.end(), [&](const FamilyGrant& f) {
    return f.family == family && std::find(f.commands.begin(), f.commands.end(), command) != f.commands.end();
  });
}

}  // namespace

std::span<const FamilyGrant> grantedFamilies() { return kGranted; }
std::span<const FamilyGrant> ungrantedFamilies() { return kUngranted; }
std::span<const string_view> grantedWindowPatterns() { return kPatterns; }

bool labelMatches(string_view pattern, string_view label) {
  // Iterative glob with one backtrack point, enough for "*" alone.
  std::size_t p = 0, l = 0, star = string_view::npos, mark = 0;
  while (l < label.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = l;
    } else if (p < pattern.size() && pattern[p] == label[l]) {
      ++p, ++l;
    } else if (star != string_view::npos) {
      p = star + 1;
      l = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool isKnownCommand(string_view key) { return inTable(kGranted, key) || inTable(kUngranted, key); }

std::optional<std::string> checkGrant(string_view key, string_view windowLabel, bool localPage) {
  const bool windowGranted = std::any_of(std::begin(kPatterns), std::end(kPatterns),
                                         [&](string_view p) { return labelMatches(p, windowLabel); });
  if (localPage && windowGranted && inTable(kGranted, key)) return std::nullopt;
  return "Command " + std::string(key) + " not allowed by ACL";
}

bool openerAllows(string_view url) {
  for (string_view prefix : {"http://", "https://", "mailto:", "tel:"}) {
    if (url.size() > prefix.size() && url.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

}  // namespace vorlane::desktop
