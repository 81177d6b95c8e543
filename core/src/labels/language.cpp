/*
 * Holds the program's current language and tells listeners when it changes. All functions work on
 * one shared state, which starts in French. setLanguage refuses unsupported languages, does
 * nothing if the language is already current, and otherwise stores it before calling the listeners
 * in the order they were added.
 */
#include "vorlane/labels/language.hpp"

#include <utility>
#include <vector>

namespace vorlane::labels {
namespace {

struct LanguageState {
  std::string current = "fr";
  std::size_t nextId = 1;
  std::vector<std::pair<std::size_t, LanguageListener>> listeners;
};

// Created on first call, so it is ready even when used during static initialization.
LanguageState& state() {
  static LanguageState s;
  return s;
}

}  // namespace

bool isSupportedLanguage(std::string_view language) {
  return language == "fr" || language == "en" || language == "es";
}

const std::string& currentLanguage() { return state().current; }

Status setLanguage(std::string_view language) {
  if (!isSupportedLanguage(language)) return invalidArgument("language must be fr, en or es");
  LanguageState& s = state();
  if (s.current == language) return okStatus();
  s.current = std::string(language);
  // A copy: a listener may add or remove listeners while it runs.
  const auto listeners = s.listeners;
  for (const auto& [id, listener] : listeners) listener(s.current);
  return okStatus();
}

std::size_t onLanguageChanged(LanguageListener listener) {
  LanguageState& s = state();
  // Ids only count up, so a removed listener's id is not handed out again.
  const std::size_t id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

// An unknown id is ignored.
void removeLanguageListener(std::size_t id) {
  auto& listeners = state().listeners;
  for (auto it = listeners.begin(); it != listeners.end(); ++it) {
    if (it->first == id) {
      listeners.erase(it);
      return;
    }
  }
}

}  // namespace vorlane::labels
