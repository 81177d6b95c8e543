// Every export of the WebAssembly core. Values cross as JSON texts: `call` answers
// {"ok":true,"value":...} or {"ok":false,"error":{"code":...,"message":...}}, and
// `corectlLine` speaks corectl's own line protocol for the golden scripts.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <memory>
#include <string>
#include <string_view>

#include "vorlane/api/ops.hpp"
#include "vorlane/api/window_snapshot_bytes.hpp"
#include "vorlane/model/json_reader.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/runtime.hpp"

namespace {

vorlane::api::Session& session() {
  static vorlane::api::Session s;
  return s;
}

std::string answerText(vorlane::Result<vorlane::api::Json> result) {
  using vorlane::api::Json;
  Json answer = Json::object();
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

std::string invalidArgsText(const char* message) {
  return answerText(vorlane::Result<vorlane::api::Json>(vorlane::invalidArgument(message)));
}

// A text handed to the page, decoded from the core's memory as it lies by the page's own
// TextDecoder. Returned as a std::string, the binding's glue would scan it byte by byte in
// JavaScript for a NUL before decoding it: 3 ms for the 200 kB of a 1,000-line dialog's rows,
// more than the core took to build them.
emscripten::val pageText(const std::string& text) {
  static const emscripten::val decoder = emscripten::val::global("TextDecoder").new_();
  return decoder.call<emscripten::val>(
      "decode", emscripten::typed_memory_view(text.size(), reinterpret_cast<const unsigned char*>(text.data())));
}

// A Uint8Array's bytes, copied once into the core's memory.
std::unique_ptr<char[]> copyBytes(const emscripten::val& bytes, std::size_t size) {
  std::unique_ptr<char[]> copy(new char[size]);
  emscripten::val(emscripten::typed_memory_view(size, reinterpret_cast<unsigned char*>(copy.get())))
      .call<void>("set", bytes);
  return copy;
}

emscripten::val call(const std::string& op, const std::string& argsJson) {
  vorlane::api::Json args;
  if (!vorlane::internal::readJson(argsJson, args)) return pageText(invalidArgsText("args are not JSON"));
  return pageText(answerText(vorlane::api::callOp(session(), op, args)));
}

// `call` with the arguments as the UTF-8 bytes the page's TextEncoder wrote. Handed over as a
// JavaScript string, the binding's glue measures and copies the text one character at a time
// in JavaScript before the core sees it; a Uint8Array is copied into the core's memory at once.
emscripten::val callWithArgBytes(const std::string& op, const emscripten::val& argsBytes) {
  const auto size = argsBytes["length"].as<std::size_t>();
  const auto copy = copyBytes(argsBytes, size);
  vorlane::api::Json args;
  if (!vorlane::internal::readJson(std::string_view(copy.get(), size), args)) return pageText(invalidArgsText("args are not JSON"));
  return pageText(answerText(vorlane::api::callOp(session(), op, args)));
}

// A changing call: the page's clock and offset come with it, and its answer carries the
// stores' changes it made (and those left from calls before it) and the console's count, so
// that an edit crosses into the core once instead of four times (the clock, the edit, the
// changes, the count): {"ok":...,"value"|"error":...,"changes":{...},"console":n}.
emscripten::val changingAnswer(vorlane::Result<vorlane::api::Json> result) {
  std::string text = answerText(std::move(result));
  auto& core = session().core;
  text.pop_back();  // the answer object's closing brace
  text += R"(,"changes":)";
  text += core ? core->takeChangesText() : std::string(R"({"stores":[],"messages":[],"events":[]})");
  text += R"(,"console":)";
  text += std::to_string(core ? static_cast<long long>(core->console.messages().size()) : -1LL);
  text += '}';
  return pageText(text);
}

void setClock(double nowMs, int utcOffsetMinutes) {
  session().nowMs = nowMs;
  session().utcOffsetMinutes = utcOffsetMinutes;
}

emscripten::val callChanging(const std::string& op, const std::string& argsJson, double nowMs, int utcOffsetMinutes) {
  setClock(nowMs, utcOffsetMinutes);
  vorlane::api::Json args;
  if (!vorlane::internal::readJson(argsJson, args)) return changingAnswer(vorlane::invalidArgument("args are not JSON"));
  return changingAnswer(vorlane::api::callOp(session(), op, args));
}

emscripten::val callChangingWithArgBytes(const std::string& op, const emscripten::val& argsBytes, double nowMs, int utcOffsetMinutes) {
  setClock(nowMs, utcOffsetMinutes);
  const auto size = argsBytes["length"].as<std::size_t>();
  const auto copy = copyBytes(argsBytes, size);
  vorlane::api::Json args;
  if (!vorlane::internal::readJson(std::string_view(copy.get(), size), args))
    return changingAnswer(vorlane::invalidArgument("args are not JSON"));
  return changingAnswer(vorlane::api::callOp(session(), op, args));
}

// How many console messages wait for the page, so that it calls `consoleMessages` only when
// there are some (after every change it applies). -1 before the core is made: the page then
// asks anyway, and the call makes it, as it always did.
int consoleMessageCount() {
  const auto& core = session().core;
  return core ? static_cast<int>(core->console.messages().size()) : -1;
}

// `call` for an operation whose last argument is a server answer ({status}), with the answer's
// body handed over as the bytes that came over the wire: the page neither parses nor writes
// it again (a page of records is hundreds of kilobytes). A body that is not JSON is left out,
// as the page leaves out a body it cannot read.
vorlane::Result<vorlane::api::Json> callWithBody(const std::string& op, const std::string& argsJson, const emscripten::val& bodyBytes) {
  using vorlane::api::Json;
  Json args;
  if (!vorlane::internal::readJson(argsJson, args) || !args.is_array() || args.empty() || !args.back().is_object())
    return vorlane::invalidArgument("args are not JSON ending with an answer");
  const auto size = bodyBytes["length"].as<std::size_t>();
  if (size > 0) {
    const auto copy = copyBytes(bodyBytes, size);
    Json body;
    if (vorlane::internal::readJson(std::string_view(copy.get(), size), body)) args.back()["body"] = std::move(body);
  }
  return vorlane::api::callOp(session(), op, args);
}

emscripten::val callWithAnswerBody(const std::string& op, const std::string& argsJson, const emscripten::val& bodyBytes) {
  return pageText(answerText(callWithBody(op, argsJson, bodyBytes)));
}

// `callWithAnswerBody` as a changing call (`callChanging`).
emscripten::val callChangingWithAnswerBody(const std::string& op, const std::string& argsJson, const emscripten::val& bodyBytes,
                                           double nowMs, int utcOffsetMinutes) {
  setClock(nowMs, utcOffsetMinutes);
  return changingAnswer(callWithBody(op, argsJson, bodyBytes));
}

// The window snapshot as a Uint8Array: the page hands it to a starting detached window as it
// is, and that window's core reads it in one call (answered as `call` answers).
emscripten::val buildWindowSnapshotBytes() {
  const std::string bytes = vorlane::api::buildWindowSnapshotBytes(session());
  return emscripten::val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
}

// The bytes are copied once into the core's memory (a fresh window's memory is slow to touch
// the first time, and the snapshot is its largest input).
std::string applyWindowSnapshotBytes(const emscripten::val& bytes) {
  try {
    const auto size = bytes["length"].as<std::size_t>();
    const auto copy = copyBytes(bytes, size);
    return answerText(vorlane::api::applyWindowSnapshotBytes(session(), std::string_view(copy.get(), size)));
  } catch (const std::exception& e) {
    return answerText(vorlane::internalError(e.what()));
  }
}

std::string corectlLine(const std::string& line) { return vorlane::api::handleLine(session(), line); }

// What the stores changed since the last call, as JSON text written straight from the
// stores ({stores: [deltas], messages, events}): the page reads it after each call. The
// text is decoded from the core's memory as it lies (it can be megabytes after a bulk load).
emscripten::val takeChanges() {
  auto& core = session().core;
  return pageText(core ? core->takeChangesText() : std::string(R"({"stores":[],"messages":[],"events":[]})"));
}

// A fresh session, so that golden scripts start from the same state in both runtimes.
void resetSession() { session() = vorlane::api::Session{}; }

}  // namespace

EMSCRIPTEN_BINDINGS(vorlane_core) {
  emscripten::function("call", &call);
  emscripten::function("callWithArgBytes", &callWithArgBytes);
  emscripten::function("consoleMessageCount", &consoleMessageCount);
  emscripten::function("callWithAnswerBody", &callWithAnswerBody);
  emscripten::function("callChanging", &callChanging);
  emscripten::function("callChangingWithArgBytes", &callChangingWithArgBytes);
  emscripten::function("callChangingWithAnswerBody", &callChangingWithAnswerBody);
  emscripten::function("corectlLine", &corectlLine);
  emscripten::function("resetSession", &resetSession);
  emscripten::function("takeChanges", &takeChanges);
  emscripten::function("buildWindowSnapshotBytes", &buildWindowSnapshotBytes);
  emscripten::function("applyWindowSnapshotBytes", &applyWindowSnapshotBytes);
}
