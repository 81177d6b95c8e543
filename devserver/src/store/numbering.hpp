// The numbers the business server gives a new record on save when none was typed: a client's
// reference, an appointment's, a quotation's, an invoice's and a contract's number, each the
// next of its series among the numbers already stored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/catalog.hpp"
#include "store/database.hpp"

namespace vorlane::devserver {

struct GivenNumber {
  std::string field;  // the number's field, e.g. "AppointmentNumber"
  std::string value;  // "RDV100042"
};

// Fills the empty number field of a new record of a numbered entity in `values` (one value per
// column of `entity`, in its column order) with the next number of its series; answers what it
// gave, nothing for an entity without a series or a record whose number was typed. `year` is
// the year of a series by year when the record carries no date of its own.
std::optional<GivenNumber> giveNumber(Database& db, const EntityInfo& entity, std::vector<DbValue>& values, int year);

// The current year of the UTC clock, for the series by year.
int currentYear();

}  // namespace vorlane::devserver
