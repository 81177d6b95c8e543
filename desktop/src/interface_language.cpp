// The interface language rules the web views: WebKit formats date and number fields (and
// checks spelling) in its preferred languages, which are the system's unless told, so a
// French interface on an English system read its dates month first. The page hands over its
// language at its start and at each change; the toolkit's dialogs and the edit menu follow it.
#include <map>
#include <optional>
#include <string>

#include "vorlane/desktop/commands.hpp"
#include "vorlane/desktop/platform.hpp"

namespace vorlane::desktop {

namespace {

// Each interface language's country: 25/12/2026 in French, British English and Spanish alike.
std::optional<std::string> webViewLanguage(const std::string& interfaceLanguage) {
  static const std::map<std::string, std::string> tags = {{"fr", "fr-FR"}, {"en", "en-GB"}, {"es", "es-ES"}};
  auto it = tags.find(interfaceLanguage);
  if (it == tags.end()) return std::nullopt;
  return it->second;
}

}  // namespace

void setInterfaceLanguageBody(CommandCall call, const AppCommandServices& services) {
  auto language = argument<std::string>(call, "language");
  if (!language) return call.responder.answer(language.error());
  const std::optional<std::string> tag = webViewLanguage(*language);
  if (!tag) return call.responder.reject("unknown interface language `" + *language + "` (fr, en or es)");
  Platform* platform = services.platform;
  if (!platform) return call.responder.resolve(nullptr);
  // WebKit's context lives on the interface's thread; the answer waits for the change.
  // The edit menu's labels, from the page's text tables; a page that sends none keeps the
  // host's own (French).
  EditMenuTexts editMenu;
  const auto label = [&call](const char* key, std::string& into) {
    if (auto it = call.args.find(key); it != call.args.end() && it->is_string() && !it->get<std::string>().empty())
      into = it->get<std::string>();
  };
  label("cut", editMenu.cut);
  label("copy", editMenu.copy);
  label("paste", editMenu.paste);
  label("selectAll", editMenu.selectAll);
  platform->postToUi([platform, language = *language, editMenu, tags = std::vector<std::string>{*tag}, responder = call.responder] {
    platform->setPreferredLanguages(tags);
    platform->setInterfaceLanguage(language, editMenu);
    responder.resolve(nullptr);
  });
}

}  // namespace vorlane::desktop
