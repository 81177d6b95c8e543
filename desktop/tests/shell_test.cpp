// Tables of the host's portable rules: dispatcher names, grants, asset lookup, window records.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "vorlane/desktop/commands.hpp"
#include "vorlane/desktop/context.hpp"
#include "vorlane/desktop/grants.hpp"

namespace vorlane::desktop {
namespace {

using nlohmann::json;

// Routes one call and waits (bounded) for its one answer: the value's JSON text, or "error: <text>".
std::string route(const CommandRouter& router, std::string name, json args = json::object(),
                  std::string label = "main", bool local = true) {
  // The callback holds the promise together with this function, so a late answer still has
  // somewhere to go after "no answer" was returned.
  auto answer = std::make_shared<std::promise<std::string>>();
  std::future<std::string> done = answer->get_future();
  CommandCall call;
  call.name = std::move(name);
  call.args = std::move(args);
  call.windowLabel = std::move(label);
  call.localPage = local;
  call.responder = Responder([answer](Result<std::string> r) { answer->set_value(r ? *r : "error: " + r.error().message); });
  router.handle(std::move(call));
  if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return "no answer";
  return done.get();
}

// A router without a platform has no window to print and no printer.
const std::string kNoPrintHost = "error: Fenêtre d'impression 'print-host' introuvable";
// Complete, well-typed arguments, so a refusal in the tests using them comes from the name, the
// page or the missing window.
const json kPrintArgs = {{"windowLabel", "print-host"}, {"printerName", ""}, {"copies", 1}};

TEST(Dispatcher, RoutesOnlyTheExactNames) {
  CommandRouter router;
  struct Case { std::string name; std::string expected; };
  // A name is matched whole and by case: a capital, a trailing blank or a missing letter gives
  // "not found". The blank is kept in the text, hence the two blanks in that answer. list_printers
  // answers an empty list, not an error, and ignores the print arguments it is handed.
  const Case cases[] = {
      {"print_silent", kNoPrintHost},
      {"list_printers", "[]"},
      {"Print_silent", "error: Command Print_silent not found"},
      {"print_silent ", "error: Command print_silent  not found"},
      {"list_printer", "error: Command list_printer not found"},
      {"", "error: Command  not found"},
  };
  for (const Case& c : cases) EXPECT_EQ(route(router, c.name, kPrintArgs), c.expected) << c.name;
}

TEST(Dispatcher, ArgumentErrorsNameTheKeyAndTheCommand) {
  CommandRouter router;
  struct Case { json args; std::string expected; };
  // With everything missing, windowLabel is the key reported. 4294967296 is one more than a u32
  // holds and must be refused rather than wrap to 0; -1 must not wrap either. The label "x" names
  // no window, yet copies is the complaint, so arguments are read before the window is looked up.
  const Case cases[] = {
      {json::object(), "error: invalid args `windowLabel` for command `print_silent`: missing required key windowLabel"},
      {{{"windowLabel", 3}, {"printerName", ""}, {"copies", 1}},
       "error: invalid args `windowLabel` for command `print_silent`: invalid type: number, expected a string"},
      {{{"windowLabel", "x"}, {"printerName", ""}, {"copies", -1}},
       "error: invalid args `copies` for command `print_silent`: invalid type: number, expected u32"},
      {{{"windowLabel", "x"}, {"printerName", ""}, {"copies", 4294967296ull}},
       "error: invalid args `copies` for command `print_silent`: invalid type: number, expected u32"},
  };
  for (const Case& c : cases) EXPECT_EQ(route(router, "print_silent", c.args), c.expected) << c.args.dump();
}

TEST(Dispatcher, PrintingIsRefusedToRemotePagesButOpenToEveryLocalWindow) {
  CommandRouter router;
  // "other" matches no window pattern of the capability, yet it gets past the permission check and
  // fails later, on the missing print window. A remote page is stopped earlier, even under the
  // label main.
  EXPECT_EQ(route(router, "print_silent", kPrintArgs, "other", true), kNoPrintHost);
  EXPECT_EQ(route(router, "print_silent", kPrintArgs, "main", false), "error: Command print_silent not allowed by ACL");
  EXPECT_EQ(route(router, "list_printers", {}, "main", false), "error: Command list_printers not allowed by ACL");
}

TEST(Grants, WindowPatternsAndOrigins) {
  struct Case { std::string label; bool local; bool allowed; };
  // A star takes any rest, an empty one included, so "detached-" is allowed. Names without a star
  // must match whole: mainx and print-host2 fail, and xdetached-1 shows that a pattern is anchored
  // at the start. A page that is not local is refused even under a matching label.
  const Case cases[] = {
      {"main", true, true},        {"detached-1", true, true},  {"detached-2", true, true},
      {"detached-xyz", true, true}, {"detached-", true, true},  {"print-host", true, true},
      {"other", true, false},      {"mainx", true, false},      {"xdetached-1", true, false},
      {"print-host2", true, false}, {"", true, false},
      {"main", false, false},      {"detached-1", false, false}, {"print-host", false, false},
  };
  for (const Case& c : cases) {
    // Four granted commands from different families, so the label and the origin alone decide the
    // outcome.
    for (const char* key : {"window|show", "app|version", "fs|write_text_file", "webview|create_webview_window"}) {
      EXPECT_EQ(!checkGrant(key, c.label, c.local).has_value(), c.allowed) << key << " " << c.label << " " << c.local;
    }
  }
  EXPECT_EQ(checkGrant("window|show", "other", true).value(), "Command window|show not allowed by ACL");
}

TEST(Grants, UrlOpenerScope) {
  struct Case { const char* url; bool allowed; };
  // An address must match one of the scope's url patterns. "https:" has the right scheme but lacks
  // the two slashes of its pattern, so it fails like the schemes that are not listed.
  const Case cases[] = {{"https://example.org/a", true}, {"http://example.org", true}, {"mailto:a@b.fr", true},
                        {"tel:+33123456789", true},      {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
                        {"ftp://x", false},              {"https:", false},             {"vorlane://localhost/", false}};
  for (const Case& c : cases) EXPECT_EQ(openerAllows(c.url), c.allowed) << c.url;
}

TEST(Assets, LookupFallsBackToThePageDocument) {
  const AssetTable table = embeddedAssetTable();
  struct Case { std::string path; std::string expected; bool fellBack; };
  // The query is cut off, a missing leading slash is added and "index" finds /index.html without a
  // fallback. A path with no asset, even one that looks like a script, gives the page with
  // fellBack set, so the caller can tell the two apart.
  const Case cases[] = {
      {"", "/index.html", false},          {"/", "/index.html", false},
      {"/?printhost=true", "/index.html", false}, {"/index.html", "/index.html", false},
      {"index", "/index.html", false},     {"/logo-vorlane.svg", "/logo-vorlane.svg", false},
      {"/logo-vorlane.svg?v=2", "/logo-vorlane.svg", false},
      {"/x/y", "/index.html", true},       {"/nothing.js", "/index.html", true},
  };
  for (const Case& c : cases) {
    const AssetLookup found = lookupAsset(table, c.path);
    ASSERT_NE(found.asset, nullptr) << c.path;
    EXPECT_EQ(found.asset->path, c.expected) << c.path;
    EXPECT_EQ(found.fellBack, c.fellBack) << c.path;
  }
}

TEST(Assets, ServedBytesAreTheDecompressedFile) {
  const AssetTable table = embeddedAssetTable();
  const EmbeddedAsset* logo = table.find("/logo-vorlane.svg");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->mime, "image/svg+xml");
  auto svg = decompressAsset(*logo);
  ASSERT_TRUE(svg.ok());
  EXPECT_EQ(svg->size(), logo->size);
  // rfind from position 0 can match only at the start, so this tests the first bytes and not
  // whether the tag occurs somewhere.
  EXPECT_EQ(svg->rfind("<svg", 0), 0u);
  EXPECT_LT(logo->compressed.size(), logo->size);
  // The build hashed the page's one inline script for the security policy.
  EXPECT_EQ(table.scriptHashes.size(), 1u);

  // Half a compressed stream must be reported as an error, not returned as a shorter file. The cut
  // is made on a copy, which leaves the table's entry as it was.
  EmbeddedAsset broken = *logo;
  broken.compressed = broken.compressed.substr(0, broken.compressed.size() / 2);
  EXPECT_FALSE(decompressAsset(broken).ok());
}

TEST(WindowConfig, DefaultsAndTheMainWindow) {
  // An empty object is a valid configuration, and what it leaves out takes the defaults checked
  // below. Limits that are not given stay without a value, not at 0.
  auto w = parseWindowConfig(json::object());
  ASSERT_TRUE(w.ok());
  EXPECT_EQ(w->label, "main");
  EXPECT_EQ(w->url, "index.html");
  EXPECT_EQ(w->width, 800);
  EXPECT_EQ(w->height, 600);
  EXPECT_FALSE(w->center);
  EXPECT_TRUE(w->visible && w->decorations && w->resizable && w->closable && w->focus && w->shadow);
  EXPECT_FALSE(w->minWidth.has_value());
  EXPECT_FALSE(w->devtools.has_value());
  EXPECT_EQ(w->titleBarStyle, "visible");

  const WindowConfig main = mainWindowConfig();
  EXPECT_EQ(main.label, "main");
  EXPECT_TRUE(main.center);
  EXPECT_EQ(main.width, 1600);
  EXPECT_EQ(main.height, 1000);
  EXPECT_EQ(main.minWidth, 800);
  EXPECT_EQ(main.minHeight, 600);
  EXPECT_FALSE(main.visible);
  EXPECT_FALSE(main.decorations);
  // devtools is optional, so unset and false are different; this passes only for a set value of
  // true.
  EXPECT_EQ(main.devtools, true);
  EXPECT_EQ(main.titleBarStyle, "overlay");
  EXPECT_FALSE(main.theme.has_value());
}

TEST(WindowConfig, CamelAndKebabKeys) {
  // Both spellings of a key have to reach the same field, and each check reads the field its input
  // sets. Unknown keys are ignored, not refused.
  struct Case { json input; std::function<bool(const WindowConfig&)> check; };
  const Case cases[] = {
      {{{"minWidth", 900}}, [](const WindowConfig& w) { return w.minWidth == 900.0; }},
      {{{"min-width", 900}}, [](const WindowConfig& w) { return w.minWidth == 900.0; }},
      {{{"max-height", 700}}, [](const WindowConfig& w) { return w.maxHeight == 700.0; }},
      {{{"always-on-top", true}}, [](const WindowConfig& w) { return w.alwaysOnTop; }},
      {{{"skipTaskbar", true}}, [](const WindowConfig& w) { return w.skipTaskbar; }},
      {{{"title-bar-style", "overlay"}}, [](const WindowConfig& w) { return w.titleBarStyle == "overlay"; }},
      {{{"label", "detached-1"}, {"url", "/?detached=1"}, {"title", "Clients"}, {"width", 900}, {"height", 700},
        {"decorations", false}, {"visible", false}},
       [](const WindowConfig& w) {
         // The second half reads fields the input does not give: they must keep their defaults
         // beside the ones that were set.
         return w.label == "detached-1" && w.url == "/?detached=1" && w.width == 900 && !w.decorations && !w.visible &&
                w.resizable && w.closable && w.shadow && w.focus;
       }},
      {{{"unknownKey", 1}, {"preventOverflow", true}}, [](const WindowConfig& w) { return w.width == 800; }},
  };
  for (const Case& c : cases) {
    auto w = parseWindowConfig(c.input);
    ASSERT_TRUE(w.ok()) << c.input.dump();
    EXPECT_TRUE(c.check(*w)) << c.input.dump();
  }
  // A wrong type fails the whole configuration and is not converted: 1 is not taken for true, nor
  // true for a number, and the top level must be an object.
  for (const json& bad : {json{{"width", "wide"}}, json{{"visible", 1}}, json{{"min-width", true}}, json::array()}) {
    EXPECT_FALSE(parseWindowConfig(bad).ok()) << bad.dump();
  }
}

TEST(Context, IdentityAndPackage) {
  const ApplicationContext ctx = applicationContext(embeddedAssetTable());
  EXPECT_EQ(ctx.configuration.productName, "Vorlane2");
  EXPECT_EQ(ctx.configuration.version, "2026.9.6");
  EXPECT_EQ(ctx.configuration.identifier, "com.vorlane.Vorlane-erp");
  ASSERT_EQ(ctx.configuration.windows.size(), 1u);
  // The numbers have to agree with the version text 2026.9.6, so a new version changes both places
  // here.
  EXPECT_EQ(ctx.package.version.major, 2026u);
  EXPECT_EQ(ctx.package.version.minor, 9u);
  EXPECT_EQ(ctx.package.version.patch, 6u);
  EXPECT_EQ(ctx.configuration.pluginSettings["updater"]["windows"]["installMode"], "quiet");
}

TEST(LocalServiceRoots, OnlyAddressesOnThisMachinePointThePageElsewhere) {
  struct Case {
    // No value means the address was not set. With neither set the result is an empty script,
    // which is a success and differs from "error".
    std::optional<std::string> business, auth;
    std::string expected;  // the script, or "error"
  };
  // A missing auth address is derived from the business one: scheme, host and port 8710 stay and
  // the path /api/ becomes /auth/. A missing final slash is added. The host is compared whole, so
  // one that merely begins like a local address is refused; a port such as 80x is refused too, and
  // one refused address refuses both. In the last case the quote is escaped, so the text after it
  // stays inside the string.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, ""},
      {"http://127.0.0.1:8710/api/", std::nullopt,
       R"(window.__VORLANE_SERVICE_ROOTS__ = {"authApiUrl":"http://127.0.0.1:8710/auth/","businessApiUrl":"http://127.0.0.1:8710/api/"};)"},
      {"https://localhost:9/api", "http://[::1]:7/auth",
       R"(window.__VORLANE_SERVICE_ROOTS__ = {"authApiUrl":"http://[::1]:7/auth/","businessApiUrl":"https://localhost:9/api/"};)"},
      {"http://example.com/api/", std::nullopt, "error"},
      {"http://127.0.0.1.example.com/api/", std::nullopt, "error"},
      {"http://127.0.0.1:80x/api/", std::nullopt, "error"},
      {"ftp://127.0.0.1/api/", std::nullopt, "error"},
      {"http://127.0.0.1:8710/api/", "https://auth.example.com/", "error"},
      {"http://127.0.0.1:1/\"};alert(1);//", std::nullopt,
       R"(window.__VORLANE_SERVICE_ROOTS__ = {"authApiUrl":"http://127.0.0.1:1/auth/","businessApiUrl":"http://127.0.0.1:1/\"};alert(1);//"};)"},
  };
  for (const Case& c : cases) {
    const auto script = localServiceRootsScript(c.business, c.auth);
    EXPECT_EQ(script ? *script : "error", c.expected) << c.business.value_or("-") << " " << c.auth.value_or("-");
  }
}

}  // namespace
}  // namespace vorlane::desktop
