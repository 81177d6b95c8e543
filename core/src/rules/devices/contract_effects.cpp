// What a device changes in the contracts that cover it: their amounts (the sum of their
// devices' prices with VAT), the client's total of active contracts, and their maintenance
// duration (the sum of their devices' durations). Contracts whose type takes these values
// by hand keep them.
#include <cstdint>
#include <string>
#include <vector>

#include "../shared/id_slots.hpp"
#include "../shared/slot_reads.hpp"
#include "device_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/contracts.hpp"
#include "vorlane/rules/devices.hpp"

namespace vorlane::rules {
namespace {

using namespace devices;

// The contract type's hand-typed switch (`SetContractAmount` or `SetMaintenanceDuration`).
bool typedByHand(const RuleContext& ctx, const Record& contract, std::string_view flag) {
  store::RecordPtr type = find(ctx.getStore("contractType"), refOf(contract, "ContractTypeId"));
  return type && isTrue(member(*type, flag));
}

Record amountsRecord(const ContractAmounts& a) {
  Record r = Value::object();
  r["AmountWithoutTax"] = a.withoutTax;
  r["AmountVat"] = a.vat;
  r["AmountIncludingTax"] = a.includingTax;
  return r;
}

// The contracts to recompute for a device: its client's; without a client (no site, or no
// site link on it) only its own contract, since the store may hold other clients' contracts
// whose devices are not loaded.
std::vector<std::string> contractsToRecompute(const Record& device, const RuleContext& ctx, std::string& clientId) {
  clientId = clientOfSite(refOf(device, "SiteId"), ctx);
  if (!clientId.empty()) return contractsOfClient(clientId, ctx);
  std::vector<std::string> own;
  if (const std::string c = refOf(device, "ContractId"); !c.empty() && find(ctx.getStore("contract"), c))
    own.push_back(c);
  return own;
}

// The device moved to another contract: recompute every contract of its client, both the
// old and the new one among them, and the client's total of active contracts.
Record onContractChange(const Record& device, RuleContext& ctx, TransactionContext& txn) {
  store::StoreState contractStore = ctx.getStore("contract");
  Record out = Value::object();
  store::RecordPtr own = find(contractStore, refOf(device, "ContractId"));
  out["UnderActiveContract"] = own ? isTrue(member(*own, "Active")) : false;
  if (!contractStore) return out;
  std::string clientId;
  const std::vector<std::string> ids = contractsToRecompute(device, ctx, clientId);
  std::vector<std::string> computed;
  for (const auto& id : ids)
    if (store::RecordPtr c = contractStore.getById(id); c && !typedByHand(ctx, *c, "SetContractAmount"))
      computed.push_back(id);
  const auto sums = sumDeviceAmountsByContract(computed, ctx.getStore("device"), ctx.getStore("vat"), &device);
  std::vector<store::ItemUpdate> updates;
  std::vector<calc::Amount> totals;
  for (const auto& id : ids) {
    store::RecordPtr c = contractStore.getById(id);
    if (!c) continue;
    auto it = sums.find(id);
    const double including = it != sums.end() ? it->second.includingTax : num(member(*c, "AmountIncludingTax"));
    if (it != sums.end()) updates.push_back({id, amountsRecord(it->second)});
    if (isTrue(member(*c, "Active"))) totals.push_back(including);
  }
  if (!updates.empty())
    engine::requireWritten(contractStore.updateItemsLocally(updates, &txn), "the contracts' device values");
  if (!clientId.empty()) setClientContractTotal(refOf(device, "SiteId"), calc::sumMoney(totals), ctx, txn);
  return out;
}

// The device's price or VAT changed: recompute its own contract and the client's total.
void onPriceChange(const Record& device, RuleContext& ctx, TransactionContext& txn) {
  store::StoreState contractStore = ctx.getStore("contract");
  const std::string contractId = refOf(device, "ContractId");
  store::RecordPtr contract = find(contractStore, contractId);
  if (!contract || typedByHand(ctx, *contract, "SetContractAmount")) return;
  const ContractAmounts amounts =
      sumContractDeviceAmounts(contractId, ctx.getStore("device"), ctx.getStore("vat"), &device);
  engine::requireWritten(contractStore.updateItemLocally(contractId, amountsRecord(amounts), &txn),
                         "the contract's amounts");
  const std::string clientId = clientOfSite(refOf(device, "SiteId"), ctx);
  if (clientId.empty()) return;
  std::vector<calc::Amount> totals;
  for (const auto& id : contractsOfClient(clientId, ctx)) {
    store::RecordPtr c = contractStore.getById(id);
    if (!c || !isTrue(member(*c, "Active"))) continue;
    totals.push_back(id == contractId ? amounts.includingTax : num(member(*c, "AmountIncludingTax")));
  }
  setClientContractTotal(refOf(device, "SiteId"), calc::sumMoney(totals), ctx, txn);
}

// What the durations read of a device: a device moved to another contract sums the durations
// of all its client's devices, reading each one's contract id and parsing its duration. A
// device whose contract id is not a text is read each time.
struct DurationRead {
  std::string_view contract;
  std::uint64_t contractKey = 0;  // IdSlots' key of the contract id
  long long minutes = 0;
  bool hasDuration = false;
  bool inPlace = false;
};
thread_local SlotReads<DurationRead> durationReads;

void readDuration(const Record& device, DurationRead& read) {
  const std::string* contract = member(device, "ContractId").get_ptr<const std::string*>();
  read.inPlace = contract != nullptr;
  if (!read.inPlace) return;
  read.contract = *contract;
  read.contractKey = IdSlots<long long>::keyOf(read.contract);
  const std::string* duration = member(device, "MaintenanceDuration").get_ptr<const std::string*>();
  read.hasDuration = duration != nullptr;
  read.minutes = duration ? dates::timeToMinutes(*duration) : 0;
}

}  // namespace

BusinessRule& UCL_CLIENT_033_DeviceToContractAmounts() {
  static BusinessRule rule = makeRule(
      "device", {"NetPrice", "VatId", "ContractId"}, 10,
      [](const Record& device, std::string_view field, RuleContext& ctx, TransactionContext& txn,
         const Value&) -> Record {
        if (field == "ContractId") return onContractChange(device, ctx, txn);
        onPriceChange(device, ctx, txn);
        return Value::object();
      });
  return rule;
}

BusinessRule& UCL_CLIENT_034_DeviceToContractMaintenanceDuration() {
  static BusinessRule rule = makeRule(
      "device", {"ContractId", "MaintenanceDuration"}, 11,
      [](const Record& device, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState contractStore = ctx.getStore("contract");
        store::StoreState deviceStore = ctx.getStore("device");
        if (!contractStore) return Value::object();
        std::string clientId;
        const std::vector<std::string> ids = contractsToRecompute(device, ctx, clientId);
        std::vector<std::string> computed;
        for (const auto& id : ids)
          if (store::RecordPtr c = contractStore.getById(id); c && !typedByHand(ctx, *c, "SetMaintenanceDuration"))
            computed.push_back(id);
        if (computed.empty()) return Value::object();
        // Views into `computed`: the walk over the devices copies no id.
        IdSlots<long long> minutes(computed, 0);
        const std::string deviceId = idOf(device);
        auto add = [&minutes](const Record& d) {
          const Value& contract = member(d, "ContractId");
          const std::string* contractText = contract.get_ptr<const std::string*>();
          long long* sum = contractText ? minutes.find(*contractText) : minutes.find(refOf(d, "ContractId"));
          if (!sum) return;
          if (const std::string* duration = member(d, "MaintenanceDuration").get_ptr<const std::string*>())
            *sum += dates::timeToMinutes(*duration);
        };
        bool seen = false;
        // The device's own slot, told apart by its address rather than by every id's characters.
        const store::RecordMap::Entry* own = deviceStore ? deviceStore.itemsCache().entry(deviceId) : nullptr;
        if (deviceStore) {
          std::size_t slots = 0;
          for (const auto& entry : deviceStore.itemsCache()) {
            const std::size_t slot = slots++;
            if (&entry == own) {
              seen = true;
              add(device);
              continue;
            }
            const DurationRead& read = durationReads.at(slot, entry.record, readDuration);
            if (!read.inPlace) {
              add(*entry.record);
            } else if (long long* sum = minutes.find(read.contract, read.contractKey); sum && read.hasDuration) {
              *sum += read.minutes;
            }
          }
          durationReads.keep(slots);
        }
        if (!seen) add(device);
        std::vector<store::ItemUpdate> updates;
        for (const auto& id : ids) {
          const long long* sum = minutes.find(id);
          if (!sum) continue;
          Record change = Value::object();
          change["MaintenanceDeviceDuration"] = dates::minutesToTime(static_cast<double>(*sum));
          updates.push_back({id, std::move(change)});
        }
        if (!updates.empty())
          engine::requireWritten(contractStore.updateItemsLocally(updates, &txn),
                                 "the contracts' maintenance duration");
        return Value::object();
      });
  return rule;
}

}  // namespace vorlane::rules
