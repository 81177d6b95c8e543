// The printers CUPS offers: its destinations in its own order, the default one as CUPS marks
// it (the server's default, or the user's own from lpoptions); and the printed documents
// handed to one of them as named jobs.
#include <cups/cups.h>

#include <string>

#include "vorlane/desktop/printing.hpp"

namespace vorlane::desktop {

Result<std::vector<PrinterInfo>> enumerateCupsPrinters() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  if (count <= 0) {
    cupsFreeDests(count, dests);
    // CUPS reports an empty list as "not found"; anything else that is not a success means the
    // scheduler could not be asked.
    const ipp_status_t status = cupsLastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND) return std::vector<PrinterInfo>{};
    const char* text = cupsLastErrorString();
    return internalError(std::string(text && *text ? text : "erreur CUPS") + " (" + ippErrorString(status) + ")");
  }
  std::vector<std::string> names;
  std::optional<std::string> defaultName;
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const cups_dest_t& d = dests[i];
    // An instance is printed to as "queue/instance", the name CUPS itself gives it.
    std::string name = d.name ? d.name : "";
    if (d.instance) name += std::string("/") + d.instance;
    if (d.is_default) defaultName = name;
    names.push_back(std::move(name));
  }
  cupsFreeDests(count, dests);
  return collectPrinterInfos(names, defaultName);
}

PrintCompletion submitPdfToCups(const std::string& printer, const std::string& file, const std::string& jobName) {
  const auto unavailable = [&printer](const std::string& why) {
    PrintCompletion c;
    c.status = PrintStatus::PrinterUnavailable;
    c.error = PrintFailure{"CUPS", 0, (printer.empty() ? std::string("(par défaut)") : printer) + ": " + why};
    return c;
  };
  // "queue/instance" is the queue with the instance's own options.
  const auto slash = printer.find('/');
  const std::string queue = printer.substr(0, slash);
  const std::string instance = slash == std::string::npos ? std::string() : printer.substr(slash + 1);
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(),
                                       instance.empty() ? nullptr : instance.c_str());
  if (!dest) return unavailable(cupsLastErrorString() ? cupsLastErrorString() : "introuvable");
  cups_option_t* options = nullptr;
  int count = 0;
  for (int i = 0; i < dest->num_options; ++i) count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, file.c_str(), jobName.c_str(), count, options);
  cupsFreeOptions(count, options);
  cupsFreeDests(1, dest);
  if (job > 0) return PrintCompletion{};
  const ipp_status_t status = cupsLastError();
  const char* text = cupsLastErrorString();
  const std::string why = std::string(text && *text ? text : ippErrorString(status));
  if (status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS || status == IPP_STATUS_ERROR_NOT_POSSIBLE)
    return unavailable(why);
  PrintCompletion c;
  c.status = PrintStatus::OtherError;
  c.error = PrintFailure{"CUPS", static_cast<int>(status), why};
  return c;
}

}  // namespace vorlane::desktop
