// Stores of real endpoints for the lock tests, a context reading them, and a table runner:
// each case is a record and its context, the field or action asked, and the expected level,
// reason key, lock id and French text.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine_fixture.hpp"
#include "vorlane/locks/messages.hpp"
#include "vorlane/locks/resolve.hpp"
#include "vorlane/params/parameters.hpp"

namespace vorlane::locks::testing {

using vorlane::testing::json;

struct LockCase {
  const char* what;
  const char* item;       // the record, as JSON
  bool isNew;
  const char* target;     // "Field" or "@action"
  AccessLevel level;
  const char* reasonKey;  // "" for none
  const char* lockId;     // "" for none
  const char* french;     // the reason's French text, "" for none
};

struct LockFixture : vorlane::testing::EngineFixture {
  params::ParameterSet parameters;
  bool collectionsLoaded = true;
  std::optional<MaeRoot> root;

  LockFixture() {
    stores.declareEndpoints({"quotationLine", "appointmentLine", "invoiceLine", "deliveryNoteLine", "userAgency",
                             "agency", "paymentReceiptDetail", "quotation", "invoice", "deliveryNote",
                             "paymentReceipt", "bankDeposit", "tariff", "comment"});
    stores.setParameters(&parameters);
  }

  void setParameters(const char* recordsJson) {
    std::vector<Record> records;
    for (const auto& r : Value::parse(recordsJson)) records.push_back(r);
    parameters.setRecords(std::move(records));
  }

  MaeContext context(bool isNew) {
    MaeContext ctx = storeContext(stores);
    ctx.isNew = isNew;
    ctx.collectionsLoaded = collectionsLoaded;
    ctx.root = root;
    return ctx;
  }

  AccessResult resolve(std::string_view entity, const Record& item, std::string_view target, bool isNew,
                       const AccessSurface& surface = {}) {
    const MaeContext ctx = context(isNew);
    if (!target.empty() && target.front() == '@')
      return resolveActionAccess(entity, target.substr(1), &item, &ctx, surface);
    return resolveFieldAccess(entity, target, &item, &ctx, surface);
  }

  void check(std::string_view entity, const std::vector<LockCase>& cases) {
    for (const LockCase& c : cases) {
      const AccessResult r = resolve(entity, json(c.item), c.target, c.isNew);
      SCOPED_TRACE(std::string(entity) + " " + c.target + ": " + c.what);
      EXPECT_EQ(r.level, c.level);
      EXPECT_EQ(r.reasonKey, c.reasonKey);
      EXPECT_EQ(r.lockId, c.lockId);
      EXPECT_EQ(translateAccessReason(r.reasonKey, "fr").value_or(""), c.french);
    }
  }
};

inline constexpr AccessLevel RO = AccessLevel::ReadOnly;
inline constexpr AccessLevel MOD = AccessLevel::Modify;

inline constexpr const char* kSystem = "Renseigné automatiquement par le système";
inline constexpr const char* kCalculated = "Calculé automatiquement";
inline constexpr const char* kAgency = "L'agence ne se choisit qu'à la création, et seulement si vous en avez plusieurs";
inline constexpr const char* kNotLoaded = "Ouvrez la fiche pour modifier ce champ";

}  // namespace vorlane::locks::testing
