// The demo company beyond its first records: reference tables, organisation, contracts, the
// landlord's collective contract, stock and purchasing, sales papers, banking and follow-up.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "demo/demo_parts.hpp"
#include "vorlane/dates/dates.hpp"

namespace vorlane::devserver::demo {

// ---- Shared helpers.

Day Day::parse(const std::string& text) {
  // Reads the three numbers at fixed places of YYYY-MM-DD. Anything after the tenth character is
  // ignored and the separators are not checked. A text too short, or without digits where a number
  // is expected, throws from substr or stoi, and a day that doesn't exist in the calendar is not
  // refused.
  return Day{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
}

// Goes through the ISO text so that the date library handles the ends of months and years:
// 2026-01-28 plus 7 gives 2026-02-04. When the library returns no date, the day comes back
// unchanged rather than as an error.
Day Day::plus(long long days) const { return parse(dates::addDaysIso(text(), days).value_or(text())); }

// Moves Sunday from 0 to 7 and keeps 1 to 6, so that Monday is 1 and the week ends on Sunday. A
// date the library can't read counts as a Monday.
int Day::isoWeekday() const {
  const int weekday = dates::weekdayOfIso(text()).value_or(1);  // 0 Sunday ... 6 Saturday
  return weekday == 0 ? 7 : weekday;
}

// The zero padding keeps parse's fixed positions right and makes the texts sort in date order.
// January 5th 2026 gives 2026-01-05.
std::string Day::text() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

// Builds a text in the form of a UUID from the kind and a number, with nothing random: kind 0x42
// and number 1 always give 00000042-0000-4000-8000-000000000001. The same pair gives the same id
// on another run, and two kinds can't collide while numbers fit in twelve hex digits.
std::string Writer::id(unsigned kind, unsigned long long n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-0000-4000-8000-%012llx", kind, n);
  return buf;
}

// Computed from the supplier's index instead of drawn from a writer, so other code can name a
// supplier's site without being handed a list. The index starts at 0 and the id's number at 1.
// Kinds 0xb0 and 0xb1 lie above the last kind of this piece, 0xa0.
std::string supplierSiteId(std::size_t i) { return Writer::id(0xb0, i + 1); }
std::string supplierAddressId(std::size_t i) { return Writer::id(0xb1, i + 1); }

// Rounds to cents, halves going away from zero. The result is still a binary double, so sums of
// rounded amounts are rounded again before they are stored.
double round2(double x) { return std::round(x * 100) / 100; }

// Returns the year's eleven days: eight fixed dates, then the three that depend on Easter. The
// list is not in date order and is not cleared of duplicates: in 2008 Ascension fell on May 1st,
// which would appear twice.
std::vector<Day> publicHolidays(int y) {
  // The well-known integer computation of Easter in the Gregorian calendar, where each division
  // drops its remainder on purpose. For 2026 it gives a = 12, h = 12, l = 2 and m = 0.
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  // With the 2026 values the sum is 128: 128 / 31 gives month 4, and 128 % 31 + 1 gives day 5, so
  // April 5th.
  const Day easter{y, (h + l - 7 * m + 114) / 31, ((h + l - 7 * m + 114) % 31) + 1};
  // Easter plus 1, 39 and 50 days are Easter Monday, Ascension and Whit Monday: April 6th, May
  // 14th and May 25th in 2026.
  return {{y, 1, 1},   {y, 5, 1},   {y, 5, 8},       {y, 7, 14},       {y, 8, 15},      {y, 11, 1},
          {y, 11, 11}, {y, 12, 25}, easter.plus(1), easter.plus(39), easter.plus(50)};
}

// Each call advances the writer's generator, so an added or removed call changes the amounts drawn
// after it. The lower bound must not exceed the upper one.
double Writer::amount(double lo, double hi) { return round2(std::uniform_real_distribution<double>(lo, hi)(rng_)); }

// The single way in for new records: write ends here too. An unknown route or a record the store
// refuses throws a logic_error with the route in its message, so a mistake in the demo data stops
// the run instead of leaving a gap. Records inserted before the failure are not taken back here.
void Writer::put(const char* route, const Value& record) {
  const EntityInfo* e = catalog().byRoute(route);
  if (!e) throw std::logic_error(std::string("demo: no entity ") + route);
  if (Status s = store_.insert(*e, record); !s) throw std::logic_error(std::string("demo: ") + route + ": " + s.error().message);
  // Reached after a successful insert only, so the count the pieces return is that of records
  // really stored.
  ++written_;
}

// Changes an existing record: the partial value holds its Id and the fields to replace. It goes
// through the store's change call as a list of one, and that call reports a refused record in its
// answer, not by failing, hence the test on SkippedModels. Updates are not added to the written
// count.
void Writer::update(const char* route, const Value& partial) {
  const EntityInfo* e = catalog().byRoute(route);
  if (!e) throw std::logic_error(std::string("demo: no entity ") + route);
  // The change call needs a log to fill; this one is dropped when the method returns, so nothing
  // is published from it.
  ChangeLog unpublished;
  Value answer = store_.change(*e, Value::array({partial}), Principal{"", "demo", true}, unpublished);
  if (!answer["SkippedModels"].empty()) throw std::logic_error(std::string("demo: ") + route + ": " + toJsonText(answer["SkippedModels"]));
}

// Turns a list of name and value pairs into a record for put. A name given twice keeps its last
// value. Records with fields that depend on a condition are built as a Value and handed to put
// directly.
void Writer::write(const char* route, std::initializer_list<Field> fields) {
  Value record = Value::object();
  for (const Field& f : fields) record[f.name] = f.value;
  put(route, record);
}

// This file's own id kinds and helpers, in a namespace of their own: a unity batch compiles
// the demo files together.
namespace demo_company {
namespace {

// One id kind per entity of this piece (the first part uses kinds 1 to 0x41).
enum Kind : unsigned {
  // The kinds run from 0x42 to 0xa0 by position, and the position is part of the ids through
  // Writer::id. Add new ones at the end, as an insertion would shift the ids of the kinds after
  // it. The end must stay below 0xb0, where the suppliers' sites and addresses start.
  kAnalytic = 0x42, kSaleType, kSalesperson, kAddress, kReason, kCallType, kCallState, kCancellation, kUnavailability,
  kContractGroup, kContractType, kUnit, kMovementType, kAnomalyType, kAnomalyModel, kArea, kClientOrigin, kFamily,
  kSubFamily, kSupplierType, kEnergy, kDeviceCategory, kDeviceType, kTechnicianGroup, kManagementUnit, kDepot, kVehicle,
  kBank, kHoliday, kEco, kTariffType, kDiscountType, kWorksState, kWorksType, kWorksGroup, kCheckFamily, kFluid, kYield,
  kWasteType, kAid, kPhotoLabel, kSurvey, kMessage, kEmail, kComment, kMeasurementType, kMeasurementDevice, kDetector,
  kWasteReceiver, kEnergySupplier, kInstaller, kCity, kAdvice, kReviewIndex, kReviewFormula, kTariff, kContract,
  kCollective, kResidence, kCollectiveClient, kCollectiveService, kCollectiveArticle, kClient, kLegalEntity, kSite,
  kSiteClient, kArticleDepot, kVehicleStock, kMovement, kPurchase, kSupplierOrder, kSupplierInvoice, kSupplierArticle,
  kArticleTariff, kComponent, kDevicePiece, kBottle, kFluidManipulation, kCall, kDeliveryNote, kDeliveryLine,
  kBankDeposit, kReceipt, kReceiptDetail, kAnomaly, kGuarantee, kAppointmentLine, kConstructionSite, kAccounting,
  kClientDiscount, kPlanning, kCollectivePrice, kUserAgency, kContractDevice, kLandlordDevice,
};

Value labelled(const std::string& id, const char* label) { return Value{{"Id", id}, {"Label", label}}; }

// A table of labels: one record each, with the extra fields the caller adds.
std::vector<std::string> labels(Writer& w, const char* route, unsigned kind, std::initializer_list<const char*> names,
                                Value extra = Value::object()) {
  // The ids come back in the order of the names, and callers rely on it: they pick entries by
  // position, such as contract group 2 for the social landlords. Reordering a list of names
  // therefore changes which label those indexes reach.
  std::vector<std::string> ids;
  for (const char* name : names) {
    ids.push_back(w.next(kind));
    Value record = labelled(ids.back(), name);
    // Extra fields are set after the id and label, so one with the same name would replace them.
    for (auto it = extra.begin(); it != extra.end(); ++it) record[it.key()] = it.value();
    w.put(route, record);
  }
  return ids;
}

const char* const kPlaces[][3] = {{"12 rue Garibaldi", "69006", "Lyon"},     {"5 cours Lafayette", "69003", "Lyon"},
                                  {"40 avenue Berthelot", "69007", "Lyon"},  {"8 rue Félix Viallet", "38000", "Grenoble"},
                                  {"21 rue de la Paix", "42000", "Saint-Étienne"}, {"3 quai Perrache", "69002", "Lyon"},
                                  {"14 avenue Alsace-Lorraine", "38000", "Grenoble"}, {"77 route de Genas", "69500", "Bron"}};

// Writes a new address record on each call, even for a place already used, so two owners don't
// share one record. The remainder lets callers pass a plain counter: with eight places, 10 gives
// the third one.
std::string address(Writer& w, size_t place) {
  const auto& p = kPlaces[place % (sizeof kPlaces / sizeof kPlaces[0])];
  std::string id = w.next(kAddress);
  w.write("address", {{"Id", id}, {"Address1", p[0]}, {"Zip", p[1]}, {"City", p[2]}, {"Country", "France"}});
  return id;
}

}  // namespace
}  // namespace demo_company

// Fills r while it writes, and later sections read it back, so the order of the sections matters:
// labels before the contracts, devices and stock that name them. It expects the first part's lists
// in b to be filled already; agencies and VAT rates, for instance, are read at once. The return
// value is the number of new records, updates not included.
std::size_t addCompany(Database&, EntityStore& store, const Base& b, DemoSize size, References& r) {
  using namespace demo_company;
  Writer w(store, 20261216);
  // Multiplies the contracts, stock, purchases, delivery notes, deposits and follow-up records.
  // The reference tables and the landlord keep one size.
  const size_t scale = size == DemoSize::Large ? 20 : 1;
  const std::string& lyon = b.agencies[0];
  const std::string& vat20 = b.vats[0];
  // Falls back to the first rate when there is just one, so the index stays valid.
  const std::string& vat10 = b.vats[b.vats.size() > 1 ? 1 : 0];

  // ---- Reference tables.
  for (const auto& a : {std::pair<const char*, const char*>{"ENT", "Entretien"}, {"DEP", "Dépannage"},
                        {"INS", "Installation"}, {"VTE", "Vente de pièces"}}) {
    // The order of the four codes matters: the sale types below refer to them by position, 0 for
    // maintenance to 3 for parts sales.
    r.analytics.push_back(w.next(kAnalytic));
    w.write("analytic", {{"Id", r.analytics.back()}, {"Code", a.first}, {"Label", a.second}, {"Accountant", "706000"}});
  }
  // A works site is asked of the order of collective works only (a boiler room, a building's
  // network), which are followed as works: a private client's installation is done at his home,
  // and an order of it is saved without one. The works type comes last, so the four others keep
  // their ids.
  const struct { const char* label; double labourMargin, pieceMargin; bool site; size_t analytic; double deposit; } kSaleTypes[] = {
      {"Entretien sous contrat", 30, 25, false, 0, 0}, {"Dépannage", 35, 30, false, 1, 0}, {"Installation neuve", 25, 20, false, 2, 30},
      {"Vente comptoir", 0, 35, false, 3, 0},         {"Travaux collectifs", 25, 20, true, 2, 30}};
  // The analytic field is an index into r.analytics, so the analytic codes must already be
  // written. Position 0, maintenance under contract, is the sale type the contract types and the
  // collective contract use.
  for (const auto& type : kSaleTypes) {
    r.saleTypes.push_back(w.next(kSaleType));
    w.write("saletype", {{"Id", r.saleTypes.back()}, {"Label", type.label}, {"LabourMarginRate", type.labourMargin},
                            {"PieceMarginRate", type.pieceMargin}, {"SiteRequiredInClientOrder", type.site},
                            {"AnalyticId", r.analytics[type.analytic]}, {"DepositPercentage", type.deposit}});
  }
  const char* const kSalespeople[][3] = {{"Sandrine Lefèvre", "06 20 31 42 53", "s.lefevre@vorlane-thermique.fr"},
                                         {"Marc Gauthier", "06 21 32 43 54", "m.gauthier@vorlane-thermique.fr"},
                                         {"Élodie Perrin", "06 22 33 44 55", "e.perrin@vorlane-thermique.fr"}};
  for (size_t i = 0; i < 3; ++i) {
    // The id is stored before the record is written, and the nested address call runs while the
    // fields are being built, so the address exists before the salesperson that names it.
    r.salespeople.push_back(w.next(kSalesperson));
    w.write("salesperson", {{"Id", r.salespeople.back()}, {"Name", kSalespeople[i][0]}, {"MobilePhone", kSalespeople[i][1]},
                               {"Email", kSalespeople[i][2]}, {"ContractCommission", 5}, {"PieceCommission", 3},
                               {"LabourCommission", 2}, {"AddressId", address(w, i)}});
  }
  const struct { const char* label; const char* duration; } kReasons[] = {
      {"Entretien annuel", "01:00"}, {"Panne de chauffage", "01:30"}, {"Pas d'eau chaude", "01:30"},
      {"Fuite d'eau", "01:00"},      {"Bruit anormal", "01:00"},      {"Mise en service", "02:00"},
      {"Ramonage", "00:45"},         {"Remplacement de chaudière", "04:00"}};
  // The two lists grow together, so the label at an index belongs to the reason at the same index.
  for (const auto& reason : kReasons) {
    r.interventionReasons.push_back(w.next(kReason));
    r.reasonLabels.push_back(reason.label);
    w.write("interventionreason", {{"Id", r.interventionReasons.back()}, {"Label", reason.label}, {"Duration", reason.duration}});
  }
  r.callTypes = labels(w, "calltype", kCallType,
                       {"Demande d'intervention", "Demande de devis", "Réclamation", "Renseignement", "Prise de rendez-vous"});
  r.callStates = labels(w, "callstate", kCallState, {"À traiter", "En cours", "À rappeler", "Traité"});
  r.cancellations = labels(w, "cancellationreason", kCancellation,
                           {"Déménagement", "Changement de prestataire", "Appareil remplacé", "Tarif jugé trop élevé", "Décès"});
  // Paid leave is written apart because it alone is marked as outside work; the four reasons after
  // it share the opposite value. It stays at index 0.
  r.unavailabilityReasons.push_back(w.next(kUnavailability));
  w.write("unavailabilityreason", {{"Id", r.unavailabilityReasons.back()}, {"Label", "Congés payés"}, {"OutsideWork", true}});
  for (const char* label : {"Formation", "Arrêt maladie", "Réunion d'équipe", "Visite médicale"}) {
    r.unavailabilityReasons.push_back(w.next(kUnavailability));
    w.write("unavailabilityreason", {{"Id", r.unavailabilityReasons.back()}, {"Label", label}, {"OutsideWork", false}});
  }
  r.contractGroups = labels(w, "contractgroup", kContractGroup, {"Particuliers", "Professionnels", "Bailleurs sociaux"});
  // The maintenance types price a contract from the devices it covers; the all-in and the
  // collective boiler-room ones set its amount by hand.
  const struct { const char* label; const char* ref; int visits; double monthly; int group; int type; bool byHand; } kContractTypes[] = {
      {"Entretien chaudière gaz", "ECG", 1, 12.5, 0, 0, false},       {"Entretien pompe à chaleur", "EPAC", 1, 18, 0, 0, false},
      {"Entretien climatisation", "ECLIM", 2, 15, 1, 0, false},       {"Confort pièces et main d'œuvre", "CONF", 1, 24, 0, 0, true},
      {"Maintenance chaufferie collective", "MCC", 4, 95, 2, 0, true}};
  // The quarterly and half-yearly rates come from the monthly one: 12.5 gives 37.5 and 75. The
  // type and group fields are positions in the intervention types and in the groups just written.
  for (const auto& t : kContractTypes) {
    r.contractTypes.push_back(w.next(kContractType));
    w.write("contracttype", {{"Id", r.contractTypes.back()}, {"Label", t.label}, {"Reference", t.ref}, {"VisitNumber", t.visits},
                                {"SetContractAmount", t.byHand},
                                {"ContractDuration", 12}, {"MaintenanceDuration", "01:00"}, {"MonthlyRate", t.monthly},
                                {"QuaterlyRate", t.monthly * 3}, {"HalfYearlyRate", t.monthly * 6}, {"Invoicing", 1},
                                {"InterventionTypeId", b.interventionTypes[static_cast<size_t>(t.type)]},
                                {"ContractGroupId", r.contractGroups[static_cast<size_t>(t.group)]},
                                {"SaleTypeId", r.saleTypes[0]}, {"AnalyticId", r.analytics[0]}, {"InterventionDelay", 48}});
  }
  r.units = labels(w, "unity", kUnit, {"Unité", "Mètre", "Heure", "Litre", "Kilogramme", "Forfait"});
  // The directions the stock screens read: "E" in, "S" out, "A" purchase; a reservation is an
  // input that is reserved.
  const struct { const char* label; const char* direction; bool reserved; std::string* slot; } kMovementTypes[] = {
      {"Entrée en stock", "E", false, &r.entry},     {"Sortie de stock", "S", false, &r.exit},
      {"Réservation client", "E", true, &r.reservation}, {"Achat fournisseur", "A", false, &r.purchase},
      {"Retour fournisseur", "S", false, nullptr},    {"Inventaire", "E", false, nullptr}};
  // The slot points to a member of r that receives the id, so the movements below can name their
  // type directly. The last two types have no slot and are found in r.movementTypes only.
  for (const auto& t : kMovementTypes) {
    r.movementTypes.push_back(w.next(kMovementType));
    if (t.slot) *t.slot = r.movementTypes.back();
    w.write("movementtype", {{"Id", r.movementTypes.back()}, {"Label", t.label}, {"Direction", t.direction}, {"Reserved", t.reserved}});
  }
  r.anomalyTypes = labels(w, "anomalytype", kAnomalyType, {"Sécurité", "Conformité", "Usure", "Accessibilité"});
  const struct { const char* label; const char* description; int type; bool block; } kAnomalyModels[] = {
      {"Absence de ventilation haute", "Le local ne dispose pas de ventilation haute réglementaire.", 0, true},
      {"Conduit de fumée non conforme", "Le conduit de raccordement présente un défaut d'étanchéité.", 0, true},
      {"Vase d'expansion dégonflé", "Pression de gonflage insuffisante, à regonfler ou remplacer.", 2, false},
      {"Appareil inaccessible", "L'appareil est encombré, l'entretien ne peut être réalisé.", 3, false}};
  // The table is read again in the follow-up section, where anomalies copy a model's texts, type
  // and blocking flag. Its type field is a position in the four anomaly types written just before.
  for (const auto& m : kAnomalyModels) {
    w.write("anomalymodel", {{"Id", w.next(kAnomalyModel)}, {"Label", m.label}, {"Description", m.description},
                                {"AnomalyTypeId", r.anomalyTypes[static_cast<size_t>(m.type)]}, {"BlockAppointment", m.block}});
  }
  const char* const kAreas[][2] = {{"Lyon Centre", "69002"}, {"Lyon Est", "69003"}, {"Villeurbanne", "69100"},
                                   {"Est lyonnais", "69500"}, {"Grenoble", "38000"}, {"Loire", "42000"}, {"Ain", "01000"}};
  // Technicians are shared out in turn, so with three of them the fourth area goes back to the
  // first. The count of 7 must match the rows of kAreas, here and in the next loop.
  for (size_t i = 0; i < 7; ++i) {
    r.areas.push_back(w.next(kArea));
    w.write("geographicalarea", {{"Id", r.areas.back()}, {"Label", kAreas[i][0]}, {"Zip", kAreas[i][1]},
                                    {"TechnicianId", b.technicians[i % b.technicians.size()]}});
  }
  for (size_t i = 0; i < 7; ++i) {
    // The first two areas are parts of Lyon and the third is Villeurbanne, so their towns are
    // named by hand. From the fourth on, the area's label serves as the town's name.
    w.write("city", {{"Id", w.next(kCity)}, {"Zip", kAreas[i][1]}, {"Name", i < 3 ? (i == 2 ? "Villeurbanne" : "Lyon") : kAreas[i][0]},
                        {"Country", "France"}, {"GeographicalAreaId", r.areas[i]}});
  }
  // The ids are dropped, since no later record of this function names an origin. The same goes for
  // the supplier types and the check families.
  labels(w, "clientorigin", kClientOrigin, {"Bouche à oreille", "Site internet", "Annuaire", "Salon de l'habitat", "Recommandation installateur"});
  r.articleFamilies = labels(w, "articlefamily", kFamily, {"Chaudières", "Pompes à chaleur", "Climatisation", "Pièces détachées", "Main d'œuvre"});
  const char* const kSubFamilies[][2] = {{"Chaudières murales", "0"}, {"Chaudières au sol", "0"}, {"PAC air/eau", "1"},
                                         {"Climatiseurs muraux", "2"}, {"Allumage", "3"}, {"Hydraulique", "3"}, {"Régulation", "3"}};
  for (const auto& f : kSubFamilies) {
    // The family is written as a digit in the text table and turned into an index by subtracting
    // '0', which works for a single digit: "3" gives the fourth family, spare parts.
    w.write("articlesubfamily", {{"Id", w.next(kSubFamily)}, {"Label", f[0]},
                                    {"ArticleFamilyId", r.articleFamilies[static_cast<size_t>(f[1][0] - '0')]}});
  }
  labels(w, "suppliertype", kSupplierType, {"Grossiste", "Fabricant", "Sous-traitant"});
  // The energies, categories and types are in place before the first call to fitDevice, which
  // receives r.
  r.deviceEnergies = labels(w, "deviceenergy", kEnergy, {"Gaz naturel", "Fioul", "Électricité", "Propane", "Bois"});
  const struct { const char* label; bool certificate; } kCategories[] = {
      {"Chaudière", true}, {"Pompe à chaleur", true}, {"Climatiseur", true}, {"Chauffe-eau", false}};
  for (const auto& c : kCategories) {
    r.deviceCategories.push_back(w.next(kDeviceCategory));
    w.write("devicecategory", {{"Id", r.deviceCategories.back()}, {"Label", c.label}, {"MaintenanceCertificate", c.certificate},
                                  {"MaintenanceDuration", "01:00"}});
  }
  const char* const kDeviceTypes[][2] = {{"Murale condensation 25 kW", "0"}, {"Sol fioul 30 kW", "0"},
                                         {"Air/eau 11 kW", "1"}, {"Split mural 3,5 kW", "2"}, {"Ballon électrique 200 L", "3"}};
  for (size_t i = 0; i < 5; ++i) {
    r.deviceTypes.push_back(w.next(kDeviceType));
    // The brand turns with the index while the category comes from the table's digit, so the two
    // are independent.
    w.write("devicetype", {{"Id", r.deviceTypes.back()}, {"Label", kDeviceTypes[i][0]}, {"DeviceBrandId", b.brands[i % b.brands.size()]},
                              {"DeviceCategoryId", r.deviceCategories[static_cast<size_t>(kDeviceTypes[i][1][0] - '0')]},
                              {"MaintenanceDuration", "01:00"}});
  }
  for (const char* label : {"Équipe Lyon", "Équipe Grenoble"})
    w.write("techniciangroup", {{"Id", w.next(kTechnicianGroup)}, {"Label", label}});
  // Management units of the landlord's residences, not to be confused with r.units, the units of
  // measure.
  std::vector<std::string> units;
  for (const char* label : {"Secteur Lyon Nord", "Secteur Lyon Sud"}) {
    units.push_back(w.next(kManagementUnit));
    w.write("managementunit", {{"Id", units.back()}, {"Label", label}});
  }
  for (const auto& e : {std::pair<const char*, double>{"D3E-01", 0.5}, {"D3E-05", 2.5}, {"D3E-20", 10}}) {
    w.write("ecoparticipation", {{"Id", w.next(kEco)}, {"Code", e.first}, {"Amount", e.second}});
  }
  std::vector<std::string> tariffTypes = labels(w, "articletarifftype", kTariffType, {"Tarif quantitatif", "Tarif professionnel"});
  std::vector<std::string> discountTypes = labels(w, "discounttype", kDiscountType, {"Remise fidélité", "Remise quantitative"});
  std::vector<std::string> worksStates = labels(w, "constructionsitestate", kWorksState, {"À l'étude", "En cours", "Terminé"});
  std::vector<std::string> worksTypes = labels(w, "constructionsitetype", kWorksType, {"Rénovation chaufferie", "Installation neuve"});
  std::vector<std::string> worksGroups = labels(w, "constructionsitegroup", kWorksGroup, {"Chantiers particuliers", "Chantiers collectifs"});
  labels(w, "checkfamily", kCheckFamily, {"Contrôles de sécurité", "Contrôles de combustion", "Contrôles hydrauliques"});
  // The bottles below take their fluid by position, so the first one holds R32 and the second
  // R410A.
  std::vector<std::string> fluids;
  for (const auto& f : {std::pair<const char*, double>{"R32", 675}, {"R410A", 2088}, {"R134A", 1430}}) {
    fluids.push_back(w.next(kFluid));
    w.write("fluid", {{"Id", fluids.back()}, {"Code", f.first}, {"Gwp", f.second}, {"Type", 1}});
  }
  w.write("yield", {{"Id", w.next(kYield)}, {"Table", "Chaudières"}, {"Fuel", "Gaz"}, {"Type", "Condensation"},
                       {"Seniority", "Moins de 15 ans"}, {"Power", "De 4 à 400 kW"}, {"MinimumReferenceValue", "92"}});
  const char* const kWastes[][3] = {{"140601", "Fluide frigorigène récupéré", "Liquide"}, {"160504", "Bouteille de gaz sous pression", "Gazeux"}};
  for (const auto& wt : kWastes)
    w.write("wastetype", {{"Id", w.next(kWasteType)}, {"Code", wt[0]}, {"Label", wt[1]}, {"WasteState", wt[2]}});
  w.write("aid", {{"Id", w.next(kAid)}, {"Type", "CEE"}, {"Label", "Coup de pouce chauffage"}, {"Amount", 2500},
                     {"Mention", "Prime versée dans le cadre du dispositif des certificats d'économies d'énergie."}});
  w.write("aid", {{"Id", w.next(kAid)}, {"Type", "ANAH"}, {"Label", "MaPrimeRénov'"}, {"Amount", 4000}});
  for (const char* label : {"Avant intervention", "Après intervention", "Plaque signalétique"})
    w.write("photolabel", {{"Id", w.next(kPhotoLabel)}, {"Label", label}, {"AvailableForClient", true}});
  for (const char* label : {"Êtes-vous satisfait de la ponctualité du technicien ?", "Le technicien a-t-il expliqué son intervention ?",
                            "Recommanderiez-vous nos services ?"})
    w.write("satisfactionsurveyquestion", {{"Id", w.next(kSurvey)}, {"Label", label}});
  w.write("typicalmessagecontent", {{"Id", w.next(kMessage)}, {"Label", "Rappel de rendez-vous"},
                                       {"Content", "Bonjour, nous vous rappelons votre rendez-vous de demain. L'équipe Vorlane."}});
  w.write("typicalmessagecontent", {{"Id", w.next(kMessage)}, {"Label", "Technicien en route"},
                                       {"Content", "Votre technicien est en route et arrivera dans une trentaine de minutes."}});
  w.write("typicalemailcontent", {{"Id", w.next(kEmail)}, {"Label", "Envoi de devis"}, {"Subject", "Votre devis"},
                                     {"MailBody", "Bonjour, veuillez trouver ci-joint notre devis. Cordialement."}, {"AgencyId", lyon}});
  w.write("typicalemailcontent", {{"Id", w.next(kEmail)}, {"Label", "Envoi de facture"}, {"Subject", "Votre facture"},
                                     {"MailBody", "Bonjour, veuillez trouver ci-joint notre facture. Cordialement."}, {"AgencyId", lyon}});
  w.write("comment", {{"Id", w.next(kComment)}, {"Label", "Accès"}, {"Text", "Prévenir le gardien avant l'intervention."},
                         {"ForIntervention", true}, {"ForMobileApp", true}});
  w.write("comment", {{"Id", w.next(kComment)}, {"Label", "Validité du devis"}, {"Text", "Devis valable trois mois."},
                         {"ForQuotation", true}, {"ForMentions", true}});
  for (const auto& m : {std::pair<const char*, const char*>{"Taux de CO", "ppm"}, {"Rendement de combustion", "%"},
                        {"Température des fumées", "°C"}}) {
    // The name serves both as the label and as the quantity measured.
    w.write("measurementtype", {{"Id", w.next(kMeasurementType)}, {"Label", m.first}, {"Unity", m.second}, {"Measurement", m.first}});
  }
  w.write("measurementdevice", {{"Id", w.next(kMeasurementDevice)}, {"Reference", "ANA-0142"}, {"SerialNumber", "TX5501442"},
                                   {"LastRevision", "2025-09-15"}, {"NextRevision", "2026-09-15"}, {"DeviceBrandId", b.brands[0]}});
  w.write("detector", {{"Id", w.next(kDetector)}, {"Label", "Détecteur de fuites électronique"}, {"SerialNumber", "DF-20931"},
                          {"LastReviewDate", "2025-06-02"}, {"NextReviewDate", "2026-06-02"}, {"DeviceBrandId", b.brands[1 % b.brands.size()]}});
  w.write("wastereceiver", {{"Id", w.next(kWasteReceiver)}, {"Name", "Rhône Recyclage Froid"}, {"Phone", "04 72 10 20 30"},
                               {"SiretNumber", "52345678900012"}, {"Contact", "M. Chevalier"}, {"AddressId", address(w, 7)}});
  w.write("energysupplier", {{"Id", w.next(kEnergySupplier)}, {"Name", "Énergies du Rhône"}});
  w.write("energysupplier", {{"Id", w.next(kEnergySupplier)}, {"Name", "Gaz de l'Isère"}});
  // Gives the two installers the places 2 and 3 of the address table.
  size_t installer = 0;
  for (const char* name : {"Thermi Pose 69", "Installations Rivière"}) {
    r.installers.push_back(w.next(kInstaller));
    w.write("installer", {{"Id", r.installers.back()}, {"Name", name}, {"Phone", "04 78 40 50 60"}, {"AddressId", address(w, 2 + installer++)}});
  }
  for (const auto& a : {std::pair<int, const char*>{1, "Vérifier la pression du circuit chaque mois."},
                        {2, "Purger les radiateurs en début de saison de chauffe."}})
    w.write("advice", {{"Id", w.next(kAdvice)}, {"Type", a.first}, {"Order", a.first}, {"Label", a.second}});
  w.write("collectivecontractpricereviewindex", {{"Id", w.next(kReviewIndex)}, {"Code", "ICHT-IME"}, {"Date", "2025-01-01"}, {"Value", 131.4}});
  // The formula is stored as text and not computed here. Its weights add up to 1, so an unchanged
  // index leaves the price as it was.
  w.write("collectivecontractpricereviewformula", {{"Id", w.next(kReviewFormula)}, {"Label", "Révision ICHT"},
                                                       {"Formula", "P = P0 x (0,15 + 0,85 x ICHT / ICHT0)"}});
  size_t tariff = 0;
  // The amount with tax uses the ten percent rate named in VatId: 125 gives 137.5 and 45 gives
  // 49.5. The references are TAR1 and TAR2.
  for (const auto& t : {std::pair<const char*, double>{"Forfait entretien chaudière", 125}, {"Forfait déplacement", 45}}) {
    r.tariffs.push_back(w.next(kTariff));
    w.write("tariff", {{"Id", r.tariffs.back()}, {"Label", t.first}, {"AmoutWithoutTax", t.second},
                          {"AmountIncludingTax", round2(t.second * 1.1)}, {"VatId", vat10}, {"Reference", "TAR" + std::to_string(++tariff)}});
  }

  // ---- The suppliers' premises, where their address is read.
  const char* const kSupplierPlaces[][3] = {{"18 rue de l'Industrie", "69800", "Saint-Priest"},
                                            {"2 avenue des Frères Lumière", "69680", "Chassieu"},
                                            {"45 rue du Dauphiné", "38100", "Grenoble"},
                                            {"9 boulevard de l'Europe", "69310", "Pierre-Bénite"}};
  // The ids come from the supplier's index through supplierAddressId and supplierSiteId, so the
  // loop must keep the order of b.suppliers. A fifth supplier would reuse the first place's
  // address under an id of its own.
  for (size_t i = 0; i < b.suppliers.size(); ++i) {
    const auto& p = kSupplierPlaces[i % 4];
    w.write("address", {{"Id", supplierAddressId(i)}, {"Address1", p[0]}, {"Zip", p[1]}, {"City", p[2]}, {"Country", "France"}});
    w.write("site", {{"Id", supplierSiteId(i)}, {"Name", "Agence " + std::string(p[2])}, {"AddressId", supplierAddressId(i)}});
  }

  // ---- Organisation: depots, vehicles, banks.
  for (const char* name : {"Dépôt central Lyon", "Dépôt Grenoble"}) {
    r.depots.push_back(w.next(kDepot));
    w.write("depot", {{"Id", r.depots.back()}, {"Name", name}, {"InventoryDate", "2025-12-31"}});
  }
  // Each agency receives its stock in its own town's depot.
  for (size_t i = 0; i < b.agencies.size() && i < r.depots.size(); ++i) w.update("agency", Value{{"Id", b.agencies[i]}, {"DepotId", r.depots[i]}});
  const char* const kVehicles[][2] = {{"Renault Kangoo", "FG-412-KL"}, {"Peugeot Partner", "GB-128-HT"},
                                      {"Citroën Berlingo", "GH-907-AZ"}, {"Renault Trafic", "EZ-334-PM"}};
  for (size_t i = 0; i < 4; ++i) {
    r.vehicles.push_back(w.next(kVehicle));
    // The distance grows by 9000 per vehicle, from 42000 to 69000.
    w.write("vehicle", {{"Id", r.vehicles.back()}, {"Designation", kVehicles[i][0]}, {"Registration", kVehicles[i][1]},
                           {"DistanceTraveled", 42000 + 9000 * static_cast<double>(i)}, {"CostPerKilometer", 0.32},
                           {"LastInspection", "2025-03-10"}, {"NextInspection", "2027-03-10"}});
  }
  const struct { const char* name; const char* iban; size_t agency; } kBanks[] = {
      {"Crédit Lyonnais Bellecour", "FR7630002005500000157845Z02", 0}, {"Banque Populaire Grenoble", "FR7616807000010123456789012", 1}};
  for (const auto& bank : kBanks) {
    r.banks.push_back(w.next(kBank));
    // The agency's index also picks the address, a place in Lyon for the first bank and in
    // Grenoble for the other. The remainder keeps the index valid when there is a single agency.
    w.write("bank", {{"Id", r.banks.back()}, {"Name", bank.name}, {"Iban", bank.iban}, {"Bic", "CRLYFRPP"},
                        {"ChequeBook", "BQ1"}, {"ChequeAccount", "512100"}, {"Phone", "04 72 40 00 00"},
                        {"AgencyId", b.agencies[bank.agency % b.agencies.size()]}, {"AddressId", address(w, bank.agency == 0 ? 5 : 3)}});
  }

  // ---- The demo users' agencies (the primary one is the user's default): claire.martin works
  // for both agencies from Lyon, julien.bernard from Grenoble, admin and superadmin everywhere.
  const struct { const char* user; size_t agency; bool primary; } kUserAgencies[] = {
      {kClaireMartin, 0, true}, {kClaireMartin, 1, false}, {kJulienBernard, 1, true}, {kAdmin, 0, true},
      {kAdmin, 1, false},       {kSuperadmin, 0, true},    {kSuperadmin, 1, false}};
  // The users are named by fixed ids, while the agencies are positions in the first part's list.
  for (const auto& link : kUserAgencies)
    w.write("useragency", {{"Id", w.next(kUserAgency)}, {"UserId", link.user},
                              {"AgencyId", b.agencies[link.agency % b.agencies.size()]}, {"IsPrimary", link.primary}});

  // ---- Holidays: the French public days of the years around the demo's work.
  for (int year = 2025; year <= 2027; ++year)
    for (const Day& day : publicHolidays(year)) w.write("holiday", {{"Id", w.next(kHoliday)}, {"Date", day.text()}});

  // ---- Contracts: active, cancelled and expired ones, with their billing.
  const size_t contracts = 12 * scale;
  // The test on the site clients is part of the loop's condition because the next line divides by
  // their number.
  for (size_t i = 0; i < contracts && !b.siteClients.empty(); ++i) {
    // Steps of seven spread the contracts over the clients: with 30 of them, 1, 8, 15, 22, 29,
    // then 6. The same k reads the site clients, clients and sites, so those lists must hold the
    // same client at the same position.
    const size_t k = (i * 7 + 1) % b.siteClients.size();
    // The type and the state both come from i % 4, so they go together: gas boiler and heat pump
    // contracts are active, air-conditioning ones cancelled, and those with parts and labour
    // expired. The collective boiler-room type is not reached.
    const size_t type = i % 4;
    const int year = 2021 + static_cast<int>(i % 5);
    // The day stays between 1 and 28 so that the same day and month exist in any year, as they are
    // reused below for the deadline and the maintenance dates. Contract 3 is subscribed on
    // 2024-04-16.
    const Day subscribed{year, 1 + static_cast<int>(i % 12), 1 + static_cast<int>((i * 5) % 28)};
    const int state = static_cast<int>(i % 4);  // 0, 1 active, 2 cancelled, 3 expired
    // Expired contracts end in 2025, cancelled ones in 2026 and active ones in 2027, on the day
    // and month of the subscription. Contract 3 therefore ends on 2025-04-16.
    const Day deadline = state == 3 ? Day{2025, subscribed.month, subscribed.day} : Day{2026 + (state == 2 ? 0 : 1), subscribed.month, subscribed.day};
    // From 120 for the first type to 210 for the fourth. The device below carries the same figure
    // as its net price.
    const double amount = 120 + 30 * static_cast<double>(type);
    // The agency follows the client's position k and not the contract's, so two contracts of one
    // client fall in the same agency. The visits count one per year up to 2026: a subscription of
    // 2021 gives 6. With an amount of 210 the tax is 21 and the total 231.
    Value c{{"Id", w.next(kContract)}, {"ContractNumber", "CT2" + std::to_string(1000 + i)}, {"SiteClientId", b.siteClients[k]},
            {"PayingClientId", b.clients[k]}, {"AgencyId", b.agencies[k % b.agencies.size()]}, {"ContractTypeId", r.contractTypes[type]},
            {"ContractGroupId", r.contractGroups[type == 2 ? 1 : 0]}, {"CreationDate", subscribed.text()},
            {"SubscriptionDate", subscribed.text()}, {"Deadline", deadline.text()}, {"AmountWithoutTax", amount},
            {"AmountVat", round2(amount * 0.1)}, {"AmountIncludingTax", round2(amount * 1.1)}, {"VatId", vat10},
            {"PaymentMethodId", b.payments[i % b.payments.size()]}, {"VisitNumber", 1}, {"TotalVisitNumber", 1 + (2026 - year)},
            {"LastMaintenance", Day{2025, subscribed.month, subscribed.day}.text()},
            {"NextMaintenance", Day{2026, subscribed.month, subscribed.day}.text()}, {"PaymentDay", 5},
            {"Invoicing", state < 2 ? 1 : 0}, {"Active", state < 2}, {"MaintenanceDone", state == 0},
            {"InvoicedMaintenance", state == 0}};
    // A next invoice is set for active contracts only, on the first of the subscription's month.
    if (state < 2) c["NextInvoiceDate"] = Day{2026, subscribed.month, 1}.text();
    if (state == 2) {
      // A cancelled contract gets its date and reason here, the two fields the others lack.
      // Contract 2 is cancelled on 2025-10-03 for the third reason.
      c["CancellationDate"] = Day{2025, 10, 1 + static_cast<int>(i % 28)}.text();
      c["CancellationReasonId"] = r.cancellations[i % r.cancellations.size()];
    }
    // Written before its device, which names the contract by its id.
    w.put("contract", c);
    // A maintenance contract covers a device of the site, whose price is the contract's amount.
    if (type < 3) {
      // The type indexes both tables, so their three entries follow the first three contract
      // types: boiler, heat pump, air-conditioning.
      const char* const kPlace[] = {"Cuisine", "Jardin", "Séjour"};
      const DeviceModel kModel[] = {DeviceModel::WallBoiler, DeviceModel::HeatPump, DeviceModel::Split};
      Value device{{"Id", w.next(kContractDevice)}, {"SiteId", b.sites[k]}, {"Location", kPlace[type]},
                   {"SerialNumber", "SN" + std::to_string(300000 + i)}, {"ContractId", c["Id"]}, {"NetPrice", amount},
                   {"VatId", vat10}, {"UnderActiveContract", state < 2}};
      // The date passed is one year before the subscription: 2020-01-01 for contract 0, subscribed
      // on 2021-01-01.
      fitDevice(device, kModel[type], b, r, Day{year - 1, subscribed.month, subscribed.day}.text());
      // Copied from the contract so that both show the same last maintenance.
      device["LastMaintenanceDate"] = c["LastMaintenance"];
      if (!r.installers.empty()) device["InstallerId"] = r.installers[i % r.installers.size()];
      w.put("device", device);
    }
  }

  // ---- A landlord's collective contract: the landlord, residences, lodgings, services, prices.
  const std::string landlord = w.next(kClient), landlordEntity = w.next(kLegalEntity), landlordSite = w.next(kSite);
  const std::string landlordAddress = address(w, 1);
  w.write("legalentity", {{"Id", landlordEntity}, {"Name", "Lyon Habitat Social"}, {"Siret", "27690001700015"}});
  w.write("site", {{"Id", landlordSite}, {"Name", "Lyon Habitat Social - Siège"}, {"AddressId", landlordAddress}, {"VatId", vat10}});
  w.write("client", {{"Id", landlord}, {"Reference", "B00001"}, {"CreationDate", "2020-09-01"}, {"AgencyId", lyon},
                        {"LegalEntityId", landlordEntity}, {"SiteId", landlordSite}, {"ClientTypeId", b.clientTypes.back()},
                        {"PaymentMethodId", b.payments[1 % b.payments.size()]}, {"VatId", vat10}, {"Email", "patrimoine@lyonhabitat.fr"},
                        {"UnderContract", true}});
  w.write("siteclient", {{"Id", w.next(kSiteClient)}, {"SiteId", landlordSite}, {"ClientId", landlord},
                            {"ClientTypeId", b.clientTypes.back()}, {"EntryDate", "2020-09-01"}});
  // The head office's air-conditioning.
  Value officeUnit{{"Id", w.next(kLandlordDevice)}, {"SiteId", landlordSite}, {"Location", "Accueil du siège"},
                   {"SerialNumber", "SN400001"}, {"UnderActiveContract", false}};
  fitDevice(officeUnit, DeviceModel::Split, b, r, "2021-05-17");
  w.put("device", officeUnit);
  const std::string collective = w.next(kCollective);
  // The period and the 36 months match the services below. The landlord is both the client and the
  // payer.
  w.write("collectivecontract", {{"Id", collective}, {"CollectiveContractNumber", "CC2024-001"},
                                    {"CollectiveContractName", "Entretien des chaudières individuelles - Lyon Habitat Social"},
                                    {"ContractStartDate", "2024-01-01"}, {"Duration", 36}, {"ContractEndDate", "2026-12-31"},
                                    {"InvoicingFrequency", 4}, {"Invoicing", "Trimestriel"}, {"InterventionDelay", 24},
                                    {"ClientId", landlord}, {"PayingClientId", landlord}, {"AgencyId", lyon},
                                    {"SaleTypeId", r.saleTypes[0]}, {"TechnicianId", b.technicians[0]}, {"AddressId", landlordAddress},
                                    {"Renewable", true}, {"InitialPriceList", true}, {"Name", "Lyon Habitat Social"}});
  // The number of lodgings is kept as text and read with stod twice, for the residence and for its
  // service's quantity, so the two agree.
  const char* const kResidences[][2] = {{"Résidence Les Acacias", "48"}, {"Résidence Le Parc", "32"}, {"Résidence Bellevue", "60"}};
  std::vector<std::string> residences;
  for (size_t i = 0; i < 3; ++i) {
    residences.push_back(w.next(kResidence));
    // The yearly maintenance season is given as month and day, without a year. The residences take
    // the two management units in turn.
    w.write("residence", {{"Id", residences.back()}, {"Name", kResidences[i][0]}, {"AccomodationNumber", std::stod(kResidences[i][1])},
                             {"ResidenceCaretaker", i == 0 ? "M. Perrot" : "Mme Lopez"}, {"Phone", "04 78 60 70 8" + std::to_string(i)},
                             {"MaintenanceStart", "09-01"}, {"MaintenanceEnd", "12-15"}, {"PayingClientId", landlord},
                             {"VatId", vat10}, {"ManagementUnitId", units[i % units.size()]}, {"GeographicalAreaId", r.areas[i % r.areas.size()]},
                             {"DistributeCollective", true}});
  }
  // Lodgings: the tenants of the residences, each a client bound to the collective contract.
  for (size_t i = 0; i < 6 && i < b.clients.size(); ++i) {
    w.write("collectivecontractclient", {{"Id", w.next(kCollectiveClient)}, {"CollectiveContractId", collective},
                                            {"ClientId", b.clients[b.clients.size() - 1 - i]},
                                            {"LastMaintenance", "2025-10-1" + std::to_string(i)}, {"NextMaintenance", "2026-10-1" + std::to_string(i)}});
  }
  for (size_t i = 0; i < 3; ++i) {
    // The total is the residence's lodgings at 68 a year: 48 make 3264, 32 make 2176 and 60 make
    // 4080.
    const double lodgings = std::stod(kResidences[i][1]), price = 68;
    w.write("collectivecontractservice", {{"Id", w.next(kCollectiveService)}, {"CollectiveContractId", collective},
                                             {"ResidenceId", residences[i]}, {"ArticleId", b.articles[i % b.articles.size()]},
                                             {"ServiceName", "Entretien annuel chaudière individuelle"}, {"Quantity", lodgings},
                                             {"Unit", "logement"}, {"AnnualPrice", price}, {"InitialPrice", price},
                                             {"TotalAmount", round2(lodgings * price)}, {"StartDate", "2024-01-01"},
                                             {"EndDate", "2026-12-31"}, {"Duration", 36}, {"Periodicity", 4}, {"VatId", vat10},
                                             {"Order", static_cast<double>(i + 1)}, {"Reference", "PREST" + std::to_string(i + 1)}});
  }
  const struct { const char* name; double market; } kPriceList[] = {
      {"Remplacement vase d'expansion", 145}, {"Remplacement circulateur", 210}, {"Désembouage installation", 390}};
  // The articles start at the fourth of the catalogue, the remainder covering a shorter one. The
  // dated price is the market price plus three percent: 145 gives 149.35.
  for (size_t i = 0; i < 3; ++i) {
    const std::string article = w.next(kCollectiveArticle);
    w.write("collectivecontractarticle", {{"Id", article}, {"CollectiveContractId", collective},
                                             {"ArticleId", b.articles[(i + 3) % b.articles.size()]},
                                             {"CollectiveContractArticleName", kPriceList[i].name}, {"MarketUnitPrice", kPriceList[i].market},
                                             {"InitialUnitPrice", kPriceList[i].market}, {"Unit", "U"}});
    w.write("collectivecontractarticleprice", {{"Id", w.next(kCollectivePrice)}, {"CollectiveContractArticleId", article},
                                                  {"Date", "2025-01-01"}, {"Price", round2(kPriceList[i].market * 1.03)}});
  }

  // ---- Articles around the catalogue: supplier references, tariffs, composites, device pieces.
  for (size_t i = 0; i < 8 * scale && i < b.articles.size(); ++i) {
    const double price = b.articlePrices[i];
    // The supplier's reference is 40000 plus the article's index. The purchases further down build
    // it the same way, so an article keeps one reference.
    w.write("supplierarticle", {{"Id", w.next(kSupplierArticle)}, {"ArticleId", b.articles[i]},
                                   {"ArticleSupplierId", b.suppliers[i % b.suppliers.size()]},
                                   {"ArticleReferenceFromSupplier", "FRN-" + std::to_string(40000 + i)},
                                   {"PurchaseUnitPrice", b.articlePurchasePrices[i]}, {"PublicPrice", round2(price * 1.1)},
                                   {"PurchasePriceDate", "2025-11-01"}});
    // The price of a lot of ten is nine tenths of the sale price, in line with the discount of 10:
    // 200 gives 180.
    w.write("articletariff", {{"Id", w.next(kArticleTariff)}, {"ArticleId", b.articles[i]}, {"ArticleTariffTypeId", tariffTypes[i % 2]},
                                 {"Quantity", 10}, {"Price", round2(price * 0.9)}, {"Discount", 10}});
  }
  // The pieces below read articles 1 to 3, so at least four are needed. Article 0 becomes a
  // composite of articles 1 and 2, each priced at its own sale price.
  if (b.articles.size() > 3) {
    for (size_t i = 1; i <= 2; ++i)
      w.write("componentarticle", {{"Id", w.next(kComponent)}, {"MainArticleId", b.articles[0]}, {"ComponentId", b.articles[i]},
                                      {"Quantity", 1}, {"Order", static_cast<double>(i)}, {"Type", "P"}, {"Label", "Composant"},
                                      {"SalePrice", b.articlePrices[i]}, {"SaleAmount", b.articlePrices[i]}, {"UnityId", r.units[0]}});
    for (size_t i = 0; i < 3; ++i)
      w.write("devicepiece", {{"Id", w.next(kDevicePiece)}, {"ArticleId", b.articles[i + 1]}, {"DeviceBrandId", b.brands[0]},
                                 {"DeviceTypeId", r.deviceTypes[0]}});
  }
  std::vector<std::string> bottles;
  for (size_t i = 0; i < 2; ++i) {
    bottles.push_back(w.next(kBottle));
    // The first bottle is new and holds 8 of its 10; the second one is for recovery and holds 3.5.
    w.write("bottle", {{"Id", bottles.back()}, {"Code", "BT-" + std::to_string(301 + i)}, {"Type", i ? "Récupération" : "Neuve"},
                          {"Quality", i ? "Usagé" : "Neuf"}, {"Volume", 10}, {"Remaining", i ? 3.5 : 8}, {"FluidId", fluids[i]},
                          {"ArticleSupplierId", b.suppliers[0]}, {"PurchaseDate", "2025-09-0" + std::to_string(1 + i)}});
  }
  // Names the first bottle, which is why the bottles' ids are kept.
  w.write("fluidmanipulation", {{"Id", w.next(kFluidManipulation)}, {"BottleId", bottles[0]}, {"Quantity", 1.2},
                                   {"Quality", "Neuf"}, {"InterventionSheet", "FI-2025-0142"}});

  // ---- Stock: depots and vans, their rows and movements.
  std::vector<size_t> stocked;
  // Processed in stock: every third article but the labour ones (every tenth).
  for (size_t i = 0; i < b.articles.size() && stocked.size() < 12 * scale; i += 3)
    if (i % 10 != 0) stocked.push_back(i);
  // The list holds positions in b.articles, starting 3, 6, 9, 12 and passing over 30. Later
  // sections divide by its size, so the catalogue needs at least four articles for it not to be
  // empty.
  for (size_t n = 0; n < stocked.size(); ++n) {
    const size_t a = stocked[n];
    // The article's own figures are its depots' sums, and its vehicles', as the server keeps them.
    double available = 0, reserved = 0, inOrder = 0, minimum = 0, inVehicles = 0;
    for (size_t d = 0; d < r.depots.size(); ++d) {
      // The figures are spread by arithmetic, not drawn: article 3 has 21 in the first depot and
      // 24 in the second. The reserved quantity turns from 0 to 2, and one article in four has 5
      // on order in each depot.
      const double here = static_cast<double>((a * 7 + d * 3) % 25), held = static_cast<double>(n % 3), coming = n % 4 == 0 ? 5.0 : 0.0;
      // The shelf starts with A in the first depot and G in the other. Article 3 is at A-1-10 and
      // G-1-10.
      w.write("articledepot", {{"Id", w.next(kArticleDepot)}, {"ArticleId", b.articles[a]}, {"DepotId", r.depots[d]},
                                  {"Available", here}, {"Reserved", held}, {"InOrder", coming},
                                  {"MinimumQuantity", 4}, {"MaximumQuantity", 30},
                                  {"Location", std::string(d ? "G-" : "A-") + std::to_string(1 + n % 6) + "-" + std::to_string(10 + n)}});
      available += here;
      reserved += held;
      inOrder += coming;
      minimum += 4;
    }
    // Even positions are carried by the four vehicles, odd ones by the first and third only.
    // Article 3 has 3, 4, 5 and 0 on board, which makes 12.
    for (size_t v = 0; v < r.vehicles.size(); v += 1 + n % 2) {
      const double carried = static_cast<double>((a + v) % 6);
      w.write("vehiclestock", {{"Id", w.next(kVehicleStock)}, {"VehicleId", r.vehicles[v]}, {"ArticleId", b.articles[a]},
                                  {"Minimum", 2}, {"Available", carried}});
      inVehicles += carried;
    }
    // Comes after both loops because it stores their sums on the article: for article 3, 45
    // available, a minimum of 8 and 12 in vehicles. A change to the rows above is carried over by
    // these sums.
    w.update("article", Value{{"Id", b.articles[a]}, {"Available", available}, {"Reserved", reserved}, {"InOrder", inOrder},
                              {"MinimumQuantity", minimum}, {"AvailableInVehicle", inVehicles}});
  }

  // ---- Purchasing: supplier orders, all finished and sent (one received in full, one partly
  // received, one awaited: the last two are still to receive), their purchases, purchases
  // without order or supplier, and a supplier invoice.
  const size_t orders = 3 * scale;
  for (size_t o = 0; o < orders; ++o) {
    // Turns with the index, so three orders in a row show the three situations.
    const int state = static_cast<int>(o % 3);  // 0 received in full, 1 partly received, 2 awaited
    const std::string order = w.next(kSupplierOrder);
    const size_t supplier = o % b.suppliers.size();
    // The day stays between 5 and 24, so the order's delivery date, seven days later, still falls
    // in January.
    const Day date{2026, 1, 5 + static_cast<int>(o % 20)};
    double total = 0;
    for (size_t l = 0; l < 3; ++l) {
      // Each order takes the next three stocked articles, starting over at the end of the list: 0
      // to 2 for the first order, 3 to 5 for the second.
      const size_t a = stocked[(o * 3 + l) % stocked.size()];
      // Bought at the article's purchase price.
      const double qty = static_cast<double>(2 + l), price = b.articlePurchasePrices[a];
      // The lines ask for 2, 3 and 4 pieces. A partly received order gets its first line whole,
      // one piece of the second and none of the third, which leaves 0, 2 and 4 to come.
      const double delivered = state == 0 ? qty : state == 1 ? (l == 0 ? qty : l == 1 ? 1 : 0) : 0;
      total += qty * price;
      // Drawn ahead so that the purchase and its receipt movement can share it. The purchases are
      // written before their order, whose total is known only once the lines are added up.
      const std::string purchase = w.next(kPurchase);
      w.write("purchase", {{"Id", purchase}, {"SupplierOrderId", order}, {"ArticleId", b.articles[a]}, {"AgencyId", lyon},
                              {"ArticleSupplierId", b.suppliers[supplier]}, {"DepotId", r.depots[0]}, {"Date", date.text()},
                              {"Amount", qty}, {"Price", price}, {"TotalPrice", round2(qty * price)}, {"Delivered", delivered},
                              {"DeliveredArticles", delivered}, {"RemainingArticles", qty - delivered},
                              {"ArticleReferenceFromSupplier", "FRN-" + std::to_string(40000 + a)}, {"Label", "Réapprovisionnement"},
                              {"Designation", "Réapprovisionnement dépôt"}, {"Cleared", state == 0}});
      // A line with nothing delivered has no movement. The others enter stock four days after the
      // order, for the quantity delivered and not the quantity ordered.
      if (delivered > 0)
        w.write("movement", {{"Id", w.next(kMovement)}, {"Date", date.plus(4).text()}, {"ArticleId", b.articles[a]},
                                {"MovementTypeId", r.purchase}, {"Quantity", delivered}, {"Price", price},
                                {"Amount", round2(delivered * price)}, {"SupplierOrderId", order}, {"PurchaseId", purchase},
                                {"ArticleSupplierId", b.suppliers[supplier]}, {"DepotId", r.depots[0]}, {"AgencyId", lyon},
                                {"Label", "Réception commande"}, {"SupplierDeliveryNoteReference", "BL-" + std::to_string(88000 + o)}});
    }
    // The order is delivered to the supplier's own site when it has one, else to the agency's depot.
    w.write("supplierorder", {{"Id", order}, {"SupplierOrderNumber", "CF" + std::to_string(2026001 + o)}, {"Date", date.text()},
                                 {"CreationDate", date.text()}, {"DeliveryDate", date.plus(7).text()}, {"ArticleSupplierId", b.suppliers[supplier]},
                                 {"AgencyId", lyon}, {"DepotId", r.depots[0]}, {"OrderSender", "Claire Martin"},
                                 {"OrderReference", "REAPPRO-" + std::to_string(o + 1)}, {"TotalPrice", round2(total)},
                                 {"SentToSupplier", true}, {"Finished", true}, {"Closed", state == 0}, {"Partial", state == 1},
                                 {"SiteClientId", b.siteClients[o % b.siteClients.size()]}, {"SiteId", b.sites[o % b.sites.size()]},
                                 {"Introduction", "Merci de livrer au dépôt avant 10 h."}});
  }
  // These purchases carry no supplier order and count as delivered at once, one piece each, into
  // the technician's vehicle. Every second one also has no supplier.
  for (size_t i = 0; i < 4 * scale; ++i) {
    const size_t a = stocked[(i * 5 + 2) % stocked.size()];
    const bool withSupplier = i % 2 == 0;
    const double price = b.articlePurchasePrices[a];
    Value p{{"Id", w.next(kPurchase)}, {"ArticleId", b.articles[a]}, {"AgencyId", b.agencies[i % b.agencies.size()]},
            {"Date", Day{2026, 1, 10 + static_cast<int>(i % 15)}.text()}, {"Amount", 1}, {"Price", price}, {"TotalPrice", price},
            {"Delivered", 1}, {"DeliveredArticles", 1}, {"RemainingArticles", 0}, {"Label", withSupplier ? "Achat urgent" : "Achat comptoir"},
            {"TechnicianId", b.technicians[i % b.technicians.size()]}, {"GoesInTechnicianVehicle", true},
            {"SiteClientId", b.siteClients[(i * 3) % b.siteClients.size()]}};
    if (withSupplier) p["ArticleSupplierId"] = b.suppliers[(i + 1) % b.suppliers.size()];
    w.put("purchase", p);
  }
  // The tax here is a rate of 20, not an amount, and the total follows from it: 1260.5 gives
  // 1512.6.
  const double invoiced = 1260.5;
  w.write("supplierinvoice", {{"Id", w.next(kSupplierInvoice)}, {"InvoiceNumber", "FA-CED-250118"}, {"Date", "2026-01-18"},
                                 {"Deadline", "2026-02-28"}, {"AmountWithoutTax", invoiced}, {"Vat", 20},
                                 {"AmountIncludingTax", round2(invoiced * 1.2)}, {"ArticleSupplierId", b.suppliers[0]}, {"AgencyId", lyon}});
  // Entries, exits (to appointments) and reservations (for a quotation's client).
  for (size_t i = 0; i < 9 * scale; ++i) {
    const size_t a = stocked[(i * 7) % stocked.size()];
    const int kind = static_cast<int>(i % 3);
    // The quantity and the kind both depend on i % 3, so entries move 1 piece, exits 2 and
    // reservations 3. The price is the article's sale price, unlike the receipts above.
    Value m{{"Id", w.next(kMovement)}, {"Date", Day{2026, 1, 2 + static_cast<int>(i % 27)}.text()}, {"ArticleId", b.articles[a]},
            {"Quantity", static_cast<double>(1 + i % 3)}, {"Price", b.articlePrices[a]},
            {"Amount", round2(b.articlePrices[a] * static_cast<double>(1 + i % 3))}, {"DepotId", r.depots[i % r.depots.size()]},
            {"AgencyId", b.agencies[i % b.agencies.size()]}};
    if (kind == 0) {
      m["MovementTypeId"] = r.entry;
      m["Label"] = "Entrée inventaire";
    } else if (kind == 1) {
      m["MovementTypeId"] = r.exit;
      m["Label"] = "Sortie intervention";
      // An exit tells who took the piece, from which vehicle and for which client; the appointment
      // is added when the first part has some.
      m["TechnicianId"] = b.technicians[i % b.technicians.size()];
      m["VehicleId"] = r.vehicles[i % r.vehicles.size()];
      if (!b.appointments.empty()) m["AppointmentId"] = b.appointments[i % b.appointments.size()];
      m["SiteClientId"] = b.siteClients[i % b.siteClients.size()];
    } else {
      m["MovementTypeId"] = r.reservation;
      m["Label"] = "Réservation pour devis";
      // Set on the movement as well as on its type, which is an input marked as reserved.
      m["Reserved"] = true;
      m["SiteClientId"] = b.siteClients[i % b.siteClients.size()];
      if (!b.quotations.empty()) m["QuotationId"] = b.quotations[i % b.quotations.size()];
    }
    w.put("movement", m);
  }

  // ---- A works site (construction site) for the installation side.
  w.write("constructionsite", {{"Id", w.next(kConstructionSite)}, {"ConstructionSiteNumber", "CH2026-001"},
                                  {"Label", "Rénovation chaufferie Résidence Les Acacias"}, {"CreationDate", "2026-01-06"},
                                  {"PlannedStartDate", "2026-03-02"}, {"PlannedEndDate", "2026-03-20"}, {"EstimatedPrice", 48500},
                                  {"PayingClientId", landlord}, {"InterventionClientId", landlord}, {"AgencyId", lyon},
                                  {"SalespersonId", r.salespeople[0]}, {"TechnicianId", b.technicians[0]},
                                  {"ConstructionSiteStateId", worksStates[0]}, {"ConstructionSiteTypeId", worksTypes[0]},
                                  {"ConstructionSiteGroupId", worksGroups[1]}, {"HourlyCost", 45}});

  // ---- Delivery notes with their lines, totals as the lines give them.
  for (size_t i = 0; i < 4 * scale && !b.siteClients.empty(); ++i) {
    const size_t k = (i * 5 + 2) % b.siteClients.size();
    // The lines are written first and name this id, because the note carries their total.
    const std::string note = w.next(kDeliveryNote);
    double total = 0;
    for (size_t l = 0; l < 2; ++l) {
      // Note i takes articles 2i and 2i + 1, one piece of the first and two of the second,
      // starting over at the end of the catalogue.
      const size_t a = (i * 2 + l) % b.articles.size();
      const double qty = static_cast<double>(1 + l);
      // Rounded before it is added, so the note's total is the sum of the amounts its lines show.
      const double line = round2(qty * b.articlePrices[a]);
      total += line;
      w.write("deliverynoteline", {{"Id", w.next(kDeliveryLine)}, {"DeliveryNoteId", note}, {"ArticleId", b.articles[a]},
                                      {"Type", "P"}, {"Label", "Fourniture"}, {"Quantity", qty}, {"UnitSalePrice", b.articlePrices[a]},
                                      {"UnitNetPrice", b.articlePrices[a]}, {"TotalAmount", line}, {"VatId", vat20},
                                      {"Position", "a" + std::to_string(l)}, {"Level", 0}, {"UpdateStock", true}});
    }
    // Clears the small binary error left by adding doubles before the tax is worked out from it.
    total = round2(total);
    // The tax is computed at twenty percent, the rate the lines name: a total of 100 gives 20 and
    // 120.
    w.write("deliverynote", {{"Id", note}, {"DeliveryNoteNumber", "BL" + std::to_string(2026001 + i)},
                                {"Date", Day{2026, 1, 8 + static_cast<int>(i % 20)}.text()}, {"Name", "Livraison de pièces"},
                                {"SiteClientId", b.siteClients[k]}, {"AgencyId", b.agencies[k % b.agencies.size()]},
                                {"PaymentMethodId", b.payments[0]}, {"SalespersonId", r.salespeople[i % r.salespeople.size()]},
                                {"DepotId", r.depots[0]}, {"AddressId", address(w, i)}, {"TotalAmountExcludingTax", total},
                                {"TotalAmountVat", round2(total * 0.2)}, {"TotalAmountIncludingTax", round2(total * 1.2)},
                                {"InvoicingPending", i % 2 == 0}});
  }

  // ---- Banking: the dispatch of the paid invoices' receipts, and cheque deposits of new receipts.
  for (size_t i = 0; i < b.receipts.size(); ++i) {
    const size_t invoice = i * 3;  // every third invoice is paid, in order
    // Stops when the receipts outnumber the paid invoices, instead of reading past the end of the
    // list.
    if (invoice >= b.invoices.size()) break;
    // The receipt's whole amount goes to its one invoice, as the detail takes the invoice's total.
    w.write("paymentreceiptdetail", {{"Id", w.next(kReceiptDetail)}, {"PaymentReceiptId", b.receipts[i]},
                                        {"InvoiceId", b.invoices[invoice]}, {"Amount", b.invoiceTotals[invoice]},
                                        {"DispatchingDate", "2026-01-15"}});
  }
  for (size_t d = 0; d < 2 * scale; ++d) {
    // Drawn before the cheques, which name their deposit; the deposit itself is written after them
    // with their sum.
    const std::string deposit = w.next(kBankDeposit);
    const std::string& agency = b.agencies[d % b.agencies.size()];
    double total = 0;
    const size_t count = 3;
    for (size_t j = 0; j < count; ++j) {
      const size_t k = (d * 3 + j) % b.clients.size();
      // Starts at 80 and grows by 45 per step: the first deposit holds 80, 125 and 170, so 375,
      // and the second 125, 170 and 215, so 510.
      const double amount = 80 + 45 * static_cast<double>(j + d % 5);
      total += amount;
      // Nothing is dispatched to an invoice yet, so the remaining amount is the full one. The
      // cheque number leaves ten values per deposit, which keeps it unique for three cheques.
      w.write("paymentreceipt", {{"Id", w.next(kReceipt)}, {"Date", Day{2026, 1, 12 + static_cast<int>(j)}.text()}, {"Type", "C"},
                                    {"Amount", amount}, {"DispatchedAmount", 0}, {"RemainingAmount", amount}, {"ClientId", b.clients[k]},
                                    {"AgencyId", agency}, {"ChequeNumber", std::to_string(2100000 + d * 10 + j)}, {"VatId", vat20},
                                    {"ClientBank", "Crédit Agricole"}, {"BankDepositId", deposit}, {"DepositDate", "2026-01-20"},
                                    {"CompanyBankId", r.banks[d % r.banks.size()]}, {"Label", "Règlement acompte"}});
    }
    // The number of payments comes from the same count as the loop, so the deposit agrees with its
    // cheques.
    w.write("bankdeposit", {{"Id", deposit}, {"Type", "C"}, {"Date", Day{2026, 1, 20 + static_cast<int>(d % 8)}.text()},
                               {"BankId", r.banks[d % r.banks.size()]}, {"AgencyId", agency}, {"Amount", round2(total)},
                               {"PaymentNumber", static_cast<double>(count)}, {"InputDate", "2026-01-20"}});
  }
  w.write("accountingentry", {{"Id", w.next(kAccounting)}, {"JournalCode", "VT"}, {"EntryDate", "2026-01-31"},
                                 {"AccountNumber", "706000"}, {"AccountLabel", "Prestations de services"}, {"EntryLabel", "Factures janvier"},
                                 {"Amount", 1520.4}, {"Direction", "C"}, {"DocumentReference", "F2026000"}});
  if (!b.clients.empty())
    w.write("clientdiscount", {{"Id", w.next(kClientDiscount)}, {"ClientId", b.clients[3 % b.clients.size()]},
                                  {"DiscountTypeId", discountTypes[0]}, {"Discount", 5}});

  // ---- Follow-up of the installed base: anomalies, guarantees.
  for (size_t i = 0; i < 5 * scale && !b.devices.empty(); ++i) {
    // The index comes from the devices and is also used for the clients, so a device and its
    // client must share a position in the first part's lists.
    const size_t k = (i * 4 + 1) % b.devices.size();
    const auto& model = kAnomalyModels[i % 4];
    // The description, comment, type and blocking flag come from one model, so they stay
    // consistent. Dates fall from October to December, on days 3 to 27, and one anomaly in three
    // is processed.
    w.write("anomaly", {{"Id", w.next(kAnomaly)}, {"Date", Day{2025, 10 + static_cast<int>(i % 3), 3 + static_cast<int>(i % 25)}.text()},
                           {"Description", model.label}, {"Comment", model.description}, {"ClientId", b.clients[k]},
                           {"DeviceId", b.devices[k]}, {"AnomalyTypeId", r.anomalyTypes[static_cast<size_t>(model.type)]},
                           {"BlockAppointment", model.block}, {"Processed", i % 3 == 0}});
  }
  for (size_t i = 0; i < 4 * scale && !b.devices.empty(); ++i) {
    const size_t k = (i * 6 + 2) % b.devices.size();
    // The docket is dated two days after the guarantee, the 12th against the 10th, in a month from
    // June to November. The site client is read at the device's position.
    w.write("guarantee", {{"Id", w.next(kGuarantee)}, {"Date", Day{2025, 6 + static_cast<int>(i % 6), 10}.text()},
                             {"DocketNumber", static_cast<double>(5500 + i)}, {"DocketDate", Day{2025, 6 + static_cast<int>(i % 6), 12}.text()},
                             {"SiteClientId", b.siteClients[k]}, {"DeviceId", b.devices[k]},
                             {"AgencyId", b.agencies[k % b.agencies.size()]}, {"ArticleSupplierId", b.suppliers[i % b.suppliers.size()]}});
  }

  // ---- Lines of the first part's appointments: labour, a piece, the travel.
  const size_t lined = std::min<size_t>(b.appointments.size(), 20 * scale);
  const int kWarrantyKinds[] = {1, 2, 3};
  for (size_t i = 0; i < lined; ++i) {
    // A piece, not one of the labour articles (every tenth).
    size_t a = (i * 3 + 1) % b.articles.size();
    // Moves on to the next article when the index is that of a labour one: appointment 3 gives 10,
    // so article 11 is used.
    if (a % 10 == 0) a = (a + 1) % b.articles.size();
    const struct { const char* type; const char* label; double qty, price; } lines[] = {
        {"M", "Main d'œuvre entretien", 1, 65}, {"P", "Pièce remplacée", 1, b.articlePrices[a]}, {"D", "Déplacement", 1, 35}};
    // Odd appointments get the three lines, even ones labour and the piece, without travel.
    for (size_t l = 0; l < (i % 2 ? 3 : 2); ++l) {
      Value line{{"Id", w.next(kAppointmentLine)}, {"AppointmentId", b.appointments[i]}, {"Type", lines[l].type},
                 {"Label", lines[l].label}, {"Quantity", lines[l].qty}, {"UnitSalePrice", lines[l].price},
                 {"UnitNetPrice", lines[l].price}, {"TotalAmount", round2(lines[l].qty * lines[l].price)}, {"VatId", vat10},
                 {"Position", "a" + std::to_string(l)}, {"Level", 0}, {"Invoice", true}};
      // The piece is the one line that names an article; labour and travel have just a label.
      if (l == 1) line["ArticleId"] = b.articles[a];
      // A repair's piece now and then replaced under its maker's warranty (under warranty, an
      // exchange, a refund in turn), which the client is not billed for.
      if (l == 1 && i % 4 == 1) {
        // Appointments 1, 5 and 9 take kinds 1, 2 and 3, and 13 starts again at 1. These are odd
        // ones, so their travel line is still invoiced.
        line["UnderGuarantee"] = kWarrantyKinds[(i / 4) % std::size(kWarrantyKinds)];
        // Replaces the value set when the line was built, so it must come after it and before put.
        line["Invoice"] = false;
      }
      w.put("appointmentline", line);
    }
  }
  return w.written();
}

}  // namespace vorlane::devserver::demo
