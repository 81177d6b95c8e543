// Where the line creators put a new line when no row is chosen: a top-level line after the
// document's last top-level line, as the line tree's insertion expects of them. Without an
// order key the line would sort before every other one and the quotation's validators would
// refuse its save.
#pragma once

#include <string>
#include <string_view>

#include "core_runtime_access.hpp"
#include "vorlane/calc/positions.hpp"

namespace vorlane::api {

// Writes `Position` on the defaults, after the greatest top-level key among the lines of the
// document held in the session's line store (lines marked for deletion count: their keys are
// still taken until the save). Defaults that already carry a position, or a session without
// that store, are left as they are.
inline void placeAfterLastRootLine(Session& s, Json& defaults, std::string_view lineEndpoint, std::string_view documentField,
                                   std::string_view documentId) {
  if (!defaults.is_object() || defaults.contains("Position")) return;
  const store::EntityStore* lines = coreRuntime(s).stores().getStoreByName(std::string(lineEndpoint));
  calc::LineRefs roots;
  if (lines && !documentId.empty())
    for (const auto& entry : lines->data().itemsCache) {
      const Json* document = findMember(*entry.record, documentField);
      if (document && document->is_string() && document->get<std::string>() == documentId) roots.push_back(entry.record.get());
    }
  auto key = calc::positionAfterLast(roots, Json(nullptr));
  if (key) defaults["Position"] = *key;
}

}  // namespace vorlane::api
