/*
 * Keeps translated texts as JSON trees, one for each pair of language and namespace, and fills
 * placeholders in a text. Resources added for the same pair are merged into one tree. A lookup
 * walks that tree along a dotted key and, when it finds no text, tries the fallback language.
 * Interpolation is a separate step that lookup does not call, so texts come back with their
 * {{name}} markers in place.
 */
#include "vorlane/labels/translations.hpp"

namespace vorlane::labels {
namespace {

// The line break keeps the pairs "a", "bc" and "ab", "c" apart, as long as no language contains
// one.
std::string bundleKey(std::string_view language, std::string_view ns) {
  std::string key(language);
  key += '\n';
  key += ns;
  return key;
}

// Deep merge, the incoming side winning wherever either side is not an object.
void mergeInto(Value& target, const Value& source) {
  for (auto it = source.begin(); it != source.end(); ++it) {
    Value* existing = findMember(target, it.key());
    if (existing != nullptr && existing->is_object() && it.value().is_object())
      mergeInto(*existing, it.value());
    else
      setMember(target, it.key(), it.value());
  }
}

const Value& emptyObject() {
  static const Value empty = Value::object();
  return empty;
}

}  // namespace

void TranslationStore::addResourceBundle(std::string_view language, std::string_view ns, const Value& resources) {
  if (!resources.is_object()) return;
  auto it = bundles_.find(bundleKey(language, ns));
  if (it == bundles_.end()) it = bundles_.emplace(bundleKey(language, ns), Value::object()).first;
  mergeInto(it->second, resources);
}

const Value& TranslationStore::bundle(std::string_view language, std::string_view ns) const {
  auto it = bundles_.find(bundleKey(language, ns));
  return it == bundles_.end() ? emptyObject() : it->second;
}

std::optional<std::string_view> TranslationStore::find(std::string_view language, std::string_view ns,
                                                       std::string_view key) const {
  const Value* node = &bundle(language, ns);
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = key.find('.', start);
    // For "menu.open" the first round takes "menu" (dot at 4), the second starts at 5 and takes
    // "open" up to the end.
    const std::string_view part = key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    node = findMember(*node, part);
    if (node == nullptr) return std::nullopt;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return textOf(*node);
}

std::optional<std::string_view> TranslationStore::lookup(std::string_view language, std::string_view ns,
                                                         std::string_view key) const {
  if (auto text = find(language, ns, key)) return text;
  if (language != kFallbackLanguage) return find(kFallbackLanguage, ns, key);
  return std::nullopt;
}

std::string interpolate(std::string_view text, const Value& values) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find("{{", pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find("}}", open + 2);
    // An opening without its closing braces is no placeholder: the rest is copied as it stands.
    if (close == std::string_view::npos) break;
    out.append(text.substr(pos, open - pos));
    std::string_view name = text.substr(open + 2, close - open - 2);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const Value& value = member(values, name);
    if (!isMissing(value)) out += toText(value);
    // Going on behind the braces means an inserted value is not searched for placeholders itself.
    pos = close + 2;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace vorlane::labels
