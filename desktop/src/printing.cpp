// The printer list and the silent print command: collection and marking of printers, the
// outcome of a job, its channel, and the two command bodies that run on a worker.
#include "vorlane/desktop/printing.hpp"

#include <condition_variable>
#include <mutex>

#include "vorlane/desktop/commands.hpp"
#include "vorlane/desktop/platform.hpp"

namespace vorlane::desktop {

using nlohmann::json;

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool validUtf8(const std::string& text) {
  // The bytes are read as unsigned because plain char may be signed, which would make every byte
  // from 0x80 up negative in the comparisons.
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    std::size_t extra = 0;
    std::uint32_t cp = 0, min = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      // extra is the number of continuation bytes, cp starts with the payload bits of the lead
      // byte, and min is the smallest code point that needs this length. C3 A9 gives 3, then (3 <<
      // 6) | 0x29 = 0xE9, which is at least 0x80 and passes; C0 AF gives 0x2F, below 0x80, and is
      // refused as overlong.
      extra = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
      return false;
    }
    // The last byte of the sequence is at i + extra and must lie inside the text; without this
    // test a cut-off character would be read past its end.
    if (i + extra >= n) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

// Keeps the order of the names. One that is not valid UTF-8 is left out, because JSON text cannot
// carry it and nlohmann's dump throws on it by default. Without a default name no printer is
// marked.
std::vector<PrinterInfo> collectPrinterInfos(const std::vector<std::string>& names,
                                             const std::optional<std::string>& defaultName) {
  std::vector<PrinterInfo> out;
  out.reserve(names.size());
  for (const std::string& name : names) {
    if (!validUtf8(name)) continue;
    out.push_back({name, defaultName.has_value() && name == *defaultName});
  }
  return out;
}

// An ordered_json keeps "name" before "isDefault", where the plain json type would sort the keys.
// The list starts as an explicit array, so no printers gives [] and not null.
nlohmann::ordered_json printersJson(const std::vector<PrinterInfo>& printers) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const PrinterInfo& p : printers) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["name"] = p.name;
    entry["isDefault"] = p.isDefault;
    list.push_back(std::move(entry));
  }
  return list;
}

std::string printWindowNotFoundText(const std::string& label) {
  return "Fenêtre d'impression '" + label + "' introuvable";
}

// A request for zero copies prints one.
std::uint32_t effectiveCopies(std::uint32_t copies) { return copies == 0 ? 1 : copies; }

// Makes a one-line name from what the page asked: control characters become spaces, the length is
// limited to 200 bytes, and outer spaces go. If nothing is left, or the text is not UTF-8, the
// default name is used.
std::string printJobName(const std::string& asked) {
  std::string name;
  for (const char c : asked) {
    const auto u = static_cast<unsigned char>(c);
    name += u < 0x20 || u == 0x7F ? ' ' : c;
  }
  constexpr std::size_t kMost = 200;
  if (name.size() > kMost) {
    // The limit may fall inside a multi-byte character, so the cut moves back to that character's
    // first byte. With a two-byte character at 199 and 200, name[200] is a continuation byte, cut
    // becomes 199 and the whole character is dropped.
    std::size_t cut = kMost;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos || !validUtf8(name)) return kDefaultJobName;
  name.erase(0, first);
  // A non-space character is known to exist at this point, so find_last_not_of cannot return npos.
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

// An empty outcome means success, a text is the failure to show. Success reported together with an
// error counts as a failure, and an unavailable printer has its own fixed text whatever error came
// with it.
PrintOutcome printOutcome(const PrintCompletion& completion) {
  if (completion.status == PrintStatus::PrinterUnavailable) return std::string(kPrinterUnavailableText);
  if (completion.status == PrintStatus::Succeeded && !completion.error) return std::nullopt;
  // The engine's error by its domain and code, with its own message; "0" when it reported none.
  std::string diagnostic = "0";
  if (const auto& e = completion.error) {
    diagnostic = e->domain + ":" + std::to_string(e->code);
    if (!e->message.empty()) diagnostic += " " + e->message;
  }
  return "Échec de l'impression (hr=" + diagnostic + ", status=" + std::to_string(static_cast<int>(completion.status)) + ")";
}

// ---- channel

struct PrintOutcomeReceiver::State {
  // The mutex guards the two fields that end a wait: the outcome, which is set at most once, and
  // the flag that no sender is left.
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<PrintOutcome> outcome;
  bool sendersGone = false;
};

// All copies of a sender share one Link, so this destructor runs when the last copy goes. It wakes
// the receiver, which then need not sit out its timeout for an answer that can no longer come.
struct PrintOutcomeSender::Link {
  std::shared_ptr<PrintOutcomeReceiver::State> state;
  ~Link() {
    {
      std::lock_guard lock(state->mutex);
      state->sendersGone = true;
    }
    state->changed.notify_all();
  }
};

void PrintOutcomeSender::send(PrintOutcome outcome) const {
  PrintOutcomeReceiver::State& s = *link_->state;
  {
    std::lock_guard lock(s.mutex);
    // The first outcome wins and later ones are dropped, so a print that reports twice cannot
    // change an answer.
    if (s.outcome) return;
    s.outcome = std::move(outcome);
  }
  s.changed.notify_all();
}

// Returns the outcome, or nothing when the time ran out or the last sender went without sending.
// The outcome is copied and not taken, so one sent just before the senders went is still seen.
std::optional<PrintOutcome> PrintOutcomeReceiver::wait(std::chrono::nanoseconds timeout) const {
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  auto done = [&s] { return s.outcome.has_value() || s.sendersGone; };
  const auto now = std::chrono::steady_clock::now();
  // Adding a huge timeout such as nanoseconds::max() to the present time would overflow, so a
  // timeout that does not fit is treated as no limit.
  if (timeout > std::chrono::steady_clock::time_point::max() - now) s.changed.wait(lock, done);
  else s.changed.wait_until(lock, now + timeout, done);
  return s.outcome;
}

std::pair<PrintOutcomeSender, PrintOutcomeReceiver> makePrintOutcomeChannel() {
  PrintOutcomeReceiver receiver;
  receiver.state_ = std::make_shared<PrintOutcomeReceiver::State>();
  PrintOutcomeSender sender;
  sender.link_ = std::make_shared<PrintOutcomeSender::Link>();
  sender.link_->state = receiver.state_;
  return {std::move(sender), std::move(receiver)};
}

// Two optionals are nested here: the outer one is empty when no answer came, the inner one when
// the print succeeded. Success is answered with JSON null, the other two cases with an error.
Result<json> awaitPrintAnswer(const PrintOutcomeReceiver& receiver, std::chrono::nanoseconds timeout) {
  std::optional<PrintOutcome> outcome = receiver.wait(timeout);
  if (!outcome) return internalError(kNoPrintAnswerText);
  if (*outcome) return internalError(**outcome);
  return json(nullptr);
}

// ---- command bodies

namespace {
std::string blockingFailureText(const char* what) { return std::string("La tâche bloquante a échoué : ") + what; }
}  // namespace

// The enumeration runs on a worker, and each path there answers the responder, exceptions
// included. Without a platform the page gets an empty list, not an error.
void listPrintersBody(CommandCall call, const AppCommandServices& services) {
  Platform* platform = services.platform;
  runBlocking([platform, responder = call.responder] {
    try {
      Result<std::vector<PrinterInfo>> printers =
          platform ? platform->enumeratePrinters() : Result<std::vector<PrinterInfo>>(std::vector<PrinterInfo>{});
      if (!printers) return responder.reject("EnumPrinters a échoué: " + printers.error().message);
      responder.resolveOrdered(printersJson(*printers));
    } catch (const std::exception& e) {
      responder.reject(blockingFailureText(e.what()));
    }
  });
}

void printSilentBody(CommandCall call, const AppCommandServices& services) {
  auto label = argument<std::string>(call, "windowLabel");
  if (!label) return call.responder.answer(label.error());
  auto printer = argument<std::string>(call, "printerName");
  if (!printer) return call.responder.answer(printer.error());
  auto copies = argument<std::uint32_t>(call, "copies");
  if (!copies) return call.responder.answer(copies.error());
  // Only the page's own print window is printed: any other label is answered as a window that
  // does not exist, so that no page can print (and so read out) another window's content.
  Platform* platform = services.platform;
  if (*label != kPrintHostLabel || !platform) return call.responder.reject(printWindowNotFoundText(*label));

  // The document's name, for the queue; an older page that gives none prints as "Vorlane2".
  std::string jobName = kDefaultJobName;
  // A jobName that is absent or not a string is ignored instead of refused, so the default name
  // stands.
  if (auto it = call.args.find("jobName"); it != call.args.end() && it->is_string()) jobName = printJobName(it->get<std::string>());

  // The local sender lives until this body returns. From then on the posted closure and the
  // completion callback hold the remaining copies, and the end of the last one ends the wait.
  auto [sender, receiver] = makePrintOutcomeChannel();
  const SilentPrintSettings settings{*printer, effectiveCopies(*copies), jobName};
  // The window is looked up where it lives, on the interface's thread; a closure that never
  // runs takes its sending side with it, and the wait ends at once.
  platform->postToUi([platform, name = *label, settings, sender = sender] {
    NativeWindow* window = platform->window(name);
    if (!window) return sender.send(printWindowNotFoundText(name));
    // The callback takes its own copy of the sender, because the print may finish long after this
    // closure is gone. If the start fails, its message is sent instead; should both report, the
    // channel keeps the first.
    Status started = window->startSilentPrint(settings, [sender](const PrintCompletion& c) { sender.send(printOutcome(c)); });
    if (!started) sender.send(started.error().message);
  });
  // The wait belongs on a worker: the interface's thread must stay free to run the closure above,
  // or no outcome could arrive.
  runBlocking([receiver = receiver, responder = call.responder, timeout = services.printTimeout] {
    try {
      responder.answer(awaitPrintAnswer(receiver, timeout));
    } catch (const std::exception& e) {
      responder.reject(blockingFailureText(e.what()));
    }
  });
}

}  // namespace vorlane::desktop
