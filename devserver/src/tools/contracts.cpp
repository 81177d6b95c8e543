// The contract tools: renewal at the deadline, repricing (tariff table, contracts,
// maintenance appointments), cancellations, and the dates, flags and modes reloaded on them.
#include <set>

#include "tools/families.hpp"
#include "tools/tool_kit.hpp"

namespace vorlane::devserver::tools::contract_tools {
namespace {

// Not cancelled: no cancellation date and no reason.
const char* const kLive = "(\"CancellationDate\" IS NULL OR \"CancellationDate\" = '') AND (\"CancellationReasonId\" IS NULL OR \"CancellationReasonId\" = '')";

bool isCancelled(const Value& contract) { return !str(contract, "CancellationDate").empty() || !str(contract, "CancellationReasonId").empty(); }

double vatRate(ToolRun& run, const std::string& vatId) {
  auto vat = run.get("vat", vatId);
  return vat ? num(*vat, "Vat1") : 0;
}

// The clients a contract belongs to: the client of its site link and its payer.
std::set<std::string> clientsOf(ToolRun& run, const Value& contract) {
  std::set<std::string> out;
  if (auto link = run.get("siteClient", str(contract, "SiteClientId")); link && !str(*link, "ClientId").empty())
    out.insert(str(*link, "ClientId"));
  if (!str(contract, "PayingClientId").empty()) out.insert(str(contract, "PayingClientId"));
  return out;
}

// A client keeps its under-contract mark while one contract not cancelled is its own.
void refreshUnderContract(ToolRun& run, const std::set<std::string>& clients) {
  for (const auto& id : clients) {
    auto client = run.get("client", id);
    if (!client) continue;
    auto st = run.db().prepare(std::string("SELECT COUNT(*) FROM \"e_contract\" WHERE ") + kLive +
                               " AND (\"PayingClientId\" = ? OR \"SiteClientId\" IN (SELECT \"Id\" FROM \"e_siteClient\" WHERE \"ClientId\" = ?))");
    st->bind(1, id).bind(2, id);
    st->step();
    if (st->getInt(0) == 0) run.update("client", *client, Value{{"UnderContract", false}});
  }
}

// Cancels a contract today with the reason; `detach` also frees its devices and zeroes its
// amounts.
void cancel(ToolRun& run, const Value& contract, const std::optional<std::string>& reason, bool detach) {
  Value fields{{"CancellationDate", today()}, {"Active", false}};
  if (reason) fields["CancellationReasonId"] = *reason;
  if (detach) {
    fields["AmountWithoutTax"] = 0;
    fields["AmountVat"] = 0;
    fields["AmountIncludingTax"] = 0;
    for (const Value& d : run.rows("device", "\"ContractId\" = ?", {str(contract, "Id")}))
      run.update("device", d, Value{{"ContractId", nullptr}, {"UnderActiveContract", false}});
  }
  run.update("contract", contract, fields);
}

// Contracts past their deadline by more than `overdueDays` (0: any past deadline), never
// invoiced (no invoice on the contract nor any invoice line of it), never paid (no payment
// date nor receipt of it) and without any appointment. Their devices are detached, their
// amounts zeroed; their clients left without a live contract lose the under-contract mark.
// The form's values are not kept between runs: the page starts each form from its defaults.
Value nonRenewedContractsCancellation(ToolRun& run) {
  const double overdue = run.number("overdueDays", 0);
  if (overdue < 0) throw ParameterError{"overdueDays", "Paramètre invalide : overdueDays doit être positif ou nul"};
  const auto reason = run.id("cancellationReasonId", "cancellationReason");
  const std::string limit = addDays(today(), -static_cast<long long>(overdue));
  run.touch("contract");
  std::set<std::string> clients;
  for (const Value& c : run.rows("contract", std::string(kLive) +
                                                 " AND \"Deadline\" IS NOT NULL AND substr(\"Deadline\", 1, 10) < ?"
                                                 " AND (\"InvoiceId\" IS NULL OR \"InvoiceId\" = '')"
                                                 " AND NOT EXISTS (SELECT 1 FROM \"e_invoiceLine\" l WHERE l.\"ContractId\" = \"e_contract\".\"Id\")"
                                                 " AND (\"ContractPaymentDate\" IS NULL OR \"ContractPaymentDate\" = '')"
                                                 " AND NOT EXISTS (SELECT 1 FROM \"e_contractPaymentReceipt\" p WHERE p.\"ContractId\" = \"e_contract\".\"Id\")"
                                                 " AND NOT EXISTS (SELECT 1 FROM \"e_appointment\" a WHERE a.\"ContractId\" = \"e_contract\".\"Id\")",
                                 {limit})) {
    cancel(run, c, reason, true);
    clients.merge(clientsOf(run, c));
  }
  refreshUnderContract(run, clients);
  return run.report();
}

// Every contract not yet cancelled of the residence's clients (by their site link or as
// payer) is cancelled today, whatever its deadline, invoicing or appointments; its devices
// and amounts stay, planned appointments too.
Value residenceContractsCancellation(ToolRun& run) {
  const std::string residence = *run.id("residenceId", "residence", true);
  const auto reason = run.id("cancellationReasonId", "cancellationReason");
  run.touch("contract");
  std::set<std::string> clients;
  for (const Value& c : run.rows("contract", std::string(kLive) +
                                                 " AND (\"PayingClientId\" IN (SELECT \"Id\" FROM \"e_client\" WHERE \"ResidenceId\" = ?1)"
                                                 " OR \"SiteClientId\" IN (SELECT s.\"Id\" FROM \"e_siteClient\" s JOIN \"e_client\" k ON k.\"Id\" = s.\"ClientId\" WHERE k.\"ResidenceId\" = ?1))",
                                 {residence})) {
    cancel(run, c, reason, false);
    clients.merge(clientsOf(run, c));
  }
  refreshUnderContract(run, clients);
  return run.report();
}

// Contracts not cancelled whose deadline falls in the range (and of the residence, payer and
// type when given): the ending period is archived as a billing term (its dates, amount,
// payment and last maintenance), the cycle counters restart (visits, absences, maintenance
// done, payment date, renewal printed), and the deadline becomes the one given or moves on by
// the type's duration (12 months without type); the next maintenance becomes the date given,
// else the new deadline. Each run pushes the deadlines again: the report warns of it.
Value contractDeadlineArchivingAndRenewal(ToolRun& run) {
  const std::string from = *run.date("deadlineFrom", true), to = *run.date("deadlineTo", true);
  const auto residence = run.id("residenceId", "residence");
  const auto payer = run.id("payingClientId", "client");
  const auto type = run.id("contractTypeId", "contractType");
  const auto setDeadline = run.date("setDeadlineTo");
  const bool nextMaintenance = run.flag("updateNextMaintenance", true);
  const auto setNext = run.date("setNextMaintenanceTo");
  std::string where = "\"Deadline\" IS NOT NULL AND substr(\"Deadline\", 1, 10) BETWEEN ? AND ?";
  std::vector<DbValue> binds{from, to};
  if (payer) {
    where += " AND \"PayingClientId\" = ?";
    binds.emplace_back(*payer);
  }
  if (type) {
    where += " AND \"ContractTypeId\" = ?";
    binds.emplace_back(*type);
  }
  if (residence) {
    where += " AND \"SiteClientId\" IN (SELECT s.\"Id\" FROM \"e_siteClient\" s JOIN \"e_client\" k ON k.\"Id\" = s.\"ClientId\" WHERE k.\"ResidenceId\" = ?)";
    binds.emplace_back(*residence);
  }
  run.touch("contract");
  run.touch("contractBillingTerm");
  for (const Value& c : run.rows("contract", where, binds)) {
    if (isCancelled(c)) {
      run.ignore("contract");
      continue;
    }
    double months = 12;
    if (auto t = run.get("contractType", str(c, "ContractTypeId")); t && num(*t, "ContractDuration") > 0) months = num(*t, "ContractDuration");
    const std::string deadline = dayOf(c, "Deadline");
    const std::string start = addMonths(deadline, -static_cast<long long>(months));
    Value term{{"StartDate", start}, {"Deadline", deadline}, {"AmountIncludingTax", num(c, "AmountIncludingTax")},
               {"ContractId", str(c, "Id")}};
    for (const char* k : {"SiteClientId", "ContractTypeId"})
      if (!str(c, k).empty()) term[k] = str(c, k);
    if (!dayOf(c, "ContractPaymentDate").empty()) term["PaymentDate"] = dayOf(c, "ContractPaymentDate");
    if (!dayOf(c, "LastMaintenance").empty()) term["MaintenanceDate"] = dayOf(c, "LastMaintenance");
    if (!dayOf(c, "SubscriptionDate").empty()) term["SubscriptionDate"] = dayOf(c, "SubscriptionDate");
    run.create("contractBillingTerm", term);
    const std::string next = setDeadline ? *setDeadline : addMonths(deadline, static_cast<long long>(months));
    Value fields{{"Deadline", next}, {"VisitNumber", 0}, {"AbsenceCount", 0}, {"MaintenanceDone", false},
                 {"ContractPaymentDate", nullptr}, {"PrintedRenewal", false}};
    if (nextMaintenance) fields["NextMaintenance"] = setNext ? *setNext : next;
    run.update("contract", c, fields);
  }
  run.warn("Chaque lancement repousse de nouveau les échéances de la plage : ne relancez pas l'outil sur la même plage.");
  return run.report();
}

// Sale prices of the maintenance tariff table raised by the percentage, rounded; the price
// with tax follows the tariff's VAT; tariffs marked not to be raised are counted as ignored;
// cost prices never change.
Value contractTariffTableUpdate(ToolRun& run) {
  const double percent = run.number("percent", 0);
  const int digits = static_cast<int>(run.number("roundingDigits", 2));
  if (digits < 0 || digits > 6) throw ParameterError{"roundingDigits", "Paramètre invalide : roundingDigits va de 0 à 6"};
  run.touch("tariff");
  for (const Value& t : run.rows("tariff")) {
    if (on(t, "NotIncrease")) {
      run.ignore("tariff");
      continue;
    }
    const double price = roundTo(num(t, "AmoutWithoutTax") * (1 + percent / 100), digits);
    run.update("tariff", t, Value{{"AmoutWithoutTax", price},
                                  {"AmountIncludingTax", roundTo(price * (1 + vatRate(run, str(t, "VatId")) / 100), 2)}});
  }
  return run.report();
}

// Contracts chosen by the filters (area of the site's address, payer, types, subscription
// and deadline ranges; none given: all not cancelled): each device under contract gets its
// gross price from its tariff (option) or raised by the percentage when it has no tariff
// (option), a device without gross price starting from its net price; its net price is the
// gross less its discount. The contract amount is the sum of its devices' net prices, or its
// typed amount raised by the percentage when its type sets the amount (option); its VAT
// follows the contract's rate. Devices without contract of the chosen areas are repriced
// too, and each client's totals become the sum of its live contracts.
Value contractAmountsBulkUpdate(ToolRun& run) {
  const auto areas = run.ids("geographicalAreaIds", "geographicalArea");
  const auto payer = run.id("payingClientId", "client");
  const auto types = run.ids("contractTypeIds", "contractType");
  const auto subFrom = run.date("subscriptionFrom"), subTo = run.date("subscriptionTo");
  const auto deadFrom = run.date("deadlineFrom"), deadTo = run.date("deadlineTo");
  const bool fromTariff = run.flag("updateFromTariffTable", false);
  const bool customDevices = run.flag("updateCustomDevicePrices", false);
  const bool customAmounts = run.flag("updateCustomContractAmounts", false);
  const double percent = run.number("percent", 0);
  const int digits = static_cast<int>(run.number("roundingDigits", 2));
  if (digits < 0 || digits > 6) throw ParameterError{"roundingDigits", "Paramètre invalide : roundingDigits va de 0 à 6"};

  const std::string areaOfSite =
      "(SELECT a.\"GeographicalAreaId\" FROM \"e_site\" s JOIN \"e_address\" a ON a.\"Id\" = s.\"AddressId\" WHERE s.\"Id\" = ";
  auto inList = [](const std::vector<std::string>& ids, std::vector<DbValue>& binds) {
    std::string sql = "(";
    for (std::size_t i = 0; i < ids.size(); ++i) {
      sql += i ? ", ?" : "?";
      binds.emplace_back(ids[i]);
    }
    return sql + ")";
  };
  std::string where = kLive;
  std::vector<DbValue> binds;
  if (payer) {
    where += " AND \"PayingClientId\" = ?";
    binds.emplace_back(*payer);
  }
  if (!types.empty()) where += " AND \"ContractTypeId\" IN " + inList(types, binds);
  auto range = [&](const char* field, const std::optional<std::string>& lo, const std::optional<std::string>& hi) {
    if (lo) {
      where += std::string(" AND substr(\"") + field + "\", 1, 10) >= ?";
      binds.emplace_back(*lo);
    }
    if (hi) {
      where += std::string(" AND substr(\"") + field + "\", 1, 10) <= ?";
      binds.emplace_back(*hi);
    }
  };
  range("SubscriptionDate", subFrom, subTo);
  range("Deadline", deadFrom, deadTo);
  if (!areas.empty())
    where += " AND " + areaOfSite + "(SELECT l.\"SiteId\" FROM \"e_siteClient\" l WHERE l.\"Id\" = \"e_contract\".\"SiteClientId\")) IN " + inList(areas, binds);

  auto reprice = [&](const Value& d) -> double {
    double gross = d.contains("GrossPrice") && d["GrossPrice"].is_number() ? num(d, "GrossPrice") : num(d, "NetPrice");
    if (!str(d, "TariffId").empty()) {
      if (fromTariff)
        if (auto t = run.get("tariff", str(d, "TariffId"))) gross = num(*t, "AmoutWithoutTax");
    } else if (customDevices) {
      gross = gross * (1 + percent / 100);
    }
    gross = roundTo(gross, digits);
    const double net = roundTo(gross * (1 - num(d, "Discount") / 100), 2);
    run.update("device", d, Value{{"GrossPrice", gross}, {"NetPrice", net}});
    return net;
  };
  run.touch("contract");
  run.touch("device");
  std::set<std::string> clients;
  for (const Value& c : run.rows("contract", where, binds)) {
    double total = 0;
    for (const Value& d : run.rows("device", "\"ContractId\" = ?", {str(c, "Id")})) total += reprice(d);
    bool typed = false;
    if (auto t = run.get("contractType", str(c, "ContractTypeId"))) typed = on(*t, "SetContractAmount");
    if (typed) total = customAmounts ? roundTo(num(c, "AmountWithoutTax") * (1 + percent / 100), digits) : num(c, "AmountWithoutTax");
    total = roundTo(total, 2);
    const double vat = roundTo(total * vatRate(run, str(c, "VatId")) / 100, 2);
    run.update("contract", c, Value{{"AmountWithoutTax", total}, {"AmountVat", vat}, {"AmountIncludingTax", roundTo(total + vat, 2)}});
    clients.merge(clientsOf(run, c));
  }
  if (!payer && types.empty() && !subFrom && !subTo && !deadFrom && !deadTo) {
    std::vector<DbValue> deviceBinds;
    std::string deviceWhere = "(\"ContractId\" IS NULL OR \"ContractId\" = '')";
    if (!areas.empty()) deviceWhere += " AND " + areaOfSite + "\"e_device\".\"SiteId\") IN " + inList(areas, deviceBinds);
    for (const Value& d : run.rows("device", deviceWhere, deviceBinds)) reprice(d);
  }
  for (const auto& id : clients) {
    auto client = run.get("client", id);
    if (!client) continue;
    auto st = run.db().prepare(std::string("SELECT COALESCE(SUM(\"AmountWithoutTax\"), 0), COALESCE(SUM(\"AmountVat\"), 0), COALESCE(SUM(\"AmountIncludingTax\"), 0) FROM \"e_contract\" WHERE ") +
                               kLive + " AND (\"PayingClientId\" = ? OR \"SiteClientId\" IN (SELECT \"Id\" FROM \"e_siteClient\" WHERE \"ClientId\" = ?))");
    st->bind(1, id).bind(2, id);
    st->step();
    run.update("client", *client, Value{{"AmountExclTax", roundTo(st->getDouble(0), 2)}, {"AmountVat", roundTo(st->getDouble(1), 2)},
                                        {"AmountInclTax", roundTo(st->getDouble(2), 2)}});
  }
  return run.report();
}

// Maintenance appointments (flagged as such) not validated, from the date given (all when
// none): each line of a device takes the device's current net price, its total the quantity
// times it less the line's discount; the appointment is re-totalled from its lines, the VAT
// by each line's rate.
Value maintenanceAppointmentPricesRefresh(ToolRun& run) {
  const auto from = run.date("fromDate");
  std::string where = "(\"Validated\" IS NULL OR \"Validated\" = 0) AND \"MaintenanceVisit\" = 1";
  std::vector<DbValue> binds;
  if (from) {
    where += " AND substr(\"StartDatetime\", 1, 10) >= ?";
    binds.emplace_back(*from);
  }
  run.touch("appointment");
  run.touch("appointmentLine");
  for (const Value& a : run.rows("appointment", where, binds)) {
    double total = 0, vat = 0;
    for (const Value& l : run.rows("appointmentLine", "\"AppointmentId\" = ?", {str(a, "Id")})) {
      double amount = num(l, "TotalAmount");
      if (auto device = run.get("device", str(l, "DeviceId"))) {
        const double price = num(*device, "NetPrice");
        const double qty = l.contains("Quantity") && l["Quantity"].is_number() ? num(l, "Quantity") : 1;
        amount = roundTo(qty * price * (1 - num(l, "Discount") / 100), 2);
        run.update("appointmentLine", l, Value{{"UnitSalePrice", price}, {"UnitNetPrice", price}, {"TotalAmount", amount}});
      }
      total += amount;
      vat += amount * vatRate(run, str(l, "VatId")) / 100;
    }
    total = roundTo(total, 2);
    vat = roundTo(vat, 2);
    run.update("appointment", a, Value{{"TotalAmountWithoutTax", total}, {"Vat", vat}, {"TotalAmountIncludingTax", roundTo(total + vat, 2)}});
  }
  return run.report();
}

// Every appointment with an intervention type, closed ones too, takes the type's
// maintenance and under-contract flags; then each live contract's next maintenance becomes
// its earliest maintenance appointment from today not yet validated (unchanged without one).
Value maintenanceAndContractFlagsRefresh(ToolRun& run) {
  run.touch("appointment");
  for (const Value& a : run.rows("appointment", "\"InterventionTypeId\" IS NOT NULL AND \"InterventionTypeId\" <> ''")) {
    auto type = run.get("interventionType", str(a, "InterventionTypeId"));
    if (!type) {
      run.ignore("appointment");
      continue;
    }
    run.update("appointment", a, Value{{"MaintenanceVisit", on(*type, "Maintenance")}, {"UnderContract", on(*type, "UnderContract")}});
  }
  run.touch("contract");
  for (const Value& c : run.rows("contract", kLive)) {
    auto st = run.db().prepare(
        "SELECT MIN(substr(\"StartDatetime\", 1, 10)) FROM \"e_appointment\" WHERE \"ContractId\" = ? AND \"MaintenanceVisit\" = 1"
        " AND (\"Validated\" IS NULL OR \"Validated\" = 0) AND substr(\"StartDatetime\", 1, 10) >= ?");
    st->bind(1, str(c, "Id")).bind(2, today());
    if (st->step() && !st->isNull(0)) run.update("contract", c, Value{{"NextMaintenance", st->getText(0)}});
  }
  return run.report();
}

// Each contract's last maintenance: the day of its latest validated appointment marked as
// maintenance visit and under contract, the client not absent; contracts without one are
// counted as ignored and keep theirs.
Value contractLastMaintenanceDateRefresh(ToolRun& run) {
  run.touch("contract");
  for (const Value& c : run.rows("contract")) {
    auto st = run.db().prepare(
        "SELECT MAX(substr(\"StartDatetime\", 1, 10)) FROM \"e_appointment\" WHERE \"ContractId\" = ? AND \"Validated\" = 1"
        " AND \"MaintenanceVisit\" = 1 AND \"UnderContract\" = 1 AND (\"ClientAbsent\" IS NULL OR \"ClientAbsent\" = 0)");
    st->bind(1, str(c, "Id"));
    if (!st->step() || st->isNull(0)) {
      run.ignore("contract");
      continue;
    }
    run.update("contract", c, Value{{"LastMaintenance", st->getText(0)}});
  }
  return run.report();
}

// Each contract takes its type's invoicing mode; one without type takes the company's
// default (setting contractInvoiceMode) when asked, else is ignored. With a mode other than
// 0 (invoicing at the maintenance visit) its next invoicing date is its deadline.
Value contractInvoicingModeReload(ToolRun& run) {
  const bool withoutType = run.flag("includeContractsWithoutType", false);
  const Value byDefault = run.setting("contractInvoiceMode");
  const double companyMode = byDefault.is_number() ? byDefault.get<double>() : byDefault.is_string() ? std::atof(byDefault.get<std::string>().c_str()) : 0;
  run.touch("contract");
  for (const Value& c : run.rows("contract")) {
    double mode;
    if (auto t = run.get("contractType", str(c, "ContractTypeId"))) {
      mode = num(*t, "Invoicing");
    } else if (withoutType) {
      mode = companyMode;
    } else {
      run.ignore("contract");
      continue;
    }
    Value fields{{"Invoicing", mode}};
    if (mode != 0 && !dayOf(c, "Deadline").empty()) fields["NextInvoiceDate"] = dayOf(c, "Deadline");
    run.update("contract", c, fields);
  }
  return run.report();
}

// The residence's payer on the contracts of its clients (by site link or as payer) that
// were paid by the client itself or had no payer: clients hold no payer of their own here,
// so "the previous payer" is the client. A residence without payer changes nothing.
Value residencePayerPropagation(ToolRun& run) {
  const std::string id = *run.id("residenceId", "residence", true);
  const auto residence = run.get("residence", id);
  const std::string payer = residence ? str(*residence, "PayingClientId") : std::string();
  run.touch("contract");
  if (payer.empty()) {
    run.warn("La résidence n'a pas de payeur : rien n'est modifié.");
    return run.report();
  }
  for (const Value& k : run.rows("client", "\"ResidenceId\" = ?", {id})) {
    const std::string client = str(k, "Id");
    for (const Value& c : run.rows("contract",
                                   "(\"PayingClientId\" = ?1 OR ((\"PayingClientId\" IS NULL OR \"PayingClientId\" = '') AND \"SiteClientId\" IN "
                                   "(SELECT \"Id\" FROM \"e_siteClient\" WHERE \"ClientId\" = ?1)))",
                                   {client}))
      run.update("contract", c, Value{{"PayingClientId", payer}});
  }
  return run.report();
}

}  // namespace

const std::vector<ToolEntry>& entries() {
  static const std::vector<ToolEntry> kEntries = {
      {"contractDeadlineArchivingAndRenewal", contractDeadlineArchivingAndRenewal},
      {"contractAmountsBulkUpdate", contractAmountsBulkUpdate},
      {"maintenanceAppointmentPricesRefresh", maintenanceAppointmentPricesRefresh},
      {"contractTariffTableUpdate", contractTariffTableUpdate},
      {"nonRenewedContractsCancellation", nonRenewedContractsCancellation},
      {"residenceContractsCancellation", residenceContractsCancellation},
      {"maintenanceAndContractFlagsRefresh", maintenanceAndContractFlagsRefresh},
      {"contractLastMaintenanceDateRefresh", contractLastMaintenanceDateRefresh},
      {"contractInvoicingModeReload", contractInvoicingModeReload},
      {"residencePayerPropagation", residencePayerPropagation},
  };
  return kEntries;
}

}  // namespace vorlane::devserver::tools::contract_tools
