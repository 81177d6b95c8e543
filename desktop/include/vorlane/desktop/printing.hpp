// Silent printing without the platform: the printer list's collection step, the settings and
// outcome of one print job, and the one-job channel that carries that outcome from the
// user-interface thread to the command waiting on the blocking pool.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vorlane/model/result.hpp"

namespace vorlane::desktop {

struct PrinterInfo {
  std::string name;
  bool isDefault = false;
  bool operator==(const PrinterInfo&) const = default;
};

// Keeps the printers in the order given, leaving out names that are not valid UTF-8 (they
// could not be sent to the page); a printer is the default only when its name equals the
// default name byte for byte.
std::vector<PrinterInfo> collectPrinterInfos(const std::vector<std::string>& names,
                                             const std::optional<std::string>& defaultName);

// [{"name": ..., "isDefault": ...}, ...], keys in that order.
nlohmann::ordered_json printersJson(const std::vector<PrinterInfo>& printers);

// The printers CUPS offers this user, in CUPS order; the error carries the CUPS error text.
// Blocks: called on the blocking pool only.
Result<std::vector<PrinterInfo>> enumerateCupsPrinters();

struct PrintCompletion;
// Hands a printed PDF file (its copies in it) to a CUPS queue ("queue" or "queue/instance",
// empty for the default one) as one job of that name. A queue that is not there, or that
// takes no job, ends as PrinterUnavailable: nothing goes to another printer. Blocks.
PrintCompletion submitPdfToCups(const std::string& printer, const std::string& file, const std::string& jobName);

// The label of the hidden window the page prints from; no other window is printed.
inline constexpr const char* kPrintHostLabel = "print-host";

inline constexpr const char* kPrinterUnavailableText = "Imprimante indisponible ou introuvable";
inline constexpr const char* kNoPrintAnswerText = "Aucune réponse de l'imprimante après 120 secondes";
inline constexpr std::chrono::seconds kPrintAnswerTimeout{120};

std::string printWindowNotFoundText(const std::string& label);

inline constexpr const char* kDefaultJobName = "Vorlane2";

// What a print job is started with, besides the fixed page (A4, no margins, backgrounds,
// no header or footer).
struct SilentPrintSettings {
  std::string printerName;  // empty: the default printer
  std::uint32_t copies = 1;
  // The job's name in the printer's queue (a PDF printer names its file after it): the
  // document and its number, "Devis D2026001", or a report's title.
  std::string jobName = kDefaultJobName;
};

// A job name as the queue takes it: no control characters, at most 200 bytes (cut between
// two characters), the default name when nothing is left.
std::string printJobName(const std::string& asked);

// The number of copies asked for, with 0 meaning one.
std::uint32_t effectiveCopies(std::uint32_t copies);

// How the print engine ended a job: the error it reported (none on success) and its status.
enum class PrintStatus : int { Succeeded = 0, PrinterUnavailable = 1, OtherError = 2 };
struct PrintFailure {
  std::string domain;  // the error's domain, e.g. "WebKitPrintError"
  int code = 0;
  std::string message;
};
struct PrintCompletion {
  std::optional<PrintFailure> error;
  PrintStatus status = PrintStatus::Succeeded;
};

// The error text of a job; none when it printed.
using PrintOutcome = std::optional<std::string>;
PrintOutcome printOutcome(const PrintCompletion& completion);

// One job's channel. Copies of the sender share one sending side; when the last copy goes
// without having sent, the receiver stops waiting at once.
class PrintOutcomeSender {
 public:
  // Only the first outcome counts; later ones are dropped.
  void send(PrintOutcome outcome) const;

 private:
  friend std::pair<PrintOutcomeSender, class PrintOutcomeReceiver> makePrintOutcomeChannel();
  struct Link;
  std::shared_ptr<Link> link_;
};

class PrintOutcomeReceiver {
 public:
  // The outcome, or nothing when the time ran out or the sending side went without sending.
  std::optional<PrintOutcome> wait(std::chrono::nanoseconds timeout) const;

 private:
  friend std::pair<PrintOutcomeSender, PrintOutcomeReceiver> makePrintOutcomeChannel();
  struct State;
  std::shared_ptr<State> state_;
  friend class PrintOutcomeSender;
};

std::pair<PrintOutcomeSender, PrintOutcomeReceiver> makePrintOutcomeChannel();

// The command's answer once the wait is over: null, the job's error text, or the no-answer
// text (which names the usual 120 s whatever the time-out given).
Result<nlohmann::json> awaitPrintAnswer(const PrintOutcomeReceiver& receiver, std::chrono::nanoseconds timeout);

}  // namespace vorlane::desktop
