// The GTK shell's file dialogs: the system's native chooser to open or save.
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <utility>

#include "gtk_shell.hpp"

namespace vorlane::desktop {

void GtkPlatform::fileDialog(bool save, const json& options, std::function<void(Result<json>)> done) {
  const std::string title = options.value("title", save ? "Enregistrer" : "Ouvrir");
  const bool directory = options.value("directory", false);
  const bool multiple = options.value("multiple", false);
  const GtkFileChooserAction kind = save ? GTK_FILE_CHOOSER_ACTION_SAVE
                                         : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkWindow* parent = nullptr;
  if (auto* main = dynamic_cast<GtkNativeWindow*>(window("main"))) parent = main->gtkWindow();
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(title.c_str(), parent, kind, nullptr, nullptr);
  GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_select_multiple(fc, multiple && !save);
  gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
  if (auto def = options.find("defaultPath"); def != options.end() && def->is_string()) {
    const std::string path = def->get<std::string>();
    if (save && path.find('/') == std::string::npos) gtk_file_chooser_set_current_name(fc, path.c_str());
    else if (save) {
      gchar* dirname = g_path_get_dirname(path.c_str());
      gchar* basename = g_path_get_basename(path.c_str());
      gtk_file_chooser_set_current_folder(fc, dirname);
      gtk_file_chooser_set_current_name(fc, basename);
      g_free(dirname), g_free(basename);
    } else {
      gtk_file_chooser_set_current_folder(fc, path.c_str());
    }
  }
  if (auto filters = options.find("filters"); filters != options.end() && filters->is_array()) {
    for (const json& f : *filters) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, f.value("name", "").c_str());
      for (const json& ext : f.value("extensions", json::array()))
        if (ext.is_string()) gtk_file_filter_add_pattern(filter, ("*." + ext.get<std::string>()).c_str());
      gtk_file_chooser_add_filter(fc, filter);
    }
  }
  auto* callback = new std::function<void(Result<json>)>(std::move(done));
  g_object_set_data_full(G_OBJECT(chooser), "vorlane-done", callback,
                         [](gpointer p) { delete static_cast<std::function<void(Result<json>)>*>(p); });
  g_object_set_data(G_OBJECT(chooser), "vorlane-multiple", GINT_TO_POINTER(multiple && !save));
  g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, int response, gpointer) {
    auto* cb = static_cast<std::function<void(Result<json>)>*>(g_object_get_data(G_OBJECT(dialog), "vorlane-done"));
    const bool many = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(dialog), "vorlane-multiple"));
    json answer = nullptr;
    if (response == GTK_RESPONSE_ACCEPT) {
      GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
      json list = json::array();
      for (GSList* f = files; f; f = f->next) list.push_back(static_cast<char*>(f->data));
      g_slist_free_full(files, g_free);
      answer = many ? list : (list.empty() ? json(nullptr) : list.front());
    }
    (*cb)(answer);
    g_object_unref(dialog);
  }), nullptr);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace vorlane::desktop
