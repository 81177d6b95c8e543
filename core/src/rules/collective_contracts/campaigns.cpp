// Intervention campaigns of a collective contract: their capacity slots, from the hourly
// planning grid or from the company's time slots, and their concerned clients aligned on the
// user's selection.
#include <string>
#include <unordered_map>
#include <vector>

#include "collective_helpers.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/collective_contracts.hpp"

namespace vorlane::rules {
namespace {

using namespace collective;
namespace keys = params::PARAMETER_KEYS;

// Builds an intervention campaign's capacity slots and keeps its client rows in line with a
// selection. Both rules are commands that read stores from the context, work out the full list of
// rows in memory and only then write, so a run that stops early has written nothing. Slots are
// generated once per campaign: existing capacities block a second run. The client sync can be
// repeated, as it compares the selection with the live rows and writes the difference.
long long settingMinutes(const RuleContext& ctx, std::string_view key) {
  return dates::timeToMinutes(text(ctx.getTypedValue(key)));
}

// Slots start with nothing to schedule. Day and label come from the caller, which passes null when
// a time slot lacks one of them.
Record slot(const Value& day, const Value& label, const std::string& campaignId) {
  return Record{{"CollectiveContractInterventionId", campaignId}, {"Day", day}, {"Label", label}, {"NumberToSchedule", 0}};
}

}  // namespace

// One capacity row of this campaign is enough to refuse, so generating can neither duplicate slots
// nor reset numbers already entered. Rows of other campaigns and null pointers are ignored.
bool canGenerateInterventionCapacitySlots(std::string_view interventionId,
                                          const std::vector<const Record*>& capacities) {
  for (const Record* c : capacities)
    if (c && refOf(*c, "CollectiveContractInterventionId") == interventionId) return false;
  return true;
}

// The planningSchedule setting picks the source: true cuts the morning and afternoon ranges into
// steps, anything else copies the company's time slots. The result tells two outcomes apart: a
// record with _createdCount, which is 0 when there was nothing to create, and an empty record when
// the capacity store is absent or refuses the rows.
BusinessRule& UCL_CONTRAT_COLLECTIF_038_InterventionCapacitySlotsGeneration() {
  static BusinessRule rule = makeRule(
      "collectiveContractIntervention", {command()}, 0,
      [](const Record& campaign, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState capacities = ctx.getStore("timeSlotCapacity");
        if (!capacities) return Value::object();
        const Record none{{"_createdCount", 0}};
        const std::string campaignId = idOf(campaign);
        // Only live records are passed, so the check looks at what liveRecords keeps of the store.
        if (!canGenerateInterventionCapacitySlots(campaignId, liveRecords(capacities))) return none;
        std::vector<Record> slots;
        if (isTrue(ctx.getTypedValue(keys::planningSchedule))) {
          const long long step = settingMinutes(ctx, keys::scheduleGraduation);
          // A zero or negative step would keep the loop below from ever reaching the end of the
          // range.
          if (step <= 0) return none;
          const std::pair<std::string_view, std::string_view> ranges[] = {
              {keys::scheduleStartMorning, keys::scheduleEndMorning},
              {keys::scheduleStartAfternoon, keys::scheduleEndAfternoon}};
          for (const auto& range : ranges) {
            // With a range from 480 to 720 minutes and a step of 60, t runs 480, 540, 600, 660,
            // giving four slots. If the end is 710, the limit is 650 and the loop stops after 600:
            // a remainder shorter than a step gets no slot. A range shorter than one step gives
            // none.
            const long long end = settingMinutes(ctx, range.second);
            // The last slot ends exactly at the range end.
            for (long long t = settingMinutes(ctx, range.first); t <= end - step; t += step)
              slots.push_back(slot(HOURLY_CAPACITY_DAY, dates::minutesToTime(static_cast<double>(t)), campaignId));
          }
        } else {
          store::StoreState timeSlots = ctx.getStore("timeSlot");
          if (!timeSlots) return none;
          for (const auto& entry : timeSlots.itemsCache())
            slots.push_back(slot(orNull(member(*entry.record, "DayTime")), orNull(member(*entry.record, "Label")),
                                 campaignId));
        }
        if (slots.empty()) return none;
        // Counted before the move below, after which the vector's size can no longer be relied on.
        const std::size_t count = slots.size();
        if (!capacities.createItemsLocally(std::move(slots), &txn)) return Value::object();
        return Record{{"_createdCount", count}};
      },
      std::string(GENERATE_INTERVENTION_CAPACITY_SLOTS_COMMAND));
  return rule;
}

// Takes the selection as the complete wanted list, not as additions. With rows for A, B, B and C
// and a selection of A and D, A is left untouched, D gets a new row, both B rows and the C row are
// deleted, and Number becomes 2.
BusinessRule& UCL_CONTRAT_COLLECTIF_039_InterventionConcernedClientsSync() {
  static BusinessRule rule = makeRule(
      "collectiveContractIntervention", {command()}, 0,
      [](const Record& campaign, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        // Parameters that are not an object give null, which the array test below rejects. The
        // conditional yields a temporary, and binding it to this const reference keeps it alive to
        // the end of the function.
        const Value& selected = params.is_object() ? member(params, "selectedClientIds") : Value(nullptr);
        store::StoreState rows = ctx.getStore("collectiveContractClient");
        // A missing selection changes nothing, whereas an empty array is a valid selection that
        // removes all the campaign's clients.
        if (!selected.is_array() || !rows) return Value::object();
        const std::string campaignId = idOf(campaign);
        // Client id → its rows' ids, in store order.
        std::unordered_map<std::string, std::vector<std::string>> existing;
        // The map has no order of its own, so this list remembers when each client was first met
        // and keeps the removed ids in store order.
        std::vector<std::string> order;
        for (const auto& entry : rows.itemsCache()) {
          const Record& r = *entry.record;
          const std::string clientId = refOf(r, "ClientId");
          // Rows already marked for deletion do not count as present, so selecting such a client
          // again creates a new row.
          if (rows.deletedItemIds().contains(entry.id) || clientId.empty() ||
              refOf(r, "CollectiveContractInterventionId") != campaignId)
            continue;
          // A client may have several rows here; the first creates the entry and later ones join
          // its list, so removal takes them all.
          auto [it, inserted] = existing.try_emplace(clientId);
          if (inserted) order.push_back(clientId);
          it->second.push_back(entry.id);
        }
        store::StoreState clients = ctx.getStore("client");
        std::vector<Record> added;
        Value addedIds = Value::array();
        for (const auto& v : selected) {
          const std::string id = text(v);
          if (auto it = existing.find(id); it != existing.end()) {
            // Erasing the clients that stay leaves in the map just those the selection has
            // dropped, which the removal loop relies on.
            existing.erase(it);
            continue;
          }
          if (id.empty()) continue;  // not an id: counted in Number, no row
          // The maintenance dates are copied from the client at this moment. A client that is not
          // found still gets its row, with null dates.
          store::RecordPtr client = find(clients, id);
          added.push_back(Record{{"ClientId", orNull(v)},
                                 {"CollectiveContractInterventionId", campaignId},
                                 {"CollectiveContractId", refOrNull(member(campaign, "CollectiveContractId"))},
                                 {"LastMaintenance", client ? orNull(member(*client, "LastMaintenance")) : Value(nullptr)},
                                 {"NextMaintenance", client ? orNull(member(*client, "NextMaintenance")) : Value(nullptr)}});
          addedIds.push_back(v);
        }
        Value removedIds = Value::array();
        std::vector<std::string> removedRows;
        for (const auto& clientId : order) {
          auto it = existing.find(clientId);
          if (it == existing.end()) continue;
          removedIds.push_back(clientId);
          removedRows.insert(removedRows.end(), it->second.begin(), it->second.end());
        }
        // Both writes are skipped when their list is empty, so an unchanged selection touches no
        // row and just returns its Number.
        if (!removedRows.empty())
          engine::requireWritten(rows.markItemsForDeletion(removedRows),
                                 "the deletion of the campaign's removed clients");
        if (!added.empty())
          engine::requireWritten(rows.createItemsLocally(std::move(added), &txn), "the campaign's added clients");
        return Record{{"Number", selected.size()}, {"_addedClientIds", addedIds}, {"_removedClientIds", removedIds}};
      },
      std::string(SYNC_INTERVENTION_CLIENTS_COMMAND));
  return rule;
}

}  // namespace vorlane::rules
