// The contracts of a client and their amounts from the devices they cover. Both the device
// rules (a device's price, VAT or contract changes) and the contract rules (a contract is
// switched on or off) recompute them, so they live here once.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "../shared/id_slots.hpp"
#include "../shared/slot_reads.hpp"
#include "contract_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/contracts.hpp"
#include "vorlane/rules/vat_rates.hpp"

namespace vorlane::rules {
namespace {

using contracts::num;
using contracts::refOf;

// The three sums of a contract's devices, each in device order without rounding, rounded
// once as calc::sumMoney rounds its list (the same additions in the same order, so the same
// bits): kept as running sums, a walk over 2,000 devices grows no list.
struct DeviceSums {
  double net = 0, vat = 0, gross = 0;
};

// A reference field as a view into the record, without copying the id; a number id is read
// into `scratch`.
std::string_view refView(const Record& r, std::string_view field, std::string& scratch) {
  const Value& v = member(r, field);
  // get_ptr: no path that throws (a call and a handler per device in WebAssembly).
  if (const std::string* t = v.get_ptr<const std::string*>()) return *t;
  scratch = refOf(r, field);
  return scratch;
}

// The rates of the VAT ids met in one walk, each looked up in the store once: devices name
// a handful of rates, and a store lookup hashes the id each time.
class RatesSeen {
 public:
  explicit RatesSeen(const store::StoreState& vats) : vats_(vats) {}
  double operator()(std::string_view id) {
    for (const auto& [known, rate] : known_)
      if (known == id) return rate;
    const double rate = vatRateOfId(vats_, id);
    known_.emplace_back(std::string(id), rate);
    return rate;
  }

 private:
  const store::StoreState& vats_;
  std::vector<std::pair<std::string, double>> known_;
};

void addAmounts(DeviceSums& sums, double net, double rate) {
  const double gross = calc::applyRateMarkup(net, rate);
  sums.net += net;
  sums.vat += gross - net;
  sums.gross += gross;
}

void addDevice(DeviceSums& sums, const Record& device, RatesSeen& rateOf) {
  const double net = num(member(device, "NetPrice"));
  std::string scratch;
  addAmounts(sums, net, rateOf(refView(device, "VatId", scratch)));
}

// What the sums read of a device: a price edit walks all the client's devices, and a member
// lookup per device was most of it. Devices whose contract or VAT id is not a text are read
// each time.
struct DeviceRead {
  std::string_view contract, vatId;
  std::uint64_t contractKey = 0;  // IdSlots' key of the contract id: most devices are passed over on it
  double net = 0;
  bool inPlace = false;
};
thread_local shared::SlotReads<DeviceRead> deviceReads;

void readDevice(const Record& device, DeviceRead& read) {
  const std::string* contract = member(device, "ContractId").get_ptr<const std::string*>();
  const std::string* vatId = member(device, "VatId").get_ptr<const std::string*>();
  read.inPlace = contract && vatId;
  if (!read.inPlace) return;
  read.contract = *contract;
  read.contractKey = shared::IdSlots<DeviceSums>::keyOf(read.contract);
  read.vatId = *vatId;
  read.net = num(member(device, "NetPrice"));
}

ContractAmounts totalsOf(const DeviceSums& sums) {
  return {calc::roundMoney(sums.net), calc::roundMoney(sums.vat), calc::roundMoney(sums.gross)};
}

}  // namespace

std::unordered_map<std::string, ContractAmounts> sumDeviceAmountsByContract(const std::vector<std::string>& contractIds,
                                                                            const store::StoreState& devices,
                                                                            const store::StoreState& vats,
                                                                            const Record* current) {
  // Views into contractIds: the walk over the devices copies no id.
  shared::IdSlots<DeviceSums> sums(contractIds, DeviceSums{});
  const std::string currentId = current ? contracts::idOf(*current) : std::string();
  std::string scratch;
  RatesSeen rateOf(vats);
  // One contract (a price edit) is compared as it is, its last character first: ids of one
  // store mostly share their head and differ at the end, and WebAssembly's memcmp walks them
  // a byte at a time.
  const bool one = contractIds.size() == 1;
  const std::string_view onlyId = one ? std::string_view(contractIds.front()) : std::string_view();
  DeviceSums* const onlySums = one ? sums.find(onlyId) : nullptr;
  auto add = [&](const Record& device) {
    const std::string_view contract = refView(device, "ContractId", scratch);
    if (one) {
      if (contract.size() == onlyId.size() && (onlyId.empty() || contract.back() == onlyId.back()) && contract == onlyId)
        addDevice(*onlySums, device, rateOf);
      return;
    }
    if (DeviceSums* found = sums.find(contract)) addDevice(*found, device, rateOf);
  };
  // Compared on the key kept with the device first: the ids' characters are read only for
  // a device whose key is the contract's.
  const std::uint64_t onlyKey = one ? shared::IdSlots<DeviceSums>::keyOf(onlyId) : 0;
  auto addRemembered = [&](const DeviceRead& device) {
    DeviceSums* found = nullptr;
    if (one) {
      if (device.contractKey == onlyKey && device.contract == onlyId) found = onlySums;
    } else {
      found = sums.find(device.contract, device.contractKey);
    }
    if (found) addAmounts(*found, device.net, rateOf(device.vatId));
  };
  // The current device's slot is found once and told apart by its address: comparing every
  // device's id with the current one read each id's characters (a scattered heap block each),
  // the largest part of a price edit among 2,000 devices in both runtimes.
  const store::RecordMap::Entry* currentEntry = current && devices ? devices.itemsCache().entry(currentId) : nullptr;
  if (devices) {
    std::size_t slots = 0;
    for (const auto& entry : devices.itemsCache()) {
      const std::size_t slot = slots++;
      if (&entry == currentEntry) {
        add(*current);
        continue;
      }
      if (const DeviceRead& read = deviceReads.at(slot, entry.record, readDevice); read.inPlace)
        addRemembered(read);
      else
        add(*entry.record);
    }
    deviceReads.keep(slots);
  }
  // A device being created is not in the store yet.
  if (current && !currentId.empty() && (!devices || !devices.get(currentId))) add(*current);
  std::unordered_map<std::string, ContractAmounts> out;
  for (const auto& id : contractIds) out.emplace(id, totalsOf(*sums.find(id)));
  return out;
}

ContractAmounts sumContractDeviceAmounts(std::string_view contractId, const store::StoreState& devices,
                                         const store::StoreState& vats, const Record* current) {
  auto all = sumDeviceAmountsByContract({std::string(contractId)}, devices, vats, current);
  return all.begin()->second;
}

std::string clientOfSite(std::string_view siteId, const engine::RuleContext& context) {
  store::StoreState links = context.getStore("siteClient");
  if (!links || siteId.empty()) return {};
  for (const auto& entry : links.itemsCache())
    if (refOf(*entry.record, "SiteId") == siteId) return refOf(*entry.record, "ClientId");
  return {};
}

std::vector<std::string> contractsOfClient(std::string_view clientId, const engine::RuleContext& context) {
  std::vector<std::string> out;
  store::StoreState links = context.getStore("siteClient");
  store::StoreState contractStore = context.getStore("contract");
  if (!links || !contractStore || clientId.empty()) return out;
  std::unordered_set<std::string> clientLinks;
  for (const auto& entry : links.itemsCache())
    if (refOf(*entry.record, "ClientId") == clientId) clientLinks.insert(entry.id);
  if (clientLinks.empty()) return out;
  for (const auto& entry : contractStore.itemsCache())
    if (clientLinks.count(refOf(*entry.record, "SiteClientId"))) out.push_back(entry.id);
  return out;
}

void setClientContractTotal(std::string_view siteId, double total, const engine::RuleContext& context,
                            engine::TransactionContext& transaction) {
  store::StoreState contractStore = context.getStore("contract");
  store::StoreState clients = context.getStore("client");
  if (!contractStore || !clients) return;
  const std::string clientId = clientOfSite(siteId, context);
  if (clientId.empty() || !clients.get(clientId)) return;
  Record change = Value::object();
  change["ShowContractAmount"] = total;
  engine::requireWritten(clients.updateItemLocally(clientId, change, &transaction), "the client's contract total");
}

}  // namespace vorlane::rules
