// The technicians the planning shows, their unavailabilities, the support technicians of
// the appointments and the appointments' addresses.
#include "vorlane/planning/technicians.hpp"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "vorlane/dates/dates.hpp"
#include "vorlane/filters/filter.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::planning {

namespace {

// Only a JSON true counts: a missing field, the number 1 or the text "true" all read as false.
bool isTrueValue(const Value& v) { return v.is_boolean() && v.get<bool>(); }

// Ids may be held as text or as numbers, so both are turned into text before they are compared.
// Anything else gives an empty string, which callers below treat as "no id".
std::string idOf(const Value& v) {
  if (auto text = textOf(v)) return std::string(*text);
  if (auto number = numberOf(v)) return numberToText(*number);
  return {};
}

// A local date-time as "YYYY-MM-DDTHH:mm:ss", so that texts with and without seconds compare.
std::string normalizedDateTime(std::string_view text) {
  // Cutting at 19 characters drops fractions and any zone suffix: "2024-05-01T08:30:00.000Z"
  // becomes "2024-05-01T08:30:00". The zone is cut off, not converted.
  std::string out(text.substr(0, std::min<std::size_t>(text.size(), 19)));
  // A bare date grows straight to 19 characters, so the next test skips it, while a 16-character
  // text only gains its seconds. A space between date and time then becomes "T", which leaves
  // texts of one width whose character order is their time order.
  if (out.size() == 10) out += "T00:00:00";
  if (out.size() == 16) out += ":00";
  if (out.size() > 10) out[10] = 'T';
  return out;
}

// Looks up a record by a text id. An unknown store, an empty id or an id that is not text gives
// null, so callers must test the result.
store::RecordPtr cached(store::StoreRegistry& stores, std::string_view storeName, const Value& id) {
  store::EntityStore* store = stores.getStoreByName(storeName);
  auto text = textOf(id);
  if (!store || !text || text->empty()) return nullptr;
  return store->getById(*text);
}

}  // namespace

namespace {

// A technician's place in the planning: its display order (none for 0 or none), then its name.
std::optional<double> displayOrderOf(const Record& r) {
  auto n = numberOf(member(r, "DisplayOrder"));
  return n && *n != 0 ? std::optional<double>(*n) : std::nullopt;
}

std::string_view nameOf(const Record& r) { return textOf(member(r, "Name")).value_or(std::string_view()); }

// A record with a display order comes before one without, and lower orders come first: 2, then 5,
// then none. Two records without an order tie here, which leaves the decision to the name.
int compareDisplayOrders(const std::optional<double>& oa, const std::optional<double>& ob) {
  if (oa && !ob) return -1;
  if (!oa && ob) return 1;
  if (oa && ob && *oa != *ob) return *oa < *ob ? -1 : 1;
  return 0;
}

}  // namespace

// Returns a negative, zero or positive number; names are compared only when the display orders
// tie. The sort in planningTechnicians repeats this rule on prepared keys, so a change here has to
// be made there too.
int compareTechniciansForPlanning(const Record& a, const Record& b) {
  if (int c = compareDisplayOrders(displayOrderOf(a), displayOrderOf(b))) return c;
  return text::compareText(nameOf(a), nameOf(b));
}

// Finds the planning right by its label, collects the technicians who hold it, then filters and
// sorts the technicians. If no right has that label, rightId stays unset and every technician who
// is not obsolete is kept.
PlanningTechnicians planningTechnicians(store::StoreRegistry& stores) {
  PlanningTechnicians out;
  store::EntityStore* technicians = stores.getStoreByName("technician");
  if (!technicians) return out;
  if (store::EntityStore* rights = stores.getStoreByName("technicianRight"))
    for (const auto& right : rights->getItems())
      if (auto label = textOf(member(*right, "Label")); label && *label == PLANNING_RIGHT_LABEL) {
        // The first right with the label wins; later ones are not read.
        out.rightId = idOf(member(*right, "Id"));
        break;
      }
  // Stays empty when the right exists but nobody holds it. Together with a set rightId that means
  // no technician is shown, which differs from the case where the right itself is not found.
  std::set<std::string, std::less<>> holders;
  if (out.rightId)
    if (store::EntityStore* rows = stores.getStoreByName("technicianIndividualRight"))
      for (const auto& row : rows->getItems())
        if (idOf(member(*row, "TechnicianRightId")) == *out.rightId && isTrueValue(member(*row, "HasRight")))
          holders.insert(idOf(member(*row, "TechnicianId")));
  // Sorted as compareTechniciansForPlanning sorts them, each one's order and collation key
  // read once instead of at every comparison (two keys made per comparison, at every
  // build of the planning's events).
  struct Sorted {
    // Shares the stored record and is moved into the result after sorting, so the record itself is
    // not copied.
    store::RecordPtr record;
    std::optional<double> order;
    text::TextKey name;
  };
  std::vector<Sorted> sorted;
  for (const auto& technician : technicians->getItems()) {
    if (isTrueValue(member(*technician, "Obsolete"))) continue;
    if (out.rightId && !holders.count(idOf(member(*technician, "Id")))) continue;
    sorted.push_back({technician, displayOrderOf(*technician), text::textKey(nameOf(*technician))});
  }
  // The sort is stable, so technicians with the same order and equal name keys keep the order in
  // which the store lists them.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    if (int c = compareDisplayOrders(a.order, b.order)) return c < 0;
    return text::compareTextKeys(a.name, b.name) < 0;
  });
  out.technicians.reserve(sorted.size());
  for (auto& technician : sorted) out.technicians.push_back(std::move(technician.record));
  return out;
}

// Builds one calendar event per unavailability. A null technicianIds or a null range switches that
// filter off, but an empty technicianIds list lets nothing through.
Value unavailabilityEvents(store::StoreRegistry& stores, const std::vector<std::string>* technicianIds,
                           const PlanningRange* range, std::string_view unavailableTitle) {
  Value events = Value::array();
  store::EntityStore* store = stores.getStoreByName("technicianUnavailability");
  if (!store) return events;
  for (const auto& record : store->getItems()) {
    auto start = textOf(member(*record, "StartDatetime"));
    const std::string technician = idOf(member(*record, "TechnicianId"));
    // A row without a start or a technician cannot be placed on the planning and is left out.
    if (!start || start->empty() || technician.empty()) continue;
    if (technicianIds && std::find(technicianIds->begin(), technicianIds->end(), technician) == technicianIds->end())
      continue;
    if (range && !isInPlanningRange(*record, *range)) continue;
    auto end = textOf(member(*record, "EndDatetime"));
    store::RecordPtr reason = cached(stores, "unavailabilityReason", member(*record, "UnavailabilityReasonId"));
    auto reasonLabel = reason ? textOf(member(*reason, "Label")) : std::nullopt;
    // The given title stands in when the reason is not in its store or has an empty label, so the
    // event's first line comes from one of the two.
    const std::string reasonText = reasonLabel && !reasonLabel->empty() ? std::string(*reasonLabel) : std::string(unavailableTitle);
    auto comment = textOf(member(*record, "Comment"));
    const std::string commentText = comment ? std::string(*comment) : std::string();
    Value event = Value::object();
    // The event id carries a prefix, and the bare id is kept beside it in unavailabilityId for
    // finding the record again.
    event["id"] = "unavail-" + idOf(member(*record, "Id"));
    event["unavailabilityId"] = idOf(member(*record, "Id"));
    event["resourceId"] = technician;
    event["start"] = std::string(*start);
    // Without an end the event ends where it starts. isSlotAvailable reads such a row differently
    // and counts a day from the start.
    event["end"] = end && !end->empty() ? std::string(*end) : std::string(*start);
    event["title"] = commentText.empty() ? reasonText : reasonText + "\n" + commentText;
    event["reason"] = reasonText;
    event["comment"] = commentText;
    events.push_back(std::move(event));
  }
  return events;
}

// Looks for one unavailability of the technician that overlaps the slot. An empty technician, the
// unassigned row and a missing store all count as available, as no unavailability can be held
// against them.
bool isSlotAvailable(store::StoreRegistry& stores, std::string_view technicianId, std::string_view start,
                     std::string_view end) {
  if (technicianId.empty() || technicianId == UNASSIGNED_RESOURCE_ID) return true;
  store::EntityStore* store = stores.getStoreByName("technicianUnavailability");
  if (!store) return true;
  const std::string from = normalizedDateTime(start);
  const std::string to = normalizedDateTime(end);
  for (const auto& record : store->getItems()) {
    if (idOf(member(*record, "TechnicianId")) != technicianId) continue;
    auto own = textOf(member(*record, "StartDatetime"));
    if (!own || own->empty()) continue;
    const std::string ownStart = normalizedDateTime(*own);
    auto ownEndText = textOf(member(*record, "EndDatetime"));
    // A missing end becomes the start plus one day. If that date cannot be computed, the end falls
    // back to the start.
    std::string ownEnd;
    if (ownEndText && !ownEndText->empty())
      ownEnd = normalizedDateTime(*ownEndText);
    else
      ownEnd = dates::addMinutesToLocalIso(ownStart, dates::MINUTES_PER_DAY).value_or(ownStart);
    // The ends are exclusive, so slots may touch. Against an absence from 08:00 to 10:00, a slot
    // from 10:00 to 11:00 is free because 10:00 < 10:00 fails, while one from 09:30 to 10:30
    // passes both tests and is refused.
    if (from < ownEnd && to > ownStart) return false;
  }
  return true;
}

// Splits the ids into filters of at most SUPPORT_IDS_PER_REQUEST each, in the given order. If the
// limit were 50, 120 ids would give batches of 50, 50 and 20; no ids give no request.
std::vector<Value> supportTechnicianRequests(const std::vector<std::string>& appointmentIds) {
  std::vector<Value> out;
  for (std::size_t i = 0; i < appointmentIds.size(); i += SUPPORT_IDS_PER_REQUEST) {
    std::vector<Value> batch;
    for (std::size_t j = i; j < appointmentIds.size() && j < i + SUPPORT_IDS_PER_REQUEST; ++j)
      batch.emplace_back(appointmentIds[j]);
    auto node = filters::ruleIn("AppointmentId", batch);
    if (node) out.push_back(filters::flatAnd({*node}));
  }
  return out;
}

// Returns one list per distinct appointment, and for each asked id the index of its list. For the
// ids A, B, A the slots are 0, 1, 0 and there are two lists, so a repeated id shares its list.
SupportTechnicianLists supportTechnicianLists(store::StoreRegistry& stores, const std::vector<std::string>& appointmentIds) {
  SupportTechnicianLists out;
  out.slot.reserve(appointmentIds.size());
  // The asked ids by hash, viewed where they lie: an ordered set and an ordered map of copies
  // cost a tree walk of character compares per support row and per appointment shown, the
  // larger part of this walk in WebAssembly.
  std::unordered_map<std::string_view, std::size_t> slotOf;
  slotOf.reserve(appointmentIds.size());
  for (const std::string& id : appointmentIds) {
    // The current size of lists is the index the next new list will get, so it must be read before
    // emplace_back. The key is a view into appointmentIds, whose strings must stay in place while
    // the map is used.
    auto [it, added] = slotOf.try_emplace(id, out.lists.size());
    if (added) out.lists.emplace_back();
    out.slot.push_back(it->second);
  }
  store::EntityStore* store = stores.getStoreByName("interventionSupportTechnician");
  // The slots are already filled here, so a caller can index lists even when the store is absent;
  // the lists are then empty.
  if (!store || appointmentIds.empty()) return out;
  for (const auto& row : store->getItems()) {
    // The appointment's id is read in place (a number's is written out): most rows are of
    // appointments not asked for, and nothing of theirs is copied.
    const Value& appointmentId = member(*row, "AppointmentId");
    const auto text = textOf(appointmentId);
    // Holds the written-out number that the view below points to, so it has to live as long as
    // that view.
    const std::string spelled = text ? std::string() : idOf(appointmentId);
    const std::string_view appointment = text ? *text : std::string_view(spelled);
    const auto found = slotOf.find(appointment);
    if (found == slotOf.end()) continue;
    std::string technician = idOf(member(*row, "TechnicianId"));
    if (technician.empty()) continue;
    // Rows the store marks as deleted are skipped. The test comes after the lookup, so it runs
    // only for rows of the asked appointments.
    if (store->isItemDeleted(idOf(member(*row, "Id")))) continue;
    auto& list = out.lists[found->second];
    // A technician entered twice on an appointment is listed once, at the place of the first row.
    if (std::find(list.begin(), list.end(), technician) == list.end()) list.push_back(std::move(technician));
  }
  return out;
}

// Gives the same lists keyed by appointment id; an appointment without support technicians has no
// entry at all.
std::map<std::string, std::vector<std::string>, std::less<>> supportTechnicianMap(
    store::StoreRegistry& stores, const std::vector<std::string>& appointmentIds) {
  std::map<std::string, std::vector<std::string>, std::less<>> out;
  SupportTechnicianLists lists = supportTechnicianLists(stores, appointmentIds);
  // A repeated id leads to a list that was already moved out on its first turn, and the count test
  // keeps it from being used again.
  for (std::size_t i = 0; i < appointmentIds.size(); ++i)
    if (auto& list = lists.lists[lists.slot[i]]; !list.empty() && !out.count(appointmentIds[i]))
      out.emplace(appointmentIds[i], std::move(list));
  return out;
}

// Follows siteClient, then site, then address, each in its own store. The first record that is not
// there ends the walk with null.
store::RecordPtr appointmentAddress(store::StoreRegistry& stores, const Record& appointment) {
  store::RecordPtr link = cached(stores, "siteClient", member(appointment, "SiteClientId"));
  store::RecordPtr site = link ? cached(stores, "site", member(*link, "SiteId")) : nullptr;
  return site ? cached(stores, "address", member(*site, "AddressId")) : nullptr;
}

std::optional<GeoPoint> appointmentGpsPoint(store::StoreRegistry& stores, const Record& appointment) {
  store::RecordPtr address = appointmentAddress(stores, appointment);
  if (!address) return std::nullopt;
  auto latitude = numberOf(member(*address, "Latitude"));
  auto longitude = numberOf(member(*address, "Longitude"));
  // Both coordinates at 0 mean that no position was entered. A single 0 is valid: latitude 0 with
  // longitude 9.5 is kept.
  if (!latitude || !longitude || (*latitude == 0 && *longitude == 0)) return std::nullopt;
  return GeoPoint{*latitude, *longitude};
}

// Keeps the ids whose address lies in one of the areas, in the order given. An empty areaIds
// returns an empty list, not all the appointments.
std::vector<std::string> filteredAreaAppointments(store::StoreRegistry& stores,
                                                  const std::vector<std::string>& appointmentIds,
                                                  const std::vector<std::string>& areaIds) {
  std::vector<std::string> out;
  store::EntityStore* appointments = stores.getStoreByName("appointment");
  if (areaIds.empty() || !appointments) return out;
  for (const std::string& id : appointmentIds) {
    store::RecordPtr appointment = appointments->getById(id);
    store::RecordPtr address = appointment ? appointmentAddress(stores, *appointment) : nullptr;
    // An appointment that is not in the store, or whose chain to an address is broken, belongs to
    // no area and is left out.
    if (!address) continue;
    const std::string area = idOf(member(*address, "GeographicalAreaId"));
    if (!area.empty() && std::find(areaIds.begin(), areaIds.end(), area) != areaIds.end()) out.push_back(id);
  }
  return out;
}

}  // namespace vorlane::planning
