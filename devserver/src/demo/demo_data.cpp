// Deterministic demo data generator.
#include "demo/demo_data.hpp"

#include <ctime>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "actions/client_actions.hpp"
#include "figures/client_balances.hpp"
#include "demo/demo_parts.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/price_chain.hpp"

namespace vorlane::devserver {

DemoCounts demoCounts(DemoSize size) {
  if (size == DemoSize::Large) return {20000, 100000, 5000, 8, 20000, 10000};
  if (size == DemoSize::Small) return {40, 80, 15, 4, 40, 12};
  return {0, 0, 0, 0, 0, 0};
}

namespace {

class Gen {
 public:
  Gen(Database& db, EntityStore& store) : db_(db), store_(store), rng_(20260906) {}

  std::string id(unsigned kind) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-0000-4000-8000-%012llx", kind, static_cast<unsigned long long>(++counter_));
    return buf;
  }
  // An id outside the running sequence (kinds from 0x40 on), so that records added to the demo
  // later leave every other record's id and every random draw as they were.
  static std::string fixedId(unsigned kind, unsigned n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-0000-4000-8000-%012x", kind, n);
    return buf;
  }
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  double amount(double lo, double hi) { return cents(std::uniform_real_distribution<double>(lo, hi)(rng_)); }
  // A draw in [0, 1): the same single draw amount() makes, so that either leaves the draws after it alike.
  double fraction() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  static double cents(double x) { return static_cast<double>(static_cast<long long>(x * 100 + 0.5)) / 100; }
  template <typename T, size_t N>
  const T& of(const T (&list)[N]) { return list[pick(N)]; }
  std::string date(int yearFrom, int years) {
    char buf[40];  // room for any int, so that GCC sees no truncation
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", yearFrom + static_cast<int>(pick(static_cast<size_t>(years))),
                  1 + static_cast<int>(pick(12)), 1 + static_cast<int>(pick(28)));
    return buf;
  }
  void put(const char* route, const Value& record) {
    const EntityInfo* e = catalog().byRoute(route);
    if (!e) return;
    if (store_.insert(*e, record)) ++written_;
  }
  size_t written() const { return written_; }

 private:
  Database& db_;
  EntityStore& store_;
  std::mt19937_64 rng_;
  unsigned long long counter_ = 0;
  size_t written_ = 0;
};

const char* const kLastNames[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand",
                                  "Leroy", "Moreau", "Simon", "Laurent", "Lefebvre", "Michel", "Garcia", "David",
                                  "Bertrand", "Roux", "Vincent", "Fournier", "Morel", "Girard", "Andre", "Mercier",
                                  "Dupont", "Lambert", "Bonnet", "Francois", "Martinez", "Legrand"};
const char* const kFirstNames[] = {"Jean", "Marie", "Pierre", "Sophie", "Michel", "Isabelle", "Philippe", "Nathalie",
                                   "Alain", "Catherine", "Nicolas", "Claire", "Julien", "Camille", "Luc", "Anne"};
// The civility that goes with a first name: the list alternates men's and women's names.
const char* civilityOf(const std::string& firstName) {
  for (size_t i = 1; i < std::size(kFirstNames); i += 2)
    if (firstName == kFirstNames[i]) return "Mme";
  return "M.";
}
const char* const kCompanies[] = {"SCI Les Tilleuls", "Boulangerie Martin", "Hôtel du Parc", "Cabinet Dentaire Rivière",
                                  "Mairie de Villeurbanne", "Résidence Les Érables", "Garage Central", "École Jean Moulin",
                                  "Syndic Foncia Lyon", "Restaurant Le Bouchon"};
const char* const kStreets[] = {"rue de la République", "avenue Jean Jaurès", "boulevard Voltaire", "rue Victor Hugo",
                                "place Bellecour", "chemin des Vignes", "allée des Peupliers", "rue Pasteur",
                                "avenue de la Gare", "impasse des Lilas"};
const char* const kCities[][2] = {{"69003", "Lyon"}, {"69100", "Villeurbanne"}, {"69500", "Bron"}, {"69200", "Vénissieux"},
                                  {"38000", "Grenoble"}, {"42000", "Saint-Étienne"}, {"69300", "Caluire-et-Cuire"},
                                  {"01000", "Bourg-en-Bresse"}};
// The articles' families with the sale prices (excluding tax) a heating and air-conditioning
// firm sells them at: small parts a few euros, sensors and boards tens to hundreds, boilers and
// heat pumps thousands.
struct ArticleFamily {
  const char* label;
  double lowPrice, highPrice;
};
const ArticleFamily kArticleFamilies[] = {
    {"Chaudière gaz condensation", 2200, 4500}, {"Pompe à chaleur air/eau", 6500, 12000},
    {"Ballon thermodynamique", 1800, 3200},     {"Vase d'expansion", 45, 160},
    {"Circulateur", 160, 480},                  {"Thermostat d'ambiance", 60, 260},
    {"Brûleur fioul", 950, 1900},               {"Groupe de sécurité", 25, 75},
    {"Climatiseur mural", 900, 2300},           {"Purgeur automatique", 8, 25},
    {"Joint fibre", 1.5, 6},                    {"Électrode d'allumage", 15, 45},
    {"Carte électronique", 180, 560},           {"Vanne 3 voies", 90, 320},
    {"Filtre magnétique", 90, 230},             {"Sonde extérieure", 25, 85},
    {"Échangeur à plaques", 260, 720},          {"Ventilateur extracteur", 120, 380},
    {"Détendeur gaz", 30, 95},                  {"Flexible inox", 8, 32}};
// The labour articles (every tenth), by their order: the technician's hour at the demo's rate,
// then the flat fees.
const ArticleFamily kLabourFamilies[] = {
    {"Main d'œuvre technicien", 65, 65}, {"Forfait mise en service", 90, 160}, {"Forfait dépannage", 80, 140}};
const char* const kBrands[] = {"Atlantic", "Saunier Duval", "De Dietrich", "Viessmann", "Frisquet", "Daikin",
                               "Chaffoteaux", "Elm Leblanc"};

// The day the demo's work is placed around: the given one, else today on this machine.
demo::Day demoDay(const std::optional<std::string>& day) {
  if (day) return demo::Day::parse(*day);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return demo::Day{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

size_t generateDemoData(Database& db, EntityStore& store, DemoSize size, const std::optional<std::string>& day) {
  if (size == DemoSize::None) return 0;
  if (const EntityInfo* agency = catalog().byRoute("agency")) {
    auto st = db.prepare("SELECT COUNT(*) FROM " + quoteIdent(agency->table));
    st->step();
    if (st->getInt(0) > 0) return 0;
  }
  DemoCounts n = demoCounts(size);
  Gen g(db, store);
  Transaction tx(db);
  demo::Base base;

  std::string company = g.id(1);
  g.put("company", Value{{"Id", company}, {"Name", "Vorlane Services Thermiques"}, {"Siret", "81234567800021"},
                         {"Phone", "04 78 00 00 00"}, {"Email", "contact@vorlane-thermique.fr"}});
  std::vector<std::string> agencies;
  // Each agency prints as the seller on its invoices: header lines with its address, contact
  // and the company's identifiers, the company's legal footer and the payment terms.
  struct DemoAgency {
    const char *code, *name, *street, *town, *phone, *email;
  };
  const DemoAgency agencyRows[] = {
      {"LYO", "Agence de Lyon", "25 rue de la République", "69002 Lyon", "04 78 00 00 00", "lyon@vorlane-thermique.fr"},
      {"GRE", "Agence de Grenoble", "8 avenue Alsace-Lorraine", "38000 Grenoble", "04 76 00 00 00", "grenoble@vorlane-thermique.fr"}};
  const std::string invoiceFooter =
      "<p>Vorlane Services Thermiques — SAS au capital de 150 000 € — RCS Lyon 812 345 678 — SIRET 812 345 678 00021 — "
      "TVA intracommunautaire FR42 812345678</p><p>IBAN FR76 3000 4000 0100 0012 3456 789 — BIC BNPAFRPPXXX</p>";
  const std::string invoiceEndText =
      "<p>Règlement à réception de facture, sans escompte pour paiement anticipé. Tout retard de paiement entraîne des "
      "pénalités au taux de trois fois le taux d'intérêt légal et une indemnité forfaitaire de 40 € pour frais de "
      "recouvrement (article L441-10 du Code de commerce).</p>";
  unsigned headerLine = 0;
  unsigned agencyPlace = 0;
  for (const auto& a : agencyRows) {
    agencies.push_back(g.id(2));
    // The agency's own site and address: its country is the company's, which reads the
    // national phone numbers it stores.
    const std::string town(a.town);
    const std::string address = Gen::fixedId(0x1f1, ++agencyPlace), site = Gen::fixedId(0x1f2, agencyPlace);
    g.put("address", Value{{"Id", address}, {"Address1", a.street}, {"Zip", town.substr(0, 5)}, {"City", town.substr(6)}, {"Country", "France"}});
    g.put("site", Value{{"Id", site}, {"Name", a.name}, {"AddressId", address}});
    g.put("agency", Value{{"Id", agencies.back()}, {"Code", a.code}, {"Name", a.name}, {"QuotationPrefix", std::string("D") + a.code},
                          {"InvoicePrefix", std::string("F") + a.code}, {"SiretNumber", "81234567800021"},
                          {"InvoiceFooterRtf", invoiceFooter}, {"InvoiceEndTextRtf", invoiceEndText}, {"CompanyId", company},
                          {"SiteId", site}});
    const std::string lines[] = {"Vorlane Services Thermiques", a.name, a.street, a.town,
                                 std::string("Tél. ") + a.phone + " · " + a.email,
                                 "SIRET 812 345 678 00021 · TVA FR42 812345678"};
    for (unsigned n = 0; n < std::size(lines); ++n)
      g.put("agencyheader", Value{{"Id", Gen::fixedId(0x1f0, ++headerLine)}, {"AgencyId", agencies.back()},
                                  {"HeaderNumber", n + 1}, {"HeaderText", lines[n]}});
  }
  std::vector<std::string> vats;
  for (auto& v : {std::pair<double, const char*>{20, "TN"}, {10, "TI"}, {5.5, "TR"}}) {
    vats.push_back(g.id(3));
    g.put("vat", Value{{"Id", vats.back()}, {"Vat1", v.first}, {"Code", v.second}, {"Account", "44571"}});
  }
  // The fourth French rate (medicines, the press), which no client of the demo has: an id
  // outside the running sequence, so every other record keeps its own.
  vats.push_back(Gen::fixedId(0x1f8, 1));
  g.put("vat", Value{{"Id", vats.back()}, {"Vat1", 2.1}, {"Code", "TP"}, {"Account", "44571"}});
  std::vector<std::string> payments;
  for (auto& p : {std::pair<const char*, double>{"Chèque", 0}, {"Virement 30 jours", 30}, {"Prélèvement", 0}, {"Espèces", 0}}) {
    payments.push_back(g.id(4));
    g.put("paymentmethod", Value{{"Id", payments.back()}, {"Label", p.first}, {"Deadline", p.second}});
  }
  std::vector<std::string> clientTypes;
  for (const char* t : {"Particulier", "Professionnel", "Collectivité"}) {
    clientTypes.push_back(g.id(5));
    g.put("clienttype", Value{{"Id", clientTypes.back()}, {"Label", t}, {"PieceDiscount", 0}, {"LabourDiscount", 0}});
  }
  std::vector<std::string> states;
  for (const char* s : {"En attente", "Accepté", "Refusé"}) {
    states.push_back(g.id(6));
    g.put("quotationstate", Value{{"Id", states.back()}, {"Label", s}});
  }
  std::vector<std::string> apptStates;
  for (const char* s : {"Planifié", "Confirmé", "Terminé", "Annulé"}) {
    apptStates.push_back(g.id(7));
    g.put("appointmentstate", Value{{"Id", apptStates.back()}, {"Label", s}});
  }
  std::vector<std::string> technicians;
  for (int i = 0; i < 6; ++i) {
    technicians.push_back(g.id(8));
    std::string name = std::string(g.of(kFirstNames)) + " " + g.of(kLastNames);
    // The planning shows the technicians by their order, those without one (0) last.
    const int kDisplayOrder[] = {3, 1, 2, 0, 0, 4};
    Value t{{"Id", technicians.back()}, {"Name", name}, {"MobilePhone", "06 12 34 56 " + std::to_string(10 + i)},
            {"AgencyId", agencies[static_cast<size_t>(i) % agencies.size()]}, {"HourlyCost", 45},
            {"DisplayOrder", kDisplayOrder[i]}};
    // julien.bernard, of the Grenoble agency, is also its second technician: his account
    // signs in to the technicians' application.
    if (i == 1) {
      t["UserId"] = demo::kJulienBernard;
      t["AppUsername"] = "julien.bernard";
    }
    g.put("technician", t);
  }
  std::vector<std::string> suppliers;
  const char* const kSupplierPhones[] = {"04 72 23 18 40", "04 78 90 12 55", "04 76 33 21 08", "04 72 39 64 17"};
  for (const char* s : {"Cedeo", "Richardson", "Brossette", "Dispart"}) {
    suppliers.push_back(g.id(9));
    g.put("articlesupplier", Value{{"Id", suppliers.back()}, {"Name", s}, {"Email", std::string("commandes@") + s + ".fr"},
                                   {"Phone", kSupplierPhones[suppliers.size() - 1]},
                                   {"SiteId", demo::supplierSiteId(suppliers.size() - 1)}});
  }
  std::vector<std::string> brands;
  for (const char* b : kBrands) {
    brands.push_back(g.id(10));
    g.put("devicebrand", Value{{"Id", brands.back()}, {"Label", b}});
  }
  std::vector<std::string> articles;
  std::vector<double> prices, purchases, costs;
  for (size_t i = 0; i < n.articles; ++i) {
    articles.push_back(g.id(11));
    // The draws in the order they always were (price, label, brand, purchase), so that every
    // record after the articles keeps its draws.
    const double priceDraw = g.fraction();
    const bool labour = i % 10 == 0;
    const ArticleFamily& piece = g.of(kArticleFamilies);
    const ArticleFamily& family = labour ? kLabourFamilies[(i / 10) % std::size(kLabourFamilies)] : piece;
    char ref[24];
    std::snprintf(ref, sizeof ref, "ART%06zu", i + 1);
    const char* brand = g.of(kBrands);
    std::string label = labour ? std::string(family.label) : std::string(family.label) + " " + brand;
    const double price = Gen::cents(family.lowPrice + (family.highPrice - family.lowPrice) * priceDraw);
    prices.push_back(price);
    // The prices an article saved from its sheet holds, as its price chain derives them: bought
    // at 55 to 75 % of its sale price, the cost price is the purchase price with 10 % overheads,
    // and the margin rate is the sale price's against it. A line priced from the article reads
    // its cost price.
    const double purchase = Gen::cents(price * (0.55 + 0.2 * g.fraction()));
    const double overhead = 10;
    const double cost = calc::applyRateMarkup(purchase, overhead);
    purchases.push_back(purchase);
    costs.push_back(cost);
    g.put("article", Value{{"Id", articles.back()}, {"Reference", ref}, {"Label", label}, {"Type", labour ? "M" : "P"},
                           {"SaleUnitPrice", price}, {"PurchaseUnitPrice", purchase}, {"OverheadCost", overhead},
                           {"CostPrice", cost}, {"MarginRate", calc::marginRateFromPrices(price, cost)}, {"Vat", 20},
                           {"ArticleSupplierId", suppliers[g.pick(suppliers.size())]}, {"ProcessedInStock", !labour && i % 3 == 0}});
  }
  std::vector<std::string> clients, siteClients, clientNames, addresses;
  for (size_t i = 0; i < n.clients; ++i) {
    std::string client = g.id(12), address = g.id(13), site = g.id(14), siteClient = g.id(15);
    bool legal = i % 4 == 3;
    const auto& city = kCities[g.pick(sizeof kCities / sizeof kCities[0])];
    std::string street = std::to_string(1 + g.pick(120)) + " " + g.of(kStreets);
    Value place{{"Id", address}, {"Address1", street}, {"Zip", city[0]}, {"City", city[1]}, {"Country", "France"}};
    // Geolocated around the town's centre, so the planning's distances differ from one site to
    // the next; the second client's address has the 0/0 of an address never geolocated.
    if (auto centre = demoTownCoordinates(city[1])) {
      const double spread = static_cast<double>(static_cast<long long>((i * 37) % 41) - 20);
      place["Latitude"] = i == 1 ? 0.0 : centre->latitude + spread * 0.0011;
      place["Longitude"] = i == 1 ? 0.0 : centre->longitude - spread * 0.0013;
    }
    g.put("address", place);
    addresses.push_back(address);
    std::string name;
    Value c{{"Id", client}, {"CreationDate", g.date(2015, 11)}, {"AgencyId", agencies[i % agencies.size()]},
            {"ClientTypeId", clientTypes[legal ? 1 + g.pick(2) : 0]}, {"PaymentMethodId", payments[g.pick(payments.size())]},
            {"VatId", vats[legal ? 0 : 1 + g.pick(2)]}, {"IsProspect", i % 9 == 0}};
    if (legal) {
      std::string entity = g.id(16);
      name = g.of(kCompanies);
      g.put("legalentity", Value{{"Id", entity}, {"Name", name}, {"Siret", "4" + std::to_string(10000000 + i) + "00011"}});
      clientNames.push_back(name);
      c["LegalEntityId"] = entity;
    } else {
      std::string entity = g.id(17);
      std::string last = g.of(kLastNames);
      const std::string first = g.of(kFirstNames);
      name = last;
      const char* civility = civilityOf(first);
      g.put("physicalentity", Value{{"Id", entity}, {"Civility", civility}, {"LastName", last}, {"FirstName", first}});
      clientNames.push_back(std::string(civility) + " " + last + " " + first);
      c["PhysicalEntityId"] = entity;
    }
    char ref[24];
    std::snprintf(ref, sizeof ref, "C%05zu", i + 1);
    c["Reference"] = ref;
    c["Email"] = "client" + std::to_string(i + 1) + "@exemple.fr";
    c["MobilePhone"] = "06 " + std::to_string(10 + g.pick(89)) + " " + std::to_string(10 + g.pick(89)) + " 00 00";
    c["SiteId"] = site;
    g.put("site", Value{{"Id", site}, {"Name", name + " - " + city[1]}, {"AddressId", address},
                        {"TechnicianId", technicians[g.pick(technicians.size())]}, {"VatId", c["VatId"]}});
    g.put("client", c);
    g.put("siteclient", Value{{"Id", siteClient}, {"SiteId", site}, {"ClientId", client}, {"ClientTypeId", c["ClientTypeId"]},
                              {"EntryDate", c["CreationDate"]}});
    // Its contact address, which the lists and prints give as the client's: its site's.
    g.put("clientaddress", Value{{"Id", Gen::fixedId(0x1e8, static_cast<unsigned>(i + 1))}, {"ClientId", client},
                                 {"AddressType", "contact"}, {"AddressId", address}});
    std::string device = g.id(18);
    const std::string contract = i % 3 == 0 ? g.id(19) : std::string();
    Value d{{"Id", device}, {"SiteId", site}, {"SiteClientId", siteClient}, {"DeviceBrandId", brands[g.pick(brands.size())]},
            {"SerialNumber", "SN" + std::to_string(100000 + i)}, {"CommissioningDate", g.date(2012, 12)},
            {"Power", std::to_string(12 + g.pick(24)) + " kW"}, {"Location", i % 2 ? "Cave" : "Cuisine"}};
    // The contract's amount is its device's price with the intermediate VAT rate, as the
    // contract rules sum it.
    if (!contract.empty()) {
      d["ContractId"] = contract;
      d["NetPrice"] = 150;
      d["VatId"] = vats[1];
    }
    base.clientDevices.push_back(std::move(d));
    if (!contract.empty()) {
      // Created the day it was subscribed.
      const std::string subscribed = g.date(2018, 7);
      // A year's term from the subscription, whose end is also the next visit.
      const std::string deadline = std::to_string(std::stoi(subscribed.substr(0, 4)) + 1) + subscribed.substr(4);
      base.clientContracts.push_back(Value{{"Id", contract}, {"ContractNumber", "CT" + std::to_string(10000 + i)}, {"SiteClientId", siteClient},
                              {"ClientId", client}, {"AgencyId", c["AgencyId"]}, {"SubscriptionDate", subscribed},
                              {"CreationDate", subscribed}, {"Deadline", deadline}, {"NextMaintenance", deadline},
                              {"AmountWithoutTax", 150}, {"AmountVat", 15}, {"AmountIncludingTax", 165}});
      base.contracts.push_back(contract);
    }
    clients.push_back(client);
    siteClients.push_back(siteClient);
    base.sites.push_back(site);
    base.devices.push_back(device);
  }
  // Every appointment has a slot and a type, as the appointment's own rules require: the morning
  // slot for the 08:30 visits, the types in turn.
  std::vector<std::string> slots;
  const struct { const char* label; int dayTime; const char* start; const char* end; } kSlots[] = {
      {"Matin", 0, "08:00", "12:00"}, {"Après-midi", 1, "13:30", "18:00"}};
  for (const auto& slot : kSlots) {
    slots.push_back(Gen::fixedId(0x40, static_cast<unsigned>(slots.size() + 1)));
    g.put("timeslot", Value{{"Id", slots.back()}, {"Label", slot.label}, {"DayTime", slot.dayTime}, {"StartHour", slot.start},
                            {"EndHour", slot.end}});
  }
  std::vector<std::string> interventionTypes;
  // A breakdown and an installation bill their parts and labour (a line of either, chosen on
  // the appointment, is to invoice); a maintenance visit and a commissioning bill nothing by
  // themselves.
  const struct { const char* label; int color; bool maintenance, billed; } kTypes[] = {
      {"Entretien", 0x2E7D32, true, false}, {"Dépannage", 0xC62828, false, true}, {"Installation", 0x1565C0, false, true},
      {"Mise en service", 0xEF6C00, false, false}};
  for (const auto& type : kTypes) {
    interventionTypes.push_back(Gen::fixedId(0x41, static_cast<unsigned>(interventionTypes.size() + 1)));
    g.put("interventiontype", Value{{"Id", interventionTypes.back()}, {"Label", type.label}, {"Color", type.color},
                                    {"Maintenance", type.maintenance}, {"InvoicePiece", type.billed},
                                    {"InvoiceLabour", type.billed}});
  }
  // The contracts' maintenance visit: chosen on an appointment, it takes the client's contract (and
  // requires one); a planning campaign offers it. None of the generated appointments has it.
  g.put("interventiontype", Value{{"Id", Gen::fixedId(0x41, static_cast<unsigned>(interventionTypes.size() + 1))},
                                  {"Label", "Entretien sous contrat"}, {"Color", 0x1B5E20}, {"Maintenance", true},
                                  {"UnderContract", true}});
  for (size_t i = 0; i < n.appointments && !clients.empty(); ++i) {
    size_t k = g.pick(clients.size());
    std::string day = g.date(2025, 2);
    base.appointments.push_back(g.id(20));
    base.appointmentClients.push_back(k);
    Value appointment{{"Id", base.appointments.back()}, {"AppointmentNumber", "RDV" + std::to_string(100000 + i)},
                               {"StartDatetime", day + "T08:30:00"}, {"EndDatetime", day + "T10:00:00"},
                               {"SiteClientId", siteClients[k]}, {"TechnicianId", technicians[g.pick(technicians.size())]},
                               {"AppointmentStateId", apptStates[g.pick(apptStates.size())]},
                               {"AgencyId", agencies[k % agencies.size()]}, {"InterventionReason", "Entretien annuel"},
                               {"TimeSlotId", slots[0]}, {"InterventionTypeId", interventionTypes[i % interventionTypes.size()]}};
    // A maintenance visit is the visit of the client's device.
    if (i % interventionTypes.size() == 0) appointment["DeviceId"] = base.devices[k];
    g.put("appointment", appointment);
  }
  std::vector<Value> quotationHeaders;
  for (size_t i = 0; i < n.quotations && !clients.empty(); ++i) {
    size_t k = g.pick(clients.size());
    std::string q = g.id(21);
    base.quotations.push_back(q);
    // The header's totals as the quotation's own rules compute them: the lines' amounts and
    // their VAT each summed unrounded and rounded once, the total with tax from the two.
    std::vector<calc::Amount> amounts, vatAmounts;
    for (size_t l = 0; l < n.linesPerQuotation; ++l) {
      size_t a = g.pick(articles.size());
      double qty = static_cast<double>(1 + g.pick(3));
      const double amount = calc::multiplyQuantity(prices[a], qty);
      amounts.emplace_back(amount);
      vatAmounts.emplace_back(amount * 20 / 100);
      // Priced from the article as its price chain gives it: what it is bought and costs.
      g.put("quotationline", Value{{"Id", g.id(22)}, {"QuotationId", q}, {"ArticleId", articles[a]}, {"Type", "P"},
                                   {"Label", "Fourniture"}, {"Quantity", qty}, {"PurchasePrice", purchases[a]},
                                   {"OverheadCost", calc::overheadRateFromPrices(costs[a], purchases[a])}, {"CostPrice", costs[a]},
                                   {"MarginRate", calc::marginRateFromPrices(prices[a], costs[a])}, {"SalePrice", prices[a]},
                                   {"NetPrice", prices[a]}, {"Amount", amount}, {"VatId", vats[0]},
                                   {"Position", "a" + std::to_string(l)}, {"Level", 0}});
    }
    const double total = calc::sumMoney(amounts), vat = calc::sumMoney(vatAmounts);
    // Named, as a quotation made on the sheet is, after its client; written once the sale types
    // and salespeople exist.
    quotationHeaders.push_back(Value{{"Id", q}, {"QuotationNumber", "D" + std::to_string(2026000 + i)}, {"Date", g.date(2025, 2)},
                             {"Name", clientNames[k]}, {"SiteClientId", siteClients[k]}, {"PayingClientId", clients[k]},
                             {"AgencyId", agencies[k % agencies.size()]}, {"QuotationStateId", states[g.pick(states.size())]},
                             {"TotalAmountExcludingTax", total}, {"TotalVatAmount", vat},
                             {"TotalAmountIncludingTax", calc::sumMoney({total, vat})}, {"AmountToInvoice", total},
                             {"Invoiced", false}});
  }
  std::vector<Value> invoiceHeaders, invoiceLines;  // written with the quotations', a line each
  for (size_t i = 0; i < n.invoices && !clients.empty(); ++i) {
    size_t k = g.pick(clients.size());
    std::string inv = g.id(23);
    double amount = g.amount(80, 3000);
    base.invoices.push_back(inv);
    bool paid = i % 3 == 0;
    // Due thirty days after its date.
    const std::string date = g.date(2025, 2);
    const demo::Day issued = demo::Day::parse(date);
    // One labour line at the standard rate: its VAT rounded to cents, the total with tax the
    // sum of the two, as the invoice's rules compute them.
    const double vat = calc::roundMoney(amount * 20 / 100), withTax = calc::sumMoney({amount, vat});
    base.invoiceTotals.push_back(withTax);
    invoiceHeaders.push_back(Value{{"Id", inv}, {"InvoiceNumber", "F" + std::to_string(2026000 + i)}, {"Date", date}, {"Name", clientNames[k]}, {"AddressId", addresses[k]},
                           {"Deadline", issued.plus(30).text()},
                           {"SiteClientId", siteClients[k]}, {"PayingClientId", clients[k]}, {"AgencyId", agencies[k % agencies.size()]},
                           {"PaymentMethodId", payments[g.pick(payments.size())]}, {"TotalAmountWithoutTax", amount},
                           {"TotalVatAmount", vat}, {"TotalAmountIncludingTax", withTax},
                           {"PaidAmount", paid ? withTax : 0.0}, {"NetToPay", paid ? 0.0 : withTax},
                           {"TransferredToAccounting", i % 4 == 0}});
    // Its cost: the technicians' hours, at 45.00 for the 65.00 an hour is billed.
    invoiceLines.push_back(Value{{"Id", g.id(24)}, {"InvoiceId", inv}, {"Type", "M"}, {"Label", "Main d'œuvre"}, {"Quantity", 1},
                               {"UnitSalePrice", amount}, {"UnitNetPrice", amount}, {"TotalAmount", amount}, {"VatId", vats[0]},
                               {"CostPrice", calc::roundMoney(amount * 45 / 65)},
                               {"Position", "a0"}, {"Level", 0}});
    if (paid) {
      // "C": a cheque, as a new cheque deposit looks receipts up.
      base.receipts.push_back(g.id(25));
      g.put("paymentreceipt", Value{{"Id", base.receipts.back()}, {"Date", g.date(2025, 2)}, {"Type", "C"}, {"Amount", withTax},
                                    {"DispatchedAmount", withTax}, {"RemainingAmount", 0}, {"ClientId", clients[k]},
                                    {"AgencyId", agencies[k % agencies.size()]}, {"ChequeNumber", std::to_string(1000000 + i)},
                                    {"VatId", vats[0]}});
    }
  }
  base.company = company;
  base.agencies = agencies;
  base.vats = vats;
  base.payments = payments;
  base.clientTypes = clientTypes;
  base.appointmentStates = apptStates;
  base.technicians = technicians;
  base.suppliers = suppliers;
  base.brands = brands;
  base.articles = articles;
  base.articlePrices = prices;
  base.articlePurchasePrices = purchases;
  base.articleCostPrices = costs;
  base.clientNames = clientNames;
  base.siteAddresses = addresses;
  base.clients = clients;
  base.siteClients = siteClients;
  base.slots = slots;
  base.interventionTypes = interventionTypes;
  demo::References refs;
  size_t written = demo::addCompany(db, store, base, size, refs);
  // Then the quotations' and invoices' headers. The quotations' sale types in turn (maintenance,
  // repair, counter sale: none asks a works site of an order), the sale type's analytic, a
  // salesperson and a technician.
  const size_t kSaleTypes[] = {0, 1, 3};
  for (size_t i = 0; i < quotationHeaders.size(); ++i) {
    Value& q = quotationHeaders[i];
    const size_t type = kSaleTypes[i % 3];
    if (type < refs.saleTypes.size()) q["SaleTypeId"] = refs.saleTypes[type];
    if (type < refs.analytics.size()) q["AnalyticId"] = refs.analytics[type];
    if (!refs.salespeople.empty()) q["SalespersonId"] = refs.salespeople[i % refs.salespeople.size()];
    q["TechnicianId"] = technicians[i % technicians.size()];
    g.put("quotation", q);
  }
  // The labour invoices: a maintenance or a repair visit, its analytic, the salesperson.
  for (size_t i = 0; i < invoiceHeaders.size(); ++i) {
    Value& invoice = invoiceHeaders[i];
    const size_t type = i % 2;
    if (type < refs.saleTypes.size()) invoice["SaleTypeId"] = refs.saleTypes[type];
    if (type < refs.analytics.size()) invoice["AnalyticId"] = refs.analytics[type];
    if (!refs.salespeople.empty()) {
      invoice["SalespersonId"] = refs.salespeople[i % refs.salespeople.size()];
      invoiceLines[i]["SalespersonId"] = invoice["SalespersonId"];
    }
    g.put("invoice", invoice);
    g.put("invoiceline", invoiceLines[i]);
  }
  written += g.written();
  written += demo::addWeeks(store, base, refs, size, demoDay(day));
  written += demo::addContractInvoices(store, base, refs);
  written += demo::addCollectiveReportsLandlord(store, base, refs);
  written += demo::addRenovationQuotation(store, base, refs);
  written += demo::addQuotationJob(store, base, refs);
  written += demo::addPlanningDemo(store, base, refs, demoDay(day));
  written += demo::addAppointmentChecksDemo(store, base, refs, demoDay(day));
  written += demo::addParameters(store);
  written += demo::addInstalledBase(db, store, base, refs);
  // What every client was invoiced and paid, as the server keeps it after each saved invoice
  // and receipt: without it a client's turnover and balance read 0 until its next document.
  computeAllClientFigures(db);
  tx.commit();
  return written;
}

}  // namespace vorlane::devserver
