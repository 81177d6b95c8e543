// The GTK shell's file dialogs: the system's native chooser to open or save, in the user's
// documents folder at first, then in the last one a file was chosen in; and the toolkit's
// language, which its dialogs (these, the print and colour ones) are written in.
#include <gtk/gtk.h>
#include <libintl.h>
#include <locale.h>

#include <algorithm>
#include <cstring>

#include <functional>
#include <string>
#include <utility>

#include "gtk_shell.hpp"

namespace vorlane::desktop {

// Read by gettext at each call: a change of it is seen once its translations' counter moves.
extern "C" int _nl_msg_cat_cntr;

void GtkPlatform::setInterfaceLanguage(const std::string& language, const EditMenuTexts& editMenu) {
  editMenu_ = editMenu;
  // The toolkit translates its dialogs through gettext in the languages LANGUAGE lists, which
  // it ignores under the plain C locale of a system set to no language: the message category
  // then moves to the C locale in UTF-8, which reads it (and is always there).
  const char* messages = setlocale(LC_MESSAGES, nullptr);
  if (messages && (std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)) setlocale(LC_MESSAGES, "C.UTF-8");
  g_setenv("LANGUAGE", language.c_str(), TRUE);
  ++_nl_msg_cat_cntr;
}

void GtkPlatform::fileDialog(bool save, const json& options, std::function<void(Result<json>)> done) {
  // A dialog the page gives no title is titled with the toolkit's own word for its button,
  // in the interface language like the rest of the dialog ("Enregistrer", "Guardar").
  std::string title;
  if (auto given = options.find("title"); given != options.end() && given->is_string()) title = given->get<std::string>();
  else {
    title = g_dgettext("gtk30", save ? "_Save" : "_Open");
    title.erase(std::remove(title.begin(), title.end(), '_'), title.end());
  }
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
  // Not the program's working folder (the toolkit's choice when told none): the folder of the
  // last file chosen, else the user's documents folder, else the home folder.
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  std::string folder = !lastDialogFolder_.empty() && g_file_test(lastDialogFolder_.c_str(), G_FILE_TEST_IS_DIR) ? lastDialogFolder_
                       : documents && g_file_test(documents, G_FILE_TEST_IS_DIR)                            ? std::string(documents)
                                                                                                             : std::string(g_get_home_dir());
  gtk_file_chooser_set_current_folder(fc, folder.c_str());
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
  g_object_set_data(G_OBJECT(chooser), "vorlane-folder-is-choice", GINT_TO_POINTER(directory && !save));
  g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, int response, gpointer self) {
    auto* cb = static_cast<std::function<void(Result<json>)>*>(g_object_get_data(G_OBJECT(dialog), "vorlane-done"));
    const bool many = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(dialog), "vorlane-multiple"));
    json answer = nullptr;
    if (response == GTK_RESPONSE_ACCEPT) {
      GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
      json list = json::array();
      for (GSList* f = files; f; f = f->next) list.push_back(static_cast<char*>(f->data));
      g_slist_free_full(files, g_free);
      answer = many ? list : (list.empty() ? json(nullptr) : list.front());
      if (!list.empty()) {
        const std::string first = list.front().get<std::string>();
        auto* platform = static_cast<GtkPlatform*>(self);
        if (GPOINTER_TO_INT(g_object_get_data(G_OBJECT(dialog), "vorlane-folder-is-choice"))) {
          platform->lastDialogFolder_ = first;
        } else {
          gchar* parent = g_path_get_dirname(first.c_str());
          platform->lastDialogFolder_ = parent;
          g_free(parent);
        }
      }
    }
    (*cb)(answer);
    g_object_unref(dialog);
  }), this);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace vorlane::desktop
