// What the appointment sheet maintains beside the appointment: the salesperson and
// commission of its lines, its support technicians, its advices, and the devices its
// quotation's lines bring into the client's installed base.
#include <algorithm>
#include <cmath>
#include <map>

#include "appointment_values.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/appointments.hpp"
#include "vorlane/rules/documents.hpp"

namespace vorlane::rules {

using namespace appointments;

namespace {

// A whole number of devices, at least one.
long long deviceCount(const Value& quantity) {
  const double q = num(quantity);
  // Infinite and NaN quantities are caught before the cast, whose result would be undefined for
  // them. 2.9 gives 2, while 0.4 and -3 give 1.
  if (!std::isfinite(q) || q < 1) return 1;
  return static_cast<long long>(std::trunc(q));
}

// The number of devices chosen for a candidate: its whole part; one when it is not a number.
long long chosenCount(const Value& quantity) {
  auto q = numberOf(quantity);
  if (!q || !std::isfinite(*q)) return 1;
  // Unlike deviceCount, a number below one gives zero, so a candidate can be turned down by
  // choosing 0. 0.5 gives 0 and 2.7 gives 2.
  return *q < 1 ? 0 : static_cast<long long>(std::trunc(*q));
}

}  // namespace

bool appointmentHasLines(const RuleContext& ctx, std::string_view appointmentId) {
  return !rowsOf(ctx, "appointmentLine", "AppointmentId", appointmentId).empty();
}

std::vector<Record> supportTechniciansOf(const RuleContext& ctx, std::string_view appointmentId) {
  return rowsOf(ctx, "interventionSupportTechnician", "AppointmentId", appointmentId);
}

// The main technician, when there is one, comes first, followed by those of the support rows. The
// rule that adds a support technician refuses every id in this list.
std::vector<std::string> excludedSupportTechnicianIds(const RuleContext& ctx, const Record& appointment) {
  std::vector<std::string> out;
  if (std::string main = refOf(appointment, "TechnicianId"); !main.empty()) out.push_back(main);
  for (const Record& row : supportTechniciansOf(ctx, idOf(appointment)))
    if (std::string id = refOf(row, "TechnicianId"); !id.empty()) out.push_back(id);
  return out;
}

// Rows without an advice are left out, and ids are not made unique: two rows for one advice give
// its id twice.
std::vector<std::string> appointmentAdviceIdsOf(const RuleContext& ctx, std::string_view appointmentId) {
  std::vector<std::string> out;
  for (const Record& row : rowsOf(ctx, "appointmentAdvice", "AppointmentId", appointmentId))
    if (std::string id = refOf(row, "AdviceId"); !id.empty()) out.push_back(id);
  return out;
}

// Proposes devices without creating any. A line qualifies when its Origin is the number of the
// appointment's quotation, its type is "P" and its article belongs to a device type.
std::vector<ParcDeviceCandidate> findParcDeviceCandidates(const RuleContext& ctx, const Record& appointment) {
  std::vector<ParcDeviceCandidate> out;
  store::RecordPtr quotation = lookup(ctx, "quotation", appointment, "QuotationId");
  const std::string number = quotation ? text(member(*quotation, "QuotationNumber")) : std::string();
  store::StoreState types = ctx.getStore("deviceType");
  // Stopping on an empty number matters: compared with Origin below, it would match the lines that
  // have no origin.
  if (number.empty() || !types) return out;
  // Device types are indexed by article once, so each line needs a single lookup. When two types
  // share an article, the later one in the cache replaces the earlier.
  std::map<std::string, std::string, std::less<>> typeOfArticle;
  for (const auto& entry : types.itemsCache())
    if (std::string article = refOf(*entry.record, "ArticleId"); !article.empty()) typeOfArticle[article] = entry.id;
  for (const Record& line : rowsOf(ctx, "appointmentLine", "AppointmentId", idOf(appointment))) {
    if (text(member(line, "Origin")) != number || text(member(line, "Type")) != "P") continue;
    auto type = typeOfArticle.find(refOf(line, "ArticleId"));
    if (type == typeOfArticle.end()) continue;
    out.push_back({idOf(line), type->second, deviceCount(member(line, "Quantity"))});
  }
  return out;
}

// Spreads the appointment's salesperson to all its lines. The changes go to the line store, so the
// appointment itself gets no change from this rule.
BusinessRule& UCL_APPOINTMENT_023_AppointmentSalespersonCommissionLines() {
  // The static local is built on the first call, and every later call returns a reference to the
  // same rule. The other rules here are held the same way.
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState lines = ctx.getStore("appointmentLine");
        if (!lines) return noChange();
        store::RecordPtr salesperson = lookup(ctx, "salesperson", r, "SalespersonId");
        // The id is taken from the appointment even when no salesperson record is found for it.
        // The lines then receive that id with a commission of 0.
        const Value salespersonId = refOrNull(member(r, "SalespersonId"));
        for (const Record& line : rowsOf(ctx, "appointmentLine", "AppointmentId", idOf(r))) {
          // A component, meaning a line with a ParentId, gets the new salesperson but no
          // Commission entry in its change while a salesperson is found. Without one, components
          // are set to 0 like the other lines.
          Record change{{"SalespersonId", salespersonId}};
          // Components keep the commission of their works line's own choosing.
          if (!salesperson)
            change["Commission"] = 0;
          else if (refOf(line, "ParentId").empty())
            change["Commission"] = commissionForLineType(text(member(line, "Type")), salesperson.get());
          engine::requireWritten(lines.updateItemLocally(idOf(line), change, &txn),
                                 "the salesperson's commission line");
        }
        return noChange();
      },
      "appointment-fill-salesperson-lines");
  return rule;
}

// Links a technician to the appointment and answers the new row's id under "_createdId". That key
// is absent when nothing was created.
BusinessRule& UCL_APPOINTMENT_051_AppointmentAddSupportTechnician() {
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        const std::string technicianId = paramText(params, "technicianId");
        store::StoreState rows = ctx.getStore("interventionSupportTechnician");
        if (technicianId.empty() || !rows || idOf(r).empty()) return noChange();
        // The list covers the main technician and the existing support rows, so repeating the
        // command does not add a second row for the same person.
        for (const std::string& excluded : excludedSupportTechnicianIds(ctx, r))
          if (excluded == technicianId) return noChange();
        auto id = rows.createItemLocally(Record{{"AppointmentId", idOf(r)}, {"TechnicianId", technicianId}}, &txn);
        if (!id) return noChange();
        return Record{{"_createdId", *id}};
      },
      "appointment-add-support-technician");
  return rule;
}

// Marks every support row of the given technician for deletion, duplicates included. The
// appointment's main technician is not touched.
BusinessRule& UCL_APPOINTMENT_051_AppointmentRemoveSupportTechnician() {
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value& params) -> Record {
        const std::string technicianId = paramText(params, "technicianId");
        store::StoreState rows = ctx.getStore("interventionSupportTechnician");
        if (technicianId.empty() || !rows) return noChange();
        // The loop runs over a list returned by value, so marking rows for deletion does not
        // disturb it.
        for (const Record& row : supportTechniciansOf(ctx, idOf(r)))
          if (refOf(row, "TechnicianId") == technicianId)
            engine::requireWritten(rows.markForDeletion(idOf(row)), "the deletion of the support technician");
        return noChange();
      },
      "appointment-remove-support-technician");
  return rule;
}

// Makes the advice rows match the selection, keeping rows that already fit. With A and B selected
// and rows A, A and C, the first A stays, the second A and C are marked for deletion, and B is
// created.
BusinessRule& UCL_APPOINTMENT_062_AppointmentAdvicesManagement() {
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        store::StoreState rows = ctx.getStore("appointmentAdvice");
        // A missing selection and an empty one differ: without an array nothing changes, while an
        // empty array removes all the advice rows.
        if (!rows || !params.is_object() || !member(params, "selectedAdviceIds").is_array() || idOf(r).empty())
          return noChange();
        std::vector<std::string> selection = paramIds(params, "selectedAdviceIds");
        for (const Record& row : rowsOf(ctx, "appointmentAdvice", "AppointmentId", idOf(r))) {
          const std::string advice = refOf(row, "AdviceId");
          // A row without an advice can never match and is marked for deletion.
          auto kept = advice.empty() ? selection.end() : std::find(selection.begin(), selection.end(), advice);
          if (kept != selection.end())
            selection.erase(kept);
          else
            engine::requireWritten(rows.markForDeletion(idOf(row)), "the deletion of the advice row");
        }
        // Matched ids were erased from the selection above, so what remains are the advices that
        // had no row left to match.
        for (const std::string& advice : selection)
          engine::requireWritten(rows.createItemLocally(Record{{"AppointmentId", idOf(r)}, {"AdviceId", advice}}, &txn),
                                 "the appointment's advice row");
        return noChange();
      },
      "appointment-apply-advices");
  return rule;
}

// Creates the devices of the given candidates on the appointment's site. Each candidate gives a
// deviceTypeId and a quantity, and the number of devices really created is answered under
// "_createdCount".
BusinessRule& UCL_APPOINTMENT_063_AppointmentLinesCreateParcDevices() {
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        store::StoreState devices = ctx.getStore("device");
        store::StoreState types = ctx.getStore("deviceType");
        // The static empty value gives the reference below something lasting to bind to when the
        // parameters are not an object.
        static const Value none;
        const Value& candidates = params.is_object() ? member(params, "candidates") : none;
        if (!devices || !types || !candidates.is_array() || candidates.empty()) return noChange();
        // The site is reached through the appointment's site client link; if either record is
        // missing, no device is created.
        store::RecordPtr link = lookup(ctx, "siteClient", r, "SiteClientId");
        store::RecordPtr site = link ? lookup(ctx, "site", *link, "SiteId") : nullptr;
        if (!site) return noChange();
        const std::string siteId = idOf(*site);
        // New devices are numbered after the highest Order on the site. With orders 3 and 7
        // present the next ones get 8 and 9; a site without devices starts at 1.
        double order = 0;
        for (const auto& entry : devices.itemsCache())
          if (refOf(*entry.record, "SiteId") == siteId) order = std::max(order, num(member(*entry.record, "Order")));
        int createdCount = 0;
        for (const Value& candidate : candidates) {
          if (!candidate.is_object()) continue;
          const Record* type = types.get(text(member(candidate, "deviceTypeId")));
          if (!type) continue;
          // One record is created per unit: a quantity of 3 gives three devices, a quantity of 0
          // none, and an unreadable quantity one.
          for (long long n = chosenCount(member(candidate, "quantity")); n > 0; --n) {
            Record device{{"SiteId", siteId},
                          {"DeviceTypeId", idOf(*type)},
                          {"DeviceBrandId", refOrNull(member(*type, "DeviceBrandId"))},
                          {"DeviceCategoryId", refOrNull(member(*type, "DeviceCategoryId"))},
                          {"Order", ++order}};
            // A refused creation is not counted and does not stop the others, but its Order has
            // already been used, which leaves a gap in the numbering.
            if (devices.createItemLocally(std::move(device), &txn)) ++createdCount;
          }
        }
        return Record{{"_createdCount", createdCount}};
      },
      "appointment-create-parc-devices");
  return rule;
}

}  // namespace vorlane::rules
