// What the visits under collective contracts cost and earn: maintenance and repair time valued
// at the services' planned rates, the services' annual amount against the period's costs, and
// the articles replaced, aggregated or line by line.
#include "collective_support.hpp"

namespace vorlane::reports {
namespace {

using namespace coll;

// What the cost reports read around the visits of the selected contracts.
struct Visits {
  // Keyed by contract id. This map and the ones below hold pointers and views into the cached
  // records, not copies, so the store must not change while a Visits object is in use.
  std::unordered_map<std::string_view, std::vector<const Value*>> ofContract;  // archived or validated
  std::unordered_map<std::string_view, std::vector<const Value*>> linesOf;     // appointment → its lines
  std::unordered_map<std::string_view, std::vector<std::string_view>> supportsOf;  // appointment → technicians
  IdSet payerInvoiced;  // lines a paying-client invoice points to
  // Reads each table once up front, so the builders below reach a visit's lines and technicians by
  // lookup instead of scanning the tables again for each visit.
  explicit Visits(store::StoreRegistry& stores) {
    Table(stores, "appointment").each([&](const Value& a) {
      // A visit without a contract, or one that is neither archived nor validated, is dropped
      // here. The builders start from ofContract, so its lines and supports, though indexed below,
      // are never reached.
      if (auto c = sv(a, "CollectiveContractId"); !c.empty() && archivedOrValidated(a)) ofContract[c].push_back(&a);
    });
    linesOf = byField(stores, "appointmentLine", "AppointmentId");
    // One entry per support row, in table order. buildAnalysis divides amounts by the number of
    // entries, so a row added here changes each technician's share.
    Table(stores, "interventionSupportTechnician").each([&](const Value& s) {
      if (auto a = sv(s, "AppointmentId"); !a.empty()) supportsOf[a].push_back(sv(s, "TechnicianId"));
    });
    Table(stores, "invoicePayingClient").each([&](const Value& link) {
      if (auto l = sv(link, "AppointmentLineId"); !l.empty()) payerInvoiced.insert(l);
    });
  }
  // Two independent signs are enough on their own: the line's own Invoice flag, or a paying-client
  // invoice that points to it. Testing the flag alone would report lines billed to a payer as not
  // invoiced.
  bool invoiceable(const Value& line) const { return flag(line, "Invoice") || payerInvoiced.contains(sv(line, "Id")); }
  const std::vector<const Value*>& lines(std::string_view appointment) const { return listOf(linesOf, appointment); }
  const std::vector<std::string_view>& supports(std::string_view appointment) const {
    // The function returns a reference, so the empty result needs static storage. A local vector
    // would be gone by the time the caller loops over it.
    static const std::vector<std::string_view> none;
    auto it = supportsOf.find(appointment);
    return it == supportsOf.end() ? none : it->second;
  }
};

// ---- Intervention analysis.

ReportDocument buildAnalysis(const ReportInput& input) {
  // Works in two passes. The first adds the minutes and invoiceable amounts of each visit to
  // grouped lines; the second prices the grouped minutes with the planned rates of the contract's
  // services. Pricing has to wait because the rate depends on the line's analytic, and the two
  // kinds of time must be summed first.
  store::StoreRegistry& stores = input.stores;
  const Period period = periodOf(input.params);
  const std::string mode = choiceParam(input.params, "printMode", "contract");
  // Residence is the one mode that changes the grouping key. With another mode the lines are
  // grouped by technician and the mode only affects the title.
  const bool byResidence = mode == "residence";
  const bool analyticalEntry = isTrue(companyValue(stores, "analyticalEntry"));
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  const Visits visits(stores);
  Clients clients(stores);
  Table technicians(stores, "technician"), analytics(stores, "analytic");
  const auto servicesOf = byField(stores, "collectiveContractService", "CollectiveContractId");

  // One line per contract, analytic and key, where the key is a residence id or a technician id.
  // The contract pointer refers to a record held by selected, which must therefore stay in scope
  // until the rows are built.
  struct Line {
    const Value* contract;
    std::string_view analytic, key;
    std::string label;
    long long maintenance = 0, repair = 0, total = 0;
    double pieces = 0, labour = 0, travel = 0;
  };
  std::vector<Line> lines;
  // Maps the grouping triple to an index in lines. An index stays right when push_back reallocates
  // the vector, where a stored pointer would dangle.
  std::map<std::tuple<std::string_view, std::string_view, std::string_view>, std::size_t> at;
  for (const auto& record : selected) {
    const Value& c = *record;
    for (const Value* ap : listOf(visits.ofContract, sv(c, "Id"))) {
      const Value& a = *ap;
      // A visit belongs to the period by its start alone, so its time and amounts count in full or
      // not at all.
      if (!period.contains(sv(a, "StartDatetime"))) continue;
      // Totals of this one visit, kept apart from the line's totals because they are shared
      // between technicians further down.
      double pieces = 0, labour = 0, travel = 0;
      // Sorts an amount into pieces, labour or travel by the line type. An amount of another type
      // is ignored without notice.
      auto addByType = [&](std::string_view type, double amount) {
        if (type == "P") pieces += amount;
        else if (type == "M") labour += amount;
        else if (type == "D") travel += amount;
      };
      const auto& own = visits.lines(sv(a, "Id"));
      for (const Value* l : own) {
        // Components are skipped at this level because their composite pulls them in below;
        // counting them here too would double their amount.
        if (!sv(*l, "ParentId").empty() || sv(*l, "Type") == "C") continue;
        const double amount = amountOf(*l, "TotalAmount");
        // For a composite, this test decides for its components as well: when its own amount is
        // zero or it is not invoiceable, none of them count. The components themselves are not
        // tested again.
        if (amount <= 0 || !visits.invoiceable(*l)) continue;
        const auto type = sv(*l, "Type");
        if (type != "O") {
          addByType(type, amount);
          continue;
        }
        // A composite counts through its components, its own amount aside.
        for (const Value* part : own)
          if (sv(*part, "ParentId") == sv(*l, "Id")) addByType(sv(*part, "Type"), amountOf(*part, "TotalAmount"));
      }
      std::vector<std::string_view> techs;
      if (auto main = sv(a, "TechnicianId"); !main.empty()) techs.push_back(main);
      for (auto t : visits.supports(sv(a, "Id"))) techs.push_back(t);
      // A visit with no technician still gets one empty entry. Without it the loop below would not
      // run, the visit's amounts would be lost, and the divisor k would be zero.
      if (techs.empty()) techs.emplace_back();
      const double k = static_cast<double>(techs.size());
      const long long minutes = durationOf(a, "SpentTime");
      // Leaves out a visit with neither time nor invoiceable amounts, so it cannot create a line
      // full of zeros.
      if (minutes == 0 && pieces == 0 && labour == 0 && travel == 0) continue;
      const bool maintenanceVisit = flag(a, "MaintenanceVisit");
      const auto client = clients.ofAppointment(a);
      // With analytical entry switched on in the company settings, the analytic comes from the
      // visit; otherwise it comes from the visit's client.
      const auto analytic = analyticalEntry ? sv(a, "AnalyticId") : clients.clients.text(client, "AnalyticId");
      // Minutes go in full to each technician while amounts are split. With two technicians, 60
      // minutes and 100 of pieces, each technician's line gets 60 minutes and 50. By residence
      // both turns reach the same line, which ends with 120 minutes and the whole 100.
      for (auto t : techs) {
        const auto key = byResidence ? clients.residenceId(client) : t;
        // lines.size() is the index the new line is about to take. It is stored only when the
        // triple is new, so the push_back below must follow at once to keep map and vector in
        // step.
        auto [it, added] = at.try_emplace({sv(c, "Id"), analytic, key}, lines.size());
        if (added)
          lines.push_back({&c, analytic, key, std::string(byResidence ? clients.residences.name(key) : technicians.name(t))});
        // Taken after the push_back, since growing the vector would invalidate an earlier
        // reference.
        Line& l = lines[it->second];
        l.maintenance += maintenanceVisit ? minutes : 0;
        l.repair += maintenanceVisit ? 0 : minutes;
        l.total += minutes;
        l.pieces += pieces / k;
        l.labour += labour / k;
        l.travel += travel / k;
      }
    }
  }
  // Orders by contract number, then analytic code, then the label of the residence or technician.
  // The indexes in the map no longer match after this, so no grouping may follow.
  sortByKeys(lines, [&](const Line& l) {
    return std::vector{nat(sv(*l.contract, "CollectiveContractNumber")), loc(analytics.text(l.analytic, "Code")), loc(l.label)};
  });
  std::vector<ReportRow> rows;
  for (const auto& l : lines) {
    // The services' planned rates for this analytic.
    double maintenanceBudget = 0, repairBudget = 0, maintenancePlanned = 0, repairPlanned = 0;
    for (const Value* s : listOf(servicesOf, sv(*l.contract, "Id"))) {
      const auto own = sv(*s, "AnalyticId");
      // A service without an analytic applies to each line of the contract, because the line's
      // analytic is then compared with itself. A service that has one counts only for lines with
      // the same analytic.
      if ((own.empty() ? l.analytic : own) != l.analytic) continue;
      const double amount = amountOf(*s, "TotalAmount");
      // A service with no planned maintenance hours adds neither budget nor minutes. Adding its
      // budget alone would raise the rate of the other services. Repair follows the same rule
      // below.
      if (const double h = amountOf(*s, "PlannedMaintenanceHour"); h > 0) {
        maintenanceBudget += amount * amountOf(*s, "MaintenancePercentage") / 100;
        maintenancePlanned += h * 60;
      }
      if (const double h = amountOf(*s, "PlannedRepairHour"); h > 0) {
        repairBudget += amount * amountOf(*s, "RepairPercentage") / 100;
        repairPlanned += h * 60;
      }
    }
    // The services are pooled before dividing. One of 2400 at 50 % for 20 hours and one of 1200 at
    // 50 % for 20 hours give 1800 over 2400 minutes, or 0.75 a minute, so 90 minutes are worth
    // 67.5. With no planned time the amount is 0, which also avoids a division by zero, and the
    // hours are still shown.
    const double maintenanceAmount = maintenancePlanned > 0 ? maintenanceBudget / maintenancePlanned * static_cast<double>(l.maintenance) : 0;
    const double repairAmount = repairPlanned > 0 ? repairBudget / repairPlanned * static_cast<double>(l.repair) : 0;
    // The row id is built from the same triple as the grouping key, so each line gets its own id
    // in a form that does not depend on the sort.
    rows.push_back({std::string(sv(*l.contract, "Id")) + "-" + std::string(l.analytic) + "-" + std::string(l.key),
                    {{"collective", act::lines({line(sv(*l.contract, "CollectiveContractNumber")), line(sv(*l.contract, "CollectiveContractName"))})},
                     {"analytic", text(analytics.text(l.analytic, "Code"))},
                     {"groupKey", text(l.label)},
                     {"maintenance", act::lines({line(hoursCell(l.maintenance)), line(Cell::money(maintenanceAmount))})},
                     {"repair", act::lines({line(hoursCell(l.repair)), line(Cell::money(repairAmount))})},
                     {"total", act::lines({line(hoursCell(l.total)), line(Cell::money(maintenanceAmount + repairAmount))})},
                     {"breakdown", act::lines({line("Pièces", Cell::money(l.pieces)), line("M.O.", Cell::money(l.labour)),
                                               line("Dépl.", Cell::money(l.travel))})}}});
  }
  // Counted before the call below moves rows away. Arguments are evaluated in no fixed order, so
  // reading rows.size() inside the call could see an emptied vector.
  const std::size_t n = rows.size();
  const char* title = byResidence ? "Analyse des interventions collectifs par résidence"
                      : mode == "technician" ? "Analyse des interventions collectifs par technicien"
                                             : "Analyse des interventions collectifs par contrat";
  return collectiveDocument(input, title, subtitle(std::to_string(n) + " lignes", period),
                            oneGroupTable({{"collective", "Collectif", std::nullopt, ""},
                                           {"analytic", "Analytique", 16.0, ""},
                                           {"groupKey", byResidence ? "Résidence" : "Technicien", 24.0, ""},
                                           {"maintenance", "Entretien", 24.0, ""},
                                           {"repair", "Dépannage", 24.0, ""},
                                           {"total", "Total", 24.0, ""},
                                           {"breakdown", "Pièces / M.O. / Dépl.", 30.0, ""}},
                                          std::move(rows)));
}

// ---- Contract tracking.

ReportDocument buildContractTracking(const ReportInput& input) {
  // The services decide which lines exist, one per contract and management unit. Lodgings are then
  // added to those lines, and last the costs of the visits. The order matters: a visit finds its
  // line through the units collected from the services.
  store::StoreRegistry& stores = input.stores;
  const Period period = periodOf(input.params);
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  const Visits visits(stores);
  Clients clients(stores);
  Table technicians(stores, "technician"), vehicles(stores, "vehicle"), units(stores, "managementUnit");
  const auto servicesOf = byField(stores, "collectiveContractService", "CollectiveContractId");
  const auto residencesOfPayer = byField(stores, "residence", "PayingClientId");
  struct Line {
    const Value* contract;
    std::string_view unit;
    // Amounts are sums in the course of the build and are rounded again for display; annual comes
    // from the services, the costs from the visits.
    double lodgings = 0, annual = 0, labourCost = 0, distance = 0, travelCost = 0, meal = 0, expenses = 0, supplies = 0;
    long long labourMinutes = 0, travelMinutes = 0;
  };
  std::vector<Line> lines;
  for (const auto& record : selected) {
    const Value& c = *record;
    const auto payer = payerId(c);
    // Declared inside the loop, so units are matched within one contract and two contracts that
    // share a unit keep separate lines.
    std::map<std::string_view, std::size_t> at;  // unit → line
    for (const Value* s : listOf(servicesOf, sv(c, "Id"))) {
      // The unit is reached through the service's residence. Services whose residences share a
      // unit add up: 1000 and 500 in one unit give a single line with an annual amount of 1500.
      const auto unit = clients.residences.text(sv(*s, "ResidenceId"), "ManagementUnitId");
      auto [it, added] = at.try_emplace(unit, lines.size());
      if (added) lines.push_back({&c, unit});
      lines[it->second].annual += amountOf(*s, "TotalAmount");
    }
    // Lodgings come from the payer's residences in that unit, whether or not a service names them.
    // A contract without a payer stays at zero, which the row shows as an empty cell.
    for (auto& [unit, index] : at) {
      Line& l = lines[index];
      if (l.lodgings != 0 || payer.empty()) continue;
      for (const Value* r : listOf(residencesOfPayer, payer))
        if (sv(*r, "ManagementUnitId") == unit) l.lodgings += amountOf(*r, "AccomodationNumber");
    }
    for (const Value* ap : listOf(visits.ofContract, sv(c, "Id"))) {
      const Value& a = *ap;
      if (!period.contains(sv(a, "StartDatetime"))) continue;
      const auto unit = clients.residences.text(clients.residenceId(clients.ofAppointment(a)), "ManagementUnitId");
      auto it = at.find(unit);
      // A visit in a unit that no service of the contract covers is left out with its costs, as
      // there is no annual amount to set it against.
      if (it == at.end()) continue;
      Line& l = lines[it->second];
      const long long spent = durationOf(a, "SpentTime");
      // The visit's time counts once, whatever the number of technicians, while labour cost is
      // added per technician. A 90 minute visit by two technicians at 40 an hour shows 90 minutes
      // and a cost of 120.
      l.labourMinutes += spent;
      auto labourOf = [&](std::string_view technician) {
        const Value* t = technicians.get(technician);
        // An unknown technician costs nothing, and the visit's minutes still count. Rounding is
        // done per technician and visit, so changing where it happens can shift the totals by a
        // few cents.
        return calc::round2(static_cast<double>(spent) / 60 * (t ? amountOf(*t, "HourlyCost") : 0.0));
      };
      if (auto main = sv(a, "TechnicianId"); !main.empty()) l.labourCost += labourOf(main);
      for (auto t : visits.supports(sv(a, "Id"))) l.labourCost += labourOf(t);
      l.travelMinutes += durationOf(a, "TravelTime");
      const double distance = amountOf(a, "TravelDistance");
      l.distance += distance;
      const Value* vehicle = vehicles.get(sv(a, "VehicleId"));
      // Distance times the vehicle's cost per kilometre: 30 at 0.5 gives 15. Without a known
      // vehicle the cost is 0 and the distance is still added above.
      l.travelCost += calc::round2(distance * (vehicle ? amountOf(*vehicle, "CostPerKilometer") : 0.0));
      l.meal += amountOf(a, "MealCost");
      l.expenses += amountOf(a, "OtherServiceCost");
      // Supplies are the pieces at quantity times cost price, whether they are invoiced or not,
      // because this report measures what the contract costs. The sum is rounded once per visit.
      double supplies = 0;
      for (const Value* p : visits.lines(sv(a, "Id")))
        if (sv(*p, "Type") == "P") supplies += amountOf(*p, "Quantity") * amountOf(*p, "CostPrice");
      l.supplies += calc::round2(supplies);
    }
  }
  // Orders by payer name, contract number, then unit label. The key uses the same fallback label
  // as the cell, so lines without a unit sort where their text places them.
  sortByKeys(lines, [&](const Line& l) {
    return std::vector{loc(clients.names.of(payerId(*l.contract))), nat(sv(*l.contract, "CollectiveContractNumber")),
                       loc(labelOrUnavailable(units, l.unit))};
  });
  std::vector<ReportRow> rows;
  for (const auto& l : lines) {
    const Value& c = *l.contract;
    // Contract and unit identify the row, the same pair that separates the lines above.
    rows.push_back({std::string(sv(c, "Id")) + "-" + std::string(l.unit),
                    {{"collective", act::lines({line(clients.names.of(payerId(c))), line(numberAndName(c))})},
                     {"management", text(labelOrUnavailable(units, l.unit))},
                     {"lodgings", l.lodgings != 0 ? Cell::quantity(l.lodgings) : text("")},
                     {"annualAmount", Cell::money(calc::round2(l.annual))},
                     {"labour", act::lines({line(hoursCell(l.labourMinutes)), line(Cell::money(calc::round2(l.labourCost)))})},
                     {"travel", act::lines({line(hoursCell(l.travelMinutes)), line("Km", Cell::quantity(l.distance)),
                                            line(Cell::money(calc::round2(l.travelCost)))})},
                     {"meal", Cell::money(calc::round2(l.meal))},
                     {"expenses", Cell::money(calc::round2(l.expenses))},
                     {"supplies", Cell::money(calc::round2(l.supplies))}}});
  }
  const std::size_t n = rows.size();
  return collectiveDocument(input, "Suivi de contrat", subtitle(std::to_string(n) + " lignes", period),
                            oneGroupTable({{"collective", "Collectif", std::nullopt, ""},
                                           {"management", "Unité de gestion", 22.0, ""},
                                           {"lodgings", "Logements", 14.0, "right"},
                                           {"annualAmount", "Montant annuel", 20.0, "right"},
                                           {"labour", "Main d'oeuvre", 24.0, ""},
                                           {"travel", "Déplacement", 30.0, ""},
                                           {"meal", "Repas", 16.0, "right"},
                                           {"expenses", "Frais", 16.0, "right"},
                                           {"supplies", "Fournitures", 18.0, "right"}},
                                          std::move(rows)));
}

// ---- Replacements.

// The reference and the designation of a line: its collective contract article's when it has
// one, else its article's.
struct Designation {
  // Views, not copies: the text they point to must outlive the building of the row's cells.
  std::string_view reference, name;
};

ReportDocument buildReplacements(const ReportInput& input) {
  // Groups the lines of the visits by contract, residence and article, and by technician in one
  // variant. The variant decides three things: which lines are kept, whether they are valued at
  // their own amount or at cost, and which columns appear.
  store::StoreRegistry& stores = input.stores;
  const Period period = periodOf(input.params);
  const std::string variant = choiceParam(input.params, "variant", "priced");
  // Both of these variants keep uninvoiced pieces and value them at cost; the other variants use
  // the line's own total.
  const bool notInvoiced = variant == "not-invoiced" || variant == "not-invoiced-technician";
  const bool perTechnician = variant == "not-invoiced-technician";
  const bool notPriced = variant == "not-priced";
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  const Visits visits(stores);
  Clients clients(stores);
  Table articles(stores, "article"), contractArticles(stores, "collectiveContractArticle"), technicians(stores, "technician");
  struct Line {
    const Value* contract;
    std::string_view technician, residence, article, contractArticle;
    double quantity = 0, amount = 0;
  };
  std::vector<Line> lines;
  // The article and the contract article are both in the key, so the same article entered under
  // two contract articles gives two lines.
  std::map<std::tuple<std::string_view, std::string_view, std::string_view, std::string_view, std::string_view>, std::size_t> at;
  for (const auto& record : selected) {
    const Value& c = *record;
    // A contract whose payer has no name is skipped with its visits; buildReplacementsDetail
    // applies the same rule.
    if (clients.names.of(payerId(c)).empty()) continue;
    for (const Value* ap : listOf(visits.ofContract, sv(c, "Id"))) {
      const Value& a = *ap;
      if (!period.contains(sv(a, "StartDatetime"))) continue;
      const auto residence = clients.residenceId(clients.ofAppointment(a));
      if (residence.empty()) continue;
      for (const Value* lp : visits.lines(sv(a, "Id"))) {
        const Value& l = *lp;
        const auto type = sv(l, "Type");
        // Composite lines are not kept, but their components are when they have one of these
        // types, so a composite is not counted twice.
        if (type != "P" && type != "M" && type != "D") continue;
        double amount = amountOf(l, "TotalAmount");
        if (notInvoiced) {
          // Narrower than the test above: pieces alone, not invoiceable, and not marked as under
          // guarantee.
          if (type != "P" || visits.invoiceable(l) || amountOf(l, "UnderGuarantee") > 0) continue;
          double unit = amountOf(l, "CostPrice");
          // A line without a cost price falls back on the article's purchase price. Three units
          // with no cost price and a purchase price of 12.5 are valued at 37.5; if the article is
          // not found either, the amount is 0.
          if (unit == 0)
            if (const Value* article = articles.get(sv(l, "ArticleId"))) unit = amountOf(*article, "PurchaseUnitPrice");
          amount = calc::round2(amountOf(l, "Quantity") * unit);
        }
        // Left empty in the other variants, so that visits by different technicians fall into the
        // same line.
        const auto technician = perTechnician ? sv(a, "TechnicianId") : std::string_view();
        auto [it, added] = at.try_emplace({technician, sv(c, "Id"), residence, sv(l, "ArticleId"), sv(l, "CollectiveContractArticleId")}, lines.size());
        if (added) lines.push_back({&c, technician, residence, sv(l, "ArticleId"), sv(l, "CollectiveContractArticleId")});
        lines[it->second].quantity += amountOf(l, "Quantity");
        lines[it->second].amount += amount;
      }
    }
  }
  // A contract article that is found wins outright: its reference and name are used even when one
  // of them is empty.
  auto designation = [&](const Line& l) -> Designation {
    if (const Value* ca = contractArticles.get(l.contractArticle))
      return {sv(*ca, "ArticleReferenceFromClient"), sv(*ca, "CollectiveContractArticleName")};
    return {articles.text(l.article, "Reference"), articles.label(l.article)};
  };
  // The technician leads the order, which has no effect in the variants where that field is empty
  // on each line.
  sortByKeys(lines, [&](const Line& l) {
    return std::vector{loc(technicians.name(l.technician)), loc(clients.names.of(payerId(*l.contract))), nat(sv(*l.contract, "CollectiveContractNumber")),
                       loc(clients.residences.name(l.residence))};
  });
  std::vector<ReportRow> rows;
  for (const auto& l : lines) {
    const Value& c = *l.contract;
    const Designation d = designation(l);
    Cells cells;
    // The technician and amount cells depend on the same two tests as the columns further down.
    // Changing one side means changing the other, or cells and columns no longer match.
    if (perTechnician) cells.push_back({"technician", text(technicians.name(l.technician))});
    cells.push_back({"payer", text(clients.names.of(payerId(c)))});
    cells.push_back({"collective", act::lines({line(sv(c, "CollectiveContractNumber")), line(sv(c, "CollectiveContractName"))})});
    cells.push_back({"residence", text(clients.residences.name(l.residence))});
    cells.push_back({"article", act::lines({line(d.reference), line(d.name)})});
    cells.push_back({"quantity", Cell::quantity(l.quantity)});
    if (!notPriced) cells.push_back({"amount", Cell::money(calc::round2(l.amount))});
    // Holds the same five ids as the grouping key, so lines that differ by contract article or
    // technician alone still get different ids.
    rows.push_back({std::string(sv(c, "Id")) + "-" + std::string(l.residence) + "-" + std::string(l.article) + "-" + std::string(l.contractArticle) +
                        "-" + std::string(l.technician),
                    std::move(cells)});
  }
  std::vector<ReportColumn> columns;
  if (perTechnician) columns.push_back({"technician", "Technicien", 24.0, ""});
  columns.push_back({"payer", "Client", std::nullopt, ""});
  columns.push_back({"collective", "Collectif", 30.0, ""});
  columns.push_back({"residence", "Résidence", 24.0, ""});
  columns.push_back({"article", "Article", 40.0, ""});
  columns.push_back({"quantity", "Quantité", 16.0, "right"});
  // The heading follows the valuation: a cost for uninvoiced pieces, otherwise the amount charged.
  if (!notPriced) columns.push_back({"amount", notInvoiced ? "Coût" : "C.A.", 20.0, "right"});
  const char* title = variant == "not-invoiced"              ? "Remplacements non facturés"
                      : variant == "not-invoiced-technician" ? "Remplacements non facturés par technicien"
                      : notPriced                            ? "Remplacements non chiffrés"
                                                             : "Remplacements chiffrés";
  const std::size_t n = rows.size();
  return collectiveDocument(input, title, subtitle(std::to_string(n) + " lignes", period), oneGroupTable(std::move(columns), std::move(rows)));
}

// ---- Replacements in detail.

ReportDocument buildReplacementsDetail(const ReportInput& input) {
  // Unlike buildReplacements, nothing is added up here: each piece line that passes the tests
  // becomes a row of its own.
  store::StoreRegistry& stores = input.stores;
  const Period period = periodOf(input.params);
  const Value& given = member(input.params, "invoiced");
  // Invoiced is the default. A literal boolean false is needed to switch it off; a missing value,
  // a null or the text "false" leaves it on.
  const bool invoiced = !(given.is_boolean() && !given.get<bool>());
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  const Visits visits(stores);
  Clients clients(stores);
  Table articles(stores, "article"), contractArticles(stores, "collectiveContractArticle"), technicians(stores, "technician");
  struct Line {
    const Value* contract;
    const Value* appointment;
    const Value* line;
    std::string reference;
  };
  std::vector<Line> lines;
  for (const auto& record : selected) {
    const Value& c = *record;
    if (clients.names.of(payerId(c)).empty()) continue;
    for (const Value* a : listOf(visits.ofContract, sv(c, "Id"))) {
      if (!period.contains(sv(*a, "StartDatetime"))) continue;
      for (const Value* l : visits.lines(sv(*a, "Id"))) {
        // The comparison serves both forms of the report: it keeps invoiceable pieces when
        // invoiced is true and the others when it is false.
        if (sv(*l, "Type") != "P" || visits.invoiceable(*l) != invoiced) continue;
        const Value* ca = contractArticles.get(sv(*l, "CollectiveContractArticleId"));
        // The reference joins the article's and the client's own, leaving out an empty one: "A12"
        // and "C7" give "A12 C7", and "A12" alone stays as it is. It is stored because the sort
        // and the cell both use it.
        lines.push_back({&c, a, l,
                         joinNonEmpty({std::string(articles.text(sv(*l, "ArticleId"), "Reference")),
                                       ca ? std::string(sv(*ca, "ArticleReferenceFromClient")) : std::string()},
                                      " ")});
      }
    }
  }
  sortByKeys(lines, [&](const Line& l) {
    return std::vector{loc(clients.names.of(payerId(*l.contract))), nat(sv(*l.contract, "CollectiveContractNumber")),
                       loc(sv(*l.contract, "CollectiveContractName")), nat(l.reference)};
  });
  std::vector<ReportRow> rows;
  for (const auto& l : lines) {
    const Value& c = *l.contract;
    const Value& a = *l.appointment;
    const Value* ca = contractArticles.get(sv(*l.line, "CollectiveContractArticleId"));
    std::string_view name = ca ? sv(*ca, "CollectiveContractArticleName") : articles.label(sv(*l.line, "ArticleId"));
    // When there is no line break, find returns npos and substr keeps the whole name. An article's
    // label, used when there is no contract article, is left uncut.
    if (ca) name = name.substr(0, name.find('\n'));  // its first line
    const auto client = clients.ofAppointment(a);
    // A row stands for one appointment line, so that line's id is enough as row id.
    rows.push_back({std::string(sv(*l.line, "Id")),
                    {{"payer", text(clients.names.of(payerId(c)))},
                     {"collective", act::lines({line(sv(c, "CollectiveContractNumber")), line(sv(c, "CollectiveContractName"))})},
                     {"article", act::lines({line(l.reference), line(name)})},
                     {"date", Cell::date(std::string(dayOf(sv(a, "StartDatetime"))))},
                     {"residence", act::lines({line(clients.residenceName(client)), line(clients.names.of(client))})},
                     {"appointment", act::lines({line(textOrNumber(a, "AppointmentNumber")), line(technicians.name(sv(a, "TechnicianId")))})},
                     {"quantity", Cell::quantity(amountOf(*l.line, "Quantity"))},
                     {"price", Cell::money(amountOf(*l.line, "TotalAmount"))},
                     {"costPrice", Cell::money(amountOf(*l.line, "CostPrice"))}}});
  }
  const std::string word = invoiced ? "facturés" : "non facturés";
  const std::size_t n = rows.size();
  return collectiveDocument(input, "Remplacements détaillés " + word, subtitle(std::to_string(n) + " remplacements " + word, period),
                            oneGroupTable({{"payer", "Payeur", std::nullopt, ""},
                                           {"collective", "Collectif", 26.0, ""},
                                           {"article", "Article", 34.0, ""},
                                           {"date", "Date", 16.0, ""},
                                           {"residence", "Résidence", 28.0, ""},
                                           {"appointment", "B.I.", 22.0, ""},
                                           {"quantity", "Qté", 12.0, "right"},
                                           {"price", "Prix", 18.0, "right"},
                                           {"costPrice", "P.R.", 18.0, "right"}},
                                          std::move(rows)));
}

// The loads of the cost reports: the contracts' visits, their lines, support technicians and
// paying-client links, the clients and the labels.
LoadPlan costPlan(bool services, std::vector<LoadSpec> last) {
  // The plan is a list of stages. A spec such as "appointments.Id" reads the records that an
  // earlier stage loaded under that label, so a load must stand after the stage that it names.
  // Specs with an empty label are not referred to by later ones.
  std::vector<LoadSpec> first = {children("appointments", "appointment", "CollectiveContractId", "selection")};
  if (services) first.push_back(children("services", "collectiveContractService", "CollectiveContractId", "selection"));
  // The filter on lines, supports and site clients tests the visit they hang from, with the same
  // predicate as Visits. The two must agree, or a report would miss the lines of a visit it shows.
  LoadPlan plan = {{selection()},
                   std::move(first),
                   {keepIf(children("lines", "appointmentLine", "AppointmentId", "appointments.Id"), archivedOrValidated),
                    keepIf(children("supports", "interventionSupportTechnician", "AppointmentId", "appointments.Id"), archivedOrValidated),
                    keepIf(byId("siteClients", "siteClient", "appointments.SiteClientId"), archivedOrValidated)},
                   {children("", "invoicePayingClient", "AppointmentLineId", "lines.Id"), byId("clients", "client", "siteClients.ClientId"),
                    byId("payers", "client", "contracts.PayingClientId"), byId("owners", "client", "contracts.ClientId")}};
  // Support technicians need no visit filter, as the supports were already loaded for kept visits
  // only. Payers and owners are both loaded with their names.
  std::vector<LoadSpec> tail = {byId("", "residence", "clients.ResidenceId"),
                                keepIf(byId("", "technician", "appointments.TechnicianId"), archivedOrValidated),
                                byId("", "technician", "supports.TechnicianId"),
                                entities("clients"),
                                physical("clients"),
                                entities("payers"),
                                physical("payers"),
                                entities("owners"),
                                physical("owners"),
                                agencies()};
  // The caller's loads join the final stage, so they may refer to labels of earlier stages such as
  // lines or services, but not to one another. Referring to services requires the services
  // argument to be true.
  for (auto& l : last) tail.push_back(std::move(l));
  plan.push_back(std::move(tail));
  return plan;
}

}  // namespace

const std::vector<ReportDefinition>& collectiveCostReports() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The language guarantees that this happens once, even when threads call it together.
  static const std::vector<ReportDefinition> reports = [] {
    std::vector<ReportDefinition> out;
    // Services are loaded for their planned rates and the analytic table for the codes that are
    // shown and sorted on.
    out.push_back({"collective-intervention-analysis", CONTRACTS, costPlan(true, {table("analytic")}), "Chargement de l'analyse des interventions…",
                   true, buildAnalysis});
    // The vehicles give the cost per kilometre, the units their labels, and the services'
    // residences the unit that each service is assigned to.
    LoadPlan tracking = costPlan(true, {keepIf(byId("", "vehicle", "appointments.VehicleId"), archivedOrValidated), table("managementUnit"),
                                        byId("", "residence", "services.ResidenceId")});
    // Inserted as one stage after the visits and services, which pushes the later stages back by
    // one. buildContractTracking counts lodgings over the payer's residences, including those
    // without a visit or a service, so they are fetched by payer for both client ids of the
    // contract.
    tracking.insert(tracking.begin() + 2, {children("", "residence", "PayingClientId", "contracts.PayingClientId"),
                                           children("", "residence", "PayingClientId", "contracts.ClientId")});
    out.push_back({"collective-contract-tracking", CONTRACTS, std::move(tracking), "Chargement du suivi de contrat…", true, buildContractTracking});
    // No services are loaded, since replacements are valued from the lines and articles alone.
    out.push_back({"collective-replacements", CONTRACTS,
                   costPlan(false, {byId("", "article", "lines.ArticleId"), byId("", "collectiveContractArticle", "lines.CollectiveContractArticleId")}),
                   "Chargement des remplacements…", true, buildReplacements});
    // Same loads as the aggregated report, because both read the same lines, articles and contract
    // articles.
    out.push_back({"collective-replacements-detail", CONTRACTS,
                   costPlan(false, {byId("", "article", "lines.ArticleId"), byId("", "collectiveContractArticle", "lines.CollectiveContractArticleId")}),
                   "Chargement des remplacements détaillés…", true, buildReplacementsDetail});
    return out;
  }();
  return reports;
}

}  // namespace vorlane::reports
