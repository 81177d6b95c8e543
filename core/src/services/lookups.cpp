/*
 * Builds lookup data from records and stores: additional information slots, the filter for
 * payments a deposit can take, contract totals for a residence, and the technicians excluded from
 * an appointment. Installers and clients share one slot builder, which differs for them only in
 * the link type and the owner field. Nothing is written back: the functions return new values, or
 * filter nodes for the caller to run. Amounts go through the calc helpers so that rounding is the
 * same throughout.
 */
#include "vorlane/services/lookups.hpp"

#include <algorithm>

#include "entities/internal/text.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/store/entity_store.hpp"
#include "record_texts.hpp"

namespace vorlane::services {
namespace {

using record_texts::orNull;

// An empty text counts as not set, but false and 0 count as set.
bool isSetField(const Value& v) {
  if (isMissing(v)) return false;
  if (const auto t = textOf(v)) return !t->empty();
  return true;
}

// Makes one slot per labelled definition of the link type. A single pass over the values finds the
// owner's own value and gathers, as suggestions, the distinct texts that all owners entered for
// that definition.
std::vector<InformationSlot> buildInformationSlots(std::string_view linkType, std::string_view ownerField,
                                                   const Value& ownerId, const std::vector<Record>& definitions,
                                                   const std::vector<Record>& values, const TextLess& less) {
  std::vector<const Record*> chosen;
  for (const Record& d : definitions) {
    const auto type = textOf(member(d, "LinkType"));
    const auto label = textOf(member(d, "Label"));
    // Only the stored type is lowered, so linkType must be passed in lower case. Requiring a label
    // here is what allows the unchecked textOf further down.
    if (type && entities::internal::jsLowerCase(*type) == linkType && label && !label->empty()) chosen.push_back(&d);
  }
  const auto orderOf = [](const Record& d) { return calc::amountOf(member(d, "Order")).value_or(0); };
  // The pointers refer to the caller's definitions, which must not change meanwhile. A definition
  // without an order counts as 0, and equal orders keep their given sequence.
  std::stable_sort(chosen.begin(), chosen.end(),
                   [&](const Record* a, const Record* b) { return orderOf(*a) < orderOf(*b); });

  std::vector<InformationSlot> slots;
  for (const Record* d : chosen) {
    InformationSlot slot;
    const Value& definitionId = member(*d, "Id");
    slot.definitionId = orNull(definitionId);
    slot.label = std::string(*textOf(member(*d, "Label")));
    slot.order = orderOf(*d);
    slot.valueId = nullptr;
    slot.value = nullptr;
    // Without an owner id the search is treated as finished. The slot then has no value but still
    // gets its suggestions.
    bool ownerFound = isMissing(ownerId);
    for (const Record& v : values) {
      if (isMissing(definitionId) || !strictEquals(member(v, "AdditionalInformationId"), definitionId)) continue;
      // The first value belonging to the owner fills the slot; later ones only add to the
      // suggestions.
      if (!ownerFound && strictEquals(member(v, ownerField), ownerId)) {
        ownerFound = true;
        slot.valueId = orNull(member(v, "Id"));
        slot.value = orNull(member(v, "Label"));
      }
      const auto text = textOf(member(v, "Label"));
      if (text && !text->empty() &&
          std::find(slot.suggestions.begin(), slot.suggestions.end(), *text) == slot.suggestions.end())
        slot.suggestions.emplace_back(*text);
    }
    // An empty less falls back to plain string order.
    if (less)
      std::stable_sort(slot.suggestions.begin(), slot.suggestions.end(), less);
    else
      std::sort(slot.suggestions.begin(), slot.suggestions.end());
    slots.push_back(std::move(slot));
  }
  return slots;
}

}  // namespace

std::vector<InformationSlot> buildInstallerInformationSlots(const Value& installerId,
                                                            const std::vector<Record>& definitions,
                                                            const std::vector<Record>& values, const TextLess& less) {
  return buildInformationSlots("installer", "InstallerId", installerId, definitions, values, less);
}

std::vector<InformationSlot> buildClientInformationSlots(const Value& clientId, const std::vector<Record>& definitions,
                                                         const std::vector<Record>& values, const TextLess& less) {
  return buildInformationSlots("client", "ClientId", clientId, definitions, values, less);
}

Value toValue(const std::vector<InformationSlot>& slots) {
  Value out = Value::array();
  for (const InformationSlot& s : slots)
    out.push_back(Value{{"definitionId", s.definitionId},
                        {"label", s.label},
                        {"order", s.order},
                        {"valueId", s.valueId},
                        {"value", s.value},
                        {"suggestions", s.suggestions}});
  return out;
}

// A saved deposit lists only its own payments that are not cancelled. A new one looks for payments
// without a deposit, narrowed by whichever of its fields are set.
std::vector<filters::FilterNode> buildEligiblePaymentsQuery(const Record& deposit, bool isNew) {
  using filters::rule;
  std::vector<filters::FilterNode> out;
  if (!isNew) {
    out.push_back(rule("BankDepositId", orNull(member(deposit, "Id"))));
    out.push_back(rule("Cancelled", false));
    return out;
  }
  out.push_back(rule("BankDepositId", nullptr));
  out.push_back(rule("Cancelled", false));
  // A field left blank adds no rule, so it doesn't restrict the payments.
  for (const char* field : {"Type", "AgencyId"})
    if (isSetField(member(deposit, field))) out.push_back(rule(field, member(deposit, field)));
  const Value& date = member(deposit, "Date");
  if (isSetField(date)) {
    const filters::RuleOptions onOrBefore{true, false, filters::Comparison::LessOrEqual};
    out.push_back(rule("Date", date, onOrBefore));
    // A payment with no DepositDate is accepted as well, hence the second branch.
    out.push_back(filters::or_({rule("DepositDate", date, onOrBefore), rule("DepositDate", nullptr)}));
  }
  for (const char* field : {"VatId", "AnalyticId"})
    if (isSetField(member(deposit, field))) out.push_back(rule(field, member(deposit, field)));
  const Value& forContract = member(deposit, "ForContract");
  // Only true adds a rule; false doesn't exclude contract payments.
  if (forContract.is_boolean() && forContract.get<bool>()) out.push_back(rule("ForContract", true));
  return out;
}

// Amounts are counted per visit: a contract of 300 with 3 visits adds 100. Each is rounded before
// the sum, so the total agrees with the rounded amounts.
ResidenceContractTotals computeResidenceContractTotals(const std::vector<Record>& contracts) {
  std::vector<calc::Amount> amounts;
  int zero = 0;
  int nonZero = 0;
  for (const Record& c : contracts) {
    double amount = calc::amountOf(member(c, "AmountWithoutTax")).value_or(0);
    const double visits = calc::amountOf(member(c, "TotalVisitNumber")).value_or(0);
    // Without a positive number of visits the amount stays whole, which also avoids dividing by
    // zero.
    if (visits > 0) amount = calc::roundMoney(amount / visits);
    amounts.push_back(amount);
    (amount == 0 ? zero : nonZero) += 1;
  }
  ResidenceContractTotals out;
  out.total = calc::sumMoney(amounts);
  // A single paying contract beside free ones is not counted itself. One of 300 with three at 0
  // gives a count of 3 and an average of 100, not 75. In all other cases every contract counts.
  out.count = nonZero == 1 && zero >= 1 ? zero : zero + nonZero;
  out.average = out.count == 0 ? 0 : calc::roundMoney(out.total / out.count);
  return out;
}

// One matching criterion, whether intervention type, area or device category, is enough to exclude
// a technician. Each appears once, in the order of the exclusions.
std::vector<Value> getExcludedTechnicians(const engine::RuleContext& context, const Record& appointment,
                                          const Value& geographicalAreaId) {
  std::vector<Value> out;
  const store::StoreState exclusions = context.getStore("technicianExclusion");
  if (!exclusions) return out;

  // Stays null if the appointment has no device or the device isn't found, and then no exclusion
  // matches by category.
  Value deviceCategoryId = nullptr;
  const auto deviceId = textOf(member(appointment, "DeviceId"));
  if (deviceId) {
    if (const store::StoreState devices = context.getStore("device"))
      if (const Record* device = devices.get(*deviceId)) deviceCategoryId = orNull(member(*device, "DeviceCategoryId"));
  }
  const auto matches = [](const Value& set, const Value& wanted) {
    // Missing must not equal missing: an exclusion set for an area alone has no intervention type
    // and would otherwise match every appointment lacking one.
    return !isMissing(set) && !isMissing(wanted) && strictEquals(set, wanted);
  };
  for (const auto& entry : exclusions.itemsCache()) {
    const Record& row = *entry.record;
    if (!matches(member(row, "InterventionTypeId"), member(appointment, "InterventionTypeId")) &&
        !matches(member(row, "GeographicalAreaId"), geographicalAreaId) &&
        !matches(member(row, "DeviceCategoryId"), deviceCategoryId))
      continue;
    const Value& technician = member(row, "TechnicianId");
    if (isMissing(technician)) continue;
    if (std::none_of(out.begin(), out.end(), [&](const Value& t) { return strictEquals(t, technician); }))
      out.push_back(technician);
  }
  return out;
}

// A record whose type is missing or not a text also counts as not a piece; only the exact text "P"
// is one.
bool isNotPieceType(const Record& record) {
  const auto type = textOf(member(record, "Type"));
  return !(type && *type == "P");
}

}  // namespace vorlane::services
