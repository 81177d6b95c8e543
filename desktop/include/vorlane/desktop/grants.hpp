// Which commands of the shell's families each window may call. The permission manifests of
// the families and the capability of the app's windows are data (desktop/permissions.json),
// resolved once into the grant table checked on every call of the command bridge. Keys are
// "<family>|<command>".
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/result.hpp"

namespace vorlane::desktop {

struct CommandGrantTable {
  // The allowed commands, each with the number of grants naming it (the capability names
  // some twice; one is enough).
  std::map<std::string, std::size_t, std::less<>> allowed;
  // Commands a granted permission denies: refused whatever allows them.
  std::set<std::string, std::less<>> denied;
  // Every command of every family's manifest, granted or not.
  std::set<std::string, std::less<>> known;
  // The window label patterns every grant applies to, on the app's own pages only.
  std::vector<std::string> windowPatterns;
  // By family: the scopes of the permissions granted, {"allow": [...], "deny": [...]}.
  std::map<std::string, nlohmann::json, std::less<>> globalScopes;
};

// Resolves a manifests-and-capability document (the shape of permissions.json). An unknown
// permission or set, a permission naming a command its family does not have, or sets that
// contain themselves are refused, named.
Result<CommandGrantTable> resolveCommandGrants(const nlohmann::json& document);

// The host's own table, resolved from permissions.json on first use.
const CommandGrantTable& commandGrants();
const nlohmann::json& permissionManifests();

// Glob match where "*" stands for any run of characters.
bool labelMatches(std::string_view pattern, std::string_view label);

bool isKnownCommand(std::string_view key);

// Nothing when the call is allowed, else the refusal text.
std::optional<std::string> checkGrant(const CommandGrantTable& table, std::string_view key, std::string_view windowLabel,
                                      bool localPage);
std::optional<std::string> checkGrant(std::string_view key, std::string_view windowLabel, bool localPage);

// The URL opener's address scope (its family's global scope): http, https, mailto and tel.
bool openerAllows(std::string_view url);

}  // namespace vorlane::desktop
