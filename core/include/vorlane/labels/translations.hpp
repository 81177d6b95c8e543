// The translation service's resource store: per language, per namespace, a tree of keys whose
// leaves are texts, read with dotted keys ("client.ClientTypeId"). Resources are added as
// bundles merged deeply into what is there, later texts replacing earlier ones, so the tables
// behave exactly as the page's i18next store holding the same bundles.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::labels {

inline constexpr std::string_view kFallbackLanguage = "fr";

class TranslationStore {
 public:
  // Merges `resources` (an object) into the namespace of that language.
  void addResourceBundle(std::string_view language, std::string_view ns, const Value& resources);

  // The text at the dotted key in that language only; nothing when the key is missing or
  // names a subtree. An empty text is returned as it is.
  std::optional<std::string_view> find(std::string_view language, std::string_view ns,
                                       std::string_view key) const;
  // As find, in that language and else in French.
  std::optional<std::string_view> lookup(std::string_view language, std::string_view ns,
                                         std::string_view key) const;

  // The whole tree of a namespace (an empty object when nothing was added).
  const Value& bundle(std::string_view language, std::string_view ns) const;

 private:
  std::map<std::string, Value, std::less<>> bundles_;  // "<language>\n<namespace>" -> tree
};

// Fills the {{name}} placeholders of a text from the members of `values` (an object), each
// written as the page writes a value in a text (toText); a placeholder without value becomes
// the empty text. Values are inserted as they are, without escaping.
std::string interpolate(std::string_view text, const Value& values);

}  // namespace vorlane::labels
