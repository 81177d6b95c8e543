// The command manifest (desktop/commands.json, compiled in): every command the host answers,
// with its arguments, its answer and its grant. The page's typed bridge is generated from the
// same file, so the registry, the grants and the page are all checked against one list.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::desktop {

class CommandRouter;

// The parsed manifest: {"shapes": {...}, "commands": {"<name>": {"grant", "args"?, "answer"}}}.
const nlohmann::json& commandManifest();

// Nothing when the value has the manifest type, else where and how it differs.
std::optional<std::string> typeMismatch(const nlohmann::json& type, const nlohmann::json& value);

// A call's arguments against the command's: missing or unknown keys, wrong kinds.
std::optional<std::string> argumentMismatch(std::string_view command, const nlohmann::json& args);

// A command's answer against its manifest answer type.
std::optional<std::string> answerMismatch(std::string_view command, const nlohmann::json& answer);

// How the router's registered commands and the grants differ from the manifest, and any type
// in the manifest that names no shape; empty when they agree.
std::vector<std::string> manifestProblems(const CommandRouter& router);

}  // namespace vorlane::desktop
