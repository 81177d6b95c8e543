// The command grants, resolved from the families' permission manifests and the capability of
// the app's windows (desktop/permissions.json, compiled in).
#include "vorlane/desktop/grants.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vorlane::desktop {

// Turns a JSON document of permission manifests and one window capability into a flat table of
// command grants, then answers access questions from that table. Families are read first; each
// reference in the capability is then expanded through sets down to single permissions, whose
// commands are gathered under "family|command" keys. The process-wide table is built on first use
// and kept, while checkGrant can also work on a table passed to it. A denied command stays refused
// however many permissions allow it.
std::string_view permissionManifestsText();  // generated from permissions.json

using nlohmann::json;

namespace {

struct Permission {
  std::vector<std::string> allow, deny;
  json scope;  // {"allow": [...], "deny": [...]} or null
};

// Set members are kept as unresolved references to permissions or to other sets; expand looks them
// up later, so a wrong one is reported only when a granted set reaches it.
struct Family {
  std::vector<std::string> commands;
  std::map<std::string, Permission, std::less<>> permissions;
  std::map<std::string, std::vector<std::string>, std::less<>> sets;
};

std::string kebab(std::string_view command) {
  std::string out(command);
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

// Anything but an array gives an empty list, and items that are not strings are dropped without an
// error.
std::vector<std::string> strings(const json& list) {
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const json& item : list)
    if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

Result<std::map<std::string, Family, std::less<>>> readFamilies(const json& manifests) {
  std::map<std::string, Family, std::less<>> families;
  if (!manifests.is_object()) return invalidArgument("the manifests are not an object");
  for (const auto& [name, manifest] : manifests.items()) {
    Family family;
    family.commands = strings(manifest.value("commands", json::array()));
    for (const std::string& command : family.commands) {
      // Each command gets two implied permissions: "read_file" yields "allow-read-file" and
      // "deny-read-file". They are added before the declared ones, so a declared permission with
      // the same id replaces the implied one below.
      family.permissions["allow-" + kebab(command)].allow = {command};
      family.permissions["deny-" + kebab(command)].deny = {command};
    }
    // Named, not iterated as temporaries: the range would outlive them.
    const json permissions = manifest.value("permissions", json::object());
    const json sets = manifest.value("sets", json::object());
    for (const auto& [id, p] : permissions.items()) {
      Permission permission{strings(p.value("allow", json::array())), strings(p.value("deny", json::array())), p.value("scope", json())};
      // Both lists may name only the family's own commands, so a misspelt command fails the whole
      // load instead of granting nothing unnoticed.
      for (const auto* list : {&permission.allow, &permission.deny})
        for (const std::string& command : *list)
          if (std::find(family.commands.begin(), family.commands.end(), command) == family.commands.end())
            return invalidArgument("permission " + name + ":" + id + " names " + command + ", which " + name + " does not have");
      family.permissions[id] = std::move(permission);
    }
    for (const auto& [id, members] : sets.items()) family.sets[id] = strings(members);
    families[name] = std::move(family);
  }
  return families;
}

// The permissions a permission or set stands for, as (family, permission).
Status expand(const std::map<std::string, Family, std::less<>>& families, const std::string& reference, const std::string& from,
              int depth, std::vector<std::pair<std::string, const Permission*>>& out) {
  // A reference without a colon belongs to the family of the set that holds it: "read" inside a
  // set of "fs" means "fs:read".
  const auto colon = reference.find(':');
  const std::string familyName = colon == std::string::npos ? from : reference.substr(0, colon);
  const std::string id = colon == std::string::npos ? reference : reference.substr(colon + 1);
  // Sets that include each other would recurse forever; nesting past depth 16 is taken as such a
  // cycle.
  if (depth > 16) return invalidArgument("the permission sets around " + familyName + ":" + id + " contain themselves");
  auto family = families.find(familyName);
  if (family == families.end()) return invalidArgument("unknown permission family " + familyName + " in " + reference);
  // Permissions are looked up before sets, so a permission hides a set of the same id.
  if (auto p = family->second.permissions.find(id); p != family->second.permissions.end()) {
    // The pointer leads into the families map, which must stay alive and unchanged while the
    // collected list is in use.
    out.emplace_back(familyName, &p->second);
    return okStatus();
  }
  auto set = family->second.sets.find(id);
  if (set == family->second.sets.end()) return invalidArgument("unknown permission " + familyName + ":" + id);
  for (const std::string& member : set->second)
    if (Status s = expand(families, member, familyName, depth + 1, out); !s) return s;
  return okStatus();
}

}  // namespace

Result<CommandGrantTable> resolveCommandGrants(const json& document) {
  auto families = readFamilies(document.value("manifests", json()));
  if (!families) return families.error();
  CommandGrantTable table;
  // Every command of every family is recorded as known, granted or not, which keeps "unknown"
  // distinct from "refused".
  for (const auto& [name, family] : *families)
    for (const std::string& command : family.commands) table.known.insert(name + "|" + command);
  const json capability = document.value("capability", json::object());
  table.windowPatterns = strings(capability.value("windows", json::array()));
  std::vector<std::pair<std::string, const Permission*>> granted;
  for (const std::string& reference : strings(capability.value("permissions", json::array()))) {
    // At the top level there is no enclosing set to supply a family, so the reference must name
    // its own.
    if (reference.find(':') == std::string::npos) return invalidArgument("the capability's " + reference + " names no family");
    if (Status s = expand(*families, reference, "", 0, granted); !s) return s.error();
  }
  for (const auto& [family, permission] : granted) {
    // The value counts how many granted permissions allow the command: one reached through two
    // sets counts 2. Checks only ask whether the key is present.
    for (const std::string& command : permission->allow) ++table.allowed[family + "|" + command];
    for (const std::string& command : permission->deny) table.denied.insert(family + "|" + command);
    if (!permission->scope.is_object()) continue;
    // Scopes are merged per family, not per command, so the entries of one granted permission also
    // apply to the family's others.
    json& scope = table.globalScopes[family];
    // A new entry starts as null. Creating both sides at once lets readers index "allow" and
    // "deny" without testing for them.
    if (scope.is_null()) scope = {{"allow", json::array()}, {"deny", json::array()}};
    for (const char* side : {"allow", "deny"}) {
      const json values = permission->scope.value(side, json::array());
      for (const json& value : values) scope[side].push_back(value);
    }
  }
  return table;
}

const json& permissionManifests() {
  static const json document = json::parse(permissionManifestsText());
  return document;
}

const CommandGrantTable& commandGrants() {
  // The static is initialised once, on the first call, even when several threads arrive together.
  static const CommandGrantTable table = [] {
    auto resolved = resolveCommandGrants(permissionManifests());
    if (!resolved) {
      // The build's own data: a fault here would leave every window without its commands.
      std::fprintf(stderr, "desktop/permissions.json: %s\n", resolved.error().message.c_str());
      std::abort();
    }
    return std::move(*resolved);
  }();
  return table;
}

// A star matches any run of characters, including none. On a mismatch the last star takes one more
// character and matching resumes after it: with "*b" against "abb" the star first takes "a", then
// "ab" once a "b" is left over.
bool labelMatches(std::string_view pattern, std::string_view label) {
  // Iterative glob with one backtrack point, enough for "*" alone.
  std::size_t p = 0, l = 0, star = std::string_view::npos, mark = 0;
  while (l < label.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = l;
    } else if (p < pattern.size() && pattern[p] == label[l]) {
      ++p, ++l;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      l = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Once the label is used up, only trailing stars may remain in the pattern, so "main" does not
  // match "main-1".
  return p == pattern.size();
}

bool isKnownCommand(std::string_view key) { return commandGrants().known.count(key) > 0; }

std::optional<std::string> checkGrant(const CommandGrantTable& table, std::string_view key, std::string_view windowLabel,
                                      bool localPage) {
  const bool windowGranted = std::any_of(table.windowPatterns.begin(), table.windowPatterns.end(),
                                         [&](const std::string& p) { return labelMatches(p, windowLabel); });
  // An empty result means permission. All four conditions must hold, and a key the table has never
  // seen gets the same refusal as a denied one.
  if (localPage && windowGranted && table.allowed.count(key) && !table.denied.count(key)) return std::nullopt;
  return "Command " + std::string(key) + " not allowed by ACL";
}

std::optional<std::string> checkGrant(std::string_view key, std::string_view windowLabel, bool localPage) {
  return checkGrant(commandGrants(), key, windowLabel, localPage);
}

bool openerAllows(std::string_view url) {
  auto scope = commandGrants().globalScopes.find("opener");
  // Without a granted scope for the family, no address is allowed.
  if (scope == commandGrants().globalScopes.end()) return false;
  auto matches = [&](const char* side) {
    for (const json& entry : scope->second[side])
      if (entry.is_object() && entry.value("url", json()).is_string() && labelMatches(entry["url"].get<std::string>(), url))
        return true;
    return false;
  };
  return matches("allow") && !matches("deny");
}

}  // namespace vorlane::desktop
