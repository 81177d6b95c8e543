// What the appointment sheet and its actions compute from the stores: the payers matrix of a
// site, the payer links of one line and the payer choices, the planned and spent times, the
// dates of a duplication and the appointments each grouped action keeps.
#include <algorithm>
#include <set>

#include "../shared/document_line_rules.hpp"
#include "appointment_values.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/rules/appointments.hpp"
#include "vorlane/rules/display_names.hpp"

namespace vorlane::rules {

using namespace appointments;

namespace {

// A threshold for the warning only: a longer list of dates is still returned whole. 25 dates raise
// no warning, 26 do.
constexpr std::size_t MAX_DUPLICATE_DATES = 25;
constexpr std::string_view INVOICE_PAYING_CLIENT = "invoicePayingClient";

// The invoice part and each row of the payers matrix are built here, so both carry the same three
// keys, always as booleans.
Value flags(bool piece, bool labour, bool travel) { return Value{{"P", piece}, {"M", labour}, {"D", travel}}; }

// An empty text counts as blank too, since the search then finds no character and also gives npos.
bool blank(const Value& v) { return text(v).find_first_not_of(" \t\r\n") == std::string::npos; }

// A valid "YYYY-MM-DD" calendar date.
bool isIsoDate(std::string_view d) {
  // The length is tested first, which keeps the fixed positions read here and in the loop below
  // inside the text.
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (d[i] < '0' || d[i] > '9') return false;
  // Digits in the right places are not enough: adding zero days must give back the same text, so a
  // day that the date helpers would turn into another one is refused.
  return dates::weekdayOfIso(d).has_value() && dates::addDaysIso(d, 0).value_or("") == d;
}

}  // namespace

// Only builds the record; nothing is written to a store. The line starts as invoiced, and
// setLinePayers clears that flag once a payer is set on a line whose type is not "C".
Record appointmentLineDefaults(std::string_view appointmentId) {
  Record line = shared::newDocumentLine("AppointmentId", appointmentId);
  line["Invoice"] = true;
  line["IgnoreForAnalysis"] = false;
  line["UpdateAvailabilityWorkComposition"] = false;
  return line;
}

// Answers an object with the flags of the intervention type under "invoice" and one entry per
// payer link of the site under "rows". Without an intervention type the invoice flags are all
// false and the rows read the repair columns.
Value appointmentPayerMatrix(const RuleContext& ctx, std::string_view siteId, const Record* interventionType) {
  const bool maintenance = interventionType && isTrue(member(*interventionType, "Maintenance"));
  Value invoice = interventionType ? flags(isTrue(member(*interventionType, "InvoicePiece")),
                                           isTrue(member(*interventionType, "InvoiceLabour")),
                                           isTrue(member(*interventionType, "InvoiceTravel")))
                                   : flags(false, false, false);
  Value rows = Value::array();
  for (const Record& row : payerLinksOf(ctx, siteId)) {
    const char* piece = maintenance ? "PieceMaintenance" : "PieceRepair";
    const char* labour = maintenance ? "LabourMaintenance" : "LabourRepair";
    const char* travel = maintenance ? "TravelMaintenance" : "TravelRepair";
    Value out{{"siteClientId", idOf(row)}, {"clientId", refOrNull(member(row, "ClientId"))}};
    // The patch adds P, M and D to the two ids already in the row. A merge patch removes a key
    // only when the patch itself holds null for it, so a null clientId stays in place.
    out.merge_patch(flags(isTrue(member(row, piece)), isTrue(member(row, labour)), isTrue(member(row, travel))));
    rows.push_back(std::move(out));
  }
  return Value{{"invoice", std::move(invoice)}, {"rows", std::move(rows)}};
}

// Brings the stored links of a line to the given payers: links no longer wanted are marked for
// deletion first, then missing ones are revived or created. An empty list therefore removes every
// payer. A missing store or an unknown line answers ok with nothing written.
Status setLinePayers(const RuleContext& ctx, std::string_view lineId, const std::vector<std::string>& payerIds) {
  store::StoreState lines = ctx.getStore("appointmentLine");
  store::StoreState links = ctx.getStore(INVOICE_PAYING_CLIENT);
  if (!lines || !links || lineId.empty()) return okStatus();
  store::RecordPtr line = lines.getById(lineId);
  if (!line) return okStatus();
  // The type decides how many payers a line may have: several for "C", one for the others.
  const bool comment = text(member(*line, "Type")) == "C";
  std::vector<std::string> wanted;
  for (const std::string& id : payerIds) {
    // Blank and repeated ids are dropped before the limit applies. From "", A, B, A a "C" line
    // keeps A and B, while another line keeps only A.
    if (id.empty() || std::find(wanted.begin(), wanted.end(), id) != wanted.end()) continue;
    wanted.push_back(id);
    if (!comment) break;
  }
  std::vector<std::pair<std::string, std::string>> active, deleted;  // (link id, payer id)
  // The links are copied into two lists before any write, so the cache is no longer being walked
  // when links are deleted, revived or created.
  for (const auto& entry : links.itemsCache()) {
    if (refOf(*entry.record, "AppointmentLineId") != lineId) continue;
    std::string payer = refOf(*entry.record, "PayingClientId");
    // A link that names no payer is left as it is, neither deleted nor counted as present.
    if (payer.empty()) continue;
    (links.isItemDeleted(entry.id) ? deleted : active).emplace_back(entry.id, std::move(payer));
  }
  auto isWanted = [&](const std::string& payer) { return std::find(wanted.begin(), wanted.end(), payer) != wanted.end(); };
  // Each write is a change of its own, outside any rule: a failing rule answers its error here,
  // and the first one ends the call.
  for (const auto& [id, payer] : active)
    if (!isWanted(payer))
      if (Status s = links.markForDeletion(id); !s) return s;
  // With active links A and B, a deleted link C and wanted payers B, C and D on a "C" line, A has
  // just been marked for deletion, B is left alone, C is revived and D is created.
  for (const std::string& payer : wanted) {
    auto has = [&](const auto& list) {
      return std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.second == payer; });
    };
    if (has(active) != active.end()) continue;
    if (auto revived = has(deleted); revived != deleted.end()) {
      // Reviving keeps the id of the earlier link, where a creation would leave a deleted and a
      // new link for the same payer.
      if (Status s = links.live().unmarkForDeletion(revived->first); !s) return s;
    } else if (auto made = links.createItemLocally(
                   Record{{"AppointmentLineId", std::string(lineId)}, {"PayingClientId", payer}});
               !made) {
      return made.error();
    }
  }
  // The flag is only ever switched off here: taking the last payer away does not set Invoice back
  // to true.
  if (!comment && !wanted.empty() && isTrue(member(*line, "Invoice")))
    return lines.updateItemLocally(lineId, Record{{"Invoice", false}});
  return okStatus();
}

// A line counts as changed when one of its links is created or marked for deletion. The set gives
// each line id once, in sorted order, even when one payer replaced another.
std::vector<std::string> changedPayerLineIds(const RuleContext& ctx) {
  std::set<std::string> out;
  store::StoreState links = ctx.getStore(INVOICE_PAYING_CLIENT);
  if (!links) return {};
  for (const auto& entry : links.itemsCache())
    if (links.isItemCreated(entry.id) || links.isItemDeleted(entry.id))
      if (std::string line = refOf(*entry.record, "AppointmentLineId"); !line.empty()) out.insert(std::move(line));
  return {out.begin(), out.end()};
}

Value payerOptions(const RuleContext& ctx, store::StoreRegistry& stores, std::string_view siteId,
                   const std::vector<std::string>& extraClientIds) {
  std::vector<std::string> ids;
  auto add = [&](const std::string& id) {
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  // The payers of the site come first and the extra clients after them; a client found in both
  // keeps its first place.
  for (const Record& row : payerLinksOf(ctx, siteId)) add(refOf(row, "ClientId"));
  for (const std::string& id : extraClientIds) add(id);
  Value out = Value::array();
  for (const std::string& id : ids) {
    std::string label;
    if (store::RecordPtr client = lookupId(ctx, "client", id)) {
      label = labels::clientDisplayName(stores, *client);
      // The dash is compared exactly with what clientDisplayName answers, so a change of that
      // placeholder must be repeated here or the reference is no longer used.
      if (label == "—") label = text(member(*client, "Reference"));
    }
    // A client that cannot be found, or has neither name nor reference, still stays in the choices
    // under its id.
    if (label.empty()) label = "…";
    out.push_back(Value{{"value", id}, {"label", label}});
  }
  return out;
}

// A blank time on either side is never over, and neither are equal times: only strictly more
// minutes count.
bool spentTimeOverDuration(const Value& spentTime, const Value& duration) {
  if (blank(spentTime) || blank(duration)) return false;
  return dates::timeToMinutes(text(spentTime)) > dates::timeToMinutes(text(duration));
}

// Both ends are included. From a Friday to the following Monday, with saturday and sunday false,
// the result holds the Friday and the Monday.
Value appointmentDuplicateDates(std::string_view from, std::string_view to, bool saturday, bool sunday) {
  Value dates = Value::array();
  if (!isIsoDate(from) || !isIsoDate(to)) return Value{{"dates", dates}, {"endBeforeStart", false}, {"warning", false}};
  // Comparing the texts is enough because both passed isIsoDate: with fixed widths and leading
  // zeros, text order is date order. The loop below relies on the same property.
  if (to < from) return Value{{"dates", dates}, {"endBeforeStart", true}, {"warning", false}};
  for (std::string day(from); day <= to;) {
    const int weekday = dates::weekdayOfIso(day).value_or(-1);
    if ((weekday != 6 || saturday) && (weekday != 0 || sunday)) dates.push_back(day);
    auto next = dates::addDaysIso(day, 1);
    if (!next) break;
    day = *next;
  }
  // The size must be read before the list is moved into the result.
  const bool warning = dates.size() > MAX_DUPLICATE_DATES;
  return Value{{"dates", std::move(dates)}, {"endBeforeStart", false}, {"warning", warning}};
}

// Keeps the matching appointments in their given order. An action name that matches none of the
// branches keeps nothing.
Value appointmentActionSelection(std::string_view action, const Value& appointments) {
  Value kept = Value::array();
  if (!appointments.is_array()) return kept;
  for (const Value& a : appointments) {
    if (!a.is_object()) continue;
    const bool validated = isTrue(member(a, "Validated"));
    const bool client = !refOf(a, "SiteClientId").empty();
    bool keep = false;
    if (action == "validate")
      keep = !validated && client;
    else if (action == "unvalidate")
      keep = validated && client;
    else if (action == "assignToApp")
      keep = !validated && !isTrue(member(a, "WorkOrderOnApp"));
    else if (action == "invoiceAndArchive")
      keep = validated && !isTrue(member(a, "Pending"));
    if (keep) kept.push_back(a);
  }
  return kept;
}

}  // namespace vorlane::rules
