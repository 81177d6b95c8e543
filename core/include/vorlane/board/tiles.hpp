// The indicator tiles of the board: what each asks of the server (its filter tree and how
// many records it reads) and how it turns the records read into what it shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::board {

// The 30-day and three-month tiles count back from this fixed day, not from the current date.
inline constexpr std::string_view DASHBOARD_REFERENCE_DATE = "2026-01-31T12:00:00";

inline constexpr int DASHBOARD_PAGE_SIZE = 500;
inline constexpr int DASHBOARD_MAX_PAGES = 20;
inline constexpr int DASHBOARD_MAX_ITEMS = 10000;

// The query of a tile for the local date `today` ("YYYY-MM-DD"):
//   {tile, store, data: "count" | "items", filter, pageSize, maxPages,
//    references: [{store, field, label}]}  (the reference stores whose first page it reads)
// Nothing for an unknown tile.
std::optional<Value> dashboardTileQuery(std::string_view tileId, std::string_view today);

// Pages to read for a list of `maxItems` at most (pages of 500, at most 20), once the first
// answer told the number of pages; `truncated` when fewer items than the total are read.
struct ItemsPagePlan {
  int pageSize;
  int maxPages;
  int pagesToRead;
};
ItemsPagePlan entityItemsPagePlan(int maxItems, int totalPages);

// The sum of a numeric field over the records (missing or non-numeric values count 0).
double dashboardSum(const Value& items, std::string_view field);

// 31 day buckets, from the reference day less 30 days to the reference day, keyed
// "<day> <abbreviated French month>" ("1 janv."); each record with a Date adds 1, or its
// `valueField`, to the bucket of its own day and month. {buckets: [{key, value}], total}.
Value dashboardDayBuckets(const Value& items, std::optional<std::string_view> valueField);

// Ring groups: records counted per `keyField` (a null key is its own group, `label` null:
// the page shows it as not assigned), largest first (ties keep first appearance), labelled
// from the reference records' `labelField` (trimmed), coloured in turn from the palette
// ("states" or "technicians"). {groups: [{key, label, count, percent, color}], total}.
Value dashboardRingGroups(const Value& items, std::string_view keyField, const Value& references,
                          std::string_view labelField, std::string_view palette);

// Initials of the first two words, upper case; "?" without any.
std::string avatarInitials(std::string_view name);
// The avatar colour of a name: 32-bit string hash (h * 31 + each UTF-16 unit) modulo the palette.
std::string avatarColor(std::string_view name);
// The badge colour of an unavailability reason label.
std::string unavailabilityBadge(const Value& label);

// One row per unavailability: {id, name ("—" when unknown), initials, color, reason (null when
// unknown), badge}.
Value dashboardUnavailableRows(const Value& items, const Value& technicians, const Value& reasons);

}  // namespace vorlane::board
