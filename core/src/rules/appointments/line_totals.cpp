// The appointment's header from its lines, once per appointment and transaction after
// every other rule of the change: works lines first made consistent with their components,
// then the totals of the lines that count, who is billed on the appointment (the client's
// flag and one switched row per payer) and the breakdown by VAT rate.
#include <algorithm>
#include <unordered_map>

#include "line_values.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/totals.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/store/vat_breakdown.hpp"

namespace vorlane::rules {

using namespace appointments;

namespace {

// The appointment's id is appended to this prefix, so two appointments changed in one transaction
// are each recalculated.
constexpr std::string_view TOTALS_KEY = "__appointment-totals-recalc__:";

// The appointment's lines not marked for deletion, in store order.
std::vector<Record> liveLinesOf(const RuleContext& ctx, std::string_view appointmentId) {
  // The rows come back as copies, so later writes to the store do not show in a list already read.
  return rowsOf(ctx, LINES, "AppointmentId", appointmentId);
}

}  // namespace

// Values flow both ways: the works line's discount goes down to its components, then their prices
// and costs are summed back up into it. It has to run before the totals, which read the works
// line's amount and not those of its components.
void processAppointmentOuvrages(const RuleContext& ctx, std::string_view appointmentId, TransactionContext& txn) {
  store::StoreState lines = ctx.getStore(LINES);
  if (!lines) return;
  // This copy is read once and not refreshed, so the sums below use the freshly computed net price
  // and not the one stored in the child.
  const std::vector<Record> all = liveLinesOf(ctx, appointmentId);
  for (const Record& works : all) {
    if (text(member(works, "Type")) != "O") continue;
    const std::string worksId = idOf(works);
    const double discount = num(member(works, "Discount"));
    std::vector<calc::Amount> gross, cost, discounted;
    bool hasChildren = false;
    for (const Record& child : all) {
      if (refOf(child, "ParentId") != worksId) continue;
      hasChildren = true;
      // Components take the works line's discount and carry no VAT of their own.
      Record update = Value::object();
      // The update collects only the fields that differ, so running the pass again on consistent
      // lines writes nothing.
      if (num(member(child, "Discount")) != discount) update["Discount"] = discount;
      if (!isEmptyRef(member(child, "VatId"))) update["VatId"] = nullptr;
      const double sale = num(member(child, "UnitSalePrice"));
      const double quantity = num(member(child, "Quantity"));
      const double net = sale == 0 ? 0 : calc::applyDiscount(sale, discount);
      if (num(member(child, "UnitNetPrice")) != net) update["UnitNetPrice"] = net;
      const double amount = calc::multiplyQuantity(net, quantity);
      if (num(member(child, "TotalAmount")) != amount) update["TotalAmount"] = amount;
      // The works pass owns these derived prices: no line rule runs on them (a price chain
      // would re-derive the sale price from a written cost).
      if (!update.empty())
        engine::requireWritten(lines.updateItemLocally(idOf(child), update, &txn, {.skipRules = true}),
                               "the works' component line");
      // Each component is rounded before the sums are made, so the works price is the sum of the
      // rounded amounts. The third list holds the money taken off by the discount.
      gross.emplace_back(calc::roundMoney(quantity * sale));
      cost.emplace_back(calc::roundMoney(quantity * num(member(child, "CostPrice"))));
      discounted.emplace_back(calc::roundMoney(quantity * (sale - net)));
    }
    // A works line without components keeps the prices it has; summing nothing would set them to
    // zero.
    if (!hasChildren) continue;
    const double totalGross = calc::sumMoney(gross);
    const double totalCost = calc::sumMoney(cost);
    const double discountAmount = calc::sumMoney(discounted);
    // With a discount of 10, components of 2 at 50 and 1 at 20 give a gross of 120 and 12 taken
    // off, so the discount is again 10, the net price 108 and, for 3 works, the total 324. A gross
    // of zero keeps the discount as it is, which also avoids dividing by zero.
    const double newDiscount = totalGross != 0 ? calc::round2(discountAmount * 100 / totalGross) : discount;
    const double net = calc::applyDiscount(totalGross, newDiscount);
    const double amount = calc::multiplyQuantity(net, calc::amountOf(member(works, "Quantity")));
    const bool differs = num(member(works, "CostPrice")) != totalCost ||
                         num(member(works, "UnitSalePrice")) != totalGross || discount != newDiscount ||
                         num(member(works, "UnitNetPrice")) != net || num(member(works, "TotalAmount")) != amount;
    // One difference is enough to write all five fields, so the stored prices always come from the
    // same calculation.
    if (differs) {
      Record update = Value::object();
      update["CostPrice"] = totalCost;
      update["UnitSalePrice"] = totalGross;
      update["Discount"] = newDiscount;
      update["UnitNetPrice"] = net;
      update["TotalAmount"] = amount;
      engine::requireWritten(lines.updateItemLocally(worksId, update, &txn, {.skipRules = true}),
                             "the works line's totals");
    }
  }
}

// The works lines are settled first, then one pass over the lines decides which count and who is
// billed. The billing rows, the header and the VAT breakdown are all written from that single
// pass, so they agree with each other.
void appointmentTotalsRecalc(const RuleContext& ctx, const Record& appointment, TransactionContext& txn) {
  const std::string appointmentId = idOf(appointment);
  if (appointmentId.empty() || !ctx.getStore(LINES)) return;
  processAppointmentOuvrages(ctx, appointmentId, txn);

  // The line store as the works pass left it.
  const std::vector<Record> lines = liveLinesOf(ctx, appointmentId);
  // The map points into the vector above, which must therefore stay unchanged while the map is in
  // use.
  std::unordered_map<std::string, const Record*> byId;
  std::unordered_map<std::string, int> childCount;
  for (const Record& line : lines) {
    byId.emplace(idOf(line), &line);
    if (std::string parent = refOf(line, "ParentId"); !parent.empty()) ++childCount[parent];
  }
  std::unordered_map<std::string, std::vector<std::string>> payersOfLine;
  store::StoreState links = ctx.getStore(LINKS);
  if (links)
    for (const auto& entry : links.itemsCache()) {
      // A link marked for deletion is still in the cache. Without this test, a payer just dropped
      // from a line would still be billed.
      if (links.deletedItemIds().contains(entry.id)) continue;
      const std::string line = refOf(*entry.record, "AppointmentLineId");
      // The cache holds the links of other appointments too; only those of the lines read above
      // are kept.
      if (byId.count(line)) payersOfLine[line].push_back(refOf(*entry.record, "PayingClientId"));
    }

  // Climbs the parents to find a works line at any depth. A parent that is not among the live
  // lines ends the search, and the step limit ends it if the parents form a loop.
  auto underWorks = [&](const Record& line) {
    std::string parent = refOf(line, "ParentId");
    for (std::size_t steps = 0; !parent.empty() && steps < lines.size(); ++steps) {
      auto found = byId.find(parent);
      if (found == byId.end()) return false;
      if (text(member(*found->second, "Type")) == "O") return true;
      parent = refOf(*found->second, "ParentId");
    }
    return false;
  };

  std::vector<const Record*> counted;
  bool clientInvoicing = false;
  std::vector<std::string> payers;
  for (const Record& line : lines) {
    const std::string id = idOf(line);
    const std::string type = text(member(line, "Type"));
    // Comments are left out before the flag and links are read. An imported header is flagged and
    // linked to all the site's payers, and would otherwise mark each of them as billed for a line
    // of text.
    if (type == "C") continue;
    const auto linkPayers = payersOfLine.find(id);
    const bool hasLinks = linkPayers != payersOfLine.end() && !linkPayers->second.empty();
    // The flag and the links are gathered before the works test below, so a component can still
    // put the client or a payer on the appointment although its amount is not counted.
    if (isTrue(member(line, "Invoice"))) clientInvoicing = true;
    if (hasLinks)
      for (const std::string& payer : linkPayers->second)
        if (!payer.empty() && std::find(payers.begin(), payers.end(), payer) == payers.end()) payers.push_back(payer);
    // The works line already contains its components: counting a works line of 108 and its
    // components of 90 and 18 would give 216.
    if (underWorks(line)) continue;
    const bool flagged = isTrue(member(line, "Invoice")) || hasLinks;
    // A line billed to nobody counts only if it has children and is not a works line. An unbilled
    // works line stays out, even with components.
    if (!flagged && (childCount[id] == 0 || type == "O")) continue;
    counted.push_back(&line);
  }

  // One rate lookup serves both the totals and the breakdown. The lambdas hold it by reference, so
  // it must outlive them.
  VatRates rates(ctx);
  calc::AggregateOptions options;
  options.getVatRate = [&rates](const Record& line) { return rates(member(line, "VatId")); };
  const Record totals = calc::aggregateLinesToParent(counted, Value(appointmentId), {"AppointmentId", "TotalAmount"},
                                                     {"TotalAmountWithoutTax", "Vat", "TotalAmountIncludingTax"},
                                                     options);

  if (store::StoreState rows = ctx.getStore("payingClientIntervention")) {
    // Holds the billed payers that already have a row, so that the second loop creates one only
    // for those without.
    std::vector<std::string> withRow;
    for (const Record& row : rowsOf(ctx, "payingClientIntervention", "AppointmentId", appointmentId)) {
      const std::string payer = refOf(row, "PayingClientId");
      const bool billed = std::find(payers.begin(), payers.end(), payer) != payers.end();
      if (billed) withRow.push_back(payer);
      // Rows are switched, never deleted: an invoice may already point to them.
      if (billed != isTrue(member(row, "Invoicing")))
        engine::requireWritten(rows.updateItemLocally(idOf(row), Record{{"Invoicing", billed}}, &txn),
                               "the appointment's invoicing row");
    }
    // The payers were collected without duplicates, so each missing one gets a single new row,
    // already switched on.
    for (const std::string& payer : payers)
      if (std::find(withRow.begin(), withRow.end(), payer) == withRow.end())
        engine::requireWritten(
            rows.createItemLocally(
                Record{{"AppointmentId", appointmentId}, {"PayingClientId", payer}, {"Invoicing", true}}, &txn),
            "the appointment's new invoicing row");
  }

  if (store::StoreState appointments = ctx.getStore("appointment")) {
    // The three totals and the client's flag go into the header in one write.
    Record header = totals;
    header["ClientInvoicing"] = clientInvoicing;
    if (appointments.getById(appointmentId))
      engine::requireWritten(appointments.updateItemLocally(appointmentId, header, &txn), "the appointment's totals");
  }

  if (store::StoreState rateAmounts = ctx.getStore("rateAmount")) {
    std::vector<calc::BreakdownEntry> entries;
    // These are the same lines as in the totals, each under its own VAT, with null for a line that
    // has none.
    for (const Record* line : counted)
      entries.push_back({refOrNull(member(*line, "VatId")), calc::amountOf(member(*line, "TotalAmount"))});
    engine::requireWritten(calc::syncRateAmounts(
                               "AppointmentId", Value(appointmentId), entries,
                               [&rates](const Value& id) { return rates(id); }, rateAmounts.live(), txn),
                           "the appointment's VAT rate amounts");
  }
}

namespace appointments {

// The first call for an appointment does the work and later ones in the same transaction return at
// once. The key is marked before the recalculation starts, so a rule set off by its writes cannot
// start it again.
void recalcAppointmentTotalsOnce(const RuleContext& ctx, std::string_view appointmentId, TransactionContext& txn) {
  if (appointmentId.empty()) return;
  const std::string key = std::string(TOTALS_KEY) + std::string(appointmentId);
  if (txn.isProcessedKey(key)) return;
  txn.markProcessedKey(key);
  store::RecordPtr appointment = lookupId(ctx, "appointment", appointmentId);
  if (!appointment || !ctx.getStore(LINES)) return;
  appointmentTotalsRecalc(ctx, *appointment, txn);
}

}  // namespace appointments

// One edit may trigger this for several fields and lines, but the processed key reduces it to one
// recalculation per appointment. Payer links are not watched here: their creation rule calls the
// same function itself.
BusinessRule& UCL_APPOINTMENT_032_AUTO_AppointmentLinesTotals() {
  static BusinessRule rule = makeRule(
      std::string(LINES),
      {"TotalAmount", "VatId", "Invoice", "Position", "ParentId", "Level", "CostPrice", "UnitSalePrice", "Discount",
       "Quantity", creation(), std::string(engine::TRIGGERS::DELETION)},
      engine::POST_CASCADE_PRIORITY,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        recalcAppointmentTotalsOnce(ctx, refOf(line, "AppointmentId"), txn);
        return noChange();
      });
  return rule;
}

}  // namespace vorlane::rules
