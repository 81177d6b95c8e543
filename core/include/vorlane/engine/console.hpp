// The engine's console: the messages the page forwards to its own console, with their
// level, text and (for messages logged with a value) the value.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::engine {

enum class ConsoleLevel { Log, Warn, Error };

struct ConsoleMessage {
  ConsoleLevel level = ConsoleLevel::Log;
  std::string text;
  Value data = undefinedValue();  // the second argument of console.log, when there is one
};

const char* consoleLevelName(ConsoleLevel level);
Value consoleMessageToValue(const ConsoleMessage& message);

// Keeps messages until the page takes them; an optional forwarder sees each one at once.
class ConsoleSink {
 public:
  void log(std::string text, Value data = undefinedValue());
  void warn(std::string text);
  void error(std::string text);
  void write(ConsoleMessage message);

  const std::vector<ConsoleMessage>& messages() const { return messages_; }
  std::vector<ConsoleMessage> take();
  void setForwarder(std::function<void(const ConsoleMessage&)> forwarder) { forwarder_ = std::move(forwarder); }

 private:
  std::vector<ConsoleMessage> messages_;
  std::function<void(const ConsoleMessage&)> forwarder_;
};

}  // namespace vorlane::engine
