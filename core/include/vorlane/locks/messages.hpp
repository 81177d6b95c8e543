// The lock reason texts: the i18n namespace "access" ("NOT_LOADED_HERE" and the "locks"
// tree) in French, English and Spanish, embedded from core/data/labels/access.*.json.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vorlane/labels/translations.hpp"

namespace vorlane::locks {

// The JSON text of that language's table; empty for any other code.
std::string_view embeddedAccessTable(std::string_view language);

// Adds the French, English and Spanish tables to the namespace "access" of a store, in that
// order, merged deeply and overwriting.
void registerAccessMessages(labels::TranslationStore& store);

// The core's store of the reason texts (registered on first use).
const labels::TranslationStore& accessMessages();

// The text of a reason key in `language` (the current language when empty), else in French;
// nothing for an empty key or a key without text.
std::optional<std::string> translateAccessReason(std::string_view reasonKey, std::string_view language = {});

}  // namespace vorlane::locks
