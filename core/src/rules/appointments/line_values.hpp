// What the appointment line rules and the commands that add lines share: the line and
// payer-link stores, the links of a line, the site's payer of a rank, the order keys of new
// root lines, and the totals run once at the end of a command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appointment_values.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/appointments.hpp"
#include "vorlane/rules/documents.hpp"

namespace vorlane::rules::appointments {

inline constexpr std::string_view LINES = "appointmentLine";
inline constexpr std::string_view LINKS = "invoicePayingClient";

// The payer links of the line not marked for deletion.
inline std::vector<Record> linksOfLine(const RuleContext& ctx, std::string_view lineId) {
  return rowsOf(ctx, LINKS, "AppointmentLineId", lineId);
}

// The site's payer row whose PayingClientNumber is the rank, the first met.
inline std::optional<Record> payerOfRank(const std::vector<Record>& payers, int rank) {
  for (const Record& p : payers)
    if (num(member(p, "PayingClientNumber")) == rank) return p;
  return std::nullopt;
}

// Order keys for new root lines of the appointment, one after the other past its last root
// line (marked lines included: their keys stay taken until the save).
class RootPositions : public RootLinePositions {
 public:
  RootPositions(const RuleContext& ctx, std::string_view appointmentId)
      : RootLinePositions(ctx.getStore(LINES), "AppointmentId", appointmentId) {}
};

// A new root line of the appointment with the fields every added line starts from.
inline Record rootLine(std::string_view appointmentId, RootPositions& positions) {
  return Record{{"AppointmentId", std::string(appointmentId)},
                {"ParentId", nullptr},
                {"Level", 0},
                {"Position", positions.next()},
                {"Discount", 0}};
}

// Recomputes the appointment's totals from its lines once in the transaction (the key the
// post-cascade rule uses).
void recalcAppointmentTotalsOnce(const RuleContext& ctx, std::string_view appointmentId, TransactionContext& txn);

// The lines a command adds, each created with its creation rules, and their payer links;
// counts the lines created.
class AddedLines {
 public:
  AddedLines(const RuleContext& ctx, TransactionContext& txn)
      : lines_(ctx.getStore(LINES)), links_(ctx.getStore(LINKS)), txn_(txn) {}
  explicit operator bool() const { return static_cast<bool>(lines_); }

  // The new line's id; empty when it could not be created.
  std::string add(Record line) {
    if (!lines_) return {};
    auto id = lines_.createItemLocally(std::move(line), &txn_);
    if (!id) return {};
    ++count_;
    return *id;
  }
  void link(std::string_view lineId, std::string_view payerClientId) {
    if (!links_ || lineId.empty() || payerClientId.empty()) return;
    engine::requireWritten(
        links_.createItemLocally(
            Record{{"AppointmentLineId", std::string(lineId)}, {"PayingClientId", std::string(payerClientId)}}, &txn_),
        "the line's payer");
  }
  int count() const { return count_; }
  Record result() const { return Record{{"_createdCount", count_}}; }

 private:
  store::StoreState lines_;
  store::StoreState links_;
  TransactionContext& txn_;
  int count_ = 0;
};

}  // namespace vorlane::rules::appointments
