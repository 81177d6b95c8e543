// The operation table shared by corectl and the WebAssembly binding: every core function
// that can be driven from outside is registered here under its own name.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/api/session.hpp"
#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::api {

// The core's own value type: what the operations read and answer are records.
using Json = Value;
// A plain function (a lambda without captures converts to one): an operation keeps no state of
// its own. A std::function built from each of some 700 lambdas instantiated a wrapper class and
// its virtual members per lambda, inlined through, in each file's one static initialiser: the
// largest operations batch compiled 37.8 s to WebAssembly that way against 14.1 s with plain
// functions (-O1, alone on one core each, side by side).
using OpFn = Result<Json> (*)(Session&, const Json& args);

// One operation of the table. Its signature is the contract the page is typed against: a
// TypeScript parameter list and answer, "(id: string, fields: EntityRecord) => boolean", whose
// named types the page's core layer defines (web/src/core/opTypes.ts). The page's typed module
// is generated from these (web/tools/coreOpsModule.ts); an operation without a signature is
// driven by corectl and the benchmarks only, and the page cannot call it.
struct OpEntry {
  OpEntry(const char* name, OpFn fn) : name(name), fn(fn) {}
  OpEntry(const char* name, const char* signature, OpFn fn) : name(name), signature(signature), fn(fn) {}
  const char* name;
  const char* signature = nullptr;
  OpFn fn;
};

// Registers operations at static-initialisation time; each *_ops.cpp file holds one.
struct OpRegistrar {
  OpRegistrar(std::initializer_list<OpEntry> ops);
};

// Runs one operation. Exceptions thrown below (a wrong argument type read through
// nlohmann-json, say) are caught here and become error values.
Result<Json> callOp(Session& session, std::string_view name, const Json& args);

// Names of every registered operation, sorted.
std::vector<std::string> opNames();

// Each registered operation's name and signature (empty for one the page cannot call), sorted
// by name.
std::vector<std::pair<std::string, std::string>> opSignatures();

// One line of the corectl protocol: {"op":"name","args":[...]} in,
// {"ok":true,"result":...} or {"ok":false,"error":"..."} out (no trailing newline).
std::string handleLine(Session& session, std::string_view line);

// Argument readers for operation bodies: they throw ArgumentError, which callOp reports.
struct ArgumentError {
  std::string message;
};
const Json& arg(const Json& args, std::size_t index);
double numberArg(const Json& args, std::size_t index);
std::string stringArg(const Json& args, std::size_t index);
// Absent or null arguments read as std::nullopt-like defaults through these.
const Json& optionalArg(const Json& args, std::size_t index);

}  // namespace vorlane::api
