// Lookups that one or two screens need and the rules read the same way: the additional-
// information slots of installers and clients, the payments a bank deposit may take, the
// contract totals of a residence, the technicians excluded from an appointment and the
// line-type test of document drag and drop.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/filters/filter.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::services {

struct InformationSlot {
  Value definitionId;
  std::string label;
  double order = 0;
  Value valueId;  // the owner's value record, null when it has none
  Value value;    // its Label, null when it has none
  std::vector<std::string> suggestions;  // distinct non-empty labels of every owner's values
};

// Orders suggestions: true when a comes before b. The page sorts by its locale's collation
// (Intl.Collator), which the core does not carry; without one, code-point order.
using TextLess = std::function<bool(const std::string& a, const std::string& b)>;

// The AdditionalInformation definitions of that link type (case-insensitive LinkType, a
// non-empty Label), by Order, each with the owner's value and the suggestions.
std::vector<InformationSlot> buildInstallerInformationSlots(const Value& installerId,
                                                            const std::vector<Record>& definitions,
                                                            const std::vector<Record>& values,
                                                            const TextLess& less = {});
std::vector<InformationSlot> buildClientInformationSlots(const Value& clientId, const std::vector<Record>& definitions,
                                                         const std::vector<Record>& values, const TextLess& less = {});
Value toValue(const std::vector<InformationSlot>& slots);

// The conditions (joined by AND) on Payment records a bank deposit may take: those already
// in it, or for a new deposit those in none that match its type, agency, date, VAT,
// analytic and contract flag where the deposit sets them.
std::vector<filters::FilterNode> buildEligiblePaymentsQuery(const Record& deposit, bool isNew);

struct ResidenceContractTotals {
  double count = 0;
  double total = 0;
  double average = 0;
};
// Over the residence's contracts that are not cancelled (the caller filters): each counts
// its AmountWithoutTax per visit when it has visits. When a single contract carries an
// amount beside free ones, the average is over the free ones' count.
ResidenceContractTotals computeResidenceContractTotals(const std::vector<Record>& contracts);

// The TechnicianId of every TechnicianExclusion row that matches the appointment's
// intervention type, the given geographical area or its device's category; each id once.
std::vector<Value> getExcludedTechnicians(const engine::RuleContext& context, const Record& appointment,
                                          const Value& geographicalAreaId);

bool isNotPieceType(const Record& record);

}  // namespace vorlane::services
