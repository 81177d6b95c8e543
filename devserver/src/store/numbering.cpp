#include "store/numbering.hpp"

#include <cstdio>
#include <cstdlib>

#include "store/clock.hpp"

namespace vorlane::devserver {

namespace {

// A series: the prefix, then (for a series by year) the year's four digits, then `digits`
// digits counting from 1, in the demo's forms: C00042, RDV100042, D2026042, F2026042, CT10042,
// CF2026042 (supplier orders), BL2026042 (delivery notes).
struct Series {
  const char* entity;    // registry name
  const char* field;     // the number's field
  const char* prefix;
  const char* dateField; // the record's date whose year the number carries; nullptr: no year
  int digits;
  long long first;       // the first number of an empty series
};

constexpr Series kSeries[] = {
    {"client", "Reference", "C", nullptr, 5, 1},
    {"appointment", "AppointmentNumber", "RDV", nullptr, 6, 100000},
    {"quotation", "QuotationNumber", "D", "Date", 3, 1},
    {"invoice", "InvoiceNumber", "F", "Date", 3, 1},
    {"contract", "ContractNumber", "CT", nullptr, 5, 10000},
    {"supplierOrder", "SupplierOrderNumber", "CF", "Date", 3, 1},
    {"deliveryNote", "DeliveryNoteNumber", "BL", "Date", 3, 1},
};

bool blank(const DbValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return true;
  const auto* text = std::get_if<std::string>(&value);
  return text && text->find_first_not_of(" \t") == std::string::npos;
}

int columnIndex(const EntityInfo& entity, const char* name) {
  for (std::size_t i = 0; i < entity.columns.size(); ++i)
    if (entity.columns[i].name == name) return static_cast<int>(i);
  return -1;
}

// The year of a "YYYY-MM-DD..." text, else `fallback`.
int yearOf(const DbValue& value, int fallback) {
  const auto* text = std::get_if<std::string>(&value);
  if (!text || text->size() < 4) return fallback;
  for (int i = 0; i < 4; ++i)
    if ((*text)[i] < '0' || (*text)[i] > '9') return fallback;
  return std::atoi(text->substr(0, 4).c_str());
}

}  // namespace

int currentYear() { return clockLocalTime().tm_year + 1900; }

std::optional<GivenNumber> giveNumber(Database& db, const EntityInfo& entity, std::vector<DbValue>& values, int year) {
  const Series* series = nullptr;
  for (const Series& s : kSeries)
    if (entity.registryName == s.entity) series = &s;
  if (!series) return std::nullopt;
  const int field = columnIndex(entity, series->field);
  if (field < 0 || static_cast<std::size_t>(field) >= values.size() || !blank(values[field])) return std::nullopt;
  std::string prefix = series->prefix;
  if (series->dateField) {
    const int date = columnIndex(entity, series->dateField);
    prefix += std::to_string(date >= 0 ? yearOf(values[date], year) : year);
  }
  // The numbers of the series, all of one width: the greatest text is the greatest number.
  std::string pattern = prefix;
  for (int i = 0; i < series->digits; ++i) pattern += "[0-9]";
  auto st = db.prepare("SELECT MAX(" + quoteIdent(series->field) + ") FROM " + quoteIdent(entity.table) + " WHERE " +
                       quoteIdent(series->field) + " GLOB ?");
  st->bindText(1, pattern);
  long long next = series->first;
  if (st->step() && !st->isNull(0)) next = std::atoll(st->getText(0).substr(prefix.size()).c_str()) + 1;
  char digits[32];
  std::snprintf(digits, sizeof digits, "%0*lld", series->digits, next);
  GivenNumber given{series->field, prefix + digits};
  values[field] = given.value;
  return given;
}

}  // namespace vorlane::devserver
