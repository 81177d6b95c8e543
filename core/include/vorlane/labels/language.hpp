// The interface language of the core: the language in which labels and validation messages are
// produced when a caller names none. "fr" until changed; French is also the fallback of every
// lookup. Listeners hear every change, so the stores can rebuild their validation messages.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "vorlane/model/result.hpp"

namespace vorlane::labels {

// "fr", "en" or "es".
bool isSupportedLanguage(std::string_view language);

const std::string& currentLanguage();

// Switches the language; InvalidArgument (and no change) for an unsupported code. Listeners
// run, in the order they were added, only when the language actually changes.
Status setLanguage(std::string_view language);

using LanguageListener = std::function<void(const std::string& language)>;
// Adds a listener; the id removes it.
std::size_t onLanguageChanged(LanguageListener listener);
void removeLanguageListener(std::size_t id);

}  // namespace vorlane::labels
