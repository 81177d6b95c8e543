// One client with 50 maintenance contracts covering 2,000 devices (40 each) on one site,
// with the device and contract rules registered on stores wired as the window's are. A
// device edit rewrites its contract's amounts and the client's total (price or VAT), or
// every contract of the client (a move to another contract). Shared by the native benchmark
// and the WebAssembly timing.
#pragma once

#include <string>
#include <vector>

#include "rule_stores.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/rules/contracts.hpp"
#include "vorlane/rules/devices.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::bench {

struct ContractsScenario : RuleStores {
  static constexpr int kContracts = 50;
  static constexpr int kDevices = 2000;

  int edits = 0;

  static std::string contractId(int i) { return "0190a1b2-c3d4-7000-8000-" + std::to_string(100000000000 + i); }
  static std::string deviceId(int i) { return "0190a1b2-c3d4-7000-9000-" + std::to_string(100000000000 + i); }

  ContractsScenario() : RuleStores(1709251200000.0) {
    declareCatalogueEndpoints();
    createAsCatalogue();
    rules::registerDeviceRules(catalogue);
    rules::registerContractRules(catalogue);
    registerCatalogue();
    load("vat", {Value{{"Id", "V20"}, {"Vat1", 20}}, Value{{"Id", "V55"}, {"Vat1", 5.5}}});
    load("client", {Value{{"Id", "C1"}, {"ShowContractAmount", 0}}});
    load("siteClient", {Value{{"Id", "SC1"}, {"SiteId", "S1"}, {"ClientId", "C1"}}});
    load("contractType", {Value{{"Id", "CT1"}, {"SetContractAmount", false}}});
    std::vector<Record> contracts, devices;
    for (int i = 0; i < kContracts; ++i)
      contracts.push_back(
          Value{{"Id", contractId(i)}, {"SiteClientId", "SC1"}, {"ContractTypeId", "CT1"}, {"Active", i % 2 == 0}});
    for (int i = 0; i < kDevices; ++i)
      devices.push_back(Value{{"Id", deviceId(i)},
                              {"SiteId", "S1"},
                              {"ContractId", contractId(i % kContracts)},
                              {"GrossPrice", 100 + i},
                              {"Discount", 0},
                              {"NetPrice", 100 + i},
                              {"VatId", i % 3 == 0 ? "V55" : "V20"},
                              {"MaintenanceDuration", "01:00:00"}});
    load("contract", contracts);
    load("device", devices);
  }

  void load(std::string_view endpoint, const std::vector<Record>& records) {
    (void)stores.getStoreByName(endpoint)->loadRecords(records);
  }

  // A new gross price on one device: its net price, its contract and the client's total.
  bool editPrice() {
    Record change = Value::object();
    change["GrossPrice"] = 500 + (++edits);
    return stores.getStoreByName("device")->updateItemLocally(deviceId(7), change).ok();
  }
  // The device moves to another contract: every contract of the client is recomputed.
  bool moveDevice() {
    Record change = Value::object();
    change["ContractId"] = contractId((++edits) % kContracts);
    return stores.getStoreByName("device")->updateItemLocally(deviceId(7), change).ok();
  }
  double clientTotal() { return stores.getStoreByName("client")->getById("C1")->at("ShowContractAmount").get<double>(); }
};

}  // namespace vorlane::bench
