#include "vorlane/labels/labels.hpp"

#include "vorlane/labels/language.hpp"
#include "vorlane/labels/tables.hpp"

namespace vorlane::labels {
namespace {

constexpr std::string_view kLanguages[] = {"fr", "en", "es"};

// One language's embedded tables, parsed anew for each registration so that the parsed copy
// does not outlive it (the store keeps its own). A table that does not parse (each was checked
// when it was generated) reads as empty and every lookup then falls back.
Value parseTable(std::string_view language) {
  Result<Value> parsed = parseJson(embeddedLabelTable(language));
  return parsed.ok() ? std::move(parsed).value() : Value::object();
}

// Each member of a namespace is one registration (one entity's table, one enumeration).
void registerEach(TranslationStore& store, std::string_view language, const Value& table, std::string_view ns) {
  const Value& tables = member(table, ns);
  if (!tables.is_object()) return;
  for (auto it = tables.begin(); it != tables.end(); ++it) {
    Value one = Value::object();
    one[it.key()] = it.value();
    store.addResourceBundle(language, ns, one);
  }
}

bool isAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view languageOrCurrent(std::string_view language) {
  return language.empty() ? std::string_view(currentLanguage()) : language;
}

// A non-empty text of the key, else nothing: an empty translation counts as missing.
std::optional<std::string_view> nonEmptyLabel(const TranslationStore& store, std::string_view language,
                                              const std::string& key) {
  auto text = store.lookup(languageOrCurrent(language), "entities", key);
  if (text && text->empty()) return std::nullopt;
  return text;
}

}  // namespace

void registerEntityLabels(TranslationStore& store) {
  for (std::string_view language : kLanguages) {
    const Value table = parseTable(language);
    registerEach(store, language, table, "entities");
    registerEach(store, language, table, "enums");
  }
}

void registerValidationMessages(TranslationStore& store) {
  for (std::string_view language : kLanguages)
    store.addResourceBundle(language, "validation", member(parseTable(language), "validation"));
}

const TranslationStore& labelStore() {
  static const TranslationStore store = [] {
    TranslationStore s;
    registerEntityLabels(s);
    registerValidationMessages(s);
    return s;
  }();
  return store;
}

std::string getFieldLabel(std::string_view endpoint, std::string_view field, std::string_view language) {
  return getFieldLabel(labelStore(), endpoint, field, language);
}

std::string getEntityLabel(std::string_view endpoint, std::string_view language) {
  return getEntityLabel(labelStore(), endpoint, language);
}

std::string getFixedHeader(std::string_view header, std::string_view language) {
  return getFixedHeader(labelStore(), header, language);
}

std::string getFixedHeader(const TranslationStore& store, std::string_view header, std::string_view language) {
  const Value& french = member(store.bundle(kFallbackLanguage, "entities"), "_headers");
  if (!french.is_object()) return std::string(header);
  for (auto it = french.begin(); it != french.end(); ++it) {
    if (!it.value().is_string() || it.value().get_ref<const std::string&>() != header) continue;
    if (auto text = nonEmptyLabel(store, language, "_headers." + it.key())) return std::string(*text);
    break;
  }
  return std::string(header);
}

std::string getFieldLabel(const TranslationStore& store, std::string_view endpoint, std::string_view field,
                          std::string_view language) {
  std::string key(endpoint);
  key += '.';
  key += field;
  if (auto text = nonEmptyLabel(store, language, key)) return std::string(*text);
  return humanizeFieldName(field);
}

std::string getEntityLabel(const TranslationStore& store, std::string_view endpoint, std::string_view language) {
  std::string key(endpoint);
  key += "._label";
  if (auto text = nonEmptyLabel(store, language, key)) return std::string(*text);
  std::string name(endpoint);
  if (!name.empty() && isAsciiLower(name[0])) name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return humanizeFieldName(name);
}

std::string humanizeFieldName(std::string_view name) {
  if (name.size() >= 2 && name.substr(name.size() - 2) == "Id") {
    if (name.size() == 2) return std::string(name);
    name.remove_suffix(2);
  }
  // A blank before a capital that follows a lower-case letter or a digit ("ClientType").
  std::string spaced;
  spaced.reserve(name.size() + 8);
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i > 0 && isAsciiUpper(name[i]) && (isAsciiLower(name[i - 1]) || isAsciiDigit(name[i - 1]))) spaced += ' ';
    spaced += name[i];
  }
  // A blank between a run of capitals and the capital that starts a word ("VATNumber").
  std::string out;
  out.reserve(spaced.size() + 8);
  for (std::size_t i = 0; i < spaced.size(); ++i) {
    if (i > 0 && i + 1 < spaced.size() && isAsciiUpper(spaced[i - 1]) && isAsciiUpper(spaced[i]) &&
        isAsciiLower(spaced[i + 1]))
      out += ' ';
    out += spaced[i];
  }
  return out;
}

}  // namespace vorlane::labels
