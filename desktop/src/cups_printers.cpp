// The printers CUPS offers: its destinations in its own order, the default one as CUPS marks
// it (the server's default, or the user's own from lpoptions).
#include <cups/cups.h>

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

}  // namespace vorlane::desktop
