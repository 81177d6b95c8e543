// The installed base: what each client has at its site (a wall or floor boiler, a heat pump, a
// split air-conditioning unit) completed with its category, type, energy, installer and
// warranty; a water heater in some homes and air-conditioning in the businesses' offices; an
// oil boiler replaced, whose placement was closed the day its successor was put into service;
// and the placement of every device of the demo at its site, which the parks list.
#include <string>
#include <vector>

#include "store/catalog.hpp"
#include "store/database.hpp"
#include "demo/demo_parts.hpp"

namespace vorlane::devserver::demo {
// This file's own id kinds and helpers, in a namespace of their own: a unity batch compiles
// the demo files together.
namespace demo_installed_base {
namespace {

enum Kind : unsigned { kPlacement = 0x1e0, kDevice, kMaintenanceLine };

// The reference tables' device types, by their order there; the category, energy and brand of
// each follow the type (the brand the type belongs to).
struct Model {
  std::size_t type, category, energy;
  const char* power;  // the type's
  int warrantyYears;
};
// By DeviceModel.
const Model kModels[] = {
    {0, 0, 0, "25 kW", 2}, {1, 0, 1, "30 kW", 2}, {2, 1, 2, "11 kW", 5}, {3, 2, 2, "3,5 kW", 2}, {4, 3, 2, "2,2 kW", 2}};

// The i-th client's main device: mostly gas boilers (every third client's, under a gas boiler
// contract, is one), then heat pumps, oil boilers and split units.
DeviceModel mainModel(std::size_t i) {
  static const DeviceModel kTurn[] = {DeviceModel::WallBoiler, DeviceModel::WallBoiler, DeviceModel::HeatPump,
                                      DeviceModel::WallBoiler, DeviceModel::OilBoiler,  DeviceModel::Split};
  return kTurn[i % std::size(kTurn)];
}

// "YYYY-MM-DD" some years later; the demo's days are at most the 28th, so no month overflows.
std::string yearsAfter(const std::string& day, int years) {
  if (day.size() < 10) return day;
  return std::to_string(std::stoi(day.substr(0, 4)) + years) + day.substr(4);
}

}  // namespace
}  // namespace demo_installed_base

void fitDevice(Value& device, DeviceModel model, const Base& b, const References& r, const std::string& commissioned) {
  using namespace demo_installed_base;
  const Model& m = kModels[static_cast<std::size_t>(model)];
  if (m.type < r.deviceTypes.size()) {
    device["DeviceTypeId"] = r.deviceTypes[m.type];
    device["DeviceBrandId"] = b.brands[m.type % b.brands.size()];
  }
  if (m.category < r.deviceCategories.size()) device["DeviceCategoryId"] = r.deviceCategories[m.category];
  if (m.energy < r.deviceEnergies.size()) device["DeviceEnergyId"] = r.deviceEnergies[m.energy];
  device["Power"] = m.power;
  // A boiler's maintenance is priced by the boiler tariff.
  if (m.category == 0 && !r.tariffs.empty()) device["TariffId"] = r.tariffs[0];
  device["CommissioningDate"] = commissioned;
  device["CreationDate"] = commissioned;
  device["GuaranteeDuration"] = m.warrantyYears;
  device["EndGuaranteeDate"] = yearsAfter(commissioned, m.warrantyYears);
  device["MaintenanceDuration"] = "01:00";
  device["Obsolete"] = false;
}

std::size_t addInstalledBase(Database& db, EntityStore& store, const Base& b, const References& r) {
  using namespace demo_installed_base;
  Writer w(store, 20261225);
  if (b.brands.empty()) return 0;

  // The clients' own devices, one each.
  for (std::size_t i = 0; i < b.clientDevices.size(); ++i) {
    Value device = b.clientDevices[i];
    const std::string commissioned = device.value("CommissioningDate", std::string("2020-01-15"));
    fitDevice(device, mainModel(i), b, r, commissioned);
    if (i % 3 != 2 && !r.installers.empty()) device["InstallerId"] = r.installers[i % r.installers.size()];
    // Their contracts ran a year and were not renewed.
    device["UnderActiveContract"] = false;
    w.put("device", device);
  }
  // Those contracts: gas boiler maintenance, priced from the device they cover.
  for (Value contract : b.clientContracts) {
    if (!r.contractTypes.empty()) contract["ContractTypeId"] = r.contractTypes[0];
    if (!r.contractGroups.empty()) contract["ContractGroupId"] = r.contractGroups[0];
    if (b.vats.size() > 1) contract["VatId"] = b.vats[1];
    contract["Active"] = false;
    contract["VisitNumber"] = 1;
    w.put("contract", contract);
  }

  // More devices at some sites, under no contract: a water heater in every fifth home, two
  // split units in each business's offices.
  std::size_t serial = 0;
  const auto extra = [&](std::size_t client, DeviceModel m, const char* location, const std::string& commissioned) {
    const std::string id = w.next(kDevice);
    Value device{{"Id", id}, {"SiteId", b.sites[client]}, {"Location", location},
                 {"SerialNumber", "SN" + std::to_string(200000 + ++serial)}, {"UnderActiveContract", false}};
    fitDevice(device, m, b, r, commissioned);
    if (!r.installers.empty()) device["InstallerId"] = r.installers[client % r.installers.size()];
    w.put("device", device);
    return id;
  };
  for (std::size_t i = 0; i < b.sites.size() && i < b.clientDevices.size(); ++i) {
    const Day commissioned{2019 + static_cast<int>(i % 6), 1 + static_cast<int>(i % 12), 1 + static_cast<int>((i * 3) % 28)};
    if (i % 4 == 3) {
      extra(i, DeviceModel::Split, "Bureau", commissioned.text());
      extra(i, DeviceModel::Split, "Accueil", commissioned.plus(1).text());
    } else if (i % 5 == 2) {
      extra(i, DeviceModel::WaterHeater, "Garage", commissioned.text());
    }
  }

  // Every device at a site is placed there from the day it was put into service.
  std::size_t placements = 0;
  const auto place = [&](const std::string& device, const std::string& site, const std::string& entry, const char* exit) {
    Value p{{"Id", Writer::id(kPlacement, ++placements)}, {"DeviceId", device}, {"SiteId", site}, {"EntryDate", entry}};
    if (exit) p["ExitDate"] = exit;
    w.put("sitedevice", p);
  };
  // The second client's oil boiler, replaced by the gas boiler it has now: no longer at a site.
  if (b.sites.size() > 1 && b.clientDevices.size() > 1) {
    const std::string replacedOn = b.clientDevices[1].value("CommissioningDate", std::string("2020-01-15"));
    const std::string old = w.next(kDevice);
    Value device{{"Id", old}, {"Location", "Cave"}, {"SerialNumber", "SN099001"}, {"UnderActiveContract", false}};
    fitDevice(device, DeviceModel::OilBoiler, b, r, "2004-10-12");
    device["Obsolete"] = true;
    device["Comment"] = "Déposée lors du remplacement par une chaudière gaz à condensation.";
    w.put("device", device);
    place(old, b.sites[1], "2004-10-12", replacedOn.c_str());
  }
  // The maintenance visits' line of the device they maintain ("E"), at its yearly price: a
  // boiler's is the boiler maintenance tariff's (125.00), the other devices have no tariff.
  for (std::size_t i = 0; i < b.appointments.size() && i < b.appointmentClients.size(); ++i) {
    const std::size_t client = b.appointmentClients[i];
    if (i % b.interventionTypes.size() != 0 || client >= b.devices.size()) continue;
    const DeviceModel model = mainModel(client);
    const bool boiler = kModels[static_cast<std::size_t>(model)].category == 0;
    const double price = boiler ? 125 : model == DeviceModel::HeatPump ? 180 : 95;
    Value line{{"Id", w.next(kMaintenanceLine)}, {"AppointmentId", b.appointments[i]}, {"Type", "E"},
               {"Label", "Visite d'entretien annuelle"}, {"Quantity", 1}, {"UnitSalePrice", price}, {"UnitNetPrice", price},
               {"TotalAmount", price}, {"DeviceId", b.devices[client]}, {"Position", "a9"}, {"Level", 0}, {"Invoice", true}};
    if (b.vats.size() > 1) line["VatId"] = b.vats[1];
    w.put("appointmentline", line);
  }

  const EntityInfo* devices = catalog().byRoute("device");
  if (!devices) return w.written();
  struct Row {
    std::string device, site, entry;
  };
  std::vector<Row> rows;
  {
    auto st = db.prepare("SELECT Id, SiteId, CommissioningDate FROM " + quoteIdent(devices->table) +
                         " WHERE SiteId IS NOT NULL AND SiteId <> '' ORDER BY Id");
    while (st->step()) rows.push_back({st->getText(0), st->getText(1), st->isNull(2) ? std::string() : st->getText(2)});
  }
  for (const Row& row : rows) place(row.device, row.site, row.entry.empty() ? "2024-01-01" : row.entry.substr(0, 10), nullptr);
  return w.written();
}

}  // namespace vorlane::devserver::demo
