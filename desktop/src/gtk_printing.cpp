// Silent printing through WebKitGTK's print operation: the page setup and print settings of
// every job (A4, no margins, the chosen printer or the default one, the copies) and the
// mapping of the operation's "failed" and "finished" signals onto the job's completion.
#include "gtk_printing.hpp"

#include <gtk/gtk.h>

#include <optional>

namespace vorlane::desktop {
namespace {

struct PrintJob {
  std::function<void(const PrintCompletion&)> completed;
  std::optional<PrintFailure> error;
  bool printerNotFound = false;
};

constexpr const char* kJobKey = "vorlane-print-job";

void onFailed(WebKitPrintOperation* operation, GError* error, gpointer) {
  auto* job = static_cast<PrintJob*>(g_object_get_data(G_OBJECT(operation), kJobKey));
  if (!job || !error || job->error) return;
  job->error = PrintFailure{g_quark_to_string(error->domain), error->code, error->message ? error->message : ""};
  job->printerNotFound = error->domain == WEBKIT_PRINT_ERROR && error->code == WEBKIT_PRINT_ERROR_PRINTER_NOT_FOUND;
}

void onFinished(WebKitPrintOperation* operation, gpointer) {
  auto* job = static_cast<PrintJob*>(g_object_get_data(G_OBJECT(operation), kJobKey));
  if (job && job->completed) {
    PrintCompletion completion;
    completion.error = job->error;
    completion.status = job->printerNotFound ? PrintStatus::PrinterUnavailable
                        : job->error         ? PrintStatus::OtherError
                                             : PrintStatus::Succeeded;
    auto completed = std::move(job->completed);
    job->completed = nullptr;
    completed(completion);
  }
  g_object_unref(operation);  // the reference taken when the job started
}

}  // namespace

Status startWebViewPrint(WebKitWebView* view, const SilentPrintSettings& settings,
                         std::function<void(const PrintCompletion&)> completed) {
  if (!view) return internalError("la fenêtre n'a pas de vue web");
  // Printed documents carry their own colours and backgrounds.
  webkit_settings_set_print_backgrounds(webkit_web_view_get_settings(view), TRUE);

  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  GtkPageSetup* page = gtk_page_setup_new();
  gtk_page_setup_set_orientation(page, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_paper_size(page, a4);  // before the margins: it resets them to the paper's own
  gtk_page_setup_set_top_margin(page, 0, GTK_UNIT_POINTS);
  gtk_page_setup_set_bottom_margin(page, 0, GTK_UNIT_POINTS);
  gtk_page_setup_set_left_margin(page, 0, GTK_UNIT_POINTS);
  gtk_page_setup_set_right_margin(page, 0, GTK_UNIT_POINTS);

  GtkPrintSettings* print = gtk_print_settings_new();
  gtk_print_settings_set_paper_size(print, a4);
  // No printer named: the print backend takes the default one.
  if (!settings.printerName.empty()) gtk_print_settings_set_printer(print, settings.printerName.c_str());
  gtk_print_settings_set_n_copies(print, static_cast<gint>(effectiveCopies(settings.copies)));
  gtk_paper_size_free(a4);

  // WebKit prints no header or footer of its own: the page is printed as it is laid out.
  WebKitPrintOperation* operation = webkit_print_operation_new(view);
  webkit_print_operation_set_page_setup(operation, page);
  webkit_print_operation_set_print_settings(operation, print);
  g_object_unref(page);
  g_object_unref(print);
  auto* job = new PrintJob{std::move(completed), std::nullopt, false};
  g_object_set_data_full(G_OBJECT(operation), kJobKey, job, [](gpointer p) { delete static_cast<PrintJob*>(p); });
  g_signal_connect(operation, "failed", G_CALLBACK(onFailed), nullptr);
  g_signal_connect(operation, "finished", G_CALLBACK(onFinished), nullptr);
  webkit_print_operation_print(operation);
  return okStatus();
}

}  // namespace vorlane::desktop
