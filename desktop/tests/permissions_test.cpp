// The command grants resolved from the permission manifests and the capability
// (desktop/permissions.json): exactly the commands the app's windows were given, every other
// command of a family refused by the ACL, and the resolver's refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "vorlane/desktop/commands.hpp"
#include "vorlane/desktop/grants.hpp"

namespace vorlane::desktop::permissions_test {
namespace {

using nlohmann::json;

// The commands the app's windows are granted, by family: 136 in all.
const std::map<std::string, std::vector<std::string>> kGranted = {
    {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "shell_version", "version"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"window",
     {"available_monitors", "current_monitor", "cursor_position", "get_all_windows", "inner_position", "inner_size",
      "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused",
      "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized", "is_resizable", "is_visible",
      "monitor_from_point", "outer_position", "outer_size", "primary_monitor", "scale_factor", "theme", "title", "close",
      "create", "destroy", "hide", "maximize", "minimize", "set_focus", "set_position", "set_size", "show",
      "start_dragging", "unmaximize", "unminimize"}},
    {"webview", {"create_webview", "create_webview_window", "get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend", "remove",
      "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp", "set_as_window_menu",
      "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text", "text"}},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu", "set_show_menu_on_left_click",
      "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
    {"resources", {"close"}},
    {"dialog", {"open", "save"}},
    {"fs", {"write_text_file"}},
    {"opener", {"open_url", "reveal_item_in_dir"}},
    {"process", {"exit", "restart"}},
    {"store", {"clear", "delete", "entries", "get", "get_store", "has", "keys", "length", "load", "reload", "reset", "save", "set", "values"}},
    {"vault", {"create_client", "execute_procedure", "get_store_record", "initialize", "load_client", "save", "save_secret", "save_store_record"}},
    {"updater", {"check", "download", "download_and_install", "install"}},
};

// Both sides are flattened to keys such as "window|show" and compared as sets, so a missing grant
// and a surplus one fail alike. Sets hide how often a command is granted, so some counts are
// checked separately below.
TEST(Permissions, TheResolutionGivesExactlyTheWindowsGrants) {
  const CommandGrantTable& table = commandGrants();
  std::set<std::string> expected;
  for (const auto& [family, commands] : kGranted)
    for (const std::string& command : commands) expected.insert(family + "|" + command);
  // A command listed twice under one family would collapse in the set and bring the size under
  // 136, so this catches a slip in the table itself.
  ASSERT_EQ(expected.size(), 136u);
  std::set<std::string> resolved;
  for (const auto& [key, grants] : table.allowed) resolved.insert(key);
  EXPECT_EQ(resolved, expected);
  EXPECT_TRUE(table.denied.empty());
  EXPECT_EQ(table.windowPatterns, (std::vector<std::string>{"main", "detached-*", "print-host"}));
  // Named by a default set and once more alone: two grants.
  for (const char* twice : {"event|emit", "store|get", "updater|check", "window|inner_size"}) EXPECT_EQ(table.allowed.at(twice), 2u) << twice;
  EXPECT_EQ(table.allowed.at("window|show"), 1u);
  EXPECT_EQ(table.globalScopes.size(), 1u);
  // Four allow entries, one per address scheme, each an object holding a url pattern. The empty
  // deny list is written json::array() because bare braces would give a null, which does not equal
  // an empty array.
  EXPECT_EQ(table.globalScopes.at("opener"),
            json({{"allow", {{{"url", "mailto:*"}}, {{"url", "tel:*"}}, {{"url", "http://*"}}, {{"url", "https://*"}}}}, {"deny", json::array()}}));
}

// Each command has its allow- and deny- permission; the opener adds its address scope.
TEST(Permissions, EachFamilysManifestHoldsItsPermissions) {
  // A count is twice the family's commands plus the permissions it declares itself. The 44 of menu
  // fits 22 commands with no permission of its own, while the 7 of opener is odd and so needs at
  // least one. A command added to a manifest raises its figure by two.
  const std::map<std::string, std::size_t> expected = {
      {"app", 28},  {"event", 8},  {"image", 10}, {"menu", 44},   {"path", 16},    {"resources", 2}, {"tray", 22},
      {"webview", 36}, {"window", 152}, {"dialog", 10}, {"log", 2}, {"opener", 7}, {"os", 16},      {"process", 4},
      {"store", 28}, {"vault", 22}, {"updater", 8}};
  const json& manifests = permissionManifests()["manifests"];
  for (const auto& [family, count] : expected) {
    // at() throws on a family the manifests do not have, so a missing family ends the test instead
    // of counting as zero. An absent commands or permissions key does count as none.
    const json& manifest = manifests.at(family);
    EXPECT_EQ(2 * manifest.value("commands", json::array()).size() + manifest.value("permissions", json::object()).size(), count) << family;
  }
}

// Sends one call through a fresh router with no app services and turns the answer into plain text,
// so a table can compare successes and refusals alike.
std::string route(const std::string& name, const std::string& label = "main", bool local = true) {
  CommandRouter router;
  // The callback shares ownership of the promise, so an answer that comes after the ten-second
  // limit still finds it alive once this function has returned.
  auto answer = std::make_shared<std::promise<std::string>>();
  std::future<std::string> done = answer->get_future();
  CommandCall call;
  call.name = name;
  call.windowLabel = label;
  call.localPage = local;
  // set_value throws on a second call, so the router has to answer a call at most once.
  call.responder = Responder([answer](Result<std::string> r) { answer->set_value(r ? *r : "error: " + r.error().message); });
  router.handle(std::move(call));
  if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return "no answer";
  return done.get();
}

// A command of a family outside the window's capability is refused by the ACL, whether it
// is granted to no window or the window or page is not one of the app's; only a name that
// no family has is not found.
TEST(Permissions, CommandsOutsideTheCapabilityAreRefusedByTheAcl) {
  struct Case { const char* command; const char* label; bool local; const char* answer; };
  // detached-1 matches the pattern detached-*, so set_webview_zoom is refused for the command.
  // window|show and store|get are granted to main, so they are refused for the label "other" and
  // for a page that is not local.
  const Case cases[] = {
      {"window|set_title", "main", true, "error: Command window|set_title not allowed by ACL"},
      {"webview|set_webview_zoom", "detached-1", true, "error: Command webview|set_webview_zoom not allowed by ACL"},
      {"vault|remove_store_record", "main", true, "error: Command vault|remove_store_record not allowed by ACL"},
      {"os|platform", "main", true, "error: Command os|platform not allowed by ACL"},
      {"dialog|message", "main", true, "error: Command dialog|message not allowed by ACL"},
      {"log|log", "main", true, "error: Command log|log not allowed by ACL"},
      {"fs|read_text_file", "main", true, "error: Command fs|read_text_file not allowed by ACL"},
      {"window|show", "other", true, "error: Command window|show not allowed by ACL"},
      {"store|get", "main", false, "error: Command store|get not allowed by ACL"},
      {"window|no_such_command", "main", true, "error: Command window|no_such_command not found"},
      {"nosuchfamily|show", "main", true, "error: Command nosuchfamily|show not found"},
      // Granted, with no handler in a bare router: the host's own refusal, past the ACL.
      {"menu|new", "main", true, "error: La commande menu|new n'est pas prise en charge par cet hôte"},
  };
  for (const Case& c : cases) EXPECT_EQ(route(c.command, c.label, c.local), c.answer) << c.command << " " << c.label;
}

// Small manifests that reach the resolver's paths: core:default points to window:default in
// another family, the set loop lists itself, and opener's permission bad names open_path although
// its commands hold only open_url. That last one keeps the document from resolving until the
// caller erases opener.
json document(json capability) {
  return {{"manifests",
           {{"window", {{"commands", {"show", "hide", "title"}}, {"sets", {{"default", {"allow-show", "allow-title"}}, {"loop", {"loop"}}}}}},
            {"core", {{"sets", {{"default", {"window:default"}}}}}},
            {"opener", {{"commands", {"open_url"}}, {"permissions", {{"bad", {{"allow", {"open_path"}}}}}}}}}},
          {"capability", capability}};
}

TEST(Permissions, TheResolverRefusesWhatTheManifestsDoNotHave) {
  struct Case { json permissions; const char* refusal; };
  // In order: the family exists but has no close command, the family is absent, no family stands
  // before a colon, and the set leads back to itself, which has to be detected or its expansion
  // would never end.
  const Case cases[] = {
      {{"window:allow-close"}, "unknown permission window:allow-close"},
      {{"menu:default"}, "unknown permission family menu in menu:default"},
      {{"default"}, "the capability's default names no family"},
      {{"window:loop"}, "the permission sets around window:loop contain themselves"},
  };
  for (const Case& c : cases) {
    json doc = document({{"windows", {"main"}}, {"permissions", c.permissions}});
    // Left in, the opener manifest would be refused for its bad permission, as the last check of
    // this test shows, and hide the refusal the case is after.
    doc["manifests"].erase("opener");
    auto resolved = resolveCommandGrants(doc);
    ASSERT_FALSE(resolved.ok()) << c.refusal;
    EXPECT_EQ(resolved.error().message, c.refusal);
  }
  // The capability asks for nothing here, so the refusal proves that a manifest's permissions are
  // checked even when none of them is used.
  auto badPermission = resolveCommandGrants(document({{"windows", {"main"}}, {"permissions", json::array()}}));
  ASSERT_FALSE(badPermission.ok());
  EXPECT_EQ(badPermission.error().message, "permission opener:bad names open_path, which opener does not have");
}

TEST(Permissions, ADenialWinsOverAGrant) {
  // core:default expands through window:default to allow-show and allow-title, and allow-hide adds
  // the third command. title is thus allowed by a nested set and denied directly.
  json doc = document({{"windows", {"main", "detached-*"}}, {"permissions", {"core:default", "window:allow-hide", "window:deny-title"}}});
  doc["manifests"].erase("opener");
  auto table = resolveCommandGrants(doc);
  ASSERT_TRUE(table.ok()) << table.error().message;
  // nullopt means allowed; a refusal comes back as its message. detached-7 gets in through the
  // star of detached-*.
  EXPECT_EQ(checkGrant(*table, "window|show", "detached-7", true), std::nullopt);
  EXPECT_EQ(checkGrant(*table, "window|hide", "main", true), std::nullopt);
  EXPECT_EQ(checkGrant(*table, "window|title", "main", true), "Command window|title not allowed by ACL");
  // print-host is one of the app's windows, but this capability does not list it: the table passed
  // in decides, not the app's own.
  EXPECT_EQ(checkGrant(*table, "window|show", "print-host", true), "Command window|show not allowed by ACL");
}

}  // namespace
}  // namespace vorlane::desktop::permissions_test
