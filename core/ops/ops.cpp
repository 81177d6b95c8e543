// The operation table and the corectl line protocol.
#include "vorlane/api/ops.hpp"

#include <algorithm>
#include <exception>
#include <map>

#include "vorlane/model/json_reader.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::api {
namespace {

// The signature is kept as a bare pointer, so its text must live as long as the table. The
// registrars pass string literals, which do.
struct TableEntry {
  OpFn fn;
  const char* signature;
};

// Registrars are static objects in several source files, whose initialisation order is not fixed
// between files. A function-local static is built on the first call, so the table exists whichever
// registrar runs first. The transparent comparator std::less<> lets callOp search with a
// string_view.
std::map<std::string, TableEntry, std::less<>>& table() {
  static std::map<std::string, TableEntry, std::less<>> ops;
  return ops;
}

// optionalArg returns a reference, so the null it hands out for a left-out argument needs an
// object that outlives the call.
const Json& nullJson() {
  static const Json value = nullptr;
  return value;
}

}  // namespace

OpRegistrar::OpRegistrar(std::initializer_list<OpEntry> ops) {
  // emplace leaves an existing entry alone, so if a name is registered twice the first
  // registration stays.
  for (const auto& op : ops) table().emplace(op.name, TableEntry{op.fn, op.signature});
}

// The name is checked before the shape of args, so an unknown op with bad args reports the unknown
// op. What the handler throws becomes an error result prefixed with the op's name, for example
// "toText: missing argument 1".
Result<Json> callOp(Session& session, std::string_view name, const Json& args) {
  auto it = table().find(name);
  if (it == table().end()) return invalidArgument("unknown op: " + std::string(name));
  if (!args.is_array()) return invalidArgument("args must be an array");
  try {
    return it->second.fn(session, args);
  } catch (const ArgumentError& e) {
    // ArgumentError is read through its message member, unlike the standard exceptions below, so
    // it has its own handler.
    return invalidArgument(std::string(name) + ": " + e.message);
  } catch (const std::exception& e) {
    return invalidArgument(std::string(name) + ": " + e.what());
  } catch (...) {
    return internalError(std::string(name) + ": unexpected failure");
  }
}

// The names come out sorted, because std::map iterates in key order.
std::vector<std::string> opNames() {
  std::vector<std::string> names;
  for (const auto& entry : table()) names.push_back(entry.first);
  return names;
}

std::vector<std::pair<std::string, std::string>> opSignatures() {
  std::vector<std::pair<std::string, std::string>> signatures;
  // A null signature becomes an empty string, since a std::string cannot be built from a null
  // pointer.
  for (const auto& [name, entry] : table()) signatures.emplace_back(name, entry.signature ? entry.signature : "");
  return signatures;
}

// Turns one line of JSON into one line of answer. Bad JSON, a badly shaped command and a failed op
// are all answered with ok false and an error text, so the caller reads every outcome the same
// way.
std::string handleLine(Session& session, std::string_view line) {
  Json answer = Json::object();
  Json command;
  if (!internal::readJson(line, command)) {
    answer["ok"] = false;
    answer["error"] = "not JSON";
    return answer.dump();
  }
  // The order of the tests matters: the member is looked up only once the command is known to be
  // an object that contains it.
  if (!command.is_object() || !command.contains("op") || !command["op"].is_string()) {
    answer["ok"] = false;
    answer["error"] = "a command is {\"op\":\"<name>\",\"args\":[...]}";
    return answer.dump();
  }
  // Left-out args count as an empty list. Args of another type are passed on as they are, and
  // callOp refuses them. Only the "args" member is moved from, so "op" can still be read on the
  // next line.
  const Json args = command.contains("args") ? std::move(command["args"]) : Json::array();
  auto result = callOp(session, command["op"].get<std::string>(), args);
  if (result) {
    answer["ok"] = true;
    answer["result"] = std::move(result).value();
  } else {
    answer["ok"] = false;
    answer["error"] = result.error().message;
  }
  // Printed as the page prints it (JSON.stringify), so numbers read the same in both runtimes.
  return toJsonText(answer);
}

// Indexes count from 0 but messages count from 1: index 1 on a one-element list reports "missing
// argument 2". Only the length is checked, so an explicit null passes as present.
const Json& arg(const Json& args, std::size_t index) {
  if (index >= args.size()) throw ArgumentError{"missing argument " + std::to_string(index + 1)};
  return args[index];
}

// A left-out argument and an explicit null look the same to the caller, which is how the page's
// typed call can send null for either.
const Json& optionalArg(const Json& args, std::size_t index) {
  return index < args.size() ? args[index] : nullJson();
}

double numberArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  // There is no conversion from text: "5" is refused, while any JSON number, whole or not, is
  // returned as a double.
  if (!value.is_number()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a number"};
  return value.get<double>();
}

std::string stringArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_string()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a string"};
  return value.get<std::string>();
}

}  // namespace vorlane::api
