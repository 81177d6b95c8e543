// The command manifest: its reading, the type checker of arguments and answers, and the
// comparison with the router's registry and the grant tables.
#include "vorlane/desktop/manifest.hpp"

#include <set>

#include "vorlane/desktop/commands.hpp"
#include "vorlane/desktop/grants.hpp"

namespace vorlane::desktop {

std::string_view commandManifestText();  // generated from commands.json

using nlohmann::json;

// The text is parsed on the first call and kept in a function-local static, whose set-up C++ runs
// once even when threads race for it. References and pointers into the manifest therefore stay
// valid for the rest of the run. Text that is not JSON makes json::parse throw, and the next call
// tries again.
const json& commandManifest() {
  static const json manifest = json::parse(commandManifestText());
  return manifest;
}

namespace {

// The const operator[] cannot insert a missing key, so the manifest must have a top-level "shapes"
// record; the same holds for "commands" below.
const json& shapes() { return commandManifest()["shapes"]; }

// The result points into the static manifest, so nobody frees it; null means that the manifest
// does not know the command.
const json* commandEntry(std::string_view command) {
  const json& commands = commandManifest()["commands"];
  auto it = commands.find(std::string(command));
  return it == commands.end() ? nullptr : &*it;
}

// Numbers are shown with their value, since a range may be what failed: 300 for a byte reads
// "integer 300". Other kinds give just their type name, which keeps the content of strings and
// records out of the message.
std::string kindOf(const json& value) {
  if (value.is_number_integer()) return "integer " + value.dump();
  if (value.is_number()) return "number " + value.dump();
  return value.type_name();
}

std::string at(const std::string& path) { return path.empty() ? "the value" : path; }

// Returns nothing when the value fits, otherwise a text for the first misfit found. A type is a
// string (a name or names joined by '|'), a one-element array or a record, and the function calls
// itself for each nested part. The path grows on the way down, as in "args.items[2].name", so that
// the message points at the exact place.
std::optional<std::string> misfit(const json& type, const json& value, const std::string& path) {
  if (type.is_string()) {
    const std::string name = type.get<std::string>();
    // Alternatives are tried from left to right and the first that fits ends the search. Their own
    // messages are dropped in favour of one that names the whole union: 5 against "string|null"
    // gives "expected string|null, got integer 5".
    if (name.find('|') != std::string::npos) {
      std::size_t start = 0;
      for (;;) {
        const std::size_t bar = name.find('|', start);
        if (!misfit(json(name.substr(start, bar - start)), value, path)) return std::nullopt;
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
      return at(path) + ": expected " + name + ", got " + kindOf(value);
    }
    // A JSON integer may be held as signed or unsigned, so u32 has a test for each: 4294967295
    // fits and 4294967296 does not. The number 1.0 is held as a float and fits "number" but not
    // "integer". Primitive names are compared before shapes, so a shape with a primitive's name
    // would not be reached.
    bool fits = false;
    if (name == "null") fits = value.is_null();
    else if (name == "boolean") fits = value.is_boolean();
    else if (name == "number") fits = value.is_number();
    else if (name == "integer") fits = value.is_number_integer();
    else if (name == "u32")
      fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= 0xffffffffull
             : value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 0xffffffffll;
    else if (name == "byte") fits = value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 255;
    else if (name == "string") fits = value.is_string();
    else if (name == "object") fits = value.is_object();
    else if (name == "any") fits = true;
    else if (auto shape = shapes().find(name); shape != shapes().end()) return misfit(*shape, value, path);
    else return at(path) + ": the manifest names no type " + name;
    if (fits) return std::nullopt;
    return at(path) + ": expected " + name + ", got " + kindOf(value);
  }
  if (type.is_array()) {
    if (!value.is_array()) return at(path) + ": expected an array, got " + kindOf(value);
    // Each element is held against the single element type, and an empty array fits whatever that
    // type is.
    for (std::size_t i = 0; i < value.size(); ++i)
      if (auto m = misfit(type.at(0), value[i], path + "[" + std::to_string(i) + "]")) return m;
    return std::nullopt;
  }
  if (!value.is_object()) return at(path) + ": expected an object, got " + kindOf(value);
  std::set<std::string> known;
  for (const auto& [declared, fieldType] : type.items()) {
    // A trailing '?' marks the key as optional and is not part of its name: "title?" declares the
    // key title. The key may be absent, but when present its value must still fit, so null passes
    // just where the type allows it.
    const bool optional = !declared.empty() && declared.back() == '?';
    const std::string key = optional ? declared.substr(0, declared.size() - 1) : declared;
    known.insert(key);
    const std::string inner = path.empty() ? key : path + "." + key;
    auto it = value.find(key);
    if (it == value.end()) {
      if (optional) continue;
      return at(path) + ": missing key " + key;
    }
    if (auto m = misfit(fieldType, *it, inner)) return m;
  }
  // Records are closed: a key that the type does not declare is a misfit. This runs after the
  // declared fields, so a missing or wrong field is reported before a surplus one.
  for (const auto& [key, ignored] : value.items())
    if (!known.count(key)) return at(path) + ": unexpected key " + key;
  return std::nullopt;
}

// Every name a type uses must be a primitive or a shape.
void collectTypeProblems(const json& type, const std::string& where, std::vector<std::string>& out) {
  static const std::set<std::string> primitives = {"null", "boolean", "number", "integer", "u32", "byte", "string", "object", "any"};
  if (type.is_string()) {
    const std::string names = type.get<std::string>();
    std::size_t start = 0;
    for (;;) {
      const std::size_t bar = names.find('|', start);
      const std::string name = names.substr(start, bar - start);
      // Each part of a union is looked up on its own, so "string|Foo" reports Foo alone. A shape's
      // name is not followed into its definition, so shapes that refer to themselves cannot loop
      // here; manifestProblems passes over every shape separately.
      if (!primitives.count(name) && !shapes().contains(name)) out.push_back(where + ": unknown type " + name);
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
  } else if (type.is_array()) {
    if (type.size() != 1) out.push_back(where + ": an array type has one element type");
    else collectTypeProblems(type[0], where + "[]", out);
  } else if (type.is_object()) {
    for (const auto& [key, inner] : type.items()) collectTypeProblems(inner, where + "." + key, out);
  } else {
    out.push_back(where + ": a type is a name, [type] or {key: type}");
  }
}

}  // namespace

std::optional<std::string> typeMismatch(const json& type, const json& value) { return misfit(type, value, ""); }

std::optional<std::string> argumentMismatch(std::string_view command, const json& args) {
  const json* entry = commandEntry(command);
  if (!entry) return "the manifest has no command " + std::string(command);
  // A command without "args" is held against an empty record, so it accepts {} and refuses any
  // key.
  return misfit(entry->value("args", json::object()), args, "args");
}

std::optional<std::string> answerMismatch(std::string_view command, const json& answer) {
  const json* entry = commandEntry(command);
  if (!entry) return "the manifest has no command " + std::string(command);
  // at() throws when the entry has no "answer"; manifestProblems reports such entries.
  return misfit(entry->at("answer"), answer, "answer");
}

// Compares both ways, registry against manifest and manifest against registry, and gathers all
// problems instead of stopping at the first. An empty list means that the two agree.
std::vector<std::string> manifestProblems(const CommandRouter& router) {
  std::vector<std::string> problems;
  const json& commands = commandManifest()["commands"];
  const std::vector<std::string> registered = router.registeredCommands();
  const std::set<std::string> registeredSet(registered.begin(), registered.end());
  for (const std::string& name : registered)
    if (!commands.contains(name)) problems.push_back(name + ": registered but not in the manifest");
  for (const auto& [shape, type] : shapes().items()) collectTypeProblems(type, "shape " + shape, problems);
  for (const auto& [name, entry] : commands.items()) {
    if (!registeredSet.count(name)) problems.push_back(name + ": in the manifest but not registered");
    if (!entry.contains("answer")) problems.push_back(name + ": no answer type");
    else collectTypeProblems(entry["answer"], name + " answer", problems);
    if (entry.contains("args")) {
      if (!entry["args"].is_object()) problems.push_back(name + ": the arguments are not a record");
      else collectTypeProblems(entry["args"], name + " args", problems);
    }
    // A missing grant becomes the empty string and ends in the "unknown grant" branch, so each
    // command has to state one.
    const std::string grant = entry.value("grant", "");
    const bool family = name.find('|') != std::string::npos;
    // checkGrant's result is true in a condition when it refuses, hence the negations:
    // !checkGrant(...) reads as "granted".
    if (grant == "windows") {
      // Granted to the app's windows on its own pages, and to nothing else.
      const bool granted = family && !checkGrant(name, "main", true) && !checkGrant(name, "detached-1", true) &&
                           !checkGrant(name, "print-host", true);
      // The counter-test: a window with another label, or the main window off the app's own pages,
      // must be refused. A name without '|' counts as a leak as well, because this grant is for
      // family commands.
      const bool leaks = !family || !checkGrant(name, "other", true) || !checkGrant(name, "main", false);
      if (!granted || leaks) problems.push_back(name + ": the grant tables do not give it to the app's windows alone");
    } else if (grant == "local") {
      if (family) problems.push_back(name + ": a family command cannot have the local grant");
    } else {
      problems.push_back(name + ": unknown grant \"" + grant + "\"");
    }
  }
  return problems;
}

}  // namespace vorlane::desktop
