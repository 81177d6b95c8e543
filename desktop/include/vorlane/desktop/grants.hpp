// Which commands of the shell's families each window may call: constant data checked on every
// call of the command bridge. Keys are "<family>|<command>".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlane::desktop {

struct FamilyGrant {
  std::string_view family;
  std::span<const std::string_view> commands;
};

// The granted commands, by family (136 in all).
std::span<const FamilyGrant> grantedFamilies();

// Commands that exist in a family but are granted to no window.
std::span<const FamilyGrant> ungrantedFamilies();

// The window label patterns every grant applies to.
std::span<const std::string_view> grantedWindowPatterns();

// Glob match where "*" stands for any run of characters.
bool labelMatches(std::string_view pattern, std::string_view label);

bool isKnownCommand(std::string_view key);

// Nothing when the call is allowed, else the refusal text.
std::optional<std::string> checkGrant(std::string_view key, std::string_view windowLabel, bool localPage);

// The URL opener's address scope: http, https, mailto and tel only.
bool openerAllows(std::string_view url);

}  // namespace vorlane::desktop
