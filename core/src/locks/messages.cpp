/*
 * Loads the embedded access texts into a translation store and turns lock reason keys into
 * readable sentences.
 */
#include "vorlane/locks/messages.hpp"

#include "vorlane/labels/language.hpp"

namespace vorlane::locks {

// Adds to the store it is given, so the same tables can also be loaded into a store other than the
// private one below.
void registerAccessMessages(labels::TranslationStore& store) {
  for (std::string_view language : {"fr", "en", "es"}) {
    auto table = parseJson(embeddedAccessTable(language));
    // The tables are checked when they are generated, so a parse failure cannot ship.
    if (table) store.addResourceBundle(language, "access", *table);
  }
}

// Built on the first call and shared afterwards, so the tables are parsed once for all lookups.
const labels::TranslationStore& accessMessages() {
  static const labels::TranslationStore store = [] {
    labels::TranslationStore s;
    registerAccessMessages(s);
    return s;
  }();
  return store;
}

// An empty key or a text that is not found gives nullopt, leaving the fallback to the caller. An
// empty language means the current one. The result is a copy, independent of the store.
std::optional<std::string> translateAccessReason(std::string_view reasonKey, std::string_view language) {
  if (reasonKey.empty()) return std::nullopt;
  const auto text = accessMessages().lookup(language.empty() ? labels::currentLanguage() : language, "access", reasonKey);
  if (!text) return std::nullopt;
  return std::string(*text);
}

}  // namespace vorlane::locks
