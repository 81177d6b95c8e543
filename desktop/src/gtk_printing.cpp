// Silent printing through WebKitGTK's print operation: the page setup and print settings of
// every job (A4, no margins, backgrounds) and the mapping of the operation's "failed" and
// "finished" signals onto the job's completion. WebKit names every job it sends to a printer
// "<program> job #N", counted from 1 at each start: a PDF printer then wrote each day's
// prints over the last day's files, and a queue could not tell two documents apart. The page
// is printed to a PDF file instead (its copies in it), which is then handed to the chosen CUPS
// queue as one job named after its document.
#include "gtk_printing.hpp"

#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include <unistd.h>

#include <optional>
#include <string>
#include <thread>

namespace vorlane::desktop {
namespace {

struct PrintJob {
  std::function<void(const PrintCompletion&)> completed;
  std::optional<PrintFailure> error;
  SilentPrintSettings settings;
  std::string file;  // the PDF the page is printed to
};

// Runs on the interface's thread, from any thread.
void onUiThread(std::function<void()> job) {
  auto* owned = new std::function<void()>(std::move(job));
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, [](gpointer p) -> gboolean {
    (*static_cast<std::function<void()>*>(p))();
    return G_SOURCE_REMOVE;
  }, owned, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

constexpr const char* kJobKey = "vorlane-print-job";

void onFailed(WebKitPrintOperation* operation, GError* error, gpointer) {
  auto* job = static_cast<PrintJob*>(g_object_get_data(G_OBJECT(operation), kJobKey));
  if (!job || !error || job->error) return;
  job->error = PrintFailure{g_quark_to_string(error->domain), error->code, error->message ? error->message : ""};
}

void onFinished(WebKitPrintOperation* operation, gpointer) {
  auto* job = static_cast<PrintJob*>(g_object_get_data(G_OBJECT(operation), kJobKey));
  if (job && job->completed) {
    auto completed = std::move(job->completed);
    job->completed = nullptr;
    GStatBuf written;
    const bool printed = !job->error && g_stat(job->file.c_str(), &written) == 0 && written.st_size > 0;
    if (!printed) {
      // The PDF was not written: the engine's own error (the toolkit's file printer missing
      // reads as any other failure: the chosen printer is not the one that went away).
      PrintCompletion completion;
      completion.error = job->error ? job->error : PrintFailure{"WebKitPrintError", 0, "le document n'a pas été rendu"};
      completion.status = PrintStatus::OtherError;
      g_remove(job->file.c_str());
      completed(completion);
    } else {
      // CUPS is asked off the interface's thread; the answer comes back to it.
      std::thread([settings = job->settings, file = job->file, completed = std::move(completed)]() mutable {
        PrintCompletion completion = submitPdfToCups(settings.printerName, file, settings.jobName);
        g_remove(file.c_str());
        onUiThread([completed = std::move(completed), completion] { completed(completion); });
      }).detach();
    }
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

  // The toolkit's file printer (its name is translated as the toolkit's printer list names it),
  // into a file of this user's own, every copy in it: as before, the printed document holds
  // its copies (a PDF queue makes none of its own).
  gchar* file = nullptr;
  GError* error = nullptr;
  const int fd = g_file_open_tmp("vorlane-print-XXXXXX.pdf", &file, &error);
  if (fd < 0) {
    Error e = internalError(std::string("fichier d'impression: ") + (error ? error->message : "?"));
    if (error) g_error_free(error);
    gtk_paper_size_free(a4);
    g_object_unref(page);
    return e;
  }
  close(fd);
  gchar* uri = g_filename_to_uri(file, nullptr, nullptr);
  GtkPrintSettings* print = gtk_print_settings_new();
  gtk_print_settings_set_paper_size(print, a4);
  gtk_print_settings_set_printer(print, g_dgettext("gtk30", "Print to File"));
  gtk_print_settings_set(print, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(print, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  gtk_print_settings_set_n_copies(print, static_cast<gint>(effectiveCopies(settings.copies)));
  gtk_paper_size_free(a4);
  g_free(uri);

  // WebKit prints no header or footer of its own: the page is printed as it is laid out.
  WebKitPrintOperation* operation = webkit_print_operation_new(view);
  webkit_print_operation_set_page_setup(operation, page);
  webkit_print_operation_set_print_settings(operation, print);
  g_object_unref(page);
  g_object_unref(print);
  auto* job = new PrintJob{std::move(completed), std::nullopt, settings, file};
  g_free(file);
  g_object_set_data_full(G_OBJECT(operation), kJobKey, job, [](gpointer p) { delete static_cast<PrintJob*>(p); });
  g_signal_connect(operation, "failed", G_CALLBACK(onFailed), nullptr);
  g_signal_connect(operation, "finished", G_CALLBACK(onFinished), nullptr);
  webkit_print_operation_print(operation);
  return okStatus();
}

}  // namespace vorlane::desktop
