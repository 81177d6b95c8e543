// The engine's console messages.
#include "vorlane/engine/console.hpp"

namespace vorlane::engine {
namespace {
// Messages the page never takes must not grow without bound.
constexpr std::size_t kMaxKeptMessages = 10000;
}  // namespace

const char* consoleLevelName(ConsoleLevel level) {
  switch (level) {
    case ConsoleLevel::Log: return "log";
    case ConsoleLevel::Warn: return "warn";
    case ConsoleLevel::Error: return "error";
  }
  // Reached only when the value matches none of the enumerators, so a name is returned in that
  // case too.
  return "log";
}

Value consoleMessageToValue(const ConsoleMessage& message) {
  Value out = Value::object();
  out["level"] = consoleLevelName(message.level);
  out["text"] = message.text;
  // The key is left out when there is no data, as for warnings and errors, which pass
  // undefinedValue().
  if (!isUndefined(message.data)) out["data"] = message.data;
  return out;
}

void ConsoleSink::log(std::string text, Value data) { write({ConsoleLevel::Log, std::move(text), std::move(data)}); }
void ConsoleSink::warn(std::string text) { write({ConsoleLevel::Warn, std::move(text), undefinedValue()}); }
void ConsoleSink::error(std::string text) { write({ConsoleLevel::Error, std::move(text), undefinedValue()}); }

void ConsoleSink::write(ConsoleMessage message) {
  // The forwarder gets the message before it is moved into the list below.
  if (forwarder_) forwarder_(message);
  // At 10000 kept messages the oldest goes before the new one is added, so the list never grows
  // past the limit.
  if (messages_.size() >= kMaxKeptMessages) messages_.erase(messages_.begin());
  messages_.push_back(std::move(message));
}

std::vector<ConsoleMessage> ConsoleSink::take() {
  std::vector<ConsoleMessage> out;
  // The swap leaves the sink empty, so a later take returns only messages written since.
  out.swap(messages_);
  return out;
}

}  // namespace vorlane::engine
