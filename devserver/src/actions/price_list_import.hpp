// The collective contract's price-list import: a workbook (.xlsx) sent as base64 whose first
// sheet lists the contract's articles, read here without any outside library: its zip
// container, the shared strings and the first worksheet's cells.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/entity_store.hpp"
#include "http/http.hpp"
#include "store/principal.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {

// The cells of the workbook's first sheet, row by row (a missing cell is an empty text);
// nullopt for bytes that are not an .xlsx workbook.
std::optional<std::vector<std::vector<std::string>>> readFirstSheet(const std::string& workbook);

// POST collectiveContract/<id>/import-price-list with {fileName, fileContentBase64,
// createMissingArticles, articleType}: refused with 400 and the reason when the core's rule
// refuses the payload or the file cannot be read; otherwise the price list's lines are
// created or updated in one transaction, answered {created, updated, ignored}.
HttpResponse importPriceList(EntityStore& store, const HttpRequest& request, const Principal& who, const Value& contract,
                             ChangeLog& changes);

}  // namespace vorlane::devserver
