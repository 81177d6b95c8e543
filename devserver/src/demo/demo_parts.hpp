// The pieces of the demo company written after its first records (agencies, clients, articles,
// quotations, invoices...): the reference tables, contracts, stock and purchasing, banking and
// the work around the demo's day. Each piece draws from its own seeded generator and gives its
// records ids of their own kinds, so adding one changes no record written before it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "store/entity_store.hpp"
#include "app/options.hpp"

namespace vorlane::devserver::demo {

// The demo users, by the ids the authentication service gives their accounts
// (AuthService::seedDemoAccounts): the agencies they work for, the technician one of them is.
inline constexpr const char* kClaireMartin = "0b5e3f1a-6c1d-4e2a-9f00-0000000000a1";
inline constexpr const char* kJulienBernard = "0b5e3f1a-6c1d-4e2a-9f00-0000000000a2";
inline constexpr const char* kAdmin = "0b5e3f1a-6c1d-4e2a-9f00-0000000000a3";
inline constexpr const char* kSuperadmin = "0b5e3f1a-6c1d-4e2a-9f00-0000000000a4";

// The records of the first part that the other pieces link to.
struct Base {
  std::string company;
  std::vector<std::string> agencies, vats, payments, clientTypes, appointmentStates, technicians, suppliers, brands;
  std::vector<std::string> articles;
  std::vector<double> articlePrices, articlePurchasePrices, articleCostPrices;
  std::vector<std::string> clients, siteClients, sites, devices, contracts;
  std::vector<std::string> clientNames;  // as the documents name their client
  std::vector<std::string> siteAddresses;  // the address of each client's site, its invoices' too
  // The clients' devices (one a client, ids in `devices`), completed and written once the
  // reference tables give them a category, a type and an energy.
  std::vector<Value> clientDevices;
  // Their maintenance contracts, one every third client, written with the devices.
  std::vector<Value> clientContracts;
  std::vector<std::string> slots, interventionTypes, appointments, quotations, invoices, receipts;
  std::vector<std::size_t> appointmentClients;  // by appointment, the index of its client
  std::vector<double> invoiceTotals;  // with tax, by invoice
};

// The site of the first part's i-th supplier (its premises and address), written with the
// reference tables: ids of kinds of their own, so the supplier can name it when it is written.
std::string supplierSiteId(std::size_t i);
std::string supplierAddressId(std::size_t i);

// What the reference tables give the pieces after them.
struct References {
  std::vector<std::string> analytics, saleTypes, salespeople, interventionReasons, callTypes, callStates, cancellations,
      unavailabilityReasons, contractGroups, contractTypes, units, movementTypes, anomalyTypes, areas, depots, vehicles,
      banks, articleFamilies, deviceTypes, deviceCategories, deviceEnergies, installers, tariffs;
  std::vector<std::string> reasonLabels;  // the intervention reasons' labels, as appointments hold them
  // The movement types by direction.
  std::string entry, exit, reservation, purchase;
};

// A day of the civil calendar.
struct Day {
  int year = 1970, month = 1, day = 1;
  static Day parse(const std::string& text);  // "YYYY-MM-DD", already checked
  Day plus(long long days) const;
  int isoWeekday() const;  // 1 Monday ... 7 Sunday
  int number() const { return year * 10000 + month * 100 + day; }  // 20260131
  std::string text() const;  // "YYYY-MM-DD"
};

// Puts records through the entity store and counts them. A record the store refuses is a
// fault of the generator, so it throws rather than leaving the demo silently short.
class Writer {
 public:
  Writer(EntityStore& store, std::uint64_t seed) : store_(store), rng_(seed) {}

  // "kkkkkkkk-0000-4000-8000-nnnnnnnnnnnn": one kind per entity of a piece.
  static std::string id(unsigned kind, unsigned long long n);
  std::string next(unsigned kind) { return id(kind, ++counters_[kind & 0xff]); }

  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  double amount(double lo, double hi);
  template <typename T>
  const T& of(const std::vector<T>& list) { return list[pick(list.size())]; }

  void put(const char* route, const Value& record);
  // A record written from its members, named where it is written. Each member's value is
  // made there, the record is assembled out of line: a `Value{{"Id", id}, ...}` literal
  // builds a nested list of two-element arrays per member in the caller's code, which in a
  // function that writes a hundred records cost most of its compile time.
  struct Field {
    const char* name;
    Value value;
  };
  void write(const char* route, std::initializer_list<Field> fields);
  // Members of a record written before, that only a later piece knows (an agency's depot, an
  // article's stock over its depots and vehicles).
  void update(const char* route, const Value& partial);
  std::size_t written() const { return written_; }

 private:
  EntityStore& store_;
  std::mt19937_64 rng_;
  unsigned long long counters_[256] = {};
  std::size_t written_ = 0;
};

double round2(double x);

// The French public holidays of a year: eight fixed days and Easter Monday, Ascension
// Thursday and Whit Monday (Easter by the anonymous Gregorian algorithm).
std::vector<Day> publicHolidays(int year);

// The reference tables, the company's organisation (depots, vehicles, banks, salespeople),
// and the records of the lists that hang on the first part: contracts, the landlord's
// collective contract, stock, movements, purchases, supplier orders and invoices, calls,
// delivery notes, bank deposits, anomalies, guarantees, appointment lines.
std::size_t addCompany(Database& db, EntityStore& store, const Base& base, DemoSize size, References& refs);
// Appointments from two weeks before the day to four weeks after, the technicians'
// unavailabilities and work days of those weeks, the calls of the days before; seeded by the day.
std::size_t addWeeks(EntityStore& store, const Base& base, const References& refs, DemoSize size, Day day);
// Invoices of the first contracts with their contract lines, one followed by a done visit.
std::size_t addContractInvoices(EntityStore& store, const Base& base, const References& refs);
// A second landlord under a collective contract with plannings, deadlines and visits.
std::size_t addCollectiveReportsLandlord(EntityStore& store, const Base& base, const References& refs);
// A boiler-room renovation quotation of forty-four lines in four lots, whose print runs over
// two pages.
std::size_t addRenovationQuotation(EntityStore& store, const Base& base, const References& refs);
// A boiler replacement quotation with a composite, a sub-total, an advance invoice and the
// final invoice.
std::size_t addQuotationJob(EntityStore& store, const Base& base, const References& refs);
// What the technicians' planning shows beyond the weeks' work: the right to appear in it
// (held by every technician but the last), an unavailability without end on the working day
// before the demo's day, and twenty-five appointments still to be dated.
std::size_t addPlanningDemo(EntityStore& store, const Base& base, const References& refs, Day day);
// A site shared by its owner and two payers, with a boiler and a heat pump, the maintenance
// type's checks and two visits there: one answered (with an alert) whose lines have payers,
// one to fill; dated around the demo's day.
std::size_t addAppointmentChecksDemo(EntityStore& store, const Base& base, const References& refs, Day day);

// The models of the demo's devices, each of a device type of the reference tables.
enum class DeviceModel { WallBoiler, OilBoiler, HeatPump, Split, WaterHeater };
// What a device of that model put into service that day holds: its type, the type's brand and
// category, its energy, the warranty of the model from that day, the maintenance duration.
void fitDevice(Value& device, DeviceModel model, const Base& base, const References& refs, const std::string& commissioned);

// The installed base: the clients' devices completed (category, type, energy, warranty,
// installer), a second device at some sites (a water heater at a home, air-conditioning units
// at a business), and the placement of every device the demo holds at its site, from the day it
// was put into service; one boiler replaced, its placement closed.
std::size_t addInstalledBase(Database& db, EntityStore& store, const Base& base, const References& refs);

// The company settings: one parameter record per setting of the client's catalogue, holding
// the setting's default in the stored form the parameter page reads.
std::size_t addParameters(EntityStore& store);

}  // namespace vorlane::devserver::demo
