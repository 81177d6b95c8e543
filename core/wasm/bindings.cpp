// Every export of the WebAssembly core. Values cross as JSON texts: `call` answers
// {"ok":true,"value":...} or {"ok":false,"error":{"code":...,"message":...}}, and
// `corectlLine` speaks corectl's own line protocol for the golden scripts.
#include <emscripten/bind.h>

#include <string>

#include "vorlane/api/ops.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/runtime.hpp"

namespace {

vorlane::api::Session& session() {
  static vorlane::api::Session s;
  return s;
}

std::string call(const std::string& op, const std::string& argsJson) {
  using vorlane::api::Json;
  Json answer = Json::object();
  Json args = Json::parse(argsJson, nullptr, /*allow_exceptions=*/false);
  if (args.is_discarded()) {
    answer["ok"] = false;
    answer["error"] = {{"code", "INVALID_ARGUMENT"}, {"message", "args are not JSON"}};
    return answer.dump();
  }
  auto result = vorlane::api::callOp(session(), op, args);
  if (result) {
    answer["ok"] = true;
    answer["value"] = std::move(result).value();
  } else {
    answer["ok"] = false;
    answer["error"] = {{"code", vorlane::errorCodeName(result.error().code)},
                       {"message", result.error().message}};
  }
  return vorlane::toJsonText(answer);
}

std::string corectlLine(const std::string& line) { return vorlane::api::handleLine(session(), line); }

// What the stores changed since the last call, as JSON text written straight from the
// stores ({stores: [deltas], messages, events}): the page reads it after each call.
std::string takeChanges() {
  auto& core = session().core;
  return core ? core->takeChangesText() : std::string(R"({"stores":[],"messages":[],"events":[]})");
}

// A fresh session, so that golden scripts start from the same state in both runtimes.
void resetSession() { session() = vorlane::api::Session{}; }

}  // namespace

EMSCRIPTEN_BINDINGS(vorlane_core) {
  emscripten::function("call", &call);
  emscripten::function("corectlLine", &corectlLine);
  emscripten::function("resetSession", &resetSession);
  emscripten::function("takeChanges", &takeChanges);
}
